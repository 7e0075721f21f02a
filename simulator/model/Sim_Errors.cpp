/*
 * Describes each error code with its class and texts, and keeps the instrument's error lists.
 * These are a short system list and a measurement list of codes, plus the latest command and
 * execution texts and one radio error text. Raise records a code and returns the event status bit
 * of its class for the caller to raise. The Take_ methods format a list as its reply and empty it.
 * A code without a table entry counts as a device error and is stored with no text.
 */
#include "simulator/model/Sim_Errors.h"

#include <algorithm>
#include <cstdio>

namespace {

// Replies always carry this many codes, padded with 0000, whatever the list holds.
constexpr std::size_t System_List_Length = 9;
constexpr std::size_t Measurement_List_Length = 10;
// The remote-control texts echo the failing unit; a trace request can be long.
constexpr std::size_t Context_Limit = 60;

// Find_Error searches this table linearly. A code missing from it gets class Device, and its
// message reply says UNKNOWN.
const std::vector<Error_Definition> error_table = {
    {Error_Code::Unknown_Command, Error_Class::Command, "Command not recognised",
     "check the spelling of the command word and of the item name"},
    {Error_Code::Parameter_Missing, Error_Class::Command, "Parameter missing",
     "the command needs more values than were sent"},
    {Error_Code::Too_Many_Parameters, Error_Class::Command, "Too many parameters",
     "the command was sent with more values than it takes"},
    {Error_Code::Query_Only, Error_Class::Command, "Item is query only",
     "the instrument reports this item but it cannot be set"},
    {Error_Code::No_Query_Form, Error_Class::Command, "Item cannot be queried",
     "this command is an action, send it without the question mark"},
    {Error_Code::Bad_Value, Error_Class::Execution, "Parameter value not valid",
     "the value is not one of the words or numbers this item accepts"},
    {Error_Code::Out_Of_Range, Error_Class::Execution, "Parameter out of range",
     "the number lies outside the limits of this item"},
    {Error_Code::Bad_Channel, Error_Class::Execution, "Measurement channel not valid",
     "this instrument has measurement channel 1 only"},
    {Error_Code::Rate_Not_In_Standard, Error_Class::Execution, "Data rate not valid for the standard",
     "802.11b takes 1, 2, 5.5 and 11 Mbit/s, 802.11a 6 to 54 Mbit/s and 802.11g both sets; 802.11n non-HT "
     "frames take the DSSS rates only in the 2.4 GHz band and not in 40 MHz duplicate frames"},
    {Error_Code::Channel_Not_In_Band, Error_Class::Execution, "Channel not valid for the standard",
     "the channel is not in the channel list of the selected standard and band, or a 40 MHz frame has no "
     "secondary channel on the side asked for"},
    {Error_Code::Length_Out_Of_Limits, Error_Class::Execution, "Packet length outside the limits",
     "the shortest and the longest packet follow the data rate, the test mode, the frame type and the "
     "measurement mode; receiver tests and ACK frames take 60 to 1500 bytes"},
    {Error_Code::Conflicting_Setting, Error_Class::Execution, "Setting conflicts with the configuration",
     "the value is not available with the other settings in force, for example network test mode with "
     "802.11n, a short preamble at 1 Mbit/s, MCS 32 outside 40 MHz duplicate frames or a low input range "
     "on an instrument without them"},
    {Error_Code::Option_Missing, Error_Class::Execution, "Option not installed",
     "this instrument has no DSSS receive filter, so the filter stays off"},
    {Error_Code::SSID_Length, Error_Class::Execution, "SSID length does not match",
     "the first value gives the number of characters of the SSID that follows, at most 32"},
    {Error_Code::Bad_Address, Error_Class::Execution, "Address not valid",
     "an IP address or subnet mask is four numbers from 0 to 255 separated by points"},
    {Error_Code::No_Network, Error_Class::Execution, "Network not available",
     "scan for networks first, then select one of the numbers the scan reported"},
    {Error_Code::Radio_Link, Error_Class::Device, "Radio link error",
     "the reference radio reported a fault, see the radio error text"},
    {Error_Code::No_Burst, Error_Class::Device, "No burst found",
     "no burst crossed the trigger level within the capture, check the DUT output and the trigger"},
    {Error_Code::Measurement_Aborted, Error_Class::Device, "Measurement aborted",
     "the measurement was stopped before it completed, results are not valid"},
    {Error_Code::Self_Test_Failed, Error_Class::Device, "Self test failed",
     "one or more hardware checks failed at power-on, contact service"},
    {Error_Code::Reference_Unlocked, Error_Class::Device, "Reference not locked",
     "the external 10 MHz reference is missing or off frequency, the internal reference is used"},
};

// Bits of the IEEE 488.2 standard event status register: 0x20 is a command error, 0x10 an
// execution error and 0x08 a device-dependent error.
std::uint8_t Event_Bit(Error_Class error_class) {
  switch (error_class) {
    case Error_Class::Command: return 0x20;
    case Error_Class::Execution: return 0x10;
    case Error_Class::Device: return 0x08;
  }
  // Reached only when a value outside the three enumerators is passed.
  return 0x08;
}

const char* Class_Word(Error_Class error_class) {
  switch (error_class) {
    case Error_Class::Command: return "COMMAND";
    case Error_Class::Execution: return "EXECUTION";
    case Error_Class::Device: return "DEVICE";
  }
  return "DEVICE";
}

// The remote-control texts travel inside one reply field delimited by "!".
std::string Field_Safe(std::string text) {
  // Commas, exclamation marks, semicolons and control characters become spaces, so the text cannot
  // split the reply into extra fields or units.
  for (char& c : text) {
    if (c == ',' || c == '!' || c == ';' || static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

std::string Codes_Text(const std::vector<std::uint16_t>& codes, std::size_t length) {
  std::string text;
  // Example: a measurement list that holds one code gives that code's four hex digits followed by
  // nine 0000 groups, 40 characters in all.
  for (std::size_t i = 0; i < length; ++i) text += Hex4(i < codes.size() ? codes[i] : 0);
  return text;
}

}  // namespace

// Upper-case and zero-padded, so every code is exactly four characters long.
std::string Hex4(std::uint16_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
  return text;
}

const std::vector<Error_Definition>& Error_Definitions() { return error_table; }

const Error_Definition* Find_Error(std::uint16_t code) {
  auto it = std::find_if(error_table.begin(), error_table.end(),
                         [code](const Error_Definition& e) { return e.code == code; });
  return it == error_table.end() ? nullptr : &*it;
}

Error_List Home_List(std::uint16_t code) {
  // Codes from 0x3000 up to 0x3FFF belong on the system list; all other codes go on the
  // measurement list.
  return code >= 0x3000 && code < 0x4000 ? Error_List::System : Error_List::Measurement;
}

std::string Error_Message_Text(const Error_Definition& error) {
  return std::string(error.summary) + ", " + error.detail;
}

std::uint8_t Error_Lists::Raise(std::uint16_t code, Error_List list, const std::string& context) {
  const Error_Definition* error = Find_Error(code);
  const Error_Class error_class = error ? error->error_class : Error_Class::Device;
  auto& codes = list == Error_List::System ? system_ : measurement_;
  const std::size_t length = list == Error_List::System ? System_List_Length : Measurement_List_Length;
  // A full list keeps its oldest entries: the first error usually explains the rest.
  if (codes.size() < length) codes.push_back(code);
  if (error && !context.empty()) {
    // Example: a unit of 100 characters is cut to its first 60 characters, followed by "...".
    const std::string shown =
        context.size() > Context_Limit ? context.substr(0, Context_Limit) + "..." : context;
    const std::string text = Field_Safe(std::string(error->summary) + ": " + shown);
    // Only command and execution errors keep a text; device errors leave both texts as they were.
    if (error_class == Error_Class::Command) command_text_ = text;
    if (error_class == Error_Class::Execution) execution_text_ = text;
  }
  return Event_Bit(error_class);
}

void Error_Lists::Set_Radio_Text(const std::string& text) { radio_text_ = text; }

std::string Error_Lists::Take_System_List() {
  std::string reply = "SYSCFG ERRLST," + Codes_Text(system_, System_List_Length);
  system_.clear();
  return reply;
}

std::string Error_Lists::Take_Measurement_List() {
  std::string reply = "MEASCFG 1,ERRLST," + Codes_Text(measurement_, Measurement_List_Length) + "!" +
                      command_text_ + "!" + execution_text_;
  measurement_.clear();
  // After a read, both texts say NO ERROR until the next error of their class.
  command_text_ = execution_text_ = "NO ERROR";
  return reply;
}

std::string Error_Lists::Take_Radio_Error() {
  // The Radio_Link code is reported only while a radio text is held. Otherwise the code field is
  // 0000 and the text is empty.
  const bool held = !radio_text_.empty();
  std::string reply = "MEASCFG 1,RADIOERR," + Hex4(held ? Error_Code::Radio_Link : 0) + "," +
                      Field_Safe(radio_text_);
  radio_text_.clear();
  return reply;
}

std::string Error_Lists::Message_Reply(std::uint16_t code) {
  const Error_Definition* error = Find_Error(code);
  // An unknown code still gets a reply in the same layout, with UNKNOWN in place of the class.
  if (!error) return "ERRMESS,1," + Hex4(code) + ",UNKNOWN,No description is available for this code";
  return "ERRMESS,1," + Hex4(code) + "," + Class_Word(error->error_class) + "," +
         Error_Message_Text(*error);
}
