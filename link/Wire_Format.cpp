#include "link/Wire_Format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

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

void Le_Floats(const std::uint8_t* bytes, std::size_t count, void* out) {
  auto* destination = static_cast<unsigned char*>(out);
  if constexpr (std::endian::native == std::endian::little) {
    // The wire order is the memory order: one copy moves the whole block.
    std::memcpy(destination, bytes, count * 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t bits = Le_Bits(bytes + 4 * i);
      std::memcpy(destination + 4 * i, &bits, 4);
    }
  }
}

// Wide vector units where the processor has them; chosen once at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool Any_Nan(const float* values, std::size_t count) {
  // An exponent of all ones with a non-zero mantissa. Integer tests into a row of
  // accumulators, reduced once at the end, let the compiler vectorise at -O2.
  constexpr std::size_t Lanes = 16;
  auto nan_bit = [values](std::size_t i) {
    std::uint32_t bits;
    std::memcpy(&bits, values + i, 4);
    return static_cast<std::uint32_t>((bits & 0x7FFFFFFFu) > 0x7F800000u);
  };
  std::uint32_t found[Lanes] = {};
  std::size_t i = 0;
  for (; i + Lanes <= count; i += Lanes) {
    for (std::size_t lane = 0; lane < Lanes; ++lane) found[lane] |= nan_bit(i + lane);
  }
  std::uint32_t any = 0;
  for (; i < count; ++i) any |= nan_bit(i);
  for (std::uint32_t lane_found : found) any |= lane_found;
  return any != 0;
}

}  // namespace Wire
