// How the instrument takes messages apart: message ends, several units per line,
// case and blanks, and what it records of the wire traffic.
#include "Sim_Bench.h"

namespace {

// name becomes the suffix of each generated test name.
struct Reply_Case {
  const char* name;
  const char* message;
  const char* reply;
};

class Replies : public ::testing::TestWithParam<Reply_Case> {};

// Each case runs on a fresh bench, so settings from one case cannot leak into the next.
TEST_P(Replies, MessageGetsItsReply) {
  Sim_Bench bench;
  EXPECT_EQ(bench.Query(GetParam().message), GetParam().reply);
}

// Several units joined by ';' answer with their replies joined the same way, as in 57;49, and set
// values come back upper-cased. Blanks after a comma or after a query are ignored. A trailing ';',
// or a CR before the line end, adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Messages, Replies,
    ::testing::Values(
        Reply_Case{"LowerCaseCommonQuery", "*idn?", "Tessaly,KR2270C,KR0123456,11.20"},
        Reply_Case{"ConnectPrefix", "*CLS;*ESE 57;*SRE 49;*idn?", "Tessaly,KR2270C,KR0123456,11.20"},
        Reply_Case{"LowerCaseItem", "*CLS;*ESE 57;*SRE 49;meascfg? 1,txpwr", "MEASCFG 1,TXPWR,-50.0"},
        Reply_Case{"MixedCaseSystem", "SysCfg? Ref", "SYSCFG REF,INT"},
        Reply_Case{"BlankAfterComma", "MEASCFG? 1, CFGCHG", "CFGCHG,1,0000000000"},
        Reply_Case{"PaddedQuery", "*ESR?               ", "0"},
        Reply_Case{"SetThenQueryOnOneLine", "MEASCFG 1,WLANSTD,b;MEASCFG? 1,WLANSTD", "MEASCFG 1,WLANSTD,B"},
        Reply_Case{"SeveralQueriesJoined", "*ESE 57;*SRE 49;*ESE?;*SRE?", "57;49"},
        Reply_Case{"TrailingSeparator", "*OPC;*ESR?;", "1"},
        Reply_Case{"CarriageReturnBeforeLineFeed", "*TST?\r", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Command_Parser, VersionDetailsStartWithTheIdentity) {
  Sim_Bench bench;
  const std::vector<std::string> fields = Fields(bench.Query("Versinfo?"));
  // Versinfo? answers with 19 comma-separated fields; only the four identity fields at the start
  // are pinned here.
  ASSERT_EQ(fields.size(), 19u);
  EXPECT_EQ(fields[0], "Tessaly");
  EXPECT_EQ(fields[1], "KR2270C");
  EXPECT_EQ(fields[2], "KR0123456");
  EXPECT_EQ(fields[3], "11.20");
}

TEST(Command_Parser, MessageIsCompleteOnlyAtLineFeedOrEnd) {
  Sim_Bench bench;
  // Writes without END leave the message pending, so nothing is readable until the line feed
  // arrives.
  bench.bus.Write(Sim_Bench::Address, "*ID", false);
  EXPECT_TRUE(bench.Nothing_To_Read());
  bench.bus.Write(Sim_Bench::Address, "N?", false);
  EXPECT_TRUE(bench.Nothing_To_Read());
  bench.bus.Write(Sim_Bench::Address, "\n", false);
  EXPECT_EQ(bench.Reply(), "Tessaly,KR2270C,KR0123456,11.20");

  bench.bus.Write(Sim_Bench::Address, "*TST?", true);
  EXPECT_EQ(bench.Reply(), "0") << "end alone completes a message";
}

TEST(Command_Parser, RecordsEveryCompleteMessageWithoutItsLineEnd) {
  Sim_Bench bench;
  // Two messages in one write are recorded separately, while a message split over two writes is
  // recorded once, joined.
  bench.bus.Write(Sim_Bench::Address, "*ESE 57\n*SRE 48\n", false);
  bench.bus.Write(Sim_Bench::Address, "\n", false);  // an empty line is no message
  bench.bus.Write(Sim_Bench::Address, "MEASCFG 1,TXPWR,-", false);
  bench.bus.Write(Sim_Bench::Address, "10;*OPC", true);

  EXPECT_EQ(bench.instrument.Received(),
            (std::vector<std::string>{"*ESE 57", "*SRE 48", "MEASCFG 1,TXPWR,-10;*OPC"}));
  bench.instrument.Clear_Received();
  EXPECT_TRUE(bench.instrument.Received().empty());
}

// The simulator program serves for hours: it keeps no record, and answers the same.
TEST(Command_Parser, AnInstrumentThatKeepsNoRecordStillAnswers) {
  Sim_Bench bench;
  Instrument_Options options;
  options.keep_received = false;
  // The second instrument sits one address up, so the bench's own instrument stays untouched.
  Instrument_Model& quiet = bench.bus.Attach(Sim_Bench::Address + 1, options);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(bench.bus.Write(Sim_Bench::Address + 1, "*IDN?\n", true), Bus_Error::None);
    // Raw bus reads keep the instrument's line feed.
    EXPECT_EQ(bench.bus.Read(Sim_Bench::Address + 1, 1 << 10).data, "Tessaly,KR2270C,KR0123456,11.20\n");
  }
  EXPECT_TRUE(quiet.Received().empty());
}

TEST(Command_Parser, UnitsAfterAFailedUnitStillRun) {
  Sim_Bench bench;
  // *FOO is unknown and raises a command error (32 in the event register), yet the set and the
  // query after it still run.
  EXPECT_EQ(bench.Query("*FOO;MEASCFG 1,TXPWR,-30;MEASCFG? 1,TXPWR;*ESR?"), "MEASCFG 1,TXPWR,-30.0;32");
}

}  // namespace
