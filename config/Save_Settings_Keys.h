#pragma once
// The settings file's keys as the loader reads them: what each value must look
// like, and what each one does to the record, the panel and the instrument.
// Shared by the Save_Settings source files only.

#include <optional>
#include <string>
#include <vector>

class Settings_File_Panel;

namespace Save_Settings {

// One "KEY= value" line: the key before the first "=", the value up to a second
// one, both without the blanks around them.
struct Settings_Line {
  std::string Key;
  std::string Value;
};

struct Checked_File {
  std::string Standard;  // the first WLANSTD value: "A", "B", "G" or "N"
  std::vector<Settings_Line> Lines;
};

// The file's lines split and checked: nothing when a line has no "=", a value the
// record stores as a number does not read as one in the user's form, or the file
// names no known standard. Blank lines are passed over.
std::optional<Checked_File> Check_Settings_Lines(const std::vector<std::string>& lines);

// Applies one line; true when it counts on the progress bar. Lines of keys the
// file format does not know, and the 802.11n keys outside an 802.11n load, do
// nothing.
bool Apply_Line(const Settings_Line& line, bool connected, Settings_File_Panel& panel);

}  // namespace Save_Settings
