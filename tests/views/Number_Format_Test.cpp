/*
 * Checks Number_Format's text conversions: pattern formatting with a chosen decimal separator, the
 * shortest general form of floats and doubles, strict parsing, round-half-to-even, and readouts
 * whose decimals follow a graph division. The parameterised suites name each case with Case_Name,
 * built from its value and arguments.
 */
#include "tests/support/Case_Name.h"
#include "views/Number_Format.h"

#include <gtest/gtest.h>

namespace {

struct Format_Case {
  double value;
  const char* pattern;
  const char* separator;
  const char* expected;
};

class Format_Test : public ::testing::TestWithParam<Format_Case> {};

TEST_P(Format_Test, WritesPattern) {
  const auto& c = GetParam();
  EXPECT_EQ(Number_Format::Format(c.value, c.pattern, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Format_Test,
    ::testing::Values(Format_Case{1.005, "0.00", ".", "1.01"}, Format_Case{-3.14159, "0.00", ".", "-3.14"},
                      Format_Case{-0.001, "0.00", ".", "0.00"}, Format_Case{0.0, "#0.0#;;0", ".", "0"},
                      Format_Case{2.25, "#0.0#;;0", ",", "2,25"}, Format_Case{-0.1, "#0.0#;;0", ".", "-0.1"},
                      Format_Case{2.0, "#0.0#;;0", ".", "2.0"}, Format_Case{0.4, "#0.0#;;0", ".", "0.4"},
                      Format_Case{9.9996, "0.000", ".", "10.000"}, Format_Case{0.5, "#.00", ".", ".50"},
                      Format_Case{-12.3456, "#0.000", ".", "-12.346"}, Format_Case{1234567.5, "0.0", ".", "1234567.5"},
                      Format_Case{5.0, "0.", ".", "5."},
                      Format_Case{1e-20, "0.00", ".", "0.00"}, Format_Case{2.7e-17, "#0.0#;;0", ".", "0"}),
    [](const auto& info) {
      return Case_Name(info.param.value, "as", info.param.pattern, "with", info.param.separator);
    });

TEST(General_Test, ShortestFormWithTheUsersSeparator) {
  EXPECT_EQ(Number_Format::General(0.1f), "0.1");
  EXPECT_EQ(Number_Format::General(-47.2f, ","), "-47,2");
  EXPECT_EQ(Number_Format::General(1.0f / 3.0f), "0.33333334");  // 7 digits would not read back
  // Small values use an exponent with a sign and two digits.
  EXPECT_EQ(Number_Format::General(1e-5f), "1E-05");
  EXPECT_EQ(Number_Format::General(-0.0f), "0");
  EXPECT_EQ(Number_Format::General(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(Number_Format::General(20.0), "20");
}

TEST(Parse_Test, AcceptsOnlyWholeNumbers) {
  EXPECT_EQ(Number_Format::Parse(" -12,5 ", ","), -12.5);
  EXPECT_EQ(Number_Format::Parse("-12.5", ","), -12.5);  // "." always reads
  EXPECT_EQ(Number_Format::Parse("+3"), 3.0);
  EXPECT_EQ(Number_Format::Parse("1E-05"), 1e-5);
  // A comma is read only when it is the given separator, so "1,5" fails with "."; "inf" and "nan"
  // are rejected too.
  for (const char* bad : {"", "-", "abc", "12abc", "1.2.3", "inf", "nan", "++1", "1,5"})
    EXPECT_FALSE(Number_Format::Parse(bad, ".").has_value()) << bad;
}

TEST(Round_Test, HalvesGoToEven) {
  EXPECT_EQ(Number_Format::Round_Even(2.5), 2.0);
  EXPECT_EQ(Number_Format::Round_Even(-3.5), -4.0);
  EXPECT_EQ(Number_Format::Round_Even(-47.2), -47.0);
  // -7.25 is exactly representable, so it is a true tie at one decimal and goes to the even -7.2.
  EXPECT_DOUBLE_EQ(Number_Format::Round_Even(-7.25, 1), -7.2);
}

struct Readout_Case {
  double value;
  float division;
  const char* expected;
};

class Readout_Test : public ::testing::TestWithParam<Readout_Case> {};

TEST_P(Readout_Test, DecimalsFollowTheDivision) {
  const auto& c = GetParam();
  EXPECT_EQ(Number_Format::Readout(c.value, c.division), c.expected);
}

// Decimals are one more than the place of the division's leading digit: 5 gives 1, 0.5 gives 2,
// and 0.05 and 0.01 both give 3. Trailing zeros are kept, as -1.0 per 0.05 gives "-1.000".
INSTANTIATE_TEST_SUITE_P(Divisions, Readout_Test,
                         ::testing::Values(Readout_Case{0.123456, 5.0f, "0.1"}, Readout_Case{0.123456, 0.5f, "0.12"},
                                           Readout_Case{0.123456, 0.05f, "0.123"},
                                           Readout_Case{0.123456, 0.01f, "0.123"},
                                           Readout_Case{0.123456, 0.005f, "0.1235"},
                                           Readout_Case{0.123456, 0.0005f, "0.12346"},
                                           Readout_Case{-1.0, 0.05f, "-1.000"}),
    [](const auto& info) { return Case_Name(info.param.value, "per", info.param.division); });

}  // namespace
