// The configuration record and the helpers that read it.

#include "config/Globals.h"

#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "link/Misc.h"
#include "link/Wire_Format.h"

#include <algorithm>
#include <cmath>

// Order matters: the record's filter defaults are written with App's separator.
App_State App;
Test_Configuration Test_Config;
// Two tables, each of Path_Loss_Positions entries, value-initialised by the empty braces before
// anything fills them.
std::array<std::array<Path_Loss_Entry, Path_Loss_Positions>, 2> Path_Loss_Tables{};

namespace Globals {
namespace {

// substr clamps to the text's length, so a prefix longer than the text compares a shorter piece
// and gives false rather than throwing.
bool Starts_With(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An empty `from` would match everywhere and `from == to` changes nothing, so both return the text
// unchanged.
std::string Replace_All(std::string_view text, std::string_view from, std::string_view to) {
  std::string result(text);
  if (from.empty() || from == to) return result;
  // The search resumes after the inserted text, so a replacement that contains `from` is never
  // rescanned: "a,b" with "," to ",," gives "a,,b" and stops.
  for (std::size_t at = result.find(from); at != std::string::npos; at = result.find(from, at + to.size()))
    result.replace(at, from.size(), to);
  return result;
}

// Trims spaces only, not tabs: "  6 " gives "6"; an empty or all-space text gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Rate texts arrive from the instrument with "." and from the panel lists with the
// user's separator; both name the same rate.
template <std::size_t N>
std::optional<std::int32_t> Rate_Position(const std::array<std::string, N>& texts, std::string_view rate_text) {
  // The text is trimmed and put in wire form, then matched exactly. With "," as separator, " 5,5"
  // becomes "5.5" and the result is that entry's index in `texts`.
  const std::string wire = To_Wire_Decimal(Trimmed(rate_text));
  const auto found = std::find(texts.begin(), texts.end(), wire);
  if (found == texts.end()) return std::nullopt;
  return static_cast<std::int32_t>(found - texts.begin());
}

// Codes 0 to 3 are the DSSS rates. A rate text not found in the table counts as not DSSS.
bool Is_DSSS_Rate(std::string_view rate_text) {
  const auto code = Rate_Code_Of(rate_text);
  return code && *code < 4;
}

bool Is_HT_Format() { return Starts_With(Test_Config.N_PPDU_Format, "HT"); }

}  // namespace

// An empty locale answer falls back to the given literal.
std::string Locale_Item_Or(std::int32_t item, const char* fallback) {
  std::string value = Misc::Get_Locale_Info(item);
  return value.empty() ? fallback : value;
}

// Wire texts always use "."; these two swap it with the user's separator in each direction.
std::string To_User_Decimal(std::string_view wire_text) { return Replace_All(wire_text, ".", App.Decimal_Separator); }

std::string To_Wire_Decimal(std::string_view user_text) { return Replace_All(user_text, App.Decimal_Separator, "."); }

std::string User_Number_Text(float value) { return To_User_Decimal(Wire::Text(value)); }

// A comma is never written to files as the decimal mark: with "," or no separator, files use ".";
// any other user separator is kept.
std::string File_Decimal_Separator() {
  const std::string& user = App.Decimal_Separator;
  return user.empty() || user == "," ? "." : user;
}

// Goes through the wire form first, so "2,5" typed with a "," separator becomes "2.5".
std::string To_File_Decimal(std::string_view user_text) {
  return Replace_All(To_Wire_Decimal(user_text), ".", File_Decimal_Separator());
}

// Gives the channel's centre frequency as text. For standards 0 and 1, channel 14 is the one
// exception (2484); channel 6 gives 2407 + 30 = 2437.
std::string Channel_Frequency_Text(std::int32_t std_index, std::int32_t channel, std::int16_t offset) {
  std::optional<std::int32_t> centre;
  switch (std_index) {
    case 0:
    case 1:
      centre = channel == 14 ? 2484 : 2407 + 5 * channel;
      break;
    case 2:
      // Channels from 183 up are the 4.9 GHz band, numbered from 4000 MHz.
      centre = channel < 183 ? 5 * channel + 5000 : 5 * channel + 4000;
      break;
    case 3: {
      // The 802.11n channel tables start at index 3. A negative N_Table_Index leaves no centre, as
      // does a channel/offset pair that Find_Channel_Entry does not find.
      const std::int32_t table = Test_Config.N_Table_Index + 3;
      if (table < 3) break;
      if (const auto entry = Find_Channel_Entry(table, channel, offset))
        centre = Tables().Channel_Tables[static_cast<std::size_t>(table)][*entry].Centre_MHz;
      break;
    }
    default:
      break;
  }
  // Without a centre the text is just " MHz", with its leading space.
  return (centre ? std::to_string(*centre) : std::string()) + " MHz";
}

std::string Channel_List_Text(std::int32_t std_index, std::int32_t channel, std::int16_t offset) {
  std::string text = std::to_string(channel);
  // Only standard 3 shows a non-zero offset, with its sign: channel 3, offset 1 gives "3, +1 (…)".
  if (std_index == 3 && offset != 0) text += offset > 0 ? ", +" + std::to_string(offset) : ", " + std::to_string(offset);
  return text + " (" + Channel_Frequency_Text(std_index, channel, offset) + ")";
}

std::string Rate_Code_Text(std::int32_t code) {
  // A code outside the legacy rates gives an empty text.
  if (code < 0 || code >= Legacy_Rate_Count) return {};
  return To_User_Decimal(Tables().Rate_Texts[static_cast<std::size_t>(code)]);
}

std::optional<std::int32_t> Rate_Code_Of(std::string_view rate_text) {
  return Rate_Position(Tables().Rate_Texts, rate_text);
}

// An exact "20MHZ" picks the 20 MHz tables: 0 at 2.4 GHz, 1 otherwise. Any other type picks 2 or 3
// the same way.
std::int32_t N_Table_From_Config() {
  const bool twenty = Test_Config.N_PPDU_Type == "20MHZ";
  const bool band_2g4 = Test_Config.N_Freq_Band == "2PT4GHZ";
  if (twenty) return band_2g4 ? 0 : 1;
  return band_2g4 ? 2 : 3;
}

// Standard 0 is always DSSS. Standard 1 depends on Data_Rate, and standard 3 is DSSS only for a
// non-HT format at a DSSS rate.
bool Is_DSSS_Signal() {
  switch (Test_Config.Std_Index) {
    case 0:
      return true;
    case 1:
      return Is_DSSS_Rate(Test_Config.Data_Rate);
    case 3:
      return !Is_HT_Format() && Is_DSSS_Rate(Test_Config.N_Tx_Data_Rate);
    default:
      return false;
  }
}

// Zero outside standard 3. Otherwise non-HT gives 1 and HT gives 3, each plus 1 when the PPDU type
// does not start with "20": HT at "40MHZ" gives 4.
std::int32_t N_Signal_Class() {
  if (Test_Config.Std_Index != 3) return 0;
  const bool twenty = Starts_With(Test_Config.N_PPDU_Type, "20");
  return (Is_HT_Format() ? 3 : 1) + (twenty ? 0 : 1);
}

std::vector<std::int32_t> Offered_Rate_Codes() {
  std::vector<std::int32_t> codes;
  if (Test_Config.Std_Index == 3) {
    // HT formats offer MCS indices rather than legacy rates, so they get an empty list.
    if (Test_Config.N_PPDU_Format != "NONHT") return codes;
    // DSSS rates cannot be duplicated over 40 MHz and do not exist at 5 GHz.
    const bool dsss_allowed = Test_Config.N_PPDU_Type != "40MHZD" && Test_Config.N_Freq_Band != "5GHZ";
    for (std::int32_t code = dsss_allowed ? 0 : 4; code < Legacy_Rate_Count; ++code) codes.push_back(code);
    return codes;
  }
  const std::int32_t table = Test_Config.Channel_Table_Index;
  // Outside 802.11n, the offered rates are those marked available in the column for the current
  // channel table. An out-of-range table offers none.
  if (table < 0 || table >= Channel_Table_Count) return codes;
  for (std::int32_t code = 0; code < Legacy_Rate_Count; ++code)
    if (Tables().Rate_Availability[static_cast<std::size_t>(code)][static_cast<std::size_t>(table)])
      codes.push_back(code);
  return codes;
}

const std::vector<std::string>& MCS_List() {
  // The 40 MHz duplicate type has its own MCS list.
  return Test_Config.N_PPDU_Type == "40MHZD" ? Tables().MCS_Duplicate_List : Tables().MCS_List;
}

const std::vector<std::int32_t>& Offered_Windows() {
  return Is_DSSS_Signal() ? Tables().DSSS_Windows : Tables().OFDM_Windows;
}

void Update_Modulation_Params() {
  auto& config = Test_Config;
  const auto& tables = Tables();
  // Outside standard 3, or in any operating mode other than 1, the codes come from Data_Rate. An
  // unknown rate text leaves both fields as they were.
  if (config.Std_Index != 3 || App.Operating_Mode != 1) {
    if (const auto code = Rate_Code_Of(config.Data_Rate)) {
      config.Rate_Code = *code;
      config.Modulation_Class = tables.Rate_Modulation_Class[static_cast<std::size_t>(*code)];
    }
    return;
  }
  // Runs before N_Info_Rate is read below.
  KR2270CSettings::Get_N_Info();
  if (Is_HT_Format()) {
    const auto& classes = tables.MCS_Modulation_Class;
    const auto mcs = std::find_if(classes.begin(), classes.end(),
                                  [&](const auto& entry) { return entry.first == config.N_MCS_Index; });
    if (mcs != classes.end()) config.Modulation_Class = mcs->second;
    if (const auto position = Rate_Position(tables.HT_Rate_Texts, config.N_Info_Rate))
      config.N_Rate_Code = Legacy_Rate_Count + *position;
    return;
  }
  if (const auto code = Rate_Code_Of(config.N_Tx_Data_Rate)) {
    config.N_Rate_Code = *code;
    config.Modulation_Class = tables.Rate_Modulation_Class[static_cast<std::size_t>(*code)];
  }
}

void Update_Constellation_Params() {
  // Writes Rate_Code even for standard 3, and redraws the grid lines whether or not a code was
  // found.
  const std::string& rate = Test_Config.Std_Index == 3 ? Test_Config.N_Tx_Data_Rate : Test_Config.Data_Rate;
  // Only OFDM rates are re-derived; a DSSS frame keeps what Update_Modulation_Params gave it.
  if (const auto code = Rate_Code_Of(rate); code && *code >= 4) {
    Test_Config.Rate_Code = *code;
    Test_Config.Modulation_Class = Tables().Rate_Modulation_Class[static_cast<std::size_t>(*code)];
  }
  Shown_Settings().Draw_Grid_Lines();
}

void Update_Packet_Length_Limits() {
  auto& config = Test_Config;
  const auto& tables = Tables();
  std::optional<Length_Limits> limits;
  // The cases are tried in order: standard 3 by N_Rate_Code; then measurement mode 1, or mode 2
  // with an ACK frame, fixed at 60 to 1500; then the network or direct table by Rate_Code.
  if (config.Std_Index == 3) {
    if (config.N_Rate_Code >= 0 && config.N_Rate_Code < N_Rate_Positions)
      limits = tables.N_Length[static_cast<std::size_t>(config.N_Rate_Code)];
  } else if (config.Meas_Mode == 1 || (config.Meas_Mode == 2 && Shown_Settings().Tx_Dialog_Frame_Type() == "ACK")) {
    limits = Length_Limits{60, 1500};
  } else if (config.Rate_Code >= 0 && config.Rate_Code < Legacy_Rate_Count) {
    const auto& row = config.Test_Mode == "NETWORK" ? tables.Legacy_Length_Network : tables.Legacy_Length_Direct;
    limits = row[static_cast<std::size_t>(config.Rate_Code)];
  }
  // With no limits found, the previous minimum and maximum stay. The tool tips are rewritten
  // anyway, e.g. "Enter value in range 60 to 1500".
  if (limits) {
    config.Packet_Length_Min = limits->Min;
    config.Packet_Length_Max = limits->Max;
  }
  Shown_Settings().Set_Packet_Length_Tool_Tips("Enter value in range " + std::to_string(config.Packet_Length_Min) +
                                               " to " + std::to_string(config.Packet_Length_Max));
}

std::string Version_Text() {
  // Built from the version macros as "major.minor".
  return std::to_string(QUORVEL_VERSION_MAJOR) + "." + std::to_string(QUORVEL_VERSION_MINOR);
}

void Set_Zoom_Range(std::int32_t mode, float a, float b) {
  // Markers closer than 0.01 ms would zoom to nothing, whichever one is on the left.
  if (mode == 1 && std::fabs(b - a) < 0.01f) return;
  // Stored left to right: a = 5, b = 2 gives {mode, 2, 5}. In mode 1, markers under 0.01 ms apart
  // keep the previous zoom.
  App.Power_Profile_Zoom = {mode, std::min(a, b), std::max(a, b)};
}

const std::vector<Pending_Flag>& Pending_Edit_Flags() {
// Pairs each flag's name as text with its member pointer, so the name cannot drift from the
// member. The static list is built once, on the first call, in the order written.
#define QUORVEL_PENDING(name) Pending_Flag{#name, &Test_Configuration::name}
  static const std::vector<Pending_Flag> flags{
      QUORVEL_PENDING(Pending_Channel),           QUORVEL_PENDING(Pending_Rx_Packet_Type),
      QUORVEL_PENDING(Pending_Packet_Length),     QUORVEL_PENDING(Pending_Preamble),
      QUORVEL_PENDING(Pending_Payload),           QUORVEL_PENDING(Pending_Data_Rate),
      QUORVEL_PENDING(Pending_Num_Packets),       QUORVEL_PENDING(Pending_Power_Level),
      QUORVEL_PENDING(Pending_DUT_Power),         QUORVEL_PENDING(Pending_PER_Fixed_Level),
      QUORVEL_PENDING(Pending_PER_Search_Start),  QUORVEL_PENDING(Pending_PER_Search_Stop),
      QUORVEL_PENDING(Pending_PER_Search_Step),   QUORVEL_PENDING(Pending_PER_Search_Threshold),
      QUORVEL_PENDING(Pending_Range),             QUORVEL_PENDING(Pending_Trigger),
      QUORVEL_PENDING(Pending_Capture_Pretrigger), QUORVEL_PENDING(Pending_Capture_Width),
      QUORVEL_PENDING(Pending_Averaging),         QUORVEL_PENDING(Pending_Dither),
      QUORVEL_PENDING(Pending_Gate1),             QUORVEL_PENDING(Pending_Gate2),
      QUORVEL_PENDING(Pending_OBW_Percentage),    QUORVEL_PENDING(Pending_CCDF_Percentage),
      QUORVEL_PENDING(Pending_DUT_IP),            QUORVEL_PENDING(Pending_Base_IP),
      QUORVEL_PENDING(Pending_Pilot_Tracking),    QUORVEL_PENDING(Pending_Channel_Estimation),
      QUORVEL_PENDING(Pending_Tx_Interval),       QUORVEL_PENDING(Pending_N_PPDU_Format),
      QUORVEL_PENDING(Pending_N_PPDU_Type),       QUORVEL_PENDING(Pending_N_MCS_Index),
      QUORVEL_PENDING(Pending_N_Tx_Data_Rate),    QUORVEL_PENDING(Pending_N_Freq_Band),
      QUORVEL_PENDING(Pending_N_Guard_Interval),  QUORVEL_PENDING(Pending_N_Preamble)};
#undef QUORVEL_PENDING
  return flags;
}

}  // namespace Globals
