#pragma once
// The process-wide link and run-control records read by the command layer.

#include <string>

struct Link_State {
  // 0 GPIB through NI-488.2, 1 GPIB through VISA, 2 LAN sockets (never offered), 3 LAN through VISA.
  int Remote_Interface = 0;
  short GPIB_Address = 25;
  std::string Host_Address;
  bool Instrument_Connected = false;
  bool Abort_Requested = false;
  // The remote-advanced dialog's "Insert delay in GPIB communication:" box and its value.
  bool Gpib_Delay_Enabled = false;
  int Gpib_Delay_Ms = 20;
};

struct Run_Control {
  // No test and no signal generation in progress.
  bool Test_Idle = true;
  bool Wait_Aborted = false;
};

extern Link_State Link;
extern Run_Control Run;
