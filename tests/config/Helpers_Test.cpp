// The helpers over the configuration record, as the panel lists, the rate and
// modulation bookkeeping and the packet-length boxes see them.

#include "tests/config/Config_Fixture.h"
#include "tests/config/Settings_Fixture.h"

#include "link/Wire_Format.h"
#include "platform/Locale_Info.h"
#include "tests/support/Case_Name.h"

#include <QLocale>

#include <regex>
#include <set>

using namespace Globals;

// ---- Channel texts --------------------------------------------------------------

struct Channel_Text_Case {
  // Standard index, the 802.11n table placed in the record, channel number and offset, then the
  // exact list text expected.
  std::int32_t std_index;
  std::int32_t n_table;
  std::int32_t channel;
  std::int16_t offset;
  const char* expected;
};

// Prints the inputs, since a case carries no name of its own.
void PrintTo(const Channel_Text_Case& c, std::ostream* os) {
  *os << "std " << c.std_index << ", n table " << c.n_table << ", channel " << c.channel << ", offset " << c.offset;
}

class Channel_Text : public Config_Test, public ::testing::WithParamInterface<Channel_Text_Case> {};

// Channel_List_Text takes the 802.11n table from the record, so it is set before the call.
TEST_P(Channel_Text, ListTextOfChannelAndOffset) {
  const auto& c = GetParam();
  Test_Config.N_Table_Index = c.n_table;
  EXPECT_EQ(Channel_List_Text(c.std_index, c.channel, c.offset), c.expected);
}

// Standards 0 to 2 show channel and frequency without offset. For 802.11n a nonzero offset is
// shown signed after the channel, and the frequency comes from the table in the record. A pair
// that table lacks, a table index out of range (7 or -5), or standard 4 gives an empty frequency,
// " ( MHz)".
INSTANTIATE_TEST_SUITE_P(
    Cases, Channel_Text,
    ::testing::Values(Channel_Text_Case{0, 0, 6, 0, "6 (2437 MHz)"}, Channel_Text_Case{0, 0, 14, 0, "14 (2484 MHz)"},
                      Channel_Text_Case{1, 0, 13, 0, "13 (2472 MHz)"},
                      // Offsets are shown for 802.11n only.
                      Channel_Text_Case{1, 0, 6, 1, "6 (2437 MHz)"},
                      Channel_Text_Case{2, 0, 184, 0, "184 (4920 MHz)"}, Channel_Text_Case{2, 0, 8, 0, "8 (5040 MHz)"},
                      Channel_Text_Case{2, 0, 165, 0, "165 (5825 MHz)"},
                      Channel_Text_Case{3, 0, 6, 0, "6 (2437 MHz)"},
                      Channel_Text_Case{3, 2, 5, -1, "5, -1 (2422 MHz)"},
                      Channel_Text_Case{3, 2, 5, 1, "5, +1 (2442 MHz)"},
                      Channel_Text_Case{3, 2, 6, 1, "6, +1 (2447 MHz)"},
                      Channel_Text_Case{3, 3, 161, -1, "161, -1 (5795 MHz)"},
                      // Pairs the 802.11n table in force does not hold have no frequency.
                      Channel_Text_Case{3, 0, 14, 0, "14 ( MHz)"}, Channel_Text_Case{3, 2, 1, -1, "1, -1 ( MHz)"},
                      Channel_Text_Case{3, 2, 6, 0, "6 ( MHz)"}, Channel_Text_Case{3, 1, 184, 0, "184 ( MHz)"},
                      Channel_Text_Case{3, 7, 6, 0, "6 ( MHz)"}, Channel_Text_Case{3, -5, 6, 0, "6 ( MHz)"},
                      Channel_Text_Case{4, 0, 6, 0, "6 ( MHz)"}),
    [](const auto& info) {
      // Case_Name builds a test name from label and value pairs, so every row gets a distinct
      // suffix.
      const auto& c = info.param;
      return Case_Name("std", c.std_index, "table", c.n_table, "channel", c.channel, "offset", c.offset);
    });

