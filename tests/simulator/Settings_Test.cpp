// Settings beyond their echo forms and spellings (which the vocabulary tables
// cover): how a channel's secondary side follows the frame, and refused values.
#include "Sim_Bench.h"

namespace {

// With 40 MHz frames the channel carries a secondary side. A later channel number given without
// one gets the side that channel allows, here -1 for 11. Dropping to 20 MHz removes the side from
// the echo.
TEST(Settings, ChannelWithoutOffsetTakesTheSideTheChannelAllows) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ;MEASCFG 1,CHANNELNUM,6,+1");
  bench.Send("MEASCFG 1,CHANNELNUM,11");
  EXPECT_EQ(bench.Query("MEASCFG? 1,CHANNELNUM"), "MEASCFG 1,CHANNELNUM,11,-1");
  bench.Send("MEASCFG 1,NCONFIG,PPDUTYPE,20MHZ");
  EXPECT_EQ(bench.Query("MEASCFG? 1,CHANNELNUM"), "MEASCFG 1,CHANNELNUM,11");
}

TEST(Settings, RefusedValuesChangeNothing) {
  Sim_Bench bench;
  // Each value is refused on its own. After all six, the power-on echoes must still hold: power
  // -50.0 and channel 6 without a side.
  for (const char* refused : {"MEASCFG 1,TXPWR,0.1", "MEASCFG 1,TXPWR,1e3", "MEASCFG 1,TXPWR,-5dB",
                              "MEASCFG 1,CHANNELNUM,0", "MEASCFG 1,CHANNELNUM,6,+2", "MEASCFG 1,TXPWR,"}) {
    bench.Send(refused);
  }
  EXPECT_EQ(bench.Query("MEASCFG? 1,TXPWR;MEASCFG? 1,CHANNELNUM"), "MEASCFG 1,TXPWR,-50.0;MEASCFG 1,CHANNELNUM,6");
}

TEST(Settings, PresetAndResetRestorePowerOnValues) {
  Sim_Bench bench;
  // Both reset forms are checked on the same bench, and power and reference are changed again
  // before each one.
  for (const char* reset : {"SYSCFG RST", "*RST"}) {
    bench.Send("MEASCFG 1,TXPWR,-20;SYSCFG REF,EXT");
    bench.Send(reset);
    EXPECT_EQ(bench.Query("MEASCFG? 1,TXPWR;SYSCFG? REF"), "MEASCFG 1,TXPWR,-50.0;SYSCFG REF,INT") << reset;
  }
}

TEST(Settings, ForcedStatusFlagsAreReported) {
  Sim_Bench bench;
  ASSERT_TRUE(bench.instrument.Force_Setting("STATUS", {"01000000000000"}));
  EXPECT_FALSE(bench.instrument.Force_Setting("NOSUCHITEM", {"1"}));
  EXPECT_EQ(bench.Query("MEASCFG? 1,STATUS"), "STATUS,1,01000000000000");
}

// The action form raises no event bit. Its query form queues no reply and leaves only 32, the
// command error bit, in *ESR?, because the earlier *ESR? read had cleared the register.
TEST(Settings, ActionsHaveNoQueryForm) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,ABORT");
  EXPECT_EQ(bench.Query("*ESR?"), "0");
  bench.Send("MEASCFG? 1,ABORT");
  EXPECT_TRUE(bench.Nothing_To_Read());
  EXPECT_EQ(bench.Query("*ESR?"), "32");
}

}  // namespace
