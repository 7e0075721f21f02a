// One row per key of the settings file: the form its value takes and what loading
// it does, with an instrument connected (send, then read back, so the record and
// the panel show what the instrument accepted) and without one.
#include "config/Save_Settings_Keys.h"

#include "config/Command_Values.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Save_Settings.h"
#include "config/Settings_Display.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

namespace Save_Settings {
namespace {

namespace S = KR2270CSettings;

// Strips spaces and tabs from both ends, so "  ab \t" gives "ab"; a text made only of them gives
// an empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Always returns at least one part, each trimmed: "a, ,b" gives "a", "", "b", and an empty text
// gives one empty part. The rules below rely on this to size-check values before indexing.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(Trim(std::string_view(text).substr(start, at - start)));
  parts.push_back(Trim(std::string_view(text).substr(start)));
  return parts;
}

// A number with the user's separator, a point or a comma: files saved in one
// locale are loaded in another.
std::optional<double> Number_Of(const std::string& text) {
  // The value is trimmed first because from_chars accepts no leading blanks. After any comma
  // becomes a point, "+1,5" turns into "1.5" once the plus is dropped, since from_chars rejects a
  // leading '+'.
  std::string wire = Globals::To_Wire_Decimal(Trim(text));
  std::replace(wire.begin(), wire.end(), ',', '.');
  if (!wire.empty() && wire.front() == '+') wire.erase(0, 1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(wire.data(), wire.data() + wire.size(), value);
  // Rejects the whole value if anything follows the number, so "12dB" fails. It also rejects "inf"
  // and "nan", which from_chars would otherwise accept.
  if (wire.empty() || error != std::errc() || end != wire.data() + wire.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Rounds to the nearest whole number in the default rounding mode, so "3.7" gives 4 and "2.5"
// gives 2. Values beyond the int32 range count as not whole, so an integer field never takes a
// wrapped value.
std::optional<std::int32_t> Whole_Of(const std::string& text) {
  const auto number = Number_Of(text);
  if (!number) return std::nullopt;
  const double rounded = std::nearbyint(*number);
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

// A value that holds one number, with the user's separator whichever it was saved
// with: the panel's boxes and the commands take the user's form.
std::string In_User_Form(const std::string& text) {
  // Turns a value saved with either separator into point form, then into the user's form, so "1,5"
  // and "1.5" both reach the boxes as the user writes a decimal.
  std::string wire = Globals::To_Wire_Decimal(text);
  std::replace(wire.begin(), wire.end(), ',', '.');
  return Globals::To_User_Decimal(wire);
}

// Only called for values Check_Settings_Lines has let through.
std::int32_t Whole(const std::string& text) { return Whole_Of(text).value_or(0); }
// The zero fallbacks are never reached for a checked line, because Value_Fits has already parsed
// the same text.
float Number(const std::string& text) { return static_cast<float>(Number_Of(text).value_or(0.0)); }

// Each key's row names one of these forms. Value_Fits checks a value against it, and
// Check_Settings_Lines rewrites Number and Whole values into the user's form.
enum class Form {
  Shown_Only,  // a list entry the panel matches; never sent as it stands
  Word,        // an instrument word or list entry (Command_Values::Is_Word)
  One_Of,      // one of the row's words, in any case, or nothing
  Free_Text,   // text sent with its length (the SSID)
  MAC_Address,
  IP_Address,
  Country_Code,
  Whole,       // an integer field
  Number,      // a non-integer field
  Channel,     // channel, or channel "," offset
  Address_Mask,  // address "#" mask
  Country,     // band "," first channel "," power "," channels; other shapes are ignored
};

// A COUNTRY_INFO value's parts: band, first channel, power, channels. Files saved
// where the comma is the decimal separator split a fractional power in two.
std::vector<std::string> Country_Parts(const std::string& value) {
  // A comma-decimal file writes a power of 17,5 as "17,5", so "1,36,17,5,8" splits into five parts
  // and is rejoined as "1", "36", "17.5", "8". Other part counts are left as they are.
  auto parts = Split(value, ',');
  if (parts.size() == 5) {
    parts[2] += "." + parts[3];
    parts.erase(parts.begin() + 3);
  }
  return parts;
}

// A COUNTRY_INFO line the loader uses: four parts and a band 0..3.
std::optional<std::int32_t> Country_Band(const std::vector<std::string>& parts) {
  // Any shape other than four parts, or a band outside 0..3, gives nothing. Validation then lets
  // the line through, and Apply_Country_Info skips it.
  if (parts.size() != 4) return std::nullopt;
  const auto band = Whole_Of(parts[0]);
  if (!band || *band < 0 || *band > 3) return std::nullopt;
  return band;
}

// Letters are compared without regard to case. The four-iterator std::equal also requires equal
// lengths, so "LONG" never matches "LONGER".
bool Same_Word(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// What the value of a key may be; a row of words is Form::One_Of.
struct Value_Rule {
  // This implicit conversion lets a row write a Form directly, as in {Form::Number, ...}.
  Value_Rule(Form form) : Value_Form(form) {}  // NOLINT(google-explicit-constructor): rows read as forms
  // A braced list of words makes the rule One_Of. The views point at string literals, which live
  // for the whole program.
  Value_Rule(std::initializer_list<std::string_view> words) : Value_Form(Form::One_Of), Words(words) {}
  Form Value_Form;
  std::vector<std::string_view> Words;
};

// Returns false for any value that would make the whole file invalid. Check_Settings_Lines calls
// it only for keys that have a row.
bool Value_Fits(const Value_Rule& rule, const std::string& value) {
  namespace V = Command_Values;
  switch (rule.Value_Form) {
    // Shown_Only values are matched later against the panel's own list entries, so any text passes
    // here.
    case Form::Shown_Only: return true;
    case Form::Word: return V::Is_Word(value);
    case Form::One_Of:
      // An empty value passes a One_Of rule. Each Apply function then decides what an empty value
      // does, often by matching no branch.
      return value.empty() ||
             std::any_of(rule.Words.begin(), rule.Words.end(), [&](std::string_view word) { return Same_Word(word, value); });
    case Form::Free_Text: return V::Is_Free_Text(value, V::Length::Carried);
    case Form::MAC_Address: return V::Is_MAC_Address(value);
    case Form::IP_Address: return V::Is_IP_Address(value);
    case Form::Country_Code: return V::Is_Country_Code(value);
    case Form::Whole: return Whole_Of(value).has_value();
    case Form::Number: return Number_Of(value).has_value();
    case Form::Channel: {
      // A Channel value holds one or two parts, each whole: "36" and "36,-1" pass. "36,1,2" fails,
      // and an empty value fails because its single empty part is not a number.
      const auto parts = Split(value, ',');
      if (parts.size() > 2) return false;
      for (const std::string& part : parts)
        if (!Whole_Of(part)) return false;
      return true;
    }
    case Form::Address_Mask: {
      const auto parts = Split(value, '#');
      return parts.size() == 2 && V::Is_IP_Address(parts[0]) && V::Is_IP_Address(parts[1]);
    }
    case Form::Country: {
      const auto parts = Country_Parts(value);
      // An unusable COUNTRY_INFO shape does not reject the file; it is accepted here and ignored
      // when applied. Only a usable band has its other three parts checked.
      if (!Country_Band(parts)) return true;
      return Whole_Of(parts[1]) && Number_Of(parts[2]) && Whole_Of(parts[3]);
    }
  }
  // This line is reached only for a Form value outside the enumerators.
  return false;
}

Settings_Display& Shown() { return Shown_Settings(); }

// Writes the same text into both boxes of a pair that shows one setting twice on the panel.
void Show_Twins(Box_Id first, Box_Id second, const std::string& text) {
  Shown().Show_Text(first, text);
  Shown().Show_Text(second, text);
}

// ---- What each key does -------------------------------------------------------------

using Apply_Function = void (*)(const std::string& value, bool connected, Settings_File_Panel& panel);

// The map's aggregate rows fill these fields in order: rule, apply function, counts and N-only.
// Rows that omit the last two advance the progress bar and apply under every standard.
struct Key_Row {
  Value_Rule Rule = Form::Word;
  Apply_Function Apply = nullptr;
  bool Counts = true;  // advances the progress bar
  bool N_Only = false;  // applies only while the standard is 802.11n
};

void Apply_N_Freq_Band(const std::string& value, bool connected, Settings_File_Panel& panel) {
  // Without an instrument only the record changes; the standard list is left alone.
  if (!connected) {
    Test_Config.N_Freq_Band = value;
    return;
  }
  // The standard list entry follows the band first and its choice handler runs. The panel is then
  // switched off before the band is sent and read back.
  if (value == "2PT4GHZ") panel.Choose_Standard("802.11n (2.4 GHz)");
  if (value == "5GHZ") panel.Choose_Standard("802.11n (5 GHz)");
  panel.Enable_Panel(false);
  S::Set_N_Freq_Band(value);
  S::Get_N_Freq_Band();
}

// This template serves rows whose record field is text. Offline the file's value goes into the
// field; live the value is sent and then read back, so the record ends up holding what the
// instrument accepted.
template <std::string Test_Configuration::*Field, void (*Set)(const std::string&), void (*Get)()>
void Text_Setting(const std::string& value, bool connected, Settings_File_Panel&) {
  if (!connected) {
    Test_Config.*Field = value;
    return;
  }
  Set(value);
  Get();
}

// This does the same as Text_Setting for integer fields, using the value rounded by Whole.
template <std::int32_t Test_Configuration::*Field, void (*Set)(std::int32_t), void (*Get)()>
void Whole_Setting(const std::string& value, bool connected, Settings_File_Panel&) {
  if (!connected) {
    Test_Config.*Field = Whole(value);
    return;
  }
  Set(Whole(value));
  Get();
}

void Apply_SigGen_Mode(const std::string& value, bool connected, Settings_File_Panel&) {
  // Offline the signal generator mode is neither recorded nor shown.
  if (!connected) return;
  // The instrument takes the generator mode only as a receiver in direct mode.
  S::Set_Meas_Mode(1);
  // Measurement mode 1 is the receiver, as Apply_Meas_Mode maps RXMODE. After the generator mode
  // is read back, the record's own test and measurement modes are sent again, so the instrument
  // returns to the state the record holds.
  S::Set_Test_Mode("DIRECT");
  S::Set_SigGen_Mode(value);
  S::Get_SigGen_Mode();
  S::Set_Test_Mode(Test_Config.Test_Mode);
  S::Set_Meas_Mode(Test_Config.Meas_Mode);
}

void Apply_RF_Optimization(const std::string& value, bool connected, Settings_File_Panel&) {
  // The record takes the file's word in both modes. LOWNOISE is sent as 1, and any other word,
  // including an empty value, is sent as 2.
  Test_Config.RF_Optimization = value;
  if (!connected) return;
  S::Set_RF_Optimization(value == "LOWNOISE" ? 1 : 2);
  S::Get_RF_Optimization();
}

void Apply_Spectral_Meas_Type(const std::string& value, bool, Settings_File_Panel&) {
  // Nothing is sent to the instrument for this key. A word not in the table, such as an empty
  // value, leaves the record's measurement type unchanged.
  static const std::map<std::string, std::int16_t, std::less<>> types{{"SM", 0}, {"PSD", 1}, {"OBW", 2}, {"CSUP", 3}};
  if (const auto found = types.find(value); found != types.end()) Test_Config.Spectral_Meas_Type = found->second;
}

void Apply_EVM_Auto_Config(const std::string& value, bool connected, Settings_File_Panel&) {
  // Offline the EVM configuration is neither recorded nor shown.
  if (!connected) return;
  S::Set_EVM_Auto_Config(value);
  S::Get_EVM_Auto_Config();
}

// A choice between two instrument words, sent as 1 or 2; another word is only read.
template <void (*Set)(std::int32_t), void (*Get)()>
void Choice_Setting(const std::string& value, bool connected, const char* first, const char* second) {
  // Offline nothing is recorded. Live, an empty value that passed its One_Of rule matches neither
  // word, so it only reads the setting back.
  if (!connected) return;
  if (value == first) Set(1);
  if (value == second) Set(2);
  Get();
}

void Apply_Pilot_Tracking(const std::string& value, bool connected, Settings_File_Panel&) {
  Choice_Setting<S::Set_Pilot_Tracking, S::Get_Pilot_Tracking>(value, connected, "PHASE", "PHASEMAG");
}

void Apply_Channel_Estimation(const std::string& value, bool connected, Settings_File_Panel&) {
  Choice_Setting<S::Set_Channel_Estimation, S::Get_Channel_Estimation>(value, connected, "TRAINSEQ", "FULLPKT");
}

void Apply_Meas_Mode(const std::string& value, bool connected, Settings_File_Panel&) {
  // TXMODE maps to 2 and RXMODE to 1. Any other value, such as an empty one, maps to 0, which
  // leaves the measurement mode as it is in both modes.
  const std::int32_t mode = value == "TXMODE" ? 2 : value == "RXMODE" ? 1 : 0;
  if (!connected) {
    if (mode != 0) Test_Config.Meas_Mode = mode;
    return;
  }
  if (mode != 0) S::Set_Meas_Mode(mode);
  S::Get_Meas_Mode();
}

void Apply_Channel(const std::string& value, bool connected, Settings_File_Panel&) {
  // Validation guarantees one or two whole parts. A missing offset is taken as 0, so "11" chooses
  // channel 11 with offset 0. The same call is made with or without an instrument.
  const auto parts = Split(value, ',');
  const std::int32_t channel = Whole(parts[0]);
  const auto offset = static_cast<std::int16_t>(parts.size() == 2 ? Whole(parts[1]) : 0);
  S::Choose_Channel(channel, offset);
}

void Apply_Test_Mode(const std::string& value, bool connected, Settings_File_Panel&) {
  // Live, the value is sent whatever it is. Offline, only the exact upper-case words change the
  // record and the list.
  if (connected) {
    S::Set_Test_Mode(value);
    S::Get_Test_Mode();
  } else if (value == "NETWORK" || value == "DIRECT") {
    const bool network = value == "NETWORK";
    Test_Config.Test_Mode = value;
    Shown().Select_Item(Box_Id::cmbTestMode, network ? "Network" : "Direct");
    // Both power-level boxes can be used only in network mode.
    Shown().Set_Enabled(Box_Id::PowerLevel_0, network);
    Shown().Set_Enabled(Box_Id::PowerLevel_1, network);
  }
  // The tabs are reconfigured in every case, even when an offline value changed nothing.
  Shown().Config_Tabs();
}

void Apply_Power(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_Power_Level(value);
    S::Get_Power_Level();
    return;
  }
  // Offline, both power boxes show the file's text and the record takes it as a float.
  Show_Twins(Box_Id::PowerLevel_0, Box_Id::PowerLevel_1, value);
  Test_Config.Power_Level = Number(value);
}

void Apply_DUT_Power(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_DUT_Power(value);
    S::Get_DUT_Power();
    return;
  }
  Shown().Show_Text(Box_Id::txtDUTPower, value);
  Test_Config.DUT_Power = Whole(value);
}

void Apply_Data_Rate(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_Data_Rate(value);
    S::Get_Data_Rate();
    return;
  }
  // The second list only shows the entry. The record takes whatever Select_Item returns for the
  // first list.
  Shown().Select_Item(Box_Id::cmbDataRate_1, value);
  Test_Config.Data_Rate = Shown().Select_Item(Box_Id::cmbDataRate_0, value);
}

void Apply_Frame_Type(const std::string& value, bool connected, Settings_File_Panel&) {
  // Offline the frame type is neither recorded nor shown; live the graphs are redrawn after the
  // read-back.
  if (!connected) return;
  S::Set_Frame_Type(value);
  S::Get_Frame_Type();
  Shown().Update_Graphs();
}

void Apply_Num_Packets(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_Num_Packets(Whole(value));
    S::Get_Num_Packets();
    return;
  }
  Shown().Show_Text(Box_Id::NumPkts, value);
  Test_Config.Num_Packets = Whole(value);
}

void Apply_Packet_Length(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_Packet_Length(value);
    S::Get_Packet_Length();
    return;
  }
  // The boxes show the rounded record, not the file's text, so "1500.4" shows as "1500" in all
  // three.
  Test_Config.Packet_Length = Whole(value);
  const std::string text = std::to_string(Test_Config.Packet_Length);
  for (Box_Id box : {Box_Id::Pktlength_0, Box_Id::Pktlength_1, Box_Id::Loopback_Pktlength})
    Shown().Show_Text(box, text);
}

// A setting shown in two twin lists.
template <std::string Test_Configuration::*Field, void (*Set)(const std::string&), void (*Get)(), Box_Id First,
          Box_Id Second>
void Twin_List_Setting(const std::string& value, bool connected, Settings_File_Panel&) {
  // Live, the value is sent and read back. Offline, the second list only shows the entry and the
  // record takes what the first list's Select_Item returns.
  if (connected) {
    Set(value);
    Get();
    return;
  }
  Shown().Select_Item(Second, value);
  Test_Config.*Field = Shown().Select_Item(First, value);
}

// Both modes go through the panel's role buttons; the handler of the button that is switched on
// sends the role.
void Apply_Network_Role(const std::string& value, bool, Settings_File_Panel& panel) { panel.Choose_Network_Role(value); }

void Apply_Beacon_Interval(const std::string& value, bool connected, Settings_File_Panel& panel) {
  // In an ad-hoc network the beacon interval goes out when the network is created.
  if (!connected || panel.Network_Role().starts_with("ADHOC")) {
    Test_Config.Beacon_Interval = Whole(value);
    return;
  }
  S::Set_Beacon_Interval(value);
  S::Get_Beacon_Interval();
}

void Apply_SSID(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_SSID(value);
    S::Get_SSID();
    return;
  }
  Test_Config.SSID = value;
  // Offline, the status bar's second panel shows the SSID, for example "SSID: lab1".
  Shown().Show_Label(Box_Id::StatusBar1_Panel_2, "SSID: " + value);
  Shown().Show_Text(Box_Id::SSID_Create, value);
}

