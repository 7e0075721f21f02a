// The receiver tests on the main window against the simulated instrument's own
// receiver measurement (its packet counts follow the DUT's waterfall), on the
// virtual clock: rows, levels sent, the search's end, the questions and messages,
// Stop, and the history.
#include "tests/execution/Live_Window_Fixture.h"
#include "tests/execution/Main_Window_Fixture.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Test_Files.h"

#include "config/KR2270CSettings.h"
#include "execution/FixedLevelPERResult.h"
#include "execution/Rx_Tests.h"
#include "execution/clsPW3391AInterface.h"
#include "simulator/standin/Standin_Radio.h"
#include "views/PER_Graph.h"
#include "views/Readout_Grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <gmock/gmock.h>

namespace {

using Rows = std::vector<FixedLevelPERResult::Row_Cells>;

// Fixture for the main window's receiver tab, run against the simulated instrument on the virtual
// clock. Each test starts on the receiver tab in direct mode at 11 Mbit/s with 200 packets per
// measurement, and with no recorded messages. Run_Controller::Start_Test returns only after the
// run has finished, so every test checks the results right after starting it.
class Rx_Live_Test : public Live_Window_Fixture {
 protected:
  void SetUp() override {
    Live_Window_Fixture::SetUp();
    // Resets the receiver counters and buffers to their defaults so that no measurement number or
    // history carries over from an earlier test.
    Rx_State = Rx_Test_State{};
    Current_Program_Mode().Set_QV_Mode(1);
    Panel_Control<QTabWidget>(*form->Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
    // Direct mode needs no DUT network; 11 Mbit/s puts the DUT's waterfall near -87 dBm.
    KR2270CSettings::Set_Test_Mode("DIRECT");
    KR2270CSettings::Get_Test_Mode();
    KR2270CSettings::Set_Data_Rate("11");
    // Typed through the box so the value is checked and sent the way a user's entry is. Later
    // tests expect 200 in the Packets Sent column because of this.
    Set_Box("NumPkts", "200");
    // Setup's own entries may record messages. Clearing them lets each test assert that the run
    // alone left none.
    ui().messages.clear();
  }

  Scripted_Ui_Services& ui() { return *sim->ui; }
  Fault_Options& Faults() { return sim->Instrument().Faults(); }
  TestSetupForm& Panel() { return *form->Panel(); }

  // Types into the box and presses Enter, as the user would.
  void Set_Box(const char* name, const QString& text) {
    // The box is looked up by object name. A failed ASSERT here only leaves this helper, so the
    // caller's next step runs anyway.
    auto* box = Panel().findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    box->setText(text);
    // Enter is what triggers the box's check. Only setting the text would leave the value
    // unchecked and unstored.
    QTest::keyClick(box, Qt::Key_Return);
  }
  // Gives the box text as it stands now, including any earlier value put back after a refusal.
  QString Box(const char* name) { return Panel().findChild<QLineEdit*>(name)->text(); }

  // Switches to the search sub-tab first, because the sub-tab that is showing decides which kind
  // of run Run_Once starts. The boxes are typed start, stop, step and threshold, each confirmed
  // with Enter.
  void Search(const QString& start, const QString& stop, const QString& step, const QString& threshold) {
    Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Sensitivity_Search_Tab);
    Set_Box("Startlevel", start);
    Set_Box("Stoplevel", stop);
    Set_Box("Step", step);
    Set_Box("Threshold", threshold);
    Run_Controller::Start_Test(Run_Controller::Run_Once);
  }

  // Row 0 holds the column headers and result rows follow it. The rows are read fresh from the
  // table window on each call.
  Rows Table_Rows() {
    auto* window = form->Rx_Result_Window(Rx_Window::FixedLevelPERResult);
    return qobject_cast<FixedLevelPERResult*>(window->widget())->Rows();
  }
  // Skips the header at index 0 and gathers column 1, the power level text, of every result row in
  // order.
  std::vector<std::string> Levels_Measured() {
    std::vector<std::string> levels;
    for (std::size_t i = 1; i < Table_Rows().size(); ++i) levels.push_back(Table_Rows()[i][1]);
    return levels;
  }
  // Formats to one decimal place to match the table's level text, e.g. -60 gives "-60.0" and -72.5
  // gives "-72.5".
  static std::string Level(double level) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", level);
    return text;
  }
  // Counts whole-string matches of a command on the simulated wire. A command sent twice counts 2,
  // and one sent with other text fused to it counts 0.
  long Count_Sent(const std::string& text) {
    return std::count(sim->Wire().begin(), sim->Wire().end(), text);
  }
  // The user presses Stop once the table shows that many results.
  void Stop_After_Rows(int rows) {
    // The counter lives inside the lambda and the connection belongs to the form. With rows set to
    // 130, Stop is pressed from inside the handler for the 130th result row, so that row is still
    // recorded. It must be connected before the run starts.
    QObject::connect(&form->Rx_Results(), &Rx_Result_Feed::Result_Row, form.get(), [rows, seen = 0]() mutable {
      if (++seen == rows) Run_Controller::StopTest_Click();
    });
  }
  // Returns null when the window's widget is not a PER_Graph.
  PER_Graph* Plot(Rx_Window which) { return qobject_cast<PER_Graph*>(form->Rx_Result_Window(which)->widget()); }
};

TEST_F(Rx_Live_Test, FixedLevelOnceWritesOneRowAndPutsThePowerLevelBack) {
  Set_Box("FixedPowerLevel", "-70");
  // The level in use before the run is captured so the test can show that a fixed-level run leaves
  // it as it was.
  const float power_before = Test_Config.Power_Level;
  // Clears the wire so the counts below cover only this run's commands.
  sim->Clear_Wire();
  Run_Controller::Start_Test(Run_Controller::Run_Once);

  const Rows rows = Table_Rows();
  // One header row plus exactly one result row for a single run.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (FixedLevelPERResult::Row_Cells{"PER Count #", "Power Level (dBm)", "PER (%)", "Packets Sent",
                                                     "ACKs Received", "Time Taken (ms)"}));
  EXPECT_EQ(rows[1][0], "1");
  EXPECT_EQ(rows[1][1], "-70.0");
  EXPECT_EQ(rows[1][2], "0.00");  // far above the DUT's sensitivity
  EXPECT_EQ(rows[1][3], "200");
  EXPECT_EQ(rows[1][4], "200");
  // 200 packets 1000 ms apart: 1.25 x 200 s + 4 s.
  EXPECT_NE(rows[1][5].find(" [254000]"), std::string::npos) << rows[1][5];
  EXPECT_TRUE(ui().messages.empty());
  // The level command and the PER query must each go out exactly once for one measurement.
  EXPECT_EQ(Count_Sent("*CLS;*ESE 57;*SRE 48;MEASCFG 1,TXPWR,-70;*OPC"), 1);
  EXPECT_EQ(Count_Sent("*CLS;*ESE 57;*SRE 49;MEASCFG? 1,MEAS,PER"), 1);
  // The fixed level was only borrowed. The stored level and the PowerLevel_0 box both show the
  // earlier value again, with the box using one decimal.
  EXPECT_EQ(Test_Config.Power_Level, power_before);
  EXPECT_EQ(Box("PowerLevel_0").toStdString(), Level(power_before));
  // One measurement counted, and history slot 1 holds its PER, the 0.00 shown in the row.
  EXPECT_EQ(Rx_State.PER_Meas_Number, 1);
  EXPECT_EQ(Rx_State.PER_Time_Buffer[1], 0.0f);
  // Status panel 7 is back to its idle text and the packet box is editable again, so the run
  // released the panel.
  EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
  EXPECT_TRUE(Panel().findChild<QLineEdit*>("NumPkts")->isEnabled());
}

