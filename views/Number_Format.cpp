/*
 * Formats doubles with spreadsheet-style patterns such as "#0.0", with up to three ';'-separated
 * sections (positive;negative;zero), and parses user text that uses a configurable decimal
 * separator. Format splits the pattern, reads each section into literal text and digit counts, and
 * rounds the magnitude by working on decimal digits rather than binary. Apply then assembles
 * prefix, sign, integer part, separator, fraction and suffix. General gives the shortest to_chars
 * form, and Readout rounds half to even before formatting.
 */
#include "views/Number_Format.h"

#include "link/Misc.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Number_Format {
namespace {

// int_zeros is the minimum number of integer digits, frac_zeros the decimals always shown,
// frac_hashes the extra decimals shown only when nonzero; a '#' before the point counts nowhere.
struct Section {
  std::string prefix, suffix;
  int int_zeros = 0;
  int frac_zeros = 0;
  int frac_hashes = 0;
  bool has_point = false;
};

// Everything from the first to the last of "0#." is the digit run. "#0.0 dB" gives suffix " dB",
// int_zeros 1, frac_zeros 1 and a point; a pattern without any of those characters is all prefix.
Section Parse_Section(std::string_view text) {
  Section section;
  const auto first = text.find_first_of("0#.");
  if (first == std::string_view::npos) {
    section.prefix = std::string(text);
    return section;
  }
  const auto last = text.find_last_of("0#.");
  section.prefix = std::string(text.substr(0, first));
  section.suffix = std::string(text.substr(last + 1));
  for (char c : text.substr(first, last - first + 1)) {
    if (c == '.') {
      section.has_point = true;
    } else if (c == '0') {
      (section.has_point ? section.frac_zeros : section.int_zeros) += 1;
    } else if (c == '#' && section.has_point) {
      ++section.frac_hashes;
    }
  }
  return section;
}

// Empty sections are kept ("a;;b" gives three), and the result always has at least one entry, so
// sections[0] exists.
std::vector<std::string_view> Split_Sections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  for (;;) {
    const auto end = pattern.find(';', start);
    sections.push_back(pattern.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return sections;
    start = end + 1;
  }
}

// |value| rounded half away from zero to `decimals`, as a plain decimal text. Works
// on the 15 significant digits the value stands for, so 1.005 rounds up as a user
// expects rather than down as its binary neighbour would.
std::string Rounded_Fixed(double magnitude, int decimals) {
  char buffer[64];
  // %.14e yields 15 significant digits. 1.005 gives digits "100500000000000" with exponent 0; at 2
  // decimals keep is 3, "100" rounds up on the '5' to "101", which becomes "1.01".
  std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
  std::string digits;
  int exponent = 0;
  for (const char* p = buffer; *p; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
    if (*p == 'e') {
      exponent = std::atoi(p + 1);
      break;
    }
  }
  // digits d0 d1 ... stand for d0.d1d2... x 10^exponent: the integer part has
  // exponent + 1 digits. Keep exponent + 1 + decimals of them.
  const int keep = exponent + 1 + decimals;
  // The value is too small to reach the last decimal: 0.0004 at 2 decimals has keep -1 and gives
  // "0.00".
  if (keep < 0) return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
  std::string kept = digits.substr(0, static_cast<std::size_t>(std::min<int>(keep, static_cast<int>(digits.size()))));
  kept.resize(static_cast<std::size_t>(keep), '0');
  int int_digits = exponent + 1;
  // The carry runs leftward; a carry out of every digit prepends '1'. 9.996 at 2 decimals turns
  // "999" into "000" and then "1000", giving "10.00". 0.006 at 2 decimals has keep 0, gains a '1'
  // and pads to "0.01".
  if (keep < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(keep)] >= '5') {
    int i = keep - 1;
    for (; i >= 0; --i) {
      char& c = kept[static_cast<std::size_t>(i)];
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      ++int_digits;
    }
  }
  if (int_digits <= 0) kept.insert(0, static_cast<std::size_t>(1 - int_digits), '0'), int_digits = 1;
  std::string text = kept.substr(0, static_cast<std::size_t>(int_digits));
  if (decimals > 0) text += "." + kept.substr(static_cast<std::size_t>(int_digits));
  return text;
}

