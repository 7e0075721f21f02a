/*
 * Executes one message unit by unit. Each unit's header is looked up in a fixed table of
 * member-function handlers, and the handler checks its arguments, acts on the status model,
 * settings store, rules or error lists, and appends any reply. Argument faults and unknown headers
 * are recorded through Raise_Error, which stores the code in an error list and raises the matching
 * event bit, and execution then continues with the next unit. MEASCFG units must name channel 1
 * and are split into computed queries, rule answers and stored settings. SYSCFG units work the
 * same way on the system group, and a stored RST presets the instrument.
 */
#include "simulator/model/Sim_Commands.h"

#include "simulator/model/Sim_Traces.h"

#include <algorithm>
#include <cmath>

namespace {

// Board revisions and versions after the identity fields of "Versinfo?".
const char* const version_details[] = {
    "C", "2.1", "1.4", "3.0", "B", "5.12", "1.07", "1.02", "11.20", "D", "2.3", "A", "1.9", "4.1.2", "2.7.0",
};

// Copies the arguments from index `from` on. An index at or past the end gives an empty list
// instead of an invalid iterator, so a unit holding only its channel number yields no item
// arguments.
std::vector<std::string> Tail(const std::vector<std::string>& args, std::size_t from) {
  return from >= args.size() ? std::vector<std::string>{} : std::vector(args.begin() + static_cast<long>(from), args.end());
}

}  // namespace

Command_Processor::Command_Processor(const Instrument_Options& options) : options_(options) {
  settings_.Set_Behaviour(&rules_);
}

// Restores the settings and then the rules' own state; both *RST and a SYSCFG that stores RST come
// here.
void Command_Processor::Preset() {
  settings_.Reset(true);
  rules_.Reset();
}

// Built once on first use; lookup is a linear search by exact header text. A query and its setting
// form may share one handler, which tells them apart with Is_Query.
const std::vector<std::pair<std::string, Command_Processor::Handler>>& Command_Processor::Handlers() {
  static const std::vector<std::pair<std::string, Handler>> handlers = {
      {"*CLS", &Command_Processor::Clear_Status},
      {"*ESE", &Command_Processor::Set_Event_Enable},
      {"*ESE?", &Command_Processor::Event_Enable},
      {"*SRE", &Command_Processor::Set_Service_Enable},
      {"*SRE?", &Command_Processor::Service_Enable},
      {"*ESR?", &Command_Processor::Event_Register},
      {"*STB?", &Command_Processor::Status_Byte},
      {"*OPC", &Command_Processor::Operation_Complete},
      {"*OPC?", &Command_Processor::Operation_Complete_Query},
      {"*WAI", &Command_Processor::Wait},
      {"*RST", &Command_Processor::Reset},
      {"*IDN?", &Command_Processor::Identify},
      {"*TST?", &Command_Processor::Self_Test},
      {"*INS?", &Command_Processor::Instrument_Status},
      {"*INE", &Command_Processor::Set_Instrument_Enable},
      {"*INE?", &Command_Processor::Instrument_Enable},
      {"VERSINFO?", &Command_Processor::Version_Info},
      {"MEASCFG", &Command_Processor::Measurement_Config},
      {"MEASCFG?", &Command_Processor::Measurement_Config},
      {"SYSCFG", &Command_Processor::System_Config},
      {"SYSCFG?", &Command_Processor::System_Config},
      {"SHUTDOWN", &Command_Processor::Shutdown},
      {"DIAG", &Command_Processor::Diagnostics},
  };
  return handlers;
}

std::vector<std::string> Command_Processor::Execute(std::string_view message) {
  Replies replies;
  // Later units still run after an error, as the instrument does: a command that
  // ends in ";*OPC" reports completion together with the error bits.
  for (const Program_Unit& unit : Split_Program_Message(message)) {
    auto handler = std::ranges::find_if(Handlers(), [&](const auto& entry) { return entry.first == unit.header; });
    if (handler == Handlers().end()) {
      // An unknown header is reported on the measurement list, with the whole unit text as
      // context.
      Raise_Error(Error_Code::Unknown_Command, Error_List::Measurement, unit.text);
      continue;
    }
    (this->*handler->second)(unit, replies);
  }
  return replies;
}

void Command_Processor::Raise_Error(std::uint16_t code, Error_List list, const std::string& context) {
  status_.Raise_Event(errors_.Raise(code, list, context));
}

