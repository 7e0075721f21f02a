/*
 * Turns failures and time-outs of the instrument link into one recorded loss in the shared
 * Link_Loss record. The two failure mappers and the time-out count all end in Lose_Link, which
 * acts only while an instrument is connected and only for the first loss. On that loss it keeps
 * the cause, marks the test idle, logs a warning and tells the current program mode.
 * Forget_Link_Loss clears the record, and Lost_Instrument_Message builds the user's text from it
 * and the connected instrument's identity.
 */
#include "link/Link_Loss.h"

#include "link/Connection.h"
#include "link/Link_State.h"
#include "link/Wire_Log.h"
#include "platform/Gpib_Api.h"

Link_Loss_State Link_Loss;

namespace {

void Lose_Link(const std::string& cause) {
  // Before the connect sequence accepted the instrument a failure is the connect's own.
  if (Link_Loss.Lost || !Link.Instrument_Connected) return;
  // Setting Lost first makes every later call return above, so the first cause is the one kept.
  Link_Loss.Lost = true;
  Link_Loss.Cause = cause;
  // Every test loop checks this between its exchanges, as after Stop.
  Run.Test_Idle = true;
  qCWarning(Wire_Log, "link to the instrument lost: %s", cause.c_str());
  Current_Program_Mode().Instrument_Lost();
}

std::string Field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

}  // namespace

bool Gpib_Failure_Loses_Link(int gpib_error) {
  switch (gpib_error) {
    case gpib::EDVR: Lose_Link("the GPIB driver reported a system error (EDVR)"); break;
    case gpib::ENOL: Lose_Link("no instrument answers at that address (ENOL)"); break;
    default: break;
  }
  // Also true when the link was already lost earlier, whatever this error is.
  return Link_Loss.Lost;
}

bool Visa_Failure_Loses_Link(visa::ViStatus status, const std::string& description) {
  switch (status) {
    case visa::VI_ERROR_CONN_LOST:
    case visa::VI_ERROR_IO:
    case visa::VI_ERROR_RSRC_NFOUND:
    case visa::VI_ERROR_NLISTENERS: Lose_Link(description); break;
    default: break;
  }
  return Link_Loss.Lost;
}

void Note_Link_Timeout() {
  // With Timeouts_Meaning_Lost at 3, the first two time-outs only count and the third loses the
  // link; a Note_Link_Reply in between starts the count again at 0.
  if (++Link_Loss.Timeouts_In_A_Row >= Timeouts_Meaning_Lost)
    Lose_Link("it did not answer " + std::to_string(Timeouts_Meaning_Lost) + " requests in a row");
}

void Note_Link_Reply() { Link_Loss.Timeouts_In_A_Row = 0; }

void Forget_Link_Loss() { Link_Loss = {}; }

std::string Lost_Instrument_Message() {
  const auto& identity = Link.Instrument_Identity;
  const std::string where = Link.Remote_Interface == Remote_Interface::Visa_Lan
                                ? "IP address " + Link.Host_Address
                                : "GPIB address " + std::to_string(Link.GPIB_Address);
  // Trailing dots and blanks are dropped so that the appended "." ends the sentence once: "timed
  // out. " becomes "timed out".
  std::string cause = Link_Loss.Cause;
  while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ')) cause.pop_back();
  return "The connection to the " + Field(identity, 1) + " (Serial " + Field(identity, 2) + ") at " + where +
         " was lost: " + cause + ".\n\nAny running test has ended and Quorvel continues in Simulation Mode." +
         "\n\nReconnect now?";
}
