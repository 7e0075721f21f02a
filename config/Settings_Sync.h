#pragma once
// Keeping Test_Config and the windows in step with the instrument, which owns the
// settings: the full read-back in its fixed order, the re-read of what the
// instrument changed on its own, the edits held back until a test allows them, and
// the remote-status texts.

#include "config/Globals.h"

#include <string>

namespace Settings_Sync {

// Reads every setting back in the instrument's fixed order (nothing is sent without
// a link), then lays out the windows and shows waiting instrument errors. A progress
// window offers Cancel, and a read-back that runs out of time stops; false, after
// saying so, when it did not read everything.
bool Request_All_Settings();
// Re-reads only the settings the instrument reports it changed on its own.
void Check_Config_Changes();
// Sends the edits held back; true when a confirmed edit is still invalid, so the
// test must not start (or the run goes on without it). Live mode only.
bool Apply_Pending_Edits();
// The remote status text, and the network status panel.
void Update_Form();
void Show_DUT_Radio_Status();

// The remote status text for the present mode and connection state.
std::string Remote_Status_Text();

}  // namespace Settings_Sync
