#pragma once
// The measurement status check ("MEASCFG? 1,STATUS") that follows a waited
// measurement query. It applies what it reads to the test cycle above the link,
// which registers it; until then nothing is checked.

class Measurement_Status_Check {
 public:
  virtual ~Measurement_Status_Check() = default;
  virtual void Read_Meas_Status() {}
};

// Registers the check (nullptr: none again); returns the one it replaced.
Measurement_Status_Check* Use_Measurement_Status_Check(Measurement_Status_Check* check);
Measurement_Status_Check& Current_Measurement_Status_Check();
