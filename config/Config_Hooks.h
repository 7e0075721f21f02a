#pragma once
// Operations of the settings layer and of the windows that the record's helpers
// must reach but cannot include (windows sit above this library, and the settings
// operations are installed by whoever owns them). Until installed they do nothing
// and answer a default.

#include "config/Globals.h"

#include <functional>
#include <string>

struct Config_Hook_Table {
  // Runs the NCONFIG,INFO query and stores its fields (N_Info_Rate among them).
  std::function<void()> Get_N_Info = [] {};
  // Redraws the constellation grid for the signal in force.
  std::function<void()> Draw_Grid_Lines = [] {};
  // The frame type the Tx Characteristics dialog shows; without the dialog, the
  // record's own, which is what the dialog shows when it is not being edited.
  std::function<std::string()> Tx_Dialog_Frame_Type = [] { return Test_Config.Frame_Type; };
  // Sets the tool tip of the packet-length boxes of the transmitter and receiver
  // tabs and of the Tx Characteristics dialog.
  std::function<void(const std::string& tool_tip)> Set_Packet_Length_Tool_Tips = [](const std::string&) {};
};

extern Config_Hook_Table Config_Hooks;
