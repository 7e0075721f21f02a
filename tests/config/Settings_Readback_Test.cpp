// Read-backs that set off more than one field: the standard, the channel, the
// input ranges, the captured profile span and the trigger.

#include "tests/config/Settings_Fixture.h"
#include "tests/support/Case_Name.h"

namespace {

using namespace KR2270CSettings;

// ---- Standard -------------------------------------------------------------------

struct Standard_Case {
  // code is the letter after WLANSTD in the reply. std_index, table, count and band are the
  // expected Test_Config values. shown, caption and layout are the expected combo item, path-loss
  // frame label and UI switch call.
  const char* code;
  std::int32_t std_index, table, count;
  std::int16_t band;
  const char* shown;
  const char* caption;
  const char* layout;
};

// gtest prints only the standard letter when a parameterised case fails.
void PrintTo(const Standard_Case& c, std::ostream* out) { *out << c.code; }

class Legacy_Standard : public Settings_Test, public ::testing::WithParamInterface<Standard_Case> {};

// Spectral_Meas_Type starts at 3. For every standard but B it is reset to 0 and the spectral
// graphs are redrawn. The display calls must arrive in the order listed: combo, caption, layout,
// then both mask-menu enables.
TEST_P(Legacy_Standard, SelectsTableBandAndLayout) {
  const Standard_Case& c = GetParam();
  Test_Config.Spectral_Meas_Type = 3;
  Test_Config.Data_Rate = "54";  // an OFDM rate: 802.11g is no DSSS signal then
  Reply("MEASCFG? 1,WLANSTD", std::string("MEASCFG 1,WLANSTD,") + c.code);
  Get_WLAN_Std();
  EXPECT_EQ(Test_Config.WLAN_Std_Code, c.code);
  EXPECT_EQ(Test_Config.Std_Index, c.std_index);
  EXPECT_EQ(Test_Config.Channel_Table_Index, c.table);
  EXPECT_EQ(Test_Config.Channel_Count, c.count);
  EXPECT_EQ(Test_Config.Band_Index, c.band);
  // 802.11b is DSSS: the mask editor is offered and carrier suppression stays.
  const bool dsss = std::string(c.code) == "B";
  std::vector<std::string> shown = {std::string("Select_Item cmbWLANstd: ") + c.shown,
                                    std::string("Show_Label frPathLossTable: ") + c.caption, c.layout,
                                    std::string("Set_Enabled MenuG1SP_SetupMask: ") + (dsss ? "on" : "off"),
                                    std::string("Set_Enabled MenuG2SP_SetupMask: ") + (dsss ? "on" : "off")};
  if (!dsss) shown.push_back("Redraw_Spectral_Graphs");
  EXPECT_EQ(display.calls, shown);
  EXPECT_EQ(Test_Config.Spectral_Meas_Type, dsss ? 3 : 0);
}

// Instances are named after the code, so the cases read A, B and G.
INSTANTIATE_TEST_SUITE_P(
    Settings, Legacy_Standard,
    ::testing::Values(Standard_Case{"A", 2, 2, 35, 1, "802.11a", "Path Loss Table (5 GHz band)", "Switch_UI_to_bga"},
                      Standard_Case{"B", 0, 0, 14, 0, "802.11b", "Path Loss Table (2.4 GHz band)", "Switch_UI_to_bga"},
                      Standard_Case{"G", 1, 1, 14, 0, "802.11g", "Path Loss Table (2.4 GHz band)", "Switch_UI_to_bga"}),
    [](const auto& info) { return std::string(info.param.code); });

// For N, each NCONFIG setting is read after WLANSTD. INFO is re-read after PPDUTYPE, MCSINDEX,
// GUARDINT and TXRATE, and once more at the end, for 13 queries in all. The INFO reply
// "NONHT,16-QAM,1/2,24Mbps" yields N_Info_Rate "24".
TEST_F(Settings_Test, Standard802_11nReadsItsSettingsInOrder) {
  Reply("MEASCFG? 1,WLANSTD", "MEASCFG 1,WLANSTD,N");
  Reply("MEASCFG? 1,NCONFIG,PPDUFORMAT", "MEASCFG 1,NCONFIG,PPDUFORMAT,NONHT");
  Reply("MEASCFG? 1,NCONFIG,PPDUTYPE", "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ");
  Reply("MEASCFG? 1,NCONFIG,MCSINDEX", "MEASCFG 1,NCONFIG,MCSINDEX,3");
  Reply("MEASCFG? 1,NCONFIG,FREQBAND", "MEASCFG 1,NCONFIG,FREQBAND,5GHZ");
  Reply("MEASCFG? 1,NCONFIG,GUARDINT", "MEASCFG 1,NCONFIG,GUARDINT,LONG");
  Reply("MEASCFG? 1,NCONFIG,PREAMBLE", "MEASCFG 1,NCONFIG,PREAMBLE,SHORT");
  Reply("MEASCFG? 1,NCONFIG,TXRATE", "MEASCFG 1,NCONFIG,TXRATE,24");
  Reply("MEASCFG? 1,NCONFIG,INFO", "MEASCFG 1,INFO,NONHT,16-QAM,1/2,24Mbps");
  App.Operating_Mode = 1;
  Get_WLAN_Std();

  const std::vector<std::string> expected_queries = {
      "MEASCFG? 1,WLANSTD",          "MEASCFG? 1,NCONFIG,PPDUFORMAT", "MEASCFG? 1,NCONFIG,PPDUTYPE",
      "MEASCFG? 1,NCONFIG,INFO",     "MEASCFG? 1,NCONFIG,MCSINDEX",   "MEASCFG? 1,NCONFIG,INFO",
      "MEASCFG? 1,NCONFIG,FREQBAND", "MEASCFG? 1,NCONFIG,GUARDINT",   "MEASCFG? 1,NCONFIG,INFO",
      "MEASCFG? 1,NCONFIG,PREAMBLE", "MEASCFG? 1,NCONFIG,TXRATE",     "MEASCFG? 1,NCONFIG,INFO",
      "MEASCFG? 1,NCONFIG,INFO"};
  EXPECT_EQ(Queries(), expected_queries);
  EXPECT_EQ(Test_Config.Std_Index, 3);
  EXPECT_EQ(Test_Config.N_Table_Index, 3);  // 40 MHz at 5 GHz
  // The 40MHZ type at 5GHZ picks channel table 6 with 22 channels in band 1.
  EXPECT_EQ(Test_Config.Channel_Table_Index, 6);
  EXPECT_EQ(Test_Config.Channel_Count, 22);
  EXPECT_EQ(Test_Config.Band_Index, 1);
  EXPECT_EQ(Test_Config.N_Info_Rate, "24");
  EXPECT_EQ(Test_Config.N_Rate_Code, 8);  // non-HT 24 Mbit/s
  EXPECT_EQ(Test_Config.Modulation_Class, 3);
  const auto& calls = display.calls;
  // Only the last six display calls are checked, plus exactly one selection on cmb11nPPDUType.
  const std::vector<std::string> tail(calls.end() - 6, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"PopulateMCSIndex", "Select_Item cmbWLANstd: 802.11n (5 GHz)",
                                            "Show_Label frPathLossTable: Path Loss Table (5 GHz band)",
                                            "Switch_UI_to_n", "Set_Enabled MenuG1SP_SetupMask: off",
                                            "Set_Enabled MenuG2SP_SetupMask: off"}));
  EXPECT_EQ(display.Calls_For(Box_Id::cmb11nPPDUType), std::vector<std::string>{"Select_Item cmb11nPPDUType: 40 MHz"});
}

