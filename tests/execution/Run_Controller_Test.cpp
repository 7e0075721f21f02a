// Starting, stopping and finishing runs, the run buttons, the tab interlock and the
// result-window layout, as the user sees them on the main window.
#include "tests/execution/Main_Window_Fixture.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Panel_Controls.h"

#include <QApplication>
#include <QRadioButton>
#include <QStringList>

namespace {

// Window type indices passed to Window(); types 3, 4 and 7 are used by number further down.
constexpr int Power_Profile = 0, CCDF = 1, IQ = 5, Spectral = 6;

}  // namespace

// Every test starts with the main window up and the Tx Testing page of the Wireless Test tab
// showing. The run buttons then act on the transmitter test, whose state is Run_State[2].
class Run_Test : public Main_Window_Test {
 protected:
  void SetUp() override {
    Main_Window_Test::SetUp();
    Start();
    Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Tx_Testing_Tab);
  }

  // A transmitter test that loops until Stop, as the real one does, noting what
  // the window showed when it started.
  class Looping_Tx_Test : public Test_Procedures {
   public:
    explicit Looping_Tx_Test(Run_Test& test) : test_(test) {}
    // Records what the window showed on entry, then processes events every 100 ms until Test_Idle
    // turns true, as Stop makes it. Only then does it report the end with Test_Finished. The click
    // that started the run returns after that, so the test reads the seen_ fields and the final
    // state together.
    void Run_Tx_Test(std::int32_t) override {
      test_.seen_idle_during_run = ::Run.Test_Idle;
      test_.seen_run_state = Run_Fields.Run_State[2];
      TestSetupForm& panel = test_.Panel();
      test_.seen_buttons = {Panel_Control<QPushButton>(panel, "RunTest")->isEnabled(),
                            Panel_Control<QPushButton>(panel, "RunTestCont")->isEnabled(),
                            Panel_Control<QPushButton>(panel, "StopTest")->isEnabled()};
      test_.seen_standard_enabled = Panel_Control<QComboBox>(panel, "cmbWLANstd")->isEnabled();
      test_.seen_save_menu_enabled = test_.form->MenuFileSaveSettings->isEnabled();
      while (!::Run.Test_Idle) {
        // Events must be processed here: the scheduled callbacks, and the Stop click or Esc key
        // they send, arrive through this loop while the start click is still inside the procedure.
        Ui().Process_Events();
        Ui().Sleep_Ms(100);
      }
      Run_Controller::Test_Finished();
    }

   private:
    Run_Test& test_;
  };

  void Install_Looping_Tx_Test() { Use_Procedures(looping_tx_test); }

  Looping_Tx_Test looping_tx_test{*this};
  // Start values are ones the checks reject, so a test whose procedure never ran fails rather than
  // passing on defaults.
  bool seen_idle_during_run = true;
  int seen_run_state = 0;
  std::array<bool, 3> seen_buttons{};
  bool seen_standard_enabled = true;
  bool seen_save_menu_enabled = true;
};

// With no procedure installed, the run ends inside the click. Test_Kind is left at 1 for a single
// transmitter run, and Run_State[2] is back at 1, the idle value every test here expects after a
// run.
TEST_F(Run_Test, RunOnceWithoutTestProcedureEndsAtOnce) {
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());
  QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "RunTest"), Qt::LeftButton);
  EXPECT_TRUE(ui->messages.empty());
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Test_Kind, 1);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
  EXPECT_FALSE(form->Status_Panel(7)->isEnabled());
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTestCont")->isEnabled());
  EXPECT_FALSE(Panel_Control<QPushButton>(Panel(), "StopTest")->isEnabled());
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->isEnabled());
}

