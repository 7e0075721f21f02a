// The log reader's exchanges with the instrument.
#include "diaglog/frmDiagRead.h"

#include "diaglog/Diag_Protocol.h"
#include "link/Companion_Gpib.h"
#include "link/GpibPort.h"
#include "link/Screen_Fit.h"
#include "link/Ui_Services.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>

namespace {

// Every call in this file goes to board 0.
constexpr int Board = 0;
constexpr int Idn_Buffer = 250;
// The *ESR? reply is read into at most two bytes, and getLogCmd goes on only when it reads as 1.
constexpr int Esr_Buffer = 2;
constexpr int Size_Buffer = 32;
// A block of log text and the reply header in front of it ("DIAG READ,n,bytes:").
constexpr int Block_Buffer = Diag_Protocol::Block_Size + 64;
// The two reasons "*SRE 48" asks service for: a reply, and a completion ("*OPC"
// with "*ESE 49").
constexpr int Status_Message_Available = 0x10;
constexpr int Status_Event_Summary = 0x20;
// Clears the status and turns event and service reporting off, so nothing left from an earlier
// exchange can satisfy the next wait.
const char* const Quiet_Registers = "*CLS;*ESE 0;*SRE 0";
// Sent before reading to freeze the log and again after it. *OPC sets the completion bit, which
// *ESE 49 and *SRE 48 turn into a service request.
const char* const Freeze = "*CLS;*ESE 49;*SRE 48;DIAG FREEZE;*OPC";

QString Display_Text(const std::string& text) {
  // Latin-1 maps each byte to one character, so no reply byte is dropped; CR LF pairs then become
  // single line ends.
  QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace("\r\n", "\n");
  return shown;
}

}  // namespace

frmDiagRead::Busy_Scope::Busy_Scope(frmDiagRead& window) : window_(window) {
  // The depth count lets only the outermost scope lock and unlock. The menu bar is outside the
  // central widget and stays usable.
  if (window_.busy_depth_++ == 0 && window_.centralWidget()) window_.centralWidget()->setEnabled(false);
}

frmDiagRead::Busy_Scope::~Busy_Scope() {
  if (--window_.busy_depth_ == 0 && window_.centralWidget()) window_.centralWidget()->setEnabled(true);
}

void frmDiagRead::closeEvent(QCloseEvent* event) {
  // The close is never refused; the program ends at once only when an exchange is running.
  event->accept();
  // Closed in the middle of an exchange, which runs the window's events: the
  // exchange must not go on for a window that is gone.
  if (busy_depth_ > 0) emit End_Program(0);
}

bool frmDiagRead::Check(const std::string& context) {
  // Error_Flag holds the last check's result, which is true on error; Send turns it round to true
  // on success.
  Error_Flag = Companion_Gpib::Check_GPIB_Error(context);
  return Error_Flag;
}

bool frmDiagRead::Send(int address, const std::string& text, const std::string& context) {
  GpibPort::Gpib_Send(Board, address, text);
  return !Check(context);
}

int frmDiagRead::Wait_For_Service(int address, int reason) {
  // A negative result is made 0, so callers that mask a status bit see it clear and treat the wait
  // as given up.
  return std::max(0, Companion_Gpib::Wait_For_Status(Board, address, reason, Service_Wait_Ms));
}

void frmDiagRead::Load() {
  // Either start-up failure emits End_Program(1), which main connects to std::exit.
  if (!Companion_Gpib::Register_Globals("Diag Log Reader")) {
    emit End_Program(1);
    return;
  }
  GpibPort::Gpib_Interface_Clear(Board);
  if (Check("SendIFC")) {
    emit End_Program(1);
    return;
  }
  show();
  Keep_On_Screen(this);
  DevClrCmd_Click();
  if (!Error_Flag) List_Instruments();
  GPIBAddr_->setText("25");
  DevClrCmd_Click();
}

void frmDiagRead::List_Instruments() {
  std::vector<gpib::Addr4882_t> addresses;
  // Addresses 1 to 30, then NOADDR to end the list.
  for (gpib::Addr4882_t address = 1; address <= 30; ++address) addresses.push_back(address);
  addresses.push_back(gpib::NOADDR);
  Check("Set up Address List");
  std::vector<gpib::Addr4882_t> found;
  Busy_Scope busy(*this);
  GpibPort::Gpib_Find_Listeners(Board, addresses, found, 30);
  Check("Populate Address List");
  GPIBListenersList_->clear();
  for (const gpib::Addr4882_t listener : found) {
    // Asks each found listener for its identity with service on a reply enabled, then waits for
    // that reply before reading it.
    const bool sent = Send(listener, "*CLS;*ESE 49;*SRE 48;*IDN?", "IDN? Send");
    Wait_For_Service(listener, Status_Message_Available);
    if (!sent) continue;
    std::string reply;
    GpibPort::Gpib_Receive(Board, listener, reply, Idn_Buffer);
    if (Check("IDN? Read")) continue;
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    // This prefix puts the address at characters 17 and 18, where Diag_Protocol::Picked_Address
    // takes it from on a double-click.
    GPIBListenersList_->addItem(QString::fromStdString("GPIB Address -> " + std::to_string(listener) + " " + reply));
  }
}

