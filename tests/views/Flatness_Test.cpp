// The spectral flatness window: ranges, which points fail which limit, the limit
// lines, dragging a limit, the failure readout, Reset Limits and the plot file.

#include "Ofdm_Fixture.h"

#include "views/Graph_Menus.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace {

// Each row describes one range menu entry: its text, the range value the view should store, the
// expected texts of the top and bottom y-axis labels, and the number of horizontal grid lines
// expected.
struct Range_Case {
  const char* entry;
  int range;
  const char* top;
  const char* bottom;
  std::size_t grid_lines;
};

// Runs the same range test once for each Range_Case row given below.
class Flatness_Range : public Ofdm_Fixture, public ::testing::WithParamInterface<Range_Case> {};

// Triggers one range entry and checks four things: the stored range, the eleven y labels, where
// the grid lines start and end, and that only the chosen entry is checked.
TEST_P(Flatness_Range, SetsTheAxisAndItsGreyLines) {
  const Range_Case& c = GetParam();
  Fill_Flatness(64);
  auto view = Open<frmFlatness>();
  Menu_Action(view->Menu(), c.entry)->trigger();
  EXPECT_EQ(view->Flatness_Range, c.range);
  const Ofdm_Plot& plot = view->Graph()->Plot();
  ASSERT_EQ(plot.Y_Labels.size(), 11u);
  EXPECT_EQ(plot.Y_Labels.front().Text, c.top);
  EXPECT_EQ(plot.Y_Labels.back().Text, c.bottom);
  EXPECT_EQ(plot.Grid_Y.size(), c.grid_lines);
  // The 2 dB row expects no grid lines at all, so the end-to-end comparison with the labels runs
  // only when lines exist.
  if (!plot.Grid_Y.empty()) {
    EXPECT_EQ(plot.Grid_Y.front(), plot.Y_Labels.front().At);
    EXPECT_EQ(plot.Grid_Y.back(), plot.Y_Labels.back().At);
  }
  // Each of the four entries must be checked only when it is the one just triggered, so picking a
  // range unchecks the other three.
  for (const char* entry : {"2 dB Range", "10 dB Range", "20 dB Range", "50 dB Range"})
    EXPECT_EQ(Menu_Action(view->Menu(), entry)->isChecked(), std::string(entry) == c.entry) << entry;
}

// The name generator uses the range value, so the instances run as Range2, Range10, Range20 and
// Range50. Each bottom label sits the full range below the top one: for 10 dB that is 4.0 down to
// -6.0, and for 2 dB it is 1.0 down to -1.0.
INSTANTIATE_TEST_SUITE_P(Ranges, Flatness_Range,
                         ::testing::Values(Range_Case{"2 dB Range", 2, "1.0", "-1.0", 0},
                                           Range_Case{"10 dB Range", 10, "4.0", "-6.0", 11},
                                           Range_Case{"20 dB Range", 20, "4.0", "-16.0", 11},
                                           Range_Case{"50 dB Range", 50, "4.0", "-46.0", 11}),
                         [](const auto& info) { return "Range" + std::to_string(info.param.range); });

// The default limits are 2 for the upper limit, -4 for the side limit and -2 for the centre limit,
// as Reset Limits restores them below. The same low value of -3 must fail at a centre sub-carrier
// and pass at an outer one.
TEST_F(Ofdm_Fixture, EachRegionFailsAgainstItsOwnLowerLimit) {
  Fill_Flatness(64);
  // These are the array positions of sub-carriers -10, -20 and +5 in a 64-point trace, so each
  // value can be set by sub-carrier.
  const int centre = Array_Index(-10, 64), outer = Array_Index(-20, 64), high = Array_Index(5, 64);
  Ofdm_Traces.Flatness_Low[static_cast<std::size_t>(centre)] = -3.0f;
  Ofdm_Traces.Flatness_Low[static_cast<std::size_t>(outer)] = -3.0f;
  Ofdm_Traces.Flatness_High[static_cast<std::size_t>(high)] = 2.5f;
  auto view = Open<frmFlatness>();
  const Ofdm_Plot& plot = view->Graph()->Plot();
  const QColor red(255, 0, 0), blue(0, 0, 255);
  EXPECT_EQ(Mark_At(plot, centre)->Bar_Colour, red);  // -3 is below the centre's -2
  EXPECT_DOUBLE_EQ(Mark_At(plot, centre)->Radius, 0.15);
  EXPECT_EQ(Mark_At(plot, outer)->Bar_Colour, blue);  // and above the band edges' -4
  EXPECT_DOUBLE_EQ(Mark_At(plot, outer)->Radius, 0.1);
  EXPECT_EQ(Mark_At(plot, high)->Circle_Colour, red);
  // The plot must hold exactly two marks with a red bar, so no point other than those set here
  // turns red.
  const auto reds = std::count_if(plot.Marks.begin(), plot.Marks.end(),
                                  [&](const Stat_Mark& mark) { return mark.Bar_Colour == red; });
  EXPECT_EQ(reds, 2);
}

