#pragma once
// KR2270xSimulator's command line.

#include "simulator/model/Sim_Companion_Faults.h"
#include "simulator/model/Sim_Types.h"

#include <map>
#include <string>
#include <vector>

struct Simulator_Options {
  std::map<int, std::string> instruments = {{25, "KR2270C"}};  // GPIB address -> model
  Instrument_Options instrument;  // firmware, serial number and faults, for every instrument
  Companion_Faults companion;     // firmware transfer and diagnostic log faults, likewise
  int lan_address = 25;           // the instrument the raw port and TCPIP sessions reach
  int io_timeout_ms = 10000;
  int idle_timeout_ms = 600000;  // a raw-port connection silent this long both ways is closed
  int bus_port = 5025;  // 0: pick a free port
  int raw_port = 5026;
  bool help = false;
};

// Reads the arguments after the program name; false, with the reason, for anything
// unknown or out of range.
bool Parse_Simulator_Options(const std::vector<std::string>& arguments, Simulator_Options* options,
                             std::string* error);

std::string Simulator_Usage();