TEST_F(Rx_Live_Test, DownwardSearchStopsAfterTheFirstLevelAboveTheThreshold) {
  Search("-60", "-100", "1", "95");
  const std::vector<std::string> levels = Levels_Measured();
  // The range allows up to 41 levels. Fewer than 41 shows the search stopped early, and more than
  // 20 shows it reached the DUT's waterfall region.
  ASSERT_GT(levels.size(), 20u);
  ASSERT_LT(levels.size(), 41u);
  // Each level is the start minus i steps of 1 dB, e.g. i = 0 gives "-60.0" and i = 5 gives
  // "-65.0".
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], Level(-60.0 - static_cast<double>(i)));
  const Rows rows = Table_Rows();
  // The search ends on the first result above 95 %. The one before it is at or below the
  // threshold, so no level after the crossing was measured.
  EXPECT_GT(std::stod(rows.back()[2]), 95.0);
  EXPECT_LE(std::stod(rows[rows.size() - 2][2]), 95.0);
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
}

TEST_F(Rx_Live_Test, ReceiverTabShowsTheTableAndThePlotOfItsSubTab) {
  Search("-60", "-100", "1", "95");
  auto* table = form->Rx_Result_Window(Rx_Window::FixedLevelPERResult);
  EXPECT_TRUE(table->isVisible());
  // One point per measured level, the last above the threshold.
  auto* search = qobject_cast<PER_Graph*>(form->Rx_Result_Window(Rx_Window::PER_Plot)->widget());
  ASSERT_NE(search, nullptr);
  // One plot point per result row, that is the row count less the header.
  ASSERT_EQ(search->Points().size(), Table_Rows().size() - 1);
  EXPECT_EQ(search->Points().front(), QPointF(-60, 0));
  EXPECT_GT(search->Points().back().y(), 95.0);
  // -60 at the left edge, -100 at the right; 0 % just above the bottom.
  const QRect area = search->Plot_Area();
  // The start level lands half a pixel in from the left edge, at a pixel centre, and the stop
  // level half a pixel in from the right edge.
  EXPECT_NEAR(search->Point_Position(QPointF(-60, 0)).x(), 0.5, 1e-6);
  EXPECT_NEAR(search->Point_Position(QPointF(-100, 0)).x(), area.width() - 0.5, 1e-6);
  // A 0 % point sits within two pixels above the bottom of the area, not on it.
  EXPECT_GT(search->Point_Position(QPointF(-60, 0)).y(), area.height() - 2.0);
  EXPECT_LT(search->Point_Position(QPointF(-60, 0)).y(), area.height());
  // Pictures are saved only when the picture folder variable is set. Otherwise this step does
  // nothing.
  const QByteArray folder = qgetenv("QUORVEL_PICTURE_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(table->grab().save(QString::fromUtf8(folder) + "/rx_table.png"));
    EXPECT_TRUE(form->Rx_Result_Window(Rx_Window::PER_Plot)->grab().save(QString::fromUtf8(folder) + "/rx_search.png"));
  }
  // On the search sub-tab the search plot shows and the history plot stays hidden. Switching to
  // the fixed-level sub-tab swaps the two.
  EXPECT_TRUE(form->Rx_Result_Window(Rx_Window::PER_Plot)->isVisible());
  EXPECT_FALSE(form->Rx_Result_Window(Rx_Window::PER_vsTimePlot)->isVisible());
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Fixed_Level_Tab);
  EXPECT_TRUE(form->Rx_Result_Window(Rx_Window::PER_vsTimePlot)->isVisible());
  EXPECT_FALSE(form->Rx_Result_Window(Rx_Window::PER_Plot)->isVisible());
  // The continuous run button is enabled on the fixed-level sub-tab.
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTestCont")->isEnabled());
  // Leaving the receiver tab hides its result table too.
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Tx_Testing_Tab);
  EXPECT_FALSE(table->isVisible());

  // With QUORVEL_PICTURE_DIR set, the panel and the table are saved for a look.
  if (folder.isEmpty()) return;
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Sensitivity_Search_Tab);
  EXPECT_TRUE(form->grab().save(QString::fromUtf8(folder) + "/rx_main_window.png"));
  EXPECT_TRUE(Panel().grab().save(QString::fromUtf8(folder) + "/rx_panel_search.png"));
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Fixed_Level_Tab);
  EXPECT_TRUE(Panel().grab().save(QString::fromUtf8(folder) + "/rx_panel_fixed.png"));
}

TEST_F(Rx_Live_Test, UpwardSearchStepsUpToTheStopLevel) {
  // From -100 upward in steps of 10: -100, -90, -80 and -70 are measured. The next level, -60,
  // lies past the stop of -61, so it is not measured. A 100 % threshold can never be exceeded, so
  // only the range ends this search.
  Search("-100", "-61", "10", "100");
  EXPECT_EQ(Levels_Measured(), (std::vector<std::string>{"-100.0", "-90.0", "-80.0", "-70.0"}));
}

// The note that results cannot be read back follows the panel as it changes, on
// both plots, without waiting for a run.
TEST_F(Rx_Live_Test, BroadcastNoteFollowsTestModeAndPacketType) {
  // The plots are found with findChild inside each window rather than through widget().
  const std::array<PER_Graph*, 2> plots{form->Rx_Result_Window(Rx_Window::PER_Plot)->findChild<PER_Graph*>(),
                                        form->Rx_Result_Window(Rx_Window::PER_vsTimePlot)->findChild<PER_Graph*>()};
  // Both plots must exist before their notes can be checked.
  ASSERT_TRUE(plots[0] && plots[1]);
  // setCurrentText does not emit activated, which Qt sends only for user choices. The signal is
  // therefore emitted by hand so the panel's handler runs.
  auto choose_mode = [this](const char* mode) {
    Panel_Control<QComboBox>(Panel(), "cmbTestMode")->setCurrentText(mode);
    emit Panel_Control<QComboBox>(Panel(), "cmbTestMode")
        ->activated(Panel_Control<QComboBox>(Panel(), "cmbTestMode")->currentIndex());
  };
  // Clicks the packet type's option button by object name. In the steps, 0 is used for unicast and
  // 1 for broadcast.
  auto choose_type = [this](int option) { Panel().findChild<QAbstractButton*>("optRxType_" + QString::number(option))->click(); };
  // The user picks the packet type (when given), then the test mode (when given).
  constexpr int Type_Kept = -1;
  struct Step {
    const char* what;
    int type;
    const char* mode;
    bool shown;
  };
  // Steps build on each other. In direct mode the note shows whatever the type, and in network
  // mode it shows only with broadcast.
  const std::vector<Step> steps{
      {"Direct, unicast", 0, "Direct", true},
      {"Network, unicast", Type_Kept, "Network", false},
      {"Network, broadcast", 1, nullptr, true},
      {"Network, unicast again", 0, nullptr, false},
      {"Direct again", Type_Kept, "Direct", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.type != Type_Kept) choose_type(step.type);
    if (step.mode) choose_mode(step.mode);
    // Lets any queued updates from the clicks reach the plots before they are checked.
    QApplication::processEvents();
    for (PER_Graph* plot : plots) EXPECT_EQ(plot->Broadcast_Note_Shown(), step.shown);
  }
}

