#pragma once
// Operations of the windows and the test cycle that the command layer must call
// but cannot link to (they sit above it). The upper layers install them; until
// then they do nothing and answer a default.

#include <functional>

// How many points the OFDM trace reads take for the current measurement channel
// layout. The defaults are those of a legacy 20 MHz signal (64-bin FFT).
struct Ofdm_Trace_Counts {
  int Sub_Carrier_Count = 64;
  int Flatness_Count = 64;
};

struct Link_Hook_Table {
  // Opens the instrument error window, which reads the instrument's error queue.
  std::function<void()> Show_Instrument_Errors = [] {};
  // Reads and applies the measurement status after a waited measurement query.
  std::function<void()> Read_Meas_Status = [] {};
  // Has the EVM-per-sub-carrier view recompute its signal type from the
  // configuration (its GetSigType), which selects the current channel layout.
  std::function<void()> Get_Sig_Type = [] {};
  // Point counts of the current channel layout, from the reference tables.
  std::function<Ofdm_Trace_Counts()> Trace_Counts = [] { return Ofdm_Trace_Counts{}; };
};

extern Link_Hook_Table Link_Hooks;
