// Settings files: the lines written, a load with and without an instrument, and
// the files that are refused before anything is sent.

#include "config/Save_Settings.h"
#include "config/TestSetupForm.h"
#include "tests/config/Settings_Fixture.h"
#include "tests/support/Case_Name.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using namespace Save_Settings;

// Reads the whole file as raw bytes, so a check sees the CR LF line ends exactly as written; a
// file that cannot be opened gives an empty string, because both stream iterators are then at end
// at once.
std::string Read_File(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Binary mode and truncation make the file hold exactly `text`, embedded zero bytes included,
// whatever an earlier Load left there.
void Write_File(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

// Whole-line match only: "CHANNEL=6" does not count as "CHANNEL= 6".
bool Has_Line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Has_Key(const std::vector<std::string>& lines, const std::string& key) {
  // rfind at position 0 is a prefix test, and the "=" must follow the key at once, so "N_MCS"
  // would not match "N_MCS_INDEX= 7" while "MEAS_MODE" matches "MEAS_MODE=TXMODE".
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(key + "=", 0) == 0; });
}

// A short b/g file as a bench engineer's would begin.
std::string File_Of(std::initializer_list<const char*> lines) {
  std::string text;
  // Every line gets the CR LF ending that saved files carry, so {"WLANSTD= B"} becomes "WLANSTD=
  // B\r\n", and an empty list gives an empty text.
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The panel's side of a load, as a log of what it was asked; it has no receiver
// boxes and shows no EVM method.
class Logged_File_Panel : public Settings_File_Panel {
 public:
  // Caption, text and maximum go into one entry, so a test compares the whole call as one string.
  void Show_Progress(const std::string& caption, const std::string& text, int maximum) override {
    log.push_back("progress " + caption + "|" + text + "|" + std::to_string(maximum));
  }
  // Steps are only counted, so the log stays short enough to check by its first and last entries.
  void Step_Progress() override { ++steps; }
  void Hide_Progress() override { log.push_back("hide"); }
  void Enable_Panel(bool enabled) override { log.push_back(enabled ? "panel on" : "panel off"); }
  void Choose_Standard(const std::string& entry) override { log.push_back("standard " + entry); }
  void Reset_Tabs_And_Trees() override { log.push_back("first tabs"); }
  void Choose_Range(int position) override { log.push_back("range " + std::to_string(position)); }
  // Answers with `role`, which a test may change before a load; the default is the word the legacy
  // write case expects on its NETWORKMODE line.
  std::string Network_Role() override { return role; }
  void Choose_Network_Role(const std::string& word) override { log.push_back("role " + word); }
  void Show_EVM_DSSS_Method() override {}
  // No value for any box, as this panel has no receiver boxes to fill.
  std::optional<bool> Enter_Box(const std::string&, const std::string&) override { return std::nullopt; }

  // Every logged panel call in order; tests look at its front, its back or whether it holds a
  // given entry.
  std::vector<std::string> log;
  int steps = 0;
  std::string role = "ADHOCJOINS";
};

class Settings_File_Test : public Settings_Test {
 protected:
  void SetUp() override {
    // The base set-up resets the record and connects the simulated instrument before the file path
    // is made.
    Settings_Test::SetUp();
    // Stops the test if no temporary folder could be made, since every path below lies inside it.
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("bench.qvs").toStdString();
  }

  // Loads `text` from the file, with the wire log and the display cleared first.
  void Load(const std::string& text) {
    Write_File(path, text);
    // With the wire log and display emptied here, Commands() and the display checks see only what
    // this load did.
    Clear_Traffic();
    // The panel log is emptied too, because a test may load twice and checks only the second load.
    log.clear();
    Load_Settings_File(path, panel);
  }

  std::vector<std::string> Messages() { return link.Message_Texts(); }

  QTemporaryDir dir;
  std::string path;
  Logged_File_Panel panel;
  // These references bind to members of `panel`, which is declared above them and so is built
  // first; moving `panel` below them would bind them to an object not yet constructed.
  std::vector<std::string>& log = panel.log;
  int& steps = panel.steps;
  std::string& role = panel.role;
};

// ---- Writing --------------------------------------------------------------------------

struct Write_Case {
  const char* name;
  // Runs on the record as the fixture reset it, changing only what the case is about.
  std::function<void()> setup;
  // Each entry must appear as a whole line, spacing included.
  std::vector<std::string> lines;   // present, exactly
  // Keys for which no line may be written at all, whatever its value.
  std::vector<std::string> absent;  // keys with no line
};

// Makes gtest print the case name rather than a byte dump when a case fails.
void PrintTo(const Write_Case& c, std::ostream* out) { *out << c.name; }

class Settings_File_Write : public Settings_File_Test, public ::testing::WithParamInterface<Write_Case> {};

TEST_P(Settings_File_Write, WritesTheLinesOfTheRecord) {
  GetParam().setup();
  // Builds the lines in memory without touching a file.
  const auto lines = Settings_Lines(panel);
  for (const std::string& line : GetParam().lines) EXPECT_TRUE(Has_Line(lines, line)) << line;
  for (const std::string& key : GetParam().absent) EXPECT_FALSE(Has_Key(lines, key)) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Settings_File_Write,
    ::testing::Values(
        Write_Case{"LegacyFile",
                   [] {
                     Test_Config.WLAN_Std_Code = "B";
                     // Meas_Mode 1 is written as "MEAS_MODE=RXMODE", with no space after the "="
                     // unlike most keys.
                     Test_Config.Meas_Mode = 1;
                     Test_Config.SigGen_Mode = "CW";
                     Test_Config.Dither_Mode = "ON";
                     Test_Config.Power_Level = -62.5f;
                     Test_Config.Spectral_Meas_Type = 3;
                     // Written as "COUNTRY_INFO= 2,100,17,11": band index, first channel, then the
                     // power 17.0 printed as "17", then the channel count, which differs from the
                     // order of the fields in the braces.
                     Test_Config.Country_Info[2] = {17.0f, 100, 11};
                     Test_Config.IP_Auto = true;
                   },
                   {"WLANSTD= B", "CHANNEL= 6", "POWER= -62.5", "SIGGEN_MODE=CW", "MEAS_MODE=RXMODE",
                    "DATA_RATE= 11", "SPEC_SPEED=ON", "SPMEASTYPE= CSUP", "COUNTRY_INFO= 2,100,17,11",
                    "IPAUTO= TRUE", "COUNTRY_INFO_ELEMENT_ENABLED= FALSE", "NETWORKMODE= ADHOCJOINS",
                    "BASEMASK= 192.0.0.1#255.255.255.0"},
                   {"N_FREQ_BAND", "N_MCS_INDEX"}},
        Write_Case{"HtFortyAbove",
                   [] {
                     // A 40 MHz HTMF setup writes the offset into CHANNEL, 6 with 1 giving
                     // "CHANNEL= 6,1", and writes N_MCS_INDEX but neither rate key.
                     Select_802_11n("2PT4GHZ", "40MHZ", "HTMF");
                     Test_Config.N_MCS_Index = "7";
                     Test_Config.Secondary_Channel = 1;
                     Test_Config.Meas_Mode = 2;
                   },
                   {"N_FREQ_BAND= 2PT4GHZ", "N_PPDU_FORMAT= HTMF", "N_MCS_INDEX= 7", "CHANNEL= 6,1",
                    "MEAS_MODE=TXMODE"},
                   {"N_TX_DATA_RATE", "DATA_RATE"}},
        Write_Case{"NonHtBelow",
                   [] {
                     // NONHT writes N_TX_DATA_RATE in place of N_MCS_INDEX, and the offset -1
                     // keeps its sign: "CHANNEL= 40,-1".
                     Select_802_11n("5GHZ", "40MHZ", "NONHT");
                     Test_Config.N_Tx_Data_Rate = "54";
                     Test_Config.Channel = 40;
                     Test_Config.Secondary_Channel = -1;
                   },
                   {"N_TX_DATA_RATE= 54", "CHANNEL= 40,-1"},
                   {"N_MCS_INDEX", "DATA_RATE"}},
        Write_Case{"OddModesWriteNoLine",
                   [] {
                     // Meas_Mode 3 and Spectral_Meas_Type 7 leave out their lines entirely rather
                     // than writing some other word.
                     Test_Config.Meas_Mode = 3;
                     Test_Config.Spectral_Meas_Type = 7;
                     Test_Config.Secondary_Channel = 1;  // only 802.11n files carry an offset
                   },
                   {"CHANNEL= 6"}, {"MEAS_MODE", "SPMEASTYPE"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings_File_Test, SaveWritesEveryLineWithCarriageReturnAndLineFeed) {
  // Saves the record as the fixture reset it and checks the exact bytes on disk.
  ASSERT_TRUE(Save_Settings_File(path, panel));
  const std::string text = Read_File(path);
  // The file must begin with these three lines in this order, each ended by CR LF.
  EXPECT_EQ(text.rfind("WLANSTD= B\r\nTESTMODE= NETWORK\r\nCHANNEL= 6\r\n", 0), 0u);
  EXPECT_TRUE(text.ends_with("BASEMASK= 192.0.0.1#255.255.255.0\r\n"));
  // Four country lines, one per band.
  std::size_t count = 0;
  // Each search starts one past the previous hit, so one occurrence is never counted twice; four
  // are expected, one per band.
  for (std::size_t at = 0; (at = text.find("COUNTRY_INFO= ", at)) != std::string::npos; ++at) ++count;
  EXPECT_EQ(count, 4u);
}

// As in the plot files: the user's separator, unless it is the comma that also
// separates fields.
TEST_F(Settings_File_Test, SaveWritesNumbersByThePlotFilesSeparatorRule) {
  for (const char* separator : {",", ".", "'"}) {
    SCOPED_TRACE(separator);
    App.Decimal_Separator = separator;
    // With "," the numbers are written with "." because the comma already separates COUNTRY_INFO
    // fields; "." and "'" are written as they are, so -0.1 becomes "-0.1", "-0.1" or "-0'1".
    const std::string written = std::string(separator) == "," ? "." : separator;
    Test_Config.Capture_Pretrigger = -0.1f;
    Test_Config.Country_Info[2] = {17.5f, 100, 11};
    // DSSS_Filter_BT is held as text in the user's form, so "0,5" must be rewritten as "0.5" when
    // the separator is a comma.
    Test_Config.DSSS_Filter_BT = "0" + std::string(separator) + "5";
    const auto lines = Settings_Lines(panel);
    EXPECT_TRUE(Has_Line(lines, "PRE-TRIGGER= -0" + written + "1"));
    EXPECT_TRUE(Has_Line(lines, "COUNTRY_INFO= 2,100,17" + written + "5,11"));
    EXPECT_TRUE(Has_Line(lines, "DSSSFLTBT= 0" + written + "5"));
  }
}

TEST_F(Settings_File_Test, SaveToAFolderThatDoesNotExistSaysSo) {
  const std::string nowhere = dir.filePath("missing/bench.qvs").toStdString();
  // Saving into a folder that does not exist returns false and shows one message, with the path on
  // its second line.
  EXPECT_FALSE(Save_Settings_File(nowhere, panel));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "The settings could not be written to\n" + nowhere);
}

// ---- Loading with the instrument ------------------------------------------------------

TEST_F(Settings_File_Test, ConnectedLoadPresetsThenSendsEachSettingAndReadsItBack) {
  // The file's "SPEC_SPEED=ON" reaches the wire as "MEASCFG 1,DITHER,ON", and TXMODE comes back
  // into the record as Meas_Mode 2.
  Load(File_Of({"WLANSTD= B", "CHANNEL= 11", "POWER= -42.5", "MEAS_MODE=TXMODE", "NUMBER_OF_PACKETS= 250",
                "PRE-TRIGGER= 0.5", "GATE1_START_TIME= 0.1", "GATE1_STOP_TIME= 0.2", "SPEC_SPEED=ON"}));
  EXPECT_TRUE(Messages().empty());
  const auto sent = Commands();
  ASSERT_FALSE(sent.empty());
  // The preset must come before any setting, or the keys the file lacks would keep whatever the
  // instrument held before.
  EXPECT_EQ(sent.front(), "SYSCFG RST");
  for (const char* command : {"MEASCFG 1,CHANNELNUM,11", "MEASCFG 1,TXPWR,-42.5", "MEASCFG 1,MODE,TXMODE",
                              "MEASCFG 1,PERPKTS,250", "MEASCFG 1,DITHER,ON"})
    EXPECT_NE(std::find(sent.begin(), sent.end(), command), sent.end()) << command;
  // What the instrument accepted is what the record holds.
  EXPECT_EQ(Join(Test_Config.Channel, Test_Config.Power_Level, Test_Config.Meas_Mode, Test_Config.Num_Packets,
                 Test_Config.Dither_Mode),
            Join(11, -42.5f, 2, 250, "ON"));
  // The load opens with a progress call and ends by hiding it.
  EXPECT_EQ(log.front(), "progress Load Settings|Loading settings from file|65");
  EXPECT_EQ(log.back(), "hide");
  // Zero means every busy state entered during the load was left again.
  EXPECT_EQ(link.ui->busy_depth, 0);
}

TEST_F(Settings_File_Test, FortyMegahertzChannelIsSentWithItsOffset) {
  Load(File_Of({"WLANSTD= N", "N_FREQ_BAND= 2PT4GHZ", "N_PPDU_TYPE= 40MHZ", "CHANNEL= 6,1"}));
  const auto sent = Commands();
  // The file's "6,1" goes out with an explicit plus, "6,+1".
  EXPECT_NE(std::find(sent.begin(), sent.end(), "MEASCFG 1,CHANNELNUM,6,+1"), sent.end());
  // The band 2PT4GHZ also chooses the panel's 2.4 GHz 802.11n entry.
  EXPECT_TRUE(Has_Line(log, "standard 802.11n (2.4 GHz)"));
}

TEST_F(Settings_File_Test, KeysTheFileLacksStayAtThePresetValues) {
  Load(File_Of({"WLANSTD= B", "NUMBER_OF_PACKETS= 250"}));
  // Loading a second file that lacks NUMBER_OF_PACKETS shows that each load starts from the preset
  // rather than from the previous load's 250.
  Load(File_Of({"WLANSTD= B"}));
  EXPECT_NE(Test_Config.Num_Packets, 250);
}

TEST_F(Settings_File_Test, GFileOnAnotherModelIsRefusedAfterThePreset) {
  // Any model other than the fixture's is enough for a G file to be refused.
  Link.Instrument_Identity = {"Tessaly", "KR2270A", "KR0123456", "11.20"};
  Load(File_Of({"WLANSTD= G", "CHANNEL= 11"}));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "The stored settings (802.11g) are not compatible with\nthis instrument and will not be loaded");
  const auto sent = Commands();
  // Unlike the files refused below, this refusal comes after the preset has already been sent,
  // while the file's channel is never sent.
  EXPECT_EQ(sent.front(), "SYSCFG RST");
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "MEASCFG 1,CHANNELNUM,11"), sent.end());
  EXPECT_EQ(log.back(), "hide");
}

