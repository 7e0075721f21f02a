// Service-request waits, status registers, bus error reports and device clear.

#include "link/GPIB_utils.h"
#include "link/GPIB_utils_Internal.h"
#include "link/GpibPort.h"
#include "link/Link_Hooks.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"
#include "link/Wire_Format.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace GPIB_utils {

namespace detail {

Path Current_Path() {
  switch (Link.Remote_Interface) {
    case 0: return Path::Gpib488;
    case 1:
    case 3: return Path::Visa;
    default: return Path::None;
  }
}

int Instrument_Address() { return Link.GPIB_Address; }

}  // namespace detail

namespace {

using namespace detail;

// Status byte and event status register bits of the instrument conventions.
constexpr int Message_Available = 16;
constexpr int Event_Summary = 32;
constexpr int Operation_Complete = 1;
constexpr int Error_Bits = 8 | 16 | 32;  // device-dependent, execution, command error

// The instrument may take a moment to settle after a clear before it accepts the next exchange.
constexpr int Recovery_Pause_Ms = 250;
constexpr int Unconditional_Poll_Ms = 1000;
// A device clear normally empties the status byte at once; an instrument that keeps
// a bit set must not hang the program.
constexpr int Clear_Attempts = 10;

struct Poll_Outcome {
  int flags = 0;
  bool bus_error = false;
};

// The loop both NI-488.2 waits share: serial-poll when SRQ is up (and once a second
// anyway, in case the request was missed) until one of `stop_bits` shows, the time-out
// passes, the user asks to stop, or the bus reports an error.
Poll_Outcome Poll_Status(std::chrono::seconds timeout, int address, int board, int stop_bits, int period_ms) {
  const std::int64_t limit_ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  const std::int64_t start = Ui().Monotonic_Ms();
  std::int64_t poll_mark = start;
  Poll_Outcome outcome;
  for (;;) {
    const std::int64_t now = Ui().Monotonic_Ms();
    if (now - start > limit_ms || Link.Abort_Requested) break;
    if (GpibPort::Gpib_Test_SRQ(board)) {
      outcome.flags = Read_Status_Byte(address);
    } else if (now - poll_mark > Unconditional_Poll_Ms) {
      outcome.flags = Read_Status_Byte(address);
      poll_mark += Unconditional_Poll_Ms;
    }
    if (Check_GPIB_Error("Read Status Byte") != 0) {
      outcome.bus_error = true;
      break;
    }
    if (outcome.flags & stop_bits) break;
    Ui().Process_Events();
    Ui().Sleep_Ms(period_ms);
  }
  if (outcome.flags == 0 && !outcome.bus_error && !Link.Abort_Requested &&
      Ui().Monotonic_Ms() - start > limit_ms) {
    outcome.flags = Read_Status_Byte(address);
  }
  return outcome;
}

void Show_Timed_Out() {
  Ui().Message_Box("Command timed out.", "Quorvel", Msg_Buttons::Ok, Msg_Icon::Warning);
}

// Leaves the instrument ready for the next exchange after a failed wait.
void Recover(int board, int address, bool clear_status) {
  Busy_Cursor_Scope busy;
  if (!GpibPort::Last_Call_Failed()) GpibPort::Gpib_Device_Clear(board, address);
  if (clear_status && !GpibPort::Last_Call_Failed()) GpibPort::Gpib_Send(board, address, "*CLS");
  Ui().Sleep_Ms(Recovery_Pause_Ms);
}

}  // namespace

Query_Result Wait_For_Reply(std::chrono::seconds timeout, int address, int board) {
  if (Current_Path() == Path::None) return Query_Result::Failed;
  Link.Abort_Requested = false;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const Poll_Outcome polled = Poll_Status(timeout, address, board, Message_Available | Event_Summary, 20);
  Query_Result result = Query_Result::Ok;
  if (Link.Abort_Requested) {
    GpibPort::Gpib_Send(board, address, "MEASCFG 1,ABORT");
    Check_GPIB_Error("Data request ");
    result = Query_Result::Aborted;
  } else if (polled.flags == 0) {
    Show_Timed_Out();
    result = Query_Result::Timed_Out;
  } else if (polled.flags & Event_Summary) {
    if (Read_ESR(board, address) & Error_Bits) Link_Hooks.Show_Instrument_Errors();
    result = Query_Result::Failed;
  } else if (!(polled.flags & Message_Available)) {
    // The reply may still be there: the caller reads it anyway.
    Ui().Message_Box("Did not get MAV bit!", "Quorvel", Msg_Buttons::Ok, Msg_Icon::Warning);
  }
  if (result != Query_Result::Ok) Recover(board, address, true);
  return result;
}

bool Wait_For_Completion(std::chrono::seconds timeout, int address, int board) {
  if (Current_Path() == Path::None) return false;
  Link.Abort_Requested = false;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const Poll_Outcome polled = Poll_Status(timeout, address, board, Event_Summary, 10);
  bool completed = false;
  if (Link.Abort_Requested) {
    // The command went out; the user's Stop only cut the wait short.
    completed = true;
  } else if (polled.flags != 0) {
    const int esr = Read_ESR(board, address);
    if (esr & Error_Bits) {
      Link_Hooks.Show_Instrument_Errors();
    } else {
      completed = (esr & Operation_Complete) != 0;
    }
  } else {
    Show_Timed_Out();
  }
  Link.Abort_Requested = false;
  if (!completed) Recover(board, address, false);
  return completed;
}

int Read_ESR(int board, int address) {
  if (Current_Path() == Path::None) return 0;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  std::string padded = "*ESR?";
  padded.resize(20, ' ');
  GpibPort::Gpib_Send(board, address, padded);
  if (Check_GPIB_Error("read *ESR?") != 0) return 0;
  std::string reply;
  GpibPort::Gpib_Receive(board, address, reply, 20);
  if (Check_GPIB_Error("Read ESR") != 0) return 0;
  const int value = static_cast<int>(std::lround(Wire::Number(reply)));
  // The poll releases the service request the event summary raised.
  Read_Status_Byte(address);
  return value;
}

int Read_Status_Byte(int address) {
  if (Current_Path() == Path::None) return 0;
  short status_byte = 0;
  GpibPort::Gpib_Read_Status_Byte(0, address, status_byte);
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
  if (Current_Path() != Path::Gpib488 || !GpibPort::Last_Call_Failed()) return 0;
  Ui().Message_Box(Gpib_Error_Text(Gpib.Gpib_Error) + context, "GPIB comms error", Msg_Buttons::Ok,
                   Msg_Icon::Warning);
  // EDVR is error number 0, which callers would take for success.
  return Gpib.Gpib_Error != 0 ? Gpib.Gpib_Error : -1;
}

void Clear_Device() {
  if (!Link.Instrument_Connected) return;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  switch (Current_Path()) {
    case Path::Gpib488:
      for (int attempt = 0; attempt < Clear_Attempts; ++attempt) {
        GpibPort::Gpib_Device_Clear(0, Link.GPIB_Address);
        if (Read_Status_Byte(Link.GPIB_Address) == 0) break;
      }
      break;
    case Path::Visa:
      VisaPort::Visa_Device_Clear();
      break;
    case Path::None:
      break;
  }
}

}  // namespace GPIB_utils
