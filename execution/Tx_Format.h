#pragma once
// Number texts of the transmitter results: read from the wire with "." whatever
// the locale, shown with the user's decimal separator.

#include <optional>
#include <string>
#include <string_view>

namespace Tx_Format {

// The leading number of a wire text ("." as decimal point); nothing when the text
// does not start with one.
std::optional<double> Wire_Number(std::string_view text);

// `value` with `decimals` decimals and at least one integer digit, in the user's form.
std::string Fixed(double value, int decimals);

// Whether a text shown to the user reads as a number (user's decimal separator).
bool Is_User_Number(std::string_view text);

// Upper-case copy (ASCII).
std::string Upper(std::string_view text);

}  // namespace Tx_Format
