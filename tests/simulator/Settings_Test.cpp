// Settings as the controller reads them back: echo forms of the replies, values
// stored in the instrument's spelling, and refused values that change nothing.
#include "Sim_Bench.h"

namespace {

struct Echo_Case {
  const char* name;
  const char* query;
  const char* reply;
};

class Echo_Form_Test : public ::testing::TestWithParam<Echo_Case> {};

TEST_P(Echo_Form_Test, ReplyRepeatsTheSettingInItsEchoForm) {
  Sim_Bench bench;
  EXPECT_EQ(bench.Query(GetParam().query), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    PowerOn, Echo_Form_Test,
    ::testing::Values(
        Echo_Case{"UnitMacAddress", "MEASCFG? 1,UNITMACADDR", "MEASCFG 1,UNITMACADDR,000B6B01E2A7"},
        Echo_Case{"PowerLevel", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-50.0"},
        Echo_Case{"ChannelWithoutOffset", "MEASCFG? 1,CHANNELNUM", "MEASCFG 1,CHANNELNUM,6"},
        Echo_Case{"MeasurementStatus", "MEASCFG? 1,STATUS", "STATUS,1,00000000000000"},
        Echo_Case{"Reference", "SYSCFG? REF", "SYSCFG REF,INT"},
        Echo_Case{"SystemErrors", "SYSCFG? ERRLST", "SYSCFG ERRLST,000000000000000000000000000000000000"},
        Echo_Case{"MeasurementErrors", "MEASCFG? 1,ERRLST",
                  "MEASCFG 1,ERRLST,0000000000000000000000000000000000000000!NO ERROR!NO ERROR"},
        Echo_Case{"RadioError", "MEASCFG? 1,RADIOERR", "MEASCFG 1,RADIOERR,0000,"},
        Echo_Case{"SelfTest", "*TST?", "0"},
        Echo_Case{"InstrumentStatus", "*INS?", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Set_Case {
  const char* name;
  const char* command;
  const char* query;
  const char* reply;
};

class Set_Then_Get : public ::testing::TestWithParam<Set_Case> {};

TEST_P(Set_Then_Get, InstrumentReportsTheValueInItsOwnSpelling) {
  Sim_Bench bench;
  EXPECT_EQ(bench.Query(std::string("*CLS;") + GetParam().command + ";*OPC;*ESR?"), "1");
  EXPECT_EQ(bench.Query(GetParam().query), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Set_Then_Get,
    ::testing::Values(
        Set_Case{"WholeNumber", "MEASCFG 1,TXPWR,-7", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-7.0"},
        Set_Case{"PlusSign", "MEASCFG 1,TXPWR,+0", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,0.0"},
        Set_Case{"NoNegativeZero", "MEASCFG 1,TXPWR,-0.04", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,0.0"},
        Set_Case{"LowerLimit", "MEASCFG 1,TXPWR,-100", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-100.0"},
        Set_Case{"SecondaryChannel", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ;MEASCFG 1,CHANNELNUM,6,-1",
                 "MEASCFG? 1,CHANNELNUM", "MEASCFG 1,CHANNELNUM,6,-1"},
        Set_Case{"WordUpperCased", "SYSCFG REF,ext", "SYSCFG? REF", "SYSCFG REF,EXT"},
        Set_Case{"Standard", "MEASCFG 1,WLANSTD,n", "MEASCFG? 1,WLANSTD", "MEASCFG 1,WLANSTD,N"}),
    [](const auto& info) { return std::string(info.param.name); });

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
  for (const char* refused : {"MEASCFG 1,TXPWR,0.1", "MEASCFG 1,TXPWR,1e3", "MEASCFG 1,TXPWR,-5dB",
                              "MEASCFG 1,CHANNELNUM,0", "MEASCFG 1,CHANNELNUM,6,+2", "MEASCFG 1,TXPWR,"}) {
    bench.Send(refused);
  }
  EXPECT_EQ(bench.Query("MEASCFG? 1,TXPWR;MEASCFG? 1,CHANNELNUM"), "MEASCFG 1,TXPWR,-50.0;MEASCFG 1,CHANNELNUM,6");
}

TEST(Settings, PresetAndResetRestorePowerOnValues) {
  Sim_Bench bench;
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

TEST(Settings, ActionsHaveNoQueryForm) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,ABORT");
  EXPECT_EQ(bench.Query("*ESR?"), "0");
  bench.Send("MEASCFG? 1,ABORT");
  EXPECT_TRUE(bench.Nothing_To_Read());
  EXPECT_EQ(bench.Query("*ESR?"), "32");
}

}  // namespace
