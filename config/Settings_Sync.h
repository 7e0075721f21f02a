#pragma once
// Keeping Test_Config and the windows in step with the instrument, which owns the
// settings: the full read-back in its fixed order, the re-read of what the
// instrument changed on its own, the edits held back until a test allows them, and
// the remote-status texts.

#include "config/Globals.h"

#include <functional>
#include <string>

// The window work the sequences set off. The windows sit above this library and
// install these at start-up; until then they do nothing, a confirm finds its value
// valid, and the DUT radio reads as disconnected.
struct Sync_Hook_Table {
  // Before the read-back: the panel's channel and window lists, its data-rate list,
  // the path loss dialog's channel list.
  std::function<void()> Fill_Channel_And_Window_Lists = [] {};
  std::function<void()> Fill_Data_Rate_List = [] {};
  std::function<void()> Fill_Path_Loss_Channel_List = [] {};
  // The spectral mask table for the standard in force.
  std::function<void()> Setup_Spectral_Masks = [] {};
  // After the read-back: "Numeric Results Only", the run buttons and level boxes for
  // the reference and DUT radios, and the result window layout.
  std::function<void()> Apply_Numeric_Results_Only = [] {};
  std::function<void()> Refresh_Radio_Controls = [] {};
  std::function<void()> Update_Graphs = [] {};
  // Runs the measurement tabs' tab handler again for the tab that is showing.
  std::function<void()> Refresh_Shown_Tab = [] {};

  // Presses Enter in the box whose pending flag this is: validates the typed value
  // and sends it when connected. False when the value is invalid (the box has shown
  // its own message).
  std::function<bool(bool Test_Configuration::*flag)> Confirm_Edit = [](bool Test_Configuration::*) { return true; };
  // The receiver tab's packet-type option that is on: true for "Unicast".
  std::function<bool()> Rx_Unicast_Chosen = [] { return Test_Config.Rx_Packet_Type != "Broadcast"; };

  // The remote tab's status label.
  std::function<void(const std::string& text)> Show_Remote_Status = [](const std::string&) {};
  // Stops the blinking simulation banner and gives the status bar its panels back.
  std::function<void()> End_Simulation_Banner = [] {};

  // The external DUT radio: 1 disconnected, 0 idle, 2 transmitting.
  std::function<int()> Dut_Radio_State = [] { return 1; };
  std::function<void()> Connect_Dut_Radio = [] {};
};

extern Sync_Hook_Table Sync_Hooks;

namespace Settings_Sync {

// Reads every setting back in the instrument's fixed order (nothing is sent without
// a link), then lays out the windows and shows waiting instrument errors.
void Request_All_Settings();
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
