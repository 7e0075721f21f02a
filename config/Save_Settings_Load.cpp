// Loading a settings file: the file is read and checked whole first, so a damaged
// one is refused before the instrument is preset or anything is sent; then the
// standard comes first (it decides which channels, rates and ranges exist), and
// every other line in the order of the file.
#include "config/Save_Settings.h"
#include "config/Save_Settings_Keys.h"

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace Save_Settings {
namespace {

namespace S = KR2270CSettings;

constexpr int Progress_Maximum = 65;
// Far beyond any settings file; a larger one is not one, and is not read whole.
constexpr std::streamoff Largest_File = 1 << 20;

void Warn(const std::string& text) { Ui().Message_Box(text, Warning_Title, Msg_Buttons::Ok, Msg_Icon::Warning); }

// The file's lines; nothing when it cannot be read.
std::optional<std::vector<std::string>> Read_Lines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0 || size > Largest_File) return std::nullopt;
  file.seekg(0);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (size > 0 && !file.read(text.data(), size)) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// Every step of the load that the user sees undone however the load ends.
class Load_Scope {
 public:
  explicit Load_Scope(Settings_File_Panel& panel) : panel_(panel) {
    panel_.Show_Progress("Load Settings", "Loading settings from file", Progress_Maximum);
    panel_.Enable_Panel(false);
    Ui().Push_Busy_Cursor();
  }
  ~Load_Scope() {
    Ui().Pop_Busy_Cursor();
    panel_.Enable_Panel(true);
    panel_.Hide_Progress();
  }
  Load_Scope(const Load_Scope&) = delete;
  Load_Scope& operator=(const Load_Scope&) = delete;

 private:
  Settings_File_Panel& panel_;
};

const char* Standard_Entry(const std::string& code) {
  if (code == "A") return "802.11a";
  if (code == "B") return "802.11b";
  if (code == "G") return "802.11g";
  return nullptr;
}

// The 802.11g files need a model with the OFDM receiver.
bool Model_Runs_802_11g() {
  const auto& identity = Link.Instrument_Identity;
  return identity.size() > 1 && (identity[1] == "KR2270C" || identity[1] == "KR2270B");
}

// The standard line, applied; false when the load must end (after saying why).
bool Apply_Standard(const std::string& code, bool connected, Settings_File_Panel& panel) {
  panel.Step_Progress();
  Test_Config.WLAN_Std_Code = code;
  if (connected) {
    if (code == "G" && !Model_Runs_802_11g()) {
      Warn("The stored settings (802.11g) are not compatible with\nthis instrument and will not be loaded");
      return false;
    }
    // "N" keeps only the code: the band line chooses the list entry.
    if (const char* entry = Standard_Entry(code)) {
      panel.Choose_Standard(entry);
      panel.Enable_Panel(false);
    }
  }
  panel.Step_Progress();
  return true;
}

void Finish(bool connected, Settings_File_Panel& panel) {
  Settings_Display& shown = Shown_Settings();
  if (Test_Config.Std_Index == 3)
    shown.Switch_UI_to_n();
  else
    shown.Switch_UI_to_bga();
  if (connected) {
    // The pre-trigger and the gates go last: the instrument checks the gates
    // against the capture in force.
    S::Set_Capture_Pretrigger();
    S::Get_Capture_Pretrigger();
    for (std::int32_t gate : {1, 2}) {
      S::Set_Gate(gate);
      S::Get_Gate(gate);
      panel.Step_Progress();
    }
  }
  shown.Setup_TrigSource_Dialog();
  shown.Update_Graphs();
}

}  // namespace

void Load_Settings_File(const std::string& path, Settings_File_Panel& panel) {
  const Load_Scope scope(panel);
  const auto lines = Read_Lines(path);
  const auto file = lines ? Check_Settings_Lines(*lines) : std::nullopt;
  if (!file) {
    Warn(Invalid_Text);
    return;
  }
  const bool connected = Link.Instrument_Connected;
  if (connected) {
    // Whatever the file does not hold goes back to the instrument's default.
    S::Preset_Instrument();
    Settings_Sync::Request_All_Settings();
  }
  if (!Apply_Standard(file->Standard, connected, panel)) return;

  panel.Reset_Tabs_And_Trees();
  Shown_Settings().Show_Label(Box_Id::StatusBar1_Panel_1, "Network Status: Disconnected");
  Test_Config.Network_Connected = false;

  for (const Settings_Line& line : file->Lines)
    if (Apply_Line(line, connected, panel)) panel.Step_Progress();
  Finish(connected, panel);
}

}  // namespace Save_Settings
