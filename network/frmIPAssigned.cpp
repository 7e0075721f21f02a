// The DHCP wait: the instrument serves the DUT its address and raises status bit 0.
#include "link/Instrument_Session.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "network/Network_Dialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets the progress-bar range and the round limit. Each round lasts up to about a second, so the
// wait gives up after roughly a minute.
constexpr int Rounds = 60;
// Status-byte mask for bit 0.
constexpr int Address_Served = 1;
constexpr std::chrono::milliseconds Visa_Poll_Period{20};
// The dialog stays up this long at least, so the user sees what happened.
constexpr std::int64_t Shown_At_Least_Ms = 3000;

// Sent whenever the wait ends without an address; skipped when there is no session.
void Tell_Instrument_To_Stop() {
  if (Instrument_Session* session = Link_Session()) session->Write("MEASCFG 1, ABORT");
}

}  // namespace

frmIPAssigned::frmIPAssigned(QWidget* parent) : QDialog(parent) {
  setObjectName("frmIPAssigned");
  setWindowTitle("DHCP Server");
  // No close box: the wait ends by itself or by Abort.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  lblWaiting = new QLabel("Waiting for DUT to request IP Address...", this);
  lblWaiting->setObjectName("lblWaiting");
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, Rounds);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMinimumWidth(lblWaiting->sizeHint().width() + 60);
  cmdAbort = new QPushButton("Abort", this);
  cmdAbort->setObjectName("cmdAbort");
  layout->addWidget(lblWaiting);
  layout->addWidget(ProgressBar1);
  layout->addWidget(cmdAbort, 0, Qt::AlignHCenter);
  // Abort only raises the shared flag; Run_Wait and Pause_A_Second notice it at their next check.
  connect(cmdAbort, &QPushButton::clicked, this, [] { Link.Abort_Requested = true; });
}

// Refuses every close until Wait_For_Assignment sets closing_allowed_.
void frmIPAssigned::closeEvent(QCloseEvent* event) {
  if (closing_allowed_) event->accept();
  else event->ignore();
}

void frmIPAssigned::keyPressEvent(QKeyEvent* event) {
  // Escape would close the dialog in the middle of the wait.
  if (event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
}

// Keeps the window responsive for about a second in 20 ms steps, and returns early once Abort is
// requested.
void frmIPAssigned::Pause_A_Second() {
  const std::int64_t due = Ui().Monotonic_Ms() + 1000;
  while (Ui().Monotonic_Ms() < due && !Link.Abort_Requested) {
    Ui().Process_Events();
    Ui().Sleep_Ms(20);
  }
}

// Each round moves the bar on by one. With no session it just pauses; over GPIB it pauses and
// reads the status byte once; otherwise the session waits up to a second for bit 0. The loop stops
// on the address, at round 60, or on Abort, and the abort flag is cleared so the next wait starts
// fresh.
bool frmIPAssigned::Run_Wait() {
  ProgressBar1->setValue(1);
  ProgressBar1->setValue(0);
  bool assigned = false;
  for (;;) {
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    Instrument_Session* session = Link_Session();
    if (!session) {
      Pause_A_Second();
    } else if (session->Kind() == Remote_Interface::Gpib) {
      // NI-488.2 has no status wait of its own here: the dialog paces the serial polls.
      Pause_A_Second();
      int status = 0;
      assigned = session->Read_Status_Byte(status) && (status & Address_Served) != 0;
    } else {
      assigned = session->Wait_For_Status(Address_Served, std::chrono::seconds(1), Visa_Poll_Period).Outcome ==
                 Wait_Outcome::Seen;
    }
    if (assigned || ProgressBar1->value() >= Rounds || Link.Abort_Requested) break;
  }
  if (!assigned) Tell_Instrument_To_Stop();
  Link.Abort_Requested = false;
  return assigned;
}

// Keeps the dialog up for at least three seconds counted from the start of the wait, stepping the
// bar toward its end. The do-while pauses at least once, even after a full minute. E.g. an address
// served within the first second leaves about two more pauses.
bool frmIPAssigned::Wait_For_Assignment(QWidget* parent) {
  frmIPAssigned form(parent);
  form.show();
  bool assigned = false;
  {
    Busy_Cursor_Scope busy;
    const std::int64_t start = Ui().Monotonic_Ms();
    assigned = form.Run_Wait();
    do {
      form.Pause_A_Second();
      if (form.ProgressBar1->value() < Rounds) form.ProgressBar1->setValue(form.ProgressBar1->value() + 1);
    } while (Ui().Monotonic_Ms() - start < Shown_At_Least_Ms);
    form.closing_allowed_ = true;
    form.close();
  }
  if (!assigned)
    Ui().Message_Box("IP Address not assigned to DUT.\r\n\r\nPlease check IP Properties.", "DHCP Server",
                     Msg_Buttons::Ok, Msg_Icon::Information);
  return assigned;
}
