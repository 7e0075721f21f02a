/*
 * Wraps each path call of a session with the same guards: a lost link fails the call at once, and
 * traffic and failures go to the wire log unless the port logs its own calls. Replies and
 * status-wait time-outs are reported for link-loss tracking through Note_Link_Reply and
 * Note_Link_Timeout. Sessions are kept in one map, keyed by interface, board, address and host,
 * that lives for the whole run, so a pointer handed out stays valid. The sockets interface gets no
 * session.
 */
#include "link/Instrument_Session.h"

#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Session_Paths.h"
#include "link/Wire_Log.h"

#include <compare>
#include <map>

namespace {

// Words for the debug line of a status wait; the empty return is reached only by a value outside
// the enumeration.
const char* Wait_Outcome_Text(Wait_Outcome outcome) {
  switch (outcome) {
    case Wait_Outcome::Seen: return "seen";
    case Wait_Outcome::Timed_Out: return "timed out";
    case Wait_Outcome::Aborted: return "stopped by the user";
    case Wait_Outcome::Failed: return "failed";
  }
  return "";
}

// The defaulted <=> orders keys by kind, then board, address and host, which std::map needs. The
// host is filled only for VISA over LAN, so changing the host does not split GPIB sessions.
struct Session_Key {
  Remote_Interface kind;
  int board;
  int address;
  std::string host;
  auto operator<=>(const Session_Key&) const = default;
};

// Every session opened stays for the whole run, each with this one owner: a caller
// may hold one while a nested exchange (the error report during a scan) asks for
// another. They are small, and there are only as many as addresses and hosts used.
std::map<Session_Key, std::unique_ptr<Instrument_Session>>& Sessions() {
  static std::map<Session_Key, std::unique_ptr<Instrument_Session>> sessions;
  return sessions;
}

// Board is used only by NI-488.2; both VISA kinds pass their kind on, so the VISA opener can tell
// GPIB from LAN.
std::unique_ptr<Instrument_Session> Open_Session(const Session_Key& key) {
  switch (key.kind) {
    case Remote_Interface::Gpib: return Open_Gpib_Session(key.board, key.address);
    case Remote_Interface::Visa_Gpib:
    case Remote_Interface::Visa_Lan: return Open_Visa_Session(key.kind, key.address, key.host);
    case Remote_Interface::Sockets: break;
  }
  return nullptr;
}

}  // namespace

// The warning is skipped when the port has already logged the failed call, but Note_Failure runs
// either way, so link-loss tracking sees every failure.
void Instrument_Session::Log_Failure(const char* operation) const {
  if (!Port_Logs_Calls())
    qCWarning(Wire_Log, "%s %s failed: %s", resource_.c_str(), operation, Failure_Text().c_str());
  Note_Failure();
}

// Debug traffic lines appear only when the port does not log them itself and the wire log category
// has debug enabled.
bool Instrument_Session::Traffic_Logged() const { return !Port_Logs_Calls() && Wire_Log().isDebugEnabled(); }

bool Instrument_Session::Write(const std::string& text) {
  // Checked before anything else, so a lost link costs no library call and writes nothing to the
  // log.
  if (Link_Loss.Lost) return false;
  // Logged before the call, so a command that the library then refuses shows in the log followed
  // by its failure warning.
  if (Traffic_Logged()) qCDebug(Wire_Log, "%s write: %s", resource_.c_str(), Wire_Log_Text::Reply(text).c_str());
  const bool written = Path_Write(text);
  if (!written) Log_Failure("write");
  return written;
}

bool Instrument_Session::Read(std::string& reply, std::size_t max_bytes) {
  if (Link_Loss.Lost) return false;
  const bool read = Path_Read(reply, max_bytes);
  // A false return with no library failure, such as an empty VISA reply after trimming, still
  // counts as an answer: the link is noted as alive and the reply is logged.
  if (!read && Last_Call_Failed()) {
    Log_Failure("read");
  } else {
    Note_Link_Reply();
    if (Traffic_Logged()) qCDebug(Wire_Log, "%s read: %s", resource_.c_str(), Wire_Log_Text::Reply(reply).c_str());
  }
  return read;
}

bool Instrument_Session::Read_Block(std::vector<std::uint8_t>& block, std::size_t max_bytes) {
  if (Link_Loss.Lost) return false;
  const bool read = Path_Read_Block(block, max_bytes);
  // Same split as Read: only a library failure is logged as one; anything else notes the link as
  // alive.
  if (!read && Last_Call_Failed()) {
    Log_Failure("read");
  } else {
    Note_Link_Reply();
    if (Traffic_Logged()) qCDebug(Wire_Log, "%s read: %s", resource_.c_str(), Wire_Log_Text::Block(block).c_str());
  }
  return read;
}

bool Instrument_Session::Read_Status_Byte(int& status_byte) {
  if (Link_Loss.Lost) return false;
  const bool read = Path_Read_Status_Byte(status_byte);
  // Unlike Read, any false return counts as a failure, and a successful read does not note a
  // reply.
  if (!read) Log_Failure("status byte read");
  return read;
}

bool Instrument_Session::Device_Clear() {
  if (Link_Loss.Lost) return false;
  if (Traffic_Logged()) qCDebug(Wire_Log, "%s device clear", resource_.c_str());
  const bool cleared = Path_Device_Clear();
  if (!cleared) Log_Failure("device clear");
  return cleared;
}

Status_Wait Instrument_Session::Wait_For_Status(int mask, std::chrono::seconds timeout,
                                                std::chrono::milliseconds period) {
  // A default Status_Wait is returned: outcome Failed, status byte 0.
  if (Link_Loss.Lost) return {};
  const Status_Wait waited = Path_Wait_For_Status(mask, timeout, period);
  // Time-outs are warned about at any log level, even when the port logs its own calls. For
  // example, mask 0x10 after 30 s prints "timed out after 30 s waiting for status 0x10". Other
  // outcomes appear only at debug level.
  if (waited.Outcome == Wait_Outcome::Timed_Out) {
    Note_Link_Timeout();
    qCWarning(Wire_Log, "%s timed out after %lld s waiting for status 0x%02X (status byte 0x%02X)", resource_.c_str(),
              static_cast<long long>(timeout.count()), static_cast<unsigned>(mask),
              static_cast<unsigned>(waited.Status_Byte));
  } else if (Wire_Log().isDebugEnabled()) {
    qCDebug(Wire_Log, "%s status wait 0x%02X %s (status byte 0x%02X)", resource_.c_str(), static_cast<unsigned>(mask),
            Wait_Outcome_Text(waited.Outcome), static_cast<unsigned>(waited.Status_Byte));
  }
  return waited;
}

Instrument_Session* Link_Session_At(int board, int address) {
  if (Link.Remote_Interface == Remote_Interface::Sockets) return nullptr;
  Session_Key key{Link.Remote_Interface, board, address,
                  Link.Remote_Interface == Remote_Interface::Visa_Lan ? Link.Host_Address : std::string()};
  auto& sessions = Sessions();
  auto found = sessions.find(key);
  // The first request for a key opens the session and stores it; later requests return the same
  // pointer.
  if (found == sessions.end()) found = sessions.emplace(key, Open_Session(key)).first;
  return found->second.get();
}

// Board 0 is the only board this shortcut uses.
Instrument_Session* Link_Session() { return Link_Session_At(0, Link.GPIB_Address); }