void frmDiagRead::DevClrCmd_Click() {
  GpibPort::Gpib_Device_Clear(Board, Address());
  short status_byte = 0;
  // A serial poll after the clear; the status byte it reads is not used.
  GpibPort::Gpib_Read_Status_Byte(Board, Address(), status_byte);
}

void frmDiagRead::getLogCmd_Click() {
  const int address = Address();
  Busy_Scope busy(*this);
  if (!Send(address, Quiet_Registers, "Clear Registers")) return;
  if (!Send(address, Freeze, "DIAG FREEZE")) return;
  // Waits for the completion that *OPC signals once DIAG FREEZE is done.
  Wait_For_Service(address, Status_Event_Summary);

  Send(address, "*ESR?", "*ESR");
  std::string event_status;
  // The reply is read only when the status shows a message. Otherwise event_status stays empty,
  // and the test below returns.
  if (Wait_For_Service(address, Status_Message_Available) & Status_Message_Available) {
    GpibPort::Gpib_Receive(Board, address, event_status, Esr_Buffer);
    Check("Recieve ESR");
  }
  // Anything but a plain completion: the log was not frozen, so there is nothing to
  // read and nothing to thaw.
  if (event_status.empty() || std::atof(event_status.c_str()) != 1.0) return;

  Send(address, Quiet_Registers, "Clear Registers");
  std::string size_reply;
  Send(address, "*CLS;*ESE 49;*SRE 48;DIAG LOGSIZE", "Request DIAG LOGSIZE");
  if (Wait_For_Service(address, Status_Message_Available) & Status_Message_Available) {
    GpibPort::Gpib_Receive(Board, address, size_reply, Size_Buffer);
    Check("Recieve DIAG LOGSIZE");
  }
  // A size of 0, or no digits at characters 14 to 21, reaches Read_Log_Blocks as 0 and shows "No
  // Log Entries".
  if (!size_reply.empty() && !Error_Flag) Read_Log_Blocks(Diag_Protocol::Log_Size(size_reply));

  // Sent whatever the read gave, provided the log was frozen above.
  Send(address, Quiet_Registers, "Clear Registers");
  Send(address, Freeze, "DIAG FREEZE");
  Wait_For_Service(address, Status_Event_Summary);
}

void frmDiagRead::Read_Log_Blocks(long size) {
  const int address = Address();
  fileSize_->setText(QString::number(size));
  // For a size of 20000 this is 3, so blocks 0, 1 and 2 are asked for.
  const long blocks = Diag_Protocol::Block_Count(size);
  if (blocks == 0) {
    logText_->setPlainText("No Log Entries");
    return;
  }
  long total = 0;
  dataRead_->setText("0");
  for (long block = 0; block < blocks; ++block) {
    Send(address, Quiet_Registers, "Clear Registers");
    Send(address, "*CLS;*ESE 49;*SRE 48;DIAG READ," + std::to_string(block), "DIAG READ");
    // A block that never answers is skipped and adds nothing to the count.
    if (!(Wait_For_Service(address, Status_Message_Available) & Status_Message_Available)) continue;
    std::string reply;
    GpibPort::Gpib_Receive(Board, address, reply, Block_Buffer);
    Check("READ buffer");
    // The count adds the byte numbers that the headers state, not the lengths of the replies.
    total += Diag_Protocol::Block_Byte_Count(reply);
    dataRead_->setText(QString::number(total));
    if (!Error_Flag) {
      logText_->moveCursor(QTextCursor::End);
      logText_->insertPlainText("\n" + Display_Text(reply));
    }
    // Lets the window paint between blocks. A close during this ends the program through
    // closeEvent, because getLogCmd's Busy_Scope is still open.
    Ui().Process_Events();
  }
}

void frmDiagRead::clearInstLog_Click() {
  const int address = Address();
  Busy_Scope busy(*this);
  Send(address, Quiet_Registers, "Clear Registers");
  // Returns without waiting for the completion that *OPC asks for.
  Send(address, "*CLS;*ESE 49;*SRE 48;DIAG CLEAR;*OPC", "DIAG CLEAR LOG");
}
