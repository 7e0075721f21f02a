/*
 * Runs a test from the tab in view and restores the controls afterwards. Start_Test hands Run_Test
 * the attached window's procedures, or a local default set. Run_Test refuses a second run, sets
 * Test_Kind from the tab, stores the run mode in Run_State, applies settings, checks the network
 * link, locks the controls and calls the procedure. Exits taken after Run_State is set go through
 * Test_Finished, which marks the slot idle, unlocks the controls and drops the stop cursor.
 * StopTest_Click only raises flags that the running loops read, and controls are reached by object
 * name.
 */
#include "execution/Run_Controller.h"

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/KR2270CTests.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Rx_Tests.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "network/Network_Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>
#include <initializer_list>

// The shared run-control fields; Results_Recorder also reads Test_Kind from here.
Run_Control_Fields Run_Fields;

namespace {

// A receiver test without the main window's panel: one pass that finds nothing to do.
void End_Run_At_Once() {
  // Setting idle before Test_Finished makes the status panel read "No Tests Running" rather than
  // "Test stopped by user".
  Run.Test_Idle = true;
  Run_Controller::Test_Finished();
}

}  // namespace

void Test_Procedures::Run_Tx_Test(std::int32_t run_mode) { KR2270CTests::Run_Tx_Test(run_mode); }

// Without an attached main window there is no panel to read receiver settings from, so the run is
// closed at once.
void Test_Procedures::Run_PER_Fixed_Level(std::int32_t run_mode) {
  if (Run_Controller::Attached())
    KR2270CTests::Run_PER_Fixed_Level(run_mode);
  else
    End_Run_At_Once();
}

void Test_Procedures::Run_PER_Search() {
  if (Run_Controller::Attached())
    KR2270CTests::Run_PER_Search();
  else
    End_Run_At_Once();
}

void Test_Procedures::Open_IP_Properties() { frmIPSettings::Show_Modal(Run_Controller::Attached()); }

