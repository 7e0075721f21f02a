// Set, then get, against the simulated instrument with nothing scripted: the
// commands are ones it accepts and its replies read back into the same values.

#include "tests/config/Settings_Fixture.h"

#include <functional>

namespace {

using namespace KR2270CSettings;

// One set/get pair against the simulator: the setter, the getter, a lambda that renders the record
// fields the getter fills, and their expected rendering.
struct Round_Trip {
  const char* name;
  std::function<void()> set;
  std::function<void()> get;
  // Join renders each value followed by '|'. For example, 11 and 0 give "11|0|".
  std::function<std::string()> fields;
  std::string expected;
};

void PrintTo(const Round_Trip& c, std::ostream* out) { *out << c.name; }

std::vector<Round_Trip> Round_Trips() {
  // The fields lambdas capture this reference to Test_Config, so they read the record as it is
  // after the getter runs.
  auto& c = Test_Config;
  return {
      {"PowerLevel", [] { Set_Power_Level(Globals::To_User_Decimal("-17.5")); }, Get_Power_Level,
       [&] { return Join(c.Power_Level); }, "-17.5|"},
      {"Channel", [] { Set_Channel(11, 0); }, Get_Channel, [&] { return Join(c.Channel, c.Secondary_Channel); },
       "11|0|"},
      {"TestMode", [] { Set_Test_Mode("DIRECT"); }, Get_Test_Mode, [&] { return Join(c.Test_Mode); }, "DIRECT|"},
      {"MeasMode", [] { Set_Meas_Mode(2); }, [] { Get_Meas_Mode(); }, [&] { return Join(c.Meas_Mode); }, "2|"},
      {"DataRate", [] { Set_Data_Rate(Globals::To_User_Decimal("5.5")); }, Get_Data_Rate,
       [&] { return Join(c.Data_Rate, c.Rate_Code); }, "5.5|2|"},
      {"FrameType", [] { Set_Frame_Type("ACK"); }, Get_Frame_Type, [&] { return Join(c.Frame_Type); }, "ACK|"},
      {"Preamble", [] { Set_Preamble("Short"); }, Get_Preamble, [&] { return Join(c.Packet_Preamble); }, "Short|"},
      {"RxPacketType", [] { Set_Rx_Packet_Type("Broadcast"); }, Get_Rx_Packet_Type,
       [&] { return Join(c.Rx_Packet_Type); }, "Broadcast|"},
      {"PacketLength", [] { Set_Packet_Length("1200"); }, Get_Packet_Length, [&] { return Join(c.Packet_Length); },
       "1200|"},
      {"PLInterval", [] { Set_PL_Interval(20); }, Get_PL_Interval, [&] { return Join(c.PL_Interval); }, "20|"},
      {"NumPackets", [] { Set_Num_Packets(250); }, Get_Num_Packets, [&] { return Join(c.Num_Packets); }, "250|"},
      {"Pretrigger",
       [] {
         // The record is zeroed after the set so that -0.1 can only come back from the
         // instrument's -0.0001 reply, scaled back up by 1000.
         Test_Config.Capture_Pretrigger = -0.1f;
         Set_Capture_Pretrigger();
         Test_Config.Capture_Pretrigger = 0.0f;
       },
       Get_Capture_Pretrigger, [&] { return Join(c.Capture_Pretrigger); }, "-0.1|"},
      {"CaptureWidth",
       [] {
         // After zeroing, the getter must fill start 0 and width 1.5 from the reply. It also sets
         // Capture_Width to 1.5 again.
         Test_Config.Capture_Width = 1.5f;
         Set_Capture_Width("POWER");
         Test_Config.Capture_Width = 0.0f;
       },
       [] { Get_Profile_Capture("POWER"); }, [&] { return Join(c.Profile_Start, c.Profile_Width, c.Capture_Width); },
       "0|1.5|1.5|"},
      {"Gate",
       [] {
         // Both gate edges are zeroed after sending, so the expected 0.025 and 0.4 prove that the
         // reply was parsed.
         Test_Config.Gate1_Start = 0.025f;
         Test_Config.Gate1_Stop = 0.4f;
         Set_Gate(1);
         Test_Config.Gate1_Start = Test_Config.Gate1_Stop = 0.0f;
       },
       [] { Get_Gate(1); }, [&] { return Join(c.Gate1_Start, c.Gate1_Stop); }, "0.025|0.4|"},
      {"Averaging", [] { Set_Averaging(12.0f); }, Get_Averaging, [&] { return Join(c.Averaging_Number); }, "12|"},
      {"FlatnessLimits", [] { Set_Flatness_Limits(1.5f, -3.5f, -1.5f); }, Get_Flatness_Limits,
       [&] { return Join(c.Flatness_Limits[0], c.Flatness_Limits[1], c.Flatness_Limits[2]); }, "1.5|-3.5|-1.5|"},
      {"EVMSymbols", [] { Set_EVM_Symbols(100); }, Get_EVM_Symbols, [&] { return Join(c.EVM_Symbols); }, "100|"},
      {"PilotTracking", [] { Set_Pilot_Tracking(2); }, Get_Pilot_Tracking, [&] { return Join(c.Pilot_Tracking); },
       "PHASEMAG|"},
      {"DSSSFilter",
       [] {
         Set_DSSS_Filter("GAUSSIAN");
         Set_DSSS_Filter_BT(0.3f);
       },
       Get_DSSS_Filter, [&] { return Join(c.DSSS_Filter, c.DSSS_Filter_BT); }, "GAUSSIAN|0.3|"},
      {"SSID", [] { Set_SSID("LAB1"); }, Get_SSID, [&] { return Join(c.SSID); }, "LAB1|"},
      {"IPParameters", [] { Set_IP_Parameters("10.1.1.1", "255.255.0.0"); }, Get_IP_Parameters,
       [&] { return Join(c.Base_IP_Address, c.Base_Subnet_Mask); }, "10.1.1.1|255.255.0.0|"},
      {"IPProperties", [] { Set_IP_Properties_Mode(true); }, Get_IP_Properties_Mode, [&] { return Join(c.IP_Auto); },
       "1|"},
      {"CountryState", [] { Set_Country_State(true); }, Get_Country_State,
       [&] { return Join(c.Country_Info_Enabled); }, "1|"},
      {"CountryInfo", [] { Set_Country_Info(0, Country_Band_Info{17.5f, 1, 11}); }, [] { Get_Country_Info(0); },
       [&] {
         const auto& info = c.Country_Info[0];
         return Join(info.Max_Tx_Power, info.First_Channel, info.Number_Of_Channels);
       },
       "17.5|1|11|"},
      {"Trigger",
       [] {
         Shown_Settings().Show_Text(Box_Id::TrigSource, "RF");
         Shown_Settings().Show_Text(Box_Id::TrigThresh, "-25");
         Shown_Settings().Show_Text(Box_Id::Trigedge, "Fall");
         // The trigger is built from the shown boxes. Only the threshold is compared after reading
         // back.
         Set_Trigger();
       },
       Get_Trigger, [&] { return Join(c.Trigger_Threshold); }, "-25|"},
  };
}

class Simulator_Round_Trip : public Settings_Test, public ::testing::WithParamInterface<Round_Trip> {};

TEST_P(Simulator_Round_Trip, ReadsBackWhatWasSet) {
  const Round_Trip& c = GetParam();
  c.set();
  // Any error report read means the instrument refused one of the commands. The failure message
  // lists what was sent.
  EXPECT_EQ(link.Error_Reports_Read(), 0) << "refused: " << ::testing::PrintToString(Commands());
  c.get();
  EXPECT_EQ(c.fields(), c.expected);
  // A round trip must also raise no message to the user.
  EXPECT_TRUE(link.ui->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, Simulator_Round_Trip, ::testing::ValuesIn(Round_Trips()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings_Test, SimulatedStandard802_11nAndFrameInformation) {
  // Operating mode 1 is the mode the sync fixture uses for a live instrument.
  App.Operating_Mode = 1;
  // The shown standard picks the 5 GHz band, so the read-back must select table 1 with 24
  // channels.
  display.Set_Box_Text(Box_Id::cmbWLANstd, "802.11n (5 GHz)");
  Set_WLAN_Std("N");
  Set_N_PPDU_Format("HTMF");
  Set_N_PPDU_Type("20MHZ");
  Set_N_MCS_Index("5");
  EXPECT_EQ(link.Error_Reports_Read(), 0);
  Get_WLAN_Std();
  EXPECT_EQ(Test_Config.N_Freq_Band, "5GHZ");
  EXPECT_EQ(Test_Config.N_Table_Index, 1);
  EXPECT_EQ(Test_Config.Channel_Count, 24);
  EXPECT_EQ(Test_Config.N_MCS_Index, "5");
  EXPECT_FALSE(Test_Config.N_Info_Rate.empty());
  EXPECT_EQ(Test_Config.Modulation_Class, 4);
  // The rate code is only bounded from below because the test does not pin the exact MCS mapping.
  EXPECT_GE(Test_Config.N_Rate_Code, 12);
}

TEST_F(Settings_Test, SimulatedRangesThreeAndSix) {
  // Each pass attaches a new simulated instrument with a different number of ranges per channel,
  // and the read must adapt to it.
  for (const int ranges : {3, 6}) {
    Instrument_Options options;
    options.ranges_per_channel = ranges;
    link.bus.Attach(Sim_Link::Address, options);
    // Table 0 with 14 channels fixes how many RDRANGES queries are made and how many rows
    // Range_Table must hold.
    Test_Config.Channel_Table_Index = 0;
    Test_Config.Channel_Count = 14;
    Get_Ranges();
    EXPECT_EQ(Test_Config.Range_Count, ranges);
    ASSERT_EQ(Test_Config.Range_Table.size(), 14u);
    for (const auto& channel_ranges : Test_Config.Range_Table) {
      ASSERT_EQ(channel_ranges.size(), static_cast<std::size_t>(ranges));
      // Only the first range of each channel is checked for order.
      EXPECT_LT(channel_ranges[0].Lower, channel_ranges[0].Upper);
    }
  }
}

TEST_F(Settings_Test, SimulatedPathLoss) {
  Test_Config.Channel_Table_Index = 0;
  Test_Config.Channel_Count = 14;
  // Mode 1 adds a TX loss only, so channel 6's RX loss stays 0. Mode 0 on channel 11 sets both TX
  // and RX.
  Add_Path_Loss(6, Globals::To_User_Decimal("2.5"), 1);
  Add_Path_Loss(11, "4", 0);
  Set_Path_Loss_State(true);
  EXPECT_EQ(link.Error_Reports_Read(), 0);
  Get_Path_Loss_Tables();
  Get_Path_Loss_State();
  // This is a reference, so the re-read after the delete is seen through the same name. Entries 5
  // and 10 hold channels 6 and 11.
  const auto& table = Path_Loss_Tables[0];
  EXPECT_TRUE(table[5].In_Use);
  EXPECT_EQ(table[5].Tx_Loss, 2.5f);
  EXPECT_EQ(table[5].Rx_Loss, 0.0f);
  EXPECT_EQ(table[10].Tx_Loss, 4.0f);
  EXPECT_EQ(table[10].Rx_Loss, 4.0f);
  // The state read back ticks the enable box exactly once.
  EXPECT_EQ(display.Calls_For(Box_Id::chkPathLossEnable), std::vector<std::string>{"Show_Check chkPathLossEnable: on"});
  Delete_Path_Loss(11, 0);
  Get_Path_Loss_Tables();
  // Deleting with mode 0 removes channel 11's entry from use.
  EXPECT_FALSE(table[10].In_Use);
}

}  // namespace

namespace {

// The same exchange on every remote path, under a comma decimal separator.
class Every_Path : public Settings_Test, public ::testing::WithParamInterface<Link_Path> {};

TEST_P(Every_Path, LevelGoesOutWithAPointAndComesBackInTheUsersForm) {
  link.Connect(GetParam());
  App.Decimal_Separator = ",";
  // The user types "-17,5". It must go out as -17.5 on every path, be stored as -17.5 and be shown
  // again as "-17,5".
  KR2270CSettings::Set_Power_Level("-17,5");
  KR2270CSettings::Get_Power_Level();
  EXPECT_EQ(Commands(), std::vector<std::string>{"MEASCFG 1,TXPWR,-17.5"});
  EXPECT_EQ(Test_Config.Power_Level, -17.5f);
  EXPECT_EQ(display.Shown(Box_Id::PowerLevel_0), "-17,5");
  EXPECT_EQ(link.Error_Reports_Read(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, Every_Path,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         [](const auto& info) { return std::string(Path_Name(info.param)); });

}  // namespace
