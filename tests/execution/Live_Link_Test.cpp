// The main window with a live link to the simulated instrument, on the virtual
// clock: the DUT-connection wait before a test in network mode, and exit.
#include "tests/execution/Live_Window_Fixture.h"

#include "execution/WaitingForm.h"
#include "tests/support/Panel_Controls.h"
#include "views/Flatness.h"
#include "views/Graph_Menus.h"
#include "views/Mask_Edit.h"
#include "views/PowProfile.h"
#include "views/Spectral_Profiles.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

namespace {

// Passed to Set_Instrument_Status in the automatic-address test; only with it set does the second
// start go ahead.
constexpr std::uint16_t Dut_Address_Assigned = 32;

}  // namespace

// Starts a transmitter test in network mode through Run_Controller. The simulated instrument's
// STATUS reply decides whether the DUT counts as present.
class Live_Window_Test : public Live_Window_Fixture {
 protected:
  // Switches to live mode (QV mode 1), network test mode with the network marked connected, and
  // the instant transmitter procedures. Messages left over from start-up are dropped, so each test
  // counts only its own.
  void SetUp() override {
    Live_Window_Fixture::SetUp();
    Current_Program_Mode().Set_QV_Mode(1);
    Test_Config.Test_Mode = "NETWORK";
    Test_Config.Network_Connected = true;
    Use_Procedures(tx_test);
    sim->ui->messages.clear();
  }

  // Forces the instrument's STATUS setting to one of two fixed replies, one for each value of
  // connected. The DUT-connection check before a run reads this setting.
  void Dut_Connected(bool connected) {
    sim->Instrument().Force_Setting("STATUS", {connected ? "01000000000000" : "00000000000000"});
  }
  // Finds the wait window by its object name; the result is null when no such window exists under
  // the main window.
  WaitingForm* Waiting_Form() { return form->findChild<WaitingForm*>("WaitingForm"); }
  Scripted_Ui_Services& Ui_Script() { return *sim->ui; }

  // The state after a refused start: the procedure never ran, and exactly one warning with the
  // given text appeared under the title "DUT Connection". The run is idle with Run_State[2] at 1,
  // Run Once can be pressed again, and busy_depth is back to 0, so no busy state is left open.
  void Expect_Refused(const std::string& message) {
    EXPECT_FALSE(started);
    ASSERT_EQ(Ui_Script().messages.size(), 1u);
    EXPECT_EQ(Ui_Script().messages[0].text, message);
    EXPECT_EQ(Ui_Script().messages[0].title, "DUT Connection");
    EXPECT_EQ(Ui_Script().messages[0].icon, Msg_Icon::Warning);
    EXPECT_TRUE(::Run.Test_Idle);
    EXPECT_EQ(Run_Fields.Run_State[2], 1);
    EXPECT_TRUE(Panel_Control<QPushButton>(*form->Panel(), "RunTest")->isEnabled());
    EXPECT_EQ(Ui_Script().busy_depth, 0);
  }

  // Set by tx_test when its transmitter test runs. tx_test keeps a reference to this flag, so it
  // must be declared first and thus built first.
  bool started = false;
  Instant_Tx_Test tx_test{started};
};

TEST_F(Live_Window_Test, DutOnFirstAttemptStartsWithoutWaiting) {
  Dut_Connected(true);
  const std::int64_t before = Ui_Script().now_ms;
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  EXPECT_TRUE(started);
  EXPECT_TRUE(Ui_Script().messages.empty());
  EXPECT_EQ(Ui_Script().now_ms, before);  // no pause, so the wait window never showed
  EXPECT_EQ(form->Status_Panel(1)->text(), "Network Status: Connected");
}

