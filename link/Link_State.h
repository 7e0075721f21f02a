#pragma once
// The process-wide link and run-control records read by the command layer.

#include "link/Remote_Interface.h"

#include <string>
#include <vector>

struct Link_State {
  ::Remote_Interface Remote_Interface = ::Remote_Interface::Gpib;
  short GPIB_Address = 25;
  std::string Host_Address;
  bool Instrument_Connected = false;
  bool Abort_Requested = false;
  // The remote-advanced dialog's "Insert delay in GPIB communication:" box and its value.
  bool Gpib_Delay_Enabled = false;
  int Gpib_Delay_Ms = 20;
  // Fields of the connected instrument's "*idn?" reply: 0 maker, 1 model, 2 serial
  // number, 3 firmware version.
  std::vector<std::string> Instrument_Identity;
  // The instrument's own LAN settings: address obtained automatically ("AUTO"),
  // the address and mask in force in that mode, and the configured manual ones.
  bool LAN_DHCP = false;
  std::string LAN_Auto_IP;
  std::string LAN_Auto_Mask;
  std::string LAN_Manual_IP;
  std::string LAN_Manual_Mask;
};

struct Run_Control {
  // No test and no signal generation in progress.
  bool Test_Idle = true;
  bool Wait_Aborted = false;
  // While the main window's start-up runs; the panel ignores tab clicks meanwhile.
  bool Starting_Up = true;
};

extern Link_State Link;
extern Run_Control Run;
