// The main window: start-up state, mode switch, simulation banner, exit questions,
// companion programs and the About dialog.
#include "tests/execution/Main_Window_Fixture.h"

#include <gmock/gmock.h>

#include "execution/Splashscreen.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Device_Watch_Doubles.h"
#include "tests/support/Panel_Controls.h"

#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

using ::testing::ElementsAre;

namespace {

// The text of every item in the combo box, in list order, for matching with ElementsAre.
std::vector<QString> Texts(const QComboBox* list) {
  std::vector<QString> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->itemText(i));
  return texts;
}

}  // namespace

// After start-up in simulation mode: operating mode 2, idle, GPIB address 25, and the
// configuration dock on the left. The status panels, menus and standard list are then checked.
TEST_F(Main_Window_Test, StartsInSimulationModeWithItsDesignState) {
  Start();
  // gtest evaluates the streamed message only when the check fails, that is when the list is not
  // empty, so front() is never reached on an empty list.
  EXPECT_TRUE(start_up_messages.empty()) << start_up_messages.front().text;
  EXPECT_EQ(form->windowTitle(), "Tessaly Quorvel - Running in Simulation Mode");
  EXPECT_EQ(App.Operating_Mode, 2);
  EXPECT_FALSE(::Run.Starting_Up);
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Link.GPIB_Address, 25);
  EXPECT_EQ(form->Panel_Dock()->windowTitle(), "Test Configuration");
  EXPECT_EQ(form->dockWidgetArea(form->Panel_Dock()), Qt::LeftDockWidgetArea);

  // Expected texts of status panels 1 to 7; panel n is at index n - 1, and panel 6 starts out
  // blank.
  const char* panels[] = {"Network Status: Disconnected", "SSID: ", "BSSID:", "RF GEN", "WLAN REF", "",
                          "No Tests Running"};
  for (int n = 1; n <= 7; ++n) {
    auto* panel = form->findChild<QLabel*>(QString("StatusBar1_Panel_%1").arg(n));
    ASSERT_NE(panel, nullptr) << n;
    EXPECT_EQ(panel->text(), panels[n - 1]) << n;
  }
  EXPECT_FALSE(form->Status_Panel(5)->isEnabled());
  EXPECT_TRUE(form->Status_Panel(6)->isEnabled());

  // Simulation mode: settings files and the diagnostics tool need an instrument.
  const std::vector<std::tuple<const char*, const char*, bool>> menus{
      {"MenuFileSaveSettings", "&Save Test Settings..", false},
      {"MenuFileLoadSettings", "&Load Test Settings..", false},
      {"MenuFileExit", "&Exit", true},
      {"MenuToolsBootload", "Launch &Bootloader", true},
      {"MenuToolsDiagnostic", "Launch &Diagnostics Tool", false},
      {"MenuToolsEngineering", "Open Engineering Panel", false},  // hidden, so not choosable
      {"MenuHelpAbout", "&About Tessaly Quorvel", true}};
  for (const auto& [name, caption, enabled] : menus) {
    auto* action = form->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->text(), caption) << name;
    EXPECT_EQ(action->isEnabled(), enabled) << name;
  }
  EXPECT_FALSE(form->MenuToolsEngineering->isVisible());

  // The banner uses the status bar's simple mode with its blink timer running. The standard list
  // holds only 802.11b and 802.11g, and the window opens on the System Utilities tab.
  EXPECT_TRUE(form->StatusBar1()->Simple_Mode());
  EXPECT_TRUE(form->SimTimer->isActive());
  EXPECT_THAT(Texts(Panel_Control<QComboBox>(Panel(), "cmbWLANstd")), ElementsAre("802.11b", "802.11g"));
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->currentText(), "802.11b");
  EXPECT_EQ(Panel_Control<QTabWidget>(Panel(), "SSTab4")->currentIndex(), TestSetupForm::System_Utilities_Tab);
  EXPECT_TRUE(
      Panel_Control<QLabel>(Panel(), "lblRemoteStatus")->text().startsWith("Quorvel is running in Simulation Mode."));
}

