// The receiver plots as the user reads them: cursors A and B and their readout
// table, the plot files written and read back, and the files a plot refuses.
#include "config/Globals.h"
#include "link/Link_State.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Test_Files.h"
#include "views/PER_Cursors.h"
#include "views/PER_Graph.h"
#include "views/Readout_Grid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text of one cursor's readout row, in table columns 1 to 4: position, position difference,
// value and value difference.
struct Readouts {
  std::string position, position_difference, value, value_difference;
};

// Fixture shared by every receiver plot test. Files go to a temporary folder, and the scripted UI
// scope holds the messages shown and the answers a file dialog returns.
class PER_Graph_Test : public ::testing::Test {
 protected:
  // Both globals are reset so that one test's separator or running state never leaks into the
  // next. The "." separator fixes the expected strings below.
  void SetUp() override {
    App = App_State{};
    App.Decimal_Separator = ".";
    ::Run = Run_Control{};
  }
  // Leaves the default App state behind for suites run later in the same process.
  void TearDown() override { App = App_State{}; }

  // Sizes the widget before drawing the cursors, then enables them. The lock test below shows
  // readouts stay blank until Enable_Cursors runs.
  static void Show(PER_Graph& graph) {
    graph.resize(600, 400);
    graph.Draw_Cursors();
    graph.Enable_Cursors();
  }
  // Row 0 of the marker table is the header, so cursor N reads row N+1.
  static Readouts Row(const PER_Graph& graph, int cursor) {
    const auto text = [&](int column) {
      return Readout_Grid::Text(graph.Marker_Table(), cursor + 1, column).toStdString();
    };
    return {text(1), text(2), text(3), text(4)};
  }
  // Header text is row 0, in the same columns that Row reads.
  static std::string Header(const PER_Graph& graph, int column) {
    return Readout_Grid::Text(graph.Marker_Table(), 0, column).toStdString();
  }
  // Turns a level in dBm into an x offset in the plot area and moves the cursor there. start and
  // stop must be the graph's own search range, or the x maps back to another level.
  static void Cursor_To_Level(PER_Graph& graph, int cursor, double level, float start, float stop) {
    graph.Move_Cursor(cursor, PER_Cursors::Search_X_Of(level, graph.Plot_Area().width(), start, stop));
  }
  // Sends a mouse event area_x pixels into the plot area, at its vertical centre. A release
  // reports no button held, while press and move report the given button, as a real drag does.
  void Mouse(PER_Graph& graph, QEvent::Type type, double area_x, Qt::MouseButton button = Qt::NoButton) {
    const QPointF at(graph.Plot_Area().left() + area_x, graph.Plot_Area().center().y());
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, graph.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&graph, &event);
  }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  // Returns the written file's path, ready for Load_CSV or a dialog answer.
  std::string Write(const char* name, const std::string& text) const { return Write_Test_File(dir.filePath(name), text); }
  static std::string Read(const std::string& path) { return Read_Test_File(path); }

  // Removed with its files when the fixture is destroyed.
  QTemporaryDir dir;
  Scripted_Ui_Scope ui;
};

// A downward search from -60 that ended at its threshold near -85.
struct Search_Case {
  const char* what;
  // Range ends in dBm: -60 to -100 searches down, -100 to -60 searches up.
  float start, stop;
  // Each point is (level in dBm, PER in %), in the order the search measured them.
  std::vector<QPointF> points;
  double level;
  Readouts expected;  // differences against cursor A at the start level
};

