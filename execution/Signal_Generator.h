#pragma once
// The instrument as a transmitter of its own: the "Signal Generator" tab's
// transmit modes, Start and Stop, the button that changes the settings the tab
// needs, and "Set DUT Rx Level", which levels the instrument's output by hand
// for a DUT tested with an external reference radio. A running generator counts
// as a run: no test starts and no mode tab changes until Stop.

class MainForm;

namespace Signal_Generator {

// Wires the tab's controls and the level box of the main window's panel.
void Install(MainForm* main_form);

void optSGTxMode_Click(int index);
void btnSGStart_Click();
void btnSGStop_Click();
void btnForceSigGen_Click();
void cmdSetExtLevel_Click();

// The generator must not keep transmitting once nobody can stop it: called
// before the link is closed (exit, disconnect). Puts the tab back to idle.
void Stop_Before_Disconnect();

}  // namespace Signal_Generator
