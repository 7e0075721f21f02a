#pragma once
// The instrument link as one session, whichever path (NI-488.2, VISA over GPIB,
// VISA over LAN) the user chose. Every exchange goes through here, and shows in the
// wire log: commands, replies (binary blocks by header and size), time-outs and
// library status errors, each with the resource. NI-488.2 logs each call in its
// port, which the companion programs use without a session; this logs the rest.

#include "link/Remote_Interface.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How a status wait ended. A time-out is its own outcome, never mistaken for a
// status that simply lacks the awaited bits.
enum class Wait_Outcome { Seen, Timed_Out, Aborted, Failed };

struct Status_Wait {
  Wait_Outcome Outcome = Wait_Outcome::Failed;
  // The last status byte read (0 when none was).
  int Status_Byte = 0;
};

class Instrument_Session {
 public:
  virtual ~Instrument_Session() = default;
  Instrument_Session(const Instrument_Session&) = delete;
  Instrument_Session& operator=(const Instrument_Session&) = delete;

  Remote_Interface Kind() const { return kind_; }
  // "GPIB0::25" or the VISA resource string.
  const std::string& Resource() const { return resource_; }

  // While the link counts as lost (link/Link_Loss.h) every call fails at once,
  // without touching the library.

  // One message; the path adds its terminator. False when the library refused it
  // (VISA has told the user already; on NI-488.2 the caller reports the bus error
  // with its own context).
  bool Write(const std::string& text);
  // At most `max_bytes`. On VISA the reply is trimmed of blanks and must not be
  // empty; on NI-488.2 it is exactly what was received.
  bool Read(std::string& reply, std::size_t max_bytes);
  // A binary block, exactly as received.
  bool Read_Block(std::vector<std::uint8_t>& block, std::size_t max_bytes);
  bool Read_Status_Byte(int& status_byte);
  bool Device_Clear();
  // Reads the status byte every `period` (letting window events run) until it shows
  // `mask`, the time-out passes, the user asks to stop or the library fails.
  // NI-488.2 polls only while SRQ is up (and once a second anyway) and ends on any
  // bit of `mask`; VISA over GPIB polls while SRQ is up, VISA over LAN also awaits
  // request service. Abort_Requested is cleared when the wait starts.
  Status_Wait Wait_For_Status(int mask, std::chrono::seconds timeout, std::chrono::milliseconds period);
  // True when the last library call failed.
  virtual bool Last_Call_Failed() const = 0;

 protected:
  Instrument_Session(Remote_Interface kind, std::string resource)
      : kind_(kind), resource_(std::move(resource)) {}

  virtual bool Path_Write(const std::string& text) = 0;
  virtual bool Path_Read(std::string& reply, std::size_t max_bytes) = 0;
  virtual bool Path_Read_Block(std::vector<std::uint8_t>& block, std::size_t max_bytes) = 0;
  virtual bool Path_Read_Status_Byte(int& status_byte) = 0;
  virtual bool Path_Device_Clear() = 0;
  virtual Status_Wait Path_Wait_For_Status(int mask, std::chrono::seconds timeout,
                                           std::chrono::milliseconds period) = 0;
  // The library's words for why the last call failed, for the log.
  virtual std::string Failure_Text() const = 0;
  // Notes (Link_Loss) whether the last failed call means the instrument is gone.
  virtual void Note_Failure() const = 0;
  // True when the path's port shows each call and its failure in the wire log itself.
  virtual bool Port_Logs_Calls() const { return false; }

 private:
  void Log_Failure(const char* operation) const;
  bool Traffic_Logged() const;

  Remote_Interface kind_;
  std::string resource_;
};

// The session of the connected instrument at `board` and `address` on the chosen
// interface (Link.Remote_Interface); nullptr for the sockets interface, which does
// nothing. A session stays valid for the whole run. On VISA the address only names
// the resource: the connect or the scan opens the instrument session itself.
Instrument_Session* Link_Session_At(int board, int address);
// The session at Link.GPIB_Address.
Instrument_Session* Link_Session();