struct Range_Case {
  const char* value;
  // When empty, no "range" entry may be logged at all.
  const char* chosen;  // "" for none
};

class Settings_File_Range : public Settings_File_Test, public ::testing::WithParamInterface<Range_Case> {};

TEST_P(Settings_File_Range, RangeModeChoosesItsPosition) {
  Load(File_Of({"WLANSTD= B", ("RANGE_MODE= " + std::string(GetParam().value)).c_str()}));
  // Only the first "range" entry counts.
  const auto chosen = std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("range "); });
  EXPECT_EQ(chosen == log.end() ? "" : *chosen, std::string(GetParam().chosen));
}

// A numbered range chooses its number minus one: "Range 1" gives 0 and "Range 3" gives 2, whatever
// follows the number; Auto Low gives 3, Auto High gives 4, and "Manual" chooses nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Settings_File_Range,
                         ::testing::Values(Range_Case{"Range 1 (0 to 30 dBm)", "range 0"},
                                           Range_Case{"Range 3 (-40 to -10 dBm)", "range 2"},
                                           Range_Case{"Auto Range Low (-20 to 30 dBm)", "range 3"},
                                           Range_Case{"Auto Range High (-60 to 10 dBm)", "range 4"},
                                           Range_Case{"Range 1 Low (0 to 30 dBm)", "range 0"},
                                           Range_Case{"Manual", ""}),
    [](const auto& info) { return Case_Name(info.param.value); });