// With a 40MHZ type, 2PT4GHZ sets N_Table_Index 2 and channel table 5 whatever the standard. The
// standard combo is written only once Std_Index is 3.
TEST_F(Settings_Test, FreqBandShowsTheStandardOnlyFor802_11n) {
  Reply("MEASCFG? 1,NCONFIG,FREQBAND", "MEASCFG 1,NCONFIG,FREQBAND,2PT4GHZ");
  Test_Config.N_PPDU_Type = "40MHZ";
  Get_N_Freq_Band();
  EXPECT_TRUE(display.calls.empty());
  EXPECT_EQ(Test_Config.N_Table_Index, 2);
  EXPECT_EQ(Test_Config.Channel_Table_Index, 5);
  Test_Config.Std_Index = 3;
  Get_N_Freq_Band();
  EXPECT_EQ(display.calls, std::vector<std::string>{"Select_Item cmbWLANstd: 802.11n (2.4 GHz)"});
}

// ---- Channel ---------------------------------------------------------------------

TEST_F(Settings_Test, ChannelReplyWithAndWithoutOffset) {
  struct Case {
    std::int32_t std_index;
    const char* reply;
    std::int32_t channel;
    std::int16_t offset;
    std::vector<std::string> shown;
  };
  // With Std_Index 0, the channel goes to both Channel_0 and Channel_1. With Std_Index 3, only
  // Channel_0 is set and the offset is appended, for example "6, +1 (2447 MHz)", which is 10 MHz
  // above channel 6's centre. Channel 7 with no offset shows an empty frequency, and
  // Secondary_Channel drops from 9 to 0.
  const std::vector<Case> cases = {
      {0, "MEASCFG 1,CHANNELNUM,14", 14, 0,
       {"Select_Item Channel_0: 14 (2484 MHz)", "Select_Item Channel_1: 14 (2484 MHz)", "UpdatePLLED"}},
      {3, "MEASCFG 1,CHANNELNUM,6,+1", 6, 1, {"Select_Item Channel_0: 6, +1 (2447 MHz)", "UpdatePLLED"}},
      {3, "MEASCFG 1,CHANNELNUM,5,-1", 5, -1, {"Select_Item Channel_0: 5, -1 (2422 MHz)", "UpdatePLLED"}},
      {3, "MEASCFG 1,CHANNELNUM,7", 7, 0, {"Select_Item Channel_0: 7 ( MHz)", "UpdatePLLED"}},
  };
  Test_Config.N_Table_Index = 2;  // 2.4 GHz, 40 MHz
  for (const Case& c : cases) {
    Test_Config.Std_Index = c.std_index;
    Test_Config.Secondary_Channel = 9;
    Clear_Traffic();
    Reply("MEASCFG? 1,CHANNELNUM", c.reply);
    Get_Channel();
    EXPECT_EQ(Test_Config.Channel, c.channel) << c.reply;
    EXPECT_EQ(Test_Config.Secondary_Channel, c.offset) << c.reply;
    EXPECT_EQ(display.calls, c.shown) << c.reply;
  }
}

