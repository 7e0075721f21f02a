// Set operations: the exact command each puts on the wire, under either decimal
// separator.

#include "tests/config/Settings_Fixture.h"

#include <functional>

namespace {

using namespace KR2270CSettings;

// One table row: a label, a call that drives one setter, and every command that call must send, in
// order.
struct Set_Case {
  const char* name;
  std::function<void()> run;
  // An empty vector means nothing may be sent at all. The RangeOffTheList row instead expects
  // exactly one empty command.
  std::vector<std::string> sent;  // commands, without status prefix and ";*OPC"
};

// Labels a failing row in gtest output by its name instead of a byte dump of the struct and its
// std::function.
void PrintTo(const Set_Case& c, std::ostream* out) { *out << c.name; }

// Some rows pass numbers through Globals::To_User_Decimal inside the lambda, so they are converted
// when the row runs. They therefore follow the separator the test has just set, and each row must
// still send a point on the wire under both "." and ",".
std::vector<Set_Case> Set_Cases() {
  return {
      {"ChannelOffsetAbove", [] { Set_Channel(6, 1); }, {"MEASCFG 1,CHANNELNUM,6,+1"}},
      {"ChannelOffsetBelow", [] { Set_Channel(5, -1); }, {"MEASCFG 1,CHANNELNUM,5,-1"}},
      {"ChannelNoOffset", [] { Set_Channel(6, 0); }, {"MEASCFG 1,CHANNELNUM,6"}},
      {"ChosenChannel", [] { Choose_Channel(36, 0); }, {"MEASCFG 1,CHANNELNUM,36"}},
      {"MeasModeTx", [] { Set_Meas_Mode(2); }, {"MEASCFG 1,MODE,TXMODE"}},
      {"MeasModeRx", [] { Set_Meas_Mode(1); }, {"MEASCFG 1,MODE,RXMODE"}},
      {"PowerLevelUserText", [] { Set_Power_Level(Globals::To_User_Decimal("-12.5")); }, {"MEASCFG 1,TXPWR,-12.5"}},
      {"DataRateUserText", [] { Set_Data_Rate(Globals::To_User_Decimal("5.5")); }, {"MEASCFG 1,TXRATE,5.5"}},
      {"PreambleAsTyped", [] { Set_Preamble("Long"); }, {"MEASCFG 1,PREAMBLE,Long"}},
      {"RxPacketTypeSpelling", [] { Set_Rx_Packet_Type("Broadcast"); }, {"MEASCFG 1,PktType,Broadcast"}},
      {"PLInterval", [] { Set_PL_Interval(12); }, {"MEASCFG 1,PLINTERVAL,12"}},
      {"PretriggerSeconds",
       [] {
         // The record holds the pretrigger in the unit the user sees, and the command carries a
         // thousandth of it. For example, -0.1 is sent as -0.0001.
         Test_Config.Capture_Pretrigger = -0.1f;
         Set_Capture_Pretrigger();
       },
       {"MEASCFG 1,PRETRG,-0.0001"}},
      {"CaptureWidth",
       [] {
         // Set_Capture_Width sends a start of 0 and the width scaled down by 1000. For example,
         // 1.5 is sent as 0.0015.
         Test_Config.Capture_Width = 1.5f;
         Set_Capture_Width("POWER");
       },
       {"MEASCFG 1,PROFCAP,POWER,0,0.0015"}},
      {"ProfileCaptureZoom", [] { Set_Profile_Capture("POWER", 0.125f, 0.25f); },
       {"MEASCFG 1,PROFCAP,POWER,0.000125,0.00025"}},
      {"GateToFourDecimals",
       [] {
         // The start 0.01234 scaled by 1/1000 is 0.00001234, which goes out trimmed to 0.0000123.
         Test_Config.Gate2_Start = 0.01234f;
         // The stop lies 0.01 before the start, so the length sent is the size of that gap,
         // 0.01/1000 = 0.00001, not a negative number.
         Test_Config.Gate2_Stop = 0.00234f;  // before the start: the length is its size
         Set_Gate(2);
       },
       {"MEASCFG 1,GATE,2,0.0000123,0.00001"}},
      {"AveragingFraction", [] { Set_Averaging(2.5f); }, {"MEASCFG 1,NUMMEAS,2.5"}},
      {"OBWWhole", [] { Set_OBW_Percentage(99.0f); }, {"MEASCFG 1,OBWPCT,99"}},
      {"FlatnessOneDecimal", [] { Set_Flatness_Limits(2.0f, -4.04f, -2.25f); },
       {"MEASCFG 1,SFMASK,2.0,-4.0,-2.3"}},
      {"MaskLimits", [] { Set_Mask_Limits(3, -45.5f, -28.0f); }, {"MEASCFG 1,SMLIM,3,-45.5,-28"}},
      {"DSSSFilterBT", [] { Set_DSSS_Filter_BT(0.35f); }, {"MEASCFG 1,EVMCFG,BT,0.35"}},
      {"PilotTrackingChoice", [] { Set_Pilot_Tracking(2); }, {"MEASCFG 1,EVMCFG,TRACKING,PHASEMAG"}},
      {"ChannelEstimationChoice", [] { Set_Channel_Estimation(1); }, {"MEASCFG 1,EVMCFG,CHANEST,TRAINSEQ"}},
      {"SSIDWithLength", [] { Set_SSID("LAB1"); }, {"MEASCFG 1,NWSSID,4,LAB1"}},
      {"SSIDEmpty", [] { Set_SSID(""); }, {"MEASCFG 1,NWSSID,0,"}},
      {"IPProperties", [] { Set_IP_Properties_Mode(false); }, {"MEASCFG 1,IPPROP,MANUAL"}},
      {"IPParameters", [] { Set_IP_Parameters("192.0.0.1", "255.255.255.0"); },
       {"MEASCFG 1,IPPARMS,192.0.0.1,255.255.255.0"}},
      {"DriverConfigThenRefresh", [] { Set_Driver_Config(3); }, {"MEASCFG 1,DRVCFG,3", "MEASCFG 1,REFRESH"}},
      {"CountryState", [] { Set_Country_State(true); }, {"MEASCFG 1,COUNTRY,STATE,ENABLE"}},
      {"CountryInfoKeepsBlank", [] { Set_Country_Info(2, Country_Band_Info{17.5f, 100, 11}); },
       {"MEASCFG 1, COUNTRY,5GHZB2,17.5,100,11"}},
      {"CountryInfoBadBand", [] { Set_Country_Info(4, Country_Band_Info{}); }, {}},
      {"TenMHzReference", [] { Set_10MHz_Reference("EXT"); }, {"SYSCFG REF,EXT"}},
      {"LANMode", [] { Set_LAN_Mode(true); }, {"SYSCFG LAN,MODE,AUTO"}},
      {"PathLossBoth", [] { Add_Path_Loss(6, Globals::To_User_Decimal("2.5"), 0); },
       {"MEASCFG 1,PATHADD,6,2.5,TX", "MEASCFG 1,PATHADD,6,2.5,RX"}},
      {"PathLossRxOnly", [] { Add_Path_Loss(6, "3", 2); }, {"MEASCFG 1,PATHADD,6,3,RX"}},
      {"PathLossOtherMode", [] { Add_Path_Loss(6, "3", 7); }, {}},
      {"PathLossDeleteTx", [] { Delete_Path_Loss(11, 1); }, {"MEASCFG 1,PATHDEL,11,TX"}},
      {"PathLossState", [] { Set_Path_Loss_State(false); }, {"MEASCFG 1,PATHSTATE,OFF"}},
      {"RangeThreeOfFive",
       [] {
         // With three ranges, index 2 is sent as range "3".
         Test_Config.Range_Count = 3;
         Test_Config.Range_Index = 2;
         Set_Range();
       },
       {"MEASCFG 1,RANGE,3"}},
      {"RangeLowVariant",
       [] {
         // With six ranges, index 3 is sent as "2L" rather than a plain number.
         Test_Config.Range_Count = 6;
         Test_Config.Range_Index = 3;
         Set_Range();
       },
       {"MEASCFG 1,RANGE,2L"}},
      {"RangeAutoLow",
       [] {
         // With six ranges, an index equal to the count selects automatic range in its LOW mode.
         // Both commands go out joined by ';' as one message.
         Test_Config.Range_Count = 6;
         Test_Config.Range_Index = 6;
         Set_Range();
       },
       {"MEASCFG 1,RANGE,AUTO;MEASCFG 1,AUTORNGMODE,LOW"}},
      {"RangeAutoHigh",
       [] {
         // A count of 0 with index 4 gives automatic range in HIGH mode.
         Test_Config.Range_Count = 0;
         Test_Config.Range_Index = 4;
         Set_Range();
       },
       {"MEASCFG 1,RANGE,AUTO;MEASCFG 1,AUTORNGMODE,HIGH"}},
      {"RangeOffTheList",
       [] {
         // With three ranges, index 5 is neither a listed range nor automatic. The row expects one
         // empty command.
         Test_Config.Range_Count = 3;
         Test_Config.Range_Index = 5;
         Set_Range();
       },
       {""}},
      {"RFOptimization", [] { Set_RF_Optimization(1); }, {"MEASCFG 1,RFOPT,LOWNOISE"}},
  };
}

// Each test instance gets one row paired with one decimal separator, so every row runs twice.
class Set_Command : public Settings_Test, public ::testing::WithParamInterface<std::tuple<Set_Case, std::string>> {};

TEST_P(Set_Command, SendsExactText) {
  const auto& [c, separator] = GetParam();
  // This is set before the row runs, because the row's user-form values and the setter's parsing
  // both read it.
  App.Decimal_Separator = separator;
  c.run();
  // Commands() holds what was sent without the status prefix and ";*OPC", which is the form the
  // rows are written in.
  EXPECT_EQ(Commands(), c.sent);
}

// Combine crosses every row with "." and ",". Comma runs get the suffix "_CommaLocale" so that the
// two names stay distinct.
INSTANTIATE_TEST_SUITE_P(Settings, Set_Command,
                         ::testing::Combine(::testing::ValuesIn(Set_Cases()), ::testing::Values(".", ",")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == "," ? "_CommaLocale" : "");
                         });

