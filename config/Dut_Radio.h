#pragma once
// The external DUT radio as the settings layer sees it: whether one is there and
// idle, and the attempt to connect one before a read-back. Whatever drives the
// radio installs itself; until then the radio reads as disconnected.

class Dut_Radio {
 public:
  enum class State { Idle = 0, Disconnected = 1, Transmitting = 2 };

  virtual ~Dut_Radio() = default;
  virtual State Current_State() = 0;
  virtual void Connect() = 0;
  virtual void Disconnect(bool reset) = 0;
};

// The radio in use; never null.
Dut_Radio& DUT_Radio();
// Installs `radio` (not owned; nullptr puts the disconnected radio back) and
// returns the one it replaces.
Dut_Radio* Use_Dut_Radio(Dut_Radio* radio);