void Apply_Rx_Packet_Type(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_Rx_Packet_Type(value);
    S::Get_Rx_Packet_Type();
  } else {
    Test_Config.Rx_Packet_Type = value;
  }
  // The button is chosen from the record after either branch, so live it reflects what the
  // read-back stored. Any record value other than exactly "Broadcast" checks the unicast button.
  const bool unicast = Test_Config.Rx_Packet_Type != "Broadcast";
  Shown().Show_Check(unicast ? Box_Id::optRxType_0 : Box_Id::optRxType_1, true);
}

void Apply_MAC_Address(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_DUT_MAC_Address(value);
    S::Get_DUT_MAC_Address();
    return;
  }
  Test_Config.DUT_MAC_Address = value;
  Show_Twins(Box_Id::txtMACAddress_0, Box_Id::txtMACAddress_1, value);
}

void Apply_Tx_Interval(const std::string& value, bool connected, Settings_File_Panel& panel) {
  // Offline the box shows the file's text, while the record takes the rounded value.
  Whole_Setting<&Test_Configuration::Tx_Interval, S::Set_Tx_Interval, S::Get_Tx_Interval>(value, connected, panel);
  if (!connected) Shown().Show_Text(Box_Id::txtTxInterval, value);
}

void Apply_IF_Interval(const std::string& value, bool connected, Settings_File_Panel& panel) {
  Whole_Setting<&Test_Configuration::IF_Interval, S::Set_IF_Interval, S::Get_IF_Interval>(value, connected, panel);
  if (!connected) Show_Twins(Box_Id::txtIFInterval_0, Box_Id::txtIFInterval_1, value);
}