// Limits are given in the order upper, side, centre. The upper line spans 7 to 59. Each lower
// limit gets one line on each side of the centre: the side limit at 16 to 7 and 50 to 59, and the
// centre limit at 32 to 17 and 34 to 49. The comparison is on the whole vector, so the order of
// the lines and the order of each line's end points both count.
TEST_F(Ofdm_Fixture, LimitLinesCoverTheirRegionsOnBothSides) {
  Fill_Flatness(64);
  Test_Config.Flatness_Limits = {1.5f, -3.5f, -1.5f};
  auto view = Open<frmFlatness>();
  const std::vector<Limit_Line> expected = {
      {7, 59, 1.5}, {16, 7, -3.5}, {32, 17, -1.5}, {50, 59, -3.5}, {34, 49, -1.5}};
  EXPECT_EQ(view->Graph()->Plot().Limits, expected);
  EXPECT_EQ(view->Graph()->Plot().Limit_Colour, QColor(0, 255, 255));
  // The x axis is marked at the layout's sub-carriers.
  EXPECT_EQ(Texts(view->Graph()->Plot().X_Labels),
            (std::vector<std::string>{"-26", "-21", "-16", "-7", "0", "7", "16", "21", "26"}));
}

// By default sub-carrier 0 has no mark and two curves are drawn. Turning it on adds its mark,
// giving 53 marks (the 52 that type 0 shows elsewhere plus sub-carrier 0), and leaves a single
// curve.
TEST_F(Ofdm_Fixture, SubCarrierZeroIsDrawnOnlyWhenAskedFor) {
  Fill_Flatness(64);
  auto view = Open<frmFlatness>();
  const int centre = Array_Index(0, 64);
  EXPECT_EQ(Mark_At(view->Graph()->Plot(), centre), nullptr);
  EXPECT_EQ(view->Graph()->Plot().Curves.size(), 2u);
  Menu_Action(view->Menu(), "Display Sub-Carrier 0")->trigger();
  EXPECT_TRUE(view->Sub_Carrier_0_Shown());
  ASSERT_NE(Mark_At(view->Graph()->Plot(), centre), nullptr);
  EXPECT_EQ(view->Graph()->Plot().Curves.size(), 1u);
  EXPECT_EQ(view->Graph()->Plot().Marks.size(), 53u);
}

// The view opens at 1000 by 400. Mouse positions in these tests are in plot units: x is an array
// index and y is in dB. For example, y 2.0 lies on the default upper limit.
class Flatness_Drag : public Ofdm_Fixture {
 protected:
  Flatness_Drag() {
    Fill_Flatness(64);
    view = Open<frmFlatness>(1000, 400);
  }
  // A limit change counts as sent when any message on the simulated wire contains the SFMASK
  // configuration command.
  bool Sent_Limits() {
    const auto& wire = sim.Wire();
    return std::any_of(wire.begin(), wire.end(),
                       [](const std::string& m) { return m.find("MEASCFG 1,SFMASK,") != std::string::npos; });
  }
  // Like a real pointer, it first moves to the start point with no button held, then presses,
  // moves and releases at the same x.
  void Drag(double x, double from_y, double to_y) {
    Mouse(*view, QEvent::MouseMove, x, from_y);
    Mouse(*view, QEvent::MouseButtonPress, x, from_y, Qt::LeftButton);
    Mouse(*view, QEvent::MouseMove, x, to_y, Qt::LeftButton);
    Mouse(*view, QEvent::MouseButtonRelease, x, to_y, Qt::LeftButton);
  }
  std::unique_ptr<frmFlatness> view;
};

