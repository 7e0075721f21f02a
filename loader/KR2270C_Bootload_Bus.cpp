// The loader's exchanges with the instrument: the ID check and the block transfer.
#include "loader/KR2270C_Bootload.h"

#include "link/Companion_Gpib.h"
#include "link/GpibPort.h"
#include "link/Ui_Services.h"
#include "loader/Loader_Protocol.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// Ten seconds for the ID check's status wait. The two buffer sizes cap the *IDN? and *OPC?
// replies.
constexpr int Reply_Timeout_Ms = 10000;
constexpr int Idn_Buffer = 256;
constexpr int Opc_Buffer = 256;
const char* const Title = "KR2270 GPIB Bootloader";
// Clears status and zeroes the event and service-request enables. It is sent after every block
// and, before every block but the first, as the lead-in.
const char* const Quiet_Registers = "*CLS;*ESE 0;*SRE 0";

// Bits of the IEEE 488.2 status byte (MAV, ESB) and of the standard event register (execution and
// command error) that Wait_For_Reply tests.
constexpr int Status_Message_Available = 0x10;
constexpr int Status_Event_Summary = 0x20;
constexpr int Event_Execution_Error = 0x10;
constexpr int Event_Command_Error = 0x20;

// Strips every trailing CR and LF, so "A,B\r\n" becomes "A,B" and the last *IDN? field carries no
// line end.
std::string Without_Line_End(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Caps a progress value at the bar's maximum, so a file that grew since it was measured cannot
// push past the end. The cast drops the fraction.
int Bar_Value(QProgressBar* bar, double value) {
  return static_cast<int>(std::min<double>(value, bar->maximum()));
}

}  // namespace

// Reads the address box and runs the ID check with the controls locked. The Start Transfer button
// ends up enabled only when Check_Id passes, because only that path enables it.
void KR2270C_Bootload::setaddr_Click() {
  // A box that does not hold a number gives 0, and 0 is still tried as the address.
  Loader_Address = static_cast<std::int16_t>(addrtext_->text().trimmed().toInt());
  Busy_Cursor_Scope busy;
  Set_Highlight(false);
  BootloadButton_->setEnabled(false);
  lblIDCheck_->setText("Checking ID...");
  ErrorLabel_->setText("Status:");
  Fileinprogress_->setText("File:");
  ErrorDetail_->setText("Block:");
  TotalFiles_->setText("File:");
  FileTimeTaken_->setText("Transfer Time:");
  // The window keeps painting during the check; what could start a second
  // exchange meanwhile is locked.
  Checking = true;
  Set_Controls_Locked(true);
  Ui().Process_Events();
  // On failure the window shows that an ID check is still wanted; Check_Id has already shown its
  // own warning.
  if (!Check_Id()) Show_Id_Check_Wanted();
  Set_Controls_Locked(false);
  Checking = false;
  // Whatever happened on the way, the next check starts from a clean status.
  Gpib.Gpib_Status = 256;
  Gpib.Gpib_Error = 0;
}

// Clears the device, sets up status reporting and asks *IDN?, then waits for MAV before reading.
// Only a model that starts with KR2270 passes, and every failure ends in one warning box naming
// the address.
bool KR2270C_Bootload::Check_Id() {
  const std::string address = std::to_string(Loader_Address);
  Companion_Gpib::Pause_Ms(1000);
  GpibPort::Gpib_Device_Clear(Loader_Board, Loader_Address);
  Companion_Gpib::Pause_Ms(100);
  GpibPort::Gpib_Send(Loader_Board, Loader_Address, "*CLS;*ESE 57;*SRE 49;*IDN?");
  // The failure flag and error code are taken right after the send, before the pause, so later
  // calls cannot overwrite them.
  const bool send_failed = GpibPort::Last_Call_Failed();
  const int send_error = Gpib.Gpib_Error;
  Companion_Gpib::Pause_Ms(100);
  std::string failure;
  // These two error codes on the send are reported as no device at the address. Any other send
  // failure still goes on to the status wait.
  if (send_failed && (send_error == 14 || send_error == 2)) {
    failure = "No device found at address " + address;
  } else if (!Wait_For_Reply(Reply_Timeout_Ms, Loader_Address, Loader_Board)) {
    failure = "Unable to check device ID at address " + address;
  } else {
    std::string reply;
    GpibPort::Gpib_Receive(Loader_Board, Loader_Address, reply, Idn_Buffer);
    std::string maker, model, serial, version;
    Loader_Protocol::Decode_Idn_String(Without_Line_End(reply), maker, model, serial, version);
    // A reply "Maker,KR2270C,123,1.0" gives model KR2270C and passes. An empty or one-field reply
    // leaves model empty and fails.
    if (model.starts_with("KR2270")) {
      lblIDCheck_->setText(QString::fromStdString("ID: " + model + "    SN: " + serial + "    FW: " + version));
      BootloadButton_->setEnabled(true);
      ErrorLabel_->setText("Status: Ready");
      return true;
    }
    failure = "The device at address " + address + " does not appear to be a KR2270x";
  }
  Ui().Message_Box(failure, "GPIB Bus error", Msg_Buttons::Ok, Msg_Icon::Warning);
  return false;
}