// ---- Loading without the instrument -------------------------------------------------

TEST_F(Settings_File_Test, SaveThenLoadWithoutInstrumentRestoresTheRecord) {
  // Without an instrument the load must only fill the record and panel and send nothing.
  Link.Instrument_Connected = false;
  Test_Config.Channel = 11;
  Test_Config.Power_Level = -62.5f;
  Test_Config.DUT_MAC_Address = "00A0C6112233";
  Test_Config.Packet_Length = 512;
  Test_Config.Meas_Mode = 2;
  Test_Config.Country_Info[1] = {20.0f, 36, 4};
  Test_Config.Base_Subnet_Mask = "255.255.0.0";
  Test_Config.Gate2_Stop = 0.25f;
  ASSERT_TRUE(Save_Settings_File(path, panel));
  const Test_Configuration saved = Test_Config;
  // A default-constructed record makes every compared field depend on the file, not on values left
  // from before the save.
  Test_Config = Test_Configuration{};
  // Empties the wire log, so the commands the save may have sent are not counted as the load's.
  Clear_Traffic();
  Load_Settings_File(path, panel);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Join(Test_Config.Channel, Test_Config.Power_Level, Test_Config.DUT_MAC_Address, Test_Config.Packet_Length,
                 Test_Config.Meas_Mode, Test_Config.Country_Info[1].First_Channel,
                 Test_Config.Country_Info[1].Max_Tx_Power, Test_Config.Country_Info[1].Number_Of_Channels,
                 Test_Config.Base_Subnet_Mask, Test_Config.Gate2_Stop),
            Join(saved.Channel, saved.Power_Level, saved.DUT_MAC_Address, saved.Packet_Length, saved.Meas_Mode,
                 saved.Country_Info[1].First_Channel, saved.Country_Info[1].Max_Tx_Power,
                 saved.Country_Info[1].Number_Of_Channels, saved.Base_Subnet_Mask, saved.Gate2_Stop));
  // The panel boxes get the loaded values too, not just the record.
  EXPECT_EQ(display.Shown(Box_Id::PowerLevel_0), "-62.5");
  EXPECT_EQ(display.Shown(Box_Id::Pktlength_1), "512");
}