// Tables 0 to 2 belong to standards 0 to 2. Tables 3 and up are the 802.11n tables 0 and up, hence
// N_Table_Index = table - 3 and the offsets passed only for them. Every entry must read
// "<Centre_MHz> MHz".
TEST_F(Config_Test, FrequencyTextAgreesWithEveryChannelTableEntry) {
  for (int table = 0; table < Channel_Table_Count; ++table) {
    const std::int32_t std_index = table < 3 ? table : 3;
    Test_Config.N_Table_Index = table - 3;
    for (const auto& entry : Tables().Channel_Tables[static_cast<std::size_t>(table)]) {
      SCOPED_TRACE(std::to_string(table) + ":" + std::to_string(entry.Channel));
      EXPECT_EQ(Channel_Frequency_Text(std_index, entry.Channel, table < 3 ? 0 : entry.Offset),
                std::to_string(entry.Centre_MHz) + " MHz");
    }
  }
}

// ---- Standard, rates and windows --------------------------------------------------

TEST_F(Config_Test, NTableFollowsPPDUTypeAndBand) {
  // 20MHZ gives tables 0 or 1. Each 40 MHz type, and an empty type, gives 2 or 3. 2PT4GHZ picks
  // the lower of the pair, and any other band, including empty, picks the higher.
  const struct {
    const char* type;
    const char* band;
    std::int32_t table;
  } cases[] = {{"20MHZ", "2PT4GHZ", 0}, {"20MHZ", "5GHZ", 1}, {"20MHZ", "", 1},   {"40MHZ", "2PT4GHZ", 2},
               {"40MHZD", "2PT4GHZ", 2}, {"40MHZU", "5GHZ", 3}, {"", "5GHZ", 3}};
  for (const auto& c : cases) {
    Test_Config.N_PPDU_Type = c.type;
    Test_Config.N_Freq_Band = c.band;
    EXPECT_EQ(N_Table_From_Config(), c.table) << c.type << " " << c.band;
  }
}

// Standard 0 is always DSSS. Standard 1 is DSSS only at 5.5 or 11. In 802.11n NONHT the DSSS test
// reads N_Tx_Data_Rate, not Data_Rate. Signal class is 0 outside 802.11n, 3 for HTMF, 4 for HTGF,
// 1 for NONHT at 20MHZ and 2 for NONHT at a 40 MHz type. The windows offered follow DSSS.
TEST_F(Config_Test, DSSSSignalSignalClassOfferedWindows) {
  const struct {
    std::int32_t std_index;
    const char* data_rate;
    const char* format;
    const char* type;
    const char* n_rate;
    bool dsss;
    std::int32_t signal_class;
  } cases[] = {
      {0, "54", "", "", "", true, 0},           // 802.11b is DSSS whatever the rate field holds
      {1, "5.5", "", "", "", true, 0},          {1, "11", "", "", "", true, 0},
      {1, "6", "", "", "", false, 0},           {2, "1", "", "", "", false, 0},
      {3, "11", "HTMF", "20MHZ", "", false, 3}, {3, "6", "HTGF", "40MHZ", "2", false, 4},
      {3, "6", "NONHT", "20MHZ", "2", true, 1}, {3, "1", "NONHT", "40MHZD", "24", false, 2},
      {3, "1", "NONHT", "40MHZL", "5.5", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.std_index) + " " + c.data_rate + " " + c.format + " " + c.n_rate);
    Test_Config.Std_Index = c.std_index;
    Test_Config.Data_Rate = c.data_rate;
    Test_Config.N_PPDU_Format = c.format;
    Test_Config.N_PPDU_Type = c.type;
    Test_Config.N_Tx_Data_Rate = c.n_rate;
    EXPECT_EQ(Is_DSSS_Signal(), c.dsss);
    EXPECT_EQ(N_Signal_Class(), c.signal_class);
    EXPECT_EQ(Offered_Windows(), c.dsss ? Tables().DSSS_Windows : Tables().OFDM_Windows);
  }
}

