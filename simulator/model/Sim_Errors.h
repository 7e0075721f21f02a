#pragma once
// The instrument's error codes and the lists the controller reads after an error.
// The code table is the single source: the shipped error-message file must carry
// the same codes, so it is exposed for listing.

#include <cstdint>
#include <string>
#include <vector>

enum class Error_Class { Command, Execution, Device };

struct Error_Definition {
  std::uint16_t code;
  Error_Class error_class;
  const char* summary;  // short, no commas: it also heads the remote-control texts
  const char* detail;   // the rest of the message text
};

namespace Error_Code {
constexpr std::uint16_t Unknown_Command = 0x1001;
constexpr std::uint16_t Parameter_Missing = 0x1002;
constexpr std::uint16_t Too_Many_Parameters = 0x1003;
constexpr std::uint16_t Query_Only = 0x1004;
constexpr std::uint16_t No_Query_Form = 0x1005;
constexpr std::uint16_t Bad_Value = 0x1011;
constexpr std::uint16_t Out_Of_Range = 0x1012;
constexpr std::uint16_t Bad_Channel = 0x1013;
constexpr std::uint16_t Rate_Not_In_Standard = 0x1014;
constexpr std::uint16_t Channel_Not_In_Band = 0x1015;
constexpr std::uint16_t Length_Out_Of_Limits = 0x1016;
constexpr std::uint16_t Conflicting_Setting = 0x1017;
constexpr std::uint16_t Option_Missing = 0x1018;
constexpr std::uint16_t SSID_Length = 0x1019;
constexpr std::uint16_t Bad_Address = 0x101A;
constexpr std::uint16_t No_Network = 0x101B;
constexpr std::uint16_t Radio_Link = 0x120D;
constexpr std::uint16_t No_Burst = 0x2001;
constexpr std::uint16_t Measurement_Aborted = 0x2004;
constexpr std::uint16_t Self_Test_Failed = 0x3001;
constexpr std::uint16_t Reference_Unlocked = 0x3002;
}  // namespace Error_Code

const std::vector<Error_Definition>& Error_Definitions();
const Error_Definition* Find_Error(std::uint16_t code);
// Summary and detail joined: the text "MEASCFG? 1,ERRMESS" reports.
std::string Error_Message_Text(const Error_Definition& error);

// Which list an error lands in: errors in system-settings commands go to the system
// list ("SYSCFG? ERRLST"), other command errors to the measurement list. Errors the
// instrument raises on its own land by their code: 1xxx remote control, 2xxx
// measurement, 3xxx system.
enum class Error_List { Measurement, System };
Error_List Home_List(std::uint16_t code);

class Error_Lists {
 public:
  // Records the error and returns the standard event register bit it raises.
  // `context` is the program unit that failed (empty for device errors).
  std::uint8_t Raise(std::uint16_t code, Error_List list, const std::string& context);
  void Set_Radio_Text(const std::string& text);

  // Reply texts of the error queries. Reading a list empties it, so a report shows
  // only what happened since the previous one.
  std::string Take_System_List();       // "SYSCFG ERRLST,<9 codes>"
  std::string Take_Measurement_List();  // "MEASCFG 1,ERRLST,<10 codes>!<command>!<execution>"
  std::string Take_Radio_Error();       // "MEASCFG 1,RADIOERR,<code>,<text>"
  static std::string Message_Reply(std::uint16_t code);  // "ERRMESS,1,<code>,<class>,<text>"

 private:
  std::vector<std::uint16_t> system_;
  std::vector<std::uint16_t> measurement_;
  std::string command_text_ = "NO ERROR";
  std::string execution_text_ = "NO ERROR";
  std::string radio_text_;
};

std::string Hex4(std::uint16_t code);
