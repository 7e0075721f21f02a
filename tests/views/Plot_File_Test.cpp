#include "config/Globals.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Test_Files.h"
#include "views/Plot_File_IO.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Plot_File;

// Resets App before and after each test, so a separator set by one test never reaches the next.
class Plot_File_Fixture : public ::testing::Test {
 protected:
  void SetUp() override { App = App_State{}; }
  void TearDown() override { App = App_State{}; }

  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  std::string Write(const char* name, const std::string& text) const { return Write_Test_File(dir.filePath(name), text); }
  static std::string Read(const std::string& path) { return Read_Test_File(path); }

  QTemporaryDir dir;
  Scripted_Ui_Scope ui;
};

// A power profile body as the view writes it: start, end, count, then time and power.
struct Profile {
  // Start and end times of the trace. Only the powers are kept in points.
  float start = 0, end = 0;
  std::vector<float> points;
};

void Write_Profile(Writer& w, const Profile& p) {
  const auto n = static_cast<std::int32_t>(p.points.size());
  w.Fields({w.Number(p.start)});
  w.Fields({w.Number(p.end)});
  w.Fields({w.Number(n)});
  const float step = (p.end - p.start) / static_cast<float>(n - 1);
  for (std::int32_t i = 0; i < n; ++i) w.Fields({w.Number(p.start + static_cast<float>(i) * step), w.Number(p.points[static_cast<std::size_t>(i)])});
}

// Any failure returns false, and Load then reports the generic message. The count must lie from 1
// to 3404, so a huge count is refused before a single point line is read.
bool Read_Profile(Reader& r, Profile& p) {
  const auto start = r.Number_Line(), end = r.Number_Line(), n = r.Number_Line();
  if (!start || !end || !n || *n < 1 || *n > 3404) return false;
  p = Profile{static_cast<float>(*start), static_cast<float>(*end), {}};
  for (int i = 0; i < static_cast<int>(*n); ++i) {
    // Each point line must hold two fields. The time in field 0 is read but not kept.
    const auto fields = r.Field_Line(2);
    if (!fields) return false;
    const auto value = r.Number((*fields)[1]);
    if (!value) return false;
    p.points.push_back(static_cast<float>(*value));
  }
  return true;
}

class Round_Trip_Test : public Plot_File_Fixture, public ::testing::WithParamInterface<const char*> {};

// The saved values include 1/3 and -60.000004f, which need every digit to survive. Exact float
// equality after loading shows the written text loses nothing under ".", "," and "'".
TEST_P(Round_Trip_Test, SavedProfileLoadsBackBitForBit) {
  App.Decimal_Separator = GetParam();
  const Profile saved{-0.1f, 0.4f, {-47.2f, -3.9f, 1.0f / 3.0f, -60.000004f, 12.5f}};
  ASSERT_TRUE(Save(Path("p.csv"), Plot_Kind::Power_Profile, [&](Writer& w) { Write_Profile(w, saved); },
                   "Power plot file load"));
  Profile loaded;
  EXPECT_EQ(Load(Path("p.csv"), Trace_Window::PowProfile, [&](Reader& r) { return Read_Profile(r, loaded); }), 0);
  EXPECT_EQ(loaded.start, saved.start);
  EXPECT_EQ(loaded.end, saved.end);
  EXPECT_EQ(loaded.points, saved.points);
  EXPECT_TRUE(ui->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Separators, Round_Trip_Test, ::testing::Values(".", ",", "'"),
                         [](const auto& info) {
                           const std::string separator = info.param;
                           return separator == "." ? "point" : separator == "," ? "comma" : "apostrophe";
                         });

// The exact bytes of the envelope: the keyword line, then body lines, each with its trailing comma
// and CRLF.
TEST_F(Plot_File_Fixture, EnvelopeBytes) {
  App.Decimal_Separator = ",";  // would collide with the field separator: files get "."
  ASSERT_TRUE(Save(Path("p.csv"), Plot_Kind::Power_Profile,
                   [](Writer& w) { Write_Profile(w, {-0.1f, 0.4f, {-47.25f, 1.0f}}); }, "t"));
  EXPECT_EQ(Read(Path("p.csv")), "POWER_PROFILE_DATA,\r\n-0.1,\r\n0.4,\r\n2,\r\n-0.1,-47.25,\r\n0.4,1,\r\n");
  // A separator other than "," goes into the file as it is: 2.5 becomes "2;5".
  App.Decimal_Separator = ";";
  ASSERT_TRUE(Save(Path("f.csv"), Plot_Kind::Spectral_Flatness, [](Writer& w) { w.Fields({w.Number(2.5)}); }, "t",
                   Flatness_Keyword("OFDM")));
  EXPECT_EQ(Read(Path("f.csv")), "SPECTRAL_FLATNESS_DATA (Sig Type: OFDM),\r\n2;5,\r\n");
}

// line is the whole first line of the file; expected is the route the window must take for it.
struct Route_Case {
  const char* line;
  Trace_Window window;
  Route expected;
};

class Routing_Test : public Plot_File_Fixture, public ::testing::WithParamInterface<Route_Case> {};

// Own means the body callback runs and the load returns 0 with no message. Any other route returns
// -1 before the body is read, with exactly one message: the route's text under the window's load
// title, with no icon.
TEST_P(Routing_Test, FirstLineIsLoadedOrRoutedUnderTheWindowsTitle) {
  const auto& c = GetParam();
  bool body_read = false;
  const int result = Load(Write("x.csv", std::string(c.line) + "\r\n1,\r\n"), c.window, [&](Reader&) {
    body_read = true;
    return true;
  });
  if (c.expected == Route::Own) {
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(body_read);
    EXPECT_TRUE(ui->messages.empty());
    return;
  }
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(body_read);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, Route_Text(c.expected));
  EXPECT_EQ(ui->messages[0].title, Load_Title(c.window));
  EXPECT_EQ(ui->messages[0].icon, Msg_Icon::None);
}