// Whatever a box or a file let slip, a value that would end its command and start
// another never reaches the wire.
TEST_F(Settings_Test, AValueHoldingACommandSeparatorIsNotSent) {
  // Nothing on the wire and one "Invalid Setting" message, then a clean slate.
  auto expect_refused = [this](const char* what) {
    // Failures inside the lambda are labelled with the setter they follow, since all five share
    // this one check.
    SCOPED_TRACE(what);
    EXPECT_TRUE(Commands().empty()) << ::testing::PrintToString(Commands());
    // Exactly one message is required, so a refusal that also sends, or that warns twice, fails
    // here.
    ASSERT_EQ(link.ui->messages.size(), 1u);
    EXPECT_EQ(link.ui->messages[0].title, "Invalid Setting");
    // Traffic and messages are reset so each later setter is judged only on its own output.
    Clear_Traffic();
    link.ui->messages.clear();
  };
  // Traffic from fixture setup is dropped so the first check sees only the SSID setter.
  Clear_Traffic();
  Set_SSID("lab;*RST");
  expect_refused("SSID");
  // A line break counts as a command separator just as ';' does.
  Set_Country_Region("U\nX");
  expect_refused("country region");
  Set_DUT_MAC_Address("0011223;*RST");
  expect_refused("MAC address");
  Set_DUT_IP("1.2.3.4;*RST");
  expect_refused("DUT IP");
  Set_LAN_Address("10.0.0.2", "255.0.0.0;*RST");
  expect_refused("LAN address");
}

