// Before a live test in network mode: the DUT must be on the instrument's network
// and, with automatic addressing, must have been given its IP address.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/WaitingForm.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

namespace Run_Controller {
namespace {

constexpr int Attempts = 20;
// DUT address assigned, in the instrument status register.
constexpr std::int16_t Dut_Address_Bit = 32;

void Set_Panel_1(const char* text) {
  if (Attached()) Attached()->Status_Panel(1)->setText(text);
}

// About one second: until the clock passes now + 1 s rounded to whole seconds, so
// between 0.5 s and 1.5 s. Window events run meanwhile; Abort ends it early.
void Pause_About_A_Second() {
  const std::int64_t due = (Ui().Monotonic_Ms() + 1000 + 500) / 1000 * 1000;
  while (Ui().Monotonic_Ms() < due && !Run.Wait_Aborted) {
    Ui().Process_Events();
    Ui().Sleep_Ms(20);
  }
}

// Asks `done` up to 20 times, one pause apart; the window appears on attempt 3 and
// counts attempts from 4. False when every attempt failed or Abort was pressed.
bool Poll(WaitingForm& form, const char* info, const std::function<bool()>& done) {
  form.InfoLabel->setText(info);
  for (int attempt = 1; attempt <= Attempts; ++attempt) {
    if (attempt == 3 && !form.isVisible()) form.show();
    if (done()) return true;
    Pause_About_A_Second();
    if (attempt >= 4) form.CheckProgress->setValue(attempt);
    if (Run.Wait_Aborted) return false;
  }
  return false;
}

void Refuse(const char* message) {
  Ui().Message_Box(message, "DUT Connection", Msg_Buttons::Ok, Msg_Icon::Warning);
  Run.Test_Idle = true;
  Test_Finished();
}

}  // namespace

bool Wait_For_DUT_Connection() {
  WaitingForm form(Attached());
  QObject::connect(form.AbortButton, &QPushButton::clicked, [] { AbortButton_Click(); });
  form.setWindowTitle("DUT Connection");
  form.CheckProgress->setRange(3, Attempts);
  form.CheckProgress->setValue(3);
  Run.Wait_Aborted = false;

  bool connected;
  {
    Busy_Cursor_Scope busy;
    Set_Panel_1("Network Status: Checking");
    connected = Poll(form, "Checking for DUT Connection ...", [] { return KR2270CSettings::Get_Network_Status(false); });
    form.hide();
  }
  Set_Panel_1(connected ? "Network Status: Connected" : "Network Status: Disconnected");
  if (!connected) {
    Refuse("Failed to establish a DUT connection.");
    return false;
  }
  if (!Test_Config.IP_Auto) return true;

  bool assigned;
  {
    Busy_Cursor_Scope busy;
    assigned = Poll(form, "Checking IP Address Assigned ...",
                    [] { return (KR2270CSettings::Read_Instrument_Status() & Dut_Address_Bit) != 0; });
    form.hide();
  }
  if (!assigned) {
    Refuse("Failed to assign IP Address.");
    return false;
  }
  return true;
}

}  // namespace Run_Controller