// Hovering over the upper limit at 2.0 dB shows the vertical resize cursor. A move to 9.0 is held
// at 5.0, both on the line and in the readout. The configuration and the instrument are only
// updated on release, which also hides the readout.
TEST_F(Flatness_Drag, TheUpperLimitStopsAtFiveAndIsSentWhenConnected) {
  sim.Connect(Link_Path::Gpib488);
  Mouse(*view, QEvent::MouseMove, 30, 2.0);
  EXPECT_EQ(view->Graph()->cursor().shape(), Qt::SizeVerCursor);
  Mouse(*view, QEvent::MouseButtonPress, 30, 2.0, Qt::LeftButton);
  Mouse(*view, QEvent::MouseMove, 30, 3.5, Qt::LeftButton);
  EXPECT_EQ(view->Value_Label()->text().toStdString(), "3.5dB");
  EXPECT_TRUE(view->Value_Label()->isVisible());
  Mouse(*view, QEvent::MouseMove, 30, 9.0, Qt::LeftButton);
  EXPECT_EQ(view->Graph()->Plot().Limits.front().Y, 5.0);
  EXPECT_EQ(view->Value_Label()->text().toStdString(), "5.0dB");
  EXPECT_FALSE(Sent_Limits());  // not before the release
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[0], 2.0f);
  Mouse(*view, QEvent::MouseButtonRelease, 30, 9.0, Qt::LeftButton);
  EXPECT_TRUE(Sent_Limits());
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[0], 5.0f);
  EXPECT_FALSE(view->Value_Label()->isVisible());
  EXPECT_EQ(view->Graph()->Plot().Limits.front().Y, 5.0);
}

// The limit is kept to one decimal place, so 2.02 becomes 2.0 again. With no change, nothing is
// written and nothing is sent.
TEST_F(Flatness_Drag, ReleasingWithoutAChangeSendsNothing) {
  sim.Connect(Link_Path::Gpib488);
  Drag(30, 2.0, 2.02);  // rounds back to 2.0
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[0], 2.0f);
  EXPECT_FALSE(Sent_Limits());
}

TEST_F(Flatness_Drag, LowerLimitsAreTakenOnlyOverTheirRegion) {
  const double outer = Array_Index(-20, 64), centre = Array_Index(-8, 64);
  Drag(centre, -4.0, -6.0);  // the band-edge limit's level, but over the centre
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[1], -4.0f);
  Drag(outer, -4.0, -12.0);  // below the lowest a limit may go
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[1], -10.0f);
  Drag(centre, -2.0, -2.66);
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[2], -2.7f);
  EXPECT_FALSE(Sent_Limits());  // no instrument to tell
}

// While a test runs, both dragging and Reset Limits are ignored, so the configured limits stay as
// they were.
TEST_F(Flatness_Drag, NothingMovesWhileATestRuns) {
  ::Run.Test_Idle = false;
  Drag(30, 2.0, 4.0);
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[0], 2.0f);
  Test_Config.Flatness_Limits = {3.0f, -5.0f, -1.0f};
  Menu_Action(view->Menu(), "Reset Limits")->trigger();
  EXPECT_FLOAT_EQ(Test_Config.Flatness_Limits[0], 3.0f);
}

// The fail-count array is indexed by sub-carrier plus 33, so sub-carrier -20 is at 13 and
// sub-carrier 21 is at 54.
TEST_F(Flatness_Drag, AFailingSubCarrierUnderThePointerTellsItsFailures) {
  std::array<std::int32_t, Flatness_Fail_Size> counts{};
  counts[static_cast<std::size_t>(-20 + 33)] = 3;
  counts[static_cast<std::size_t>(21 + 33)] = 1;
  view->Set_Fail_Counts(counts);
  Mouse(*view, QEvent::MouseMove, Array_Index(-20, 64), 0.1);
  EXPECT_TRUE(view->Value_Label()->isVisible());
  EXPECT_EQ(view->Value_Label()->text().toStdString(), "Ch. -20: 3");
  // On the right half the readout sits left of the point.
  Mouse(*view, QEvent::MouseMove, Array_Index(21, 64), -0.1);
  EXPECT_EQ(view->Value_Label()->text().toStdString(), "Ch. 21: 1");
  // The readout's left edge must be left of the point's widget x, so on the right half it does not
  // run off the plot.
  EXPECT_LT(view->Value_Label()->x(), view->Graph()->To_Widget(Array_Index(21, 64), 0).x());
  Mouse(*view, QEvent::MouseMove, Array_Index(-19, 64), 0.0);  // passes
  EXPECT_FALSE(view->Value_Label()->isVisible());
}