// The two actions are made children of the form under the names the result windows give theirs, so
// the run lock finds them by name. The looping procedure keeps the run going until the callback at
// 3000 ms clicks Stop.
TEST_F(Run_Test, ContinuousRunLocksUntilStopPressed) {
  // Plot menus of the result windows, as the views will create them.
  auto* save_plot = new QAction("Save Plot", form.get());
  save_plot->setObjectName("MenuPPSavePlot");
  auto* mask = new QAction("Setup Mask", form.get());
  mask->setObjectName("MenuG1MaskEdit");
  Install_Looping_Tx_Test();
  bool plot_menu_enabled_during_run = true;
  ui->Schedule(3000, [&] {
    plot_menu_enabled_during_run = save_plot->isEnabled();
    QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "StopTest"), Qt::LeftButton);
    EXPECT_EQ(Panel_Text(7), "Stopping tests...");
  });

  // The click returns only after the looping procedure has ended; everything below reads the state
  // after the run and the seen_ values from its start.
  QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "RunTestCont"), Qt::LeftButton);

  EXPECT_FALSE(seen_idle_during_run);
  EXPECT_EQ(seen_run_state, Run_Controller::Run_Continuous);
  EXPECT_EQ(seen_buttons, (std::array<bool, 3>{false, false, true}));
  EXPECT_FALSE(seen_standard_enabled);
  EXPECT_FALSE(seen_save_menu_enabled);
  EXPECT_FALSE(plot_menu_enabled_during_run);
  // Stop both requests an abort on the link and marks the wait as aborted.
  EXPECT_TRUE(Link.Abort_Requested);
  EXPECT_TRUE(::Run.Wait_Aborted);

  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
  EXPECT_TRUE(save_plot->isEnabled());
  EXPECT_TRUE(mask->isEnabled());  // 802.11b is a DSSS signal
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->isEnabled());
  // Unlocking gives the settings menus back only in live mode.
  EXPECT_FALSE(form->MenuFileSaveSettings->isEnabled());
  // Every busy indication the run began has been ended.
  EXPECT_EQ(ui->busy_depth, 0);
}

// A menu entry, the button it mirrors, and the caption and tool tip each must show.
struct Run_Key_Case {
  const char* entry;
  const char* caption;
  const char* button;
  const char* tool_tip;
};

TEST_F(Run_Test, RunMenuOffersTheButtonsWithTheirKeys) {
  const Run_Key_Case cases[] = {
      {"MenuRunOnce", "Run &Once", "RunTest", "Run the test once (F5)"},
      {"MenuRunContinuous", "Run &Continuous", "RunTestCont", "Run the test continuously (Shift+F5)"},
      {"MenuRunStop", "&Stop", "StopTest", "Stop the test (Esc)"},
  };
  for (const auto& c : cases) {
    auto* entry = form->findChild<QAction*>(c.entry);
    auto* button = form->findChild<QPushButton*>(c.button);
    ASSERT_TRUE(entry && button) << c.entry;
    EXPECT_EQ(entry->text(), c.caption);
    EXPECT_EQ(button->toolTip(), c.tool_tip);
    // The bracketed key in the tool tip must be the entry's shortcut in native text, for example
    // "(Shift+F5)" for Run Continuous, so the two cannot drift apart.
    EXPECT_TRUE(button->toolTip().endsWith("(" + entry->shortcut().toString(QKeySequence::NativeText) + ")"));
    EXPECT_EQ(entry->isEnabled(), button->isEnabled()) << c.entry;
  }
  // The entries follow the buttons: where a run cannot start, neither can a key.
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Network_Setup_Tab);
  // Network Setup turns the run buttons off, and every entry follows.
  for (const auto& c : cases) EXPECT_FALSE(form->findChild<QAction*>(c.entry)->isEnabled()) << c.entry;
}

// With the focus in a result window, Shift+F5 starts a continuous run and Esc stops
// it, as the buttons do.
TEST_F(Run_Test, RunKeysWorkWithTheFocusInAResultWindow) {
  // The form must be the active window for key clicks to reach the focused widget and for the
  // focus checks to hold.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  Install_Looping_Tx_Test();
  QWidget* view = Window(Power_Profile)->widget();
  ASSERT_TRUE(view->isVisible());
  view->setFocus();
  // At 3000 ms, while the looping run is going, focus must still be inside the power profile
  // window, and Esc is sent there.
  ui->Schedule(3000, [&] {
    EXPECT_TRUE(Window(Power_Profile)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  // Shift+F5 in the view starts the looping run; the call returns once Esc has ended it.
  QTest::keyClick(view, Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(seen_run_state, Run_Controller::Run_Continuous);
  EXPECT_TRUE(Link.Abort_Requested);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_EQ(Panel_Text(7), "No Tests Running");

  // F5 runs once; with the Run buttons off (Network Setup) it does nothing.
  bool started = false;
  // Test_Kind is set to 0 before each key, so a 1 afterwards shows that F5 started a single run
  // and an unchanged 0 shows that it did not.
  Instant_Tx_Test once{started};
  Use_Procedures(once);
  Run_Fields.Test_Kind = 0;
  QTest::keyClick(view, Qt::Key_F5);
  EXPECT_EQ(Run_Fields.Test_Kind, 1);
  Run_Fields.Test_Kind = 0;
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Network_Setup_Tab);
  QTest::keyClick(form->Mdi_Area(), Qt::Key_F5);
  EXPECT_EQ(Run_Fields.Test_Kind, 0);
}

// Tab and Shift+Tab leave a result window and come round through the panel and the
// windows again.
TEST_F(Run_Test, TabCyclesThroughThePanelAndTheResultWindows) {
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Both directions start from the power profile's view. Each passes once focus has been in the
  // panel and then returns to a widget inside the MDI area with an active subwindow.
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    QWidget* start = Window(Power_Profile)->widget();
    start->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), start);
    bool reached_panel = false, back_in_a_window = false;
    // The 300-press cap ends the loop if focus never comes back, leaving the checks to fail.
    for (int presses = 0; presses < 300 && !back_in_a_window; ++presses) {
      QTest::keyClick(QApplication::focusWidget(), key);
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      reached_panel = reached_panel || Panel().isAncestorOf(focused);
      back_in_a_window = reached_panel && qobject_cast<QMdiSubWindow*>(form->Mdi_Area()->activeSubWindow()) &&
                         form->Mdi_Area()->isAncestorOf(focused);
    }
    EXPECT_TRUE(reached_panel) << key;
    EXPECT_TRUE(back_in_a_window) << key;
  }
}

