/*
 * Splits a program message on ";" into units, each with an upper-cased header and trimmed
 * comma-separated arguments, and reads and writes the numbers in them. All three number readers go
 * through Parse_Whole, which trims, drops one leading "+" and hands the rest to std::from_chars. A
 * read succeeds only when the number uses up the whole trimmed text.
 */
#include "simulator/model/Sim_Parser.h"

#include <charconv>
#include <cmath>

namespace {

// Only these four ASCII characters count as blanks; form feed and other control characters stay
// part of the text.
bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Without_Plus(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

// Extra carries the optional base for from_chars. Only one "+" is dropped, so "++1" fails while
// "+-5" reads as -5. "12x" stops at the "x" and fails the end check.
template <typename T, typename... Extra>
bool Parse_Whole(std::string_view text, T* value, Extra... extra) {
  text = Without_Plus(text);
  if (text.empty()) return false;
  auto result = std::from_chars(text.data(), text.data() + text.size(), *value, extra...);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Is_Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Is_Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool Same_Word(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

// Always returns at least one part: "" gives one empty string, "a," gives "a" and "", and adjacent
// separators give empty parts between them.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// "MEASCFG? RDRANGES, 6" gives header "MEASCFG?" and args "RDRANGES" and "6". Only empty units are
// dropped; "X a,,b" keeps an empty middle argument.
std::vector<Program_Unit> Split_Program_Message(std::string_view message) {
  std::vector<Program_Unit> units;
  for (const std::string& piece : Split(message, ';')) {
    const std::string_view text = Trim(piece);
    if (text.empty()) continue;
    Program_Unit unit;
    unit.text = std::string(text);
    std::size_t blank = 0;
    while (blank < text.size() && !Is_Blank(text[blank])) ++blank;
    unit.header = Upper(text.substr(0, blank));
    const std::string_view rest = Trim(text.substr(blank));
    if (!rest.empty()) {
      for (const std::string& arg : Split(rest, ',')) unit.args.emplace_back(Trim(arg));
    }
    units.push_back(std::move(unit));
  }
  return units;
}

// from_chars also accepts "inf" and "nan"; the isfinite test turns those into failures.
bool Parse_Number(std::string_view text, double* value) {
  return Parse_Whole(text, value) && std::isfinite(*value);
}

bool Parse_Integer(std::string_view text, long* value) { return Parse_Whole(text, value); }

// from_chars takes no "0x" prefix in base 16, so the digits must stand alone: "FBCD" reads as
// 64461.
bool Parse_Hex(std::string_view text, long* value) { return Parse_Whole(text, value, 16); }

// For example, -0.04 at one decimal formats as "-0.0"; nothing but "-", "0" and "." remains, so
// the sign is erased, giving "0.0".
std::string Format_Fixed(double value, int decimals) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string formatted(text, result.ptr);
  // "-0.0" reads oddly in a reply and no item distinguishes it from zero.
  if (formatted.front() == '-' && formatted.find_first_not_of("-0.") == std::string::npos) formatted.erase(0, 1);
  return formatted;
}

std::string Format_Float(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