// ---- Input level ranges ------------------------------------------------------------

struct Range_Case {
  // range_count is the number of ranges in force, word is the RANGE reply and position is the
  // expected Range_Index.
  std::int32_t range_count;
  const char* word;
  std::int32_t position;
};

void PrintTo(const Range_Case& c, std::ostream* out) { *out << c.range_count << " ranges, " << c.word; }

class Range_Position : public Settings_Test, public ::testing::WithParamInterface<Range_Case> {};

// With three ranges, "1" maps to 0 and "3" to 2. With six, the list order is 1, 4, 2, 2L, 3, 6,
// and "1L" also lands at position 1. The Range control is moved to the same position.
TEST_P(Range_Position, FollowsTheListOrder) {
  const Range_Case& c = GetParam();
  Test_Config.Range_Count = c.range_count;
  Reply("MEASCFG? 1,RANGE", std::string("MEASCFG 1,RANGE,") + c.word);
  Get_Range();
  EXPECT_EQ(Test_Config.Range_Index, c.position);
  EXPECT_EQ(display.calls, std::vector<std::string>{"Select_Position Range: " + std::to_string(c.position)});
}

INSTANTIATE_TEST_SUITE_P(Settings, Range_Position,
                         ::testing::Values(Range_Case{3, "1", 0}, Range_Case{3, "3", 2}, Range_Case{6, "1", 0},
                                           Range_Case{6, "4", 1}, Range_Case{6, "2", 2}, Range_Case{6, "2L", 3},
                                           Range_Case{6, "3", 4}, Range_Case{6, "6", 5}, Range_Case{6, "1L", 1}),
    [](const auto& info) { return Case_Name(info.param.range_count, "ranges", info.param.word); });

