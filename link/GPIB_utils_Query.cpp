// Queries and commands on every path.

#include "link/GPIB_utils.h"
#include "link/GPIB_utils_Internal.h"
#include "link/GpibPort.h"
#include "link/Link_Hooks.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"
#include "link/Wire_Format.h"

namespace GPIB_utils {

namespace {

using namespace detail;

constexpr std::size_t Gpib_Reply_Size = 8192;
constexpr int Visa_Read_Count = 4095;
constexpr std::chrono::seconds Command_Timeout{20};

// Error message texts may hold commas of their own; they stay in the last part.
std::vector<std::string> Split_Reply(const std::string& reply) {
  const bool error_message = reply.rfind("ERRMESS", 0) == 0;
  return Wire::Split(reply, ',', error_message ? 5 : 0);
}

Query_Result Query_Gpib(int board, int address, const std::string& text, std::string& reply,
                        std::chrono::seconds timeout, int mode) {
  if (!GpibPort::Gpib_Send(board, address, text)) return Query_Result::Failed;
  if (mode != Mode_Read_At_Once) {
    const Query_Result waited = Wait_For_Reply(timeout, address, board);
    if (waited != Query_Result::Ok) return waited;
  }
  if (!GpibPort::Gpib_Receive(board, address, reply, Gpib_Reply_Size) || reply.empty()) {
    return Query_Result::Failed;
  }
  return Query_Result::Ok;
}

Query_Result Query_Visa(const std::string& text, std::string& reply, std::chrono::seconds timeout, int mode) {
  if (mode == Mode_Read_At_Once) {
    return VisaPort::Visa_Query(text, reply, Visa_Read_Count) ? Query_Result::Ok : Query_Result::Failed;
  }
  if (!VisaPort::Visa_Write(text)) return Query_Result::Failed;
  if (!VisaPort::Visa_Wait_Status(16, timeout)) {
    return Link.Abort_Requested ? Query_Result::Aborted : Query_Result::Failed;
  }
  return VisaPort::Visa_Read(reply, Visa_Read_Count) ? Query_Result::Ok : Query_Result::Failed;
}

}  // namespace

Query_Result Query_Instrument(int board, int address, const std::string& command,
                              std::vector<std::string>& reply_parts, int& last_index,
                              std::chrono::seconds timeout, int mode) {
  reply_parts.clear();
  last_index = -1;
  const Path path = Current_Path();
  if (path == Path::None) return Query_Result::Failed;

  Busy_Cursor_Scope busy(Run.Test_Idle);
  const std::string text = Query_Preamble + command;
  std::string reply;
  Query_Result result = path == Path::Gpib488 ? Query_Gpib(board, address, text, reply, timeout, mode)
                                              : Query_Visa(text, reply, timeout, mode);
  if (result == Query_Result::Ok) {
    // The last character is the reply's terminator.
    reply.pop_back();
    reply_parts = Split_Reply(reply);
  }
  last_index = static_cast<int>(reply_parts.size()) - 1;

  if (Link.Abort_Requested && Link.Instrument_Connected) {
    Clear_Device();
    Link.Abort_Requested = false;
    reply_parts.assign(1, std::string());
    last_index = 0;
    result = Query_Result::Aborted;
  } else if (result == Query_Result::Failed && mode != Mode_Read_At_Once) {
    Link_Hooks.Show_Instrument_Errors();
  } else if (mode == Mode_Measurement && result != Query_Result::Aborted) {
    Link_Hooks.Read_Meas_Status();
  }
  return result;
}

bool Send_Command(int board, int address, const std::string& command) {
  const Path path = Current_Path();
  if (path == Path::None) return false;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const std::string text = Command_Preamble + command + ";*OPC";
  if (path == Path::Visa) return VisaPort::Visa_Send_Command(text, Command_Timeout);
  GpibPort::Gpib_Send(board, address, text);
  if (Check_GPIB_Error("Send Command ") != 0) return false;
  return Wait_For_Completion(Command_Timeout, address, board);
}

bool Query_Block(const std::string& command, std::string& reply, std::size_t buffer_size,
                 std::chrono::seconds timeout) {
  reply.clear();
  if (Current_Path() == Path::None) return false;
  const int address = Instrument_Address();
  if (!GpibPort::Gpib_Send(0, address, Query_Preamble + command)) return false;
  if (Wait_For_Reply(timeout, address, 0) != Query_Result::Ok) return false;
  return GpibPort::Gpib_Receive(0, address, reply, buffer_size);
}

}  // namespace GPIB_utils