// Cursor B's readout is interpolated between the points that bracket its level. Between -72 (10%)
// and -73 (30%), -72.5 reads 20.000, and its distance from A at -60 reads 12.50. In the upward
// case, -95 between -100 (100) and -90 (50) reads 75.000. Its value difference against A's 100
// shows as 25.000, so differences read as magnitudes. With two points on -70, -75 interpolates
// from the later one (50) to -80 (90) and gives 70.
TEST_F(PER_Graph_Test, SearchCursorReadsTheInterpolatedResult) {
  // The search stopped at -85, short of its -100 stop, so levels past -85 have no result.
  const std::vector<QPointF> ended_early{{-60, 0}, {-72, 10}, {-73, 30}, {-85, 96}};
  const std::vector<Search_Case> cases{
      {"between two points", -60, -100, ended_early, -72.5, {"-72.50", "12.50", "20.000", "20.000"}},
      {"on a measured level", -60, -100, ended_early, -72, {"-72.00", "12.00", "10.000", "10.000"}},
      {"beyond the last measured level", -60, -100, ended_early, -95, {"", "", "", ""}},
      {"on the start level", -60, -100, ended_early, -60, {"-60.00", "0.00", "0.000", "0.000"}},
      {"on the stop level", -60, -100, {{-60, 0}, {-100, 100}}, -100, {"-100.00", "40.00", "100.000", "100.000"}},
      {"upward search", -100, -60, {{-100, 100}, {-90, 50}, {-80, 0}}, -95, {"-95.00", "5.00", "75.000", "25.000"}},
      {"a file starting beyond the cursor", -60, -100, {{-70, 5}, {-80, 50}}, -65, {"", "", "", ""}},
      {"neighbours sharing a level", -60, -100, {{-60, 0}, {-70, 10}, {-70, 50}, {-80, 90}}, -75,
       {"-75.00", "15.00", "70.000", "70.000"}},
  };
  for (const Search_Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh graph for each case, so points never pile up across cases.
    PER_Graph graph(PER_Graph::Kind::Search);
    graph.Set_Search_Range(c.start, c.stop, 95);
    for (const QPointF& point : c.points) graph.Add_Point(static_cast<float>(point.x()), static_cast<float>(point.y()));
    Show(graph);
    // A sits on the start level and B on the level under test, so B's differences are taken
    // against the start.
    Cursor_To_Level(graph, PER_Graph::Cursor_A, c.start, c.start, c.stop);
    Cursor_To_Level(graph, PER_Graph::Cursor_B, c.level, c.start, c.stop);
    const Readouts b = Row(graph, PER_Graph::Cursor_B);
    EXPECT_EQ(b.position, c.expected.position);
    EXPECT_EQ(b.value, c.expected.value);
    // A on the start level reads a value only where a point brackets it.
    const bool a_valid = !Row(graph, PER_Graph::Cursor_A).value.empty();
    // In the case whose file starts at -70, A at -60 reads nothing, and then both difference cells
    // stay empty.
    EXPECT_EQ(b.position_difference, a_valid ? c.expected.position_difference : "");
    EXPECT_EQ(b.value_difference, a_valid ? c.expected.value_difference : "");
    EXPECT_EQ(Row(graph, PER_Graph::Cursor_A).position_difference, b.position_difference);  // one cell for both
  }
}

// Column titles depend on the plot kind and on PER or FRR mode.
TEST_F(PER_Graph_Test, HeadersFollowThePlotAndTheMeasurementType) {
  PER_Graph search(PER_Graph::Kind::Search);
  PER_Graph history(PER_Graph::Kind::History);
  // false selects FRR. The search plot keeps its default, which the PER header shows is PER.
  history.Set_Meas_Type(false);
  // Difference columns carry the same title prefixed with the character 0x00F0.
  const std::string sign = QString(QChar(0x00F0)).toStdString();
  EXPECT_EQ(Header(search, 1), "Power (dBm)");
  EXPECT_EQ(Header(search, 2), sign + "Power (dBm)");
  EXPECT_EQ(Header(search, 3), "PER (%)");
  // On the history plot the position column counts measurements instead of power.
  EXPECT_EQ(Header(history, 1), "Meas No.");
  EXPECT_EQ(Header(history, 4), sign + "FRR (%)");
}