constexpr Trace_Window PP = Trace_Window::PowProfile, SP = Trace_Window::Spectral_Profiles,
                       CC = Trace_Window::CCDF_Profiles, PS = Trace_Window::PER_Plot,
                       PT = Trace_Window::PER_vsTimePlot;

// One row per first line, with one route per window, expanded into 16 × 5 = 80 cases. Matching is
// exact: a trailing space, lower case or an empty line all route to M8. The PER search window owns
// any line ending in "_SEARCH_DATA" in this table, even without a comma. EVM, flatness and IQ
// files are M8 in all five windows.
std::vector<Route_Case> Route_Table() {
  using enum Route;
  struct Row {
    const char* line;
    Route pp, sp, cc, ps, pt;
  };
  const Row rows[] = {
      {"POWER_PROFILE_DATA,", Own, M1, M1, M1, M1},
      {"SPECTRAL_PROFILE_DATA,", M2, Own, M2, M2, M2},
      {"CCDF_PROFILE_DATA,", M3, M3, Own, M3, M3},
      {"FREQ_PROFILE_DATA,", M4, M4, M4, M4, M4},
      {"PER_SEARCH_DATA,", M5, M5, M6, Own, M8},
      {"FRR_SEARCH_DATA,", M8, M8, M7, Own, M8},
      {"PER_vsTIME_DATA,", M8, M8, M8, M8, Own},
      {"FRR_vsTIME_DATA,", M8, M8, M8, M8, Own},
      {"EVMCHAN,", M8, M8, M8, M8, M8},
      {"EVMTIME,", M8, M8, M8, M8, M8},
      {"SPECTRAL_FLATNESS_DATA (Sig Type: OFDM),", M8, M8, M8, M8, M8},
      {"IQ_CONSTELLATION_DATA,", M8, M8, M8, M8, M8},
      {"POWER_PROFILE_DATA, ", M8, M8, M8, M8, M8},
      {"power_profile_data,", M8, M8, M8, M8, M8},
      {"", M8, M8, M8, M8, M8},
      {"XX_SEARCH_DATA", M8, M8, M8, Own, M8},
  };
  std::vector<Route_Case> cases;
  for (const Row& r : rows)
    for (const auto& [window, route] :
         {std::pair{PP, r.pp}, std::pair{SP, r.sp}, std::pair{CC, r.cc}, std::pair{PS, r.ps}, std::pair{PT, r.pt}})
      cases.push_back({r.line, window, route});
  return cases;
}