// A run already active, marked by Test_Idle false, makes Start_Test refuse with one warning. The
// run state and the busy flag stay as they were.
TEST_F(Run_Test, RefusesWhileAnotherRunIsActive) {
  ::Run.Test_Idle = false;
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  Expect_Only_Message("Tx and Rx testing cannot run simultaneously.", "Run test", Msg_Icon::Warning);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_FALSE(::Run.Test_Idle);
}

TEST_F(Run_Test, ReceiverTestRefusedWithExternalReferenceRadio) {
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Rx_Testing_Tab);
  // Ref_Radio 2 blocks the receiver run before its procedure is called. Run_State[1] holds the
  // receiver tab's state, and the Run button keeps whatever state it had.
  Test_Config.Ref_Radio = 2;
  const bool run_enabled = Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled();
  struct : Test_Procedures {
    bool started = false;
    void Run_PER_Fixed_Level(std::int32_t) override { started = true; }
  } per_test;
  Use_Procedures(per_test);
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  Expect_Only_Message("Test cannot run. External reference radio enabled.", "Run test", Msg_Icon::Warning);
  EXPECT_FALSE(per_test.started);
  EXPECT_EQ(Run_Fields.Run_State[1], 1);
  EXPECT_EQ(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled(), run_enabled);
}

TEST_F(Run_Test, SensitivitySearchNeverOffersContinuousRun) {
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Rx_Testing_Tab);
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(TestSetupForm::Sensitivity_Search_Tab);
  struct Search : Test_Procedures {
    explicit Search(TestSetupForm& panel) : panel(panel) {}
    // A search does not loop, so the procedure sets Test_Idle itself and reports the end. It
    // samples Run Continuous while the run is still on.
    void Run_PER_Search() override {
      continuous_during_run = Panel_Control<QPushButton>(panel, "RunTestCont")->isEnabled();
      ::Run.Test_Idle = true;
      Run_Controller::Test_Finished();
    }
    TestSetupForm& panel;
    bool continuous_during_run = true;
  } search(Panel());
  Use_Procedures(search);
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  // Test_Kind 4 marks the search run; Run Continuous stays off after it as well as during it.
  EXPECT_EQ(Run_Fields.Test_Kind, 4);
  EXPECT_FALSE(search.continuous_during_run);
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());
  EXPECT_FALSE(Panel_Control<QPushButton>(Panel(), "RunTestCont")->isEnabled());
  EXPECT_FALSE(Panel_Control<QPushButton>(Panel(), "StopTest")->isEnabled());
}

// Run buttons for a tab's run state: {Run Once, Run Continuous, Stop}.
struct Button_Case {
  std::int16_t tab;
  int sstab2;
  std::int32_t run_state;
  std::array<bool, 3> enabled;
};

class Run_Buttons_Test : public Run_Test, public ::testing::WithParamInterface<Button_Case> {};

TEST_P(Run_Buttons_Test, FollowRunState) {
  const auto& c = GetParam();
  // The sub-tab is chosen first, since the buttons depend on it as well as on the tab's run state.
  Panel_Control<QTabWidget>(Panel(), "SSTab2")->setCurrentIndex(c.sstab2);
  Run_Fields.Run_State[static_cast<std::size_t>(c.tab)] = c.run_state;
  Run_Controller::Set_Run_Stop_Buttons(c.tab);
  EXPECT_EQ((std::array<bool, 3>{Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled(),
                                 Panel_Control<QPushButton>(Panel(), "RunTestCont")->isEnabled(),
                                 Panel_Control<QPushButton>(Panel(), "StopTest")->isEnabled()}),
            c.enabled);
}