// Trailing zeros past the mandatory decimals are dropped, and leading zeros are stripped before
// padding to int_zeros. "#.#" shows 0.5 as ".5" and 3 as "3.". The minus sign appears only if the
// shown number is nonzero, so -0.04 with "#0.0" gives "0.0".
std::string Apply(const Section& section, double magnitude, bool minus, std::string_view separator) {
  const std::string fixed = Rounded_Fixed(magnitude, section.frac_zeros + section.frac_hashes);
  const auto point = fixed.find('.');
  std::string integer = fixed.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : fixed.substr(point + 1);
  while (static_cast<int>(fraction.size()) > section.frac_zeros && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  const auto nonzero = integer.find_first_not_of('0');
  integer = nonzero == std::string::npos ? "" : integer.substr(nonzero);
  if (static_cast<int>(integer.size()) < section.int_zeros)
    integer.insert(0, static_cast<std::size_t>(section.int_zeros) - integer.size(), '0');
  const bool zero = integer.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string text = section.prefix;
  if (minus && !zero) text += '-';
  text += integer;
  if (section.has_point) text += std::string(separator) + fraction;
  return text + section.suffix;
}

// to_chars writes a lowercase 'e', which is raised to 'E'. Negative zero prints as "0".
std::string Finish_General(std::string text, std::string_view separator) {
  for (char& c : text)
    if (c == 'e') c = 'E';
  if (text == "-0") text = "0";
  const auto point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

}  // namespace

std::string Format(double value, std::string_view pattern, std::string_view separator) {
  // Infinity and NaN go to General. A negative section gets the magnitude with no minus, so its
  // own prefix supplies any sign.
  if (!std::isfinite(value)) return General(value, separator);
  const auto sections = Split_Sections(pattern);
  const Section positive = Parse_Section(sections[0]);
  // A value that shows as zero takes the zero section: a sum like -0.1 + 0.1 lands a
  // hair off zero, and an axis label must still read "0".
  const bool shows_zero =
      Rounded_Fixed(std::fabs(value), positive.frac_zeros + positive.frac_hashes).find_first_not_of("0.") ==
      std::string::npos;
  if (shows_zero && sections.size() > 2 && !sections[2].empty())
    return Apply(Parse_Section(sections[2]), 0.0, false, separator);
  if (value < 0.0 && sections.size() > 1 && !sections[1].empty())
    return Apply(Parse_Section(sections[1]), -value, false, separator);
  return Apply(positive, std::fabs(value), value < 0.0, separator);
}

// The float overload gives the shortest text that reads back as that float: 0.1f is "0.1".
std::string General(float value, std::string_view separator) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  return Finish_General(std::string(buffer, result.ptr), separator);
}

std::string General(double value, std::string_view separator) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  return Finish_General(std::string(buffer, result.ptr), separator);
}

// Spaces and tabs are trimmed, every separator becomes '.', and one leading '+' is allowed. The
// whole text must be consumed: with separator "," both "1,5" and "1.5" give 1.5, while "++1",
// overflow, "inf" and "nan" give nullopt.
std::optional<double> Parse(std::string_view text, std::string_view separator) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string plain(text);
  if (!separator.empty() && separator != ".") {
    for (auto at = plain.find(separator); at != std::string::npos; at = plain.find(separator, at + 1))
      plain.replace(at, separator.size(), ".");
  }
  if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
  if (plain.empty() || plain.front() == '+') return std::nullopt;
  double value = 0.0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (result.ec != std::errc{} || result.ptr != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Under the default rounding mode, nearbyint rounds half to even: 2.5 gives 2 and 3.5 gives 4.
double Round_Even(double value) { return std::nearbyint(value); }

// The value is scaled, rounded and scaled back: 0.125 at 2 decimals becomes 12.5, then 12, then
// 0.12.
double Round_Even(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

std::string Readout(double value, float division, std::string_view separator) {
  const int decimals = Misc::Decimals_For_Division(division);
  return Format(Round_Even(value, decimals), Misc::Fixed_Format(decimals), separator);
}

}  // namespace Number_Format
