/*
 * Wraps a loaded GPIB library's function table in typed calls that all run through one template.
 * Each call registers the per-thread status variables when they are not yet registered, makes the
 * call and copies the library's status, error and count into the global Gpib working copies.
 * Success is read from the ERR bit of that status. Use_Api sets the table and forces registration
 * again on the next call. Each wrapper then logs a failure as a warning or, with debug logging on,
 * the traffic under a resource name such as GPIB0::25.
 */
#include "link/GpibPort.h"

#include "link/GPIB_utils.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/Wire_Log.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

// The one working copy every wrapper refreshes; callers must read it right after their call,
// because the next call overwrites it.
Gpib_State Gpib;

namespace GpibPort {

namespace {

// Set by Use_Api; while it is null, Call finds no entry and every wrapper fails with ENEB.
const Gpib_Api* api_table = nullptr;

// The variables the library writes after each call once they are registered. They
// must keep their addresses for the whole run, so they are not part of Gpib_State
// (which tests reset by assignment).
struct Thread_Variables {
  // Zero until the library writes them. Only count_long feeds the copies; count is handed to the
  // library at registration but not read here.
  int status = 0;
  int error = 0;
  int count = 0;
  long count_long = 0;
};
Thread_Variables thread_variables;
// Reported by Last_Registration_Result; stays 0 until Gpib_Register_Globals reaches the library's
// registration call.
int registration_result = 0;

// Narrows to the widths of Gpib_State: status and the short count keep their low 16 bits and the
// long count wraps through 32 bits, so count_long 70000 gives Gpib_Count_Long 70000 and Gpib_Count
// 4464.
void Set_Copies(int status, int error, long count_long) {
  Gpib.Gpib_Status = static_cast<std::uint16_t>(status & 0xFFFF);
  Gpib.Gpib_Error = error;
  Gpib.Gpib_Count_Long = static_cast<std::int32_t>(static_cast<std::uint32_t>(count_long));
  Gpib.Gpib_Count = static_cast<std::uint16_t>(count_long & 0xFFFF);
}

// Picks the source in order: no call made gives ERR with missing_error (ECAP for a missing table
// member, ENEB for no table), then the registered variables, then the three Thread accessors, and
// when none exists ERR with ECAP.
void Refresh_Copies(bool call_made, int missing_error) {
  if (!call_made) {
    Set_Copies(gpib::ERR, missing_error, 0);
  } else if (api_table->RegisterGpibGlobalsForThread) {
    Set_Copies(thread_variables.status, thread_variables.error, thread_variables.count_long);
  } else if (api_table->ThreadIbsta && api_table->ThreadIberr && api_table->ThreadIbcntl) {
    Set_Copies(api_table->ThreadIbsta(), api_table->ThreadIberr(), api_table->ThreadIbcntl());
  } else {
    Set_Copies(gpib::ERR, gpib::ECAP, 0);
  }
}

// Sets the variables as a failed call would, so a refresh from them reports ERR with
// Registration_Failed_Count; clearing Gpib_Registered makes the next Call try to register again.
void Mark_Registration_Failed() {
  thread_variables.status = gpib::ERR;
  thread_variables.error = 0;
  thread_variables.count_long = static_cast<long>(Registration_Failed_Count);
  Gpib.Gpib_Registered = false;
}

// Needs api_table and its registration entry, which Gpib_Register_Globals checks first; the
// variables handed over are static, so their addresses hold for the whole run.
int Register_Once() {
  return api_table->RegisterGpibGlobalsForThread(&thread_variables.status, &thread_variables.error,
                                                 &thread_variables.count, &thread_variables.count_long);
}

// Does nothing without a table or without the entry, so unregistering before any library is loaded
// is harmless.
void Unregister_Once() {
  if (api_table && api_table->UnregisterGpibGlobalsForThread) api_table->UnregisterGpibGlobalsForThread();
}

// The one call mechanism behind every wrapper. `Entry` names the table member.
template <auto Entry, class... Args>
bool Call(Args... args) {
  // Registration runs on the first call after Use_Api, and again on each call while it has not
  // succeeded.
  if (!Gpib.Gpib_Registered) Gpib_Register_Globals();
  // Entry is a pointer to a Gpib_Api member, so Call<&Gpib_Api::Send> reads the table's Send
  // pointer; a null table or a null member means no call is made.
  const auto entry = api_table ? api_table->*Entry : nullptr;
  if (entry) entry(args...);
  // The copies are refreshed whether or not the call was made, so they never keep the previous
  // call's result.
  Refresh_Copies(entry != nullptr, api_table ? gpib::ECAP : gpib::ENEB);
  if (Link.Remote_Interface == Remote_Interface::Visa_Gpib) {
    Ui().Message_Box("Invalid GPIB 488.2 Communication with selected Cotrol Interface",
                     "Quorvel Internal Error", Msg_Buttons::Ok, Msg_Icon::Information);
  }
  // The delay comes after the refresh, so it does not change the result returned below.
  if (Link.Gpib_Delay_Enabled && Link.Gpib_Delay_Ms > 0) Ui().Sleep_Ms(Link.Gpib_Delay_Ms);
  return !Last_Call_Failed();
}

gpib::Addr4882_t Bus_Address(int address) { return static_cast<gpib::Addr4882_t>(address); }

std::string Board_Resource(int board) { return "GPIB" + std::to_string(board); }
std::string Device_Resource(int board, int address) {
  return Board_Resource(board) + "::" + std::to_string(address);
}

// Fixed-width upper-case hex padded with zeros: Hex(0x8000, 4) gives "8000" and Hex(5, 2) gives
// "05"; the buffer holds up to eight digits and the terminator.
std::string Hex(unsigned value, int digits) {
  char text[9];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

bool Traffic_Logged() { return Wire_Log().isDebugEnabled(); }

// Uses the description of the last failure, so it must run before another call refreshes the
// copies; passes ok through so wrappers can return it.
bool Log_Failure(bool ok, const std::string& resource, const char* operation) {
  if (!ok) qCWarning(Wire_Log, "%s %s failed: %s", resource.c_str(), operation, Describe_Last_Failure().c_str());
  return ok;
}

// A call's outcome: its failure as a warning, or `describe()` as traffic.
template <class Describe>
bool Log_Outcome(bool ok, const std::string& resource, const char* operation, Describe describe) {
  if (!ok) return Log_Failure(ok, resource, operation);
  // describe() is only called with debug logging on, so building the traffic text costs nothing
  // otherwise.
  if (Traffic_Logged()) qCDebug(Wire_Log, "%s %s", resource.c_str(), describe().c_str());
  return ok;
}


// Waits poll the status byte many times a second; a poll shows when its answer
// differs from the one last shown for that instrument, so the log keeps what changed.
void Log_Status_Byte(int board, int address, short status_byte) {
  // Keyed by board and address and kept for the whole run; the first successful poll of each
  // instrument always shows.
  static std::map<std::pair<int, int>, short> last_shown;
  const auto key = std::make_pair(board, address);
  const auto found = last_shown.find(key);
  if (found != last_shown.end() && found->second == status_byte) return;
  last_shown[key] = status_byte;
  qCDebug(Wire_Log, "%s status byte 0x%s", Device_Resource(board, address).c_str(),
          Hex(static_cast<unsigned>(status_byte) & 0xFF, 2).c_str());
}

// Stops at the first NOADDR or after count entries: {5, 9, NOADDR} gives "5, 9", and an empty list
// gives "none".
std::string Address_List(const gpib::Addr4882_t* addresses, std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count && addresses[i] != gpib::NOADDR; ++i)
    list += (list.empty() ? "" : ", ") + std::to_string(addresses[i]);
  return list.empty() ? "none" : list;
}

}  // namespace

// Clearing Gpib_Registered makes the next call register the variables with the new table.
void Use_Api(const Gpib_Api* api) {
  api_table = api;
  Gpib.Gpib_Registered = false;
}

// Failure is decided by the ERR bit alone; Gpib_Error is not consulted.
bool Last_Call_Failed() { return (Gpib.Gpib_Status & gpib::ERR) != 0; }

// Status 0x8000 with error 2 reads "No listeners error (ENOL) on library call (status 0x8000)".
std::string Describe_Last_Failure() {
  return GPIB_utils::Gpib_Error_Text(Gpib.Gpib_Error) + "library call (status 0x" + Hex(Gpib.Gpib_Status, 4) + ")";
}

// Without a table nothing is registered; a table lacking the registration entry counts as
// registered, so Call stops retrying.
bool Gpib_Register_Globals() {
  if (!api_table) return false;
  if (!api_table->RegisterGpibGlobalsForThread) {
    Gpib.Gpib_Registered = true;
    return true;
  }
  registration_result = Register_Once();
  // Results 0 and 1 end registered; 2 and above are warned about and leave the variables marked
  // failed.
  if (registration_result >= 2)
    qCWarning(Wire_Log, "GPIB library refused to register the thread variables (result %d)", registration_result);
  switch (registration_result) {
    case 0:
      Gpib.Gpib_Registered = true;
      break;
    case 1:
      // Already registered with other variables: take them over.
      Unregister_Once();
      Register_Once();
      Gpib.Gpib_Registered = true;
      break;
    case 2:
    case 3:
      // For 2 and 3 the library is told to unregister before the variables are marked failed;
      // other unknown results only mark them.
      Unregister_Once();
      Mark_Registration_Failed();
      break;
    default:
      Mark_Registration_Failed();
      break;
  }
  return Gpib.Gpib_Registered;
}

int Last_Registration_Result() { return registration_result; }

void Gpib_Unregister_Globals() {
  Unregister_Once();
  Gpib.Gpib_Registered = false;
}

// Address -1 returns before logging or calling, so the Gpib copies keep the previous call's
// values.
bool Gpib_Send(int board, int address, const std::string& text, int eot_mode) {
  if (address == -1) return false;
  const std::string resource = Device_Resource(board, address);
  // Shown before the call, so a write that hangs is in the log.
  if (Traffic_Logged()) qCDebug(Wire_Log, "%s write: %s", resource.c_str(), Wire_Log_Text::Reply(text).c_str());
  return Log_Failure(Call<&Gpib_Api::Send>(board, Bus_Address(address), static_cast<const void*>(text.data()),
                                           static_cast<long>(text.size()), eot_mode),
                     resource, "write");
}

bool Gpib_Receive(int board, int address, std::string& reply, std::size_t max_bytes, int termination) {
  // Sized to max_bytes first so the library has room to write into the string's buffer.
  reply.assign(max_bytes, '\0');
  const bool ok = Call<&Gpib_Api::Receive>(board, Bus_Address(address), static_cast<void*>(reply.data()),
                                           static_cast<long>(max_bytes), termination);
  // Cut to the reported count, clamped to 0..max_bytes: max_bytes 100 with count 12 leaves 12
  // characters, and a negative count leaves none.
  reply.resize(std::clamp<std::size_t>(std::max<std::int32_t>(Gpib.Gpib_Count_Long, 0), 0, max_bytes));
  return Log_Outcome(ok, Device_Resource(board, address), "read",
                     [&reply] { return "read: " + Wire_Log_Text::Reply(reply); });
}

// A buffer handed in again keeps its old bytes: the library overwrites what it
// reports received and the rest is cut off, so clearing 256 kB first would only
// touch a constellation's worth of memory twice.
bool Gpib_Receive_Bytes(int board, int address, std::vector<std::uint8_t>& reply, std::size_t max_bytes,
                        int termination) {
  reply.resize(max_bytes);
  const bool ok = Call<&Gpib_Api::Receive>(board, Bus_Address(address), static_cast<void*>(reply.data()),
                                           static_cast<long>(max_bytes), termination);
  reply.resize(std::clamp<std::size_t>(std::max<std::int32_t>(Gpib.Gpib_Count_Long, 0), 0, max_bytes));
  return Log_Outcome(ok, Device_Resource(board, address), "read",
                     [&reply] { return "read: " + Wire_Log_Text::Block(reply); });
}

bool Gpib_Device_Clear(int board, int address) {
  return Log_Outcome(Call<&Gpib_Api::DevClear>(board, Bus_Address(address)), Device_Resource(board, address),
                     "device clear", [] { return std::string("device clear"); });
}

bool Gpib_Interface_Clear(int board) {
  return Log_Outcome(Call<&Gpib_Api::SendIFC>(board), Board_Resource(board), "interface clear",
                     [] { return std::string("interface clear"); });
}

// Only a failure shows: waits test the line between every two polls, and the polls
// and the wait's outcome tell what the line did.
bool Gpib_Test_SRQ(int board) {
  // Stays 0 when no call is made, so a missing TestSRQ reads as no request.
  short asserted = 0;
  const bool ok = Log_Failure(Call<&Gpib_Api::TestSRQ>(board, &asserted), Board_Resource(board), "SRQ test");
  return ok && asserted != 0;
}

bool Gpib_Read_Status_Byte(int board, int address, short& status_byte) {
  // Zeroed first, so a failed or missing call leaves no bits set for the caller.
  status_byte = 0;
  const bool ok = Log_Failure(Call<&Gpib_Api::ReadStatusByte>(board, Bus_Address(address), &status_byte),
                              Device_Resource(board, address), "status byte read");
  // Only successful polls are logged, through the change filter.
  if (ok && Traffic_Logged()) Log_Status_Byte(board, address, status_byte);
  return ok;
}

bool Gpib_Find_Listeners(int board, const std::vector<gpib::Addr4882_t>& addresses,
                         std::vector<gpib::Addr4882_t>& found, int limit) {
  // Pre-filled with NOADDR up to limit, a negative limit giving an empty buffer; after success it
  // is cut to the reported listener count, after failure emptied.
  found.assign(static_cast<std::size_t>(std::max(limit, 0)), gpib::NOADDR);
  const bool ok = Call<&Gpib_Api::FindLstn>(board, addresses.data(), found.data(), limit);
  found.resize(ok ? std::clamp<std::size_t>(std::max<std::int32_t>(Gpib.Gpib_Count_Long, 0), 0, found.size())
                  : 0);
  return Log_Outcome(ok, Board_Resource(board), "find listeners",
                     [&found] { return "find listeners: " + Address_List(found.data(), found.size()); });
}

bool Gpib_Ask(int board, int option, int& value) {
  // Zeroed so a failed call reports 0.
  value = 0;
  return Log_Outcome(Call<&Gpib_Api::ibask>(board, option, &value), Board_Resource(board), "configuration read",
                     [&] { return "configuration 0x" + Hex(static_cast<unsigned>(option), 4) + " is " +
                                  std::to_string(value); });
}

bool Gpib_Config(int board, int option, int value) {
  return Log_Outcome(Call<&Gpib_Api::ibconfig>(board, option, value), Board_Resource(board), "configuration",
                     [&] { return "configuration 0x" + Hex(static_cast<unsigned>(option), 4) + " set to " +
                                  std::to_string(value); });
}

bool Gpib_Send_Setup(int board, const std::vector<gpib::Addr4882_t>& addresses) {
  return Log_Outcome(Call<&Gpib_Api::SendSetup>(board, addresses.data()), Board_Resource(board), "listen setup",
                     [&] { return "listen setup: " + Address_List(addresses.data(), addresses.size()); });
}

// The board writes to the listeners set up before: firmware, not text, so only its size shows.
bool Gpib_Write(int board, const std::string& bytes) {
  return Log_Outcome(
      Call<&Gpib_Api::ibwrt>(board, static_cast<const void*>(bytes.data()), static_cast<long>(bytes.size())),
      Board_Resource(board), "write", [&] { return "write: " + std::to_string(bytes.size()) + " bytes"; });
}

bool Gpib_Timeout(int board, int timeout_code) {
  return Log_Outcome(Call<&Gpib_Api::ibtmo>(board, timeout_code), Board_Resource(board), "time-out setting",
                     [&] { return "time-out code " + std::to_string(timeout_code); });
}

// The logging result is dropped: callers test the returned status, which carries the ERR bit on
// failure.
int Gpib_Wait(int board, int mask) {
  Log_Outcome(Call<&Gpib_Api::ibwait>(board, mask), Board_Resource(board), "wait", [&] {
    return "wait for 0x" + Hex(static_cast<unsigned>(mask), 4) + ": status 0x" + Hex(Gpib.Gpib_Status, 4);
  });
  return Gpib.Gpib_Status;
}

}  // namespace GpibPort