// Any argument at all raises Too_Many_Parameters, and the calling handler then does nothing.
bool Command_Processor::No_Arguments(const Program_Unit& unit) {
  if (unit.args.empty()) return true;
  Raise_Error(Error_Code::Too_Many_Parameters, Error_List::Measurement, unit.text);
  return false;
}

bool Command_Processor::Register_Argument(const Program_Unit& unit, long high, long* value) {
  std::uint16_t error = 0;
  double number = 0;
  if (unit.args.empty()) error = Error_Code::Parameter_Missing;
  else if (unit.args.size() > 1) error = Error_Code::Too_Many_Parameters;
  else if (!Parse_Number(unit.args[0], &number)) error = Error_Code::Bad_Value;
  else if (number < -0.5 || number >= high + 0.5) error = Error_Code::Out_Of_Range;
  if (error) {
    Raise_Error(error, Error_List::Measurement, unit.text);
    return false;
  }
  *value = std::lround(number);
  return true;
}

void Command_Processor::Clear_Status(const Program_Unit& unit, Replies&) {
  // The error lists survive: the controller puts "*CLS" ahead of every query,
  // including the ones that read those lists.
  if (No_Arguments(unit)) status_.Clear_Events();
}

void Command_Processor::Set_Event_Enable(const Program_Unit& unit, Replies&) {
  long mask = 0;
  if (Register_Argument(unit, 255, &mask)) status_.Set_Event_Enable(static_cast<std::uint8_t>(mask));
}

void Command_Processor::Event_Enable(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) replies.push_back(std::to_string(status_.Event_Enable()));
}

void Command_Processor::Set_Service_Enable(const Program_Unit& unit, Replies&) {
  long mask = 0;
  if (Register_Argument(unit, 255, &mask)) status_.Set_Service_Enable(static_cast<std::uint8_t>(mask));
}

void Command_Processor::Service_Enable(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) replies.push_back(std::to_string(status_.Service_Enable()));
}

void Command_Processor::Event_Register(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) replies.push_back(std::to_string(status_.Take_Event_Register()));
}

void Command_Processor::Status_Byte(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) replies.push_back(std::to_string(status_.Status_Byte()));
}

void Command_Processor::Operation_Complete(const Program_Unit& unit, Replies&) {
  // Every operation finishes before the next unit runs, so completion is immediate.
  if (No_Arguments(unit)) status_.Raise_Event(Event_Bit::Operation_Complete);
}

void Command_Processor::Operation_Complete_Query(const Program_Unit& unit, Replies& replies) {
  // Always answers 1, for the same reason that *OPC completes at once.
  if (No_Arguments(unit)) replies.push_back("1");
}

// Only checks its arguments; nothing is ever pending to wait for.
void Command_Processor::Wait(const Program_Unit& unit, Replies&) { No_Arguments(unit); }

void Command_Processor::Reset(const Program_Unit& unit, Replies&) {
  if (No_Arguments(unit)) Preset();
}

void Command_Processor::Identify(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) {
    replies.push_back(options_.maker + "," + options_.model + "," + options_.serial + "," + options_.firmware);
  }
}

void Command_Processor::Self_Test(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) replies.push_back(std::to_string(options_.self_test_bits));
}

void Command_Processor::Instrument_Status(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) replies.push_back(std::to_string(status_.Instrument_Status()));
}

void Command_Processor::Set_Instrument_Enable(const Program_Unit& unit, Replies&) {
  long mask = 0;
  // The instrument enable mask is 16 bits wide, so its limit is 65535 instead of the 255 used by
  // *ESE and *SRE.
  if (Register_Argument(unit, 65535, &mask)) status_.Set_Instrument_Enable(static_cast<std::uint16_t>(mask));
}

void Command_Processor::Instrument_Enable(const Program_Unit& unit, Replies& replies) {
  if (No_Arguments(unit)) replies.push_back(std::to_string(status_.Instrument_Enable()));
}

// Gives the four identity fields of *IDN? followed by each entry of the version table, all
// separated by commas.
void Command_Processor::Version_Info(const Program_Unit& unit, Replies& replies) {
  if (!No_Arguments(unit)) return;
  std::string reply = options_.maker + "," + options_.model + "," + options_.serial + "," + options_.firmware;
  for (const char* detail : version_details) reply += std::string(",") + detail;
  replies.push_back(reply);
}

void Command_Processor::Shutdown(const Program_Unit& unit, Replies&) {
  // The settings live in memory only; there is nothing to save.
  No_Arguments(unit);
}