TEST_F(Rx_Live_Test, BroadcastSearchRunsTheWholeRangeWithoutResults) {
  // The packet type is written to the settings and read back before the run, as setup does for the
  // test mode.
  KR2270CSettings::Set_Rx_Packet_Type("Broadcast");
  KR2270CSettings::Get_Rx_Packet_Type();
  Search("-60", "-100", "1", "95");
  const Rows rows = Table_Rows();
  // Header plus 41 levels: -60 down to -100 in 1 dB steps, both ends included. With no results to
  // compare, the threshold never ends the search.
  ASSERT_EQ(rows.size(), 42u);  // -60 .. -100, -100 included
  EXPECT_EQ(rows.back()[1], "-100.0");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Broadcast rows keep the packets sent but leave PER and ACKs blank. The time cell has no
    // bracketed value.
    EXPECT_EQ(rows[i][2], "");
    EXPECT_EQ(rows[i][3], "200");
    EXPECT_EQ(rows[i][4], "");
    EXPECT_EQ(rows[i][5].find('['), std::string::npos);
  }
}

TEST_F(Rx_Live_Test, RefusedStartsLeaveTheIdleStateWithTheirMessage) {
  // What the user has typed when pressing Run: the DUT's MAC address and any
  // other boxes of the sub-tab.
  struct Box_Text {
    const char* box;
    const char* text;
  };
  struct Case {
    const char* what;
    const char* mac_address;
    std::vector<Box_Text> boxes;
    TestSetupForm::Rx_Tab sub_tab;
    const char* message;
    const char* title;
  };
  const std::vector<Case> cases{
      {"MAC address of 11 characters",
       "123456ABCDE",
       {},
       TestSetupForm::Fixed_Level_Tab,
       "You must have 12 characters for the MAC address",
       "DUT Mac Address"},
      {"search range of no width",
       "123456ABCDEF",
       {{"Startlevel", "-70"}, {"Stoplevel", "-70"}},
       TestSetupForm::Sensitivity_Search_Tab,
       "Invalid range specified.",
       "PER Search test"},
  };
  const auto arrange = [this](const Case& c) {
    // The address is set both in the configuration and in the box, and in the box only when it
    // exists, so whichever one the start check reads holds the case's text.
    Test_Config.DUT_MAC_Address = c.mac_address;
    if (auto* mac = Panel().findChild<QLineEdit*>("txtMACAddress_0")) mac->setText(c.mac_address);
    Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(c.sub_tab);
    // Boxes are typed through Enter, as the user would, after the sub-tab is chosen.
    for (const Box_Text& typed : c.boxes) Set_Box(typed.box, typed.text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    arrange(c);
    // Cleared after arranging, because typing the boxes may itself record messages or send
    // commands.
    ui().messages.clear();
    sim->Clear_Wire();
    Run_Controller::Start_Test(Run_Controller::Run_Once);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, c.message);
    EXPECT_EQ(ui().messages[0].title, c.title);
    // A refused start never sends the measurement query.
    EXPECT_EQ(Count_Sent("*CLS;*ESE 57;*SRE 49;MEASCFG? 1,MEAS,PER"), 0);
    // Nothing ran: the status bar reads as after any refused start.
    EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
    // The idle flag, the run state and the editable start box match the state before any run.
    EXPECT_TRUE(::Run.Test_Idle);
    EXPECT_EQ(Run_Fields.Run_State[1], 1);
    EXPECT_TRUE(Panel().findChild<QLineEdit*>("Startlevel")->isEnabled());
  }
}

