#pragma once
// Settings files (.qvs): the whole test configuration as "KEY= value" lines, and
// loading one back. With an instrument connected a load sends each setting and
// reads it back, so what is in force afterwards is what the instrument accepted;
// without one it fills the record and the panel only.
//
// The keys and their spellings are a frozen file format: files written by every
// earlier release must keep loading.

#include <optional>
#include <string>
#include <vector>

// Window work a load sets off and the choices a save reads, beyond the boxes the
// settings operations show (Settings_Display). The panel implements it
// (Panel_File_Work); tests pass their own.
class Settings_File_Panel {
 public:
  virtual ~Settings_File_Panel() = default;

  // The progress window: shown with its caption, text and bar maximum, advanced by
  // one, hidden.
  virtual void Show_Progress(const std::string& caption, const std::string& text, int maximum) = 0;
  virtual void Step_Progress() = 0;
  virtual void Hide_Progress() = 0;
  virtual void Enable_Panel(bool enabled) = 0;

  // Chooses this entry of the standard list and runs its choice handler.
  virtual void Choose_Standard(const std::string& entry) = 0;
  // Both tab sets of the panel on their first tab, both device trees empty.
  virtual void Reset_Tabs_And_Trees() = 0;
  // Chooses a position of the Range list and runs its handler.
  virtual void Choose_Range(int position) = 0;
  // The network role in file words ("ADHOCCREATES", "ADHOCJOINS", "AP", "STA"):
  // what the role buttons show, and switching one on (its handler sends the role).
  virtual std::string Network_Role() = 0;
  virtual void Choose_Network_Role(const std::string& role) = 0;
  // The Tx Advanced dialog's EVM calculation method follows EVM_DSSS_Method.
  virtual void Show_EVM_DSSS_Method() = 0;
  // Writes `text` into a receiver-test box (by object name) and confirms it as
  // Enter would: true when the box took it, false when it refused it (having said
  // why), nothing when there is no such box.
  virtual std::optional<bool> Enter_Box(const std::string& box, const std::string& text) = 0;
};

class TestSetupForm;

namespace Save_Settings {

inline constexpr const char* File_Filter = "QVS (Quorvel settings)(*.qvs)";
inline constexpr const char* Save_Title = "Save settings";
inline constexpr const char* Load_Title = "Load settings";
inline constexpr const char* Warning_Title = "Load Settings Warning";
inline constexpr const char* Invalid_Text = "The stored settings are invalid";

// The file's lines, in order, from Test_Config and the panel (no line ends).
std::vector<std::string> Settings_Lines(Settings_File_Panel& panel);
// Writes the file, replacing any of that name; false (after saying why) when it
// could not be written.
bool Save_Settings_File(const std::string& path, Settings_File_Panel& panel);
// Applies a file and reports its own problems.
void Load_Settings_File(const std::string& path, Settings_File_Panel& panel);

// The File menu's two entries: the file dialog, then the file.
void MenuFileSaveSettings_Click(TestSetupForm& panel);
void MenuFileLoadSettings_Click(TestSetupForm& panel);

// The file's window work done on `panel` and on the windows it finds by name.
class Panel_File_Work : public Settings_File_Panel {
 public:
  explicit Panel_File_Work(TestSetupForm& panel) : panel_(panel) {}

  void Show_Progress(const std::string& caption, const std::string& text, int maximum) override;
  void Step_Progress() override;
  void Hide_Progress() override;
  void Enable_Panel(bool enabled) override;
  void Choose_Standard(const std::string& entry) override;
  void Reset_Tabs_And_Trees() override;
  void Choose_Range(int position) override;
  std::string Network_Role() override;
  void Choose_Network_Role(const std::string& role) override;
  void Show_EVM_DSSS_Method() override;
  std::optional<bool> Enter_Box(const std::string& box, const std::string& text) override;

 private:
  TestSetupForm& panel_;
};

}  // namespace Save_Settings