// An AUTO reply makes a second query for AUTORNGMODE. The two auto slots follow the fixed ranges:
// LOW takes Range_Count and any other mode takes Range_Count + 1, for example 6 and 7 for six
// ranges, with MEDIUM taking the HIGH slot.
TEST_F(Settings_Test, AutoRangeTakesOneOfTheLastTwoEntries) {
  const std::vector<std::tuple<std::int32_t, const char*, std::int32_t>> cases = {
      {6, "LOW", 6}, {6, "HIGH", 7}, {3, "LOW", 3}, {3, "HIGH", 4}, {3, "MEDIUM", 4}};
  for (const auto& [count, mode, position] : cases) {
    Clear_Traffic();
    Test_Config.Range_Count = count;
    Reply("MEASCFG? 1,RANGE", "MEASCFG 1,RANGE,AUTO");
    Reply("MEASCFG? 1,AUTORNGMODE", std::string("MEASCFG 1,AUTORNGMODE,") + mode);
    Get_Range();
    EXPECT_EQ(Queries(), (std::vector<std::string>{"MEASCFG? 1,RANGE", "MEASCFG? 1,AUTORNGMODE"}));
    EXPECT_EQ(Test_Config.Range_Index, position) << mode;
    EXPECT_EQ(display.calls, std::vector<std::string>{"Select_Position Range: " + std::to_string(position)});
  }
}

// With channel 99, Range_Index is still set to 1 from the reply "2". The Range control is not
// moved, and a warning box is shown instead.
TEST_F(Settings_Test, RangeOfAChannelMissingFromTheListWarns) {
  Test_Config.Channel = 99;
  Reply("MEASCFG? 1,RANGE", "MEASCFG 1,RANGE,2");
  Get_Range();
  EXPECT_EQ(Test_Config.Range_Index, 1);
  EXPECT_TRUE(display.calls.empty());
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, "Can't find channel in Quorvel Channel List");
  EXPECT_EQ(link.ui->messages[0].title, "Quorvel Error");
  EXPECT_EQ(link.ui->messages[0].icon, Msg_Icon::Warning);
}

// One RDRANGES query is sent per channel, from 1 to Channel_Count. The values after "RFRANGES,1,n"
// are lower/upper pairs. For channel 2, pairs 4 to 6 (-70/-40, -50/-20, -30/0) land at positions
// 1, 3 and 5. Range_Count ends at 3, matching the last reply.
TEST_F(Settings_Test, RangesPerChannelOfTheTableInForce) {
  Test_Config.Channel_Table_Index = 0;
  Test_Config.Channel_Count = 3;
  Reply("MEASCFG? 1,RDRANGES,1", "RFRANGES,1,1,-60,-30,-40,-10,-20,10");
  // Six ranges: the low variants come last and land between the plain ones.
  Reply("MEASCFG? 1,RDRANGES,2", "RFRANGES,1,2,-60,-30,-40,-10,-20,10,-70,-40,-50,-20,-30,0");
  // A reply that is not a range list still tells how many ranges there are.
  Reply("MEASCFG? 1,RDRANGES,3", "RDRANGES,1,3,-60,-30,-40,-10,-20,10");
  Get_Ranges();
  EXPECT_EQ(Queries(), (std::vector<std::string>{"MEASCFG? 1,RDRANGES,1", "MEASCFG? 1,RDRANGES,2",
                                                 "MEASCFG? 1,RDRANGES,3"}));
  EXPECT_EQ(Test_Config.Range_Count, 3);
  const auto& table = Test_Config.Range_Table;
  ASSERT_EQ(table.size(), 3u);
  // This formats each range as truncated integers "lower/upper", each followed by a space.
  auto text = [](const std::vector<Level_Range>& ranges) {
    std::string out;
    for (const Level_Range& r : ranges) out += std::to_string(static_cast<int>(r.Lower)) + "/" + std::to_string(static_cast<int>(r.Upper)) + " ";
    return out;
  };
  EXPECT_EQ(text(table[0]), "-60/-30 -40/-10 -20/10 ");
  EXPECT_EQ(text(table[1]), "-60/-30 -70/-40 -40/-10 -50/-20 -20/10 -30/0 ");
  EXPECT_EQ(text(table[2]), "0/0 0/0 0/0 ");
}