// Builds each case name from the line, the window and the route. The arrays are indexed by enum
// value, so their order must follow the two enums.
std::string Route_Case_Name(const ::testing::TestParamInfo<Route_Case>& info) {
  static const char* const windows[] = {"PowProfile", "Spectral_Profiles", "CCDF_Profiles", "PER_Plot",
                                        "PER_vsTimePlot"};
  static const char* const routes[] = {"Own", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};
  const auto& c = info.param;
  return Case_Name(c.line, "in", windows[static_cast<int>(c.window)], routes[static_cast<int>(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(Table, Routing_Test, ::testing::ValuesIn(Route_Table()), Route_Case_Name);

// Files in the field carry these bytes on line 1; a change here orphans them.
TEST(Keyword_Test, FirstLinesAsWritten) {
  const std::pair<Plot_Kind, const char*> frozen[] = {
      {Plot_Kind::Power_Profile, "POWER_PROFILE_DATA,"},   {Plot_Kind::Spectral_Profile, "SPECTRAL_PROFILE_DATA,"},
      {Plot_Kind::CCDF_Profile, "CCDF_PROFILE_DATA,"},     {Plot_Kind::EVM_Chan, "EVMCHAN,"},
      {Plot_Kind::EVM_Time, "EVMTIME,"},                   {Plot_Kind::IQ_Constellation, "IQ_CONSTELLATION_DATA,"},
      {Plot_Kind::PER_Search, "PER_SEARCH_DATA,"},         {Plot_Kind::FRR_Search, "FRR_SEARCH_DATA,"},
      {Plot_Kind::PER_vs_Time, "PER_vsTIME_DATA,"},        {Plot_Kind::FRR_vs_Time, "FRR_vsTIME_DATA,"},
      {Plot_Kind::Freq_Profile, "FREQ_PROFILE_DATA,"}};
  // The keyword each kind writes must match the frozen bytes, and the kind must accept its own
  // line.
  for (const auto& [kind, line] : frozen) {
    EXPECT_EQ(Keyword_Of(kind).Line, line);
    EXPECT_TRUE(Accepts(kind, line)) << line;
  }
  EXPECT_EQ(Flatness_Keyword("DSSS"), "SPECTRAL_FLATNESS_DATA (Sig Type: DSSS),");
  // IQ constellation files are read with "." and CCDF files with the user's separator.
  EXPECT_EQ(Reading_Of(Plot_Kind::IQ_Constellation), Number_Reading::Dot);
  EXPECT_EQ(Reading_Of(Plot_Kind::CCDF_Profile), Number_Reading::User);
}

// The receiver windows' titles change with PER (true) or FRR (false).
TEST(Routing_Titles_Test, ReceiverTitlesFollowTheMeasurementType) {
  EXPECT_EQ(Load_Title(Trace_Window::PER_Plot, false), "FRR Sensitivity Search file load");
  EXPECT_EQ(Load_Title(Trace_Window::PER_vsTimePlot, true), "PER Fixed Level file load");
  EXPECT_EQ(Load_Title(Trace_Window::PER_vsTimePlot, false), "FRR Fixed Level file load");
}

struct Bad_File_Case {
  const char* name;
  const char* content;
};

class Bad_File_Test : public Plot_File_Fixture, public ::testing::WithParamInterface<Bad_File_Case> {};

// Whatever the body holds, the load fails with M8 under the window's title.
TEST_P(Bad_File_Test, BadBodyGivesTheGenericMessage) {
  Profile loaded;
  const auto path = Write("bad.csv", GetParam().content);
  EXPECT_EQ(Load(path, Trace_Window::PowProfile, [&](Reader& r) { return Read_Profile(r, loaded); }), -1);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Incompatible or erroneous file data.");
  EXPECT_EQ(ui->messages[0].title, "Power plot file load");
}

INSTANTIATE_TEST_SUITE_P(
    Files, Bad_File_Test,
    ::testing::Values(Bad_File_Case{"CountNotANumber", "POWER_PROFILE_DATA,\r\n0,\r\n1,\r\nabc,\r\n0,1,\r\n"},
                      Bad_File_Case{"Empty", ""}, Bad_File_Case{"OnlyKeyword", "POWER_PROFILE_DATA,\r\n"},
                      Bad_File_Case{"Truncated", "POWER_PROFILE_DATA,\r\n0,\r\n1,\r\n3,\r\n0,-5,\r\n0.5,-6,\r\n"},
                      Bad_File_Case{"TooFewFields", "POWER_PROFILE_DATA,\r\n0,\r\n1,\r\n2,\r\n0,-5,\r\n0.5\r\n"},
                      Bad_File_Case{"PointNotANumber", "POWER_PROFILE_DATA,\r\n0,\r\n1,\r\n2,\r\n0,-5,\r\n1,x,\r\n"},
                      Bad_File_Case{"HugeCount", "POWER_PROFILE_DATA,\r\n0,\r\n1,\r\n99999999,\r\n"},
                      Bad_File_Case{"Binary", "\x89PNG\r\n\x1a\n\0\0\0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Plot_File_Fixture, LineEndsOtherThanCrLfAndMissingTrailingCommasRead) {
  Profile loaded;
  // The file mixes LF endings and lines without a trailing comma.
  const auto path = Write("lf.csv", "POWER_PROFILE_DATA,\n-0.1\n0.4,\n2,\n-0.1,-5\n0.4,-6,\n");
  EXPECT_EQ(Load(path, Trace_Window::PowProfile, [&](Reader& r) {
              EXPECT_EQ(r.First_Line(), "POWER_PROFILE_DATA,");
              // Line_Number reaches 6 after the keyword line and the five body lines, so no line
              // was skipped or merged. First_Line keeps the keyword's comma.
              return Read_Profile(r, loaded) && r.Line_Number() == 6;
            }), 0);
  EXPECT_EQ(loaded.start, -0.1f);  // "-0.1" without its comma keeps its last digit
  EXPECT_EQ(loaded.points, (std::vector<float>{-5.0f, -6.0f}));
}

TEST_F(Plot_File_Fixture, MissingFileIsReportedNotLoaded) {
  // A file that does not exist loads nothing and raises one message titled for the CCDF window.
  EXPECT_EQ(Load(Path("none.csv"), Trace_Window::CCDF_Profiles, [](Reader&) { return true; }), -1);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].title, "CCDF plot file load");
}

TEST_F(Plot_File_Fixture, UnwritableSaveIsReportedNotClaimed) {
  // Save returns false for a path in a folder that does not exist. Its message uses the title
  // given to Save.
  EXPECT_FALSE(Save(Path("no/such/folder/p.csv"), Plot_Kind::CCDF_Profile, [](Writer&) {}, "CCDF plot file load"));
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].title, "CCDF plot file load");
}

struct Refusal_Case {
  Plot_Kind kind;
  const char* line;
  // The text Load_Own must show; nullptr means the file loads.
  const char* refusal;  // nullptr: accepted
};

class Refusal_Test : public Plot_File_Fixture, public ::testing::WithParamInterface<Refusal_Case> {};

TEST_P(Refusal_Test, OtherWindowsOnlyRefuseForeignFiles) {
  const auto& c = GetParam();
  // The body "1.5,2" checks that a file accepted by Load_Own is read on.
  const int result = Load_Own(Write("o.csv", std::string(c.line) + "\r\n1.5,2\r\n"), c.kind, [](Reader& r) {
    const auto value = r.Number_Line();  // read with ".", up to the comma
    return value && *value == 1.5;
  });
  if (!c.refusal) {
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ui->messages.empty());
    return;
  }
  EXPECT_EQ(result, -1);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, c.refusal);
  // Load_Own refusals share one title and carry a warning icon, unlike Load's routed messages.
  EXPECT_EQ(ui->messages[0].title, "Load CSV File");
  EXPECT_EQ(ui->messages[0].icon, Msg_Icon::Warning);
}

