/*
 * Drives the power profile view through the fixture's simulated instrument and its fresh
 * Test_Config, App, Zooming::Zoom and Run records. Most tests load a trace with PP_Load_GPIB_Data
 * and then call Update_PP before they read lines or tables, which is the order the transmitter
 * cycle uses. The groups cover how points map to pixels and times, where markers sit, the decimals
 * of readouts, dragging, the gate table and gate setup dialog, max-min scaling, the capture
 * commands a zoom sends, and plot and sample files. Refused input is checked through the messages
 * that sim.ui collects.
 */
#include "PowProfile_Fixture.h"

#include "views/Drag_Lines.h"
#include "views/GateSetup.h"
#include "views/Graph_Menus.h"
#include "views/Number_Format.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using Line = PowProfile::Line;

// ---- Time and position -------------------------------------------------------------

TEST_F(PowProfile_Fixture, PointsSpanTheAreaAndAMarkerReadsItsTime) {
  const std::vector<float> burst = Burst(401);
  // 401 points over the default 0.5 ms capture (-0.1 .. 0.4), so each point spans 0.5 / 401 ≈
  // 0.001247 ms.
  view->PP_Load_GPIB_Data(0, burst, 401);
  view->Update_PP();
  // Line X values count in pixels from the plot area's left edge, which is also how Mouse places
  // its events, so Area_Width is the pixel span of the whole capture.
  const double width = view->Area_Width();
  // Point 400 lies on the right edge; the time per point is the span / n.
  EXPECT_NEAR(view->X_Of_Time(400 * 0.5f / 401), width, 1e-3);
  // Half the width lands on point 200, about 0.24938 ms into the capture. Marker_A_Time counts
  // from the capture start, while the table counts from the trigger.
  view->Move_Marker_A(width / 2);
  EXPECT_NEAR(view->Marker_A_Time, 200 * 0.5 / 401, 1e-6);
  // -0.1 + 0.24938 shown with the 3 decimals a 0.05 ms division is worth.
  EXPECT_EQ(Cell(view->Marker_Table(), 1, 1), "0.149");
  // The power column reads the loaded point under the marker, formatted to two decimals, so it
  // must match burst[200] through the same formatter.
  EXPECT_EQ(Cell(view->Marker_Table(), 1, 3), Number_Format::Format(burst[200], "0.00"));
  // One power difference for both markers.
  EXPECT_EQ(Cell(view->Marker_Table(), 0, 4), "\xC3\xB0Power (dB)");
  // In mean display a single difference cell covers both marker rows. The max-min test below
  // expects a span of 1 instead.
  EXPECT_EQ(view->Marker_Table()->rowSpan(1, 4), 2);
}

// The window is built at whatever size the main window gives it then, and reaches
// its working size before the first cycle brings a trace.
struct First_Size_Case {
  const char* name;
  // The size the window is first shown at, before it reaches the 900 x 420 working size.
  QSize first;
};

class Markers_From_First_Size : public PowProfile_Fixture, public ::testing::WithParamInterface<First_Size_Case> {};

