/*
 * Converts result numbers between two forms: the wire form, which std::from_chars reads with "."
 * whatever the locale, and the text shown to the user, whose decimal separator Globals supplies.
 */
#include "execution/Tx_Format.h"

#include "config/Globals.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Tx_Format {

// Spaces and a leading "+" are dropped first because from_chars does not accept a plus sign.
// Parsing stops at the first character that is not part of a number, so "12.5dBm" gives 12.5. An
// empty text, or one that gives infinity or NaN, gives nothing.
std::optional<double> Wire_Number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // A value that rounds to zero shows without a sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return Globals::To_User_Decimal(text);
}

bool Is_User_Number(std::string_view text) {
  if (text.empty()) return false;
  const std::string wire = Globals::To_Wire_Decimal(text);
  double value = 0.0;
  std::string_view view = wire;
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  // Unlike Wire_Number, the whole text must parse here, so "Inv", "-" and "n/a" do not count as
  // numbers.
  return error == std::errc() && end == view.data() + view.size();
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace Tx_Format