// With the DUT never present, the check repeats until it gives up. The wait window must be up at
// 5.5 s on the virtual clock, with its progress bar at 4 or more by then.
TEST_F(Live_Window_Test, AbsentDutGivesUpAfterTwentyAttempts) {
  Dut_Connected(false);
  bool shown_at_5s = false;
  QString label, caption;
  int progress = 0;
  const std::int64_t before = Ui_Script().now_ms;
  // The lambda runs when the virtual clock reaches that time during Start_Test's pauses. It copies
  // the window's state into locals because the assertions only run after Start_Test has returned.
  Ui_Script().Schedule(before + 5500, [&] {
    WaitingForm* waiting = Waiting_Form();
    shown_at_5s = waiting && waiting->isVisible();
    if (!waiting) return;
    label = waiting->InfoLabel->text();
    caption = waiting->windowTitle();
    progress = waiting->CheckProgress->value();
  });
  Run_Controller::Start_Test(Run_Controller::Run_Once);

  Expect_Refused("Failed to establish a DUT connection.");
  EXPECT_TRUE(shown_at_5s);
  EXPECT_EQ(label, "Checking for DUT Connection ...");
  EXPECT_EQ(caption, "DUT Connection");
  EXPECT_GE(progress, 4);
  EXPECT_EQ(form->Status_Panel(1)->text(), "Network Status: Disconnected");
  // Twenty pauses of 0.5 s to 1.5 s each.
  EXPECT_GE(Ui_Script().now_ms - before, 10000);
  EXPECT_LE(Ui_Script().now_ms - before, 30000);
}

// Pressing Stop on the panel during a continuous run ends the wait. The refusal follows within 200
// ms of the click at 3 s, instead of after all the attempts.
TEST_F(Live_Window_Test, StopDuringWaitEndsItAtOnce) {
  Dut_Connected(false);
  const std::int64_t before = Ui_Script().now_ms;
  Ui_Script().Schedule(before + 3000, [&] {
    QTest::mouseClick(Panel_Control<QPushButton>(*form->Panel(), "StopTest"), Qt::LeftButton);
  });
  Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  Expect_Refused("Failed to establish a DUT connection.");
  EXPECT_LT(Ui_Script().now_ms - before, 3200);
}

// The wait window's own Abort button ends the wait the same way. It leaves Link.Abort_Requested
// clear, so only the wait is cut short.
TEST_F(Live_Window_Test, AbortButtonEndsOnlyTheWait) {
  Dut_Connected(false);
  const std::int64_t before = Ui_Script().now_ms;
  Ui_Script().Schedule(before + 3000, [&] {
    ASSERT_NE(Waiting_Form(), nullptr);
    QTest::mouseClick(Waiting_Form()->AbortButton, Qt::LeftButton);
  });
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  Expect_Refused("Failed to establish a DUT connection.");
  EXPECT_FALSE(Link.Abort_Requested);
  EXPECT_LT(Ui_Script().now_ms - before, 3200);
}

// With IP_Auto set, a connected DUT is still refused until the instrument status is set to
// Dut_Address_Assigned. The second start then runs with no message.
TEST_F(Live_Window_Test, AutomaticAddressMustBeAssigned) {
  Dut_Connected(true);
  Test_Config.IP_Auto = true;
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  Expect_Refused("Failed to assign IP Address.");

  Ui_Script().messages.clear();
  sim->Instrument().Set_Instrument_Status(Dut_Address_Assigned);
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  EXPECT_TRUE(started);
  EXPECT_TRUE(Ui_Script().messages.empty());
}

// Clearing the wire first means only traffic from the exit is searched. Answering Yes to the save
// question puts a SHUTDOWN message on the wire and ends with the link disconnected.
TEST_F(Live_Window_Test, ExitWithSavingStoresSettingsOnInstrumentThenDisconnects) {
  sim->Clear_Wire();
  Ui_Script().answers = {Msg_Answer::Yes};
  EXPECT_TRUE(form->close());
  ASSERT_EQ(Ui_Script().messages.size(), 1u);
  EXPECT_EQ(Ui_Script().messages[0].text, "Do you wish to save Quorvel settings before exiting?");
  bool saved = false;
  for (const auto& message : sim->Wire()) saved |= message.find("SHUTDOWN") != std::string::npos;
  EXPECT_TRUE(saved);
  EXPECT_FALSE(Link.Instrument_Connected);
}