// The receiver-test boxes validate and send their own value; where a box does not
// exist (yet) the record takes the value as the box would.
template <const char* Box_Name, float Test_Configuration::*Field>
void PER_Level_Box(const std::string& value, bool, Settings_File_Panel& panel) {
  // The `!` tests whether the optional holds a value, not the bool inside it. The record is
  // written only when no box of that name exists. A box that refused the value leaves the record
  // as it was.
  if (!panel.Enter_Box(Box_Name, value)) Test_Config.*Field = Number(value);
}

// These are named arrays because a string literal cannot be a template argument; PER_Level_Box
// takes their addresses.
constexpr char Fixed_Level_Box[] = "FixedPowerLevel";
constexpr char Start_Level_Box[] = "Startlevel";
constexpr char Stop_Level_Box[] = "Stoplevel";
constexpr char Step_Box[] = "Step";

void Apply_PER_Threshold(const std::string& value, bool, Settings_File_Panel& panel) {
  // This works as PER_Level_Box does, with the whole-number record field for the search threshold.
  if (!panel.Enter_Box("Threshold", value)) Test_Config.PER_Search_Threshold = Whole(value);
}

void Apply_Range_Mode(const std::string& value, bool, Settings_File_Panel& panel) {
  static constexpr const char* marks[] = {"Range 1", "Range 2", "Range 3", "low", "high"};
  // The Range list writes "Auto Range Low" and "Auto Range High": the automatic
  // modes match whatever their case, or a saved automatic range would never load.
  std::string lower = value;
  // "Range 1" to "Range 3" must match exactly as written. "low" and "high" are searched in a
  // lower-cased copy. The first mark found wins: "Auto Range Low" matches none of the first three,
  // so position 3 is chosen. A value with no mark chooses nothing.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int position = 0; position < 5; ++position)
    if ((position < 3 ? value : lower).find(marks[position]) != std::string::npos)
      return panel.Choose_Range(position);
}