// In these rows run state 1 always enables Run Once, and Run Continuous only on tab 2 and on tab 1
// with sub-tab 0. States 2 and 3 leave only Stop on.
INSTANTIATE_TEST_SUITE_P(States, Run_Buttons_Test,
                         ::testing::Values(Button_Case{2, 0, 1, {true, true, false}},
                                           Button_Case{2, 1, 2, {false, false, true}},
                                           Button_Case{1, 0, 1, {true, true, false}},
                                           Button_Case{1, 1, 1, {true, false, false}},
                                           Button_Case{1, 1, 3, {false, false, true}},
                                           Button_Case{4, 0, 1, {true, false, false}}),
    [](const auto& info) {
      // Names each instance from its three parameters, so a failing row can be told apart.
      return Case_Name("tab", info.param.tab, "sub_tab", info.param.sstab2, "run_state", info.param.run_state);
    });

// Run state 2 at the end reports "Test stopped by user". A second call, with the state already 1,
// shows "No Tests Running" and leaves the rest as the first call set it.
TEST_F(Run_Test, TestFinishedIsIdempotentAndTellsAStoppedRun) {
  Run_Fields.Test_Kind = 1;
  Run_Fields.Run_State[2] = 2;
  ::Run.Test_Idle = false;
  Run_Controller::Test_Finished();
  EXPECT_EQ(Panel_Text(7), "Test stopped by user");
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());

  Run_Controller::Test_Finished();
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());
  EXPECT_TRUE(Panel_Control<QCheckBox>(Panel(), "chkDisableGraph")->isEnabled());
}

// A tab change while a run is active is put back, with at most one message.
struct Interlock_Case {
  const char* name;
  bool outer;  // else the inner tab
  int from;
  int to;
  // An empty message and title mean no message is expected, as when leaving System Utilities.
  std::string message;
  std::string title;
};

class Interlock_Test : public Run_Test, public ::testing::WithParamInterface<Interlock_Case> {};

TEST_P(Interlock_Test, RevertsTheTab) {
  const auto& c = GetParam();
  QTabWidget* tabs =
      c.outer ? Panel_Control<QTabWidget>(Panel(), "SSTab4") : Panel_Control<QTabWidget>(Panel(), "SSTab1");
  // The starting tab is chosen while the run is idle, so only the second change meets the
  // interlock.
  tabs->setCurrentIndex(c.from);
  ::Run.Test_Idle = false;
  tabs->setCurrentIndex(c.to);
  EXPECT_EQ(tabs->currentIndex(), c.from);
  Expect_Only_Message(c.message, c.title, Msg_Icon::Information);
  // The undo was swallowed: the next change is handled again.
  EXPECT_FALSE(Panel().Reverting_Mode_Tab);
  EXPECT_FALSE(Panel().Reverting_Config_Tab);
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, Interlock_Test,
    ::testing::Values(Interlock_Case{"WirelessTest", true, 0, 2, "You must stop the test before moving to a new mode tab.",
                                     "Running Test"},
                      Interlock_Case{"SignalGenerator", true, 1, 0,
                                     "You must stop the Signal Generator before moving to a new mode tab.",
                                     "Signal Generator"},
                      Interlock_Case{"SystemUtilities", true, 2, 0, "", ""},
                      Interlock_Case{"ConfigurationTab", false, 2, 1,
                                     "You must stop the test before moving to a new configuration tab.",
                                     "Running Test"}),
    [](const auto& info) { return std::string(info.param.name); });

// During start-up, a tab change with a run marked active is kept and no message is shown, unlike
// the interlock cases.
TEST_F(Run_Test, TabClicksDuringStartUpAreIgnored) {
  ::Run.Starting_Up = true;
  ::Run.Test_Idle = false;
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
  EXPECT_EQ(Panel_Control<QTabWidget>(Panel(), "SSTab1")->currentIndex(), TestSetupForm::Rx_Testing_Tab);
  EXPECT_TRUE(ui->messages.empty());
}

