// Service-request waits, status registers, bus error reports and device clear.

#include "link/GPIB_utils.h"
#include "link/GPIB_utils_Internal.h"
#include "link/GpibPort.h"
#include "link/Instrument_Errors.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/Wire_Format.h"

#include <cmath>
#include <map>

namespace GPIB_utils {

int detail::Instrument_Address() { return Link.GPIB_Address; }

namespace {

using namespace detail;

// Status byte and event status register bits of the instrument conventions.
constexpr int Message_Available = 16;
constexpr int Event_Summary = 32;
constexpr int Operation_Complete = 1;
constexpr int Error_Bits = 8 | 16 | 32;  // device-dependent, execution, command error

constexpr std::chrono::milliseconds Reply_Poll_Period{20};
constexpr std::chrono::milliseconds Completion_Poll_Period{10};
// The instrument may take a moment to settle after a clear before it accepts the next exchange.
constexpr int Recovery_Pause_Ms = 250;
// A device clear normally empties the status byte at once; an instrument that keeps
// a bit set must not hang the program.
constexpr int Clear_Attempts = 10;
constexpr std::size_t Esr_Reply_Size = 20;

void Show_Timed_Out() {
  Ui().Message_Box("Command timed out.", "Quorvel", Msg_Buttons::Ok, Msg_Icon::Warning);
}

// Leaves the instrument ready for the next exchange after a failed wait.
void Recover(Instrument_Session& session, bool clear_status) {
  Busy_Cursor_Scope busy;
  if (!session.Last_Call_Failed()) session.Device_Clear();
  if (clear_status && !session.Last_Call_Failed()) session.Write("*CLS");
  Ui().Sleep_Ms(Recovery_Pause_Ms);
}

int Read_ESR(Instrument_Session& session) {
  Busy_Cursor_Scope busy(Run.Test_Idle);
  std::string padded = "*ESR?";
  padded.resize(Esr_Reply_Size, ' ');
  session.Write(padded);
  if (Check_GPIB_Error("read *ESR?") != 0) return 0;
  std::string reply;
  session.Read(reply, Esr_Reply_Size);
  if (Check_GPIB_Error("Read ESR") != 0) return 0;
  const int value = static_cast<int>(std::lround(Wire::Number(reply)));
  // The poll releases the service request the event summary raised.
  int status_byte = 0;
  session.Read_Status_Byte(status_byte);
  return value;
}

}  // namespace

Query_Result detail::Wait_For_Reply(Instrument_Session& session, std::chrono::seconds timeout) {
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const Status_Wait polled = session.Wait_For_Status(Message_Available | Event_Summary, timeout, Reply_Poll_Period);
  // A lost instrument ends the exchange as a Stop does; the loss is reported once, above.
  if (Link_Loss.Lost) return Query_Result::Aborted;
  Query_Result result = Query_Result::Ok;
  if (Link.Abort_Requested) {
    session.Write("MEASCFG 1,ABORT");
    Check_GPIB_Error("Data request ");
    result = Query_Result::Aborted;
  } else if (polled.Status_Byte == 0) {
    Show_Timed_Out();
    result = Query_Result::Timed_Out;
  } else if (polled.Status_Byte & Event_Summary) {
    if (Read_ESR(session) & Error_Bits) Show_Instrument_Errors();
    result = Query_Result::Failed;
  } else if (!(polled.Status_Byte & Message_Available)) {
    // The reply may still be there: the caller reads it anyway.
    Ui().Message_Box("Did not get MAV bit!", "Quorvel", Msg_Buttons::Ok, Msg_Icon::Warning);
  }
  if (result != Query_Result::Ok) Recover(session, true);
  return result;
}

Query_Result Wait_For_Reply(std::chrono::seconds timeout, int address, int board) {
  Instrument_Session* session = Link_Session_At(board, address);
  if (!session) return Query_Result::Failed;
  return detail::Wait_For_Reply(*session, timeout);
}

bool Wait_For_Completion(std::chrono::seconds timeout, int address, int board) {
  Instrument_Session* session = Link_Session_At(board, address);
  if (!session) return false;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const Status_Wait polled = session->Wait_For_Status(Event_Summary, timeout, Completion_Poll_Period);
  if (Link_Loss.Lost) return false;
  bool completed = false;
  if (Link.Abort_Requested) {
    // The command went out; the user's Stop only cut the wait short.
    completed = true;
  } else if (polled.Status_Byte != 0) {
    const int esr = Read_ESR(*session);
    if (esr & Error_Bits) {
      Show_Instrument_Errors();
    } else {
      completed = (esr & Operation_Complete) != 0;
    }
  } else {
    Show_Timed_Out();
  }
  Link.Abort_Requested = false;
  if (!completed) Recover(*session, false);
  return completed;
}

int Read_ESR(int board, int address) {
  Instrument_Session* session = Link_Session_At(board, address);
  return session ? Read_ESR(*session) : 0;
}

int Read_Status_Byte(int address) {
  Instrument_Session* session = Link_Session_At(0, address);
  int status_byte = 0;
  if (session) session->Read_Status_Byte(status_byte);
  return status_byte & 0xFF;
}

std::string Gpib_Error_Text(int error_number) {
  static const std::map<int, std::string> texts = {
      {0, "System error (EDVR) on "},
      {1, "Controller error (ECIC) on "},
      {2, "No listeners error (ENOL) on "},
      {3, "Addressing error (EADR) on "},
      {4, "Invalid argument error(EARG) on "},
      {5, "Not system controller error (ESAC) on "},
      {6, "Timed out (EABO) on "},
      {7, "Non existent GPIB board (ENEB) on "},
      {8, "DMA error (EDMA) on "},
      {10, "Async in progress (EOIP) on "},
      {11, "No capability (ECAP) on "},
      {12, "File system error (EFSO) on "},
      {14, "GPIB bus error (EBUS) on "},
      {15, "Serial poll queue overflow (ESTB) on "},
      {16, "SRQ stuck ON (ESRQ) on "},
      {20, "Table problem (ETAB) on "},
  };
  const auto found = texts.find(error_number);
  if (found != texts.end()) return found->second;
  return "Unknown GPIB error (" + Wire::Text(static_cast<long long>(error_number)) + ") on ";
}

int Check_GPIB_Error(const std::string& context) {
  if (Link.Remote_Interface != Remote_Interface::Gpib || !GpibPort::Last_Call_Failed()) return 0;
  const int code = Gpib.Gpib_Error != 0 ? Gpib.Gpib_Error : -1;
  // The user hears of a lost instrument once, not once per failed call.
  if (Link_Loss.Lost) return code;
  Ui().Message_Box(Gpib_Error_Text(Gpib.Gpib_Error) + context, "GPIB comms error", Msg_Buttons::Ok,
                   Msg_Icon::Warning);
  // EDVR is error number 0, which callers would take for success.
  return code;
}

void Clear_Device() {
  if (!Link.Instrument_Connected) return;
  Instrument_Session* session = Link_Session();
  if (!session) return;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  if (session->Kind() != Remote_Interface::Gpib) {
    session->Device_Clear();
    return;
  }
  for (int attempt = 0; attempt < Clear_Attempts; ++attempt) {
    session->Device_Clear();
    if (Read_Status_Byte(Link.GPIB_Address) == 0) break;
  }
}

}  // namespace GPIB_utils