// Waits for MAV or ESB in the status byte. An ESB whose event register shows a command or
// execution error displays the error list and fails; otherwise the reply counts as ready only if
// MAV is set. A bus error, a negative status or a timeout with neither bit also returns false.
bool KR2270C_Bootload::Wait_For_Reply(int timeout_ms, int address, int board) {
  const int status_byte =
      Companion_Gpib::Wait_For_Status(board, address, Status_Message_Available | Status_Event_Summary, timeout_ms);
  if (Companion_Gpib::Check_GPIB_Error("Waiting for MAV SRQ") || status_byte < 0) return false;
  if ((status_byte & (Status_Message_Available | Status_Event_Summary)) == 0) return false;
  if (status_byte & Status_Event_Summary) {
    const int event_status = Read_ESR();
    if (event_status & (Event_Execution_Error | Event_Command_Error)) {
      const std::string errors = Read_Error_Lists();
      Ui().Message_Box("Command or Execution error\n\n" + errors, Title, Msg_Buttons::Ok, Msg_Icon::Error);
      return false;
    }
  }
  // ESB without those errors still needs MAV: a status byte of 0x20 alone ends in the MAV warning.
  if (status_byte & Status_Message_Available) return true;
  Ui().Message_Box("Did not get MAV bit!", Title, Msg_Buttons::Ok, Msg_Icon::Warning);
  return false;
}

int KR2270C_Bootload::Read_Status_Byte() {
  short status_byte = 0;
  GpibPort::Gpib_Read_Status_Byte(Loader_Board, Loader_Address, status_byte);
  // Only the low eight bits are kept, so a negative short cannot make the result negative.
  return status_byte & 0xFF;
}

// Queries *ESR? and parses the text as a number rounded to the nearest integer; a reply that is
// not a number gives 0. A serial poll follows the read.
int KR2270C_Bootload::Read_ESR() {
  GpibPort::Gpib_Send(Loader_Board, Loader_Address, "*ESR?");
  Companion_Gpib::Check_GPIB_Error("*ESR? ");
  std::string reply;
  GpibPort::Gpib_Receive(Loader_Board, Loader_Address, reply, 20);
  Companion_Gpib::Check_GPIB_Error("Read ESR ");
  const int value = static_cast<int>(std::lround(std::atof(reply.c_str())));
  Read_Status_Byte();
  return value;
}

// Asks for the system error list and then the measurement error list, reading each into at most
// 100 bytes, and polls the status byte at the end.
std::string KR2270C_Bootload::Read_Error_Lists() {
  std::string system_list, measurement_list;
  GpibPort::Gpib_Send(Loader_Board, Loader_Address, "syscfg? ERRLST");
  Companion_Gpib::Check_GPIB_Error("ERRLST ");
  GpibPort::Gpib_Receive(Loader_Board, Loader_Address, system_list, 100);
  Companion_Gpib::Check_GPIB_Error("Read ERRLST");
  GpibPort::Gpib_Send(Loader_Board, Loader_Address, "meascfg? 1,ERRLST");
  Companion_Gpib::Check_GPIB_Error("ERRLST ");
  GpibPort::Gpib_Receive(Loader_Board, Loader_Address, measurement_list, 100);
  Companion_Gpib::Check_GPIB_Error("Read ERRLST");
  Read_Status_Byte();
  return measurement_list;
}

// Sends the listed files in order from the saved folder and stops after the first file that fails.
// At the end it shows the overall status and the elapsed time.
void KR2270C_Bootload::BootloadButton_Click() {
  // Written as a negated test so a NaN total is also stopped.
  if (!(Total_Bytes > 0)) {
    Ui().Message_Box("No bootload files found", "Bootload Source Folder Error", Msg_Buttons::Ok, Msg_Icon::Error);
    return;
  }
  BootloadButton_->setEnabled(false);
  Set_Controls_Locked(true);
  GpibPort::Gpib_Interface_Clear(Loader_Board);
  // The overall bar counts hundreds of bytes so large releases fit in an int. 250000 bytes give a
  // maximum of 2500, and any total under 200 bytes gives a maximum of 1.
  ProgressBar1_->setRange(0, std::max(1, static_cast<int>(Total_Bytes / 100)));
  ProgressBar1_->setValue(0);
  double overall = 0;
  Transfer_Seconds = 0;
  const std::int64_t started_ms = Ui().Monotonic_Ms();
  TransferTimer_->start();
  Transferring = true;

  // The list can change under us only through the locked controls, but keep a copy:
  // window events run during the transfer.
  const std::vector<std::string> files = File_List;
  const std::string folder = Source_Folder;
  bool succeeded = true;
  for (std::size_t i = 0; i < files.size() && succeeded; ++i) {
    TotalFiles_->setText("File: " + QString::number(i + 1) + " of " + QString::number(files.size()));
    // Each file's length is read from disk at this point rather than taken from the list. That
    // length fixes the file's block count.
    const auto length = static_cast<std::uint64_t>(QFileInfo(QString::fromStdString(folder + files[i])).size());
    succeeded = TransferFile(folder, files[i], length);
    // The file's share is added even when it failed, so the bar shows where the transfer stopped.
    overall += static_cast<double>(length) / 100;
    ProgressBar1_->setValue(Bar_Value(ProgressBar1_, overall));
  }

  Transferring = false;
  TransferTimer_->stop();
  // The timer only counts whole seconds while it ticks; a short transfer would show
  // no time at all, a long one the time rounded down.
  const double seconds = static_cast<double>(Ui().Monotonic_Ms() - started_ms) / 1000.0;
  FileTimeTaken_->setText("Transfer Time: " + QLocale().toString(seconds, 'f', 1) + " s");
  ErrorLabel_->setText(succeeded ? "Status: Finished, No errors" : "Status: Transfer Errors");
  Set_Highlight(true);
  Set_Controls_Locked(false);
}