// The default layout stacks three windows at full width, each a third of the client height: with a
// height of 600 they stand at y 0, 200 and 400. The slots record the types in order, and the other
// types stay hidden.
TEST_F(Run_Test, DataFramesLayOutThreeSlotsInThirds) {
  Run_Controller::Update_Graphs();
  const int height = Client_Height();
  const int width = form->Mdi_Area()->viewport()->width();
  const std::array<int, 3> types{Power_Profile, Spectral, IQ};
  for (int slot = 0; slot < 3; ++slot) {
    QMdiSubWindow* window = Window(types[slot]);
    EXPECT_TRUE(window->isVisible()) << slot;
    EXPECT_EQ(window->x(), 0) << slot;
    // The tolerance of 1 allows for a whole-pixel position where height * slot / 3.0 is
    // fractional.
    EXPECT_NEAR(window->y(), height * slot / 3.0, 1.0) << slot;
    EXPECT_EQ(window->width(), width) << slot;
    EXPECT_EQ(Test_Config.Window_Slots[static_cast<std::size_t>(slot)], types[slot]);
  }
  EXPECT_EQ(Window(Power_Profile)->height(), height / 3);
  for (int type : {CCDF, 3, 4, 7}) EXPECT_FALSE(Window(type)->isVisible()) << type;
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmbWindow_2")->isVisible());
  EXPECT_FALSE(Panel_Control<QLabel>(Panel(), "lblAckWarning_0")->isVisible());
}

// An ACK frame on an OFDM standard cuts the layout to two halves, power profile above CCDF. It
// disables the first slot's choice, hides the third slot's controls and shows both warning lines.
TEST_F(Run_Test, AckFramesLayOutTwoSlotsInHalves) {
  Test_Config.Frame_Type = "ACK";
  // An OFDM signal: 802.11g at 54 Mbit/s.
  Panel().Set_Standard_List({"802.11b", "802.11g"}, "802.11g");
  Run_Controller::Update_Graphs();
  const int height = Client_Height();
  EXPECT_TRUE(Window(Power_Profile)->isVisible());
  EXPECT_EQ(Window(Power_Profile)->height(), height / 2);
  EXPECT_TRUE(Window(CCDF)->isVisible());
  EXPECT_NEAR(Window(CCDF)->y(), height / 2.0, 1.0);
  EXPECT_EQ(Window(CCDF)->height(), height / 2);
  EXPECT_FALSE(Window(IQ)->isVisible());
  EXPECT_FALSE(Window(Spectral)->isVisible());
  EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmbWindow_0")->isEnabled());
  EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmbWindow_2")->isVisible());
  EXPECT_FALSE(Panel_Control<QLabel>(Panel(), "lblWindow_2")->isVisible());
  EXPECT_EQ(Panel_Control<QLabel>(Panel(), "lblAckWarning_0")->text(), "ACK Frame Type selected.");
  EXPECT_EQ(Panel_Control<QLabel>(Panel(), "lblAckWarning_1")->text(), "Not all Tx measurements supported.");
  EXPECT_TRUE(Panel_Control<QLabel>(Panel(), "lblAckWarning_1")->isVisible());
}

TEST_F(Run_Test, SlotChoiceMovesWindowsAndLaterSlotWins) {
  Run_Controller::Update_Graphs();
  // Slot 3 chooses the power profile too: it stands in the bottom band.
  Panel().Select_Window_Slot(2, 0);
  EXPECT_NEAR(Window(Power_Profile)->y(), Client_Height() * 2 / 3.0, 1.0);
  EXPECT_FALSE(Window(IQ)->isVisible());
  // A key choice in a slot list lays out again; typed letters are swallowed.
  const int shown = Panel_Control<QComboBox>(Panel(), "cmbWindow_1")->currentIndex();
  // X is no entry key, so the choice stays. Up moves to the previous entry, and the window of the
  // type now in slot 2 must be shown.
  QTest::keyClick(Panel_Control<QComboBox>(Panel(), "cmbWindow_1"), Qt::Key_X);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbWindow_1")->currentIndex(), shown);
  // Makes sure there is an entry above for Up to move to.
  ASSERT_GT(shown, 0);
  QTest::keyClick(Panel_Control<QComboBox>(Panel(), "cmbWindow_1"), Qt::Key_Up);
  ASSERT_EQ(Panel_Control<QComboBox>(Panel(), "cmbWindow_1")->currentIndex(), shown - 1);
  QMdiSubWindow* moved_in = Window(Panel().Window_Type_Of_Slot(1));
  ASSERT_NE(moved_in, nullptr);
  EXPECT_TRUE(moved_in->isVisible());
}