// The trigger command is built from what the trigger dialog shows.
TEST_F(Settings_Test, TriggerFromDialogBoxes) {
  // Each row gives the source, level and edge box texts and the single command expected. "Free
  // Run" sends no level or edge, and External and Video send only the edge.
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
      {"RF", "-30,5", "Rise", "MEASCFG 1,TRGSRC,RF,-30.5,Rise"},
      {"External", "", "Fall", "MEASCFG 1,TRGSRC,EXT,Fall"},
      {"Free Run", "", "Rise", "MEASCFG 1,TRGSRC,FR"},
      {"Video", "", "Rise", "MEASCFG 1,TRGSRC,VIDEO,Rise"},
  };
  // The level box holds "-30,5" in the user's form, and it must still go out as -30.5.
  App.Decimal_Separator = ",";
  for (const auto& [source, level, edge, sent] : cases) {
    // Cleared for each row so Commands() holds only that row's trigger command.
    Clear_Traffic();
    display.Set_Box_Text(Box_Id::TrigSource, source);
    display.Set_Box_Text(Box_Id::TrigThresh, level);
    display.Set_Box_Text(Box_Id::Trigedge, edge);
    Set_Trigger();
    EXPECT_EQ(Commands(), std::vector<std::string>{sent}) << source;
  }
}

