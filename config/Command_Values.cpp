/*
 * Stateless character checks for values placed into instrument commands. Letters and digits are
 * ASCII ranges, not locale classes. Control characters are bytes below 0x20 plus 0x7f, and bytes
 * above 127 are not treated as control. Ends_Command rejects ";" and any control character
 * anywhere in the text. Is_Free_Text builds on it, and allows "," only when the command carries
 * the length.
 */
#include "config/Command_Values.h"

#include "config/IP_Address.h"

#include <algorithm>
#include <cctype>

namespace Command_Values {
namespace {

bool Is_Control(char c) {
  const auto code = static_cast<unsigned char>(c);
  // The unsigned cast keeps bytes above 127 from reading as negative and counting as control.
  return code < 0x20 || code == 0x7f;
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool Is_MAC_Address(std::string_view text) {
  return text.size() == 12 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool Is_IP_Address(std::string_view text) { return IP_Address::Fields_Of(std::string(text)).has_value(); }

// all_of over an empty text is true, so an empty code passes.
bool Is_Country_Code(std::string_view text) { return std::all_of(text.begin(), text.end(), Is_Letter); }

bool Is_Word(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (Is_Letter(c) || Is_Digit(c) || c == ' ' || c == '.' || c == '_' || c == '-' || c == '+') continue;
    // A comma passes only between two digits and when no comma follows. "5,5" passes; "5,5,5"
    // fails at its first comma, and ",5" fails.
    const bool decimal_comma = c == ',' && at > 0 && at + 1 < text.size() && Is_Digit(text[at - 1]) &&
                               Is_Digit(text[at + 1]) && text.find(',', at + 1) == std::string_view::npos;
    if (!decimal_comma) return false;
  }
  return true;
}

bool Is_Free_Text(std::string_view text, Length length) {
  if (Ends_Command(text)) return false;
  // With the length carried, commas are allowed; otherwise any comma refuses the text.
  return length == Length::Carried || text.find(',') == std::string_view::npos;
}

bool Ends_Command(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c == ';' || Is_Control(c); });
}

std::string Free_Text_Refusal(std::string_view what, Length length) {
  return std::string(what) + (length == Length::Carried ? " cannot hold \";\", line ends or control characters."
                                                          : " cannot hold \";\", \",\", line ends or control characters.");
}

}  // namespace Command_Values
