#pragma once
// Settings files (.qvs): the whole test configuration as "KEY= value" lines, and
// loading one back. With an instrument connected a load sends each setting and
// reads it back, so what is in force afterwards is what the instrument accepted;
// without one it fills the record and the panel only.
//
// The keys and their spellings are a frozen file format: files written by every
// earlier release must keep loading.

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Window work a load sets off and the choices a save reads, beyond the boxes the
// settings operations show (Settings_Display). The panel installs these; until
// then they do nothing and a save writes the join role "STA".
struct Settings_File_Hook_Table {
  // The progress window: shown with its caption, text and bar maximum, advanced by
  // one, hidden.
  std::function<void(const std::string& caption, const std::string& text, int maximum)> Show_Progress =
      [](const std::string&, const std::string&, int) {};
  std::function<void()> Step_Progress = [] {};
  std::function<void()> Hide_Progress = [] {};
  std::function<void(bool enabled)> Enable_Panel = [](bool) {};

  // Chooses this entry of the standard list and runs its choice handler.
  std::function<void(const std::string& entry)> Choose_Standard = [](const std::string&) {};
  // Both tab sets of the panel on their first tab, both device trees empty.
  std::function<void()> Reset_Tabs_And_Trees = [] {};
  // Chooses a position of the Range list and runs its handler.
  std::function<void(int position)> Choose_Range = [](int) {};
  // The network role in file words ("ADHOCCREATES", "ADHOCJOINS", "AP", "STA"):
  // what the role buttons show, and switching one on (its handler sends the role).
  std::function<std::string()> Network_Role = [] { return std::string("STA"); };
  std::function<void(const std::string& role)> Choose_Network_Role = [](const std::string&) {};
  // The Tx Advanced dialog's EVM calculation method follows EVM_DSSS_Method.
  std::function<void()> Show_EVM_DSSS_Method = [] {};
  // Writes `text` into a receiver-test box (by object name) and confirms it as
  // Enter would: true when the box took it, false when it refused it (having said
  // why), nothing when there is no such box.
  std::function<std::optional<bool>(const std::string& box, const std::string& text)> Enter_Box =
      [](const std::string&, const std::string&) { return std::optional<bool>{}; };
};

extern Settings_File_Hook_Table Settings_File_Hooks;

class TestSetupForm;

namespace Save_Settings {

inline constexpr const char* File_Filter = "QVS (Quorvel settings)(*.qvs)";
inline constexpr const char* Save_Title = "Save settings";
inline constexpr const char* Load_Title = "Load settings";
inline constexpr const char* Warning_Title = "Load Settings Warning";
inline constexpr const char* Invalid_Text = "The stored settings are invalid";

// The file's lines, in order, from Test_Config and the panel (no line ends).
std::vector<std::string> Settings_Lines();
// Writes the file, replacing any of that name; false (after saying why) when it
// could not be written.
bool Save_Settings_File(const std::string& path);
// Applies a file and reports its own problems.
void Load_Settings_File(const std::string& path);

// The File menu's two entries: the file dialog, then the file.
void MenuFileSaveSettings_Click();
void MenuFileLoadSettings_Click();

// Fills Settings_File_Hooks from the panel (and the windows it finds by name).
void Install_Panel_Hooks(TestSetupForm* panel);

}  // namespace Save_Settings