TEST_F(Settings_File_Test, TightMeasModeAndThreePartCountryLineWithoutInstrument) {
  Link.Instrument_Connected = false;
  // "MEAS_MODE=TXMODE" without a space still reads as 2; "1,36,20" has three fields where four are
  // expected, and "7,1,2,3" names band 7; neither brings a warning.
  Load(File_Of({"WLANSTD= B", "MEAS_MODE=TXMODE", "COUNTRY_INFO= 1,36,20", "COUNTRY_INFO= 7,1,2,3"}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Test_Config.Meas_Mode, 2);
  // The three-field line is not taken: band 1's first channel stays 0.
  EXPECT_EQ(Test_Config.Country_Info[1].First_Channel, 0);
}

// Files saved in either locale, by this release or an earlier one, load in either:
// a value holding one number takes either separator, and a key whose value holds
// several fields splits them by its own form.
TEST_F(Settings_File_Test, FilesLoadWhateverLocaleTheyWereSavedIn) {
  // POWER uses a comma, PRE-TRIGGER a point; "1,36,17,5,8" has five fields, read as band 1, first
  // channel 36, power 17,5 and 8 channels, while "2,100,16.0,11" is the point form with four.
  const std::string file = File_Of({"WLANSTD= N", "N_FREQ_BAND= 2PT4GHZ", "CHANNEL= 6,1", "POWER= -45,5",
                                    "PRE-TRIGGER= -0.05", "TRIGGER_THRESHOLD= -12,5", "COUNTRY_INFO= 1,36,17,5,8",
                                    "COUNTRY_INFO= 2,100,16.0,11"});
  for (const char* separator : {".", ","}) {
    SCOPED_TRACE(separator);
    // Set on each pass, because the record and the connection must start the same for both
    // separators.
    Link.Instrument_Connected = false;
    App.Decimal_Separator = separator;
    Test_Config = Test_Configuration{};
    Load(file);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Join(Test_Config.Channel, Test_Config.Secondary_Channel, Test_Config.Power_Level,
                   Test_Config.Capture_Pretrigger, Test_Config.Country_Info[1].First_Channel,
                   Test_Config.Country_Info[1].Number_Of_Channels, Test_Config.Country_Info[2].Max_Tx_Power),
              Join(6, 1, -45.5f, -0.05f, 36, 8, 16.0f));
    // The panel shows each number in the user's form.
    const std::string point = separator;
    // The same file shows "-45.5" with a point separator and "-45,5" with a comma.
    EXPECT_EQ(display.Shown(Box_Id::PowerLevel_0), "-45" + point + "5");
    EXPECT_EQ(display.Shown(Box_Id::TrigThresh), "-12" + point + "5");
  }
}

