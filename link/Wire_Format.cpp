#include "link/Wire_Format.h"

#include <algorithm>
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

namespace {

template <typename Real>
void Append_Plain_Shortest(std::string& text, Real value) {
  // Room for the longest plain form: the largest double has 309 digits, the smallest
  // one 324 decimals.
  std::array<char, 400> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  const std::string_view digits(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  text += digits == "-0" ? "0" : digits;
}

template <typename Value>
std::string Text_Of(Value value) {
  std::string text;
  Append_Text(text, value);
  return text;
}

}  // namespace

void Append_Text(std::string& text, float value) { Append_Plain_Shortest(text, value); }
void Append_Text(std::string& text, double value) { Append_Plain_Shortest(text, value); }
void Append_Text(std::string& text, long long value) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  text.append(buffer.data(), result.ptr);
}

std::string Text(float value) { return Text_Of(value); }
std::string Text(double value) { return Text_Of(value); }
std::string Text(long long value) { return Text_Of(value); }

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

namespace {

#if defined(__GNUC__)
// Eight values at a time: one 256-bit register where the processor has them, two
// 128-bit ones elsewhere.
using Eight_Bits = std::uint32_t __attribute__((vector_size(32)));
constexpr std::size_t Eight = 8;
#endif
// Shifted left once (the sign dropped), a float's bits exceed this only for a NaN: an
// exponent of all ones with a non-zero mantissa.
constexpr std::uint32_t Shifted_Infinity = 0xFF000000u;

}  // namespace

// Copy and check in one pass, so the values are read from memory once. Keeping the
// largest shifted bit pattern costs one instruction per register where a flag costs
// three. Wide vector units where the processor has them; chosen once at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool Le_Floats_Any_Nan(const std::uint8_t* bytes, std::size_t count, float* out) {
  std::uint32_t largest = 0;
  if constexpr (std::endian::native != std::endian::little) {
    Le_Floats(bytes, count, out);
    for (std::size_t i = 0; i < count; ++i) largest = std::max(largest, std::bit_cast<std::uint32_t>(out[i]) << 1);
    return largest > Shifted_Infinity;
  }
  std::size_t i = 0;
  auto one_value = [&] {
    std::uint32_t bits;
    std::memcpy(&bits, bytes + 4 * i, 4);
    std::memcpy(out + i, &bits, 4);
    largest = std::max(largest, bits << 1);
  };
#if defined(__GNUC__)
  // The block's values sit at any byte offset; aligning the stores rather than the
  // loads keeps the register-wide writes inside cache lines, which is what counts.
  for (; i < count && reinterpret_cast<std::uintptr_t>(out + i) % sizeof(Eight_Bits) != 0; ++i) one_value();
  Eight_Bits largest_a = {}, largest_b = {};
  for (; i + 2 * Eight <= count; i += 2 * Eight) {
    Eight_Bits a, b;
    std::memcpy(&a, bytes + 4 * i, sizeof a);
    std::memcpy(&b, bytes + 4 * (i + Eight), sizeof b);
    std::memcpy(out + i, &a, sizeof a);
    std::memcpy(out + i + Eight, &b, sizeof b);
    a <<= 1;
    b <<= 1;
    largest_a = a > largest_a ? a : largest_a;
    largest_b = b > largest_b ? b : largest_b;
  }
  const Eight_Bits both = largest_a > largest_b ? largest_a : largest_b;
  for (std::size_t lane = 0; lane < Eight; ++lane) largest = std::max(largest, static_cast<std::uint32_t>(both[lane]));
#endif
  for (; i < count; ++i) one_value();
  return largest > Shifted_Infinity;
}

}  // namespace Wire