TEST_F(Run_Test, NumericResultsOnlyHidesAndRestoresGraphs) {
  Run_Controller::Update_Graphs();
  // Checking chkDisableGraph hides every result window, shows the numeric page and clears
  // Window_Shown for types 0 to 6. Unchecking brings back the three default windows in thirds.
  QTest::mouseClick(Panel_Control<QCheckBox>(Panel(), "chkDisableGraph"), Qt::LeftButton);
  ASSERT_TRUE(Panel_Control<QCheckBox>(Panel(), "chkDisableGraph")->isChecked());
  // Window(type) may be null for a type with no window, so only existing windows are checked.
  for (int type = 0; type < 8; ++type)
    if (Window(type)) { EXPECT_FALSE(Window(type)->isVisible()) << type; }
  EXPECT_TRUE(form->frmTxNumeric()->isVisible());
  for (int type = 0; type <= 6; ++type) EXPECT_FALSE(Test_Config.Window_Shown[static_cast<std::size_t>(type)]);
  // Slot choices while the graphs are off change nothing.
  Panel().Select_Window_Slot(1, 1);
  EXPECT_FALSE(Window(CCDF)->isVisible());

  QTest::mouseClick(Panel_Control<QCheckBox>(Panel(), "chkDisableGraph"), Qt::LeftButton);
  EXPECT_FALSE(form->frmTxNumeric()->isVisible());
  for (int type : {Power_Profile, Spectral, IQ}) EXPECT_TRUE(Window(type)->isVisible()) << type;
  EXPECT_EQ(Window(Power_Profile)->height(), Client_Height() / 3);
}

// The placeholder a result window starts with goes when its page moves in, rather
// than living on as a window of its own that nothing deletes.
TEST_F(Run_Test, NumericResultsOnlyLeavesNoOrphanedPlaceholder) {
  QTest::mouseClick(Panel_Control<QCheckBox>(Panel(), "chkDisableGraph"), Qt::LeftButton);
  ASSERT_TRUE(form->frmTxNumeric()->isVisible());
  QStringList orphans;
  // Any top-level widget whose object name ends in "_Client" counts as a leftover placeholder;
  // their names are printed on failure.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName().endsWith("_Client")) orphans << widget->objectName();
  EXPECT_TRUE(orphans.isEmpty()) << orphans.join(", ").toStdString();
}

TEST_F(Run_Test, LiveNetworkModeNeedsTheDutNetwork) {
  Current_Program_Mode().Set_QV_Mode(1);
  Test_Config.Test_Mode = "NETWORK";
  Test_Config.Network_Connected = false;
  bool started = false;
  Instant_Tx_Test tx_test{started};
  Use_Procedures(tx_test);
  // QV mode 1 with Network test mode and no connection refuses the run before the procedure
  // starts, and everything stays idle.
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  Expect_Only_Message(
      "A connection with the DUT must be established before running a test in Network mode.\n\n"
      "Go to the Network Setup tab to make a connection.",
      "Run test", Msg_Icon::Information);
  EXPECT_FALSE(started);
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
}

TEST_F(Run_Test, StandardSelectLockRestoresWhatItFound) {
  // Controls the wireless settings will add, found by their names.
  auto* test_mode = new QComboBox(&Panel());
  test_mode->setObjectName("cmbTestMode");
  auto* guard_interval = new QComboBox(&Panel());
  guard_interval->setObjectName("cmb11nGInterval");
  Current_Program_Mode().Set_QV_Mode(1);
  for (const bool was_enabled : {true, false}) {
    test_mode->setEnabled(was_enabled);
    Run_Controller::Disable_Standard_Select();
    EXPECT_FALSE(test_mode->isEnabled());
    EXPECT_FALSE(guard_interval->isEnabled());
    EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->isEnabled());
    EXPECT_FALSE(form->MenuFileLoadSettings->isEnabled());
    Run_Controller::Enable_Standard_Select();
    EXPECT_EQ(test_mode->isEnabled(), was_enabled);
    EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->isEnabled());
    EXPECT_TRUE(form->MenuFileLoadSettings->isEnabled());
    // The guard interval is a choice of the HT mixed format only.
    EXPECT_FALSE(guard_interval->isEnabled());
  }
  // With the HT mixed format chosen, the guard interval comes back on after the lock is lifted.
  Test_Config.N_PPDU_Format = "HTMF";
  Run_Controller::Disable_Standard_Select();
  Run_Controller::Enable_Standard_Select();
  EXPECT_TRUE(guard_interval->isEnabled());
}