TEST_F(Main_Window_Test, TabsAndRunControlsCarryTheirCaptions) {
  Start();
  const std::vector<std::pair<QTabWidget*, std::vector<QString>>> tabs{
      {Panel_Control<QTabWidget>(Panel(), "SSTab4"), {"Wireless Test", " Signal Generator", " System Utilities"}},
      {Panel_Control<QTabWidget>(Panel(), "SSTab1"), {"Network Setup", "Rx Testing", "Tx Testing"}},
      {Panel_Control<QTabWidget>(Panel(), "SSTab2"), {"Fixed Level", "Sensitivity Search"}}};
  for (const auto& [tab_widget, captions] : tabs) {
    ASSERT_EQ(tab_widget->count(), static_cast<int>(captions.size()));
    for (int i = 0; i < tab_widget->count(); ++i) EXPECT_EQ(tab_widget->tabText(i), captions[i]);
  }
  EXPECT_EQ(form->findChild<QPushButton*>("RunTest")->text(), "Run Once");
  EXPECT_EQ(form->findChild<QPushButton*>("RunTestCont")->text(), "Run Continuous");
  EXPECT_EQ(form->findChild<QPushButton*>("StopTest")->text(), "Stop");
  EXPECT_EQ(form->findChild<QCheckBox*>("chkDisableGraph")->text(), "Numeric Results Only");
  // Start-up shows the power profile, spectral and constellation windows; the
  // others are made on first use, under their own names.
  for (int hidden : {1, 3, 4, 7}) EXPECT_EQ(form->Existing_Result_Window(hidden), nullptr) << hidden;
  EXPECT_EQ(form->Existing_frmTxNumeric(), nullptr);
  const std::pair<int, const char*> windows[] = {{0, "PowProfile"},        {1, "CCDF_Profiles"},  {3, "frmEVMMeasChan"},
                                                 {4, "EVMMeasurements"},   {5, "IQConstellation"}, {6, "Spectral_Profiles"},
                                                 {7, "frmFlatness"}};
  for (const auto& [type, name] : windows) {
    ASSERT_NE(Window(type), nullptr) << name;
    EXPECT_EQ(Window(type)->objectName(), name);
    EXPECT_EQ(form->findChild<QMdiSubWindow*>(name), Window(type));
  }
  EXPECT_EQ(Window(2), nullptr);
  EXPECT_EQ(form->frmTxNumeric()->objectName(), "frmTxNumeric");
  // The power profile view names itself with two leading blanks.
  EXPECT_EQ(Window(0)->windowTitle(), "  Power Profile");
}

// Command-line words: the splash time and the engineering menu.
struct Command_Line_Case {
  // Command-line words handed to Start.
  QStringList words;
  // Expected splash time on the virtual clock, in milliseconds.
  std::int64_t splash_ms;
  // Whether the engineering menu ends up visible.
  bool engineering;
};

class Command_Line_Test : public Main_Window_Test, public ::testing::WithParamInterface<Command_Line_Case> {};

TEST_P(Command_Line_Test, SetsSplashTimeAndEngineeringMenu) {
  Start(GetParam().words);
  // Nothing else in the start-up waits, so the virtual clock shows the splash time.
  EXPECT_GE(ui->now_ms, GetParam().splash_ms);
  EXPECT_LT(ui->now_ms, GetParam().splash_ms + 100);
  EXPECT_EQ(form->MenuToolsEngineering->isVisible(), GetParam().engineering);
}

// RFLEVEL shortens the splash from 2000 to 200 ms in any letter case, even as a second word. ZQV
// shows the engineering menu in any case, even inside a longer word, but not when split across
// words. Case names come from the joined words, or "no_words" when there are none.
INSTANTIATE_TEST_SUITE_P(Words, Command_Line_Test,
                         ::testing::Values(Command_Line_Case{{}, 2000, false},
                                           Command_Line_Case{{"RFLEVEL"}, 200, false},
                                           Command_Line_Case{{"ncw", "rfLevel"}, 200, false},
                                           Command_Line_Case{{"ZQV"}, 2000, true},
                                           Command_Line_Case{{"-xzqvx"}, 2000, true},
                                           Command_Line_Case{{"zq", "v"}, 2000, false}),
    [](const auto& info) {
      const QStringList& words = info.param.words;
      return words.isEmpty() ? std::string("no_words") : Case_Name(words.join(' ').toStdString());
    });