// A unicast reply without a result in network mode, and a measurement that never
// answers: the question, and what each answer does.
TEST_F(Rx_Live_Test, InvalidDataAndTimeOutsAskWhetherToStop) {
  struct Case {
    const char* what;
    bool search;
    bool time_out;
    Msg_Answer answer;
    std::size_t rows;  // result rows
    const char* title;
  };
  const std::vector<Case> cases{
      {"no result, No: the single run ends without a row", false, false, Msg_Answer::No, 0, "PER Test results"},
      {"no result, Yes", false, false, Msg_Answer::Yes, 0, "PER Test results"},
      {"search time-out, No: every level asks", true, true, Msg_Answer::No, 0, "PER Search test"},
      {"search time-out, Yes: the search ends", true, true, Msg_Answer::Yes, 0, "PER Search test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Faults are reset for each case so that the previous case's flag does not stay set.
    Faults() = Fault_Options{};
    (c.time_out ? Faults().meas_never_reply : Faults().rx_no_result) = true;
    // The configuration is set directly, bypassing the boxes. A search from -60 to -63 in steps of
    // 1 covers 4 levels.
    Test_Config.Test_Mode = "NETWORK";
    Test_Config.PER_Search_Start = -60;
    Test_Config.PER_Search_Stop = -63;
    Test_Config.PER_Search_Step = 1;
    ui().messages.clear();
    // Eight answers are queued, more than the most questions any case asks, which is 4.
    for (int i = 0; i < 8; ++i) ui().answers.push_back(c.answer);
    const std::int64_t started = ui().now_ms;
    ::Run.Test_Idle = false;
    c.search ? KR2270CTests::Run_PER_Search() : KR2270CTests::Run_PER_Fixed_Level(Run_Controller::Run_Once);
    // Answering No during a search asks once per level, which makes 4 here. Yes ends the run at
    // the first question, and a single run has only one level.
    const std::size_t asked = c.search && c.answer == Msg_Answer::No ? 4u : 1u;
    // The instrument still busy with the lost measurement refuses the next level
    // with a message of its own.
    std::vector<Recorded_Message> questions;
    // The instrument's own time-out refusals are left out, and only the termination questions are
    // counted.
    for (const Recorded_Message& m : ui().messages)
      if (m.text != "Command timed out.") questions.push_back(m);
    ASSERT_EQ(questions.size(), asked);
    for (const Recorded_Message& m : questions) {
      EXPECT_EQ(m.text, "Invalid GPIB data received. Do you wish to terminate the test?");
      EXPECT_EQ(m.title, c.title);
    }
    // No case leaves a result row, whichever answer was given.
    EXPECT_EQ(Table_Rows().size(), 1 + c.rows);
    // Each lost measurement waits its full reply time of at least 254000 virtual ms. Four
    // questions mean at least 1016000 ms.
    if (c.time_out) { EXPECT_GE(ui().now_ms - started, 254000 * static_cast<std::int64_t>(asked)); }
    EXPECT_TRUE(::Run.Test_Idle);
    // Leftover answers are dropped so that they cannot answer the next case's questions.
    ui().answers.clear();
  }
}

TEST_F(Rx_Live_Test, ContinuousRunEndsAtStopAndKeepsTheLatestHundred) {
  Set_Box("FixedPowerLevel", "-87");  // at the waterfall: results scatter
  // A short reply delay keeps 130 measurements quick on the virtual clock while replies still
  // arrive later than their requests.
  Faults().reply_delay_ms = 10;
  const float power_before = Test_Config.Power_Level;
  Stop_After_Rows(130);
  Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  // All 130 measurements are counted, but the history keeps only the latest 100.
  EXPECT_EQ(Rx_State.PER_Meas_Number, 130);
  EXPECT_EQ(Rx_State.PER_Time_Count, 100);
  const Rows rows = Table_Rows();
  // Header plus all 130 rows: the table keeps more than the history.
  ASSERT_EQ(rows.size(), 131u);
  // Slot 100 is the latest measurement, slot 1 measurement 31.
  EXPECT_FLOAT_EQ(Rx_State.PER_Time_Buffer[100], std::stof(rows[130][2]));
  EXPECT_FLOAT_EQ(Rx_State.PER_Time_Buffer[1], std::stof(rows[31][2]));
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Box("PowerLevel_0").toStdString(), Level(power_before));
  // The plot shows the history as it stands, numbered from measurement 31 to 130.
  PER_Graph* history = Plot(Rx_Window::PER_vsTimePlot);
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->Points().size(), 100u);
  // The latest point sits at x = 100, the last slot, with the value stored there.
  EXPECT_EQ(history->Points().back(), QPointF(100, Rx_State.PER_Time_Buffer[100]));
  // The axis labels number the slots by measurement, 31 on the left and 130 on the right. The
  // right label is shown because there is more than one point.
  EXPECT_EQ(history->findChild<QLabel*>("MeasNoLeft")->text(), "31");
  EXPECT_EQ(history->findChild<QLabel*>("MeasNoRight")->text(), "130");
  EXPECT_FALSE(history->findChild<QLabel*>("MeasNoRight")->isHidden());
  const QByteArray folder = qgetenv("QUORVEL_PICTURE_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(
        form->Rx_Result_Window(Rx_Window::PER_vsTimePlot)->grab().save(QString::fromUtf8(folder) + "/rx_history.png"));
  }
}

TEST_F(Rx_Live_Test, SavedResultsHoldTheHeaderAndEveryResultRow) {
  // Three rows, then Stop, give a short file with a known row count.
  Stop_After_Rows(3);
  Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  const std::string path = QDir::temp().filePath("quorvel_rx_results.csv").toStdString();
  // The scripted file dialog answers with this path when the save asks for one.
  ui().file_dialog_answers.push_back(path);
  auto* table = qobject_cast<FixedLevelPERResult*>(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->widget());
  table->menuPERGrid_Click();
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file is removed before the checks, so that a failed check does not leave it behind.
  std::remove(path.c_str());
  // Four line ends: the header and three result rows, each ended with CRLF.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  // rfind with position 0 tests whether the text starts with the string. Every field ends with a
  // comma, and the first row is at -50.0 because this test sets no fixed level.
  EXPECT_EQ(text.rfind("PER Count #,Power Level (dBm),PER (%),Packets Sent,ACKs Received,Time Taken (ms),\r\n1,-50.0,0.00,200,200,", 0), 0u)
      << text;
  // The last row ends with the bracketed value of its time cell, then the trailing comma and CRLF.
  EXPECT_EQ(text.substr(text.size() - 4), "],\r\n");
}

// A loaded history's level belongs to the plot; the instrument's level stays as
// the panel shows it.
TEST_F(Rx_Live_Test, LoadedHistoryLevelNeverReachesTheInstrument) {
  QTemporaryDir dir;
  // A history file with a -33 level line. The plot takes two points from it.
  const QString path = QString::fromStdString(Write_Test_File(dir.filePath("history.csv"), "PER_vsTIME_DATA,\r\n-33,\r\n2,\r\n5,\r\n10,\r\n"));
  Set_Box("FixedPowerLevel", "-70");
  const float power_before = Test_Config.Power_Level;
  ui().file_dialog_answers.push_back(path.toStdString());
  Plot(Rx_Window::PER_vsTimePlot)->Load_Plot();
  EXPECT_EQ(Plot(Rx_Window::PER_vsTimePlot)->Points().size(), 2u);
  sim->Clear_Wire();
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  // No command of the run carries the loaded -33, so the loaded level stayed with the plot.
  for (const std::string& sent : sim->Wire()) EXPECT_EQ(sent.find("-33"), std::string::npos) << sent;
  EXPECT_EQ(Test_Config.Power_Level, power_before);
  // After the run the plot's level label shows the panel's -70.0, not the loaded level.
  EXPECT_EQ(Plot(Rx_Window::PER_vsTimePlot)->findChild<QLabel*>("lblPowerLevel")->text(), "Power Level (dBm): -70.0");
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(Rx_Live_Test, LevelOutsideTheLevelledRangeIsMarkedRed) {
  // This fault makes the instrument report the level as outside the levelled range.
  Faults().rx_level_uncalibrated = true;
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  auto* grid = form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->findChild<QTableWidget*>("PERGrid");
  // The grid's row 0 is the first result, since its header row is separate. Column 1 is the level
  // cell that gets marked.
  ASSERT_NE(grid->item(0, 1), nullptr);
  EXPECT_EQ(grid->item(0, 1)->foreground().color(), QColor(255, 0, 0));
  EXPECT_TRUE(grid->item(0, 1)->font().bold());
}

// Enter in the receiver boxes: the refusals with their texts and titles, the last
// valid value put back, and what valid values set.
TEST_F(Rx_Live_Test, BoxesRefuseBadValuesAndPutTheLastValidOneBack) {
  struct Case {
    const char* box;
    const char* typed;
    const char* message;
    const char* title;
  };
  const std::vector<Case> cases{
      {"NumPkts", "0", "Value must be between 1 and 10000 inclusive.", "Number of packets"},
      {"NumPkts", "10001", "Value must be between 1 and 10000 inclusive.", "Number of packets"},
      {"NumPkts", "", "No value entered.", "Number of packets"},
      {"FixedPowerLevel", "-50.25", "Only 1 decimal place allowed.", "Fixed power value"},
      {"FixedPowerLevel", "-50.", "Only 1 decimal place allowed.", "Fixed power value"},
      {"FixedPowerLevel", "5-0", "Negative values must be of the form -xxx.", "Fixed power value"},
      {"Startlevel", "-101", "Value must be between -100 and 0 inclusive.", "Search start value"},
      {"Stoplevel", "-", "No value entered.", "Search stop value"},
      {"Stoplevel", "0.5", "Value must be between -100 and 0 inclusive.", "Search stop value"},
      {"Step", "160.1", "Value must be between 0.1 and 160 inclusive.", "Search step"},
      {"Step", "0", "Value must be between 0.1 and 160 inclusive.", "Search step"},
      {"Step", "0.05", "Only 1 decimal place allowed.", "Search step"},
      {"Threshold", "101", "Value must be between 0 and 100 inclusive.", "Search threshold"},
  };
  // Start and stop are first given valid values so that each case puts back a known earlier text.
  Set_Box("Startlevel", "-60");
  Set_Box("Stoplevel", "-100");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " [" + c.typed + "]");
    // Each refusal must put back exactly the text the box showed before typing.
    const QString before = Box(c.box);
    ui().messages.clear();
    Set_Box(c.box, c.typed);
    // One message per refusal. For example "-50." is refused for its decimal point, and "0.5" for
    // lying above 0.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, c.message);
    EXPECT_EQ(ui().messages[0].title, c.title);
    EXPECT_EQ(Box(c.box), before);
  }
}