void Apply_Trigger_Source(const std::string& value, bool connected, Settings_File_Panel&) {
  // The list shows the file's entry in both modes. Set_Trigger takes no value and is called only
  // after that selection.
  Shown().Select_Item(Box_Id::TrigSource, value);
  if (!connected) return;
  S::Set_Trigger();
  S::Get_Trigger();
}

// The trigger threshold and edge only reach the panel at load; no instrument call is made for
// either.
void Apply_Trigger_Threshold(const std::string& value, bool, Settings_File_Panel&) { Shown().Show_Text(Box_Id::TrigThresh, value); }
void Apply_Trigger_Edge(const std::string& value, bool, Settings_File_Panel&) { Shown().Select_Item(Box_Id::Trigedge, value); }

void Apply_Pretrigger(const std::string& value, bool connected, Settings_File_Panel&) {
  // The record is written before the instrument call in both modes, because Set_Capture_Pretrigger
  // takes no value.
  Test_Config.Capture_Pretrigger = Number(value);
  if (!connected) return;
  S::Set_Capture_Pretrigger();
  S::Get_Capture_Pretrigger();
}

void Apply_Capture_Width(const std::string& value, bool connected, Settings_File_Panel&) {
  // The record takes the width in both modes. Live, the power capture is sent and then read back
  // as a profile.
  Test_Config.Capture_Width = Number(value);
  if (!connected) return;
  S::Set_Capture_Width("POWER");
  S::Get_Profile_Capture("POWER");
}

