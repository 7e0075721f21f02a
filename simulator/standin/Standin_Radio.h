#pragma once
// The simulated external DUT radio behind the stand-in radio control library. It
// keeps what a real radio would: whether it is open, its configuration, whether it
// transmits; a counted burst goes on the air to the simulator program, whose
// instrument passes it to the DUT at its output level. Every call is logged, so
// tests can compare what reached the radio with what they expect.
//
// In-process tests call the functions through Standin_Radio_Api() and steer the
// radio with the controls below; there the air is absent and a burst is only logged.

#include "platform/Radio_Api.h"

#include <string>
#include <vector>

// Table filled with the stand-in functions themselves (no dlopen).
Radio_Api Standin_Radio_Api();

// Back to a closed radio with the maker's defaults, an empty log and no refusals.
void Standin_Radio_Reset();
// From now on `call` ("DUT_Open", "DUT_Set_Channel", ...) answers 0.
void Standin_Radio_Refuse(const std::string& call);
// Every call so far: its name, and its argument in brackets when it has one
// ("DUT_Set_Channel(36)"); a counted burst adds the packets it put on the air.
const std::vector<std::string>& Standin_Radio_Calls();

// For the shared library: bursts go to the simulator named by QUORVEL_SIMULATOR,
// and the radio opens only while that simulator answers.
void Standin_Radio_Use_Simulator();
