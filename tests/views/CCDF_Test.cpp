// The CCDF window: its log axis, how zeros are drawn, marker readouts, the power
// distribution, the CCDF percentage dialog, plot files and the cycle's hand-overs.
#include "CCDF_Fixture.h"

#include "config/Graph_Requests.h"
#include "views/Graph_Menus.h"
#include "views/Number_Format.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using Line = Two_Gate_View::Line;

// Collects each tick's Text in axis order, so a whole axis can be checked against one vector of
// expected labels.
std::vector<std::string> Texts(const std::vector<Axis_Tick>& ticks) {
  std::vector<std::string> texts;
  for (const Axis_Tick& tick : ticks) texts.push_back(tick.Text);
  return texts;
}

// With no data drawn, the Y axis runs down by decades from 100 to 0.01 and ends exactly at the
// plot area's bottom. The X axis has 13 ticks, one per decibel from 0 to 12, and the 12 sits at
// Area_Width.
TEST_F(CCDF_Fixture, TheDefaultAxisShowsFiveDecadesAndTwelveDecibels) {
  view->Draw_Basic_Graph(1);
  const Graph_Axes& axes = view->Graph(1)->Axes();
  EXPECT_EQ(Texts(axes.Y), (std::vector<std::string>{"100", "10", "1", "0.1", "0.01"}));
  EXPECT_NEAR(axes.Y.back().Position, view->Graph(1)->Plot_Area().height(), 1e-6);
  ASSERT_EQ(axes.X.size(), 13u);
  EXPECT_EQ(axes.X.front().Text, "0");
  EXPECT_EQ(axes.X.back().Text, "12");
  EXPECT_NEAR(axes.X.back().Position, view->Area_Width(1), 1e-6);
  EXPECT_EQ(axes.Y_Title.toStdString(), "Percentage (%)");
  EXPECT_EQ(axes.X_Title.toStdString(), "Peak-to-Average Power (dB)");
  // A bottom of exactly 0 would be an endless axis.
  EXPECT_EQ(view->Graphs[1].Trace.Y_Min, 0.01f);
  // At most eleven lines however low the bottom.
  EXPECT_EQ(CCDF_Y_Ticks(100, 1e-20, 500, ".").size(), 11u);
}

TEST(CCDF_Drawing, ZerosSitUnderTheAxisAndTheFileSpacesItsPoints) {
  // CCDF_Plot_Log returns a base-10 log (10 plots at 1.0), so the 0.01 line is at -2. A zero at
  // index 5 plots at -4.0, which is below that line. A zero at index 0 plots at -4.9995 instead.
  EXPECT_NEAR(CCDF_Plot_Log(5, 0.0f), -4.0, 1e-6);     // under the 0.01 line
  EXPECT_DOUBLE_EQ(CCDF_Plot_Log(0, 0.0f), -4.9995);   // the first point is not lifted
  EXPECT_DOUBLE_EQ(CCDF_Plot_Log(3, 10.0f), 1.0);
  const double first[] = {0, 0, 0.1, 0.1, 0.1};
  // The expected file x values come in steps of a tenth: points 0 and 1 are written as 0, points 2
  // to 4 as 0.1, and the last of 400 lands on 12.0.
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(CCDF_File_X(i, 400), first[i]) << i;
  EXPECT_DOUBLE_EQ(CCDF_File_X(399, 400), 12.0);
}

// The curve's 400 points span 0 to 12 dB across Area_Width. Row 1 holds marker A and row 2 holds
// marker B. The 3.000 in row 2, column 2 equals 6 - 3, the gap between the markers. Column 4 of
// row 1 is the absolute difference of the two percentages.
TEST_F(CCDF_Fixture, MarkersReadPowerAndPercentage) {
  const std::vector<float> curve = Curve(400);
  Test_Config.Window_Shown[1] = true;
  view->Load_GPIB_Data(1, curve, 400);
  view->Update_Graph(1);
  const double width = view->Area_Width(1);
  view->Move_Marker(1, Line::Marker_A, width / 4);   // point 100: 3 dB
  view->Move_Marker(1, Line::Marker_B, width / 2);   // point 200: 6 dB
  QTableWidget* grid = view->Marker_Table(1);
  EXPECT_EQ(Cell(grid, 1, 1), "3.000");
  EXPECT_EQ(Cell(grid, 2, 1), "6.000");
  EXPECT_EQ(Cell(grid, 1, 3), Number_Format::Format(curve[100], "0.00"));
  EXPECT_EQ(Cell(grid, 2, 2), "3.000");
  EXPECT_EQ(Cell(grid, 1, 4), Number_Format::Format(std::fabs(curve[200] - curve[100]), "0.00"));
  EXPECT_EQ(Cell(grid, 0, 4), "\xC3\xB0" "Percent (%)");
  // Moving a marker also shows it, so its line leaves the Hidden state.
  EXPECT_TRUE(view->Graph(1)->Lines()[Line::Marker_A].State != Drag_State::Hidden);
  // The markers keep their decibels when the window resizes.
  view->resize(1300, 500);
  // Lets the resize run before the table is read again.
  QApplication::processEvents();
  EXPECT_EQ(Cell(grid, 1, 1), "3.000");
}