// Sent once, after the last line (the gates are checked against the capture).
template <float Test_Configuration::*Field>
void Gate_Time(const std::string& value, bool, Settings_File_Panel&) {
  // Only the record changes here.
  Test_Config.*Field = Number(value);
}

void Apply_Averaging(const std::string& value, bool connected, Settings_File_Panel&) {
  if (connected) {
    S::Set_Averaging(Number(value));
    S::Get_Averaging();
    return;
  }
  // Offline the box shows the file's text and the record takes the parsed number.
  Shown().Show_Text(Box_Id::AvNum, value);
  Test_Config.Averaging_Number = Number(value);
}

void Apply_OBW_Percentage(const std::string& value, bool connected, Settings_File_Panel&) {
  if (!connected) {
    Test_Config.OBW_Percent = Number(value);
    return;
  }
  S::Set_OBW_Percentage(Number(value));
  S::Get_OBW_Percentage();
}

void Apply_EVM_DSSS_Method(const std::string& value, bool connected, Settings_File_Panel& panel) {
  // Offline the method is neither recorded nor shown. Live the Tx Advanced dialog is updated only
  // after the read-back.
  if (!connected) return;
  S::Set_EVM_DSSS_Method(value);
  S::Get_EVM_DSSS_Method();
  panel.Show_EVM_DSSS_Method();
}