// A bare "RFRANGES" leaves that channel's list empty. One non-numeric value still gives three
// ranges, but the first lower bound is 0 rather than -60.
TEST_F(Settings_Test, RangesOfAShortOrBrokenReply) {
  Test_Config.Channel_Table_Index = 0;
  Test_Config.Channel_Count = 2;
  Reply("MEASCFG? 1,RDRANGES,1", "RFRANGES");  // too short to hold a range
  Reply("MEASCFG? 1,RDRANGES,2", "RFRANGES,1,2,-60,x,-40,-10,-20,10");
  Get_Ranges();
  ASSERT_EQ(Test_Config.Range_Table.size(), 2u);
  EXPECT_TRUE(Test_Config.Range_Table[0].empty());
  EXPECT_EQ(Test_Config.Range_Count, 3);
  ASSERT_EQ(Test_Config.Range_Table[1].size(), 3u);
  EXPECT_EQ(Test_Config.Range_Table[1][0].Lower, 0.0f);
}

// When the reply echoes RFOPTX, RF_Optimization stays empty, yet the ranges are still re-read and
// Setup_Ranges is called. With the correct echo, LOWACP is stored.
TEST_F(Settings_Test, RFOptimizationReadsTheRangesAgainWhateverItsEcho) {
  Test_Config.Channel_Table_Index = 0;
  Test_Config.Channel_Count = 1;
  Reply("MEASCFG? 1,RFOPT", "MEASCFG 1,RFOPTX,LOWACP");
  Reply("MEASCFG? 1,RDRANGES,1", "RFRANGES,1,1,-60,-30,-40,-10,-20,10");
  Get_RF_Optimization();
  EXPECT_EQ(Test_Config.RF_Optimization, "");
  EXPECT_EQ(Queries(), (std::vector<std::string>{"MEASCFG? 1,RFOPT", "MEASCFG? 1,RDRANGES,1"}));
  EXPECT_EQ(display.calls, std::vector<std::string>{"Setup_Ranges"});
  Clear_Traffic();
  Reply("MEASCFG? 1,RFOPT", "MEASCFG 1,RFOPT,LOWACP");
  Get_RF_Optimization();
  EXPECT_EQ(Test_Config.RF_Optimization, "LOWACP");
}

// ---- Captured profile span ---------------------------------------------------------

TEST_F(Settings_Test, ProfileCaptureSetsTheViewSpan) {
  // The reply is in seconds and is stored in milliseconds: 0.0001 becomes a start of 0.1 and
  // 0.0015 a width of 1.5. Adding the pretrigger of -0.1 gives a view from 0.0 to 1.4.
  // Capture_Width is shown with three decimals.
  Test_Config.Capture_Pretrigger = -0.1f;
  Reply("MEASCFG? 1,PROFCAP,POWER", "MEASCFG 1,PROFCAP,POWER,0.0001,0.0015");
  Get_Profile_Capture("POWER");
  EXPECT_FLOAT_EQ(Test_Config.Profile_Start, 0.1f);
  EXPECT_FLOAT_EQ(Test_Config.Profile_Width, 1.5f);
  EXPECT_FLOAT_EQ(Test_Config.Profile_View_Start, 0.0f);
  EXPECT_FLOAT_EQ(Test_Config.Profile_View_End, 1.4f);
  EXPECT_FLOAT_EQ(Test_Config.Capture_Width, 1.5f);
  ASSERT_EQ(display.calls.size(), 2u);
  EXPECT_EQ(display.calls[1], "Show_Text CapWidth: 1.500");
}

