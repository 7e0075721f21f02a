#pragma once
// "MEASCFG? 1,MEAS,<group>,<group>...": one transmitter measurement. Every result
// group asked for is answered from the traces the instrument serves for the frame
// and the gates in force, with the slight scatter of a real measurement from one
// cycle to the next, and the measurement status ("MEASCFG? 1,STATUS") follows it:
// over and under range, spectral data error, analysis failures.

#include "simulator/model/Sim_Rules.h"
#include "simulator/model/Sim_Settings.h"
#include "simulator/model/Sim_Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Meas_Setup;

struct Meas_Outcome {
  std::uint16_t error = 0;           // an Error_Code the measurement raised, 0 when none
  std::optional<std::string> reply;  // none: the measurement gives no reply
};

class Measurement_Unit {
 public:
  // All three must outlive the unit; the faults are read at every measurement.
  Measurement_Unit(Settings_Store& store, Instrument_Rules& rules, const Instrument_Options& options);

  // `groups`: the result group codes after "MEAS". The reply holds the groups in the
  // order asked; without groups it is empty (the measurement still runs).
  Meas_Outcome Measure(const std::vector<std::string>& groups);

 private:
  Meas_Setup Setup_From_Settings() const;
  // Analysis failures the frame and the analysis lengths cause.
  void Check_Analysis(Meas_Setup& setup) const;
  // Power at the input connector after the transmit path loss, dBm.
  double Input_Power_Dbm(double dut_power_dbm) const;
  void Update_Status(const Meas_Setup& setup, bool spectral_error);
  std::string Value(const std::string& path, std::size_t index = 0) const;
  double Number(const std::string& path, std::size_t index, double fallback) const;

  Settings_Store& store_;
  Instrument_Rules& rules_;
  const Instrument_Options& options_;
  std::uint32_t cycle_ = 0;
};
