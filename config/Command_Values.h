#pragma once
// What a value must look like before it goes into an instrument command. The
// command language reads ";" as the start of another command, a line end as the end
// of the message and "," as the next field, so a value that holds one of them would
// make the instrument do more than the user asked for. Typed boxes and settings
// files check their values here; the command layer refuses what slips past them.

#include <string>
#include <string_view>

namespace Command_Values {

// Exactly twelve hexadecimal digits.
bool Is_MAC_Address(std::string_view text);
// Said when a MAC address of the right length holds something else.
inline constexpr const char* Mac_Digits_Text = "The MAC address must be 12 hexadecimal digits (0-9, A-F).";
// Four numbers 0..255 between dots.
bool Is_IP_Address(std::string_view text);
// Letters only (the box takes three at most); empty stays allowed, as the record
// starts that way.
bool Is_Country_Code(std::string_view text);
// An instrument word or a list entry: letters, digits, blanks and ". _ - +", with a
// "," only as the decimal separator of a number such as "5,5".
bool Is_Word(std::string_view text);

// Whether the command that carries a free text also carries its length, so a ","
// inside it cannot be read as the next field.
enum class Length { Carried, Not_Carried };

// Free text such as an SSID: anything but a separator or terminator of the command
// language.
bool Is_Free_Text(std::string_view text, Length length);

// Holds a ";", a line end or another control character: sent, it would end the
// command early and start another one.
bool Ends_Command(std::string_view text);

// The message a box shows when its free text is refused; `what` names the box.
std::string Free_Text_Refusal(std::string_view what, Length length);

}  // namespace Command_Values