// A run in progress: the cursors stand still and read nothing until it ends.
TEST_F(PER_Graph_Test, CursorsAreLockedAndBlankWhileARunGoesOn) {
  PER_Graph graph(PER_Graph::Kind::Search);
  graph.Set_Search_Range(-60, -100, 95);
  graph.Add_Point(-60, 0);
  graph.Add_Point(-100, 100);
  graph.resize(600, 400);
  graph.Draw_Cursors();
  // Locks the cursors as a running test does, after they were drawn.
  graph.Disable_Cursors();
  const double a = graph.Lines()[PER_Graph::Cursor_A].X;
  // Hover, press, drag 100 px, release, starting on A's own line: enabled, this would move A.
  Mouse(graph, QEvent::MouseMove, a);
  Mouse(graph, QEvent::MouseButtonPress, a, Qt::LeftButton);
  Mouse(graph, QEvent::MouseMove, a + 100, Qt::LeftButton);
  Mouse(graph, QEvent::MouseButtonRelease, a + 100, Qt::LeftButton);
  EXPECT_EQ(graph.Lines()[PER_Graph::Cursor_A].X, a);
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_A).value, "");
  // Unlocking alone fills the readout; the cursor is not moved.
  graph.Enable_Cursors();
  EXPECT_NE(Row(graph, PER_Graph::Cursor_A).value, "");
}

// The pointer grabs a cursor a few pixels off its line, not further; the history
// cursor lands on whole slots, and two on one slot are one line reading "A&B".
TEST_F(PER_Graph_Test, HistoryCursorSnapsToSlotsAndSharesOne) {
  // Slot i holds i/2, so slot 100 (index 99) holds 49.5.
  PER_Graph graph(PER_Graph::Kind::History);
  std::vector<float> values(100);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) / 2.0f;
  graph.Set_History(values, 100, 31);  // measurements 31 to 130
  Show(graph);
  const double width = graph.Plot_Area().width();
  const double a = graph.Lines()[PER_Graph::Cursor_A].X;
  // Measurement number = first number + slot - 1, so slot 25 is 31 + 24 = 55.
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_A).position, "55");  // slot 25 of 100

  const double far = a + 6.0;  // beyond the 50-twip zone
  Mouse(graph, QEvent::MouseMove, far);
  Mouse(graph, QEvent::MouseButtonPress, far, Qt::LeftButton);
  // The press 6 px off does not grab A, so the drag after it leaves A where it was.
  Mouse(graph, QEvent::MouseMove, far + 40, Qt::LeftButton);
  Mouse(graph, QEvent::MouseButtonRelease, far + 40, Qt::LeftButton);
  EXPECT_EQ(graph.Lines()[PER_Graph::Cursor_A].X, a);

  // 2 px off is close enough: A is grabbed and dragged to the right edge.
  const double near = a + 2.0;
  Mouse(graph, QEvent::MouseMove, near);
  Mouse(graph, QEvent::MouseButtonPress, near, Qt::LeftButton);
  Mouse(graph, QEvent::MouseMove, width - 1.0, Qt::LeftButton);
  Mouse(graph, QEvent::MouseButtonRelease, width - 1.0, Qt::LeftButton);
  // The release point snaps to the x of slot 100, not to the pixel where the pointer stopped.
  EXPECT_EQ(graph.Lines()[PER_Graph::Cursor_A].X, PER_Cursors::History_X_Of(100, width, 100));
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_A).position, "130");  // the last slot is the latest measurement
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_A).value, "49.500");

  // 0.4 px off slot 100 still snaps to slot 100, so A and B share one slot and both differences
  // are zero.
  graph.Move_Cursor(PER_Graph::Cursor_B, PER_Cursors::History_X_Of(100, width, 100) + 0.4);
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_B).position, "130");
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_B).position_difference, "0");
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_B).value_difference, "0.000");
  // One dotted line in the marker colour, with the shared label over it.
  const QImage image = graph.grab().toImage();
  const QRect area = graph.Plot_Area();
  // Counts the plot-area columns that hold any marker-coloured pixel. Two lines on one slot must
  // be drawn as a single column.
  int columns_with_marker = 0;
  for (int x = area.left(); x <= area.right(); ++x) {
    bool marker = false;
    for (int y = area.top(); y <= area.bottom() && !marker; ++y) marker = image.pixelColor(x, y) == Marker_Colour;
    columns_with_marker += marker;
  }
  EXPECT_EQ(columns_with_marker, 1);
  // The shared label is looked for above the plot area, in its last 30 columns, where slot 100's
  // line stands.
  int label_pixels = 0;
  for (int y = 0; y < area.top(); ++y)
    for (int x = area.right() - 30; x <= area.right(); ++x) label_pixels += image.pixelColor(x, y) == Marker_Colour;
  EXPECT_GT(label_pixels, 0);

  // A slot past the history's end holds no result.
  graph.Set_History({1.0f, 2.0f}, 100, 1);
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_A).value, "");
  // Slot 2 is the last slot that holds a result: measurement 2, value 2.0.
  graph.Move_Cursor(PER_Graph::Cursor_B, PER_Cursors::History_X_Of(2, width, 100));
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_B).position, "2");
  EXPECT_EQ(Row(graph, PER_Graph::Cursor_B).value, "2.000");
}