// Each SimTimer_Timer call toggles the banner. From blank it shows the text and waits 1500 ms;
// from shown it clears the text and waits 200 ms. End_Simulation_Banner stops the timer and leaves
// simple mode.
TEST_F(Main_Window_Test, BannerBlinksOnAndOff) {
  Start();
  Status_Bar* bar = form->StatusBar1();
  bar->Set_Simple_Text("");
  form->SimTimer_Timer();
  EXPECT_EQ(bar->Simple_Text(), Simulation_Status_Bar_Text);
  EXPECT_EQ(form->SimTimer->interval(), 1500);
  form->SimTimer_Timer();
  EXPECT_EQ(bar->Simple_Text(), "");
  EXPECT_EQ(form->SimTimer->interval(), 200);

  Shown_Settings().End_Simulation_Banner();
  EXPECT_FALSE(form->SimTimer->isActive());
  EXPECT_FALSE(bar->Simple_Mode());
}

// Live mode (1) drops the title suffix and enables settings, bootloader and diagnostics. Going
// back to mode 2 disables save, load and diagnostics again and rebuilds the standard list.
TEST_F(Main_Window_Test, ModeSwitchSetsTitleMenusAndStandardList) {
  Start();
  Current_Program_Mode().Set_QV_Mode(1);
  EXPECT_EQ(form->windowTitle(), "Tessaly Quorvel");
  EXPECT_EQ(App.Operating_Mode, 1);
  for (QAction* action : {form->MenuFileSaveSettings, form->MenuFileLoadSettings, form->MenuToolsBootload,
                          form->MenuToolsDiagnostic})
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();

  // 802.11a is added and selected, so going back to simulation must both replace the list and move
  // the selection onto 802.11b.
  Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->addItem("802.11a");
  Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->setCurrentText("802.11a");
  Current_Program_Mode().Set_QV_Mode(2);
  EXPECT_EQ(form->windowTitle(), "Tessaly Quorvel - Running in Simulation Mode");
  EXPECT_EQ(App.Operating_Mode, 2);
  for (QAction* action : {form->MenuFileSaveSettings, form->MenuFileLoadSettings, form->MenuToolsDiagnostic})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_THAT(Texts(Panel_Control<QComboBox>(Panel(), "cmbWLANstd")), ElementsAre("802.11b", "802.11g"));
  // The standard's handler ran for 802.11b.
  EXPECT_EQ(Test_Config.WLAN_Std_Code, "B");
  EXPECT_EQ(Test_Config.Data_Rate, "11");
  EXPECT_TRUE(form->SimTimer->isActive());
}

// No keeps the window open after one Yes/No question. Yes closes it, and the power profile window
// goes too.
TEST_F(Main_Window_Test, ExitInSimulationModeAsksOnce) {
  Start();
  ui->answers = {Msg_Answer::No};
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Are you sure you wish to exit?");
  EXPECT_EQ(ui->messages[0].title, "Exit Quorvel");
  EXPECT_EQ(ui->messages[0].buttons, Msg_Buttons::Yes_No);
  EXPECT_EQ(ui->messages[0].icon, Msg_Icon::Question);

  ui->answers = {Msg_Answer::Yes};
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(Window(0)->isVisible());
}

// In live mode over a connected VISA LAN link, the exit question offers Cancel. Cancel keeps both
// the window and the link.
TEST_F(Main_Window_Test, ExitInLiveModeCancelKeepsProgramAndConnection) {
  Start();
  Current_Program_Mode().Set_QV_Mode(1);
  Link.Remote_Interface = Remote_Interface::Visa_Lan;
  Link.Instrument_Connected = true;
  ui->answers = {Msg_Answer::Cancel};
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(Link.Instrument_Connected);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Do you wish to save Quorvel settings before exiting?");
  EXPECT_EQ(ui->messages[0].title, "Exit Quorvel");
  EXPECT_EQ(ui->messages[0].buttons, Msg_Buttons::Yes_No_Cancel);

  // No: the link is closed without saving, and the program ends.
  ui->answers = {Msg_Answer::No};
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(Link.Instrument_Connected);
  // The second close adds exactly one question, so two messages in total.
  EXPECT_EQ(ui->messages.size(), 2u);
}

