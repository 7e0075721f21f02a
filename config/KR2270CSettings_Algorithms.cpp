// Settings whose read-back does more than store a value: the standard, the
// channel, the input ranges, the capture span, the gates, the trigger and the
// spectral masks.

#include "config/KR2270CSettings_Internal.h"

#include "config/Globals.h"
#include "link/Instrument_Session.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <cmath>

namespace KR2270CSettings {

using namespace detail;

namespace {

// Band 0 gets the 2.4 GHz caption; any other band gets the 5 GHz one. Band_Index is written first,
// so it changes even if the label call does nothing.
void Show_Path_Loss_Band(std::int16_t band) {
  Test_Config.Band_Index = band;
  Show().Show_Label(Box_Id::frPathLossTable,
                    band == 0 ? "Path Loss Table (2.4 GHz band)" : "Path Loss Table (5 GHz band)");
}

// Apply_WLAN_Std only passes "A", "B" or "G" here, so anything but "A" is B or G. 802.11a uses
// list index 2, 35 channels and the 5 GHz path loss band. B (index 0) and G (index 1) use 14
// channels and the 2.4 GHz band.
void Select_Legacy_Standard(const std::string& code) {
  auto& config = Test_Config;
  if (code == "A") {
    Show().Select_Item(Box_Id::cmbWLANstd, "802.11a");
    config.Std_Index = 2;
    config.Channel_Count = 35;
    Show_Path_Loss_Band(1);
  } else {
    const bool b = code == "B";
    Show().Select_Item(Box_Id::cmbWLANstd, b ? "802.11b" : "802.11g");
    config.Std_Index = b ? 0 : 1;
    config.Channel_Count = 14;
    Show_Path_Loss_Band(0);
  }
  // For the legacy standards the channel table is chosen by the same index as the standard.
  config.Channel_Table_Index = config.Std_Index;
  Show().Switch_UI_to_bga();
}

// 802.11n channel tables follow the three legacy ones, hence the +3 (table 0 becomes 3). The n
// settings are read from the instrument first, because the band label and the MCS list depend on
// what those reads store.
void Select_802_11n() {
  auto& config = Test_Config;
  config.Std_Index = 3;
  config.N_Table_Index = Globals::N_Table_From_Config();
  config.Channel_Table_Index = config.N_Table_Index + 3;
  Get_N_PPDU_Format();
  Get_N_PPDU_Type();
  Get_N_MCS_Index();
  Get_N_Freq_Band();
  Get_N_Guard_Interval();
  Get_N_Preamble();
  Get_N_Tx_Data_Rate();
  Get_N_Info();
  Show().PopulateMCSIndex();
  // Any band other than "2PT4GHZ", including one that failed to read, is shown as 5 GHz.
  const bool band_2g4 = config.N_Freq_Band == "2PT4GHZ";
  Show().Select_Item(Box_Id::cmbWLANstd, band_2g4 ? "802.11n (2.4 GHz)" : "802.11n (5 GHz)");
  Show_Path_Loss_Band(band_2g4 ? 0 : 1);
  const auto& counts = Globals::Tables().N_Channel_Counts;
  // An n table index outside the count table keeps the previous Channel_Count.
  if (config.N_Table_Index >= 0 && config.N_Table_Index < static_cast<std::int32_t>(counts.size()))
    config.Channel_Count = counts[static_cast<std::size_t>(config.N_Table_Index)];
  Show().Switch_UI_to_n();
}

// The range list: the numbered ranges (with their low variants when the
// instrument has them), then automatic ranging with low and with high levels.
std::vector<std::string> Range_Commands() {
  // With six ranges the list has 8 entries, otherwise 5. Automatic LOW is always second to last
  // and HIGH is last, which Apply_Auto_Range_Mode relies on.
  std::vector<std::string> commands;
  const std::vector<std::string> numbered = Test_Config.Range_Count == 6
                                                ? std::vector<std::string>{"1", "1L", "2", "2L", "3", "3L"}
                                                : std::vector<std::string>{"1", "2", "3"};
  for (const std::string& range : numbered) commands.push_back("MEASCFG 1,RANGE," + range);
  commands.push_back("MEASCFG 1,RANGE,AUTO;MEASCFG 1,AUTORNGMODE,LOW");
  commands.push_back("MEASCFG 1,RANGE,AUTO;MEASCFG 1,AUTORNGMODE,HIGH");
  return commands;
}

// "RISE" shows as "Rise".
std::string Edge_Text(const std::string& word) {
  // Keeps the first letter and lower-cases the last three (all the rest for words of three letters
  // or fewer), so "FALL" becomes "Fall".
  if (word.empty()) return word;
  std::string tail = word.size() > 3 ? word.substr(word.size() - 3) : word.substr(1);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word.substr(0, 1) + tail;
}

// The two numbers of "MEASCFG 1,<item>,<n>,<a>,<b>" for items kept per gate or mask.
std::optional<std::pair<double, double>> Ask_Numbered_Pair(const std::string& item, std::int32_t n) {
  // Fields 1 and 2 must echo the item and the number, and fields 3 and 4 must both read as
  // numbers. If either is missing or unreadable, nothing is returned.
  const std::string number = std::to_string(n);
  const auto reply = Ask_Echoed("MEASCFG? 1," + item + "," + number, {{1, item}, {2, number}});
  if (!reply) return std::nullopt;
  const auto a = Number_Of((*reply)[3]);
  const auto b = Number_Of((*reply)[4]);
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// Field 1 of the instrument identity is taken as the model. A shorter identity counts as another
// model.
bool Is_Model_KR2270C() { return Link.Instrument_Identity.size() > 1 && Link.Instrument_Identity[1] == "KR2270C"; }

}  // namespace

namespace detail {

// An unknown code returns false before anything is written, so the record and the panel keep the
// previous standard.
bool Apply_WLAN_Std(const Reply& reply, std::size_t at) {
  const std::string& code = reply[at];
  if (code != "A" && code != "B" && code != "G" && code != "N") return false;
  Test_Config.WLAN_Std_Code = code;
  if (code == "N")
    Select_802_11n();
  else
    Select_Legacy_Standard(code);

  const bool dsss = Globals::Is_DSSS_Signal();
  Show().Set_Enabled(Box_Id::MenuG1SP_SetupMask, dsss);
  Show().Set_Enabled(Box_Id::MenuG2SP_SetupMask, dsss);
  // Carrier suppression is measured on DSSS signals only.
  if (!dsss && Test_Config.Spectral_Meas_Type == 3) {
    // Falls back to measurement type 0 and redraws, so the graphs never show a type the new signal
    // cannot have.
    Test_Config.Spectral_Meas_Type = 0;
    Show().Redraw_Spectral_Graphs();
  }
  return true;
}

// A missing offset field means no secondary channel (0). An offset outside the 16-bit range
// rejects the whole reply.
bool Apply_Channel(const Reply& reply, std::size_t at) {
  const auto channel = Whole_Of(reply[at]);
  const auto offset = reply.Has(at + 1) ? Short_Of(reply[at + 1]) : std::optional<std::int16_t>(0);
  if (!channel || !offset) return false;
  Record_Channel(*channel, *offset);
  return true;
}

// "AUTO" is answered by a second query for the auto-range mode. The reply counts as used whatever
// that query returns.
bool Apply_Range(const Reply& reply, std::size_t at) {
  const std::string& word = reply[at];
  if (word == "AUTO") {
    Get_Item(Item::Auto_Range_Mode);
    return true;
  }
  const auto v = Leading_Whole_Of(word);
  if (!v) return false;
  // Traces of the mapping. Three ranges: "2" gives 1. Any "L" variant, e.g. "2L", gives 2*2-1 = 3.
  // Six ranges: "2" gives 2, and "5" (the second low variant) gives 2*5-7 = 3.
  std::int32_t position = *v - 1;
  if (word.find('L') != std::string::npos)
    position = 2 * *v - 1;
  else if (Test_Config.Range_Count == 6)
    // The instrument numbers the low variants 4, 5 and 6.
    position = *v <= 3 ? 2 * *v - 2 : 2 * *v - 7;
  // The index is stored before the channel check, so it is kept even when the list selection is
  // skipped below.
  Test_Config.Range_Index = position;
  if (!Globals::Find_Channel_Entry(Test_Config.Channel_Table_Index, Test_Config.Channel)) {
    // The warning is shown but the reply still counts as used, so callers report no failure of
    // their own.
    Ui().Message_Box("Can't find channel in Quorvel Channel List", "Quorvel Error", Msg_Buttons::Ok, Msg_Icon::Warning);
    return true;
  }
  Show().Select_Position(Box_Id::Range, position);
  return true;
}

bool Apply_Auto_Range_Mode(const Reply& reply, std::size_t at) {
  if (!reply.Has(at)) return false;
  // Counted back from the end of the list. For example, with six ranges there are 8 entries, so
  // LOW gives 6 and HIGH (or any other word) gives 7.
  const auto entries = static_cast<std::int32_t>(Range_Commands().size());
  const std::int32_t position = entries - (reply[at] == "LOW" ? 2 : 1);
  Show().Select_Position(Box_Id::Range, position);
  Test_Config.Range_Index = position;
  return true;
}

bool Apply_Trigger(const Reply& reply, std::size_t at) {
  const std::string& source = reply[at];
  // RF needs a readable level and an edge field. EXT and VIDEO need an edge. FR needs nothing. Any
  // other source changes no selection but still rebuilds the dialog and counts as used.
  if (source == "RF") {
    const auto level = Number_Of(reply[at + 1]);
    if (!level || !reply.Has(at + 2)) return false;
    Show().Select_Item(Box_Id::TrigSource, "RF");
    Show().Show_Text(Box_Id::TrigThresh, User_Text(reply[at + 1]));
    Show().Select_Item(Box_Id::Trigedge, Edge_Text(reply[at + 2]));
    // The threshold is stored only for RF; the other sources leave the last one in the record.
    Test_Config.Trigger_Threshold = static_cast<float>(*level);
  } else if (source == "EXT" || source == "VIDEO") {
    if (!reply.Has(at + 1)) return false;
    Show().Select_Item(Box_Id::TrigSource, source == "EXT" ? "External" : "Video");
    Show().Select_Item(Box_Id::Trigedge, Edge_Text(reply[at + 1]));
  } else if (source == "FR") {
    Show().Select_Item(Box_Id::TrigSource, "Free Run");
  }
  Show().Setup_TrigSource_Dialog();
  return true;
}

}  // namespace detail

// ---- Standard and channel ------------------------------------------------------

void Set_WLAN_Std(const std::string& code) {
  // The band is taken from the standard list's current text. If that text names neither band, only
  // the standard is sent.
  Send_Item(Item::WLAN_Std, code);
  if (code != "N") return;
  const std::string shown = Show().Box_Text(Box_Id::cmbWLANstd);
  if (shown.find("2.4 GHz") != std::string::npos)
    Set_N_Freq_Band("2PT4GHZ");
  else if (shown.find("5 GHz") != std::string::npos)
    Set_N_Freq_Band("5GHZ");
}

void Get_WLAN_Std() { Get_Item(Item::WLAN_Std); }

// For example, 38 with offset -1 sends "38,-1". Any offset other than -1 or +1 sends the channel
// alone.
bool Set_Channel(std::int32_t channel, std::int16_t offset) {
  std::string value = std::to_string(channel);
  if (offset == -1) value += ",-1";
  if (offset == 1) value += ",+1";
  return Send_Item(Item::Channel, value);
}

void Get_Channel() { Get_Item(Item::Channel); }

void Record_Channel(std::int32_t channel, std::int16_t offset) {
  Test_Config.Channel = channel;
  Test_Config.Secondary_Channel = offset;
  const std::string text = Globals::Channel_List_Text(Test_Config.Std_Index, channel, offset);
  Show().Select_Item(Box_Id::Channel_0, text);
  // The signal generator's twin list does not offer 802.11n channels.
  if (Test_Config.Std_Index != 3) Show().Select_Item(Box_Id::Channel_1, text);
  Show().UpdatePLLED();
}

// Set_Channel's result is ignored. The read-back decides what is recorded, so a rejected channel
// leaves the panel on the instrument's own channel.
void Choose_Channel(std::int32_t channel, std::int16_t offset) {
  if (!Link.Instrument_Connected) {
    Record_Channel(channel, offset);
    return;
  }
  Set_Channel(channel, offset);
  Get_Channel();
}

// ---- Input level ranges ----------------------------------------------------------

void Set_Range() {
  const auto commands = Range_Commands();
  const std::int32_t position = Test_Config.Range_Index;
  // A position off the list still goes out as an empty command, as it always has.
  Send(position >= 0 && position < static_cast<std::int32_t>(commands.size())
           ? commands[static_cast<std::size_t>(position)]
           : std::string());
}

void Get_Range() { Get_Item(Item::Range); }

// Nothing changes for an invalid table index. The channel count is clamped to the table's size,
// and each channel's ranges are asked for separately.
void Get_Ranges() {
  auto& config = Test_Config;
  const auto& tables = Globals::Tables().Channel_Tables;
  if (config.Channel_Table_Index < 0 || config.Channel_Table_Index >= Globals::Channel_Table_Count) return;
  const auto& table = tables[static_cast<std::size_t>(config.Channel_Table_Index)];
  const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(config.Channel_Count, 0, static_cast<std::int32_t>(table.size())));
  config.Range_Table.assign(count, {});
  // With six ranges the instrument lists the plain ranges first, then their low
  // variants; the range list alternates them.
  static constexpr std::array<std::size_t, 6> Six_Positions{0, 2, 4, 1, 3, 5};
  for (std::size_t entry = 0; entry < count; ++entry) {
    const std::string channel = std::to_string(table[entry].Channel);
    const auto reply = Ask("MEASCFG? 1,RDRANGES," + channel);
    // A failed query leaves that channel's entry empty.
    if (!reply) continue;
    // Field layout: "RFRANGES", "1", the channel, then lower/upper pairs. For example, 15 fields
    // give (15-3)/2 = 6 ranges. Range_Count is overwritten by every reply, so the last readable
    // reply sets it for all channels.
    const double pairs = (static_cast<double>(reply->Count()) - 1.0 - 2.0) / 2.0;
    config.Range_Count = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::nearbyint(pairs)));
    auto& ranges = config.Range_Table[entry];
    // The entry is sized before the echo check, so a mismatched reply leaves zero-filled ranges.
    ranges.assign(static_cast<std::size_t>(config.Range_Count), {});
    if (!reply->Is(0, "RFRANGES") || !reply->Is(1, "1") || !reply->Is(2, channel)) continue;
    std::vector<Level_Range> levels(ranges.size());
    bool readable = true;
    // One unreadable number drops the whole entry, leaving the zero-filled ranges from above.
    for (std::size_t j = 0; j < levels.size() && readable; ++j) {
      const auto lower = Number_Of((*reply)[2 * j + 3]);
      const auto upper = Number_Of((*reply)[2 * j + 4]);
      readable = lower && upper;
      if (readable) {
        // Pairs 0, 1 and 2 (the plain ranges) land at 0, 2 and 4. Pairs 3, 4 and 5 (the low
        // variants) land at 1, 3 and 5.
        const std::size_t position = levels.size() == 6 ? Six_Positions[j] : j;
        levels[position] = {static_cast<float>(*lower), static_cast<float>(*upper)};
      }
    }
    if (readable) ranges = std::move(levels);
  }
}