TEST_F(Rx_Live_Test, ValidValuesReachTheRecordAndTheInstrument) {
  sim->Clear_Wire();
  // Every box is confirmed with Enter, as a user would do, with no run started.
  Set_Box("NumPkts", "500");
  Set_Box("Startlevel", "-60");
  Set_Box("Stoplevel", "-100");
  Set_Box("Step", "160");
  Set_Box("Threshold", "80");
  Set_Box("FixedPowerLevel", "-72.5");
  EXPECT_TRUE(ui().messages.empty());
  // The packet count goes to the instrument at once on Enter, exactly once, before any run.
  EXPECT_EQ(Count_Sent("*CLS;*ESE 57;*SRE 48;MEASCFG 1,PERPKTS,500;*OPC"), 1);
  EXPECT_EQ(Test_Config.Num_Packets, 500);
  EXPECT_EQ(Test_Config.PER_Search_Step, 160.0f);
  EXPECT_EQ(Test_Config.PER_Search_Threshold, 80);
  // The typed level is stored and the pending flag is cleared, so the value counts as applied.
  EXPECT_EQ(Test_Config.PER_Fixed_Level, -72.5f);
  EXPECT_FALSE(Test_Config.Pending_PER_Fixed_Level);
}

TEST_F(Rx_Live_Test, RefusedLevelBringsItsSubTabIntoView) {
  // Starts on the search sub-tab so the fixed level's refusal has to switch sub-tabs.
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Sensitivity_Search_Tab);
  Set_Box("FixedPowerLevel", "-500");
  // A refused value brings its own sub-tab into view: fixed-level for the fixed level and search
  // for the start level.
  EXPECT_EQ(Panel_Control<QTabWidget>(Panel(), "SSTab2")->currentIndex(), TestSetupForm::Fixed_Level_Tab);
  Set_Box("Startlevel", "-500");
  EXPECT_EQ(Panel_Control<QTabWidget>(Panel(), "SSTab2")->currentIndex(), TestSetupForm::Sensitivity_Search_Tab);
}

TEST_F(Rx_Live_Test, FrrTypeRenamesTableAndSetsItsThreshold) {
  auto* list = Panel().findChild<QComboBox*>("RxMeasTypeComboBox");
  list->setCurrentText("FRR");
  // The measurement type handler is called directly after the text change. It sets the threshold
  // box and the stored threshold to 5.
  KR2270CTests::Set_Rx_Meas_Type();
  EXPECT_EQ(Box("Threshold"), "5");
  EXPECT_EQ(Test_Config.PER_Search_Threshold, 5);
  sim->Clear_Wire();
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  // The window title and the count and result headers take the FRR name. The PER query is replaced
  // by the FRR one.
  EXPECT_EQ(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->windowTitle(), "FRR Test Numeric Results");
  const Rows rows = Table_Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "FRR Count #");
  EXPECT_EQ(rows[0][2], "FRR (%)");
  EXPECT_EQ(rows[1][2], "100.00");  // every frame acknowledged at -50 dBm
  EXPECT_EQ(Count_Sent("*CLS;*ESE 57;*SRE 49;MEASCFG? 1,MEAS,FRR"), 1);
}

// The header names the columns whatever the user did since the last run.
TEST_F(Rx_Live_Test, HeaderStaysOverTheTableAcrossTabChanges) {
  // One run fills the table so that there is a header to keep.
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  auto* window = form->Rx_Result_Window(Rx_Window::FixedLevelPERResult);
  auto* grid = window->findChild<QTableWidget*>("PERGrid");
  // Each move goes to another tab of a tab set and back.
  struct Tab_Move {
    const char* what;
    QTabWidget* tabs;
    int away, back;
  };
  // Each move switches one tab set away and back, at sub-tab, outer and inner level.
  const Tab_Move moves[] = {
      {"sub-tab", Panel_Control<QTabWidget>(Panel(), "SSTab2"), TestSetupForm::Sensitivity_Search_Tab,
       TestSetupForm::Fixed_Level_Tab},
      {"outer tab", Panel_Control<QTabWidget>(Panel(), "SSTab4"), TestSetupForm::System_Utilities_Tab,
       TestSetupForm::Wireless_Test_Tab},
      {"inner tab", Panel_Control<QTabWidget>(Panel(), "SSTab1"), TestSetupForm::Tx_Testing_Tab,
       TestSetupForm::Rx_Testing_Tab},
  };
  for (const Tab_Move& move : moves) {
    SCOPED_TRACE(move.what);
    move.tabs->setCurrentIndex(move.away);
    move.tabs->setCurrentIndex(move.back);
    // The table window must be showing again before its header can be checked.
    ASSERT_TRUE(window->isVisible());
    // The header stays visible and keeps its column names after every round trip.
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_EQ(Table_Rows()[0][0], "PER Count #");
    EXPECT_EQ(Table_Rows()[0][5], "Time Taken (ms)");
  }
}