// The companion programs and what the user is told when they are missing.
struct Companion_Case {
  // Used as the test case name.
  const char* name;
  Remote_Interface remote_interface;
  bool connected;
  bool installed;
  // The MainForm menu handler the test calls through a member pointer.
  void (MainForm::*click)();
  std::string program;  // "" when an address is opened instead
  // Arguments the started program must receive.
  std::vector<std::string> arguments;
  // Warning text handed to Expect_Only_Message along with title; both are empty in the cases that
  // start a program without complaint.
  std::string message;
  std::string title;
};

class Companion_Test : public Main_Window_Test, public ::testing::WithParamInterface<Companion_Case> {};

TEST_P(Companion_Test, StartsProgramOrExplains) {
  const auto& c = GetParam();
  Start();
  Link.Remote_Interface = c.remote_interface;
  Link.Instrument_Connected = c.connected;
  Link.GPIB_Address = 7;
  Link.Host_Address = "10.1.2.3";
  // Sets whether the scripted start of a program reports success, which stands for the program
  // being installed or not.
  ui->start_program_result = c.installed;
  (form.get()->*c.click)();

  // With no program named, nothing is started; the diagnostics log on the host address is opened
  // instead.
  if (c.program.empty()) {
    EXPECT_TRUE(ui->started_programs.empty());
    EXPECT_THAT(ui->opened_addresses, ElementsAre("http://10.1.2.3/DiagLogFile1.txt"));
  } else {
    ASSERT_EQ(ui->started_programs.size(), 1u);
    EXPECT_EQ(ui->started_programs[0].first, std::string(QUORVEL_SHIPPED_FILES) + "/" + c.program);
    EXPECT_EQ(ui->started_programs[0].second, c.arguments);
  }
  Expect_Only_Message(c.message, c.title, Msg_Icon::Warning);
}

