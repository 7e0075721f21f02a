// Queries and commands on every path.

#include "link/GPIB_utils.h"
#include "link/GPIB_utils_Internal.h"
#include "link/Instrument_Errors.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Measurement_Status_Check.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"
#include "link/Wire_Format.h"

#include <cmath>
#include <utility>

namespace GPIB_utils {

namespace {

using namespace detail;

// Largest reply read on NI-488.2; the VISA reads use the smaller counts below.
constexpr std::size_t Gpib_Reply_Size = 8192;
constexpr std::size_t Visa_Read_Count = 4095;
constexpr std::size_t Visa_Esr_Read_Count = 5;
constexpr std::chrono::seconds Command_Timeout{20};
constexpr std::chrono::milliseconds Visa_Poll_Period{20};
// The status-byte bit that Complete_Visa_Command waits for after sending a command.
constexpr int Event_Summary = 32;

// Error message texts may hold commas of their own; they stay in the last part.
std::vector<std::string> Split_Reply(const std::string& reply) {
  // rfind at position 0 tests for a prefix. Only error replies are capped at five parts, so their
  // message text keeps its commas.
  const bool error_message = reply.rfind("ERRMESS", 0) == 0;
  return Wire::Split(reply, ',', error_message ? 5 : 0);
}

// Write, then wait for the reply unless the mode is Mode_Read_At_Once, then read. An empty reply
// counts as Failed, which lets the caller drop the terminator without a check.
Query_Result Exchange(Instrument_Session& session, const std::string& text, std::string& reply,
                      std::chrono::seconds timeout, int mode) {
  if (!session.Write(text)) return Query_Result::Failed;
  if (mode != Mode_Read_At_Once) {
    const Query_Result waited = session.Kind() == Remote_Interface::Gpib ? Wait_For_Reply(session, timeout)
                                                                          : Wait_For_Visa_Reply(session, timeout);
    // Timed_Out and Aborted are passed on unchanged, so the caller can tell them apart from
    // Failed.
    if (waited != Query_Result::Ok) return waited;
  }
  const std::size_t size = session.Kind() == Remote_Interface::Gpib ? Gpib_Reply_Size : Visa_Read_Count;
  if (!session.Read(reply, size) || reply.empty()) return Query_Result::Failed;
  return Query_Result::Ok;
}

// The "*ESR?" decode of VISA commands: the highest error bit wins over operation complete.
int Esr_Code(long value) {
  // Later table entries overwrite earlier ones. For example, value 9 (bits 1 and 8) gives 4, value
  // 33 gives 5, value 1 alone gives 1, and 0 gives 0.
  constexpr std::pair<int, int> Codes[] = {{1, 1}, {8, 4}, {16, 3}, {32, 5}};
  int code = 0;
  for (const auto& [bit, bit_code] : Codes) {
    if (value & bit) code = bit_code;
  }
  return code;
}

bool Complete_Visa_Command(Instrument_Session& session) {
  // Any outcome other than Seen clears the device and fails without asking for "*ESR?".
  if (session.Wait_For_Status(Event_Summary, Command_Timeout, Visa_Poll_Period).Outcome != Wait_Outcome::Seen) {
    session.Device_Clear();
    return false;
  }
  std::string reply;
  if (!session.Write("*ESR?") || !session.Read(reply, Visa_Esr_Read_Count)) return false;
  VisaPort::Session.Last_ESR_Code = Esr_Code(std::lround(Wire::Number(reply)));
  // Only code 1, operation complete with no error bit, succeeds. The code is kept in
  // VisaPort::Session for other readers.
  if (VisaPort::Session.Last_ESR_Code != 1) {
    Show_Instrument_Errors();
    return false;
  }
  return true;
}

}  // namespace

Query_Result detail::Wait_For_Visa_Reply(Instrument_Session& session, std::chrono::seconds timeout) {
  constexpr int Message_Available = 16;
  if (session.Wait_For_Status(Message_Available, timeout, Visa_Poll_Period).Outcome == Wait_Outcome::Seen)
    return Query_Result::Ok;
  // A wait cut short by Stop or by a lost link is reported as Aborted, not as an instrument
  // failure.
  return Link.Abort_Requested || Link_Loss.Lost ? Query_Result::Aborted : Query_Result::Failed;
}

Query_Result Query_Instrument(int board, int address, const std::string& command,
                              std::vector<std::string>& reply_parts, int& last_index,
                              std::chrono::seconds timeout, int mode) {
  // Reset first, so an early return leaves no parts and last_index -1.
  reply_parts.clear();
  last_index = -1;
  Instrument_Session* session = Link_Session_At(board, address);
  if (!session) return Query_Result::Failed;

  Busy_Cursor_Scope busy(Run.Test_Idle);
  std::string reply;
  Query_Result result = Exchange(*session, Query_Preamble + command, reply, timeout, mode);
  if (result == Query_Result::Ok) {
    // The last character is the reply's terminator.
    reply.pop_back();
    reply_parts = Split_Reply(reply);
  }
  // After a failed exchange the list is empty, so last_index is -1.
  last_index = static_cast<int>(reply_parts.size()) - 1;

  // The order of branches sets precedence. In Mode_Measurement a Timed_Out result still runs the
  // status check, but a Failed one shows the errors instead.
  if (Link_Loss.Lost) {
    // Ends the caller's run as a Stop does; the loss is reported once, above.
    reply_parts.assign(1, std::string());
    last_index = 0;
    result = Query_Result::Aborted;
  } else if (Link.Abort_Requested && Link.Instrument_Connected) {
    Clear_Device();
    // Consumed here, so the next query runs normally.
    Link.Abort_Requested = false;
    reply_parts.assign(1, std::string());
    last_index = 0;
    result = Query_Result::Aborted;
  } else if (result == Query_Result::Failed && mode != Mode_Read_At_Once) {
    Show_Instrument_Errors();
  } else if (mode == Mode_Measurement && result != Query_Result::Aborted) {
    Current_Measurement_Status_Check().Read_Meas_Status();
  }
  return result;
}

bool Send_Command(int board, int address, const std::string& command) {
  Instrument_Session* session = Link_Session_At(board, address);
  if (!session) return false;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const std::string text = Command_Preamble + command + ";*OPC";
  // On VISA a failed write ends the command. On NI-488.2 the write's result is not checked; the
  // bus error check below reports it instead.
  if (session->Kind() != Remote_Interface::Gpib) return session->Write(text) && Complete_Visa_Command(*session);
  session->Write(text);
  if (Check_GPIB_Error("Send Command ") != 0) return false;
  return Wait_For_Completion(Command_Timeout, address, board);
}

bool Query_Block(const std::string& command, std::string& reply, std::size_t buffer_size,
                 std::chrono::seconds timeout) {
  // Cleared first, so a failed query leaves an empty reply.
  reply.clear();
  Instrument_Session* session = Link_Session();
  if (!session) return false;
  if (!session->Write(Query_Preamble + command)) return false;
  if (Wait_For_Reply(*session, timeout) != Query_Result::Ok) return false;
  return session->Read(reply, buffer_size);
}

}  // namespace GPIB_utils