// Points at 0 % and 100 %, and the latest in the last slot, are drawn where the
// user can see them: inside the area, not on its frame.
// With the external DUT radio each measurement is the radio's counted burst, sent
// after the instrument has levelled the radio's continuous signal with its own
// output muted.
class Rx_Radio_Test : public Rx_Live_Test {
 protected:
  void SetUp() override {
    Rx_Live_Test::SetUp();
    static const Radio_Api standin = Standin_Radio_Api();
    Standin_Radio_Reset();
    Application_Radio() = clsPW3391AInterface(standin);
    // The connect must succeed before the panel can offer the radio's standards.
    ASSERT_TRUE(Application_Radio().Connect());
    // What a connect offers for an instrument with 802.11n.
    App.Firmware_Accepted = true;
    Panel().Set_Standard_List({"802.11b", "802.11g", "802.11a", "802.11n (2.4 GHz)", "802.11n (5 GHz)"}, "802.11g");
    QComboBox* standard = Panel_Control<QComboBox>(Panel(), "cmbWLANstd");
    standard->setCurrentIndex(standard->findText("802.11n (2.4 GHz)"));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the panel's
    // standard handler.
    emit standard->activated(standard->currentIndex());
    // The receiver tab is selected again after the standard change, and the radio must now be in
    // use.
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
    ASSERT_TRUE(PW3391A_In_Use());
    Set_Box("FixedPowerLevel", "-60");
    // Wire and messages are cleared so the checks cover only the test's own run.
    sim->Clear_Wire();
    ui().messages.clear();
  }
  void TearDown() override {
    // The radio is replaced with a default interface before the base teardown, so that no later
    // test inherits the connection.
    Application_Radio() = clsPW3391AInterface{};
    Rx_Live_Test::TearDown();
  }
  std::vector<std::string> Mute_Commands() {
    // Keeps the mute commands in the order they were sent, so a test can check which came last.
    std::vector<std::string> mutes;
    for (const std::string& sent : sim->Wire())
      if (sent.find("MUTE") != std::string::npos) mutes.push_back(sent);
    return mutes;
  }
};

TEST_F(Rx_Radio_Test, BurstFollowsLevellingAndLeavesARowWithoutResult) {
  Run_Controller::Start_Test(Run_Controller::Run_Once);

  const Rows rows = Table_Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], "-60.0");
  // The radio's burst gives a row with its level and packets sent but no PER.
  EXPECT_EQ(rows[1][2], "");
  EXPECT_EQ(rows[1][3], "200");
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_EQ(form->Status_Panel(6)->text(), "PW3391A: Present");
  EXPECT_EQ(Application_Radio().State(), clsPW3391AInterface::Idle);
  EXPECT_EQ(Count_Sent("*CLS;*ESE 57;*SRE 48;MEASCFG 1,TXPWR,-60;*OPC"), 1);
  EXPECT_EQ(Count_Sent("*CLS;*ESE 57;*SRE 48;MEASCFG 1,EXTLEVEL;*OPC"), 1);
  // Exactly one mute before levelling and one unmute after it, in that order.
  EXPECT_THAT(Mute_Commands(), ::testing::ElementsAre("*CLS;*ESE 57;*SRE 48;MEASCFG 1,MUTE,ENABLE;*OPC",
                                                      "*CLS;*ESE 57;*SRE 48;MEASCFG 1,MUTE,DISABLE;*OPC"));
  // Levelling on a continuous 20 MHz signal, then the counted burst of the test.
  const auto& calls = Standin_Radio_Calls();
  // Gives the index of the first matching call, or the list's length when the call is absent.
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  // Packet length, then transmit mode 2, then the packet count, then the counted start: the burst
  // is set up only after the settings that shape it.
  EXPECT_LT(at("DUT_Set_Packet_Length(600)"), at("DUT_Set_Tx_Mode(2)"));
  EXPECT_LT(at("DUT_Set_Tx_Mode(2)"), at("DUT_Set_Packet_Count(200)"));
  EXPECT_LT(at("DUT_Set_Packet_Count(200)"), at("DUT_Start_Tx: 200 sent"));
  // Transmit mode 3 appears somewhere in the calls, because its index is not the not-found value.
  EXPECT_NE(at("DUT_Set_Tx_Mode(3)"), static_cast<std::ptrdiff_t>(calls.size()));
  // The radio is left stopped: stopping transmission is its last call.
  EXPECT_EQ(calls.back(), "DUT_Stop_Tx");
}

// One failing step: the radio call to refuse and the status text expected in panel 6.
struct Radio_Failure {
  const char* refused;
  const char* status;
};

// Runs the radio fixture once per refused step.
class Rx_Radio_Failure : public Rx_Radio_Test, public ::testing::WithParamInterface<Radio_Failure> {};

// Whatever step fails, the run ends with its message and the instrument's output is
// not left muted.
TEST_P(Rx_Radio_Failure, EndsTheRunWithTheOutputUnmuted) {
  Standin_Radio_Refuse(GetParam().refused);
  Run_Controller::Start_Test(Run_Controller::Run_Once);

  EXPECT_EQ(form->Status_Panel(6)->text(), GetParam().status);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].text, "Unable to Start PW3391A Tx Transmission. Terminating the test.");
  const std::vector<std::string> mutes = Mute_Commands();
  // A step can fail before anything is muted. If any mute command was sent, the last one must
  // unmute.
  if (!mutes.empty()) {
    EXPECT_EQ(mutes.back(), "*CLS;*ESE 57;*SRE 48;MEASCFG 1,MUTE,DISABLE;*OPC");
  }
  // Only the header is left: a failed burst writes no row.
  EXPECT_EQ(Table_Rows().size(), 1u);
  EXPECT_TRUE(::Run.Test_Idle);
}

INSTANTIATE_TEST_SUITE_P(Steps, Rx_Radio_Failure,
                         ::testing::Values(Radio_Failure{"DUT_Set_Tx_Mode", "PW3391A: Config Level Error"},
                                           Radio_Failure{"DUT_Start_Tx", "PW3391A: Start Tx Error"},
                                           Radio_Failure{"DUT_Stop_Tx", "PW3391A: Stop Tx Error"}),
                         [](const auto& info) { return std::string(info.param.refused); });

TEST_F(Rx_Radio_Test, ValueTheRadioCannotTakeFailsTheBurst) {
  // The packet length is too long for the radio, so setup fails.
  Test_Config.Packet_Length = 1800;  // beyond the radio's longest packet
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  EXPECT_EQ(form->Status_Panel(6)->text(), "PW3391A: Error");
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].text, "Unable to Start PW3391A Tx Transmission. Terminating the test.");
  // No mute command at all, so the failure comes before levelling starts.
  EXPECT_TRUE(Mute_Commands().empty());
}