// Only instruments whose self test found the DSSS filter take its settings.
template <std::string Test_Configuration::*Field, void (*Send)(const std::string&)>
void DSSS_Filter_Setting(const std::string& value, bool connected, Settings_File_Panel&) {
  // Nothing happens in either mode unless the record says the filter is available. Every filter
  // row then reads the whole filter back through Get_DSSS_Filter.
  if (!Test_Config.DSSS_Filter_Available) return;
  if (!connected) {
    Test_Config.*Field = value;
    return;
  }
  Send(value);
  S::Get_DSSS_Filter();
}

// These adapters give each filter setter the string signature that DSSS_Filter_Setting expects;
// the BT and alpha values are parsed as numbers first.
void Send_Filter(const std::string& value) { S::Set_DSSS_Filter(value); }
void Send_Filter_BT(const std::string& value) { S::Set_DSSS_Filter_BT(Number(value)); }
void Send_Filter_Alpha(const std::string& value) { S::Set_DSSS_Filter_Alpha(Number(value)); }

void Apply_IP_Auto(const std::string& value, bool connected, Settings_File_Panel&) {
  // Only the exact word "TRUE" turns automatic addressing on; "true" or an empty value, both
  // allowed by the rule, turn it off.
  Test_Config.IP_Auto = value == "TRUE";
  if (!connected) return;
  S::Set_IP_Properties_Mode(Test_Config.IP_Auto);
  S::Get_IP_Properties_Mode();
}

void Apply_DUT_IP(const std::string& value, bool connected, Settings_File_Panel&) {
  if (!connected) {
    Test_Config.DUT_IP_Address = value;
  } else if (!Test_Config.IP_Auto) {
    S::Set_DUT_IP(value);
    S::Get_DUT_IP();
  }
}

void Apply_Base_Mask(const std::string& value, bool connected, Settings_File_Panel&) {
  const auto parts = Split(value, '#');
  if (!connected) {
    Test_Config.Base_IP_Address = parts[0];
    Test_Config.Base_Subnet_Mask = parts[1];
  } else if (!Test_Config.IP_Auto) {
    S::Set_IP_Parameters(parts[0], parts[1]);
    S::Get_IP_Parameters();
  }
}

void Apply_Country_State(const std::string& value, bool connected, Settings_File_Panel&) {
  if (!connected) {
    // Offline the record takes true only for the exact word "TRUE".
    Test_Config.Country_Info_Enabled = value == "TRUE";
    return;
  }
  S::Set_Country_State(value == "TRUE");
  S::Get_Country_State();
}

void Apply_Country_Info(const std::string& value, bool connected, Settings_File_Panel&) {
  const auto parts = Country_Parts(value);
  const auto band = Country_Band(parts);
  // A shape that Country_Band rejects is dropped here without any effect.
  if (!band) return;
  Country_Band_Info info;
  info.First_Channel = static_cast<std::int16_t>(Whole(parts[1]));
  info.Max_Tx_Power = static_cast<float>(Whole(parts[2]));
  info.Number_Of_Channels = static_cast<std::int16_t>(Whole(parts[3]));
  if (!connected) {
    // The band, 0 to 3, indexes the record's per-band entries. Live, only that band is sent and
    // read back.
    Test_Config.Country_Info[static_cast<std::size_t>(*band)] = info;
    return;
  }
  S::Set_Country_Info(*band, info);
  S::Get_Country_Info(*band);
}

using C = Test_Configuration;

// These rules are shared by several rows: the preambles and guard interval, and the IPAUTO and
// country-state flags.
const Value_Rule Long_Short{"LONG", "SHORT"};
const Value_Rule True_False{"TRUE", "FALSE"};