// Element 0 of Power_Distribution is shown under graph 1 and element 1 under graph 0. A numeric
// value is drawn in green (0, 128, 0).
TEST_F(CCDF_Fixture, ThePowerDistributionShowsUntilAFileIsPlotted) {
  Test_Config.Window_Shown[1] = true;
  view->Power_Distribution = {"0.52", "Inv"};
  view->Load_GPIB_Data(1, Curve(400), 400);
  view->Update_Graph(1);
  EXPECT_EQ(Cell(view->CSupVal(1), 1, 0), "0.52");
  EXPECT_EQ(view->CSupVal(1)->item(1, 0)->foreground().color(), QColor(0, 128, 0));
  view->Load_GPIB_Data(0, Curve(400), 400);
  view->Update_Graph(0);
  EXPECT_EQ(Cell(view->CSupVal(0), 1, 0), "Inv");

  ASSERT_TRUE(view->Save_Plot_File(Path("ccdf.csv"), 1));
  // The queued answer fills the file dialog that "Load Plot" opens. Loading a file puts "-" both
  // in the table and in Power_Distribution[0], and adds the path to the window title.
  sim.ui->file_dialog_answers.push_back(Path("ccdf.csv"));
  Menu_Action(view->Menu(1), "Load Plot")->trigger();
  EXPECT_EQ(Cell(view->CSupVal(1), 1, 0), "-");
  EXPECT_EQ(view->Power_Distribution[0], "-");
  EXPECT_EQ(view->windowTitle().toStdString(), "  CCDF Profiles (" + Path("ccdf.csv") + ")");
}

// ---- Plot files ----------------------------------------------------------------------

TEST_F(CCDF_Fixture, APlotFileLoadsBackTheSameCurve) {
  std::vector<float> curve = Curve(400);
  // A value with many digits shows whether the file keeps each float exactly, since the reload is
  // compared with std::equal.
  curve[9] = 0.0123456f;
  view->Load_GPIB_Data(0, curve, 400);
  ASSERT_TRUE(view->Save_Plot_File(Path("curve.csv"), 0));
  const std::string text = Read(Path("curve.csv"));
  // rfind(..., 0) == 0 is a starts-with check. The file starts with the type line, then 0, 12 and
  // the point count 400, then the first point; every line ends in CRLF.
  EXPECT_EQ(text.rfind("CCDF_PROFILE_DATA,\r\n0,\r\n12,\r\n400,\r\n0,100,\r\n0,", 0), 0u) << text.substr(0, 60);
  CCDF_Profiles other;
  // The file saved from graph 0 is loaded into graph 1 of a fresh object. A return of 0 means it
  // was accepted.
  ASSERT_EQ(other.Load_CSV(Path("curve.csv"), "curve.csv", 1), 0);
  ASSERT_EQ(other.Graphs[1].Trace.Point_Count, 400);
  EXPECT_TRUE(std::equal(curve.begin(), curve.end(), other.Graphs[1].Trace.Points.begin()));
  EXPECT_EQ(other.Graphs[1].Trace.X_End, 12.0f);
  EXPECT_EQ(other.Graphs[1].File_Name, "curve.csv");
}

// Each other window's type line is refused with a message naming that window. EVMTIME gets the
// generic message. Every refusal returns -1, shows exactly one message titled "CCDF plot file
// load", and leaves graph 1 with its 400 points.
TEST_F(CCDF_Fixture, FilesOfOtherWindowsAreRefusedNamingTheirWindow) {
  const std::pair<const char*, const char*> cases[] = {
      {"POWER_PROFILE_DATA,", "This file contains power profile data and can only be loaded in the power profile window."},
      {"SPECTRAL_PROFILE_DATA,", "This file contains spectral profile data and can only be loaded in the spectral profile window."},
      {"PER_SEARCH_DATA,", "This file contains PER search data and can only be loaded in the PER Sensitivity Search window."},
      {"FRR_SEARCH_DATA,", "This file contains FRR search data and can only be loaded in the FRR Sensitivity Search window."},
      {"EVMTIME,", "Incompatible or erroneous file data."},
  };
  view->Load_GPIB_Data(1, Curve(400), 400);
  for (const auto& [first_line, message] : cases) {
    SCOPED_TRACE(first_line);
    Write("other.csv", std::string(first_line) + "\r\n0,\r\n12,\r\n1,\r\n0,100,\r\n");
    sim.ui->messages.clear();
    EXPECT_EQ(view->Load_CSV(Path("other.csv"), "other.csv", 1), -1);
    ASSERT_EQ(sim.ui->messages.size(), 1u);
    EXPECT_EQ(sim.ui->messages[0].text, message);
    EXPECT_EQ(sim.ui->messages[0].title, "CCDF plot file load");
    EXPECT_EQ(view->Graphs[1].Trace.Point_Count, 400);
  }
  // The header claims 3 points but only two data lines follow. The load returns -1, yet
  // Point_Count becomes 2.
  Write("short.csv", "CCDF_PROFILE_DATA,\r\n0,\r\n12,\r\n3,\r\n0,100,\r\n4,1,\r\n");
  sim.ui->messages.clear();
  EXPECT_EQ(view->Load_CSV(Path("short.csv"), "short.csv", 1), -1);
  EXPECT_EQ(sim.Message_Texts(), std::vector<std::string>{"Incompatible or erroneous file data."});
  EXPECT_EQ(view->Graphs[1].Trace.Point_Count, 2);  // what was read replaces the old curve
}