TEST_F(Settings_File_Test, CommaLocaleFileSentToTheInstrumentWithAPoint) {
  App.Decimal_Separator = ".";
  // The user's point separator does not stop a comma-form file from loading.
  Load(File_Of({"WLANSTD= B", "POWER= -45,5", "PRE-TRIGGER= -0,05"}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Has_Line(Commands(), "MEASCFG 1,TXPWR,-45.5")) << ::testing::PrintToString(Commands());
  // The file's pretrigger -0.05 goes out as -0.00005, a thousandth of the file value, written with
  // a point.
  EXPECT_TRUE(Has_Line(Commands(), "MEASCFG 1,PRETRG,-0.00005")) << ::testing::PrintToString(Commands());
}

// ---- Files refused ----------------------------------------------------------------------

struct Bad_Case {
  const char* name;
  // Raw file bytes, which may hold zero bytes or lack a final line end.
  std::string text;
};

void PrintTo(const Bad_Case& c, std::ostream* out) { *out << c.name; }

class Settings_File_Refused : public Settings_File_Test, public ::testing::WithParamInterface<Bad_Case> {};

TEST_P(Settings_File_Refused, IsRefusedBeforeAnythingIsSentOrChanged) {
  // Channel 3 stands out from the preset, so any change to the record during the refused load
  // would show here.
  Test_Config.Channel = 3;
  Load(GetParam().text);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, "The stored settings are invalid");
  EXPECT_EQ(link.ui->messages[0].title, "Load Settings Warning");
  // No commands at all: these files are refused before the preset, unlike the G file on another
  // model.
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Test_Config.Channel, 3);
  EXPECT_EQ(log.back(), "hide");
  // Even a refused load leaves the panel enabled and the progress hidden.
  EXPECT_TRUE(Has_Line(log, "panel on"));
  EXPECT_EQ(link.ui->busy_depth, 0);
}

