/*
 * Builds an instrument error report by querying the system and measurement error lists. Each
 * listed code becomes the instrument's own message plus an action and information taken from a
 * table loaded from a shipped text file. Load_Error_Messages fills the global table that
 * Find_Entry searches, so reports carry actions and information only after it has run.
 * Show_Instrument_Errors clears the device, reads both lists and shows the result in an error
 * window, and it refuses to run again while its dialog is open. A code list is a string of
 * four-digit hex groups read as signed 16-bit numbers.
 */
#include "link/Instrument_Errors.h"

#include "link/GPIB_utils.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/Wire_Format.h"
#include "link/frmError.h"
#include "platform/Folders.h"

#include <QApplication>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

// Filled by Load_Error_Messages in file order; Find_Entry returns the first entry with a matching
// code.
std::vector<Error_Message_Entry> Error_Messages;
// Set once code 0x2004 appears in a measurement list; nothing here clears it.
bool Error_2004_Seen = false;

namespace {

using namespace std::chrono_literals;

// System lists carry 9 groups and measurement lists 10, each 4 hex digits wide, so the fallbacks
// are 36 and 40 zeros.
constexpr std::size_t System_Codes = 9;
constexpr std::size_t Measurement_Codes = 10;
constexpr std::size_t Group_Width = 4;
constexpr int Radio_Link_Error = 0x120D;
constexpr int Measurement_Aborted = 0x2004;
constexpr std::chrono::seconds Error_Query_Timeout = 20s;

// Every query goes to board 0 at the connected address with a 20 s timeout, and only an Ok result
// counts as success.
bool Query(const std::string& command, std::vector<std::string>& reply) {
  int last_index = 0;
  return GPIB_utils::Query_Instrument(0, Link.GPIB_Address, command, reply, last_index, Error_Query_Timeout,
                                      GPIB_utils::Mode_Read_At_Once) == Query_Result::Ok;
}

std::string Field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

std::string Without_Trailing_Line_Ends(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A group reads as a 16-bit signed number, so 8000 and above are negative and skipped.
int Group_Number(std::string_view group) {
  // from_chars stops at the first non-hex character and leaves 0 for an empty group: "120D" gives
  // 4621, "FFFF" gives -1 and "" gives 0.
  unsigned value = 0;
  std::from_chars(group.data(), group.data() + group.size(), value, 16);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

const Error_Message_Entry* Find_Entry(const std::string& code) {
  for (const Error_Message_Entry& entry : Error_Messages)
    if (entry.Code == code) return &entry;
  return nullptr;
}

// Calls `each(group, number)` for every listed code above 0, in list order.
template <class Each>
void For_Each_Code(const std::string& codes, std::size_t count, Each each) {
  // A list shorter than count yields empty groups for the missing positions, which read as 0 and
  // are skipped.
  for (std::size_t i = 0; i < count; ++i) {
    const std::string group = i * Group_Width < codes.size() ? codes.substr(i * Group_Width, Group_Width) : "";
    const int number = Group_Number(group);
    if (number > 0) each(group, number);
  }
}

// The instrument's own message for a code, as a synopsis line ("" when unreadable).
std::string Synopsis_Line(const std::string& group, int number) {
  // The code goes without leading zeros, so number 4621 asks for MEASCFG? 1,ERRMESS,120D; the
  // message is the fifth reply field.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(number));
  std::vector<std::string> reply;
  if (!Query(std::string("MEASCFG? 1,ERRMESS,") + hex, reply)) return {};
  return group + ": " + Field(reply, 4) + "\n";
}

void Read_System_Errors(Error_Report& report) {
  std::vector<std::string> reply;
  // The codes are the second reply field; a failed query falls back to all zeros, so no codes are
  // reported.
  const std::string codes = Query("SYSCFG? ERRLST", reply) ? Field(reply, 1) : std::string(36, '0');
  std::string synopsis;
  For_Each_Code(codes, System_Codes, [&](const std::string& group, int number) {
    synopsis += Synopsis_Line(group, number);
    // Each matching code overwrites both values, so the last listed code with a table entry
    // decides them.
    if (const Error_Message_Entry* entry = Find_Entry(group)) {
      report.Sys_Action = entry->Action;
      report.Sys_Info = entry->Info;
    }
  });
  report.Sys_Synopsis = Without_Trailing_Line_Ends(synopsis);
}

void Read_Measurement_Errors(Error_Report& report) {
  std::vector<std::string> reply;
  std::string codes(40, '0');
  if (Query("MEASCFG? 1,ERRLST", reply)) {
    // The third reply field holds the codes, the command error and the execution error separated
    // by '!'; missing parts stay at No_Error.
    const std::vector<std::string> parts = Wire::Split(Field(reply, 2), '!');
    codes = parts[0];
    report.Command_Error = parts.size() > 1 ? parts[1] : Error_Report::No_Error;
    report.Execution_Error = parts.size() > 2 ? parts[2] : Error_Report::No_Error;
  }
  std::string synopsis;
  // The radio text heads the information box; keeping it apart means a radio error
  // listed after other codes does not wipe their information out.
  std::string radio_line;
  std::string table_info;
  For_Each_Code(codes, Measurement_Codes, [&](const std::string& group, int number) {
    synopsis += Synopsis_Line(group, number);
    if (number == Radio_Link_Error) {
      std::vector<std::string> radio;
      if (Query("MEASCFG? 1,RADIOERR", radio)) {
        const std::string text = Field(radio, 3);
        radio_line = "RADIOERR: " + (text.empty() ? std::string("No additional information available.") : text);
      }
    }
    if (number == Measurement_Aborted) Error_2004_Seen = true;
    // The action is the last match's, while the information of every match is joined line by line.
    if (const Error_Message_Entry* entry = Find_Entry(group)) {
      report.Meas_Action = entry->Action;
      if (!table_info.empty()) table_info += "\n";
      table_info += entry->Info;
    }
  });
  report.Meas_Synopsis = Without_Trailing_Line_Ends(synopsis);
  // The radio line comes first, with a line feed between the two parts only when both have text.
  report.Meas_Info = radio_line + (!radio_line.empty() && !table_info.empty() ? "\n" : "") + table_info;
}

void Show_Missing_File() {
  Ui().Message_Box("The informative error messages file is missing", "KR2270x_Error.txt", Msg_Buttons::Ok,
                   Msg_Icon::Warning);
}

}  // namespace

// Show_Instrument_Errors shows no window for an empty report.
bool Error_Report::Empty() const {
  return Meas_Synopsis.empty() && Sys_Synopsis.empty() && Command_Error == No_Error && Execution_Error == No_Error;
}

// Tab 0 is measurement, 1 system and 2 command and execution errors; any other number is disabled.
bool Error_Report::Tab_Enabled(int tab) const {
  switch (tab) {
    case 0: return !Meas_Synopsis.empty();
    case 1: return !Sys_Synopsis.empty();
    case 2: return Command_Error != No_Error || Execution_Error != No_Error;
    default: return false;
  }
}

int Error_Report::First_Tab() const {
  for (int tab = 0; tab < 3; ++tab)
    if (Tab_Enabled(tab)) return tab;
  // Falls back to tab 0 when no tab has content.
  return 0;
}

std::string Error_Messages_File() { return platform::Shipped_File("KR2270x_Error.txt"); }

bool Load_Error_Messages() {
  Error_Messages.clear();
  const std::string path = Error_Messages_File();
  // The path's bytes are read as UTF-8 when building the filesystem path.
  std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())));
  std::string line;
  // Drops a trailing carriage return, so files with CRLF line ends parse the same.
  const auto next_line = [&] {
    if (!std::getline(file, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  // The first line is the entry count; the second is read and discarded; then come count lines of
  // fields separated by ';', split into at most four fields.
  if (!next_line()) {
    Show_Missing_File();
    return false;
  }
  const std::string count_text = Wire::Trim_Blanks(line);
  std::size_t count = 0;
  const auto parsed = std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  if (parsed.ec != std::errc() || !next_line()) {
    Show_Missing_File();
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    // The information text may hold semicolons of its own.
    const std::vector<std::string> fields = next_line() ? Wire::Split(line, ';', 4) : std::vector<std::string>{};
    // A missing line or one with fewer than four fields stops loading; the entries read so far
    // stay in the table.
    if (fields.size() < 4) {
      Show_Missing_File();
      return false;
    }
    Error_Messages.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return true;
}

Error_Report Build_Error_Report() {
  Error_Report report;
  // The device is cleared before the lists are queried; system errors are read before measurement
  // errors.
  GPIB_utils::Clear_Device();
  Read_System_Errors(report);
  Read_Measurement_Errors(report);
  return report;
}

bool Show_Instrument_Errors() {
  // Without a connection it returns true without reading or showing anything.
  if (!Link.Instrument_Connected) return true;
  // A lost instrument has no lists to read; its loss is reported on its own.
  if (Link_Loss.Lost) return false;
  // The dialog's event loop may run a query whose failure would report again.
  static bool showing = false;
  if (showing) return false;
  showing = true;
  // Resets the flag on every exit, including early returns and exceptions.
  struct Reset {
    ~Reset() { showing = false; }
  } reset;
  try {
    const Error_Report report = Build_Error_Report();
    if (report.Empty()) return false;
    frmError window(report, QApplication::activeWindow());
    Ui().Run_Dialog(window);
    return true;
  } catch (const std::exception& failure) {
    Ui().Message_Box(failure.what(), "Instrument Error Report", Msg_Buttons::Ok, Msg_Icon::Warning);
    return false;
  }
}
