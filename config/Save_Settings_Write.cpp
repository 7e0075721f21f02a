// Writing a settings file, and the File menu's two entries.
#include "config/Save_Settings.h"

#include "config/Globals.h"
#include "config/Settings_Display.h"
#include "link/File_Dialog_Paths.h"
#include "link/Ui_Services.h"

#include <array>
#include <fstream>

namespace Save_Settings {
namespace {

// Gives the words the two flag keys (COUNTRY_INFO_ELEMENT_ENABLED and IPAUTO) are written with:
// true becomes "TRUE" and false becomes "FALSE".
std::string Flag_Text(bool value) { return value ? "TRUE" : "FALSE"; }

// Collects the file's lines in the order of the Add calls. The loader applies lines in file order,
// so this order is also the order in which the settings reach the instrument.
class Line_List {
 public:
  // "KEY= value": one blank after "=".
  void Add(const char* key, const std::string& value) { lines_.push_back(std::string(key) + "= " + value); }
  // Integers are written in plain decimal: Add("X", 5) gives "X= 5".
  void Add(const char* key, std::int32_t value) { Add(key, std::to_string(value)); }
  // Numbers follow the plot files' separator rule, so a file reads back wherever it goes.
  void Add(const char* key, float value) { Add(key, Globals::To_File_Decimal(Globals::User_Number_Text(value))); }
  // The keys written without the blank.
  void Add_Tight(const char* key, const std::string& value) { lines_.push_back(std::string(key) + "=" + value); }
  // Moves the lines out, so it is called once, at the end of Settings_Lines.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

// Maps the types 0 to 3 to their file words, so 2 gives "OBW". Any other value, such as -1 or 4,
// gives nullptr, and then no SPMEASTYPE line is written.
const char* Spectral_Meas_Word(std::int16_t type) {
  static constexpr std::array<const char*, 4> words{"SM", "PSD", "OBW", "CSUP"};
  return type >= 0 && type < 4 ? words[static_cast<std::size_t>(type)] : nullptr;
}

}  // namespace

// Most values come from Test_Config. RANGE_MODE, TRIGGER_EDGE and TRIGGER_SOURCE are taken from
// the text of the shown boxes, and NETWORKMODE from whichever role button on the panel is checked.
// If none is checked, "STA" is written.
std::vector<std::string> Settings_Lines(Settings_File_Panel& panel) {
  const Test_Configuration& config = Test_Config;
  Settings_Display& shown = Shown_Settings();
  // An 802.11n record writes the N_ keys and leaves out DATA_RATE; every other standard does the
  // opposite.
  const bool n = config.WLAN_Std_Code == "N";
  const bool non_ht = config.N_PPDU_Format == "NONHT";
  Line_List file;

  // WLANSTD is written first. On load, the checker takes the first WLANSTD value as the standard.
  file.Add("WLANSTD", config.WLAN_Std_Code);
  file.Add("TESTMODE", config.Test_Mode);
  if (n) {
    file.Add("N_FREQ_BAND", config.N_Freq_Band);
    file.Add("N_PPDU_FORMAT", config.N_PPDU_Format);
    file.Add("N_PPDU_TYPE", config.N_PPDU_Type);
    // The MCS index and the Tx data rate exclude each other: a NONHT format writes only the rate,
    // and any other format writes only the index.
    if (!non_ht) file.Add("N_MCS_INDEX", config.N_MCS_Index);
    file.Add("N_GUARD_INTERVAL", config.N_Guard_Interval);
    file.Add("N_PREAMBLE", config.N_Preamble);
    if (non_ht) file.Add("N_TX_DATA_RATE", config.N_Tx_Data_Rate);
  }
  std::string channel = std::to_string(config.Channel);
  // The secondary channel is added only for 802.11n, and only its sign is kept. For example,
  // channel 36 with a positive offset is written as "36,1", with a negative offset as "36,-1", and
  // with 0 as plain "36".
  if (n && config.Secondary_Channel != 0) channel += config.Secondary_Channel > 0 ? ",1" : ",-1";
  file.Add("CHANNEL", channel);
  file.Add("POWER", config.Power_Level);
  file.Add("DUTPWR", config.DUT_Power);
  file.Add_Tight("SIGGEN_MODE", config.SigGen_Mode);
  // A Meas_Mode other than 1 or 2 writes no MEAS_MODE line at all.
  if (config.Meas_Mode == 1) file.Add_Tight("MEAS_MODE", "RXMODE");
  if (config.Meas_Mode == 2) file.Add_Tight("MEAS_MODE", "TXMODE");
  file.Add("FRAME_TYPE", config.Frame_Type);
  if (!n) file.Add("DATA_RATE", config.Data_Rate);
  file.Add("NUMBER_OF_PACKETS", config.Num_Packets);
  file.Add("PACKET_LENGTH", config.Packet_Length);
  file.Add("PACKET_PREAMBLE", config.Packet_Preamble);
  file.Add("PACKET_PAYLOAD", config.Packet_Payload);
  file.Add("NETWORKMODE", panel.Network_Role());
  file.Add("PKTTYPE", config.Rx_Packet_Type);
  file.Add("MACADDR", config.DUT_MAC_Address);
  file.Add("TX_INTERVAL", config.Tx_Interval);
  file.Add("IF_INTERVAL", config.IF_Interval);
  file.Add("PL_INTERVAL", config.PL_Interval);
  file.Add("BEACON_INTERVAL", config.Beacon_Interval);
  file.Add("COUNTRY_INFO_ELEMENT_ENABLED", Flag_Text(config.Country_Info_Enabled));
  file.Add("COUNTRY_INFO_REGION", config.Country_Region);
  // Writes one COUNTRY_INFO line per band, in the order band index, first channel, power, channel
  // count. For example, band 0 starting at channel 1 with 11 channels gives "0,1,<power>,11". The
  // power follows the same separator rule as the float values.
  for (std::size_t band = 0; band < config.Country_Info.size(); ++band) {
    const Country_Band_Info& info = config.Country_Info[band];
    // The first channel comes before the power: files have always had this order.
    file.Add("COUNTRY_INFO", std::to_string(band) + "," + std::to_string(info.First_Channel) + "," +
                                 Globals::To_File_Decimal(Globals::User_Number_Text(info.Max_Tx_Power)) + "," +
                                 std::to_string(info.Number_Of_Channels));
  }
  file.Add("RATES", config.Operational_Rate_Set);
  file.Add("SSID", config.SSID);
  file.Add("PER_FIXED", config.PER_Fixed_Level);
  file.Add("PER_SEARCH_START", config.PER_Search_Start);
  file.Add("PER_SEARCH_STOP", config.PER_Search_Stop);
  file.Add("PER_SEARCH_STEP", config.PER_Search_Step);
  file.Add("PER_SEARCH_THRESHOLD", config.PER_Search_Threshold);
  file.Add("RANGE_MODE", shown.Box_Text(Box_Id::Range));
  file.Add("TRIGGER_THRESHOLD", config.Trigger_Threshold);
  file.Add("TRIGGER_EDGE", shown.Box_Text(Box_Id::Trigedge));
  file.Add("TRIGGER_SOURCE", shown.Box_Text(Box_Id::TrigSource));
  file.Add("PRE-TRIGGER", config.Capture_Pretrigger);
  file.Add("CAPTURE_WIDTH", config.Capture_Width);
  file.Add("GATE1_START_TIME", config.Gate1_Start);
  file.Add("GATE1_STOP_TIME", config.Gate1_Stop);
  file.Add("GATE2_START_TIME", config.Gate2_Start);
  file.Add("GATE2_STOP_TIME", config.Gate2_Stop);
  file.Add("AVERAGING_NUMBER", config.Averaging_Number);
  file.Add("OBW_PERCENTAGE", config.OBW_Percent);
  file.Add_Tight("SPEC_SPEED", config.Dither_Mode);
  file.Add("RFOPT", config.RF_Optimization);
  if (const char* word = Spectral_Meas_Word(config.Spectral_Meas_Type)) file.Add("SPMEASTYPE", std::string(word));
  file.Add("EVMCHIP", config.EVM_Chips);
  file.Add("EVMSYM", config.EVM_Symbols);
  file.Add("EVMCHIPCLK", config.EVM_Chip_Clock);
  file.Add("EVMSYMCLK", config.EVM_Symbol_Clock);
  file.Add("DSSSFLT", config.DSSS_Filter);
  file.Add("DSSSFLTBT", Globals::To_File_Decimal(config.DSSS_Filter_BT));
  file.Add("DSSSFLTALPHA", Globals::To_File_Decimal(config.DSSS_Filter_Alpha));
  file.Add("EVMAUTOCONFIG", config.EVM_Auto_Config);
  file.Add("PILOTTRACKING", config.Pilot_Tracking);
  file.Add("EVMCHANEST", config.Channel_Estimation);
  file.Add("EVMDSSS", config.EVM_DSSS_Method);
  file.Add("IPAUTO", Flag_Text(config.IP_Auto));
  file.Add("DUTIPADDR", config.DUT_IP_Address);
  // Address and mask share one value, joined by "#".
  file.Add("BASEMASK", config.Base_IP_Address + "#" + config.Base_Subnet_Mask);
  return file.Take();
}

// Each line ends in "\r\n", which the loader strips again when it reads the file. Binary mode
// keeps the line ends exactly as written.
bool Save_Settings_File(const std::string& path, Settings_File_Panel& panel) {
  std::string text;
  for (const std::string& line : Settings_Lines(panel)) text += line + "\r\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a write that fails only at the flush still leaves the stream
  // failed, and the save is reported as not done.
  if (file) file.close();
  if (file) return true;
  // A full disc or a read-only folder must not pass for a saved file.
  Ui().Message_Box("The settings could not be written to" "\n" + path, "Save Settings Warning", Msg_Buttons::Ok,
                   Msg_Icon::Warning);
  return false;
}

// An empty path writes nothing. Otherwise the panel is wrapped in a Panel_File_Work for the steps
// of the save.
void MenuFileSaveSettings_Click(TestSetupForm& panel) {
  const std::string path = File_Dialog_Paths::Ask_Save_Path(Save_Title, File_Kind::Settings, File_Filter);
  Panel_File_Work work(panel);
  if (!path.empty()) Save_Settings_File(path, work);
}

// Works the same way as the save entry: nothing is read when the chosen path is empty.
void MenuFileLoadSettings_Click(TestSetupForm& panel) {
  const std::string path = File_Dialog_Paths::Ask_Open_Path(Load_Title, File_Kind::Settings, File_Filter);
  Panel_File_Work work(panel);
  if (!path.empty()) Load_Settings_File(path, work);
}

}  // namespace Save_Settings