// A single comma in a number is taken, but "-45,5.5" with both separators is not; the truncated
// case ends in "CHANNEL" with neither "=" nor line end; 2 << 20 is 2097152 bytes of 'x'; and the
// explicit length 16 keeps the bytes after the embedded zeros, which a plain char pointer would
// cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, Settings_File_Refused,
    ::testing::Values(Bad_Case{"Empty", ""}, Bad_Case{"NoStandardLine", File_Of({"CHANNEL= 6", "POWER= -50"})},
                      Bad_Case{"UnknownStandard", File_Of({"WLANSTD= Q", "CHANNEL= 6"})},
                      Bad_Case{"LineWithoutEquals", File_Of({"WLANSTD= B", "CHANNEL 6"})},
                      Bad_Case{"UnreadableNumber", File_Of({"WLANSTD= B", "POWER= loud"})},
                      Bad_Case{"NumberWithTwoSeparators", File_Of({"WLANSTD= B", "TESTMODE= DIRECT", "CHANNEL= 11",
                                                                   "POWER= -45,5.5"})},
                      Bad_Case{"UnreadableWholeNumber", File_Of({"WLANSTD= B", "NUMBER_OF_PACKETS= many"})},
                      Bad_Case{"ChannelWithThreeParts", File_Of({"WLANSTD= B", "CHANNEL= 6,1,1"})},
                      Bad_Case{"AddressWithoutMask", File_Of({"WLANSTD= B", "BASEMASK= 192.0.0.1"})},
                      Bad_Case{"CountryPowerUnreadable", File_Of({"WLANSTD= B", "COUNTRY_INFO= 0,1,high,11"})},
                      // Values that would carry another command to the instrument.
                      Bad_Case{"SSIDWithCommand", File_Of({"WLANSTD= B", "SSID= lab;*RST"})},
                      Bad_Case{"MACWithCommand", File_Of({"WLANSTD= B", "MACADDR= 001122;SYSCFG SIMEVIL"})},
                      Bad_Case{"TestModeWithCommand", File_Of({"WLANSTD= B", "TESTMODE= Network;*RST"})},
                      Bad_Case{"DUTAddressWithCommand", File_Of({"WLANSTD= B", "DUTIPADDR= 1.2.3.4;*RST"})},
                      Bad_Case{"MaskWithCommand", File_Of({"WLANSTD= B", "BASEMASK= 192.0.0.1#255.255.255.0;*RST"})},
                      Bad_Case{"CountryCodeWithSeparator", File_Of({"WLANSTD= B", "COUNTRY_INFO_REGION= U;X"})},
                      Bad_Case{"WordWithCommand", File_Of({"WLANSTD= B", "SIGGEN_MODE=CW;*RST"})},
                      Bad_Case{"WordNotOfTheSetting", File_Of({"WLANSTD= N", "N_PPDU_FORMAT= HTXX"})},
                      Bad_Case{"SSIDWithControlCharacter", File_Of({"WLANSTD= B", "SSID= lab\x1b"})},
                      Bad_Case{"MACTooShort", File_Of({"WLANSTD= B", "MACADDR= 00112233445"})},
                      Bad_Case{"TruncatedAfterStandard", "WLANSTD= B\r\nPOWER= -4"
                                                         "\r\nCHANNEL"},
                      Bad_Case{"FarTooLarge", "WLANSTD= B\r\n" + std::string(2 << 20, 'x')},
                      Bad_Case{"NotASettingsFile", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings_File_Test, MissingFileIsRefusedWithTheSameWarning) {
  Clear_Traffic();
  // A path with no file behind it gets the same warning as a file with bad content.
  Load_Settings_File(dir.filePath("nothing-here.qvs").toStdString(), panel);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "The stored settings are invalid");
  EXPECT_TRUE(Commands().empty());
}

}  // namespace