// The bootloader gets GPIB address 7 as its argument only while an instrument is connected, and a
// failed start gives a warning. Diagnostics over VISA GPIB start the tool. Over VISA LAN the log
// page is opened and no warning comes, even with installed false.
INSTANTIATE_TEST_SUITE_P(
    Programs, Companion_Test,
    ::testing::Values(
        Companion_Case{"LoaderWithAddress", Remote_Interface::Gpib, true, true, &MainForm::MenuToolsBootload_Click, "KR2270xBootloader",
                       {"7"}, "", ""},
        Companion_Case{"LoaderWithoutInstrument", Remote_Interface::Gpib, false, true, &MainForm::MenuToolsBootload_Click,
                       "KR2270xBootloader", {}, "", ""},
        Companion_Case{"LoaderMissing", Remote_Interface::Gpib, false, false, &MainForm::MenuToolsBootload_Click, "KR2270xBootloader", {},
                       "The GPIB bootloader has not been installed.", "Launch bootloader"},
        Companion_Case{"DiagnosticsOverVisaGpib", Remote_Interface::Visa_Gpib, true, true, &MainForm::MenuToolsDiagnostic_Click,
                       "KR2270xDiagnostics", {}, "", ""},
        Companion_Case{"DiagnosticsMissing", Remote_Interface::Gpib, true, false, &MainForm::MenuToolsDiagnostic_Click,
                       "KR2270xDiagnostics", {}, "The diagnostics tool has not been installed.",
                       "Launch diagnostics tool"},
        Companion_Case{"DiagnosticsOverLan", Remote_Interface::Visa_Lan, true, false, &MainForm::MenuToolsDiagnostic_Click, "", {}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Without an instrument, every firmware field reads N/A, and the text asks for a remote
// connection. The software version comes from Globals::Version_Text.
TEST_F(Main_Window_Test, AboutWithoutInstrument) {
  Start();
  std::unique_ptr<AboutDialog> about(form->Make_About_Dialog());
  EXPECT_EQ(about->lblVersion->text().toStdString(), "Software Version: " + Globals::Version_Text());
  EXPECT_EQ(about->Label4->text(), "Firmware Version: N/A");
  EXPECT_EQ(about->Label3->text(), "Serial Number: N/A");
  EXPECT_EQ(about->Text1->toPlainText(), "Not Available.\n\nPlease make a remote connection\nto an KR2270C.");
  EXPECT_EQ(about->lblPW3391APartNumber->text(), "Part Number: N/A");
  EXPECT_EQ(about->lblPW3391ASoftwareVersion->text(), "Software Version: N/A");
}

TEST_F(Main_Window_Test, AboutWithInstrumentAndRadioLibrary) {
  // Library double whose Info fills the PW3391A frame with its title, part number and software
  // version.
  struct Radio_Library : Dut_Radio_Library {
    std::optional<Dut_Radio_Library_Info> Info() override {
      return Dut_Radio_Library_Info{"PW3391A Control", "PW-77", "2.1"};
    }
  };
  Main_Window_Services services;
  services.Radio_Library = std::make_unique<Radio_Library>();
  Start({}, std::move(services));
  Link.Instrument_Connected = true;
  // Nineteen version entries, v0 to v18. The firmware label shows entry 3 and the serial label
  // entry 2; each line of the text box shows its entry after a 23-character label, which the loop
  // below checks.
  for (int k = 0; k < 19; ++k) Connection.Version_Info.push_back("v" + std::to_string(k));
  std::unique_ptr<AboutDialog> about(form->Make_About_Dialog());
  EXPECT_EQ(about->Label4->text(), "Firmware Version: v3");
  EXPECT_EQ(about->Label3->text(), "Serial Number: v2");
  const QStringList lines = about->Text1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 20);  // 19 lines and the break after the last
  EXPECT_EQ(lines[0], "Company:               v0");
  EXPECT_EQ(lines[9], "     VHDL Version:     v9");
  EXPECT_EQ(lines[18], "WLAN Firmware Version: v18");
  for (int k = 0; k < 19; ++k) EXPECT_EQ(lines[k].size() - QString("v%1").arg(k).size(), 23) << k;
  EXPECT_EQ(about->framePW3391A->title(), "PW3391A Control");
  EXPECT_EQ(about->lblPW3391APartNumber->text(), "Part Number: PW-77");
  EXPECT_EQ(about->lblPW3391ASoftwareVersion->text(), "Software Version: 2.1");

  // A short version reply leaves the firmware unknown.
  Connection.Version_Info.resize(5);
  std::unique_ptr<AboutDialog> short_reply(form->Make_About_Dialog());
  EXPECT_EQ(short_reply->Label4->text(), "Firmware Version: N/A");
}

// The device watch runs from the end of the start-up to the exit; the engineering
// menu opens its panel, the same one each time.
TEST_F(Main_Window_Test, ServicesRunFromStartUpToExit) {
  auto source = std::make_unique<Injected_Device_Changes>();
  Injected_Device_Changes& changes = *source;
  Main_Window_Services services;
  services.Watch = std::move(source);
  Start({"zqv"}, std::move(services));
  EXPECT_EQ(changes.Starts, 1);
  EXPECT_EQ(changes.Stops, 0);

  form->MenuToolsEngineering->trigger();
  form->MenuToolsEngineering->trigger();
  const auto panels = form->findChildren<QWidget*>("Engineering");
  ASSERT_EQ(panels.size(), 1);
  EXPECT_TRUE(panels.front()->isVisible());
  EXPECT_TRUE(ui->messages.empty());

  ui->answers = {Msg_Answer::Yes};
  EXPECT_TRUE(form->close());
  EXPECT_EQ(changes.Starts, 1);
  EXPECT_EQ(changes.Stops, 1);
}

TEST_F(Main_Window_Test, WatchThatCannotStartSaysSoOnTheRadioPanel) {
  auto source = std::make_unique<Injected_Device_Changes>();
  // The watch double's start fails with this reason. Panel 6 shows Not Watched and the reason goes
  // into its tooltip, while start-up still gives no message.
  source->Start_Failure = "the udev monitor cannot be opened (Permission denied)";
  Main_Window_Services services;
  services.Watch = std::move(source);
  Start({}, std::move(services));
  EXPECT_EQ(Panel_Text(6), "PW3391A: Not Watched");
  EXPECT_EQ(form->Status_Panel(6)->toolTip(),
            "Plugging in or removing the PW3391A is not noticed: the udev monitor cannot be opened (Permission "
            "denied)");
  EXPECT_TRUE(start_up_messages.empty());
}

// The radio's connect clears the instrument status a measurement waits for, so a
// radio plugged in during a run is connected once the run has ended; with no run a
// removal is acted on at once.
TEST_F(Main_Window_Test, RadioPluggedDuringARunConnectsAfterIt) {
  auto source = std::make_unique<Injected_Device_Changes>();
  Injected_Device_Changes& changes = *source;
  Main_Window_Services services;
  services.Watch = std::move(source);
  Start({}, std::move(services));
  // After start-up, which puts the application's own radio in place.
  Recording_Dut_Radio radio;
  // Live mode with a direct test mode, set only after Start so the start-up itself runs in
  // simulation.
  App.Operating_Mode = 1;
  Test_Config.Test_Mode = "DIRECT";
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Tx_Testing_Tab);

  struct Plug_During_Run : Test_Procedures {
    Plug_During_Run(Injected_Device_Changes& changes, Recording_Dut_Radio& radio, MainForm& form)
        : changes(changes), radio(radio), form(form) {}
    // The radio arrives mid-run. The 700 ms wait lets the watch act while the run still holds it
    // back; the radio calls and panel text are then recorded before the run is ended through
    // Test_Finished.
    void Run_Tx_Test(std::int32_t) override {
      changes.Arrive(Radio_Interface_Name());
      // Long enough for the watch to look again while the run still holds it back.
      QTest::qWait(700);
      calls_during_run = radio.calls;
      panel_during_run = form.Status_Panel(6)->text();
      ::Run.Test_Idle = true;
      Run_Controller::Test_Finished();
    }
    Injected_Device_Changes& changes;
    Recording_Dut_Radio& radio;
    MainForm& form;
    // Starts as "not run", so the empty check below fails if Run_Tx_Test never ran.
    std::vector<std::string> calls_during_run{"not run"};
    QString panel_during_run;
  } run(changes, radio, *form);
  const QString panel_before = Panel_Text(6);
  Use_Procedures(run);
  Run_Controller::Start_Test(Run_Controller::Run_Once);

  EXPECT_TRUE(run.calls_during_run.empty());
  EXPECT_EQ(run.panel_during_run, panel_before);
  // Up to 5 s after the run for the held-back Connect to arrive. A removal while idle is then
  // handled at once, with Disconnect(true).
  EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.calls.empty(); }, 5000));
  EXPECT_THAT(radio.calls, ElementsAre("Connect"));
  EXPECT_EQ(Panel_Text(6), "PW3391A: Present");

  changes.Remove(Radio_Interface_Name());
  EXPECT_THAT(radio.calls, ElementsAre("Connect", "Disconnect(true)"));
  EXPECT_EQ(Panel_Text(6), "PW3391A: Not Found");
  // Puts the operating mode back to simulation after the live-mode steps.
  App.Operating_Mode = 2;
}

