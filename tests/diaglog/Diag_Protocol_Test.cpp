/*
 * Checks the text helpers the diagnostic log reader uses on instrument replies and on its own
 * output: the log size field, the block count, the byte count of each block, the address taken
 * from a listener line, the quoting of the saved file and the splitting of the help file into
 * fields.
 */
#include "diaglog/Diag_Protocol.h"

#include <gtest/gtest.h>

namespace {

using namespace Diag_Protocol;

TEST(Diag_Protocol, LogSizeSitsInCharactersFourteenToTwentyOne) {
  // The size is read from a fixed eight-character field after the comma. A longer number is cut to
  // its first eight digits, here all zeros, and a missing or empty field gives 0.
  EXPECT_EQ(Log_Size("DIAG LOGSIZE,00008213\n"), 8213);
  EXPECT_EQ(Log_Size("DIAG LOGSIZE,000000001234"), 0) << "only eight characters are read";
  EXPECT_EQ(Log_Size("DIAG LOGSIZE,"), 0);
  EXPECT_EQ(Log_Size(""), 0);
}

// The block count is the size divided by 8212, rounded up: 8212 gives 1, 8213 gives 2, 16425 gives
// 3, and 0 gives 0.
TEST(Diag_Protocol, BlocksOf8212Bytes) {
  const std::pair<long, long> cases[] = {{0, 0}, {1, 1}, {4000, 1}, {8212, 1}, {8213, 2}, {16424, 2}, {16425, 3}};
  for (const auto& [size, blocks] : cases) EXPECT_EQ(Block_Count(size), blocks) << size;
}

// The count is read from the leading digits of the third comma field, at most four, stopping at
// the first non-digit. "12a4" gives 12 and "123456" gives 1234; with no third field, or no leading
// digit, the result is 0.
TEST(Diag_Protocol, BlockByteCountIsUpToFourLeadingDigitsOfFieldTwo) {
  const std::pair<const char*, long> cases[] = {
      {"DIAG READ,0,8212:text", 8212}, {"DIAG READ,0,12a4:text", 12}, {"DIAG READ,1,123456:x", 1234},
      {"DIAG READ,0,abc:x", 0},        {"DIAG READ,0:x,5", 0},        {"DIAG READ,3,17", 17},
  };
  for (const auto& [reply, count] : cases) EXPECT_EQ(Block_Byte_Count(reply), count) << reply;
}

TEST(Diag_Protocol, PickedAddressIsTheTwoCharactersAfterTheArrow) {
  // The two characters after "-> " are taken as they are, so a one-digit address keeps its
  // trailing space.
  EXPECT_EQ(Picked_Address("GPIB Address -> 7 Tessaly,KR2270C,KR1,11.20"), "7 ");
  EXPECT_EQ(Picked_Address("GPIB Address -> 25 Tessaly,KR2270C,KR1,11.20"), "25");
  EXPECT_EQ(Picked_Address("short"), "");
}

TEST(Diag_Protocol, LogFileIsOneQuotedField) {
  EXPECT_EQ(Log_File_Text("a \"b\"\nc"), "\"a \"b\"\nc\"\r\n");
}

TEST(Diag_Protocol, HelpFieldsEndAtCommasAndLineEnds) {
  EXPECT_EQ(Help_Fields("Get Log, reads the log\r\n\"Save, then delete\"\nlast"),
            (std::vector<std::string>{"Get Log", "reads the log", "Save, then delete", "last"}));
  EXPECT_EQ(Help_Fields(""), std::vector<std::string>{});
}

}  // namespace