TEST_F(Settings_Test, AChosenChannelIsWhatTheInstrumentReadsBack) {
  Choose_Channel(11, 0);
  EXPECT_EQ(Test_Config.Channel, 11);
  EXPECT_EQ(display.Shown(Box_Id::Channel_0), Globals::Channel_List_Text(Test_Config.Std_Index, 11, 0));
  // Set_Channel reports false for a channel the instrument does not accept. Choose_Channel then
  // leaves both the record and the box at the last accepted channel, 11.
  EXPECT_FALSE(Set_Channel(250, 0));  // out of the instrument's range
  Choose_Channel(250, 0);
  EXPECT_EQ(Test_Config.Channel, 11);
  EXPECT_EQ(display.Shown(Box_Id::Channel_0), Globals::Channel_List_Text(Test_Config.Std_Index, 11, 0));

  // Without an instrument the choice is recorded and shown as it is.
  Link.Instrument_Connected = false;
  Clear_Traffic();
  // With the instrument disconnected, nothing reaches the wire, yet the record takes the new
  // channel.
  Choose_Channel(3, 0);
  EXPECT_TRUE(link.Wire().empty());
  EXPECT_EQ(Test_Config.Channel, 3);
  // Offline, the chosen text is checked in the Channel_1 box, while the connected case above
  // checks Channel_0.
  EXPECT_EQ(display.Shown(Box_Id::Channel_1), Globals::Channel_List_Text(Test_Config.Std_Index, 3, 0));
}

TEST_F(Settings_Test, WLANStd802_11nAlsoSendsTheBandTheListShows) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"802.11n (2.4 GHz)", {"MEASCFG 1,WLANSTD,N", "MEASCFG 1,NCONFIG,FREQBAND,2PT4GHZ"}},
      {"802.11n (5 GHz)", {"MEASCFG 1,WLANSTD,N", "MEASCFG 1,NCONFIG,FREQBAND,5GHZ"}},
  };
  for (const auto& [shown, sent] : cases) {
    Clear_Traffic();
    // The band sent after WLANSTD,N comes from the text shown in the standard box, not from the
    // argument.
    display.Set_Box_Text(Box_Id::cmbWLANstd, shown);
    Set_WLAN_Std("N");
    EXPECT_EQ(Commands(), sent) << shown;
  }
  Clear_Traffic();
  // A standard other than N sends WLANSTD alone, with no band command.
  Set_WLAN_Std("A");
  EXPECT_EQ(Commands(), std::vector<std::string>{"MEASCFG 1,WLANSTD,A"});
}

TEST_F(Settings_Test, SettersThatUpdateTheRecordBeforeSending) {
  // The record is checked straight after each call. "EXT" is stored as 2 and "INT" as 1; RF
  // optimisation 2 stores "LOWACP", pilot tracking 1 stores "PHASE", and channel estimation 2
  // stores "FULLPKT".
  Set_Ref_Radio("EXT");
  EXPECT_EQ(Test_Config.Ref_Radio, 2);
  Set_Ref_Radio("INT");
  EXPECT_EQ(Test_Config.Ref_Radio, 1);
  Set_RF_Optimization(2);
  EXPECT_EQ(Test_Config.RF_Optimization, "LOWACP");
  Set_Pilot_Tracking(1);
  EXPECT_EQ(Test_Config.Pilot_Tracking, "PHASE");
  Set_Channel_Estimation(2);
  EXPECT_EQ(Test_Config.Channel_Estimation, "FULLPKT");
}

TEST_F(Settings_Test, RFOptimizationOnlyForTheKR2270C) {
  // Only the model field differs from a KR2270C, and that alone suppresses both the set and the
  // get.
  Link.Instrument_Identity = {"Tessaly", "KR2270B", "1", "11.20"};
  Set_RF_Optimization(1);
  Get_RF_Optimization();
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(Queries().empty());
  // The record keeps its empty value because no reply was read.
  EXPECT_EQ(Test_Config.RF_Optimization, "");
}

// The address goes out as it is, with its own status settings and no wait, on
// every path.
class Raw_MAC_Address : public Settings_Test, public ::testing::WithParamInterface<Link_Path> {};

TEST_P(Raw_MAC_Address, WrittenWithoutPrefixOrWait) {
  link.Connect(GetParam());
  Set_DUT_MAC_Address("00A0C9123456");
  // The whole raw bus message is compared, so it must carry the "*CLS;*INE 32;*SRE 1;" preamble,
  // which differs from the query and command prefixes, and no ";*OPC".
  EXPECT_EQ(link.Wire(), std::vector<std::string>{"*CLS;*INE 32;*SRE 1;MEASCFG 1,MACADDR,00A0C9123456"});
  // No sleep is taken after the write on any of the three paths.
  EXPECT_EQ(link.ui->slept_ms, 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, Raw_MAC_Address,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         [](const auto& info) { return std::string(Path_Name(info.param)); });

}  // namespace
