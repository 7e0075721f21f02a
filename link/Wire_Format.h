#pragma once
// Text and number forms of the instrument's wire format. Numbers always use "." as
// decimal point, whatever the user's locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Wire {

// The number at the start of `text` (leading blanks skipped); 0 when there is none.
double Number(std::string_view text);
// Shortest text that reads back as the same number, never in exponent form (the
// instrument and older readers of our files take only plain decimals) and never "-0".
std::string Text(float value);
std::string Text(double value);
std::string Text(long long value);
// The same texts added to the end of `text`, for writers of many numbers.
void Append_Text(std::string& text, float value);
void Append_Text(std::string& text, double value);
void Append_Text(std::string& text, long long value);

// Splits at every `separator`; with `limit` > 0 the last part keeps any further separators.
std::vector<std::string> Split(std::string_view text, char separator, int limit = 0);
// Removes surrounding blanks (spaces only; line ends stay).
std::string Trim_Blanks(std::string_view text);

// Four bytes, least significant first.
std::uint32_t Le_Bits(const std::uint8_t* bytes);
float Le_Float(const std::uint8_t* bytes);
// `count` little-endian float32 values from `bytes` into `out` (any storage of at
// least 4 * count bytes).
void Le_Floats(const std::uint8_t* bytes, std::size_t count, void* out);
// Le_Floats into `out`, and whether any of the values is a not-a-number.
bool Le_Floats_Any_Nan(const std::uint8_t* bytes, std::size_t count, float* out);

}  // namespace Wire