TEST(Rx_History_Plot, DrawsEachHistoryItIsHandedInsideItsFrame) {
  PER_Graph graph(PER_Graph::Kind::History);
  // A fixed size keeps the pixel positions below repeatable.
  graph.resize(500, 300);
  // The lines are smoothed: a pixel mostly covered by one is red enough.
  const auto is_red = [](const QColor& colour) { return colour.red() > 200 && colour.green() < 128; };
  const auto red_pixels = [&] {
    const QImage image = graph.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += is_red(image.pixelColor(x, y));
    return count;
  };
  EXPECT_EQ(red_pixels(), 0);  // shown empty first, as at the start of a run

  struct Case {
    const char* what;
    std::vector<float> values;
    std::int32_t first;
    const char* left;
    const char* right;  // "" when hidden
  };
  // A full history: 100 values, all 0 % except the last, which is 100 % in the last slot.
  std::vector<float> full(100, 0.0f);
  full.back() = 100.0f;
  const std::vector<Case> cases{
      {"one result at 0 %", {0.0f}, 1, "1", ""},
      {"0 % then 100 %", {0.0f, 100.0f}, 1, "1", "2"},
      {"a full history ending at 100 % in the last slot", full, 31, "31", "130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The history gets the values, a capacity of 100 and the number of its first measurement. A
    // first of 31 with 100 values gives labels 31 and 130.
    graph.Set_History(c.values, 100, c.first);
    const QImage image = graph.grab().toImage();
    const QRect area = graph.Plot_Area();
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // Slots are numbered from 1. Positions are relative to the plot area, so the area's origin
      // is added and the sum is truncated to a pixel.
      const QPointF at = graph.Point_Position(QPointF(static_cast<double>(i + 1), c.values[i]));
      const QPoint pixel(area.left() + static_cast<int>(at.x()), area.top() + static_cast<int>(at.y()));
      EXPECT_TRUE(area.contains(pixel)) << i;
      EXPECT_TRUE(is_red(image.pixelColor(pixel))) << "slot " << i + 1 << " " << image.pixelColor(pixel).name().toStdString();
    }
    EXPECT_EQ(graph.findChild<QLabel*>("MeasNoLeft")->text(), c.left);
    QLabel* right = graph.findChild<QLabel*>("MeasNoRight");
    // The right label is hidden for a single value and shown once there are two or more.
    EXPECT_EQ(right->isHidden(), std::string(c.right).empty());
    if (!right->isHidden()) {
      EXPECT_EQ(right->text(), c.right);
      // The right label may reach at most one pixel past the area's right edge.
      EXPECT_LE(right->geometry().right(), area.right() + 1);
    }
  }
  // An empty history clears the red lines and hides the left label.
  graph.Set_History({}, 100, 1);
  EXPECT_EQ(red_pixels(), 0);
  EXPECT_TRUE(graph.findChild<QLabel*>("MeasNoLeft")->isHidden());
}

// A search's 0 % and 100 % results are drawn inside the frame, as on the fixed-level
// plot: neither on the top grid line nor on the bottom edge.
TEST(Rx_Search_Plot, DrawsZeroAndFullResultsInsideItsFrame) {
  PER_Graph graph(PER_Graph::Kind::Search);
  graph.resize(500, 300);
  graph.Set_Search_Range(-60.0f, -100.0f, 10);
  // Points at 100 %, 50 % and 0 % test both extremes.
  const std::vector<QPointF> points{{-60, 100}, {-64, 100}, {-68, 100}, {-72, 50}, {-76, 0}, {-80, 0}};
  for (const QPointF& point : points) graph.Add_Point(static_cast<float>(point.x()), static_cast<float>(point.y()));
  const QImage image = graph.grab().toImage();
  const QRect area = graph.Plot_Area();
  const auto is_red = [](const QColor& colour) { return colour.red() > 200 && colour.green() < 128; };
  for (const QPointF& point : points) {
    SCOPED_TRACE(point.y());
    const QPointF at = graph.Point_Position(point);
    const QPoint pixel(area.left() + static_cast<int>(at.x()), area.top() + static_cast<int>(at.y()));
    // Each point is strictly inside the area vertically, touching neither the top nor the bottom
    // row.
    EXPECT_GT(pixel.y(), area.top());
    EXPECT_LT(pixel.y(), area.bottom());
    EXPECT_TRUE(is_red(image.pixelColor(pixel))) << image.pixelColor(pixel).name().toStdString();
  }
  // Counts red pixels along the top and bottom rows of the area. A line drawn on the frame would
  // show up there.
  int red_on_frame = 0;
  for (int x = area.left(); x <= area.right(); ++x)
    red_on_frame += is_red(image.pixelColor(x, area.top())) + is_red(image.pixelColor(x, area.bottom()));
  EXPECT_EQ(red_on_frame, 0);
}

// An overnight run: the table keeps the latest rows, still numbered from the start.
TEST(Rx_Results_Table, KeepsTheLatestRowsWithTheirRunningNumbers) {
  FixedLevelPERResult table;
  // 25 rows more than the table keeps, so rows 1 to 25 are dropped. The first kept row is number
  // 26, and the last is the total.
  const int total = FixedLevelPERResult::Rows_Kept + 25;
  for (int n = 1; n <= total; ++n) table.Add_Row({{std::to_string(n), "-50.0", "0.00", "100", "100", "5"}, false});
  const Rows rows = table.Rows();
  ASSERT_EQ(rows.size(), 1u + FixedLevelPERResult::Rows_Kept);
  EXPECT_EQ(rows[0][0], "PER Count #");
  EXPECT_EQ(rows[1][0], "26");
  EXPECT_EQ(rows.back()[0], std::to_string(total));
  // The grid holds the kept rows plus one empty row at the end.
  EXPECT_EQ(table.PERGrid->rowCount(), FixedLevelPERResult::Rows_Kept + 1);  // and the empty row after
}

// A comma-separated file keeps a decimal comma out of its fields, and a file that
// cannot be written says so.
TEST(Rx_Results_Table, SavedWithFileDecimalsOrReportedUnwritable) {
  // The scripted UI is active only within this test.
  Scripted_Ui_Scope ui;
  // With a comma as the decimal separator, cells such as "-70,5" and "12,34" are written to the
  // file as -70.5 and 12.34, so the comma stays only between fields.
  App.Decimal_Separator = ",";
  FixedLevelPERResult table;
  table.Add_Row({{"1", "-70,5", "12,34", "100", "88", "5"}, false});
  QTemporaryDir dir;
  const std::string path = dir.filePath("results.csv").toStdString();
  ui->file_dialog_answers.push_back(path);
  table.menuPERGrid_Click();
  EXPECT_TRUE(QByteArray::fromStdString(Read_Test_File(path)).endsWith("\r\n1,-70.5,12.34,100,88,5,\r\n"));
  EXPECT_TRUE(ui->messages.empty());

  // A path in a folder that does not exist makes the save fail, which records one message titled
  // for the save.
  ui->file_dialog_answers.push_back(dir.filePath("no/such/folder/results.csv").toStdString());
  table.menuPERGrid_Click();
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].title, "Save PER Results");
  // Restores the application state so that the comma separator does not carry over into later
  // tests.
  App = App_State{};
}

// Simulation mode: no instrument, the same entry points.
class Rx_Simulation_Test : public Main_Window_Test {
 protected:
  // Starts the main window without an instrument and shows the receiver tab of the wireless tests.
  void SetUp() override {
    Main_Window_Test::SetUp();
    Start();
    Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Rx_Testing_Tab);
  }
};

