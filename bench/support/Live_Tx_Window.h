#pragma once
// The main window as a user has it before a transmitter run: started, connected
// over GPIB to the in-process simulated instrument, live mode, direct test mode,
// the Tx Testing tab in view. Header-only: only the benchmarks that run the main
// window link the application's libraries.

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "config/Window_Type.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "link/Link_State.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <array>

namespace bench {

// Before the application is made: no screen, no chatter, a runtime folder.
inline void Use_Offscreen_Desktop() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "default.warning=false;qt.qpa.*=false");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toUtf8());
}

// With the link up: live mode, the settings read back, direct test mode, the Tx
// Testing tab in view.
inline void Enter_Live_Tx(MainForm& form) {
  form.Set_QV_Mode(1);
  Settings_Sync::Request_All_Settings();
  KR2270CSettings::Set_Test_Mode("DIRECT");
  KR2270CSettings::Get_Test_Mode();
  Panel_Control<QTabWidget>(*form.Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Wireless_Test_Tab);
  Panel_Control<QTabWidget>(*form.Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Tx_Testing_Tab);
}

// `sim` must be made first: its scripted desktop makes waits for the instrument cost no real time.
inline void Start_Live_Tx(MainForm& form, Sim_Link& sim) {
  form.resize(1600, 1000);
  form.Load(false);
  sim.Connect(Link_Path::Gpib488);
  Link.Instrument_Identity = {"Tessaly", "KR2270C", "KR0123456", "11.20"};
  App.Firmware_Accepted = true;
  Enter_Live_Tx(form);
}

// Chooses the three slots' windows; false when the signal does not offer one of them.
inline bool Show_In_Slots(TestSetupForm& panel, const std::array<Window_Type, 3>& types) {
  for (int slot = 0; slot < 3; ++slot) {
    const int position = Panel_Control<QComboBox>(panel, QString("cmbWindow_%1").arg(slot))
                             ->findData(Number_Of(types[static_cast<std::size_t>(slot)]));
    if (position < 0) return false;
    panel.Select_Window_Slot(slot, position);
  }
  Run_Controller::Arrange_Result_Windows();
  QApplication::processEvents();
  return true;
}

// "Run Once", and what the event loop does after it: the windows repaint.
inline void Run_Once(TestSetupForm& panel) {
  Panel_Control<QPushButton>(panel, "RunTest")->click();
  QApplication::processEvents();
}

}  // namespace bench