namespace Run_Controller {
namespace {

using Names = std::initializer_list<const char*>;

// Plot file and mask menu entries of the result windows, locked during a
// continuous run. The PER-versus-time plot keeps its menus.
constexpr Names Plot_File_Menus{
    "MenuPPSavePlot",      "MenuPPLoadPlot",      "MenuG1SPSavePlot",    "MenuG2SPSavePlot",
    "MenuG1SPLoadPlot",    "MenuG2SPLoadPlot",    "MenuG1MaskEdit",      "MenuG2MaskEdit",
    "menuIQConstsaveplot", "menuIQConstLoadPlot", "MenuCCDF1SavePlot",   "MenuCCDF2SavePlot",
    "MenuCCDF1LoadPlot",   "MenuCCDF2LoadPlot",   "MenuPERSavePlot",     "MenuPERLoadPlot",
    "menuSaveFlatness",    "menuLoadFlat",        "menuResetLimits",     "menuEVMChanSavePlot",
    "menuEVMChanLoadPlot", "menuEVMTimeSaveplot", "menuEVMTimeLoadPlot"};
// Both also appear in Plot_File_Menus; Test_Finished enables them with the rest and then sets them
// again from the DSSS check, so that later call decides.
constexpr Names Mask_Menus{"MenuG1MaskEdit", "MenuG2MaskEdit"};

// Locked around every run.
constexpr Names Standard_Controls{"cmbWLANstd",  "cmbDataRate_0", "cmbDataRate_1", "PowerLevel_0",
                                  "PowerLevel_1", "Channel_0",     "Channel_1",     "cmdPathLoss_0",
                                  "cmdPathLoss_1", "cmdPathLoss_2", "cmdPathLoss_3"};
// Also locked when the run starts from "Wireless Test" (cmbTestMode apart).
constexpr Names Wireless_Test_Controls{"txtDUTPower",   "Range",           "CapPretrig",         "CapWidth",
                                       "cmdTxAdvanced", "cmdAutoConfig",   "cmdTriggerSettings", "cmdGateSettings",
                                       "cmdTxChar",     "cmd11nInfo",      "cmb11nMCSIndex",     "cmb11nDataRate"};
// Also locked when the run starts from "Signal Generator".
constexpr Names Signal_Generator_Controls{
    "optSGTxMode_0", "optSGTxMode_1",   "optSGTxMode_2",   "optSGTxMode_3",   "optSGTxMode_4", "optSGTxMode_5",
    "optSGTxMode_6", "optSGTxMode_7",   "optSGTxMode_8",   "optRxTypeSG_0",   "optRxTypeSG_1", "Pktlength_1",
    "txtIFInterval_1", "Payload_1",     "Preamble_1"};
// Locked for every run; Enable_Standard_Select reopens them only when App.Operating_Mode is 1.
constexpr Names Settings_Menus{"MenuFileSaveSettings", "MenuFileLoadSettings", "MenuToolsBootload",
                               "MenuToolsDiagnostic"};
// Unlocked by Test_Finished (Payload_0 and Preamble_0 follow the DUT radio).
constexpr Names Run_Locked_Controls{
    "optRxType_0",   "FixedPowerLevel", "Pktlength_0",  "Pktlength_1",   "Payload_1",       "Preamble_1",
    "RxMeasTypeComboBox", "NumPkts",    "PowerLevel_0", "PowerLevel_1",  "txtDUTPower",     "SSTab2",
    "Startlevel",    "Stoplevel",       "Step",         "Threshold",     "cmdRxAdvanced",   "txtIFInterval_0",
    "txtIFInterval_1", "txtTxInterval", "chkDisableGraph", "cmdPathLoss_0", "cmdPathLoss_1", "cmdPathLoss_2",
    "cmdPathLoss_3", "SSTab1"};

// Whether the user's hourglass from Stop is still up.
bool stop_cursor_shown = false;

void Enable_All(Names names, bool enabled) {
  for (const char* name : names) Set_Enabled_By_Name(name, enabled);
}

// Maps a test kind to the Run_State slot that Run_Test used: 3 and 4 go to the receiver tab, 1 to
// the transmitter tab and anything else to slot 4.
int Test_Tab_Of_Kind(std::int32_t kind) {
  if (kind == 3 || kind == 4) return TestSetupForm::Rx_Testing_Tab;
  if (kind == 1) return TestSetupForm::Tx_Testing_Tab;
  return 4;
}

// Status panel 7 carries the run status; nothing happens without an attached window.
void Set_Panel_7(const char* text) {
  if (Attached()) Attached()->Status_Panel(7)->setText(text);
}

// For exits taken after Run_State was set: the normal end restores the buttons and controls, and
// the idle flag makes the status read "No Tests Running".
void Finish_Early() {
  Run.Test_Idle = true;
  Test_Finished();
}

// The measurement mode is set only in operating mode 1, and only when it differs from the current
// one.
void Select_Rx_Mode() {
  if (App.Operating_Mode == 1 && KR2270CSettings::Get_Meas_Mode() != 1) KR2270CSettings::Set_Meas_Mode(1);
}

void Start_Tx_Test(std::int32_t run_mode, Test_Procedures& procedures) {
  if (App.Operating_Mode == 1 && Test_Config.Test_Mode == "NETWORK" && Test_Config.DUT_IP_Address == "0.0.0.0" &&
      Ui().Message_Box("The DUT IP Address is configured as 0.0.0.0\nDo you wish to configure the DUT IP Address "
                       "first?",
                       "DUT IP Address", Msg_Buttons::Yes_No, Msg_Icon::Information) == Msg_Answer::Yes)
    procedures.Open_IP_Properties();
  // A transmitter test needs measurement mode 2, which is set only when an instrument is connected
  // and the mode differs.
  if (Link.Instrument_Connected && KR2270CSettings::Get_Meas_Mode() != 2) KR2270CSettings::Set_Meas_Mode(2);
  // Test_Idle is cleared before the lock and the procedure, so a second Run click meets the
  // "cannot run simultaneously" check.
  Run.Test_Idle = false;
  Disable_Standard_Select();
  procedures.Run_Tx_Test(run_mode);
}

void Start_Rx_Test(std::int32_t run_mode, Test_Procedures& procedures) {
  Select_Rx_Mode();
  Run.Test_Idle = false;
  Disable_Standard_Select();
  if (Run_Fields.Test_Kind == 3)
    procedures.Run_PER_Fixed_Level(run_mode);
  else
    procedures.Run_PER_Search();  // a search always runs once
}

void Run_Test(std::int32_t run_mode, Test_Procedures& procedures) {
  // A run already in progress is refused before Run_State or any control is touched.
  if (!Run.Test_Idle) {
    Ui().Message_Box("Tx and Rx testing cannot run simultaneously.", "Run test", Msg_Buttons::Ok, Msg_Icon::Warning);
    return;
  }
  TestSetupForm* panel = Attached() ? Attached()->Panel() : nullptr;
  // Without a panel the transmitter tab is assumed, so a run without an attached window takes the
  // transmitter test.
  const int tab = panel ? panel->Inner_Tab_Shown() : TestSetupForm::Tx_Testing_Tab;
  if (tab == TestSetupForm::Rx_Testing_Tab) {
    // An external reference radio (Ref_Radio 2) blocks a receiver test when the in-use check
    // fails; this exit also comes before any state changes.
    if (Test_Config.Ref_Radio == 2 && !PW3391A_In_Use()) {
      Ui().Message_Box("Test cannot run. External reference radio enabled.", "Run test", Msg_Buttons::Ok,
                       Msg_Icon::Warning);
      return;
    }
    // The fixed-level sub-tab gives kind 3; any other receiver sub-tab gives kind 4, the
    // sensitivity search.
    const bool fixed_level = !panel || panel->Rx_Tab_Shown() == TestSetupForm::Fixed_Level_Tab;
    Run_Fields.Test_Kind = fixed_level ? 3 : 4;
  } else if (tab == TestSetupForm::Tx_Testing_Tab) {
    Run_Fields.Test_Kind = 1;
  }

  // Tabs other than the two test tabs share slot 4; for example, the receiver tab (1) uses
  // Run_State[1].
  const int test_tab = (tab == TestSetupForm::Rx_Testing_Tab || tab == TestSetupForm::Tx_Testing_Tab) ? tab : 4;
  Run_Fields.Run_State[static_cast<std::size_t>(test_tab)] = run_mode;
  Set_Run_Stop_Buttons(static_cast<std::int16_t>(test_tab));
  // Only a continuous run locks the plot file menus; a single run leaves them usable.
  if (run_mode == Run_Continuous) Enable_All(Plot_File_Menus, false);

  // A restarted instrument holds its power-on settings, not those the panel shows.
  if (App.Operating_Mode == 1 && Instrument_Restarted()) Settings_Sync::Request_All_Settings();
  // A true result from Apply_Pending_Edits ends the run through Finish_Early, which undoes the
  // Run_State change made above.
  if (Settings_Sync::Apply_Pending_Edits()) return Finish_Early();

  const bool live_network = App.Operating_Mode == 1 && Test_Config.Test_Mode == "NETWORK";
  if (live_network && !Test_Config.Network_Connected) {
    Ui().Message_Box("A connection with the DUT must be established before running a test in Network mode.\n\n"
                     "Go to the Network Setup tab to make a connection.",
                     "Run test", Msg_Buttons::Ok, Msg_Icon::Information);
    return Finish_Early();
  }
  // A failed DUT wait returns without Finish_Early, because the wait has then already restored the
  // idle state.
  if (live_network && !Wait_For_DUT_Connection()) return;

  switch (Run_Fields.Test_Kind) {
    case 1:
      return Start_Tx_Test(run_mode, procedures);
    case 3:
    case 4:
      return Start_Rx_Test(run_mode, procedures);
    default:
      // No test belongs to the tab in view: leave nothing running.
      return Finish_Early();
  }
}

}  // namespace

void Start_Test(std::int32_t run_mode) {
  Test_Procedures program_procedures;
  // The local procedures are used only while no window is attached; Run_Test returns after the
  // test has ended, so they outlive the run. The attached window is then told to report any
  // instrument lost during the run.
  Run_Test(run_mode, Attached() ? Attached()->Procedures() : program_procedures);
  if (Attached()) Attached()->Instrument_Lost();
}

bool Test_Running() {
  // A slot counts as running when it holds 2 or 3; 1 (idle) and 0 (unused) do not.
  return std::any_of(Run_Fields.Run_State.begin(), Run_Fields.Run_State.end(), [](std::int32_t state) {
    return state == Run_Continuous || state == Run_Once;
  });
}

void Test_Finished() {
  const int tab = Test_Tab_Of_Kind(Run_Fields.Test_Kind);
  // The test's slot goes back to 1 (idle); the buttons are redrawn only when that tab is the one
  // in view.
  Run_Fields.Run_State[static_cast<std::size_t>(tab)] = 1;
  TestSetupForm* panel = Attached() ? Attached()->Panel() : nullptr;
  if (panel && panel->Inner_Tab_Shown() == tab) Set_Run_Stop_Buttons(static_cast<std::int16_t>(tab));

  // Still "running" here means the loop was left without passing its idle check.
  Set_Panel_7(Run.Test_Idle ? "No Tests Running" : "Test stopped by user");
  Run.Test_Idle = true;

  Enable_All(Plot_File_Menus, true);
  // The mask edit menus, just enabled with the rest, stay enabled only for a DSSS signal.
  Enable_All(Mask_Menus, Globals::Is_DSSS_Signal());

  Enable_Standard_Select();
  // After the run-locked controls are unlocked, the three radio-dependent controls stay disabled
  // while PW3391A_In_Use is true.
  const bool radio_in_use = PW3391A_In_Use();
  Enable_All(Run_Locked_Controls, true);
  Set_Enabled_By_Name("optRxType_1", !radio_in_use);
  Set_Enabled_By_Name("Payload_0", !radio_in_use);
  Set_Enabled_By_Name("Preamble_0", !radio_in_use);

  if (Attached()) {
    auto* test_mode = Attached()->findChild<QComboBox*>("cmbTestMode");
    auto* unicast = Attached()->findChild<QRadioButton*>("optRxType_0");
    const bool direct = test_mode && test_mode->currentText() == "Direct";
    // The MAC address boxes are editable only in Direct test mode with optRxType_0 checked; in any
    // other mode both stay disabled.
    const bool mac_editable = direct && unicast && unicast->isChecked();
    Set_Enabled_By_Name("txtMACAddress_0", mac_editable);
    Set_Enabled_By_Name("txtMACAddress_1", mac_editable);
    if (auto* frame = Attached()->findChild<QGroupBox*>("frameDUTSettings"); frame && test_mode)
      frame->setTitle(test_mode->currentText() == "Network" ? "Loopback Configuration" : "DUT Settings");
  }

  // Pops the busy cursor pushed by StopTest_Click once, however often Stop was pressed or
  // Test_Finished is called.
  if (stop_cursor_shown) {
    stop_cursor_shown = false;
    Ui().Pop_Busy_Cursor();
  }
}

void Set_Run_Stop_Buttons(std::int16_t tab) {
  // Only slots 0..4 are accepted; the panel is dereferenced unchecked, so an attached window must
  // have one.
  if (!Attached() || tab < 0 || tab > 4) return;
  TestSetupForm* panel = Attached()->Panel();
  const bool idle = Run_Fields.Run_State[static_cast<std::size_t>(tab)] == 1;
  // A sensitivity search can only run once.
  const bool once_only =
      (tab == TestSetupForm::Rx_Testing_Tab && panel->Rx_Tab_Shown() == TestSetupForm::Sensitivity_Search_Tab) ||
      tab == 4;
  // Slot 4 is treated as once-only like the sensitivity search, and the second argument is false
  // for both.
  panel->Set_Run_Buttons(idle, !once_only);
}

// Pushes the busy cursor only on the first Stop, so later clicks do not stack cursors before
// Test_Finished pops it.
void StopTest_Click() {
  if (!stop_cursor_shown) {
    stop_cursor_shown = true;
    Ui().Push_Busy_Cursor();
  }
  Run.Test_Idle = true;
  Link.Abort_Requested = true;
  Run.Wait_Aborted = true;
  Set_Panel_7("Stopping tests...");
}

// Ends only the DUT-connection wait; the run flags are left as they are.
void AbortButton_Click() { Run.Wait_Aborted = true; }

void Disable_Standard_Select() {
  Enable_All(Standard_Controls, false);
  if (Attached()) {
    TestSetupForm* panel = Attached()->Panel();
    const int outer = panel->Outer_Tab_Shown();
    if (outer == TestSetupForm::Wireless_Test_Tab) {
      if (auto* test_mode = panel->findChild<QWidget*>("cmbTestMode")) {
        // Saves the test-mode box's enabled state before disabling it, so Enable_Standard_Select
        // restores that state instead of always enabling the box; this holds while the outer tab
        // is the same at lock and unlock.
        panel->Test_Mode_Box_Enabled = test_mode->isEnabled();
        test_mode->setEnabled(false);
      }
      Enable_All(Wireless_Test_Controls, false);
      Enable_All({"cmb11nPPDUFormat", "cmb11nPPDUType", "cmb11nGInterval"}, false);
    } else if (outer == TestSetupForm::Signal_Generator_Tab) {
      Enable_All(Signal_Generator_Controls, false);
    }
  }
  Enable_All(Settings_Menus, false);
}

void Enable_Standard_Select() {
  Enable_All(Standard_Controls, true);
  if (Attached()) {
    TestSetupForm* panel = Attached()->Panel();
    const int outer = panel->Outer_Tab_Shown();
    if (outer == TestSetupForm::Wireless_Test_Tab) {
      Set_Enabled_By_Name("cmbTestMode", panel->Test_Mode_Box_Enabled);
      Enable_All(Wireless_Test_Controls, true);
      Set_Enabled_By_Name("cmb11nPPDUType", true);
      // The PPDU format stays locked on the receiver tab while PW3391A_In_Use is true; the guard
      // interval opens only for the HTMF format.
      Set_Enabled_By_Name("cmb11nPPDUFormat",
                          !(panel->Inner_Tab_Shown() == TestSetupForm::Rx_Testing_Tab && PW3391A_In_Use()));
      Set_Enabled_By_Name("cmb11nGInterval", Test_Config.N_PPDU_Format == "HTMF");
    } else if (outer == TestSetupForm::Signal_Generator_Tab) {
      Enable_All(Signal_Generator_Controls, true);
    }
  }
  // The settings and tools menus reopen only in operating mode 1.
  Enable_All(Settings_Menus, App.Operating_Mode == 1);
}

}  // namespace Run_Controller