TEST_P(Markers_From_First_Size, StartAtAQuarterAndThreeQuartersOfTheCapture) {
  // Rebuilt in simulation mode as the fixture does, so the default capture and gates apply. The
  // markers must then follow the working width, not the first one.
  App.Operating_Mode = 2;
  view = std::make_unique<PowProfile>();
  App.Operating_Mode = 1;
  view->resize(GetParam().first);
  view->show();
  QApplication::processEvents();
  view->resize(900, 420);
  QApplication::processEvents();
  view->PP_Load_GPIB_Data(0, Burst(401), 401);
  view->Update_PP();

  const double width = view->Area_Width();
  // The tolerance is a hundredth of the width, so a marker laid out at the tiny first size and not
  // moved would fail.
  EXPECT_NEAR(view->Graph()->Lines()[Line::Marker_A].X, width / 4, width / 100);
  EXPECT_NEAR(view->Graph()->Lines()[Line::Marker_B].X, 3 * width / 4, width / 100);
  // The capture is -0.1 .. 0.4 ms from the trigger.
  EXPECT_NEAR(std::stod(Cell(view->Marker_Table(), 1, 1)), 0.025, 0.005);
  // Three quarters of 0.5 ms is 0.375 into the capture, and 0.375 - 0.1 = 0.275 from the trigger.
  EXPECT_NEAR(std::stod(Cell(view->Marker_Table(), 2, 1)), 0.275, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Markers_From_First_Size,
                         ::testing::Values(First_Size_Case{"Tiny", QSize(60, 200)},
                                           First_Size_Case{"Small", QSize(240, 260)},
                                           First_Size_Case{"Working", QSize(900, 420)},
                                           First_Size_Case{"Large", QSize(1800, 900)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Readout_Case {
  const char* name;
  float view_start, view_end;
  double fraction;  // of the area width
  // Expected text of marker A's time cell. Its decimals grow as the division shrinks.
  const char* time_text;
};

class Readout_Decimals : public PowProfile_Fixture, public ::testing::WithParamInterface<Readout_Case> {};

TEST_P(Readout_Decimals, FollowTheDivision) {
  const Readout_Case& c = GetParam();
  Test_Config.Profile_View_Start = c.view_start;
  Test_Config.Profile_View_End = c.view_end;
  // Profile_Width runs from the pretrigger to the view end. For example, an end of 4.9 with the
  // pretrigger at -0.1 gives a width of 5.0 ms.
  Test_Config.Profile_Width = c.view_end - Test_Config.Capture_Pretrigger;
  view->PP_Load_GPIB_Data(0, Burst(3401), 3401);
  view->Update_PP();
  // Marker A is placed at the case's fraction of the area, and its cell shows the time from the
  // trigger.
  view->Move_Marker_A(view->Area_Width() * c.fraction);
  EXPECT_EQ(Cell(view->Marker_Table(), 1, 1), c.time_text);
}

// Worked cases: a half of 5 ms is 2.5, minus 0.1 gives "2.40"; a quarter of 0.5 is 0.125, giving
// "0.025"; a half of 0.05 is 0.025, giving "-0.0750"; a half of 50 is 25, giving "24.9".
INSTANTIATE_TEST_SUITE_P(Spans, Readout_Decimals,
                         ::testing::Values(Readout_Case{"Division_0_5_ms", -0.1f, 4.9f, 0.5, "2.40"},
                                           Readout_Case{"Division_0_05_ms", -0.1f, 0.4f, 0.25, "0.025"},
                                           Readout_Case{"Division_0_005_ms", -0.1f, -0.05f, 0.5, "-0.0750"},
                                           Readout_Case{"Division_5_ms", -0.1f, 49.9f, 0.5, "24.9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowProfile_Fixture, TheMarkerDialogPlacesMarkersRelativeToTheTrigger) {
  view->PP_Load_GPIB_Data(0, Burst(401), 401);
  view->Update_PP();
  // 0.05 ms into the capture is -0.05 ms from the trigger, which is the "-0.050" the dialog should
  // show in MarkerA.
  view->Update_Cursor1_From_Time(0.05f);
  const float b_before = view->Marker_B_Time;
  std::string shown_a;
  // The dialog is modal, so MarkerVal_DblClick returns only after it closes. A zero-delay timer
  // lets this lambda fill in and confirm the dialog from inside the dialog's own event loop.
  QTimer::singleShot(0, [&shown_a] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Marker Positions");
    auto* box_a = dialog->findChild<QLineEdit*>("MarkerA");
    shown_a = box_a->text().toStdString();
    box_a->setText("0.1");
    dialog->findChild<QLineEdit*>("MarkerB")->setText("soon");  // not a number: B stays
    dialog->findChild<QPushButton*>("cmdOk")->click();
  });
  view->MarkerVal_DblClick();
  // shown_a is set inside the lambda, so it being filled also proves the dialog opened.
  EXPECT_EQ(shown_a, "-0.050");
  // 0.1 ms after the trigger is 0.2 ms into the capture, to the nearest pixel.
  EXPECT_NEAR(view->Marker_A_Time, 0.2, 0.5 / view->Area_Width());
  EXPECT_FLOAT_EQ(view->Marker_B_Time, b_before);
}

// ---- Dragging ---------------------------------------------------------------------

TEST_F(PowProfile_Fixture, MarkersStopAtTheEdgesOfTheArea) {
  view->PP_Load_GPIB_Data(0, Burst(401), 401);
  view->Update_PP();
  const double width = view->Area_Width();
  // A drag past the left edge is held at X 0, which is time 0, the capture start.
  Drag(Line::Marker_A, -40);
  EXPECT_DOUBLE_EQ(view->Graph()->Lines()[Line::Marker_A].X, 0.0);
  EXPECT_NEAR(view->Marker_A_Time, 0.0, 1e-6);
  Drag(Line::Marker_B, width + 40);
  // Past the right edge the result must be whatever Clamp_Drag_X gives for that width, rather than
  // a fixed pixel value.
  EXPECT_DOUBLE_EQ(view->Graph()->Lines()[Line::Marker_B].X, Clamp_Drag_X(width + 40, width));
  // Row 1 is marker A: at X 0 it reads the capture start, -0.1 ms from the trigger, with three
  // decimals.
  EXPECT_EQ(Cell(view->Marker_Table(), 1, 1), "-0.100");
}

TEST_F(PowProfile_Fixture, AGateEdgeNeverCrossesItsPartnerAndADragIsSentWithTheNextCycle) {
  view->PP_Load_GPIB_Data(0, Burst(401), 401);
  view->Update_PP();
  const auto& lines = view->Graph()->Lines();
  const double stop_x = lines[Line::G1_Stop].X;
  const float start_before = Test_Config.Gate1_Start;
  // Dragging gate 1's start past its stop is refused. The start keeps its value and gate 1 is not
  // flagged for sending.
  Drag(Line::G1_Start, stop_x + 30);
  EXPECT_FLOAT_EQ(Test_Config.Gate1_Start, start_before);
  EXPECT_FALSE(Test_Config.Pending_Gate1);
  view->Update_G2_Stop(lines[Line::G2_Start].X - 5);  // a stop left of its start: nothing
  // Gate 2's stop stays at nine tenths of the 0.5 ms capture, that is 0.45.
  EXPECT_FLOAT_EQ(Test_Config.Gate2_Stop, 0.45f);

  Drag(Line::G1_Stop, stop_x + 40);
  // A move to the right is accepted. Pending_Gate1 marks gate 1 to go out with the next cycle, and
  // gate 2 is left unflagged.
  EXPECT_TRUE(Test_Config.Pending_Gate1);
  EXPECT_FALSE(Test_Config.Pending_Gate2);
  // The new stop is the time under the release point, counted from the capture start.
  EXPECT_NEAR(Test_Config.Gate1_Stop, view->Time_Of_X(stop_x + 40), 1e-6);
  // The gate table shows the same stop from the trigger, as the pretrigger plus the stored stop.
  EXPECT_EQ(Cell(view->Power_Table(), 1, 2),
            Number_Format::Format(Test_Config.Capture_Pretrigger + Test_Config.Gate1_Stop, "0.000"));
}

// ---- Gate table and gate setup --------------------------------------------------------

TEST_F(PowProfile_Fixture, GateTableShowsEdgesFromTheTriggerAndTheCycleResults) {
  // As the panel hands over a gate read back from the instrument.
  Test_Config.Gate2_Start = 0.125f;
  Test_Config.Gate2_Stop = 0.3756f;
  // The config holds the times from the capture start, and the table subtracts 0.1: 0.125 gives
  // 0.025, and 0.3756 gives 0.2756, shown as "0.276".
  view->Update_Gate_Times(2, 0.125f, 0.3756f);
  view->Gate_Results[0].Peak = "3.21";
  view->Gate_Results[1].Rise = "1.20";
  view->Update_PP();
  EXPECT_EQ(Cell(view->Power_Table(), 0, 4), "Avg (dBm)");
  // Gate 1 starts at a tenth of 0.5, which is 0.05 into the capture or -0.05 from the trigger.
  EXPECT_EQ(Cell(view->Power_Table(), 1, 1), "-0.050");
  EXPECT_EQ(Cell(view->Power_Table(), 2, 1), "0.025");
  EXPECT_EQ(Cell(view->Power_Table(), 2, 2), "0.276");
  // Gate_Results[0] fills row 1 and [1] fills row 2. Peak goes to column 3 and Rise to column 5.
  EXPECT_EQ(Cell(view->Power_Table(), 1, 3), "3.21");
  EXPECT_EQ(Cell(view->Power_Table(), 2, 5), "1.20");
  // Blanking puts "-" in every result cell while the gate times stay.
  view->Blank_Numeric_Results();
  EXPECT_EQ(Cell(view->Power_Table(), 1, 3), "-");
  EXPECT_EQ(Cell(view->Power_Table(), 2, 5), "-");
}

struct Gate_Setup_Case {
  // Each entry is the text typed into the dialog, in ms from the trigger. accepted tells whether
  // OK takes it.
  const char* name;
  const char* g1_start;
  const char* g1_width;
  const char* g2_start;
  const char* g2_width;
  bool accepted;
};

class Gate_Setup_Test : public PowProfile_Fixture, public ::testing::WithParamInterface<Gate_Setup_Case> {};

TEST_P(Gate_Setup_Test, ChecksBothGates) {
  const Gate_Setup_Case& c = GetParam();
  GateSetup dialog;
  QObject::connect(&dialog, &GateSetup::Gate_Requested, &Graph_Requests::Set_Gate);
  // The dialog opens on the fixture's gates: gate 1 at 0.05 - 0.1 = -0.05, and gate 2 from 0.3 to
  // 0.45, a width of 0.15.
  EXPECT_EQ(dialog.findChild<QLineEdit*>("G1_Delay")->text().toStdString(), "-0.05");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("G2_Width")->text().toStdString(), "0.15");
  const char* texts[] = {c.g1_start, c.g1_width, c.g2_start, c.g2_width};
  const char* names[] = {"G1_Delay", "G1_Width", "G2_Delay", "G2_Width"};
  for (int i = 0; i < 4; ++i) dialog.findChild<QLineEdit*>(names[i])->setText(texts[i]);
  dialog.cmdOK_Click();
  EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
  EXPECT_EQ(Test_Config.Pending_Gate1, c.accepted);
  if (c.accepted) {
    // Stored gates count from the capture start, so an entry typed from the trigger gains 0.1.
    // Gate 2's stop is its start plus 0.1 plus its width.
    EXPECT_NEAR(Test_Config.Gate1_Start, std::stod(c.g1_start) + 0.1, 1e-6);
    EXPECT_NEAR(Test_Config.Gate2_Stop, std::stod(c.g2_start) + 0.1 + std::stod(c.g2_width), 1e-6);
    EXPECT_TRUE(sim.ui->messages.empty());
  } else {
    // A refused entry raises exactly one message, and gate 1 keeps the fixture's 0.05.
    ASSERT_EQ(sim.ui->messages.size(), 1u);
    EXPECT_EQ(sim.ui->messages[0].text, "Incorrect value entered.");
    EXPECT_EQ(sim.ui->messages[0].title, "Gate setup");
    EXPECT_FLOAT_EQ(Test_Config.Gate1_Start, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Gate_Setup_Test,
    ::testing::Values(Gate_Setup_Case{"Accepted", "0", "0.1", "0.2", "0.15", true},
                      Gate_Setup_Case{"StartOnThePretrigger", "-0.1", "0.1", "5.9", "0.1", true},
                      Gate_Setup_Case{"StartBeforeThePretrigger", "-0.2", "0.1", "0.2", "0.1", false},
                      Gate_Setup_Case{"EndBeyondSixMs", "0", "0.1", "5.5", "0.6", false},
                      Gate_Setup_Case{"NegativeWidth", "0", "-0.1", "0.2", "0.1", false},
                      Gate_Setup_Case{"NotANumber", "0", "0.1", "-", "0.1", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Scaling -----------------------------------------------------------------------

TEST_F(PowProfile_Fixture, MaxMinAutoScalingFollowsTheMaximumAtTheTopAndTheMinimumAtTheBottom) {
  Test_Config.PP_Max_Min = true;
  view->Change_Scaling(Scaling_Mode::Auto);
  // In max-min display trace 0 is the high and trace 1 the low. Auto limits take the high's
  // maximum (-3.9, giving a top of 1) and the low's minimum (-47.2, giving a bottom of -52), each
  // beyond the data.
  view->PP_Load_GPIB_Data(0, std::vector<float>{-30.0f, -3.9f, -20.0f}, 3);
  view->PP_Load_GPIB_Data(1, std::vector<float>{-47.2f, -30.0f, -40.0f}, 3);
  EXPECT_FLOAT_EQ(view->Traces[0].Y_Max, 1.0f);
  EXPECT_FLOAT_EQ(view->Traces[0].Y_Min, -52.0f);
  // Each marker reads the band's top and bottom.
  view->Update_PP();
  // Over three points the middle of the area is point 1, so marker B reads a high of -3.9 and a
  // low of -30.0.
  view->Move_Marker_B(view->Area_Width() / 2);
  EXPECT_EQ(Cell(view->Marker_Table(), 0, 3), "H Pwr (dBm)");
  EXPECT_EQ(Cell(view->Marker_Table(), 0, 4), "L Pwr (dBm)");
  // In the band display each marker gets its own H and L cells instead of the shared difference
  // cell.
  EXPECT_EQ(view->Marker_Table()->rowSpan(1, 4), 1);
  EXPECT_EQ(Cell(view->Marker_Table(), 2, 3), "-3.90");
  EXPECT_EQ(Cell(view->Marker_Table(), 2, 4), "-30.00");
  view->Change_Scaling(Scaling_Mode::Default);
  EXPECT_FLOAT_EQ(view->Traces[0].Y_Max, 20.0f);
  // Default scaling resets both traces, not only the one in view.
  EXPECT_EQ(view->Traces[1].Mode, Scaling_Mode::Default);
}

// ---- Zoom on the wire ----------------------------------------------------------------

class PowProfile_Zoom : public PowProfile_Fixture {
 protected:
  PowProfile_Zoom() {
    // Every zoom runs one simulated cycle through Connect_With_Cycle. The first read gives the
    // view a trace before any zoom.
    Connect_With_Cycle();
    Read_Profile_From_Instrument();
  }

  void Zoom_Between(float a, float b) {
    view->Update_Cursor1_From_Time(a);
    view->Update_Cursor2_From_Time(b);
    view->Zoom(1);
  }

  std::vector<std::string> Capture_Commands() {
    std::vector<std::string> sent;
    for (const std::string& text : sim.Wire())
      if (text.find("MEASCFG 1,PROFCAP,POWER,") != std::string::npos) sent.push_back(text);
    return sent;
  }

  // The capture window as the config holds it: start and width.
  std::array<float, 2> Window() const { return {Test_Config.Profile_Start, Test_Config.Profile_Width}; }
};

TEST_F(PowProfile_Zoom, ZoomingInTwiceAndUndoingRestoresTheFirstWindowWithMarkersOnTheSecond) {
  const auto original = Window();
  Zoom_Between(0.1f, 0.3f);
  ASSERT_EQ(Capture_Commands().size(), 1u);
  // Start and end in seconds.
  const std::string sent = Capture_Commands()[0];
  // 14 is the length of "PROFCAP,POWER,", so the parse starts on the first number.
  const std::size_t at = sent.find("PROFCAP,POWER,") + 14;
  // 0.1 ms is sent as 0.0001 s and 0.3 ms as 0.0003 s.
  EXPECT_NEAR(std::stod(sent.substr(at)), 0.0001, 1e-7) << sent;
  EXPECT_NEAR(std::stod(sent.substr(sent.find(',', at) + 1)), 0.0003, 1e-7) << sent;
  const auto first = Window();
  EXPECT_NEAR(first[0], 0.1f, 1e-4);
  EXPECT_NEAR(first[1], 0.3f, 1e-4);
  // The markers now stand on the new window's edges (B as far right as it may go).
  EXPECT_NEAR(view->Marker_A_Time, first[0], 1e-4);

  // The second zoom makes the depth 2. Zoom(2) then undoes one level, back to the first window,
  // while the markers stay on the second window's edges.
  Zoom_Between(0.15f, 0.2f);
  const auto second = Window();
  EXPECT_EQ(Zooming::Zoom.Zoom_Depth, 2);
  view->Zoom(2);
  EXPECT_EQ(Window(), first);
  EXPECT_EQ(Zooming::Zoom.Zoom_Depth, 1);
  EXPECT_NEAR(view->Marker_A_Time, second[0], 1e-4);
  EXPECT_NEAR(view->Marker_B_Time, second[1], 1e-4);
  EXPECT_TRUE(Menu_Action(view->Menu(), "Undo Zoom")->isEnabled());

  Zoom_Between(0.16f, 0.18f);
  // Zoom(3) goes straight back to the default window and clears the depth. The five commands are
  // two zooms, one undo, a third zoom and the default.
  view->Zoom(3);
  EXPECT_EQ(Window(), original);
  EXPECT_EQ(Zooming::Zoom.Zoom_Depth, 0);
  EXPECT_EQ(Capture_Commands().size(), 5u);
}

TEST_F(PowProfile_Zoom, MarkersTooCloseOrHistoryFullSendNothing) {
  // Markers 0.005 ms apart are refused: no zoom is pending and nothing is sent.
  Zoom_Between(0.1f, 0.105f);
  EXPECT_FALSE(Zooming::Zoom.Zoom_Pending);
  EXPECT_TRUE(Capture_Commands().empty());
  // With the history at Max_Depth, a further zoom is refused and the depth stays unchanged.
  Zooming::Zoom.Zoom_Depth = Zooming::Max_Depth;
  Zoom_Between(0.1f, 0.3f);
  EXPECT_TRUE(Capture_Commands().empty());
  EXPECT_EQ(Zooming::Zoom.Zoom_Depth, Zooming::Max_Depth);
  // An undo with nothing to undo sends nothing either.
  Zooming::Zoom.Zoom_Depth = 0;
  view->Zoom(2);
  EXPECT_TRUE(Capture_Commands().empty());
}

TEST_F(PowProfile_Zoom, ZoomEntriesNeedAnInstrument) {
  QMenu* menu = view->Menu();
  // Each opening of the menu is closed by a queued timer so that the emit returns. The enabled
  // state is read afterwards.
  QTimer::singleShot(0, menu, [menu] { menu->close(); });
  emit view->Graph()->Context_Menu_Requested(QPoint(10, 10));
  EXPECT_TRUE(Menu_Action(menu, "Zoom To Markers")->isEnabled());
  // Without an instrument the zoom entries are disabled.
  Link.Instrument_Connected = false;
  QTimer::singleShot(0, menu, [menu] { menu->close(); });
  emit view->Graph()->Context_Menu_Requested(QPoint(10, 10));
  EXPECT_FALSE(Menu_Action(menu, "Default Zoom")->isEnabled());
}

// ---- Plot files and samples ------------------------------------------------------------

class PowProfile_Files : public PowProfile_Fixture {
 protected:
  // A file name inside the temporary folder, removed with the fixture.
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  static std::string Read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }
  QTemporaryDir dir;
};

TEST_F(PowProfile_Files, APlotFileLoadsBackTheSamePointsWhateverItsTimes) {
  for (bool band : {false, true}) {
    SCOPED_TRACE(band ? "max-min" : "mean");
    Test_Config.PP_Max_Min = band;
    std::vector<float> high = Burst(3400);
    high[7] = -47.123456f;  // needs every digit to come back bit for bit
    view->PP_Load_GPIB_Data(0, high, 3400);
    if (band) view->PP_Load_GPIB_Data(1, Burst(3400, -12.0f, -60.0f), 3400);
    ASSERT_TRUE(view->Save_Plot_File(Path("plot.csv")));
    std::string text = Read(Path("plot.csv"));
    // Header rows are the tag, the pretrigger, the end, the point count, then the first row's time
    // -0.1. Every field ends with a comma and every row with CR LF.
    ASSERT_EQ(text.rfind("POWER_PROFILE_DATA,\r\n-0.1,\r\n0.4,\r\n3400,\r\n-0.1,", 0), 0u);
    // Times are not read back: a file with other times loads the same powers.
    text.replace(text.find("\r\n-0.1,", 30), 7, "\r\n99,");
    QFile file(QString::fromStdString(Path("edited.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();

    PowProfile other;
    // A return of 0 means loaded. Only trace 0 is filled, even from a band file, and the title
    // gains the file name in parentheses.
    ASSERT_EQ(other.PP_Load_CSV(Path("edited.csv"), "edited.csv"), 0);
    ASSERT_EQ(other.Traces[0].Point_Count, 3400);
    EXPECT_TRUE(std::equal(high.begin(), high.end(), other.Traces[0].Points.begin()));
    EXPECT_FALSE(other.Traces[1].Valid);
    EXPECT_EQ(other.windowTitle().toStdString(), "  Power Profile (edited.csv)");
  }
}

TEST_F(PowProfile_Files, ABadCountIsRefusedUnderThePowerPlotTitle) {
  // A non-number, zero and 4000 are each refused with -1 and exactly one message, and the title
  // stays bare.
  for (const char* count : {"many,", "0,", "4000,"}) {
    QFile file(QString::fromStdString(Path("bad.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("POWER_PROFILE_DATA,\r\n-0.1,\r\n0.4,\r\n") + count + "\r\n-0.1,-50,\r\n");
    file.close();
    sim.ui->messages.clear();
    EXPECT_EQ(view->PP_Load_CSV(Path("bad.csv"), "bad.csv"), -1);
    ASSERT_EQ(sim.ui->messages.size(), 1u);
    EXPECT_EQ(sim.ui->messages[0].text, "Incompatible or erroneous file data.");
    EXPECT_EQ(sim.ui->messages[0].title, "Power plot file load");
    EXPECT_EQ(view->windowTitle().toStdString(), "  Power Profile");
  }
}

// The gate table shows rise and fall times or the crest factor, as measured.
TEST_F(PowProfile_Fixture, GateTableColumnsFollowTheMeasurementType) {
  QTableWidget* table = view->Power_Table();
  view->Gate_Results[0].Rise = "1.5";
  view->Gate_Results[0].Crest = "7.25";
  const auto shown = [this, table] {
    std::vector<std::string> headers;
    for (int column = 0; column < table->columnCount(); ++column)
      if (!table->isColumnHidden(column)) headers.push_back(Cell(table, 0, column));
    return headers;
  };
  // Type 1 shows the crest factor and type 0 shows rise and fall. Going 1, 0, 1 checks the switch
  // both ways and back.
  for (const std::int16_t type : {1, 0, 1}) {
    Test_Config.PP_Meas_Type = type;
    view->Layout_Parts();
    view->Update_PP();
    if (type == 1) {
      EXPECT_EQ(shown(), (std::vector<std::string>{"", "Start (ms)", "Stop (ms)", "Pk (dBm)", "Avg (dBm)", "CF (dB)"}));
      // The crest factor sits in column 7 while rise sits in column 5, with the columns that are
      // not used hidden.
      EXPECT_EQ(Cell(table, 1, 7), "7.25");
    } else {
      EXPECT_EQ(shown(), (std::vector<std::string>{"", "Start (ms)", "Stop (ms)", "Pk (dBm)", "Avg (dBm)", "Rise (us)",
                                                   "Fall (us)"}));
      EXPECT_EQ(Cell(table, 1, 5), "1.5");
    }
    // The grid is as wide as its shown columns, none cut off.
    int columns = 0;
    for (int column = 0; column < table->columnCount(); ++column)
      if (!table->isColumnHidden(column)) columns += table->columnWidth(column);
    EXPECT_GE(table->width(), columns);
    // The grid may be up to 12 pixels wider than the sum of its shown columns, but never narrower.
    EXPECT_LE(table->width(), columns + 12);
  }
}

TEST_F(PowProfile_Files, SamplesCycleThroughFiveFilesAndFollowTheStandard) {
  Test_Config.WLAN_Std_Code = "B";
  std::vector<std::string> loaded;
  // Six loads over five samples wrap round to the first. The name's prefix is the standard code.
  for (int cycle = 0; cycle < 6; ++cycle) {
    view->PP_Load_Fake_Data(true);
    loaded.push_back(QFileInfo(QString::fromStdString(view->Last_Fake_File)).fileName().toStdString());
  }
  EXPECT_EQ(loaded, (std::vector<std::string>{"B_PP01.CSV", "B_PP02.CSV", "B_PP03.CSV", "B_PP04.CSV", "B_PP05.CSV",
                                              "B_PP01.CSV"}));
  EXPECT_TRUE(sim.ui->messages.empty());
  EXPECT_TRUE(view->Traces[0].Valid);
  EXPECT_EQ(view->Traces[0].Point_Count, 3400);
  // The simulated gates carry results; the burst sits well above the noise.
  EXPECT_NE(view->Gate_Results[0].Peak, "-");
  EXPECT_GT(std::stod(view->Gate_Results[0].Average), -20.0);

  Test_Config.WLAN_Std_Code = "G";
  Test_Config.Data_Rate = "54";
  view->PP_Load_Fake_Data(false);
  // The prefix follows the standard set now, and the count starts again at 01.
  EXPECT_EQ(QFileInfo(QString::fromStdString(view->Last_Fake_File)).fileName().toStdString(), "G_PP01.CSV");
}

// A plot file captured under another pre-trigger than the panel holds now: the gate
// table and the marker readouts give the times the x axis shows under the lines.
TEST_F(PowProfile_Files, ALoadedPlotShowsItsGatesAndMarkersOnItsOwnAxis) {
  // The panel's pretrigger is -0.25, while the file's header axis is -0.1 .. 0.4. The readouts
  // must follow the file.
  Test_Config.Capture_Pretrigger = -0.25f;
  Test_Config.Profile_Start = 0.0f;
  Test_Config.Profile_View_Start = -0.25f;
  Test_Config.Profile_View_End = 0.25f;
  Test_Config.Gate1_Start = 0.07f;
  Test_Config.Gate1_Stop = 0.17f;
  QFile file(QString::fromStdString(Path("earlier.csv")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QByteArray text = "POWER_PROFILE_DATA,\r\n-0.1,\r\n0.4,\r\n401,\r\n";
  // 401 rows 0.00125 ms apart, running from -0.1 to 0.4.
  for (int i = 0; i < 401; ++i) text += QByteArray::number(-0.1 + i * 0.00125) + ",-30,\r\n";
  file.write(text);
  file.close();
  ASSERT_EQ(view->PP_Load_CSV(Path("earlier.csv"), "earlier.csv"), 0);
  view->Update_PP();

  const double width = view->Area_Width();
  // A line's time on the file's axis is -0.1 + X / width * 0.5.
  auto axis_time = [&](int line) { return -0.1 + view->Graph()->Lines()[line].X / width * 0.5; };
  auto shown = [&](QTableWidget* table, int row, int column) { return table->item(row, column)->text().toDouble(); };
  // One point's width apart at most: the view spaces points by span / n.
  EXPECT_NEAR(shown(view->Power_Table(), 1, 1), axis_time(PowProfile::G1_Start), 0.0015);
  EXPECT_NEAR(shown(view->Power_Table(), 1, 2), axis_time(PowProfile::G1_Stop), 0.0015);
  for (const auto& [row, line] : {std::pair{1, PowProfile::Marker_A}, std::pair{2, PowProfile::Marker_B}}) {
    const double marker = shown(view->Marker_Table(), row, 1);
    EXPECT_NEAR(marker, axis_time(line), 0.0015) << row;
    // Markers must also stay within the file's own span.
    EXPECT_GE(marker, -0.1) << row;
    EXPECT_LE(marker, 0.4) << row;
  }
}

TEST_F(PowProfile_Files, AMissingSampleIsReported) {
  const QByteArray previous = qgetenv("QUORVEL_PROGRAM_DIR");
  // The program folder is pointed at the empty temporary folder so no sample is found. It is
  // restored before the checks.
  qputenv("QUORVEL_PROGRAM_DIR", dir.path().toUtf8());
  view->PP_Load_Fake_Data(true);
  qputenv("QUORVEL_PROGRAM_DIR", previous);
  ASSERT_EQ(sim.ui->messages.size(), 1u);
  EXPECT_EQ(sim.ui->messages[0].text, "File could not be found.");
  EXPECT_EQ(sim.ui->messages[0].title, "Power profile test data load");
}

}  // namespace