// The map is built on first use and then shared by checking and applying. A key missing from it is
// kept by the checker without a value check and skipped by Apply_Line.
const std::map<std::string, Key_Row, std::less<>>& Key_Rows() {
  static const std::map<std::string, Key_Row, std::less<>> rows{
      {"N_FREQ_BAND", {{"2PT4GHZ", "5GHZ"}, Apply_N_Freq_Band, false, true}},
      {"N_PPDU_FORMAT", {{"NONHT", "HTMF", "HTGF"}, Text_Setting<&C::N_PPDU_Format, S::Set_N_PPDU_Format, S::Get_N_PPDU_Format>, false, true}},
      {"N_PPDU_TYPE", {{"20MHZ", "40MHZ", "40MHZL", "40MHZU", "40MHZD"}, Text_Setting<&C::N_PPDU_Type, S::Set_N_PPDU_Type, S::Get_N_PPDU_Type>, false, true}},
      {"N_MCS_INDEX", {Form::Word, Text_Setting<&C::N_MCS_Index, S::Set_N_MCS_Index, S::Get_N_MCS_Index>, false, true}},
      {"N_GUARD_INTERVAL",
       {Long_Short, Text_Setting<&C::N_Guard_Interval, S::Set_N_Guard_Interval, S::Get_N_Guard_Interval>, false, true}},
      {"N_PREAMBLE", {Long_Short, Text_Setting<&C::N_Preamble, S::Set_N_Preamble, S::Get_N_Preamble>, false, true}},
      {"N_TX_DATA_RATE",
       {Form::Word, Text_Setting<&C::N_Tx_Data_Rate, S::Set_N_Tx_Data_Rate, S::Get_N_Tx_Data_Rate>, false, true}},
      {"SIGGEN_MODE", {Form::Word, Apply_SigGen_Mode}},
      {"RFOPT", {{"LOWNOISE", "LOWACP"}, Apply_RF_Optimization}},
      {"SPMEASTYPE", {{"SM", "PSD", "OBW", "CSUP"}, Apply_Spectral_Meas_Type, false}},
      {"EVMAUTOCONFIG", {{"AUTO", "MANUAL"}, Apply_EVM_Auto_Config}},
      {"PILOTTRACKING", {{"PHASE", "PHASEMAG"}, Apply_Pilot_Tracking}},
      {"EVMCHANEST", {{"TRAINSEQ", "FULLPKT"}, Apply_Channel_Estimation}},
      {"MEAS_MODE", {{"TXMODE", "RXMODE"}, Apply_Meas_Mode}},
      {"CHANNEL", {Form::Channel, Apply_Channel}},
      {"TESTMODE", {{"NETWORK", "DIRECT"}, Apply_Test_Mode}},
      {"POWER", {Form::Number, Apply_Power}},
      {"DUTPWR", {Form::Whole, Apply_DUT_Power}},
      {"DATA_RATE", {Form::Word, Apply_Data_Rate}},
      {"FRAME_TYPE", {{"DATA", "ACK"}, Apply_Frame_Type}},
      {"NUMBER_OF_PACKETS", {Form::Whole, Apply_Num_Packets}},
      {"PACKET_LENGTH", {Form::Whole, Apply_Packet_Length}},
      {"PACKET_PREAMBLE",
       {Long_Short, Twin_List_Setting<&C::Packet_Preamble, S::Set_Preamble, S::Get_Preamble, Box_Id::Preamble_0,
                                      Box_Id::Preamble_1>}},
      {"PACKET_PAYLOAD",
       {Form::Word, Twin_List_Setting<&C::Packet_Payload, S::Set_Payload, S::Get_Payload, Box_Id::Payload_0,
                                      Box_Id::Payload_1>}},
      {"NETWORKMODE", {Form::Word, Apply_Network_Role}},
      {"BEACON_INTERVAL", {Form::Whole, Apply_Beacon_Interval}},
      {"RATES",
       {{"ALL", "MULTIPLE", "SINGLE"}, Text_Setting<&C::Operational_Rate_Set, S::Set_Operational_Rate_Set, S::Get_Operational_Rate_Set>}},
      {"SSID", {Form::Free_Text, Apply_SSID}},
      {"PKTTYPE", {{"UNICAST", "BROADCAST"}, Apply_Rx_Packet_Type}},
      {"MACADDR", {Form::MAC_Address, Apply_MAC_Address}},
      {"TX_INTERVAL", {Form::Whole, Apply_Tx_Interval}},
      {"IF_INTERVAL", {Form::Whole, Apply_IF_Interval}},
      {"PL_INTERVAL", {Form::Whole, Whole_Setting<&C::PL_Interval, S::Set_PL_Interval, S::Get_PL_Interval>}},
      {"PER_FIXED", {Form::Number, PER_Level_Box<Fixed_Level_Box, &C::PER_Fixed_Level>}},
      {"PER_SEARCH_START", {Form::Number, PER_Level_Box<Start_Level_Box, &C::PER_Search_Start>}},
      {"PER_SEARCH_STOP", {Form::Number, PER_Level_Box<Stop_Level_Box, &C::PER_Search_Stop>}},
      {"PER_SEARCH_STEP", {Form::Number, PER_Level_Box<Step_Box, &C::PER_Search_Step>}},
      {"PER_SEARCH_THRESHOLD", {Form::Whole, Apply_PER_Threshold}},
      {"RANGE_MODE", {Form::Shown_Only, Apply_Range_Mode}},
      {"TRIGGER_SOURCE", {Form::Shown_Only, Apply_Trigger_Source}},
      {"TRIGGER_THRESHOLD", {Form::Number, Apply_Trigger_Threshold}},
      {"TRIGGER_EDGE", {Form::Shown_Only, Apply_Trigger_Edge}},
      {"PRE-TRIGGER", {Form::Number, Apply_Pretrigger}},
      {"CAPTURE_WIDTH", {Form::Number, Apply_Capture_Width}},
      {"GATE1_START_TIME", {Form::Number, Gate_Time<&C::Gate1_Start>}},
      {"GATE1_STOP_TIME", {Form::Number, Gate_Time<&C::Gate1_Stop>}},
      {"GATE2_START_TIME", {Form::Number, Gate_Time<&C::Gate2_Start>}},
      {"GATE2_STOP_TIME", {Form::Number, Gate_Time<&C::Gate2_Stop>}},
      {"AVERAGING_NUMBER", {Form::Number, Apply_Averaging}},
      {"OBW_PERCENTAGE", {Form::Number, Apply_OBW_Percentage}},
      {"SPEC_SPEED", {{"ON", "OFF"}, Text_Setting<&C::Dither_Mode, S::Set_Dither, S::Get_Dither>}},
      {"EVMCHIP", {Form::Whole, Whole_Setting<&C::EVM_Chips, S::Set_EVM_Chips, S::Get_EVM_Chips>}},
      {"EVMSYM", {Form::Whole, Whole_Setting<&C::EVM_Symbols, S::Set_EVM_Symbols, S::Get_EVM_Symbols>}},
      {"EVMCHIPCLK", {Form::Whole, Whole_Setting<&C::EVM_Chip_Clock, S::Set_EVM_Chip_Clock, S::Get_EVM_Chip_Clock>}},
      {"EVMSYMCLK",
       {Form::Whole, Whole_Setting<&C::EVM_Symbol_Clock, S::Set_EVM_Symbol_Clock, S::Get_EVM_Symbol_Clock>}},
      {"EVMDSSS", {{"1KSAMPLES", "USERDEF"}, Apply_EVM_DSSS_Method}},
      {"DSSSFLT", {{"NONE", "GAUSSIAN", "RNYQUIST"}, DSSS_Filter_Setting<&C::DSSS_Filter, Send_Filter>}},
      {"DSSSFLTBT", {Form::Number, DSSS_Filter_Setting<&C::DSSS_Filter_BT, Send_Filter_BT>}},
      {"DSSSFLTALPHA", {Form::Number, DSSS_Filter_Setting<&C::DSSS_Filter_Alpha, Send_Filter_Alpha>}},
      {"IPAUTO", {True_False, Apply_IP_Auto}},
      {"DUTIPADDR", {Form::IP_Address, Apply_DUT_IP}},
      {"BASEMASK", {Form::Address_Mask, Apply_Base_Mask}},
      {"REF_RADIO_DRIVER_CONFIG",
       {Form::Whole, Whole_Setting<&C::Driver_Config, S::Set_Driver_Config, S::Get_Driver_Config>}},
      {"COUNTRY_INFO_ELEMENT_ENABLED", {True_False, Apply_Country_State}},
      {"COUNTRY_INFO_REGION",
       {Form::Country_Code, Text_Setting<&C::Country_Region, S::Set_Country_Region, S::Get_Country_Region>}},
      {"COUNTRY_INFO", {Form::Country, Apply_Country_Info, false}},
  };
  return rows;
}

}  // namespace