// The search file is written the same way whatever the user's decimal separator, then read back
// under that separator.
TEST_F(PER_Graph_Test, SearchFileRoundTripsAndRedrawsItsOwnAxis) {
  Test_Config = Test_Configuration{};
  // Loading a file must not overwrite the range the settings panel holds for the next search.
  const float config_start = Test_Config.PER_Search_Start, config_stop = Test_Config.PER_Search_Stop;
  for (const char* separator : {".", ","}) {
    SCOPED_TRACE(separator);
    App.Decimal_Separator = separator;
    PER_Graph saved(PER_Graph::Kind::Search);
    saved.Set_Search_Range(-100, -70.5f, 95);
    for (const QPointF& point : std::vector<QPointF>{{-100, 100}, {-90.5, 15.4f}, {-80, 0}})
      saved.Add_Point(static_cast<float>(point.x()), static_cast<float>(point.y()));
    ASSERT_TRUE(saved.Save_Plot_File(Path("search.csv")));
    // Keyword, start, stop, point count, then one (level, PER) line per point. Every line ends in
    // "," and CRLF, and numbers use "." even when the separator is ",".
    EXPECT_EQ(Read(Path("search.csv")),
              "PER_SEARCH_DATA,\r\n-100,\r\n-70.5,\r\n3,\r\n-100,100,\r\n-90.5,15.4,\r\n-80,0,\r\n");

    PER_Graph loaded(PER_Graph::Kind::Search);
    loaded.resize(600, 400);
    // 0 means loaded.
    EXPECT_EQ(loaded.Load_CSV(Path("search.csv")), 0);
    EXPECT_EQ(loaded.Points(), saved.Points());
    // The first and last X tick labels come from the file's range, not from the configuration.
    EXPECT_EQ(loaded.Axes().X.front().Text, "-100");
    EXPECT_EQ(loaded.Axes().X.back().Text, "-70.5");
    // Loaded plots can be read off at once.
    Cursor_To_Level(loaded, PER_Graph::Cursor_B, -95.25, -100, -70.5f);
    EXPECT_EQ(Row(loaded, PER_Graph::Cursor_B).value, std::string(separator) == "," ? "57,700" : "57.700");
  }
  // The next search still runs the range the panel shows.
  EXPECT_EQ(Test_Config.PER_Search_Start, config_start);
  EXPECT_EQ(Test_Config.PER_Search_Stop, config_stop);
  // A good load shows no message.
  EXPECT_TRUE(ui->messages.empty());
}

TEST_F(PER_Graph_Test, HistoryFileRoundTripsWithItsPowerLevel) {
  PER_Graph saved(PER_Graph::Kind::History);
  // Three results in a history of 5 slots, numbered from 8. The first measurement number is not
  // part of the file.
  saved.Set_History({1.5f, 0.0f, 100.0f}, 5, 8);
  saved.Set_Power_Level(-72.5f);
  ASSERT_TRUE(saved.Save_Plot_File(Path("history.csv")));
  // Every slot is written, those past the history as 0.
  EXPECT_EQ(Read(Path("history.csv")), "PER_vsTIME_DATA,\r\n-72.5,\r\n5,\r\n1.5,\r\n0,\r\n100,\r\n0,\r\n0,\r\n");

  PER_Graph loaded(PER_Graph::Kind::History);
  // Records every History_Loaded signal the load emits.
  QSignalSpy taken(&loaded, &PER_Graph::History_Loaded);
  loaded.resize(600, 400);
  EXPECT_EQ(loaded.Load_CSV(Path("history.csv")), 0);
  ASSERT_EQ(loaded.Points().size(), 5u);
  // Loaded x values are slot numbers from 1: the third slot is x 3.
  EXPECT_EQ(loaded.Points()[2], QPointF(3, 100));
  EXPECT_EQ(loaded.findChild<QLabel*>("lblPowerLevel")->text(), "Power Level (dBm): -72.5");
  // The right end of the axis shows the history size read from the file.
  EXPECT_EQ(loaded.findChild<QLabel*>("MeasNoRight")->text(), "5");
  ASSERT_EQ(taken.count(), 1);
  // The signal's second argument carries the history size, 5.
  EXPECT_EQ(taken[0][1].toInt(), 5);
  EXPECT_TRUE(ui->messages.empty());
}