// Reads the file in Block_Size pieces and sends each as a bootdata message, stopping at the first
// block that fails; the per-file bar counts bytes. A file that cannot be opened or reads short
// returns false at once. An empty file still goes out as one block with no data.
bool KR2270C_Bootload::TransferFile(const std::string& folder, const std::string& name, std::uint64_t length) {
  // The bar's maximum is kept at least 1, for an empty file, and within an int.
  ProgressBar2_->setRange(0, static_cast<int>(std::clamp<std::uint64_t>(length, 1, INT32_MAX)));
  ProgressBar2_->setValue(0);
  ErrorLabel_->setText("Status: Transferring Files");
  Fileinprogress_->setText(QString::fromStdString("File: " + name));
  Ui().Process_Events();

  const long blocks = Loader_Protocol::Block_Count(length);
  std::ifstream file(folder + name, std::ios::binary);
  if (!file) {
    ErrorLabel_->setText("Status: Transfer Data error");
    return false;
  }
  std::uint64_t sent = 0;
  bool succeeded = true;
  std::string data(Loader_Protocol::Block_Size, '\0');
  for (long block = 1; block <= blocks && succeeded; ++block) {
    // The last block takes what is left: a 20000-byte file goes out as 8192, 8192 and 3616 bytes.
    const std::uint64_t count = std::min<std::uint64_t>(Loader_Protocol::Block_Size, length - sent);
    file.read(data.data(), static_cast<std::streamsize>(count));
    if (static_cast<std::uint64_t>(file.gcount()) != count) {
      // The file shrank since the list was built: its length no longer holds.
      ErrorLabel_->setText("Status: Transfer Data error");
      return false;
    }
    const std::string message =
        Loader_Protocol::Block_Message(name, length, blocks, block, std::string_view(data.data(), count));
    // Only block 1 is flagged as first, which changes the lead-in Send_Block sends before it.
    succeeded = Send_Block(message, block == 1);
    ErrorDetail_->setText(succeeded ? "Block: " + QString::number(block) + " of " + QString::number(blocks)
                                    : "Block Transfer error: " + QString::number(block));
    sent += count;
    ProgressBar2_->setValue(Bar_Value(ProgressBar2_, static_cast<double>(sent)));
    // Window events run after each block, which is why the controls stay locked for the whole
    // transfer.
    Ui().Process_Events();
  }
  return succeeded;
}

// Sends a lead-in, addresses the instrument as listener, writes the raw block, then asks *OPC? and
// reads the reply. A bus error at any step fails the block with one message box. The
// register-quieting command goes out at the end in every case.
bool KR2270C_Bootload::Send_Block(const std::string& block, bool first) {
  // Before block 1 a lone line feed with EOI ends whatever the instrument had begun.
  GpibPort::Gpib_Send(Loader_Board, Loader_Address, first ? std::string() : std::string(Quiet_Registers));
  // The "*OPC?" read-back answers for whatever the instrument last took in, so a
  // block that never reached it would pass on the strength of the blocks before.
  GpibPort::Gpib_Send_Setup(Loader_Board, {static_cast<gpib::Addr4882_t>(Loader_Address), gpib::NOADDR});
  bool succeeded = !Companion_Gpib::Check_GPIB_Error("addressing the instrument for the block");
  if (succeeded) {
    GpibPort::Gpib_Write(Loader_Board, block);
    succeeded = !Companion_Gpib::Check_GPIB_Error("writing the block");
  }
  if (succeeded) {
    GpibPort::Gpib_Send(Loader_Board, Loader_Address, "*OPC?");
    std::string reply;
    GpibPort::Gpib_Receive(Loader_Board, Loader_Address, reply, Opc_Buffer);
    succeeded = !Companion_Gpib::Check_GPIB_Error("reading back *OPC?");
  }
  if (!succeeded) Ui().Message_Box("Could not setup device", Title, Msg_Buttons::Ok, Msg_Icon::Error);
  GpibPort::Gpib_Send(Loader_Board, Loader_Address, Quiet_Registers);
  return succeeded;
}
