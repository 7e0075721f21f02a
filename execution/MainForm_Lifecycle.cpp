// The main window's start-up and exit sequences.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/KR2270CTests.h"
#include "execution/MainForm.h"
#include "execution/clsPW3391AInterface.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Signal_Generator.h"
#include "execution/Splashscreen.h"
#include "execution/Status_Bar.h"
#include "link/Connection.h"
#include "link/Instrument_Errors.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "network/USBNotify.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>
#include <QTimer>

namespace {

// A test and the signal generator both wait on the instrument's status, which the
// radio's connect clears.
class Main_Window_Runs final : public USBNotify::Run_Status {
 public:
  bool Measurement_Running() override { return !Run.Test_Idle || Run_Controller::Test_Running(); }
};

Main_Window_Runs Main_Window_Run_Status;

}  // namespace

void MainForm::Set_Start_Up_Defaults() {
  auto& config = Test_Config;
  config.WLAN_Std_Code = "B";
  config.Band_Index = 0;
  // 11 Mbit/s is position 3 of the rate list; its class is the IQ view's QPSK.
  config.Modulation_Class = 2;
  config.Rate_Code = 3;
  config.N_Rate_Code = 3;
  config.DUT_MAC_Address = "123456ABCDEF";
  config.DSSS_Filter = "NONE";
  config.DSSS_Filter_BT = Globals::To_User_Decimal("0.5");
  config.DSSS_Filter_Alpha = Globals::To_User_Decimal("0.35");
  config.Dither_Mode = "OFF";
  config.Transmission_Type = "Framed";
  config.Frame_Type = "Data";
  config.PP_Meas_Type = 0;
  Run.Test_Idle = true;
  // The views start with their own defaults (EVM scale tops 20 %, the
  // constellation of points), made with their windows.
}

// Nested tab widgets pass a size change up one level per event-loop pass, and each
// level repaints its whole page; settling every level before the first paint
// draws the panel once instead of once per level.
void MainForm::Settle_Layouts() {
  constexpr int Deepest_Nesting = 8;
  for (int level = 0; level < Deepest_Nesting; ++level)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void MainForm::Load(bool maximised) {
  Link.Instrument_Connected = false;
  Connection.Connecting = false;
  Test_Config.Network_Connected = false;
  Run.Starting_Up = true;
  // The settings read-back and the panel ask the radio before anything else would.
  Application_Radio();

  {
    Splashscreen splash(this);
    splash.Load(command_words_);
    splash.Show_Until_Timer();
  }

  App.Decimal_Separator = Globals::Locale_Item_Or(platform::Locale_Decimal_Separator, ".");
  App.Thousand_Separator = Globals::Locale_Item_Or(platform::Locale_Thousand_Separator, "");
  Globals::Init_Reference_Tables();
  Run_Fields.Run_State[1] = 1;
  Run_Fields.Run_State[2] = 1;
  Set_Start_Up_Defaults();

  {
    // Laid out once, below, for the slots all this settles on.
    const Run_Controller::Layout_Deferred one_layout_at_the_end;
    // The mode switch fills the panel's standard list, so the panel loads first.
    panel_->Load();
    KR2270CTests::Load_Tx_Numeric_Template();
    Set_QV_Mode(2);
    Settings_Sync::Request_All_Settings();
  }

  panel_dock_->show();
  // The frame shows with its first child window.
  if (maximised) {
    // Laid out at the maximised size from the start, the frame is not laid out
    // and painted a second time when the window system maximises it.
    create();
    resize(screen()->availableGeometry().size().shrunkBy(windowHandle()->frameMargins()));
    showMaximized();
  } else {
    show();
  }
  Settle_Layouts();
  Ui().Process_Events();
  Run_Controller::Arrange_Result_Windows();

  Status_Panel(7)->setText("No Tests Running");
  cmOpenFile = Open_File_Dialog_Setup{};
  MenuToolsEngineering->setVisible(Command_Line_Contains(command_words_, "zqv"));

  Link.GPIB_Address = 25;
  Link.Host_Address.clear();
  Link.Abort_Requested = false;

  Run_Fields.Banner_On_Time = 1500;
  Run_Fields.Banner_Off_Time = 200;
  Start_Simulation_Banner();

  panel_->setFocus();
  Run.Starting_Up = false;
  Status_Panel(6)->setEnabled(true);

  SetUSBNotify();
  Load_Error_Messages();
}

void MainForm::SetUSBNotify() {
  const QString failure = USBNotify::Start(*services_.Watch, Main_Window_Run_Status);
  if (failure.isEmpty()) return;
  QLabel* panel = Status_Panel(6);
  panel->setText("PW3391A: Not Watched");
  panel->setToolTip("Plugging in or removing the PW3391A is not noticed: " + failure);
}

void MainForm::closeEvent(QCloseEvent* event) {
  if (unloaded_ || QueryUnload()) {
    Unload();
    event->accept();
  } else {
    event->ignore();
  }
}

bool MainForm::QueryUnload() {
  if (App.Operating_Mode == 1) {
    const Msg_Answer answer = Ui().Message_Box("Do you wish to save Quorvel settings before exiting?", "Exit Quorvel",
                                               Msg_Buttons::Yes_No_Cancel, Msg_Icon::Question);
    if (answer != Msg_Answer::Yes && answer != Msg_Answer::No) return false;
    if (answer == Msg_Answer::Yes) KR2270CSettings::Save_On_Instrument();
    Close_Instrument_Session();
    return true;
  }
  return Ui().Message_Box("Are you sure you wish to exit?", "Exit Quorvel", Msg_Buttons::Yes_No,
                          Msg_Icon::Question) == Msg_Answer::Yes;
}

void MainForm::Close_Instrument_Session() {
  if (!Link.Instrument_Connected) return;
  Signal_Generator::Stop_Before_Disconnect();
  Disconnect_Instrument();
  Link.Instrument_Connected = false;
}

void MainForm::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  Close_Instrument_Session();
  Restore_Automatic_Serial_Polling();
  USBNotify::Stop();
  SimTimer->stop();

  // Last opened first, letting each disappear before the next.
  const QList<QMdiSubWindow*> windows = mdi_area_->subWindowList(QMdiArea::CreationOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    (*it)->hide();
    Ui().Process_Events();
  }
  panel_dock_->hide();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
  Release_Remote_Libraries();
}
