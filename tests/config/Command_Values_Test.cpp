// What a value may hold before it goes into an instrument command.
#include "config/Command_Values.h"

#include <gtest/gtest.h>

namespace {

using namespace Command_Values;

// One row of the table: the check to run, the text handed to it, and whether that check must
// accept the text.
struct Value_Case {
  bool (*check)(std::string_view);
  const char* text;
  bool fits;
};

// Adapters that fit the two forms of Is_Free_Text into the one-argument pointer of Value_Case. As
// the last rows show, the Carried form accepts a comma in the text and Not_Carried refuses it.
bool Free_Text_With_Length(std::string_view text) { return Is_Free_Text(text, Length::Carried); }
bool Free_Text_Without_Length(std::string_view text) { return Is_Free_Text(text, Length::Not_Carried); }

TEST(Command_Values, EachKindTakesOnlyWhatItMustBe) {
  // Each kind gets texts it must accept, then texts carrying a semicolon, line break, control
  // byte, wrong length or stray character that it must refuse. An empty country code counts as
  // valid.
  const Value_Case cases[] = {
      {Is_MAC_Address, "00E098f0fbcd", true},
      {Is_MAC_Address, "0011223;*RST", false},
      {Is_MAC_Address, "00E098F0FBC", false},
      {Is_MAC_Address, "00E098F0FBCDE", false},
      {Is_MAC_Address, "00E098F0FBCG", false},
      {Is_IP_Address, "192.0.0.2", true},
      {Is_IP_Address, "1.2.3.4;*RST", false},
      {Is_IP_Address, "256.0.0.1", false},
      {Is_IP_Address, "1.2.3", false},
      {Is_Country_Code, "US", true},
      {Is_Country_Code, "", true},
      {Is_Country_Code, "U;X", false},
      {Is_Country_Code, "U S", false},
      {Is_Word, "Auto Range Low", true},
      {Is_Word, "5.5", true},
      {Is_Word, "5,5", true},
      {Is_Word, "5,5,5", false},
      {Is_Word, "CW,2", false},
      {Is_Word, "CW;*RST", false},
      {Is_Word, "CW\r\n*RST", false},
      {Free_Text_With_Length, "lab,2", true},
      {Free_Text_With_Length, "lab;*RST", false},
      {Free_Text_With_Length, "lab\n", false},
      {Free_Text_With_Length, "lab\x7f", false},
      {Free_Text_Without_Length, "lab,2", false},
      {Free_Text_Without_Length, "lab 2", true},
  };
  // The quoted text goes into the failure output because one test runs every row.
  for (const Value_Case& c : cases) EXPECT_EQ(c.check(c.text), c.fits) << '"' << c.text << '"';
}

}  // namespace