// Returns nothing when any one line makes the file invalid, so a bad file changes nothing.
// Otherwise every non-blank line is returned in file order.
std::optional<Checked_File> Check_Settings_Lines(const std::vector<std::string>& lines) {
  Checked_File file;
  bool standard_found = false;
  for (const std::string& text : lines) {
    if (Trim(text).empty()) continue;
    const auto equals = text.find('=');
    // A line without "=" invalidates the whole file, whereas blank lines are skipped.
    if (equals == std::string::npos) return std::nullopt;
    // The value ends at any second "=", so "KEY= a=b" keeps only "a".
    const auto second = text.find('=', equals + 1);
    Settings_Line line{Trim(std::string_view(text).substr(0, equals)),
                       Trim(std::string_view(text).substr(equals + 1, second == std::string::npos
                                                                          ? std::string::npos
                                                                          : second - equals - 1))};
    // Only the first WLANSTD line must hold A, B, G or N exactly. A missing standard rejects the
    // file at the end. Later WLANSTD lines are kept without that check.
    if (line.Key == "WLANSTD" && !standard_found) {
      if (line.Value != "A" && line.Value != "B" && line.Value != "G" && line.Value != "N") return std::nullopt;
      file.Standard = line.Value;
      standard_found = true;
    }
    const auto row = Key_Rows().find(line.Key);
    if (row != Key_Rows().end()) {
      const Value_Rule& rule = row->second.Rule;
      if (!Value_Fits(rule, line.Value)) return std::nullopt;
      const Form form = rule.Value_Form;
      // Numbers are stored in the user's form here, once, so each Apply function receives the
      // separator the boxes and commands expect.
      if (form == Form::Number || form == Form::Whole) line.Value = In_User_Form(line.Value);
    }
    file.Lines.push_back(std::move(line));
  }
  if (!standard_found) return std::nullopt;
  return file;
}

// The return value tells the loader whether to advance the progress bar. It is false for unknown
// keys and for 802.11n-only rows skipped under another standard, neither of which applies
// anything.
bool Apply_Line(const Settings_Line& line, bool connected, Settings_File_Panel& panel) {
  const auto row = Key_Rows().find(line.Key);
  if (row == Key_Rows().end()) return false;
  if (row->second.N_Only && Test_Config.WLAN_Std_Code != "N") return false;
  row->second.Apply(line.Value, connected, panel);
  return row->second.Counts;
}

}  // namespace Save_Settings