TEST_F(Main_Window_Test, RendersTidily) {
  Start();
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Tx_Testing_Tab);
  Run_Controller::Update_Graphs();
  form->SimTimer_Timer();
  // SimTimer_Timer toggles the banner, so a second call is made when the first left it blank; the
  // picture then shows the banner.
  if (form->StatusBar1()->Simple_Text().empty()) form->SimTimer_Timer();
  QApplication::processEvents();
  EXPECT_TRUE(form->grab().save("/tmp/quorvel_mainform.png"));

  Link.Instrument_Connected = true;
  for (int k = 0; k < 19; ++k) Connection.Version_Info.push_back("1." + std::to_string(k));
  std::unique_ptr<AboutDialog> about(form->Make_About_Dialog());
  about->adjustSize();
  EXPECT_TRUE(about->grab().save("/tmp/quorvel_about.png"));
  Splashscreen splash;
  EXPECT_TRUE(splash.grab().save("/tmp/quorvel_splash.png"));
}

// A dialog made for a large screen opens inside the screen the program runs on.
TEST_F(Main_Window_Test, DialogsOpenWithinTheScreen) {
  Start();
  const QRect available = form->screen()->availableGeometry();
  QDialog dialog(form.get());
  // The dialog is larger than the available area and offset into it. After show, its frame still
  // lies within the screen, so it was moved and sized to fit.
  dialog.resize(available.size() + QSize(400, 300));
  dialog.move(available.topLeft() + QPoint(200, 150));
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(available.contains(dialog.frameGeometry()))
      << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " " << dialog.width() << "x" << dialog.height();
}
