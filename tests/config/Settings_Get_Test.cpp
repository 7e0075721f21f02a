// Get operations of single items: the query sent, the record fields written and
// the exact texts shown; unusable replies change nothing.

#include "tests/config/Settings_Fixture.h"

#include <functional>

namespace {

using namespace KR2270CSettings;

struct Get_Case {
  const char* name;
  // Calls the get operation, wrapped in a lambda where its return value is checked as well.
  std::function<void()> run;
  const char* query;
  const char* reply;
  // The record fields the case is about, written out.
  std::function<std::string()> fields;
  std::string expected_fields;
  // Compared with the display's call log in order, so an extra or missing control update fails the
  // case.
  std::vector<std::string> shown;  // every display call, in order
};

// Makes gtest print the case name rather than a byte dump when a case fails.
void PrintTo(const Get_Case& c, std::ostream* out) { *out << c.name; }

std::vector<Get_Case> Get_Cases() {
  // The lambdas below read the record through this reference only when called, after `run`.
  auto& c = Test_Config;
  return {
      {"TestModeNetwork", Get_Test_Mode, "MEASCFG? 1,TESTMODE", "MEASCFG 1,TESTMODE,NETWORK",
       [&] { return Join(c.Test_Mode); }, "NETWORK|",
       {"Select_Item cmbTestMode: Network", "Set_Enabled PowerLevel_0: on", "Set_Enabled PowerLevel_1: on"}},
      {"TestModeDirect", Get_Test_Mode, "MEASCFG? 1,TESTMODE", "MEASCFG 1,TESTMODE,DIRECT",
       [&] { return Join(c.Test_Mode); }, "DIRECT|", {"Select_Item cmbTestMode: Direct"}},
      {"MeasModeTx", [] { EXPECT_EQ(Get_Meas_Mode(), 2); }, "MEASCFG? 1,MODE", "MEASCFG 1,MODE,TXMODE",
       [&] { return Join(c.Meas_Mode); }, "2|", {}},
      {"DataRate", Get_Data_Rate, "MEASCFG? 1,TXRATE", "MEASCFG 1,TXRATE,5.5",
       [&] { return Join(c.Data_Rate, c.Rate_Code, c.Modulation_Class); }, "5.5|2|2|",
       {"Select_Item cmbDataRate_0: 5.5", "Select_Item cmbDataRate_1: 5.5"}},
      {"FrameTypeAck", Get_Frame_Type, "MEASCFG? 1,FRAMETYPE", "MEASCFG 1,FRAMETYPE,ACK",
       [&] { return Join(c.Frame_Type); }, "ACK|", {}},
      {"FrameTypeData", Get_Frame_Type, "MEASCFG? 1,FRAMETYPE", "MEASCFG 1,FRAMETYPE,DATA",
       [&] { return Join(c.Frame_Type); }, "Data|", {}},
      {"PowerLevelFormatted", Get_Power_Level, "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-12.25",
       [&] { return Join(c.Power_Level); }, "-12.25|",
       {"Show_Text PowerLevel_0: -12.3", "Show_Text PowerLevel_1: -12.3"}},
      {"DUTPower", Get_DUT_Power, "MEASCFG? 1,DUTPWR", "MEASCFG 1,DUTPWR,17", [&] { return Join(c.DUT_Power); },
       "17|", {"Show_Text txtDUTPower: 17"}},
      {"RefRadioExternal", [] { EXPECT_EQ(Get_Ref_Radio(), 2); }, "MEASCFG? 1,RADIOSEL", "MEASCFG 1,RADIOSEL,EXT",
       [&] { return Join(c.Ref_Radio); }, "2|", {"Set_Enabled StatusBar1_Panel_5: on"}},
      {"SigGenMode", Get_SigGen_Mode, "MEASCFG? 1,SIGGEN,MODE", "MEASCFG 1,SIGGEN,MODE,CW",
       [&] { return Join(c.SigGen_Mode); }, "CW|", {"Config_Tabs"}},
      {"Dither", Get_Dither, "MEASCFG? 1,DITHER", "MEASCFG 1,DITHER,ON", [&] { return Join(c.Dither_Mode); },
       "ON|", {}},
      {"NPPDUFormat", Get_N_PPDU_Format, "MEASCFG? 1,NCONFIG,PPDUFORMAT", "MEASCFG 1,NCONFIG,PPDUFORMAT,HTGF",
       [&] { return Join(c.N_PPDU_Format); }, "HTGF|", {"Select_Item cmb11nPPDUFormat: HT Greenfield"}},
      {"NGuardInterval", Get_N_Guard_Interval, "MEASCFG? 1,NCONFIG,GUARDINT", "MEASCFG 1,NCONFIG,GUARDINT,SHORT",
       [&] { return Join(c.N_Guard_Interval); }, "SHORT|", {"Select_Item cmb11nGInterval: Short"}},
      {"NPreamble", Get_N_Preamble, "MEASCFG? 1,NCONFIG,PREAMBLE", "MEASCFG 1,NCONFIG,PREAMBLE,LONG",
       [&] { return Join(c.N_Preamble); }, "LONG|", {"Select_Item cmb11nPreamble: Long"}},
      {"NInfoDropsMbps", Get_N_Info, "MEASCFG? 1,NCONFIG,INFO", "MEASCFG 1,INFO,7,64-QAM,5/6,65.0Mbps",
       [&] { return Join(c.N_Info_Modulation, c.N_Info_Coding_Rate, c.N_Info_Rate); }, "64-QAM|5/6|65.0|", {}},
      {"PacketLength", Get_Packet_Length, "MEASCFG? 1,PKTLEN", "MEASCFG 1,PKTLEN,1200",
       [&] { return Join(c.Packet_Length); }, "1200|",
       {"Show_Text Pktlength_0: 1200", "Show_Text Pktlength_1: 1200", "Show_Text Loopback_Pktlength: 1200"}},
      {"PreambleShort", Get_Preamble, "MEASCFG? 1,PREAMBLE", "MEASCFG 1,PREAMBLE,SHORT",
       [&] { return Join(c.Packet_Preamble); }, "Short|",
       {"Select_Item Preamble_0: Short", "Select_Item Preamble_1: Short"}},
      {"Payload", Get_Payload, "MEASCFG? 1,PAYLOAD", "MEASCFG 1,PAYLOAD,PN7", [&] { return Join(c.Packet_Payload); },
       "PN7|", {"Select_Item Payload_0: PN7", "Select_Item Payload_1: PN7"}},
      {"RxPacketTypeBroadcast", Get_Rx_Packet_Type, "MEASCFG? 1,PKTTYPE", "MEASCFG 1,PKTTYPE,BROADCAST",
       [&] { return Join(c.Rx_Packet_Type); }, "Broadcast|",
       {"Show_Check optRxType_1: on", "Show_Check optRxTypeSG_1: on"}},
      {"IFInterval", Get_IF_Interval, "MEASCFG? 1,IFINTERVAL", "MEASCFG 1,IFINTERVAL,7",
       [&] { return Join(c.IF_Interval); }, "7|", {"Show_Text txtIFInterval_0: 7", "Show_Text txtIFInterval_1: 7"}},
      {"PLIntervalQuerySpelling", Get_PL_Interval, "MEASCFG? 1,PlINTERVAL", "MEASCFG 1,PLINTERVAL,20",
       [&] { return Join(c.PL_Interval); }, "20|", {}},
      {"NumPackets", Get_Num_Packets, "MEASCFG? 1,PERPKTS", "MEASCFG 1,PERPKTS,500",
       [&] { return Join(c.Num_Packets); }, "500|", {"Show_Text NumPkts: 500"}},
      {"MACAddress", Get_DUT_MAC_Address, "MEASCFG? 1,MACADDR", "MEASCFG 1,MACADDR,00A0C9123456",
       [&] { return Join(c.DUT_MAC_Address); }, "00A0C9123456|",
       {"Show_Text txtMACAddress_0: 00A0C9123456", "Show_Text txtMACAddress_1: 00A0C9123456"}},
      {"PretriggerMilliseconds", Get_Capture_Pretrigger, "MEASCFG? 1,PRETRG", "MEASCFG 1,PRETRG,-0.0001",
       [&] { return Join(c.Capture_Pretrigger); }, "-0.1|", {"Show_Text CapPretrig: -0.1"}},
      {"Averaging", Get_Averaging, "MEASCFG? 1,NUMMEAS", "MEASCFG 1,NUMMEAS,20",
       [&] { return Join(c.Averaging_Number); }, "20|", {"Show_Text AvNum: 20"}},
      {"CCDFPercentage", Get_CCDF_Percentage, "MEASCFG? 1,PDPCT", "MEASCFG 1,PDPCT,0.1",
       [&] { return Join(c.CCDF_Percentage); }, "0.1|", {"Show_Text CCDF_Percentage: 0.1"}},
      {"FlatnessLimits", Get_Flatness_Limits, "MEASCFG? 1,SFMASK", "MEASCFG 1,SFMASK,3.0,-5.0,-1.5",
       [&] { return Join(c.Flatness_Limits[0], c.Flatness_Limits[1], c.Flatness_Limits[2]); }, "3|-5|-1.5|", {}},
      {"MaskSelection", [] { EXPECT_EQ(Get_Spectral_Mask_Selection(), 4); }, "MEASCFG? 1,SMSEL",
       "MEASCFG 1,SMSEL,4", [] { return std::string(); }, "", {}},
      {"EVMChips", Get_EVM_Chips, "MEASCFG? 1,EVMCFG,EVMCHIP", "MEASCFG 1,EVMCFG,EVMCHIP,2000",
       [&] { return Join(c.EVM_Chips); }, "2000|", {}},
      {"PilotTracking", Get_Pilot_Tracking, "MEASCFG? 1,EVMCFG,TRACKING", "MEASCFG 1,EVMCFG,TRACKING,PHASEMAG",
       [&] { return Join(c.Pilot_Tracking); }, "PHASEMAG|", {}},
      {"NetworkTypeInfra", Get_Network_Type, "MEASCFG? 1,NWTYPE", "MEASCFG 1,NWTYPE,INFRA",
       [] { return std::string(); }, "", {"Show_Check InfraAP: on"}},
      {"SSIDKeepsCommas", Get_SSID, "MEASCFG? 1,NWSSID", "MEASCFG 1,NWSSID,6,LAB,01",
       [&] { return Join(c.SSID); }, "LAB,01|", {"Show_Label StatusBar1_Panel_2: SSID: LAB,01", "Show_Text SSID_Create: LAB,01"}},
      {"IPParameters", Get_IP_Parameters, "MEASCFG? 1,IPPARMS", "MEASCFG 1,IPPARMS,10.0.0.1,255.0.0.0",
       [&] { return Join(c.Base_IP_Address, c.Base_Subnet_Mask); }, "10.0.0.1|255.0.0.0|", {}},
      {"IPPropertiesAuto", Get_IP_Properties_Mode, "MEASCFG? 1,IPPROP", "MEASCFG 1,IPPROP,AUTO",
       [&] { return Join(c.IP_Auto); }, "1|", {}},
      {"DriverConfigInNetworkMode", Get_Driver_Config, "MEASCFG? 1,DRVCFG", "MEASCFG 1,DRVCFG,5",
       [&] { return Join(c.Driver_Config); }, "5|", {}},
      {"CountryStateDisabled",
       [] {
         Test_Config.Country_Info_Enabled = true;
         Get_Country_State();
       },
       "MEASCFG? 1,COUNTRY,STATE", "MEASCFG 1,COUNTRY,STATE,DISABLE", [&] { return Join(c.Country_Info_Enabled); },
       "0|", {}},
      {"CountryInfo", [] { Get_Country_Info(1); }, "MEASCFG? 1,COUNTRY,5GHZB1", "MEASCFG 1,COUNTRY,5GHZB1,17.5,36,4",
       [&] {
         const auto& info = c.Country_Info[1];
         return Join(info.Max_Tx_Power, info.First_Channel, info.Number_Of_Channels);
       },
       "17.5|36|4|", {}},
      {"PathLossStateOn", Get_Path_Loss_State, "MEASCFG? 1,PATHSTATE", "MEASCFG 1,PATHSTATE,ON",
       [] { return std::string(); }, "",
       {"Show_Check chkPathLossEnable: on", "Update_Path_Loss_List", "UpdatePLLED"}},
      {"GateMilliseconds", [] { Get_Gate(1); }, "MEASCFG? 1,GATE,1", "MEASCFG 1,GATE,1,0.0000125,0.0001234",
       [&] { return Join(c.Gate1_Start, c.Gate1_Stop); }, "0.013|0.136|", {}},
      {"MaskLimits", [] { Get_Mask_Limits(2); }, "MEASCFG? 1,SMLIM,2", "MEASCFG 1,SMLIM,2,-40,-28.04",
       [] { return std::string(); }, "",
       {"Replace_Spectral_Mask 2 step: (-35, -40) (-22, -28.04) (-11, 0) (11, -28.04) (22, -40)",
        "Show_Text OutLim_2: -40.0", "Show_Text MidLim_2: -28.0"}},
  };
}

class Get_Item_Test : public Settings_Test, public ::testing::WithParamInterface<Get_Case> {};

// The scripted reply must answer exactly the first query sent, and a usable reply may show no
// message.
TEST_P(Get_Item_Test, WritesRecordAndControls) {
  const Get_Case& c = GetParam();
  // The reply is keyed by the query text without its status prefix and is given only when that
  // exact query goes out.
  Reply(c.query, c.reply);
  c.run();
  ASSERT_FALSE(Queries().empty());
  EXPECT_EQ(Queries().front(), c.query);
  EXPECT_EQ(c.fields(), c.expected_fields);
  // A few cases show values rounded: PowerLevelFormatted stores -12.25 but shows "-12.3";
  // MaskLimits shows -28.04 as "-28.0".
  EXPECT_EQ(display.calls, c.shown);
  EXPECT_TRUE(link.ui->messages.empty());
}

// Each case name becomes the test name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Settings, Get_Item_Test, ::testing::ValuesIn(Get_Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers shown to the user carry the user's separator; the wire never does.
TEST_F(Settings_Test, ShownNumbersUseTheUsersSeparator) {
  // With a comma separator the record keeps -7.5 and -0.1 as numbers, but DSSS_Filter_BT is text
  // and stores "0,3" in the user's form.
  App.Decimal_Separator = ",";
  Reply("MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-7.5");
  // A pretrigger of -0.0001 on the wire is stored and shown as -0.1, a thousand times larger.
  Reply("MEASCFG? 1,PRETRG", "MEASCFG 1,PRETRG,-0.0001");
  Reply("MEASCFG? 1,EVMCFG,BT", "MEASCFG 1,EVMCFG,BT,0.3");
  Get_Power_Level();
  Get_Capture_Pretrigger();
  Get_DSSS_Filter();
  EXPECT_EQ(Test_Config.Power_Level, -7.5f);
  EXPECT_EQ(Test_Config.Capture_Pretrigger, -0.1f);
  EXPECT_EQ(Test_Config.DSSS_Filter_BT, "0,3");
  // Only the boxes shown here are touched, each with a comma.
  EXPECT_EQ(display.calls, (std::vector<std::string>{"Show_Text PowerLevel_0: -7,5", "Show_Text PowerLevel_1: -7,5",
                                                      "Show_Text CapPretrig: -0,1"}));
}

// ---- Replies that cannot be used ------------------------------------------------

struct Bad_Case {
  const char* name;
  // Gets its reply from `reply` only when the query matches `query`.
  std::function<void()> run;
  const char* query;
  const char* reply;
  // Read before and after `run`; the two texts must match.
  std::function<std::string()> fields;
};

// Makes gtest print the case name rather than a byte dump when a case fails.
void PrintTo(const Bad_Case& c, std::ostream* out) { *out << c.name; }

// A reply counts as unusable when it echoes another item, group, gate, mask or band, when its
// value is not a whole number or a known word, when a field is missing, or, as in
// InfoEchoedAsACommand, when it carries NCONFIG where the good INFO reply leaves it out.
std::vector<Bad_Case> Bad_Cases() {
  auto& c = Test_Config;
  return {
      {"WrongItemEcho", Get_Power_Level, "MEASCFG? 1,TXPWR", "MEASCFG 1,DUTPWR,-20",
       [&] { return Join(c.Power_Level); }},
      {"NonNumericLevel", Get_Power_Level, "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,LOUD",
       [&] { return Join(c.Power_Level); }},
      {"ValueMissing", Get_Power_Level, "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR", [&] { return Join(c.Power_Level); }},
      {"HalfANumber", Get_Packet_Length, "MEASCFG? 1,PKTLEN", "MEASCFG 1,PKTLEN,12x",
       [&] { return Join(c.Packet_Length); }},
      {"DUTPowerTooBig", Get_DUT_Power, "MEASCFG? 1,DUTPWR", "MEASCFG 1,DUTPWR,70000",
       [&] { return Join(c.DUT_Power); }},
      {"UnknownTestMode", Get_Test_Mode, "MEASCFG? 1,TESTMODE", "MEASCFG 1,TESTMODE,LOOPBACK",
       [&] { return Join(c.Test_Mode); }},
      {"UnknownMeasMode", [] { EXPECT_EQ(Get_Meas_Mode(), 1); }, "MEASCFG? 1,MODE", "MEASCFG 1,MODE,SGMODE",
       [&] { return Join(c.Meas_Mode); }},
      {"RefRadioWrongEcho", [] { EXPECT_EQ(Get_Ref_Radio(), 0); }, "MEASCFG? 1,RADIOSEL", "MEASCFG 1,RADIO,EXT",
       [&] { return Join(c.Ref_Radio); }},
      {"UnknownFrameType", Get_Frame_Type, "MEASCFG? 1,FRAMETYPE", "MEASCFG 1,FRAMETYPE,BEACON",
       [&] { return Join(c.Frame_Type); }},
      {"UnknownPreamble", Get_Preamble, "MEASCFG? 1,PREAMBLE", "MEASCFG 1,PREAMBLE,MEDIUM",
       [&] { return Join(c.Packet_Preamble); }},
      {"UnknownPacketType", Get_Rx_Packet_Type, "MEASCFG? 1,PKTTYPE", "MEASCFG 1,PKTTYPE,MULTICAST",
       [&] { return Join(c.Rx_Packet_Type); }},
      {"SubItemEchoedWrong", Get_N_PPDU_Type, "MEASCFG? 1,NCONFIG,PPDUTYPE", "MEASCFG 1,NCONFIG,PPDUFORMAT,HTMF",
       [&] { return Join(c.N_PPDU_Type, c.N_PPDU_Format); }},
      {"GroupEchoedWrong", Get_Pilot_Tracking, "MEASCFG? 1,EVMCFG,TRACKING", "MEASCFG 1,NCONFIG,TRACKING,PHASE",
       [&] { return Join(c.Pilot_Tracking); }},
      {"InfoTooShort", Get_N_Info, "MEASCFG? 1,NCONFIG,INFO", "MEASCFG 1,INFO,0,BPSK,1/2",
       [&] { return Join(c.N_Info_Modulation, c.N_Info_Rate); }},
      {"InfoEchoedAsACommand", Get_N_Info, "MEASCFG? 1,NCONFIG,INFO", "MEASCFG 1,NCONFIG,INFO,BPSK,1/2,6.5",
       [&] { return Join(c.N_Info_Modulation, c.N_Info_Rate); }},
      {"FlatnessOneBad", Get_Flatness_Limits, "MEASCFG? 1,SFMASK", "MEASCFG 1,SFMASK,3.0,x,-1.5",
       [&] { return Join(c.Flatness_Limits[0], c.Flatness_Limits[1], c.Flatness_Limits[2]); }},
      {"MaskSelectionWrongEcho", [] { EXPECT_EQ(Get_Spectral_Mask_Selection(), 0); }, "MEASCFG? 1,SMSEL",
       "MEASCFG 1,SMLIM,4", [] { return std::string(); }},
      {"GateOtherNumber", [] { Get_Gate(2); }, "MEASCFG? 1,GATE,2", "MEASCFG 1,GATE,1,0.001,0.002",
       [&] { return Join(c.Gate2_Start, c.Gate2_Stop); }},
      {"GateLengthMissing", [] { Get_Gate(1); }, "MEASCFG? 1,GATE,1", "MEASCFG 1,GATE,1,0.001",
       [&] { return Join(c.Gate1_Start, c.Gate1_Stop); }},
      {"MaskLimitsOtherMask", [] { Get_Mask_Limits(1); }, "MEASCFG? 1,SMLIM,1", "MEASCFG 1,SMLIM,3,-40,-28",
       [] { return std::string(); }},
      {"CountryOtherBand", [] { Get_Country_Info(0); }, "MEASCFG? 1,COUNTRY,2PT4GHZ",
       "MEASCFG 1,COUNTRY,5GHZB1,20,1,13", [&] { return Join(c.Country_Info[0].Max_Tx_Power); }},
      {"UnknownCountryState", Get_Country_State, "MEASCFG? 1,COUNTRY,STATE", "MEASCFG 1,COUNTRY,STATE,MAYBE",
       [&] { return Join(c.Country_Info_Enabled); }},
      {"UnknownPathLossState", Get_Path_Loss_State, "MEASCFG? 1,PATHSTATE", "MEASCFG 1,PATHSTATE,1",
       [] { return std::string(); }},
      {"UnknownTriggerSourceWrongEcho", Get_Trigger, "MEASCFG? 1,TRGSRC", "MEASCFG 1,TRIGGER,RF,-20,RISE",
       [&] { return Join(c.Trigger_Threshold); }},
      {"RFTriggerWithoutLevel", Get_Trigger, "MEASCFG? 1,TRGSRC", "MEASCFG 1,TRGSRC,RF,high,RISE",
       [&] { return Join(c.Trigger_Threshold); }},
      {"StandardUnknownCode", Get_WLAN_Std, "MEASCFG? 1,WLANSTD", "MEASCFG 1,WLANSTD,Q",
       [&] { return Join(c.WLAN_Std_Code, c.Std_Index, c.Channel_Count); }},
      {"ChannelOffsetUnreadable", Get_Channel, "MEASCFG? 1,CHANNELNUM", "MEASCFG 1,CHANNELNUM,6,up",
       [&] { return Join(c.Channel, c.Secondary_Channel); }},
      {"EmptyReply", Get_Averaging, "MEASCFG? 1,NUMMEAS", "", [&] { return Join(c.Averaging_Number); }},
  };
}

class Unusable_Reply : public Settings_Test, public ::testing::WithParamInterface<Bad_Case> {};

TEST_P(Unusable_Reply, ChangesNothingAndSaysNothing) {
  const Bad_Case& c = GetParam();
  // Taken before the reply is scripted and the operation runs, so it holds the record as the
  // fixture reset it.
  const std::string before = c.fields();
  Reply(c.query, c.reply);
  c.run();
  ASSERT_FALSE(Queries().empty());
  EXPECT_EQ(Queries().front(), c.query);
  EXPECT_EQ(c.fields(), before);
  // The display log is printed on failure, so the stray call can be seen.
  EXPECT_TRUE(display.calls.empty()) << ::testing::PrintToString(display.calls);
  EXPECT_TRUE(link.ui->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, Unusable_Reply, ::testing::ValuesIn(Bad_Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings_Test, FailedQueryChangesNothing) {
  // The simulated instrument never answers, so every query fails.
  link.Instrument().Faults().never_reply = true;
  Get_Power_Level();
  Get_WLAN_Std();
  // A failed query makes Get_Meas_Mode return 1 and Get_Ref_Radio return 0, as with the unusable
  // replies above.
  EXPECT_EQ(Get_Meas_Mode(), 1);
  EXPECT_EQ(Get_Ref_Radio(), 0);
  // The record keeps its reset values, -50 and "B".
  EXPECT_EQ(Test_Config.Power_Level, -50.0f);
  EXPECT_EQ(Test_Config.WLAN_Std_Code, "B");
  EXPECT_TRUE(display.calls.empty());
}

TEST_F(Settings_Test, DriverConfigIsAskedOnlyInNetworkMode) {
  // Outside network mode the driver configuration is not asked for at all.
  Test_Config.Test_Mode = "DIRECT";
  Get_Driver_Config();
  EXPECT_TRUE(Queries().empty());
}

// Each of the three settings is asked for separately, so one bad reply does not spoil the others.
TEST_F(Settings_Test, DSSSFilterReadsItsThreeSettingsEachOnItsOwn) {
  Reply("MEASCFG? 1,EVMCFG,FILTER", "MEASCFG 1,EVMCFG,FILTER,GAUSSIAN");
  Reply("MEASCFG? 1,EVMCFG,BT", "MEASCFG 1,BT,0.3");  // wrong echo: BT stays
  Reply("MEASCFG? 1,EVMCFG,ALPHA", "MEASCFG 1,EVMCFG,ALPHA,0.22");
  Get_DSSS_Filter();
  // The three queries go out in this order, even though the BT reply is unusable.
  EXPECT_EQ(Queries(), (std::vector<std::string>{"MEASCFG? 1,EVMCFG,FILTER", "MEASCFG? 1,EVMCFG,BT",
                                                 "MEASCFG? 1,EVMCFG,ALPHA"}));
  EXPECT_EQ(Test_Config.DSSS_Filter, "GAUSSIAN");
  // BT keeps its earlier "0.5", while FILTER and ALPHA take their replies.
  EXPECT_EQ(Test_Config.DSSS_Filter_BT, "0.5");
  EXPECT_EQ(Test_Config.DSSS_Filter_Alpha, "0.22");
}

}  // namespace