// The reply names CCDF, so start and width keep 0.25 and 2.0. The view span is still recomputed
// from them: 0.25 - 0.5 = -0.25 and 2.0 - 0.5 = 1.5. The width is shown with the comma separator.
TEST_F(Settings_Test, ProfileCaptureOfAnotherProfileStillMovesTheSpan) {
  App.Decimal_Separator = ",";
  Test_Config.Capture_Pretrigger = -0.5f;
  Test_Config.Profile_Start = 0.25f;
  Test_Config.Profile_Width = 2.0f;
  Reply("MEASCFG? 1,PROFCAP,POWER", "MEASCFG 1,PROFCAP,CCDF,0.001,0.003");
  Get_Profile_Capture("POWER");
  EXPECT_FLOAT_EQ(Test_Config.Profile_Start, 0.25f);
  EXPECT_FLOAT_EQ(Test_Config.Profile_Width, 2.0f);
  EXPECT_FLOAT_EQ(Test_Config.Profile_View_Start, -0.25f);
  EXPECT_FLOAT_EQ(Test_Config.Profile_View_End, 1.5f);
  EXPECT_EQ(display.calls, (std::vector<std::string>{"Set_IQ_View_Span -0.25 1.5", "Show_Text CapWidth: 2,000"}));
}

// With no reply, Capture_Width stays 0.5 and nothing is shown.
TEST_F(Settings_Test, ProfileCaptureWithoutReplyChangesNothing) {
  link.Instrument().Faults().never_reply = true;
  Test_Config.Capture_Width = 0.5f;
  Get_Profile_Capture("POWER");
  EXPECT_FLOAT_EQ(Test_Config.Capture_Width, 0.5f);
  EXPECT_TRUE(display.calls.empty());
}

// ---- Trigger ------------------------------------------------------------------------

TEST_F(Settings_Test, TriggerReplyFillsTheDialog) {
  // RF, EXT, VIDEO and FR map to the RF, External, Video and Free Run items, and RISE/FALL to the
  // edge. Only RF carries a threshold, shown with the comma separator, so -22.5 carries over to
  // the later cases. An unknown source such as LINE only triggers Setup_TrigSource_Dialog.
  struct Case {
    const char* reply;
    std::vector<std::string> shown;
    float threshold;
  };
  const std::vector<Case> cases = {
      {"MEASCFG 1,TRGSRC,RF,-22.5,RISE",
       {"Select_Item TrigSource: RF", "Show_Text TrigThresh: -22,5", "Select_Item Trigedge: Rise",
        "Setup_TrigSource_Dialog"},
       -22.5f},
      {"MEASCFG 1,TRGSRC,EXT,FALL", {"Select_Item TrigSource: External", "Select_Item Trigedge: Fall", "Setup_TrigSource_Dialog"}, -22.5f},
      {"MEASCFG 1,TRGSRC,VIDEO,RISE", {"Select_Item TrigSource: Video", "Select_Item Trigedge: Rise", "Setup_TrigSource_Dialog"}, -22.5f},
      {"MEASCFG 1,TRGSRC,FR", {"Select_Item TrigSource: Free Run", "Setup_TrigSource_Dialog"}, -22.5f},
      {"MEASCFG 1,TRGSRC,LINE", {"Setup_TrigSource_Dialog"}, -22.5f},
  };
  App.Decimal_Separator = ",";
  for (const Case& c : cases) {
    Clear_Traffic();
    Reply("MEASCFG? 1,TRGSRC", c.reply);
    Get_Trigger();
    EXPECT_EQ(display.calls, c.shown) << c.reply;
    EXPECT_EQ(Test_Config.Trigger_Threshold, c.threshold) << c.reply;
  }
}

}  // namespace