// A line with text around the keyword, a keyword without its comma, and a flatness line for
// another signal type all load. A line of another kind, or an empty line, is refused.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Refusal_Test,
    ::testing::Values(Refusal_Case{Plot_Kind::EVM_Time, "IQ_CONSTELLATION_DATA,", "This is not an EVM vs Symbol data file"},
                      Refusal_Case{Plot_Kind::EVM_Chan, "EVMTIME,", "This is not an EVM vs Sub-Carrier data file"},
                      Refusal_Case{Plot_Kind::Spectral_Flatness, "SPECTRAL_PROFILE_DATA,",
                                   "This is not a Spectral Flatness Results data file"},
                      Refusal_Case{Plot_Kind::IQ_Constellation, "", "This is not an IQ Constellation data file"},
                      Refusal_Case{Plot_Kind::EVM_Chan, "xEVMCHAN,y", nullptr},
                      Refusal_Case{Plot_Kind::Spectral_Flatness, "SPECTRAL_FLATNESS_DATA (Sig Type: DSSS),", nullptr},
                      Refusal_Case{Plot_Kind::IQ_Constellation, "IQ_CONSTELLATION_DATA", nullptr}),
    [](const auto& info) { return Case_Name(info.param.refusal ? "refused" : "loads", info.param.line); });

}  // namespace