namespace {

// Records what the file dialogs were asked, and answers as a cancel.
class Dialog_Recorder : public Scripted_Ui_Services {
 public:
  // The empty return is how a cancelled dialog answers; only the title and filter are recorded.
  std::string Open_File_Dialog(const std::string& title, const std::string&, const std::string& filter) override {
    asked.push_back("open " + title + "|" + filter);
    return {};
  }
  std::string Save_File_Dialog(const std::string& title, const std::string&, const std::string& filter) override {
    asked.push_back("save " + title + "|" + filter);
    return {};
  }
  // One entry per dialog opened, in the order the menu handlers asked.
  std::vector<std::string> asked;
};

TEST_F(Settings_File_Test, MenuEntriesAskForQvsFilesAndACancelEndsQuietly) {
  TestSetupForm form;
  auto recorder = std::make_unique<Dialog_Recorder>();
  // The raw pointer is taken before ownership moves into the installed services and stays usable
  // while they are installed.
  Dialog_Recorder* dialogs = recorder.get();
  // The previous services come back here and are put back at the end; the checks in between are
  // EXPECTs only, so that line always runs.
  auto previous = Install_Ui_Services(std::move(recorder));
  Clear_Traffic();
  MenuFileSaveSettings_Click(form);
  MenuFileLoadSettings_Click(form);
  EXPECT_EQ(dialogs->asked, (std::vector<std::string>{"save Save settings|QVS (Quorvel settings)(*.qvs)",
                                                      "open Load settings|QVS (Quorvel settings)(*.qvs)"}));
  // `messages` belongs to the scripted base services; empty means a cancel shows nothing.
  EXPECT_TRUE(dialogs->messages.empty());
  // Not even a query goes out when both dialogs are cancelled.
  EXPECT_TRUE(link.Wire().empty());
  // No progress dialog is left behind on the form.
  EXPECT_EQ(form.findChild<QDialog*>("frmLoadProgress"), nullptr);
  Install_Ui_Services(std::move(previous));
}

TEST_F(Settings_File_Test, FolderInsteadOfAFileIsRefused) {
  Clear_Traffic();
  // A folder path is refused like a bad file, before anything is sent.
  Load_Settings_File(dir.path().toStdString(), panel);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "The stored settings are invalid");
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
