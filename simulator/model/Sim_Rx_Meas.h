#pragma once
// "MEASCFG? 1,MEAS,PER" and "MEASCFG? 1,MEAS,FRR": one receiver measurement. The
// instrument sends the packet count in force at its output level to the DUT and
// counts the acknowledgements that come back. The DUT loses packets along a
// waterfall around its sensitivity for the rate in force, with the scatter of a
// counted measurement that repeats exactly for the same level and cycle.
//
// Reply: "MEASCFG 1,<type>,TRUE,<percent>,<acks received>,<packets sent>"; with
// broadcast packets nothing is acknowledged, so the result is "FALSE" and only the
// packets sent are meaningful.

#include "simulator/model/Sim_Rules.h"
#include "simulator/model/Sim_Settings.h"
#include "simulator/model/Sim_Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Sim_Rx {

// True for the receiver measurement types.
bool Is_Rx_Type(const std::string& upper_code);

// The DUT's packet error rate at `level_dbm`, percent, before counting scatter.
double Expected_PER(double level_dbm, double sensitivity_dbm);
// The level of 50 % PER for the standard and rate in force, dBm.
double Sensitivity_Dbm(const Settings_Store& store);

// A counted burst of the external DUT radio, passed on to the DUT through the
// instrument at the instrument's output level.
struct Radio_Burst {
  int packets = 0;
  int length = 0;
  int mcs = 0;
  int ppdu_type = 1;  // 1 20 MHz, 2 40 MHz, 5 40 MHz duplicate
};

// How many packets of `burst` the DUT takes at `level_dbm`; none while the
// instrument's output is muted.
std::uint32_t Radio_Burst_Received(const Radio_Burst& burst, double level_dbm, bool muted, std::uint32_t cycle);

struct Rx_Outcome {
  std::uint16_t error = 0;
  std::optional<std::string> reply;
};

// `cycle` numbers the measurement, so repeated measurements scatter.
Rx_Outcome Measure(const std::string& upper_type, const Settings_Store& store, Instrument_Rules& rules,
                   const Fault_Options& faults, std::uint32_t cycle);

}  // namespace Sim_Rx
