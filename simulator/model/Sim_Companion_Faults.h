#pragma once
// Faults of the exchanges only the companion programs use: the firmware transfer
// and the diagnostic log. Chosen per run on the simulator's command line.

class Instrument_Model;

struct Companion_Faults {
  long boot_refused_block = 0;     // firmware blocks with this number are refused (0: none)
  bool diag_freeze_fails = false;  // "DIAG FREEZE" raises an execution error
};

void Apply_Companion_Faults(Instrument_Model& instrument, const Companion_Faults& faults);