TEST_F(Rx_Simulation_Test, SearchPlaysItsSampleOntoTheSearchPlot) {
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Sensitivity_Search_Tab);
  const std::int64_t started = ui->now_ms;
  auto* plot = qobject_cast<PER_Graph*>(form->Rx_Result_Window(Rx_Window::PER_Plot)->widget());
  QString readout_mid_run = "unread";
  // Reads row 2, column 3 of the marker table one virtual second into the run, while the sample is
  // still playing.
  ui->Schedule(started + 1000, [&] { readout_mid_run = Readout_Grid::Text(plot->Marker_Table(), 2, 3); });
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  // The sample has 18 points and starts at 10 with 0 %, not at the panel's range. It plays at 250
  // ms or more per point, so at least 4500 ms pass.
  ASSERT_EQ(plot->Points().size(), 18u);
  EXPECT_EQ(plot->Points().front(), QPointF(10, 0));
  EXPECT_EQ(plot->Points()[7], QPointF(-81, 15.4f));
  EXPECT_EQ(plot->Points().back(), QPointF(-100, 100));
  EXPECT_GE(ui->now_ms - started, 18 * 250);
  EXPECT_TRUE(form->Rx_Result_Window(Rx_Window::PER_Plot)->isVisible());
  EXPECT_TRUE(ui->messages.empty());
  EXPECT_TRUE(::Run.Test_Idle);
  // Blank while the sample plays, read off once it has: B stands near -90 dBm.
  EXPECT_EQ(readout_mid_run, "");
  EXPECT_FALSE(Readout_Grid::Text(plot->Marker_Table(), 1, 3).isEmpty());
  EXPECT_EQ(Readout_Grid::Text(plot->Marker_Table(), 2, 3), "100.000");
}

// A loaded plot names its file until the next run, which keeps the range the
// panel shows.
TEST_F(Rx_Simulation_Test, LoadedSearchIsShownUntilTheNextRun) {
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Sensitivity_Search_Tab);
  QTemporaryDir dir;
  // A search file: a header, the range ends -20 and -40, a 2 line, then two points.
  const QString path = QString::fromStdString(Write_Test_File(dir.filePath("search.csv"), "PER_SEARCH_DATA,\r\n-20,\r\n-40,\r\n2,\r\n-20,0,\r\n-40,50,\r\n"));
  QMdiSubWindow* window = form->Rx_Result_Window(Rx_Window::PER_Plot);
  auto* plot = qobject_cast<PER_Graph*>(window->widget());
  ui->file_dialog_answers.push_back(path.toStdString());
  plot->Load_Plot();
  // The title of a loaded plot begins with two spaces and names the file's path in brackets.
  EXPECT_EQ(window->windowTitle(), "  PER Sensitivity Search (" + path + ")");
  EXPECT_EQ(plot->Points().size(), 2u);
  EXPECT_EQ(plot->Axes().X.front().Text, "-20");

  Run_Controller::Start_Test(Run_Controller::Run_Once);
  // The next run drops the file name and goes back to the panel's -60 start and to the 18-point
  // sample.
  EXPECT_EQ(window->windowTitle(), "PER Sensitivity Search");
  EXPECT_EQ(plot->Axes().X.front().Text, "-60");
  EXPECT_EQ(plot->Points().size(), 18u);
  EXPECT_TRUE(ui->messages.empty());
}

TEST_F(Rx_Simulation_Test, ContinuousFixedLevelRunWaitsForStopWithoutResults) {
  const std::int64_t started = ui->now_ms;
  // Stop is scheduled three virtual seconds after the start.
  ui->Schedule(started + 3000, [] { Run_Controller::StopTest_Click(); });
  Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  // The run ends within 200 ms after Stop and leaves only the header row.
  EXPECT_GE(ui->now_ms - started, 3000);
  EXPECT_LT(ui->now_ms - started, 3200);
  auto* table = qobject_cast<FixedLevelPERResult*>(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->widget());
  EXPECT_EQ(table->Rows().size(), 1u);
  EXPECT_TRUE(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->isVisible());
  EXPECT_TRUE(::Run.Test_Idle);
}

TEST(Rx_Timeout, FollowsPacketsAndInterval) {
  struct Case {
    const char* packets;
    const char* interval;
    std::int32_t seconds;
  };
  // Traced for 100 packets at 1000: 100 × 1000 ms = 100 s, × 1.25 gives 125, + 4 gives 129 s. The
  // empty case falls back to 4 s. The largest case needs more than 16 bits.
  for (const Case& c : std::vector<Case>{{"100", "1000", 129}, {"100", "2", 4}, {"1000", "0", 8}, {"", "", 4},
                                          {"10000", "65535", 819192}}) {
    SCOPED_TRACE(std::string(c.packets) + " x " + c.interval);
    EXPECT_EQ(KR2270CTests::Rx_Reply_Timeout(c.packets, c.interval), c.seconds);
  }
}

TEST(Rx_External_Radio, RateDurationAndGroupBit) {
  struct Case {
    const char* type;
    const char* mcs;
    const char* guard;
    float rate;
  };
  // Each case gives the expected rate. A short guard is written as the long-guard rate times 1.12,
  // and the 40MHZU MCS 3 and MCS 8 cases have a rate of 0.
  for (const Case& c : std::vector<Case>{{"20MHZ", "0", "LONG", 6.5f}, {"20MHZ", "7", "SHORT", 65.0f * 1.12f},
                                          {"40MHZ", "3", "LONG", 54.0f}, {"40MHZD", "5", "LONG", 6.0f},
                                          {"40MHZU", "3", "LONG", 0.0f}, {"20MHZ", "8", "LONG", 0.0f}}) {
    Test_Config.N_PPDU_Type = c.type;
    Test_Config.N_MCS_Index = c.mcs;
    Test_Config.N_Guard_Interval = c.guard;
    EXPECT_FLOAT_EQ(KR2270CTests::HT_Data_Rate(), c.rate) << c.type << " " << c.mcs;
  }
  Test_Config.N_PPDU_Type = "20MHZ";
  Test_Config.N_MCS_Index = "7";
  Test_Config.N_Guard_Interval = "LONG";
  Test_Config.Num_Packets = 100;
  Test_Config.Tx_Interval = 100;
  Test_Config.Packet_Length = 1300;
  // 1300 × 8 / 65 = 160. Then 100 + 30 + 160 = 290, × 100 packets = 29000, / 1000 = 29.
  EXPECT_FLOAT_EQ(KR2270CTests::Estimate_Tx_Duration(), 100.0f * (100.0f + 30.0f + 1300.0f * 8.0f / 65.0f) / 1000.0f);
  Test_Config.N_MCS_Index = "9";
  // MCS 9 has no rate, so the estimate is 0 instead of a division by zero.
  EXPECT_EQ(KR2270CTests::Estimate_Tx_Duration(), 0.0f);  // no rate: no wait
  // The group bit is the lowest bit of the first octet: 01, 0B, FF and 1f are odd, 00, 0A, FE and
  // 1e are even. Upper and lower case hex are both accepted.
  for (const char* group : {"01", "0B", "FF", "1f"}) EXPECT_TRUE(KR2270CTests::MAC_Has_Group_Bit(group + std::string("2233445566")));
  for (const char* unicast : {"00", "0A", "FE", "1e"}) EXPECT_FALSE(KR2270CTests::MAC_Has_Group_Bit(unicast + std::string("2233445566")));
  // The configuration is reset so that these direct settings do not leak into later tests.
  Test_Config = Test_Configuration{};
}

}  // namespace
