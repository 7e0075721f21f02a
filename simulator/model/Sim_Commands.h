#pragma once
// Runs the program units of one message against the instrument state: common
// commands, "MEASCFG"/"SYSCFG" settings and queries, error lists and traces.

#include "simulator/model/Sim_Diag_Log.h"
#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Meas.h"
#include "simulator/model/Sim_Parser.h"
#include "simulator/model/Sim_Rules.h"
#include "simulator/model/Sim_Settings.h"
#include "simulator/model/Sim_Status.h"
#include "simulator/model/Sim_Types.h"

#include <string>
#include <vector>

class Command_Processor {
 public:
  // `options` must outlive the processor; its faults are read at every trace request.
  explicit Command_Processor(const Instrument_Options& options);

  // The replies of the message's queries, in order, without line ends.
  std::vector<std::string> Execute(std::string_view message);

  // Records an error and raises its event bit; `context` is the failing unit.
  void Raise_Error(std::uint16_t code, Error_List list, const std::string& context);

  Status_Model& Status() { return status_; }
  Settings_Store& Settings() { return settings_; }
  Instrument_Rules& Rules() { return rules_; }
  Error_Lists& Errors() { return errors_; }
  Diag_Log& Diagnostics_Log() { return diag_log_; }

 private:
  using Replies = std::vector<std::string>;
  using Handler = void (Command_Processor::*)(const Program_Unit&, Replies&);
  static const std::vector<std::pair<std::string, Handler>>& Handlers();

  bool No_Arguments(const Program_Unit& unit);
  bool Register_Argument(const Program_Unit& unit, long high, long* value);

  void Clear_Status(const Program_Unit& unit, Replies& replies);
  void Set_Event_Enable(const Program_Unit& unit, Replies& replies);
  void Event_Enable(const Program_Unit& unit, Replies& replies);
  void Set_Service_Enable(const Program_Unit& unit, Replies& replies);
  void Service_Enable(const Program_Unit& unit, Replies& replies);
  void Event_Register(const Program_Unit& unit, Replies& replies);
  void Status_Byte(const Program_Unit& unit, Replies& replies);
  void Operation_Complete(const Program_Unit& unit, Replies& replies);
  void Operation_Complete_Query(const Program_Unit& unit, Replies& replies);
  void Wait(const Program_Unit& unit, Replies& replies);
  void Reset(const Program_Unit& unit, Replies& replies);
  void Identify(const Program_Unit& unit, Replies& replies);
  void Self_Test(const Program_Unit& unit, Replies& replies);
  void Instrument_Status(const Program_Unit& unit, Replies& replies);
  void Set_Instrument_Enable(const Program_Unit& unit, Replies& replies);
  void Instrument_Enable(const Program_Unit& unit, Replies& replies);
  void Version_Info(const Program_Unit& unit, Replies& replies);
  void Measurement_Config(const Program_Unit& unit, Replies& replies);
  void System_Config(const Program_Unit& unit, Replies& replies);
  void Shutdown(const Program_Unit& unit, Replies& replies);
  void Diagnostics(const Program_Unit& unit, Replies& replies);
  void Preset();

  // Queries that are computed rather than stored; 0 or an Error_Code.
  std::uint16_t Measurement_Query(const Program_Unit& unit, const std::vector<std::string>& args, Replies& replies);

  const Instrument_Options& options_;
  Status_Model status_;
  Settings_Store settings_;
  Error_Lists errors_;
  Diag_Log diag_log_;
  Instrument_Rules rules_{settings_, status_, options_};
  Measurement_Unit measurement_{settings_, rules_, options_};
};
