#pragma once
// The instrument's error lists, read after it signalled an error, and the report
// window built from them. Corrective actions and extra information come from the
// informative error-message file shipped in the program folder.

#include <string>
#include <vector>

// One line of the informative error-message file.
struct Error_Message_Entry {
  std::string Code;  // 4 hexadecimal characters, compared as text with the error lists
  std::string Text;  // kept, never shown: the instrument's own message is shown instead
  std::string Action;
  std::string Info;
};

extern std::vector<Error_Message_Entry> Error_Messages;

// The measurement error list held code 2004 (measurement aborted). The transmitter
// cycle clears it before each measurement query.
extern bool Error_2004_Seen;

// Program folder + "/KR2270x_Error.txt".
std::string Error_Messages_File();
// Replaces Error_Messages with the file's entries. A missing or short file, or a line
// with fewer than four fields, shows "The informative error messages file is
// missing"; the entries read until then stay. True when the whole file was read.
bool Load_Error_Messages();

// Everything the report window shows. Texts use "\n" between lines.
struct Error_Report {
  static constexpr const char* No_Error = "NO ERROR";

  std::string Meas_Synopsis;
  std::string Meas_Action;
  std::string Meas_Info;
  std::string Sys_Synopsis;
  std::string Sys_Action;
  std::string Sys_Info;
  std::string Command_Error = No_Error;
  std::string Execution_Error = No_Error;

  // Nothing to report: the window is not shown at all.
  bool Empty() const;
  // Tab 0 measurement, 1 system, 2 remote control errors.
  bool Tab_Enabled(int tab) const;
  // The first tab with content (0 when there is none).
  int First_Tab() const;
};

// Clears the instrument, then reads its system and measurement error lists, the
// message of every listed code, the radio error text when the radio link failed,
// and looks each code up in Error_Messages. Sets Error_2004_Seen.
Error_Report Build_Error_Report();

// When an instrument is connected: builds the report and shows it in frmError
// modally. False when there was nothing to show (or a report is already up);
// another failure is shown in a message box.
bool Show_Instrument_Errors();