void Command_Processor::Diagnostics(const Program_Unit& unit, Replies& replies) {
  // The log returns 0 on success and appends its own reply. Any nonzero code is raised on the
  // measurement list, with the unit as context.
  if (std::uint16_t error = diag_log_.Execute(unit.args, &replies))
    Raise_Error(error, Error_List::Measurement, unit.text);
}

// The first argument must parse as the integer 1; everything after it is the item and its values.
// Errors from all three paths are raised on the measurement list.
void Command_Processor::Measurement_Config(const Program_Unit& unit, Replies& replies) {
  std::uint16_t error = 0;
  long channel = 0;
  if (unit.args.empty()) error = Error_Code::Parameter_Missing;
  else if (!Parse_Integer(unit.args[0], &channel) || channel != 1) error = Error_Code::Bad_Channel;
  else if (unit.Is_Query()) error = Measurement_Query(unit, Tail(unit.args, 1), replies);
  else error = settings_.Set(Config_Group::Measurement, Tail(unit.args, 1)).error;
  if (error) Raise_Error(error, Error_List::Measurement, unit.text);
}

// Tries the computed items in a fixed order. RDPROF builds a trace from the setup the rules
// derive, with the binary-block faults applied. MEAS may give an error and a reply together.
// ERRMESS describes one hex code, and ERRLST and RADIOERR read their lists and empty them. Any
// other item is offered to the rules first and is read from the settings store only when the rules
// do not answer it.
std::uint16_t Command_Processor::Measurement_Query(const Program_Unit& unit, const std::vector<std::string>& args,
                                                   Replies& replies) {
  const std::string item = args.empty() ? std::string() : Upper(args[0]);
  if (item == "RDPROF") {
    const Signal_Model::Signal_Setup setup = rules_.Signal();
    std::string reply;
    const Block_Faults faults{options_.faults.nan_in_binary, options_.faults.bad_binary_header};
    const std::uint16_t error = Trace_Reply(Tail(args, 1), setup, faults, &reply);
    if (!error) replies.push_back(std::move(reply));
    return error;
  }
  if (item == "MEAS") {
    Meas_Outcome outcome = measurement_.Measure(Tail(args, 1));
    if (outcome.reply) replies.push_back(std::move(*outcome.reply));
    return outcome.error;
  }
  if (item == "ERRMESS") {
    long code = 0;
    if (args.size() < 2) return Error_Code::Parameter_Missing;
    if (args.size() > 2) return Error_Code::Too_Many_Parameters;
    // The code is read as hex, so "3001" means 0x3001; a value that is not hex or lies outside
    // 0..FFFF is Bad_Value.
    if (!Parse_Hex(args[1], &code) || code < 0 || code > 0xFFFF) return Error_Code::Bad_Value;
    replies.push_back(Error_Lists::Message_Reply(static_cast<std::uint16_t>(code)));
    return 0;
  }
  if (item == "ERRLST" || item == "RADIOERR") {
    if (args.size() > 1) return Error_Code::Too_Many_Parameters;
    replies.push_back(item == "ERRLST" ? errors_.Take_Measurement_List() : errors_.Take_Radio_Error());
    return 0;
  }
  std::string reply;
  std::uint16_t error = 0;
  if (!rules_.Answer(Config_Group::Measurement, args, &reply, &error)) {
    error = settings_.Query(Config_Group::Measurement, args, &reply).error;
  }
  // A reply is added only when there is no error, so a failed query adds nothing to the replies.
  if (!error) replies.push_back(std::move(reply));
  return error;
}

void Command_Processor::System_Config(const Program_Unit& unit, Replies& replies) {
  std::uint16_t error = 0;
  // SYSCFG? ERRLST is answered before the rules and the store are asked, because the system error
  // list is kept by the error lists and not stored as a setting.
  if (unit.Is_Query() && !unit.args.empty() && Upper(unit.args[0]) == "ERRLST") {
    if (unit.args.size() > 1) error = Error_Code::Too_Many_Parameters;
    else replies.push_back(errors_.Take_System_List());
  } else if (unit.Is_Query()) {
    std::string reply;
    if (!rules_.Answer(Config_Group::System, unit.args, &reply, &error)) {
      error = settings_.Query(Config_Group::System, unit.args, &reply).error;
    }
    if (!error) replies.push_back(std::move(reply));
  } else {
    const Store_Result result = settings_.Set(Config_Group::System, unit.args);
    error = result.error;
    // The preset runs only after the store has accepted the unit without error.
    if (!error && result.path == "RST") Preset();
  }
  // Unlike MEASCFG errors, SYSCFG errors go to the system list.
  if (error) Raise_Error(error, Error_List::System, unit.text);
}