// Reset Limits restores 2, -4 and -2, sends them, hides the verdict label and reports exactly one
// verdict change, with empty text.
TEST_F(Flatness_Drag, ResetLimitsSendsTheDefaultsAndClearsTheVerdict) {
  sim.Connect(Link_Path::Gpib488);
  std::vector<Flatness_Verdict> told;
  view->Verdict_Changed = [&](const Flatness_Verdict& verdict) { told.push_back(verdict); };
  view->Show_Verdict({"FAIL", "#FF0000", true});
  Test_Config.Flatness_Limits = {3.0f, -5.0f, -1.0f};
  Menu_Action(view->Menu(), "Reset Limits")->trigger();
  EXPECT_EQ(Test_Config.Flatness_Limits, (std::array<float, 3>{2.0f, -4.0f, -2.0f}));
  EXPECT_TRUE(Sent_Limits());
  EXPECT_FALSE(view->Verdict_Label()->isVisible());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].Text, "");
}

// Saves a signal-type-2 file with 128 points, clears everything back to a legacy layout, then
// loads the file. The view must show the file's layout, limits, fail counts and verdict until new
// instrument data arrives.
TEST_F(Ofdm_Fixture, AFlatnessFileKeepsItsOwnLayoutUntilNewData) {
  Use_Signal_Type(2);
  Fill_Flatness(128);
  // Index 7 of the 128-point trace holds sub-carrier -58, the first data row of the file.
  Ofdm_Traces.Flatness_Mean[7] = -0.75f;
  Test_Config.Flatness_Limits = {1.5f, -3.5f, -1.5f};
  std::array<std::int32_t, Flatness_Fail_Size> counts{};
  counts[static_cast<std::size_t>(-20 + 33)] = 4;
  auto view = Open<frmFlatness>();
  view->Set_Fail_Counts(counts);
  view->Show_Verdict({"FAIL", "#FF0000", true});
  ASSERT_TRUE(view->Save_Plot_File(File_Path("flat.csv")));

  QFile file(QString::fromStdString(File_Path("flat.csv")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // Rows end in CR LF. The -20 row carries average 0, maximum 0.5, minimum -0.5, TRUE and its
  // count of 4.
  EXPECT_TRUE(text.contains("\r\n-20,0,0.5,-0.5,TRUE,4\r\n"));
  EXPECT_TRUE(text.startsWith(
      "SPECTRAL_FLATNESS_DATA (Sig Type: 2),\r\nUpper Limit,1.5\r\nLower Side Limit,-3.5\r\nLower Center Limit,-1.5\r\n"
      "\r\nFAIL,\r\n\r\nChannel,Average,Maximum,Minimum,Failed,Failed Number\r\n-58,-0.75,0.5,-0.5,FALSE,0\r\n-57,0,"));

  // Back on a legacy 20 MHz signal with nothing measured yet.
  Use_Signal_Type(-1);
  // Emptying the trace tables means the 116 marks after loading can only come from the file.
  Ofdm_Traces = Ofdm_Trace_Tables{};
  Test_Config.Flatness_Limits = {2.0f, -4.0f, -2.0f};
  view->Set_Fail_Counts(std::array<std::int32_t, Flatness_Fail_Size>{});
  view->Show_Verdict({});
  ASSERT_TRUE(view->Load_Data(File_Path("flat.csv")));
  EXPECT_EQ(view->Shown_Signal_Type(), 2);
  // Loading changes only what this view shows; the shared signal type follows the configuration.
  EXPECT_EQ(Ofdm_Views.Signal_Type, 0);  // the other views follow the configuration
  EXPECT_EQ(view->Graph()->Plot().Marks.size(), 116u);
  EXPECT_FLOAT_EQ(Ofdm_Traces.Flatness_Mean[7], -0.75f);
  EXPECT_EQ(Test_Config.Flatness_Limits, (std::array<float, 3>{1.5f, -3.5f, -1.5f}));
  EXPECT_EQ(view->Fail_Counts()[static_cast<std::size_t>(-20 + 33)], 4);
  EXPECT_TRUE(view->Verdict_Label()->isVisible());
  EXPECT_EQ(view->Verdict_Label()->text().toStdString(), "FAIL");
  view->resize(800, 300);  // a resize does not switch the file to another layout
  QApplication::processEvents();
  EXPECT_EQ(view->Graph()->Plot().Marks.size(), 116u);

  // New instrument data ends the file's layout, and the next redraw shows type 0 with its 52
  // marks.
  view->Instrument_Data_Arrived();
  view->redraw_graph();
  EXPECT_EQ(view->Shown_Signal_Type(), 0);
  EXPECT_EQ(view->Graph()->Plot().Marks.size(), 52u);
}

}  // namespace