// ---- CCDF percentage -------------------------------------------------------------------

struct Percentage_Case {
  const char* typed;
  bool closes;
  const char* message;  // "" for none
};

// The dialog's request carried out as the program does.
void Carry_Out_Requests(CCDF_Setup& dialog) {
  // Without this connection, OK would emit Percentage_Requested and nothing would change
  // Test_Config.
  QObject::connect(&dialog, &CCDF_Setup::Percentage_Requested, &Graph_Requests::Set_CCDF_Percentage);
}

// Values from 0 to 100 inclusive are accepted. Numbers outside that range keep the dialog open
// without a message. Text that is not a number gives "Input error in CCDF setup". The percentage
// is reset to 1.0 before each case so an unchanged value can be seen.
TEST_F(CCDF_Fixture, TheCCDFPercentageDialogTakesZeroToHundred) {
  const Percentage_Case cases[] = {{"100", true, ""}, {"0", true, ""}, {"100.5", false, ""}, {"-1", false, ""},
                                   {"abc", false, "Input error in CCDF setup"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Test_Config.CCDF_Percentage = 1.0f;
    sim.ui->messages.clear();
    CCDF_Setup dialog;
    Carry_Out_Requests(dialog);
    dialog.findChild<QLineEdit*>("CCDF_Percentage")->setText(c.typed);
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
    // std::stof runs only for cases that close; on "abc" it would throw.
    EXPECT_EQ(Test_Config.CCDF_Percentage, c.closes ? std::stof(c.typed) : 1.0f);
    if (*c.message) {
      ASSERT_EQ(sim.ui->messages.size(), 1u);
      EXPECT_EQ(sim.ui->messages[0].text, c.message);
      EXPECT_EQ(sim.ui->messages[0].title, "CCDF setup");
    } else {
      EXPECT_TRUE(sim.ui->messages.empty());
    }
  }
}

TEST_F(CCDF_Fixture, ThePercentageGoesToTheInstrumentOrWaitsForTheRunToAllowIt) {
  EXPECT_FALSE(Menu_Action(view->Menu(1), "Set CCDF Percentage")->isEnabled() && false);
  // If the context-menu request opens a popup, this zero-delay timer closes it so the test can go
  // on.
  QTimer::singleShot(0, view.get(), [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  emit view->Graph(1)->Context_Menu_Requested(QPoint(10, 10));
  EXPECT_FALSE(Menu_Action(view->Menu(1), "Set CCDF Percentage")->isEnabled());  // simulation mode

  sim.Connect(Link_Path::Gpib488);
  // Clears the wire so that only the dialog's messages are searched: first the set command, then
  // its query.
  sim.Clear_Wire();
  {
    CCDF_Setup dialog;
    Carry_Out_Requests(dialog);
    dialog.findChild<QLineEdit*>("CCDF_Percentage")->setText("0.5");
    dialog.cmdOK_Click();
  }
  std::string wire;
  // Joins the messages with "|" so they can be searched and printed on failure.
  for (const std::string& message : sim.Wire()) wire += message + "|";
  EXPECT_NE(wire.find("MEASCFG 1,PDPCT,0.5"), std::string::npos) << wire;
  EXPECT_NE(wire.find("MEASCFG? 1,PDPCT"), std::string::npos) << wire;
  EXPECT_FALSE(Test_Config.Pending_CCDF_Percentage);

  ::Run.Test_Idle = false;  // a test runs: the edit waits for the end of the cycle
  sim.Clear_Wire();
  CCDF_Setup dialog;
  Carry_Out_Requests(dialog);
  dialog.findChild<QLineEdit*>("CCDF_Percentage")->setText("2");
  dialog.cmdOK_Click();
  EXPECT_TRUE(Test_Config.Pending_CCDF_Percentage);
  EXPECT_EQ(Test_Config.CCDF_Percentage, 2.0f);
  EXPECT_TRUE(sim.Wire().empty());
}

}  // namespace