// Codes 0 to 11 have texts, and codes outside that give "". Rate_Code_Of inverts each non-empty
// text. It ignores surrounding blanks, returns nullopt for unknown or empty texts, and under a
// point separator does not read "5,5".
TEST_F(Config_Test, RateCodeTextAndItsInverse) {
  const std::pair<std::int32_t, const char*> cases[] = {{0, "1"},  {2, "5.5"}, {3, "11"}, {4, "6"},
                                                        {11, "54"}, {12, ""},   {-1, ""}};
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(Rate_Code_Text(code), text) << code;
    if (*text) {
      EXPECT_EQ(Rate_Code_Of(text), code);
    }
  }
  EXPECT_EQ(Rate_Code_Of(" 11 "), 3);
  EXPECT_EQ(Rate_Code_Of("7"), std::nullopt);
  EXPECT_EQ(Rate_Code_Of(""), std::nullopt);
  // With a point as separator a comma is no decimal mark.
  EXPECT_EQ(Rate_Code_Of("5,5"), std::nullopt);
}

TEST_F(Config_Test, RatesOfferedByEachStandardAndFrame) {
  const std::vector<std::int32_t> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, ofdm{4, 5, 6, 7, 8, 9, 10, 11};
  const struct {
    std::int32_t std_index, table;
    const char* format;
    const char* type;
    const char* band;
    std::vector<std::int32_t> codes;
  } cases[] = {{0, 0, "", "", "", {0, 1, 2, 3}},
               {1, 1, "", "", "", all},
               {2, 2, "", "", "", ofdm},
               {3, 5, "NONHT", "40MHZ", "2PT4GHZ", all},
               {3, 5, "NONHT", "40MHZD", "2PT4GHZ", ofdm},
               {3, 4, "NONHT", "20MHZ", "5GHZ", ofdm},
               {3, 3, "HTMF", "20MHZ", "2PT4GHZ", {}},
               {3, 3, "HTGF", "20MHZ", "2PT4GHZ", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.std_index) + " " + c.format + " " + c.type);
    Test_Config.Std_Index = c.std_index;
    Test_Config.Channel_Table_Index = c.table;
    Test_Config.N_PPDU_Format = c.format;
    Test_Config.N_PPDU_Type = c.type;
    Test_Config.N_Freq_Band = c.band;
    EXPECT_EQ(Offered_Rate_Codes(), c.codes);
  }
}

