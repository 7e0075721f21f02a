#pragma once
// Dotted-decimal IPv4 address texts as the IP dialogs take them.

#include <array>
#include <optional>
#include <string>

namespace IP_Address {

// Exactly four fields of digits, each 0..255; nothing for anything else.
std::optional<std::array<int, 4>> Fields_Of(const std::string& text);
// The instrument's address next to the DUT's in the same /24: one above the DUT's
// last field, or one below when that is 254 or 255 (255 is the broadcast address).
std::string Base_Beside(const std::array<int, 4>& dut);

}  // namespace IP_Address
