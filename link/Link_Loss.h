#pragma once
// Tells an instrument that is gone (no listener at its address, the connection
// refused or reset, replies timing out one after another) from a single slow or
// refused exchange. Once it is gone the session refuses every exchange until the
// next connect or disconnect: the running test then ends as a Stop ends it, without
// a message box per failed call, and the layer above tells the user once
// (Program_Mode::Instrument_Lost).

#include "platform/Visa_Api.h"

#include <string>

struct Link_Loss_State {
  bool Lost = false;
  // Why, in words for the user ("no instrument answers at that address (ENOL)").
  std::string Cause;
  int Timeouts_In_A_Row = 0;
};

extern Link_Loss_State Link_Loss;

// One time-out is a slow reply; this many without a reply between them is a lost link.
constexpr int Timeouts_Meaning_Lost = 3;

// After a failed NI-488.2 call / VISA call: notes the loss when the failure means the
// instrument is unreachable while connected. True when the link counts as lost (now
// or before), so that the caller raises no message of its own.
bool Gpib_Failure_Loses_Link(int gpib_error);
bool Visa_Failure_Loses_Link(visa::ViStatus status, const std::string& description);
// Reply time-outs and replies, for the time-outs in a row.
void Note_Link_Timeout();
void Note_Link_Reply();
// A connect or disconnect starts afresh.
void Forget_Link_Loss();

// The one message of a loss: which instrument, where, why, and the offer to reconnect.
std::string Lost_Instrument_Message();
