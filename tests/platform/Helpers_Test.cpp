/*
 * Checks the small numeric and text helpers in Misc and Logging against fixed tables of inputs. It
 * also checks the millisecond clock, which a Scripted_Ui_Scope drives, so time moves only when the
 * test sleeps or sets now_ms.
 */
#include "link/Logging.h"
#include "link/Misc.h"
#include "tests/support/Scripted_Ui_Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace std::string_literals;

// Round_Up is a ceiling, so negatives move toward zero: -2.7 gives -2 and -0.4 gives 0.
// 16777216.0f, which is 2^24, comes back exact.
TEST(Misc, RoundUpGivesTheSmallestWholeNumberNotBelow) {
  const struct {
    float x;
    std::int32_t expected;
  } cases[] = {{2.2f, 3}, {2.5f, 3}, {3.5f, 4}, {3.0f, 3}, {-2.7f, -2}, {-2.5f, -2},
               {0.0f, 0}, {1e-6f, 1}, {-0.4f, 0}, {16777216.0f, 16777216}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Misc::Round_Up(c.x), c.expected);
  }
}

// Out-of-range input saturates instead of wrapping. 3e9 exceeds 2147483647, so it clamps to the
// int32 maximum, and infinity does the same.
TEST(Misc, RoundUpStaysInRangeForValuesNoIntegerHolds) {
  EXPECT_EQ(Misc::Round_Up(3e9f), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Misc::Round_Up(-3e9f), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Misc::Round_Up(std::numeric_limits<float>::infinity()),
            std::numeric_limits<std::int32_t>::max());
}

// The bands are: below 0.001 gives 5, below 0.01 gives 4, below 0.1 gives 3, below 1 gives 2, and
// anything else gives 1. The nextafter case shows the cut sits exactly at the float value 0.001f.
TEST(Misc, DecimalsForDivisionUsesSinglePrecisionThresholds) {
  const struct {
    float x;
    std::int32_t expected;
  } cases[] = {{0.0005f, 5}, {std::nextafter(0.001f, 0.0f), 5}, {0.001f, 4}, {0.005f, 4},
               {0.01f, 3},   {0.05f, 3},  {0.1f, 2}, {0.5f, 2}, {1.0f, 1}, {25.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Misc::Decimals_For_Division(c.x), c.expected);
  }
}

TEST(Misc, FixedFormatWritesOneZeroPerDecimal) {
  EXPECT_EQ(Misc::Fixed_Format(0), "0.");
  EXPECT_EQ(Misc::Fixed_Format(3), "0.000");
  EXPECT_EQ(Misc::Fixed_Format(5), "0.00000");
  // A negative count writes no zeros, the same as 0.
  EXPECT_EQ(Misc::Fixed_Format(-1), "0.");
}

// Only input that is zero or negative is replaced by the fixed -4.9995; positive input gets its
// true logarithm.
TEST(Misc, SafeLog10FloorsZeroAndNegatives) {
  EXPECT_DOUBLE_EQ(Misc::Safe_Log10(0.0), -4.9995);
  EXPECT_DOUBLE_EQ(Misc::Safe_Log10(-3.0), -4.9995);
  EXPECT_DOUBLE_EQ(Misc::Safe_Log10(1000.0), 3.0);
  EXPECT_DOUBLE_EQ(Misc::Safe_Log10(1e-7), -7.0);  // real values below the floor are kept
}

TEST(Misc, MillisecondClockFollowsTheRunClockAndWrapsAt32Bits) {
  Scripted_Ui_Scope ui;
  const std::int32_t start = Misc::Millisecond_Clock();
  Ui().Sleep_Ms(250);
  EXPECT_EQ(Misc::Millisecond_Clock() - start, 250);

  // now_ms is set 3 ms before 2^32. After 10 ms it is 2^32 + 7, so the clock reads 7, and the
  // unsigned difference still comes to 10.
  ui->now_ms = (std::int64_t{1} << 32) - 3;
  const std::uint32_t before_wrap = static_cast<std::uint32_t>(Misc::Millisecond_Clock());
  Ui().Sleep_Ms(10);
  EXPECT_EQ(Misc::Millisecond_Clock(), 7);
  EXPECT_EQ(static_cast<std::uint32_t>(Misc::Millisecond_Clock()) - before_wrap, 10u);
}

// Only trailing CR and LF characters are removed. A break inside the text and a blank before the
// last break stay.
TEST(Logging, StripLineEndsRemovesEveryTrailingBreak) {
  const struct {
    std::string text, expected;
  } cases[] = {{"OK\r\n\r", "OK"}, {"OK", "OK"}, {"", ""}, {"\r\n", ""},
               {"a\r\nb\n", "a\r\nb"}, {"\n\nx \n", "\n\nx "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Logging::Strip_Line_Ends(c.text), c.expected);
  }
}

// The s suffix builds a std::string that keeps its embedded NUL bytes; a plain literal would stop
// at the first one.
TEST(Logging, CutAtNulKeepsTheTextBeforeTheFirstNul) {
  const struct {
    std::string text, expected;
  } cases[] = {{"192.168.0.1\0\0\0"s, "192.168.0.1"}, {"a\0b\0c"s, "a"}, {"\0x"s, ""},
               {"no nul", "no nul"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Logging::Cut_At_Nul(c.text), c.expected);
  }
}