void Set_RF_Optimization(std::int32_t choice) {
  // The setting exists only on the KR2270C. The record takes the new text before the send, whether
  // or not the send succeeds.
  if (!Is_Model_KR2270C()) return;
  Test_Config.RF_Optimization = choice == 1 ? "LOWNOISE" : "LOWACP";
  Send_Item(Item::RF_Optimization, Test_Config.RF_Optimization);
}

void Get_RF_Optimization() {
  if (!Is_Model_KR2270C()) return;
  // The ranges depend on the optimisation, so they are re-read whatever it reads.
  if (Get_Item(Item::RF_Optimization) == Outcome::Query_Failed) return;
  Get_Ranges();
  Show().Setup_Ranges();
}

// ---- The DUT's address ------------------------------------------------------------

void Set_DUT_MAC_Address(const std::string& text) {
  if (!Sendable(text)) return;
  const std::string command = "*CLS;*INE 32;*SRE 1;MEASCFG 1,MACADDR," + text;
  // Bit 32 is the status register's "DUT address assigned" flag. Without a session nothing is
  // written.
  if (Instrument_Session* session = Link_Session()) session->Write(command);
}

// ---- Capture, gates and trigger ------------------------------------------------------

void Set_Capture_Width(const std::string& profile) {
  // The capture always starts at 0. For example, a width of 2.5 ms goes out as "0.0025" s.
  Send("MEASCFG 1,PROFCAP," + profile + ",0," + Seconds_Of_Ms(Test_Config.Capture_Width));
}

