/*
 * Checks the loader's protocol helpers without a window. It covers how a length splits into
 * blocks, the modulo-255 block checksum, the text of a bootdata message, which file names count as
 * bootload files, the command-line address, and how an identity reply fills its four fields. Each
 * helper is called directly with fixed inputs, and its result is compared with the expected value.
 */
#include "loader/Loader_Protocol.h"
#include "tests/support/Case_Name.h"

#include <gtest/gtest.h>

using namespace Loader_Protocol;

namespace {

struct Split_Case {
  std::uint64_t length;
  long blocks;
  std::size_t last_count;
};

class Block_Split : public ::testing::TestWithParam<Split_Case> {};

TEST_P(Block_Split, BlocksOfFullSizeAndTheRestLast) {
  const Split_Case c = GetParam();
  EXPECT_EQ(Block_Count(c.length), c.blocks);
  // Every block before the last is full, so the last holds the rest: 8193 bytes give 2 blocks and
  // 8193 − 8192 = 1 byte last, while a zero length still counts as one empty block.
  const std::uint64_t before_last = Block_Size * static_cast<std::uint64_t>(c.blocks - 1);
  EXPECT_EQ(c.length - before_last, c.last_count);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Block_Split,
                         ::testing::Values(Split_Case{0, 1, 0}, Split_Case{1, 1, 1}, Split_Case{8192, 1, 8192},
                                           Split_Case{8193, 2, 1}, Split_Case{16384, 2, 8192},
                                           Split_Case{16385, 3, 1}),
    [](const auto& info) { return Case_Name(info.param.length, "bytes"); });

TEST(Block_Checksum, SumsModulo255AfterEachByte) {
  // 0xFF + 0x01 = 256 and 256 mod 255 = 1; in the same way 255 ones sum to 255, which wraps to 0.
  EXPECT_EQ(Block_Checksum(std::string("\xFF\x01", 2)), 1u);
  EXPECT_EQ(Block_Checksum(""), 0u);
  EXPECT_EQ(Block_Checksum(std::string(255, '\x01')), 0u);
  EXPECT_EQ(Block_Checksum(std::string(3, '\xFE')), (254u * 3) % 255);
}

TEST(Block_Message, HeaderDataAndLineFeed) {
  const std::string data("A\n\0", 3);
  // The header holds the name, total length 8195, the two 2s, the data's 3 bytes and checksum 75
  // ('A' 65 + line feed 10 + zero). The raw data follows, embedded zero included, and then a
  // closing line feed.
  const char expected[] = "bootdata fw.bin,8195,2,2,3,75,A\n\0\n";
  EXPECT_EQ(Block_Message("fw.bin", 8195, 2, 2, data), std::string(expected, sizeof expected - 1));
  EXPECT_EQ(Block_Message("empty.txt", 0, 1, 1, ""), "bootdata empty.txt,0,1,1,0,0,\n");
}

TEST(Bootload_Files, KindIsTheTextAfterTheFirstDot) {
  // The kind is all text after the first dot, so image.tar.bin is judged as tar.bin and refused;
  // case is ignored (IMAGE.BIN, page.HTML), and the dotless hv is kept while README is not.
  const std::pair<const char*, bool> cases[] = {
      {"IMAGE.BIN", true},  {"image.tar.bin", false}, {"loader.ldr", true}, {"page.HTML", true},
      {"config.h", true},   {"cert.p7b", true},       {"notes.doc", false}, {"hv", true},
      {"README", false},    {"app.exe.bak", false},   {".bin", true},       {"x.", false},
  };
  for (const auto& [name, kept] : cases) EXPECT_EQ(Is_Bootload_File(name), kept) << name;
}

TEST(Command_Line, OnlyAnAddressOneToThirty) {
  // Only the first argument is read: surrounding spaces are trimmed (" 7 " gives 7), but trailing
  // letters, an empty argument or values outside 1–30 give no address.
  const std::pair<std::vector<std::string>, std::optional<int>> cases[] = {
      {{"25"}, 25}, {{"1"}, 1},           {{"30"}, 30},           {{"31"}, std::nullopt}, {{"0"}, std::nullopt},
      {{"abc"}, std::nullopt}, {{"7x"}, std::nullopt}, {{""}, std::nullopt}, {{}, std::nullopt}, {{" 7 "}, 7},
  };
  for (const auto& [arguments, address] : cases)
    EXPECT_EQ(Command_Line_Address(arguments), address) << (arguments.empty() ? "(none)" : arguments[0]);
}

TEST(Decode_Idn_String, MissingFieldsStayAsTheyWere) {
  std::string maker = "m", model = "o", serial = "s", version = "v";
  Decode_Idn_String("Tessaly,KR2270C,KR0123456,11.20", maker, model, serial, version);
  EXPECT_EQ(maker + "|" + model + "|" + serial + "|" + version, "Tessaly|KR2270C|KR0123456|11.20");
  // This reply has only two fields, so serial and version keep the values from the first reply.
  Decode_Idn_String("Other,XY9", maker, model, serial, version);
  EXPECT_EQ(maker + "|" + model + "|" + serial + "|" + version, "Other|XY9|KR0123456|11.20");
}

}  // namespace