// per selects PER or FRR mode before the load. content is the file's whole text, and message is
// the one message it must raise.
struct Hostile_Case {
  const char* name;
  PER_Graph::Kind kind;
  bool per;
  const char* content;
  const char* message;
};

// A refused file leaves the plot as it was, whatever it declares.
class Hostile_File_Test : public PER_Graph_Test, public ::testing::WithParamInterface<Hostile_Case> {};

// The plot is filled first, so that an unchanged state is a real check.
TEST_P(Hostile_File_Test, RefusedWithTheWindowsMessageAndNothingChanged) {
  const Hostile_Case& c = GetParam();
  PER_Graph graph(c.kind);
  graph.Set_Meas_Type(c.per);
  graph.resize(600, 400);
  if (c.kind == PER_Graph::Kind::Search) {
    graph.Set_Search_Range(-60, -100, 95);
    graph.Add_Point(-60, 0);
    graph.Add_Point(-61, 5);
  } else {
    graph.Set_History({7.0f, 8.0f}, 100, 1);
  }
  // Points and axes are copied before the load, so a partial update shows up as a difference.
  const auto before = graph.Points();
  const auto axes_before = graph.Axes();
  QSignalSpy taken(&graph, &PER_Graph::History_Loaded);
  // A file of the other measurement type is this plot's kind, refused.
  const bool other_type = std::string(c.message).find("Please select") != std::string::npos;
  // Files of the other measurement type return 0 and every other refusal returns -1. In both cases
  // the points, axes and signal are untouched.
  EXPECT_EQ(graph.Load_CSV(Write("hostile.csv", c.content)), other_type ? 0 : -1);
  EXPECT_EQ(graph.Points(), before);
  EXPECT_EQ(graph.Axes(), axes_before);
  EXPECT_EQ(taken.count(), 0);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, c.message);
  const bool search = c.kind == PER_Graph::Kind::Search;
  // The message title depends on both the plot kind and the PER/FRR mode.
  EXPECT_EQ(ui->messages[0].title, search ? (c.per ? "PER Sensitivity Search file load" : "FRR Sensitivity Search file load")
                                          : (c.per ? "PER Fixed Level file load" : "FRR Fixed Level file load"));
}

// The generic message for any file whose body or kind this plot cannot take.
constexpr const char* M8 = "Incompatible or erroneous file data.";
const auto Search = PER_Graph::Kind::Search;
const auto History = PER_Graph::Kind::History;