void Set_Profile_Capture(const std::string& profile, float start_ms, float end_ms) {
  Send("MEASCFG 1,PROFCAP," + profile + "," + Seconds_Of_Ms(start_ms) + "," + Seconds_Of_Ms(end_ms));
}

void Get_Profile_Capture(const std::string& profile) {
  const auto reply = Ask("MEASCFG? 1,PROFCAP," + profile);
  if (!reply) return;
  auto& config = Test_Config;
  // The reply gives seconds, which are stored as ms. An unreadable reply keeps the previous start
  // and width.
  if (reply->Is(1, "PROFCAP") && reply->Is(2, profile)) {
    const auto start = Number_Of((*reply)[3]);
    const auto width = Number_Of((*reply)[4]);
    if (start && width) {
      config.Profile_Start = static_cast<float>(*start * 1000.0);
      config.Profile_Width = static_cast<float>(*width * 1000.0);
    }
  }
  // The view follows the pre-trigger even when the reply named another profile.
  config.Profile_View_End = config.Capture_Pretrigger + config.Profile_Width;
  config.Profile_View_Start = config.Capture_Pretrigger + config.Profile_Start;
  Show().Set_IQ_View_Span(config.Profile_View_Start, config.Profile_View_End);
  // The capture width follows the profile width, so the width box and the record show the
  // read-back value.
  config.Capture_Width = config.Profile_Width;
  Show().Show_Text(Box_Id::CapWidth, User_Fixed(config.Profile_Width, 3));
}

