#pragma once
// The stand-in NI-488.2 and VISA entry points. They are implemented once, over a
// Bus_Transport: the shared libraries that Quorvel loads point them at the simulator
// program (QUORVEL_SIMULATOR, loopback only); in-process tests point them at a Sim_Bus.

#include "platform/Gpib_Api.h"
#include "platform/Visa_Api.h"
#include "simulator/model/Sim_Types.h"

// Every entry point talks to this transport from now on (nullptr: calls fail as if
// no board/interface were present). Switching drops every VISA session, every
// thread's registered status variables and the board settings, so nothing refers
// to the previous transport. `clock` paces ibwait (an empty clock: the steady clock).
void Standin_Use_Transport(Bus_Transport* transport, Sim_Clock clock = {});

// Tables filled with the stand-in functions themselves (no dlopen), for in-process tests.
Gpib_Api Standin_Gpib_Api();
Visa_Api Standin_Visa_Api();

// Test control: what RegisterGpibGlobalsForThread returns from now on (0 by default).
void Standin_Set_Register_Result(int result);

// For the shared libraries: on first use, points the stand-ins at the simulator named
// by QUORVEL_SIMULATOR. A missing or refused address is reported once on stderr and
// leaves them without a transport, so every call fails as if no board were present.
void Standin_Use_Simulator_Once();
