#pragma once
// The implementations of the session, one per library; only the session's owner
// chooses between them.

#include "link/Instrument_Session.h"

// NI-488.2, through GpibPort.
std::unique_ptr<Instrument_Session> Open_Gpib_Session(int board, int address);
// VISA over GPIB (`address`) or LAN (`host`), through VisaPort.
std::unique_ptr<Instrument_Session> Open_Visa_Session(Remote_Interface kind, int address, const std::string& host);
