#include "link/Wire_Format.h"

#include <array>
#include <bit>
#include <charconv>

namespace Wire {

double Number(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return 0.0;
  text.remove_prefix(first);
  // A leading "+" is valid on the wire but not for from_chars.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

std::string Text(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string Text(long long value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::vector<std::string> Split(std::string_view text, char separator, int limit) {
  std::vector<std::string> parts;
  for (;;) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos || (limit > 0 && static_cast<int>(parts.size()) == limit - 1)) {
      parts.emplace_back(text);
      return parts;
    }
    parts.emplace_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
}

std::string Trim_Blanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::uint32_t Le_Bits(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float Le_Float(const std::uint8_t* bytes) { return std::bit_cast<float>(Le_Bits(bytes)); }

}  // namespace Wire
