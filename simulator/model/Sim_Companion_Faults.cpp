/*
 * Hands the two companion faults to the instrument's firmware receiver and diagnostic log, which
 * apply them during their own exchanges.
 */
#include "simulator/model/Sim_Companion_Faults.h"

#include "simulator/model/Instrument_Model.h"
#include "simulator/model/Sim_Diag_Log.h"
#include "simulator/model/Sim_Firmware.h"

void Apply_Companion_Faults(Instrument_Model& instrument, const Companion_Faults& faults) {
  instrument.Firmware().Set_Refused_Block(faults.boot_refused_block);
  instrument.Diagnostics_Log().Set_Freeze_Fails(faults.diag_freeze_fails);
}