void Set_Gate(std::int32_t gate) {
  if (gate != 1 && gate != 2) return;
  const auto& config = Test_Config;
  const float start = gate == 1 ? config.Gate1_Start : config.Gate2_Start;
  const float stop = gate == 1 ? config.Gate1_Stop : config.Gate2_Stop;
  // Values are in ms, formatted to 4 decimals and shifted to seconds. For example, start 0.5 and
  // stop 1.25 send "0.0005" and "0.00075". The length is taken as an absolute value, so a stop
  // before the start still sends a positive length.
  const std::string start_text = Shift_Point_Left(Fixed(start, 4), 3);
  const std::string length_text = Shift_Point_Left(Fixed(std::fabs(static_cast<double>(stop) - start), 4), 3);
  Send("MEASCFG 1,GATE," + std::to_string(gate) + "," + start_text + "," + length_text);
}

void Get_Gate(std::int32_t gate) {
  if (gate != 1 && gate != 2) return;
  const auto seconds = Ask_Numbered_Pair("GATE", gate);
  if (!seconds) return;
  // Seconds back to ms, rounded to 3 decimals. The stop is rebuilt as start plus length.
  const double start = Round_To(seconds->first * 1000.0, 3);
  const double length = Round_To(seconds->second * 1000.0, 3);
  auto& config = Test_Config;
  (gate == 1 ? config.Gate1_Start : config.Gate2_Start) = static_cast<float>(start);
  (gate == 1 ? config.Gate1_Stop : config.Gate2_Stop) = static_cast<float>(start + length);
}