// Counts of 1702 for a search and 10001 for a history are refused, as are zero, negative,
// non-numeric and fractional counts. Also refused: a start equal to its stop, bodies shorter than
// declared, nan points, and each plot's files loaded in the other plot. A power profile file gets
// its own message pointing to its window.
INSTANTIATE_TEST_SUITE_P(
    Files, Hostile_File_Test,
    ::testing::Values(
        Hostile_Case{"SearchCountOverCapacity", Search, true, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n1702,\r\n-60,0,\r\n", M8},
        Hostile_Case{"SearchCountZero", Search, true, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n0,\r\n", M8},
        Hostile_Case{"SearchCountNegative", Search, true, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n-3,\r\n-60,0,\r\n", M8},
        Hostile_Case{"SearchCountNotANumber", Search, true, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\nmany,\r\n", M8},
        Hostile_Case{"SearchCountFraction", Search, true, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n1.5,\r\n-60,0,\r\n", M8},
        Hostile_Case{"SearchStartEqualsStop", Search, true, "PER_SEARCH_DATA,\r\n-60,\r\n-60,\r\n1,\r\n-60,0,\r\n", M8},
        Hostile_Case{"SearchFewerPointsThanDeclared", Search, true,
                     "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n3,\r\n-60,0,\r\n-61,2,\r\n", M8},
        Hostile_Case{"SearchPointNotANumber", Search, true, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n1,\r\n-60,nan,\r\n", M8},
        Hostile_Case{"SearchOfTheOtherType", Search, true, "FRR_SEARCH_DATA,\r\n-60,\r\n-100,\r\n1,\r\n-60,0,\r\n",
                     "This file contains FRR data. Please select FRR mode before loading this file."},
        Hostile_Case{"SearchInFrrMode", Search, false, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n1,\r\n-60,0,\r\n",
                     "This file contains PER data. Please select PER mode before loading this file."},
        Hostile_Case{"PowerProfileInSearch", Search, true, "POWER_PROFILE_DATA,\r\n",
                     "This file contains power profile data and can only be loaded in the power profile window."},
        Hostile_Case{"HistoryInSearch", Search, true, "PER_vsTIME_DATA,\r\n-50,\r\n1,\r\n0,\r\n", M8},
        Hostile_Case{"HistorySizeOverCapacity", History, true, "PER_vsTIME_DATA,\r\n-50,\r\n10001,\r\n0,\r\n", M8},
        Hostile_Case{"HistorySizeZero", History, true, "PER_vsTIME_DATA,\r\n-50,\r\n0,\r\n", M8},
        Hostile_Case{"HistorySizeNegative", History, true, "PER_vsTIME_DATA,\r\n-50,\r\n-1,\r\n0,\r\n", M8},
        Hostile_Case{"HistoryLevelNotANumber", History, true, "PER_vsTIME_DATA,\r\nloud,\r\n1,\r\n0,\r\n", M8},
        Hostile_Case{"HistoryTruncated", History, true, "PER_vsTIME_DATA,\r\n-50,\r\n3,\r\n0,\r\n1,\r\n", M8},
        Hostile_Case{"HistoryOfTheOtherType", History, false, "PER_vsTIME_DATA,\r\n-50,\r\n1,\r\n0,\r\n",
                     "This file contains PER data. Please select PER mode before loading this file."},
        Hostile_Case{"SearchInHistory", History, true, "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n1,\r\n-60,0,\r\n", M8}),
    [](const auto& info) { return std::string(info.param.name); });

// While a test runs, Load_Plot refuses before it asks for a file.
TEST_F(PER_Graph_Test, LoadPlotIsRefusedWhileATestRuns) {
  PER_Graph graph(PER_Graph::Kind::Search);
  ::Run.Test_Idle = false;
  // The scripted dialog returns this path the next time a file dialog opens.
  ui->file_dialog_answers.push_back(Write("s.csv", "PER_SEARCH_DATA,\r\n-60,\r\n-100,\r\n1,\r\n-70,5,\r\n"));
  graph.Load_Plot();
  EXPECT_TRUE(graph.Points().empty());
  // The queued answer is still there, so no dialog consumed it.
  EXPECT_EQ(ui->file_dialog_answers.size(), 1u);  // no dialog was opened
  ::Run.Test_Idle = true;
  graph.Load_Plot();
  // Once idle, the same call opens the dialog, takes the queued path and loads its single point.
  EXPECT_EQ(graph.Points(), (std::vector<QPointF>{{-70, 5}}));
}

TEST_F(PER_Graph_Test, MenusHoldTheImageAndFileEntries) {
  for (auto kind : {PER_Graph::Kind::Search, PER_Graph::Kind::History}) {
    PER_Graph graph(kind);
    // Each kind's menu has its own object name, but both hold the same entries.
    EXPECT_EQ(graph.Menu()->objectName(), kind == PER_Graph::Kind::Search ? "menuper" : "menuPERvsTime");
    QStringList texts;
    for (QAction* action : graph.Menu()->actions()) texts << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(texts, (QStringList{"Copy", "-", "Load Plot", "Save Plot", "Print"}));
  }
}

}  // namespace