// 40MHZ lists MCS 0 to 7, while 40MHZD lists MCS 32 alone.
TEST_F(Config_Test, MCSListHoldsOnlyIndex32For40MHzDuplicate) {
  Test_Config.N_PPDU_Type = "40MHZ";
  EXPECT_EQ(MCS_List(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
  Test_Config.N_PPDU_Type = "40MHZD";
  EXPECT_EQ(MCS_List(), (std::vector<std::string>{"32"}));
}

// ---- Modulation parameters --------------------------------------------------------

struct Modulation_Case {
  const char* name;
  std::int32_t operating_mode;
  std::int32_t std_index;
  const char* data_rate;
  const char* format;
  const char* mcs;
  const char* n_rate;
  // The rate text spliced into the reply before "Mbps".
  const char* info_rate;  // what the NCONFIG,INFO query brings back
  // Expected Rate_Code, N_Rate_Code and Modulation_Class after the update, with Kept meaning
  // unchanged.
  std::int32_t rate_code, n_rate_code, modulation_class;
  // How many NCONFIG,INFO queries the update must make.
  int info_queries;
};

// Live 802.11n goes to the instrument for the rate of the MCS in force.
class Modulation_Params : public Settings_Test, public ::testing::WithParamInterface<Modulation_Case> {
 protected:
  // Queues the instrument's answer, so a query made during the update gets this rate back.
  void Reply_N_Info(const std::string& rate) {
    Reply("MEASCFG? 1,NCONFIG,INFO", "MEASCFG 1,INFO,NONHT,BPSK,1/2," + rate + "Mbps");
  }
  // Counts the INFO queries among the traffic, to show when the update asked the instrument.
  int N_Info_Queries() { return static_cast<int>(std::ranges::count(Queries(), "MEASCFG? 1,NCONFIG,INFO")); }
};

TEST_P(Modulation_Params, FollowTheRateInForce) {
  const auto& c = GetParam();
  App.Operating_Mode = c.operating_mode;
  Test_Config.Std_Index = c.std_index;
  Test_Config.Data_Rate = c.data_rate;
  Test_Config.N_PPDU_Format = c.format;
  Test_Config.N_MCS_Index = c.mcs;
  Test_Config.N_Tx_Data_Rate = c.n_rate;
  // All three fields start at the marker so a row can show one left untouched.
  Test_Config.Rate_Code = Test_Config.N_Rate_Code = Test_Config.Modulation_Class = -7;
  Reply_N_Info(c.info_rate);
  // Clear_Traffic comes after queuing the reply, so only queries made by the update are counted.
  Clear_Traffic();
  Update_Modulation_Params();
  EXPECT_EQ(Test_Config.Rate_Code, c.rate_code);
  EXPECT_EQ(Test_Config.N_Rate_Code, c.n_rate_code);
  EXPECT_EQ(Test_Config.Modulation_Class, c.modulation_class);
  EXPECT_EQ(N_Info_Queries(), c.info_queries);
}

// The sentinel placed into the fields before an update; expecting it means the field was left as
// it was.
constexpr std::int32_t Kept = -7;

// With operating mode 1 and 802.11n, each row queries INFO once. HT formats map the returned rate
// to N_Rate_Code: "6.5" gives 13 and "150 " is trimmed to give 43. NONHT maps N_Tx_Data_Rate
// instead ("11" gives 3) but still queries. Mode 2 never queries, and "9" in Data_Rate gives code
// 5. Unknown rates leave every field at Kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Modulation_Params,
    ::testing::Values(
        Modulation_Case{"b_5_5", 1, 0, "5.5", "", "", "", "", 2, Kept, 2, 0},
        Modulation_Case{"g_54", 2, 1, "54", "", "", "", "", 11, Kept, 4, 0},
        Modulation_Case{"a_24", 1, 2, "24", "", "", "", "", 8, Kept, 3, 0},
        Modulation_Case{"unknown_rate_changes_nothing", 1, 1, "7", "", "", "", "", Kept, Kept, Kept, 0},
        // Without an instrument 802.11n goes by the legacy rate field.
        Modulation_Case{"n_in_simulation", 2, 3, "9", "HTMF", "7", "", "65", 5, Kept, 1, 0},
        Modulation_Case{"ht_mcs5", 1, 3, "", "HTMF", "5", "", "52", Kept, 30, 4, 1},
        Modulation_Case{"ht_mcs0_fractional", 1, 3, "", "HTGF", "0", "", "6.5", Kept, 13, 1, 1},
        Modulation_Case{"ht_mcs32_duplicate", 1, 3, "", "HTMF", "32", "", "6", Kept, 12, 1, 1},
        Modulation_Case{"ht_rate_with_blank_left_by_unit", 1, 3, "", "HTMF", "7", "", "150 ", Kept, 43, 4, 1},
        Modulation_Case{"ht_unknown_mcs_and_rate", 1, 3, "", "HTMF", "9", "", "7", Kept, Kept, Kept, 1},
        Modulation_Case{"non_ht_11", 1, 3, "54", "NONHT", "", "11", "", Kept, 3, 2, 1},
        Modulation_Case{"non_ht_unknown", 1, 3, "54", "NONHT", "", "", "", Kept, Kept, Kept, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Only OFDM rates update the fields. DSSS "11", an 802.11n DSSS rate "2", or an empty 802.11n rate
// leave them at Kept. For standard 3 the rate comes from N_Tx_Data_Rate. Every call asks for
// exactly one grid redraw, even when nothing changed.
TEST_F(Config_Test, ConstellationParamsTakeOFDMRatesOnlyAndRedrawTheGrid) {
  const struct {
    std::int32_t std_index;
    const char* data_rate;
    const char* n_rate;
    std::int32_t rate_code, modulation_class;
  } cases[] = {{1, "6", "", 4, 1},   {1, "9", "", 5, 1},    {2, "18", "", 7, 2}, {2, "36", "", 9, 3},
               {2, "48", "", 10, 4}, {3, "6", "54", 11, 4}, {1, "11", "", Kept, Kept},
               {3, "54", "2", Kept, Kept}, {3, "54", "", Kept, Kept}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.std_index) + " " + c.data_rate + " " + c.n_rate);
    // A new recording display each time round, so requests holds only this call's traffic.
    Recording_Settings_Display panel;
    Test_Config.Std_Index = c.std_index;
    Test_Config.Data_Rate = c.data_rate;
    Test_Config.N_Tx_Data_Rate = c.n_rate;
    Test_Config.Rate_Code = Test_Config.Modulation_Class = Kept;
    Update_Constellation_Params();
    EXPECT_EQ(Test_Config.Rate_Code, c.rate_code);
    EXPECT_EQ(Test_Config.Modulation_Class, c.modulation_class);
    EXPECT_EQ(panel.requests, std::vector<std::string>{"Draw_Grid_Lines"});
  }
}

// ---- Packet-length limits ---------------------------------------------------------

TEST_F(Config_Test, PacketLengthLimitsByStandardModeAndRate) {
  // Meas mode 1 and ACK frames give 60 to 1500. Mode 2 data frames depend on the rate code and on
  // direct versus network mode. Other modes go by rate alone. 802.11n uses N_Rate_Code whatever
  // the mode or frame.
  const struct {
    std::int32_t std_index, meas_mode;
    const char* dialog_frame_type;
    const char* test_mode;
    std::int32_t rate_code, n_rate_code;
    std::int32_t min, max;
  } cases[] = {
      {1, 1, "Data", "DIRECT", 11, 3, 60, 1500},      // receiver tests: always 60..1500
      {0, 1, "Data", "NETWORK", 0, 3, 60, 1500},
      {2, 2, "Data", "DIRECT", 4, 3, 50, 3750},       // 6 Mbit/s transmitter test, direct mode
      {1, 2, "Data", "NETWORK", 3, 3, 415, 1500},
      {1, 2, "Data", "NETWORK", 1, 3, 75, 1250},
      {1, 2, "Data", "DIRECT", 11, 3, 435, 33750},
      {1, 2, "ACK", "DIRECT", 11, 3, 60, 1500},        // ACK frames as for receiver tests
      {1, 3, "Data", "DIRECT", 0, 3, 40, 600},         // any other mode goes by the rate
      {3, 1, "Data", "NETWORK", 3, 0, 40, 600},        // 802.11n: by rate position, any mode
      {3, 2, "ACK", "NETWORK", 3, 12, 50, 3750},
      {3, 2, "Data", "DIRECT", 3, 43, 1200, 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.std_index) + " mode " + std::to_string(c.meas_mode) + " " + c.dialog_frame_type +
                 " " + c.test_mode + " " + std::to_string(c.rate_code) + "/" + std::to_string(c.n_rate_code));
    Recording_Settings_Display panel;
    // The frame type is read from the display's dialog, not the record, whenever a display is in
    // use.
    panel.dialog_frame_type = c.dialog_frame_type;
    Test_Config.Std_Index = c.std_index;
    Test_Config.Meas_Mode = c.meas_mode;
    Test_Config.Test_Mode = c.test_mode;
    Test_Config.Rate_Code = c.rate_code;
    Test_Config.N_Rate_Code = c.n_rate_code;
    Update_Packet_Length_Limits();
    EXPECT_EQ(Test_Config.Packet_Length_Min, c.min);
    EXPECT_EQ(Test_Config.Packet_Length_Max, c.max);
    // Each update also sends one tool-tip request carrying the new range, in whole numbers.
    EXPECT_EQ(panel.requests, (std::vector<std::string>{"Set_Packet_Length_Tool_Tips: Enter value in range " +
                                                        std::to_string(c.min) + " to " + std::to_string(c.max)}));
  }
}

// With no dialog, the record's ACK gives 1500. Once a display reports "Data", the same settings
// give 33750.
TEST_F(Config_Test, PacketLengthLimitsReadTheDialogFrameTypeNotTheRecords) {
  Test_Config.Meas_Mode = 2;
  Test_Config.Test_Mode = "DIRECT";
  Test_Config.Rate_Code = 11;
  Test_Config.Frame_Type = "ACK";
  Update_Packet_Length_Limits();  // no dialog: the record's frame type stands in
  EXPECT_EQ(Test_Config.Packet_Length_Max, 1500);
  Recording_Settings_Display panel;
  panel.dialog_frame_type = "Data";
  Update_Packet_Length_Limits();
  EXPECT_EQ(Test_Config.Packet_Length_Max, 33750);
}

// Code 12, or N code 44 in 802.11n, lies outside the tables, so the start-up limits of 60 to 1500
// remain.
TEST_F(Config_Test, PacketLengthLimitsKeepTheirValuesForACodeOutsideTheTables) {
  Test_Config.Meas_Mode = 2;
  Test_Config.Rate_Code = 12;
  Update_Packet_Length_Limits();
  EXPECT_EQ(Test_Config.Packet_Length_Min, 60);
  EXPECT_EQ(Test_Config.Packet_Length_Max, 1500);
  Test_Config.Std_Index = 3;
  Test_Config.N_Rate_Code = 44;
  Update_Packet_Length_Limits();
  EXPECT_EQ(Test_Config.Packet_Length_Max, 1500);
}

// ---- Version, zoom, pending flags, defaults -----------------------------------------

TEST_F(Config_Test, VersionTextIsMajorPointMinor) {
  // Only digits, one point, digits, whatever the actual version numbers.
  EXPECT_TRUE(std::regex_match(Version_Text(), std::regex(R"(\d+\.\d+)"))) << Version_Text();
}

TEST_F(Config_Test, ZoomRangeOrdersItsEndsAndIgnoresMarkersTooClose) {
  const struct {
    std::int32_t mode;
    float a, b;
    Zoom_Range expected;
  } steps[] = {{1, 0.2f, 0.5f, {1, 0.2f, 0.5f}},   {1, 0.9f, 0.3f, {1, 0.3f, 0.9f}},
               {1, 0.3f, 0.305f, {1, 0.3f, 0.9f}}, {1, 0.305f, 0.3f, {1, 0.3f, 0.9f}},
               {3, 0.1f, 0.1f, {3, 0.1f, 0.1f}},   {2, 1.5f, -0.1f, {2, -0.1f, 1.5f}}};
  for (const auto& s : steps) {
    Set_Zoom_Range(s.mode, s.a, s.b);
    const Zoom_Range& got = App.Power_Profile_Zoom;
    EXPECT_EQ(got.Mode, s.expected.Mode) << s.a << " " << s.b;
    EXPECT_EQ(got.Start, s.expected.Start) << s.a << " " << s.b;
    EXPECT_EQ(got.End, s.expected.End) << s.a << " " << s.b;
  }
}

// There are 36 entries, each starting cleared, with unique names. Setting each entry's field and
// then counting set fields would fall short of 36 if two entries pointed at one field.
TEST_F(Config_Test, PendingEditFlagsAreAllListedOnceAndStartCleared) {
  const auto& flags = Pending_Edit_Flags();
  EXPECT_EQ(flags.size(), 36u);
  std::set<std::string> names;
  for (const auto& flag : flags) {
    names.insert(flag.Name);
    EXPECT_FALSE(Test_Config.*flag.Flag) << flag.Name;
    Test_Config.*flag.Flag = true;
  }
  EXPECT_EQ(names.size(), flags.size());
  // Setting each listed flag set them all: no two entries name the same field.
  int set = 0;
  for (const auto& flag : flags) set += Test_Config.*flag.Flag;
  EXPECT_EQ(set, 36);
  // Spot-checks that these two flags are among those reached through the list.
  EXPECT_TRUE(Test_Config.Pending_N_Preamble && Test_Config.Pending_Channel);
}

TEST_F(Config_Test, StartUpDefaultsAgreeWithEachOther) {
  // The default rate, its code and the packet-length limits describe the same frame.
  EXPECT_EQ(Rate_Code_Of(Test_Config.Data_Rate), Test_Config.Rate_Code);
  EXPECT_EQ(Tables().Rate_Modulation_Class[static_cast<std::size_t>(Test_Config.Rate_Code)],
            Test_Config.Modulation_Class);
  // Channel_Count must equal the size of the default table, and the default channel must be in it.
  EXPECT_EQ(static_cast<std::size_t>(Test_Config.Channel_Count),
            Tables().Channel_Tables[static_cast<std::size_t>(Test_Config.Channel_Table_Index)].size());
  EXPECT_TRUE(Find_Channel_Entry(Test_Config.Channel_Table_Index, Test_Config.Channel).has_value());
  EXPECT_EQ(App.Operating_Mode, 2);
  EXPECT_FALSE(App.Firmware_Accepted);
  // A default-built state must carry some separator, since number texts insert it.
  EXPECT_FALSE(App_State{}.Decimal_Separator.empty());
}

// ---- User-facing texts under the user's decimal separator ---------------------------

struct Locale_Case {
  QLocale::Language language;
  const char* decimal_separator;
};

void PrintTo(const Locale_Case& c, std::ostream* os) { *os << QLocale::languageToString(c.language).toStdString(); }

class User_Separator : public ::testing::TestWithParam<Locale_Case> {
 protected:
  void SetUp() override {
    // The separator comes from the platform's locale query for the language. The assert pins it to
    // the expected one before the record is rebuilt.
    separator = platform::Locale_Info(platform::Locale_Decimal_Separator, QLocale(GetParam().language));
    ASSERT_EQ(separator, GetParam().decimal_separator);
    // The record is rebuilt under that separator because its defaults, such as the filter texts
    // checked below, are formed with it.
    Reset_Config_State(separator);
  }
  void TearDown() override { Reset_Config_State(); }
  std::string separator;
};

TEST_P(User_Separator, RateTextsAndFilterDefaultsUseIt) {
  // Rate texts use the user's separator, as do the default filter parameters. Channel texts and
  // the tool-tip limits are whole and carry none.
  EXPECT_EQ(Rate_Code_Text(2), "5" + separator + "5");
  EXPECT_EQ(Rate_Code_Text(11), "54");
  EXPECT_EQ(Test_Config.DSSS_Filter_BT, "0" + separator + "5");
  EXPECT_EQ(Test_Config.DSSS_Filter_Alpha, "0" + separator + "35");
  // Whole numbers carry no separator.
  EXPECT_EQ(Channel_List_Text(0, 14, 0), "14 (2484 MHz)");
  Test_Config.Meas_Mode = 2;
  Test_Config.Test_Mode = "DIRECT";
  Test_Config.Rate_Code = 11;
  Recording_Settings_Display panel;
  Update_Packet_Length_Limits();
  EXPECT_EQ(panel.requests, std::vector<std::string>{"Set_Packet_Length_Tool_Tips: Enter value in range 435 to 33750"});
}

// The instrument's "5.5" and the list's user form must both give code 2 and count as DSSS,
// whichever separator is in force.
TEST_P(User_Separator, RatesMatchWhetherFromTheInstrumentOrTheUsersList) {
  // The instrument writes "5.5"; the panel's list shows the user's form.
  for (const std::string& rate : {std::string("5.5"), Rate_Code_Text(2)}) {
    SCOPED_TRACE(rate);
    Test_Config.Std_Index = 1;
    Test_Config.Data_Rate = rate;
    Test_Config.Rate_Code = Test_Config.Modulation_Class = Kept;
    Update_Modulation_Params();
    EXPECT_EQ(Test_Config.Rate_Code, 2);
    EXPECT_TRUE(Is_DSSS_Signal());
  }
}

// The instrument writes its rates with a point whatever the user's separator.
class N_Info_Under_Locale : public Settings_Test, public ::testing::WithParamInterface<Locale_Case> {};

TEST_P(N_Info_Under_Locale, TheInstrumentsRateFindsItsCode) {
  // The user's separator differs by locale, but the reply below always writes "121.5" with a
  // point, and it must find code 41 either way.
  App.Decimal_Separator = platform::Locale_Info(platform::Locale_Decimal_Separator, QLocale(GetParam().language));
  App.Operating_Mode = 1;
  Select_802_11n("2PT4GHZ", "40MHZ", "HTMF");
  Test_Config.N_MCS_Index = "6";
  Reply("MEASCFG? 1,NCONFIG,INFO", "MEASCFG 1,INFO,6,64-QAM,3/4,121.5Mbps");
  Test_Config.N_Rate_Code = Kept;
  Update_Modulation_Params();
  EXPECT_EQ(Test_Config.N_Rate_Code, 41);
}

INSTANTIATE_TEST_SUITE_P(Locales, N_Info_Under_Locale,
                         ::testing::Values(Locale_Case{QLocale::English, "."}, Locale_Case{QLocale::German, ","}),
                         [](const auto& info) { return QLocale::languageToString(info.param.language).toStdString(); });

INSTANTIATE_TEST_SUITE_P(Locales, User_Separator,
                         ::testing::Values(Locale_Case{QLocale::English, "."}, Locale_Case{QLocale::German, ","}),
                         [](const auto& info) { return QLocale::languageToString(info.param.language).toStdString(); });

// ---- Number texts -----------------------------------------------------------------

// Stored numbers as the instrument reads them and as the panel, its lists and the
// settings files show them under a comma locale.
struct Number_Text_Case {
  const char* name;
  float value;
  const char* wire;
  const char* user;
};

class Number_Text : public Config_Test, public ::testing::WithParamInterface<Number_Text_Case> {};

// Wire::Text always writes a point and User_Number_Text writes the user's comma. Both give the
// shortest text of the float itself (0.35f is "0.35"), never an exponent, and print negative zero
// as "0".
TEST_P(Number_Text, ShortestPlainTextInWireAndUserForm) {
  const auto& c = GetParam();
  App.Decimal_Separator = ",";
  EXPECT_EQ(Wire::Text(c.value), c.wire);
  EXPECT_EQ(User_Number_Text(c.value), c.user);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Number_Text,
    ::testing::Values(Number_Text_Case{"whole", -50.0f, "-50", "-50"},
                      Number_Text_Case{"fraction", -0.1f, "-0.1", "-0,1"},
                      Number_Text_Case{"float_not_double_digits", 0.35f, "0.35", "0,35"},
                      Number_Text_Case{"small_stays_plain", 0.0001f, "0.0001", "0,0001"},
                      Number_Text_Case{"tiny_stays_plain", 1e-7f, "0.0000001", "0,0000001"},
                      Number_Text_Case{"large_stays_plain", 1e10f, "10000000000", "10000000000"},
                      Number_Text_Case{"negative_zero_unsigned", -0.0f, "0", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The double form keeps all eight decimals of 10.99999999, and it too writes negative zero as "0".
TEST(Number_Text_Double, KeepsTheDigitsAFloatWouldLose) {
  EXPECT_EQ(Wire::Text(10.99999999), "10.99999999");
  EXPECT_EQ(Wire::Text(-0.0), "0");
}