void Set_Trigger() {
  const std::string source = Show().Box_Text(Box_Id::TrigSource);
  const std::string edge = Show().Box_Text(Box_Id::Trigedge);
  // The threshold box is in the user's decimal form and is converted for the wire. A source the
  // dialog does not list sends nothing.
  if (source == "RF")
    Send_Item(Item::Trigger, "RF," + Wire_Text(Show().Box_Text(Box_Id::TrigThresh)) + "," + edge);
  else if (source == "External")
    Send_Item(Item::Trigger, "EXT," + edge);
  else if (source == "Free Run")
    Send_Item(Item::Trigger, "FR");
  else if (source == "Video")
    Send_Item(Item::Trigger, "VIDEO," + edge);
}

void Get_Trigger() { Get_Item(Item::Trigger); }

// ---- Spectral masks ------------------------------------------------------------------

void Set_Mask_Limits(std::int32_t mask, float first_level, float second_level) {
  Send("MEASCFG 1,SMLIM," + std::to_string(mask) + "," + Wire::Text(first_level) + "," + Wire::Text(second_level));
}

void Get_Mask_Limits(std::int32_t mask) {
  const auto levels = Ask_Numbered_Pair("SMLIM", mask);
  if (!levels) return;
  const auto out = static_cast<float>(levels->first);
  const auto mid = static_cast<float>(levels->second);
  // The graph's mask is replaced for any mask number. Only masks 1 to 5 also have editor boxes.
  Show().Replace_Spectral_Mask(mask, {{-35.0f, out}, {-22.0f, mid}, {-11.0f, 0.0f}, {11.0f, mid}, {22.0f, out}}, true);
  if (mask < 1 || mask > 5) return;
  // The editor's boxes are declared in mask order.
  const auto index = static_cast<int>(mask - 1);
  // The box for mask m is m-1 places after the first one.
  Show().Show_Text(static_cast<Box_Id>(static_cast<int>(Box_Id::OutLim_1) + index), User_Fixed(out, 1));
  Show().Show_Text(static_cast<Box_Id>(static_cast<int>(Box_Id::MidLim_1) + index), User_Fixed(mid, 1));
}

}  // namespace KR2270CSettings