TEST_F(Live_Window_Test, UnconfiguredDutAddressOffersTheDialogThenRuns) {
  Dut_Connected(true);
  Test_Config.DUT_IP_Address = "0.0.0.0";
  // The instrument starts in RXMODE, so the last check shows the run itself switched it to TXMODE.
  ASSERT_TRUE(sim->Instrument().Force_Setting("MODE", {"RXMODE"}));
  // The dialog is the real one; whoever sees it shown closes it again.
  int dialogs = 0;
  // Checks every 10 ms, because an open modal dialog holds the test inside Start_Test. Any active
  // modal dialog is rejected, but only one titled "IP Properties" is counted.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (dialog->windowTitle() == "IP Properties") ++dialogs;
      dialog->reject();
    }
  });
  closer.start(10);
  for (const Msg_Answer answer : {Msg_Answer::Yes, Msg_Answer::No}) {
    started = false;
    Ui_Script().messages.clear();
    Ui_Script().answers = {answer};
    Run_Controller::Start_Test(Run_Controller::Run_Once);
    ASSERT_EQ(Ui_Script().messages.size(), 1u);
    EXPECT_EQ(Ui_Script().messages[0].text,
              "The DUT IP Address is configured as 0.0.0.0\nDo you wish to configure the DUT IP Address first?");
    EXPECT_EQ(Ui_Script().messages[0].title, "DUT IP Address");
    EXPECT_TRUE(started);
  }
  EXPECT_EQ(dialogs, 1);
  // The transmitter test runs with the instrument in transmitter mode.
  EXPECT_EQ(sim->Instrument().Setting("MODE"), "TXMODE");
}

// What the user asks of a result window reaches the instrument through the main window.
TEST_F(Live_Window_Test, ResultWindowRequestsReachTheInstrument) {
  // True when any message sent since the last Clear_Wire contains text.
  auto wire_has = [this](const std::string& text) {
    for (const std::string& message : sim->Wire())
      if (message.find(text) != std::string::npos) return true;
    return false;
  };
  auto* flatness = form->Result_Window(Number_Of(Window_Type::Flatness))->findChild<frmFlatness*>();
  ASSERT_NE(flatness, nullptr);
  Test_Config.Flatness_Limits = {3.0f, -5.0f, -1.0f};
  sim->Clear_Wire();
  // Reset Limits replaces the set limits {3, -5, -1} with {2, -4, -2} and sends them as a MEASCFG
  // SFMASK command.
  Menu_Action(flatness->Menu(), "Reset Limits")->trigger();
  EXPECT_TRUE(wire_has("MEASCFG 1,SFMASK,")) << "flatness limits";
  EXPECT_EQ(Test_Config.Flatness_Limits, (std::array<float, 3>{2.0f, -4.0f, -2.0f}));

  auto* spectral = form->Result_Window(Number_Of(Window_Type::Spectral))->findChild<Spectral_Profiles*>();
  ASSERT_NE(spectral, nullptr);
  // Choosing the fourth mask in the editor and pressing OK both stores 4 in Test_Config and sends
  // it to the instrument.
  spectral->Open_Mask_Edit();
  auto* editor = static_cast<Mask_Edit*>(spectral->Mask_Editor());
  editor->findChild<QRadioButton*>("SelMask_4")->setChecked(true);
  sim->Clear_Wire();
  editor->cmdOK_Click();
  EXPECT_TRUE(wire_has("MEASCFG 1,SMSEL,4")) << "mask selection";
  EXPECT_EQ(Test_Config.Spectral_Mask_Selection, 4);

  // A zoom while idle runs the transmitter test once.
  Dut_Connected(true);
  auto* profile = form->Result_Window(Number_Of(Window_Type::Power_Profile))->findChild<PowProfile*>();
  ASSERT_NE(profile, nullptr);
  // Cursors at 0.1 and 0.3, then Zoom(1). With the run idle and the DUT present, this starts a
  // single transmitter run.
  profile->Update_Cursor1_From_Time(0.1f);
  profile->Update_Cursor2_From_Time(0.3f);
  profile->Zoom(1);
  EXPECT_TRUE(started);
}
