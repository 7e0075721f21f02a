// The "MEASCFG 1," settings items: how each is spelled, which reply fields echo
// it, and what a matching reply writes into the record and the controls.

#include "config/KR2270CSettings_Internal.h"

#include "config/Globals.h"

#include <algorithm>
#include <array>

namespace KR2270CSettings::detail {

namespace {

using Apply_Fn = std::function<bool(const Reply&, std::size_t at)>;

// Replies of items addressed by two words echo either only the second word
// ("MEASCFG 1,NCONFIG,FREQBAND": field 2) or both (fields 1 and 2); the frame
// information names only itself, in field 1 ("MEASCFG 1,INFO,<mcs>,...").
enum class Echo_Form { Item_Word, All_Words, Item_First };

// One settings item. Path is split at commas into words; echo form and timeout govern the query;
// Apply writes the record from the first value field. The spellings replace Path only in the
// outgoing text, and echoes are always compared against Path.
struct Row {
  Item Id;
  std::string_view Path;   // upper-case words as the reply echoes them
  Echo_Form Echo = Echo_Form::Item_Word;
  std::chrono::seconds Timeout = Normal_Timeout;
  Apply_Fn Apply;          // empty for items that are only ever set
  // Rx_Packet_Type is set as "PktType", and PL_Interval is queried as "PlINTERVAL"; both are still
  // matched against their upper-case Path.
  std::string_view Set_Spelling = {};    // when the command spells the item otherwise
  std::string_view Query_Spelling = {};  // when the query spells the item otherwise
};

// A control a read-back writes: a text box, or a list that is made to show an entry.
struct Box {
  Box_Id Id;
  // True makes Show_In select the text in a list; false writes it into a text box.
  bool List = false;
};
constexpr Box Text_Box(Box_Id id) { return {id, false}; }
constexpr Box List_Box(Box_Id id) { return {id, true}; }

using Boxes = std::vector<Box>;

// Writes the same text into each control in order; an empty list writes nothing.
void Show_In(const Boxes& boxes, const std::string& text) {
  for (const Box& box : boxes) {
    if (box.List)
      Show().Select_Item(box.Id, text);
    else
      Show().Show_Text(box.Id, text);
  }
}

struct Word_Pair {
  std::string_view Reply;
  std::string_view Shown;
};
using Words = std::vector<Word_Pair>;

// Exact, case-sensitive match on the reply word; the first pair that matches wins.
std::optional<std::string> Shown_For(const Words& words, const std::string& reply_word) {
  for (const Word_Pair& pair : words)
    if (pair.Reply == reply_word) return std::string(pair.Shown);
  return std::nullopt;
}

using Text_Field = std::string Test_Configuration::*;
using Whole_Field = std::int32_t Test_Configuration::*;
using Float_Field = float Test_Configuration::*;

// The reply's word as it stands.
Apply_Fn Text_To(Text_Field field, Boxes boxes = {}) {
  // Fails only when the field is absent; any word present is stored and shown unchanged.
  return [=](const Reply& reply, std::size_t at) {
    if (!reply.Has(at)) return false;
    Test_Config.*field = reply[at];
    Show_In(boxes, reply[at]);
    return true;
  };
}

// A number as the instrument writes it, kept as text in the user's form.
Apply_Fn User_Text_To(Text_Field field, Boxes boxes = {}) {
  // Rejects a field that does not read as a number. The record and the boxes both get the
  // User_Text form of the reply.
  return [=](const Reply& reply, std::size_t at) {
    if (!reply.Has(at) || !Number_Of(reply[at])) return false;
    Test_Config.*field = User_Text(reply[at]);
    Show_In(boxes, Test_Config.*field);
    return true;
  };
}

// One of a few words, stored and shown in the program's own spelling; any other
// word changes nothing.
Apply_Fn Word_To(Text_Field field, Words words, Boxes boxes = {}) {
  // An unknown word returns false and touches neither the record nor the controls.
  return [=](const Reply& reply, std::size_t at) {
    const auto shown = Shown_For(words, reply[at]);
    if (!shown) return false;
    Test_Config.*field = *shown;
    Show_In(boxes, *shown);
    return true;
  };
}

// The instrument's word kept, the control shows it in the program's spelling.
Apply_Fn Word_Shown_As(Text_Field field, Box box, Words words) {
  // Any word present is stored and true is returned. The control is updated only for words in the
  // list.
  return [=](const Reply& reply, std::size_t at) {
    if (!reply.Has(at)) return false;
    Test_Config.*field = reply[at];
    if (const auto shown = Shown_For(words, reply[at])) Show_In({box}, *shown);
    return true;
  };
}

// Whole_Of rounds to the nearest whole number: "12.6" stores 13, while the boxes show the reply
// text "12.6" as received.
Apply_Fn Whole_To(Whole_Field field, Boxes boxes = {}) {
  return [=](const Reply& reply, std::size_t at) {
    const auto value = Whole_Of(reply[at]);
    if (!value) return false;
    Test_Config.*field = *value;
    Show_In(boxes, reply[at]);
    return true;
  };
}

// A number, scaled from the instrument's unit into the record's; the boxes show
// the reply in the user's form.
Apply_Fn Number_To(Float_Field field, Boxes boxes = {}) {
  // The parsed value is narrowed to float with no other change. The boxes get the user's decimal
  // form of the reply text.
  return [=](const Reply& reply, std::size_t at) {
    const auto value = Number_Of(reply[at]);
    if (!value) return false;
    Test_Config.*field = static_cast<float>(*value);
    Show_In(boxes, User_Text(reply[at]));
    return true;
  };
}

// The channel table index is the 802.11n table index plus 3, so N table 1 selects channel table 4.
// It runs after the frequency band and PPDU type read-backs.
void Select_N_Table() {
  Test_Config.N_Table_Index = Globals::N_Table_From_Config();
  Test_Config.Channel_Table_Index = Test_Config.N_Table_Index + 3;
}

const Words Long_Short{{"LONG", "Long"}, {"SHORT", "Short"}};

// Row behaviour too particular for the generic forms above.
bool Apply_Test_Mode(const Reply& reply, std::size_t at) {
  // NETWORK also enables both power level controls. DIRECT only selects the combo entry and leaves
  // their enabled state as it was.
  if (reply[at] == "NETWORK") {
    Test_Config.Test_Mode = "NETWORK";
    Show().Select_Item(Box_Id::cmbTestMode, "Network");
    Show().Set_Enabled(Box_Id::PowerLevel_0, true);
    Show().Set_Enabled(Box_Id::PowerLevel_1, true);
    return true;
  }
  if (reply[at] == "DIRECT") {
    Test_Config.Test_Mode = "DIRECT";
    Show().Select_Item(Box_Id::cmbTestMode, "Direct");
    return true;
  }
  return false;
}

// The mirror of Set_Meas_Mode: TXMODE stores 2 and RXMODE stores 1.
bool Apply_Meas_Mode(const Reply& reply, std::size_t at) {
  if (reply[at] == "TXMODE")
    Test_Config.Meas_Mode = 2;
  else if (reply[at] == "RXMODE")
    Test_Config.Meas_Mode = 1;
  else
    return false;
  return true;
}

// The record keeps the instrument's form; both lists are given the user's decimal form.
bool Apply_Data_Rate(const Reply& reply, std::size_t at) {
  if (!reply.Has(at)) return false;
  Test_Config.Data_Rate = reply[at];
  Show_In({List_Box(Box_Id::cmbDataRate_0), List_Box(Box_Id::cmbDataRate_1)}, User_Text(reply[at]));
  return true;
}

// The boxes show one decimal, halves away from zero: "-10.25" shows as -10.3 in the user's form.
bool Apply_Power_Level(const Reply& reply, std::size_t at) {
  const auto value = Number_Of(reply[at]);
  if (!value) return false;
  Test_Config.Power_Level = static_cast<float>(*value);
  Show_In({Text_Box(Box_Id::PowerLevel_0), Text_Box(Box_Id::PowerLevel_1)}, User_Fixed(*value, 1));
  return true;
}

// The value must fit in 16 bits. The box gets the raw reply text.
bool Apply_DUT_Power(const Reply& reply, std::size_t at) {
  const auto value = Short_Of(reply[at]);
  if (!value) return false;
  Show().Show_Text(Box_Id::txtDUTPower, reply[at]);
  Test_Config.DUT_Power = *value;
  return true;
}

// "INT" stores 1 and any other word 2.
bool Apply_Ref_Radio(const Reply& reply, std::size_t at) {
  if (!reply.Has(at)) return false;
  Test_Config.Ref_Radio = reply[at] == "INT" ? 1 : 2;
  // The panel is lit while an external reference radio is in use.
  Show().Set_Enabled(Box_Id::StatusBar1_Panel_5, Test_Config.Ref_Radio == 2);
  return true;
}

// Any band word is stored. The standard combo changes only when Std_Index is 3 and the word is one
// of the two known bands, and the 802.11n table is chosen again every time.
bool Apply_N_Freq_Band(const Reply& reply, std::size_t at) {
  if (!reply.Has(at)) return false;
  Test_Config.N_Freq_Band = reply[at];
  if (Test_Config.Std_Index == 3) {
    if (reply[at] == "2PT4GHZ") Show().Select_Item(Box_Id::cmbWLANstd, "802.11n (2.4 GHz)");
    if (reply[at] == "5GHZ") Show().Select_Item(Box_Id::cmbWLANstd, "802.11n (5 GHz)");
  }
  Select_N_Table();
  return true;
}

bool Apply_N_PPDU_Type(const Reply& reply, std::size_t at) {
  static const Words types{{"20MHZ", "20 MHz"},
                           {"40MHZ", "40 MHz"},
                           {"40MHZL", "40 MHz Lower"},
                           {"40MHZU", "40 MHz Upper"},
                           {"40MHZD", "40 MHz Duplicate"}};
  // The table is chosen again only when the field was present and stored.
  if (!Word_Shown_As(&Test_Configuration::N_PPDU_Type, List_Box(Box_Id::cmb11nPPDUType), types)(reply, at))
    return false;
  Select_N_Table();
  return true;
}

// The echo is field 1 (INFO), and Value_Field gives 3 for "NCONFIG,INFO". So the modulation,
// coding rate and rate are fields 3 to 5, and all three must exist.
bool Apply_N_Info(const Reply& reply, std::size_t at) {
  if (!reply.Has(at + 2)) return false;
  Test_Config.N_Info_Modulation = reply[at];
  Test_Config.N_Info_Coding_Rate = reply[at + 1];
  std::string rate = reply[at + 2];
  // Every "Mbps" is removed, so "65Mbps" is stored as "65".
  for (auto found = rate.find("Mbps"); found != std::string::npos; found = rate.find("Mbps")) rate.erase(found, 4);
  Test_Config.N_Info_Rate = rate;
  return true;
}

bool Apply_Payload(const Reply& reply, std::size_t at) {
  if (!reply.Has(at)) return false;
  // The record takes whatever Select_Item returns for the first payload list; the second list is
  // only made to show the word.
  Test_Config.Packet_Payload = Show().Select_Item(Box_Id::Payload_0, reply[at]);
  Show().Select_Item(Box_Id::Payload_1, reply[at]);
  return true;
}

// Only UNICAST or BROADCAST is accepted. The record gets the program's spelling, and the matching
// option is checked in both groups.
bool Apply_Rx_Packet_Type(const Reply& reply, std::size_t at) {
  const bool unicast = reply[at] == "UNICAST";
  if (!unicast && reply[at] != "BROADCAST") return false;
  Test_Config.Rx_Packet_Type = unicast ? "Unicast" : "Broadcast";
  Show().Show_Check(unicast ? Box_Id::optRxType_0 : Box_Id::optRxType_1, true);
  Show().Show_Check(unicast ? Box_Id::optRxTypeSG_0 : Box_Id::optRxTypeSG_1, true);
  return true;
}

bool Apply_DUT_MAC_Address(const Reply& reply, std::size_t at) {
  if (!reply.Has(at)) return false;
  Test_Config.DUT_MAC_Address = reply[at];
  Show_In({Text_Box(Box_Id::txtMACAddress_0), Text_Box(Box_Id::txtMACAddress_1)}, reply[at]);
  return true;
}

// Seconds to milliseconds: "0.002" stores 2, and the box shows it in the user's number form.
bool Apply_Capture_Pretrigger(const Reply& reply, std::size_t at) {
  const auto seconds = Number_Of(reply[at]);
  if (!seconds) return false;
  Test_Config.Capture_Pretrigger = static_cast<float>(*seconds * 1000.0);
  Show().Show_Text(Box_Id::CapPretrig, Globals::User_Number_Text(Test_Config.Capture_Pretrigger));
  return true;
}

// Three consecutive value fields. The record is written only after all three parse, so an
// unreadable one leaves the old limits in place.
bool Apply_Flatness_Limits(const Reply& reply, std::size_t at) {
  std::array<float, 3> limits{};
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const auto value = Number_Of(reply[at + i]);
    if (!value) return false;
    limits[i] = static_cast<float>(*value);
  }
  Test_Config.Flatness_Limits = limits;
  return true;
}

// Two spellings each for ad hoc and for infrastructure AP check the same option. No record field
// is written.
bool Apply_Network_Type(const Reply& reply, std::size_t at) {
  const std::string& word = reply[at];
  if (word == "ADHOC" || word == "INDEP")
    Show().Show_Check(Box_Id::AdHocDUT, true);
  else if (word == "AP" || word == "INFRA")
    Show().Show_Check(Box_Id::InfraAP, true);
  else if (word == "STA")
    Show().Show_Check(Box_Id::InfraSTA, true);
  else
    return false;
  return true;
}

// "MEASCFG 1,NWSSID,<length>,<ssid>"; an SSID may hold commas of its own.
bool Apply_SSID(const Reply& reply, std::size_t at) {
  // "at" is the length field, and the SSID is everything after it. For "MEASCFG 1,NWSSID,5,ab,cd",
  // "at" is 2 and Rest_From(3) gives "ab,cd". The length is not compared with the result.
  if (!reply.Has(at + 1)) return false;
  Test_Config.SSID = reply.Rest_From(at + 1);
  Show().Show_Label(Box_Id::StatusBar1_Panel_2, "SSID: " + Test_Config.SSID);
  Show().Show_Text(Box_Id::SSID_Create, Test_Config.SSID);
  return true;
}

// The base address and mask are the two fields starting at the value field.
bool Apply_IP_Parameters(const Reply& reply, std::size_t at) {
  if (!reply.Has(at + 1)) return false;
  Test_Config.Base_IP_Address = reply[at];
  Test_Config.Base_Subnet_Mask = reply[at + 1];
  return true;
}

// Any word other than AUTO means manual.
bool Apply_IP_Properties_Mode(const Reply& reply, std::size_t at) {
  if (!reply.Has(at)) return false;
  Test_Config.IP_Auto = reply[at] == "AUTO";
  return true;
}

// Only ENABLE or DISABLE is accepted.
bool Apply_Country_State(const Reply& reply, std::size_t at) {
  if (reply[at] != "ENABLE" && reply[at] != "DISABLE") return false;
  Test_Config.Country_Info_Enabled = reply[at] == "ENABLE";
  return true;
}

// Only ON or OFF is accepted. The check box, the path loss list and the LED are refreshed, and the
// record is not touched.
bool Apply_Path_Loss_State(const Reply& reply, std::size_t at) {
  if (reply[at] != "ON" && reply[at] != "OFF") return false;
  Show().Show_Check(Box_Id::chkPathLossEnable, reply[at] == "ON");
  Show().Update_Path_Loss_List();
  Show().UpdatePLLED();
  return true;
}

using TC = Test_Configuration;
// Short aliases that keep each table row on one line.
constexpr auto Long = Long_Timeout;
constexpr auto Both = Echo_Form::All_Words;
constexpr auto Word = Echo_Form::Item_Word;
constexpr auto Normal = Normal_Timeout;

// Built once, on the first call. Row_Of expects every Item it is given to have a row here, and
// takes the first row with that Id.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {Item::WLAN_Std, "WLANSTD", Word, Normal, Apply_WLAN_Std},
      {Item::Channel, "CHANNELNUM", Word, Normal, Apply_Channel},
      {Item::Test_Mode, "TESTMODE", Word, Long, Apply_Test_Mode},
      {Item::Meas_Mode, "MODE", Word, Normal, Apply_Meas_Mode},
      {Item::Data_Rate, "TXRATE", Word, Normal, Apply_Data_Rate},
      {Item::Frame_Type, "FRAMETYPE", Word, Normal, Word_To(&TC::Frame_Type, {{"DATA", "Data"}, {"ACK", "ACK"}})},
      {Item::Power_Level, "TXPWR", Word, Normal, Apply_Power_Level},
      {Item::DUT_Power, "DUTPWR", Word, Normal, Apply_DUT_Power},
      {Item::Ref_Radio, "RADIOSEL", Word, Normal, Apply_Ref_Radio},
      {Item::SigGen_Mode, "SIGGEN,MODE", Word, Normal, Text_To(&TC::SigGen_Mode)},
      // Read by the generator's Start and Stop only; no record field holds it.
      {Item::SigGen_State, "SIGGEN,STATE", Word, Normal, nullptr},
      {Item::Range, "RANGE", Word, Normal, Apply_Range},
      {Item::Auto_Range_Mode, "AUTORNGMODE", Word, Normal, Apply_Auto_Range_Mode},
      {Item::RF_Optimization, "RFOPT", Word, Normal, Text_To(&TC::RF_Optimization)},
      {Item::Dither, "DITHER", Word, Normal, Text_To(&TC::Dither_Mode)},

      {Item::N_Freq_Band, "NCONFIG,FREQBAND", Word, Normal, Apply_N_Freq_Band},
      {Item::N_PPDU_Format, "NCONFIG,PPDUFORMAT", Word, Normal,
       Word_Shown_As(&TC::N_PPDU_Format, List_Box(Box_Id::cmb11nPPDUFormat),
                     {{"NONHT", "Non-HT"}, {"HTMF", "HT Mixed"}, {"HTGF", "HT Greenfield"}})},
      {Item::N_PPDU_Type, "NCONFIG,PPDUTYPE", Word, Normal, Apply_N_PPDU_Type},
      {Item::N_MCS_Index, "NCONFIG,MCSINDEX", Word, Normal,
       Text_To(&TC::N_MCS_Index, {List_Box(Box_Id::cmb11nMCSIndex)})},
      {Item::N_Tx_Data_Rate, "NCONFIG,TXRATE", Word, Normal,
       [](const Reply& reply, std::size_t at) {
         // The record keeps the instrument's form; the list is given the user's decimal form.
         if (!reply.Has(at)) return false;
         Test_Config.N_Tx_Data_Rate = reply[at];
         Show().Select_Item(Box_Id::cmb11nDataRate, User_Text(reply[at]));
         return true;
       }},
      {Item::N_Guard_Interval, "NCONFIG,GUARDINT", Word, Normal,
       Word_Shown_As(&TC::N_Guard_Interval, List_Box(Box_Id::cmb11nGInterval), Long_Short)},
      {Item::N_Preamble, "NCONFIG,PREAMBLE", Word, Normal,
       Word_Shown_As(&TC::N_Preamble, List_Box(Box_Id::cmb11nPreamble), Long_Short)},
      {Item::N_Info, "NCONFIG,INFO", Echo_Form::Item_First, Normal, Apply_N_Info},

      {Item::Packet_Length, "PKTLEN", Word, Normal,
       Whole_To(&TC::Packet_Length, {Text_Box(Box_Id::Pktlength_0), Text_Box(Box_Id::Pktlength_1),
                                     Text_Box(Box_Id::Loopback_Pktlength)})},
      {Item::Preamble, "PREAMBLE", Word, Normal,
       Word_To(&TC::Packet_Preamble, Long_Short, {List_Box(Box_Id::Preamble_0), List_Box(Box_Id::Preamble_1)})},
      {Item::Payload, "PAYLOAD", Word, Normal, Apply_Payload},
      {Item::Rx_Packet_Type, "PKTTYPE", Word, Long, Apply_Rx_Packet_Type, "PktType"},
      {Item::Tx_Interval, "TXINTERVAL", Word, Normal, Whole_To(&TC::Tx_Interval, {Text_Box(Box_Id::txtTxInterval)})},
      {Item::IF_Interval, "IFINTERVAL", Word, Normal,
       Whole_To(&TC::IF_Interval, {Text_Box(Box_Id::txtIFInterval_0), Text_Box(Box_Id::txtIFInterval_1)})},
      {Item::PL_Interval, "PLINTERVAL", Word, Normal, Whole_To(&TC::PL_Interval), {}, "PlINTERVAL"},
      {Item::Num_Packets, "PERPKTS", Word, Normal, Whole_To(&TC::Num_Packets, {Text_Box(Box_Id::NumPkts)})},
      {Item::DUT_MAC_Address, "MACADDR", Word, Normal, Apply_DUT_MAC_Address},

      {Item::Capture_Pretrigger, "PRETRG", Word, Normal, Apply_Capture_Pretrigger},
      {Item::Trigger, "TRGSRC", Word, Normal, Apply_Trigger},
      {Item::Averaging, "NUMMEAS", Word, Normal, Number_To(&TC::Averaging_Number, {Text_Box(Box_Id::AvNum)})},
      {Item::OBW_Percentage, "OBWPCT", Word, Normal, Number_To(&TC::OBW_Percent)},
      {Item::CCDF_Percentage, "PDPCT", Word, Normal,
       Number_To(&TC::CCDF_Percentage, {Text_Box(Box_Id::CCDF_Percentage)})},
      {Item::Flatness_Limits, "SFMASK", Word, Normal, Apply_Flatness_Limits},
      // The caller keeps the selection (Get_Spectral_Mask_Selection returns it).
      {Item::Spectral_Mask_Selection, "SMSEL", Word, Normal, {}},

      {Item::EVM_Chips, "EVMCFG,EVMCHIP", Word, Normal, Whole_To(&TC::EVM_Chips)},
      {Item::EVM_Chip_Clock, "EVMCFG,CHIPCLK", Word, Normal, Whole_To(&TC::EVM_Chip_Clock)},
      {Item::EVM_Symbols, "EVMCFG,EVMSYM", Word, Normal, Whole_To(&TC::EVM_Symbols)},
      {Item::EVM_Symbol_Clock, "EVMCFG,SYMCLK", Word, Normal, Whole_To(&TC::EVM_Symbol_Clock)},
      {Item::EVM_Auto_Config, "EVMCFG,MODE", Word, Normal, Text_To(&TC::EVM_Auto_Config)},
      {Item::EVM_DSSS_Method, "EVMCFG,EVMDSSS", Word, Normal, Text_To(&TC::EVM_DSSS_Method)},
      {Item::Pilot_Tracking, "EVMCFG,TRACKING", Both, Normal, Text_To(&TC::Pilot_Tracking)},
      {Item::Channel_Estimation, "EVMCFG,CHANEST", Both, Normal, Text_To(&TC::Channel_Estimation)},
      {Item::DSSS_Filter, "EVMCFG,FILTER", Both, Normal, Text_To(&TC::DSSS_Filter)},
      {Item::DSSS_Filter_BT, "EVMCFG,BT", Both, Normal, User_Text_To(&TC::DSSS_Filter_BT)},
      {Item::DSSS_Filter_Alpha, "EVMCFG,ALPHA", Both, Normal, User_Text_To(&TC::DSSS_Filter_Alpha)},

      {Item::Network_Type, "NWTYPE", Word, Normal, Apply_Network_Type},
      {Item::SSID, "NWSSID", Word, Normal, Apply_SSID},
      {Item::BSSID, "BSSID", Word, Normal, Text_To(&TC::BSSID)},
      {Item::DUT_IP, "DUTIP", Word, Normal, Text_To(&TC::DUT_IP_Address)},
      {Item::IP_Parameters, "IPPARMS", Word, Normal, Apply_IP_Parameters},
      {Item::IP_Properties_Mode, "IPPROP", Word, Long, Apply_IP_Properties_Mode},
      {Item::Beacon_Interval, "BEACONINT", Word, Normal, Whole_To(&TC::Beacon_Interval)},
      {Item::Operational_Rate_Set, "OPERRATESET", Word, Normal, Text_To(&TC::Operational_Rate_Set)},
      {Item::Driver_Config, "DRVCFG", Word, Normal, Whole_To(&TC::Driver_Config)},
      {Item::Country_State, "COUNTRY,STATE", Both, Normal, Apply_Country_State},
      {Item::Country_Region, "COUNTRY,REGION", Both, Normal, Text_To(&TC::Country_Region)},
      {Item::Path_Loss_State, "PATHSTATE", Word, Normal, Apply_Path_Loss_State},
  };
  return rows;
}

// A linear search that returns the first row whose Id matches.
const Row& Row_Of(Item item) {
  const auto& rows = Rows();
  const auto found = std::find_if(rows.begin(), rows.end(), [item](const Row& row) { return row.Id == item; });
  return *found;
}

// Words in a path: "PKTLEN" has 1, and "SIGGEN,MODE" has 2.
std::size_t Word_Count(std::string_view path) { return static_cast<std::size_t>(std::count(path.begin(), path.end(), ',')) + 1; }

// "EVMCFG,BT" gives "BT"; a path without a comma is returned whole.
std::string_view Last_Word(std::string_view path) {
  const auto comma = path.rfind(',');
  return comma == std::string_view::npos ? path : path.substr(comma + 1);
}

// Query_Spelling, when set, replaces Path in the query only. PL_Interval asks "MEASCFG?
// 1,PlINTERVAL" but is matched against "PLINTERVAL".
std::optional<Reply> Ask_Row(const Row& row) {
  const std::string_view spelling = row.Query_Spelling.empty() ? row.Path : row.Query_Spelling;
  return Ask("MEASCFG? 1," + std::string(spelling), row.Timeout);
}

// Field 0 is never checked. Item_Word puts the last word at the field numbered by the word count
// ("NCONFIG,FREQBAND": field 2 is FREQBAND). Item_First uses field 1. All_Words requires each word
// in order from field 1 ("EVMCFG,BT": fields 1 and 2).
bool Echo_Matches(const Row& row, const Reply& reply) {
  const std::size_t words = Word_Count(row.Path);
  if (row.Echo == Echo_Form::Item_Word) return reply.Is(words, Last_Word(row.Path));
  if (row.Echo == Echo_Form::Item_First) return reply.Is(1, Last_Word(row.Path));
  std::string_view rest = row.Path;
  for (std::size_t field = 1; field <= words; ++field) {
    const auto comma = rest.find(',');
    if (!reply.Is(field, rest.substr(0, comma))) return false;
    // After the last word there is no comma, and what is left of the path becomes empty.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return true;
}

}  // namespace

// The value follows the echoed words: "PKTLEN" gives 2 and "EVMCFG,BT" gives 3.
std::size_t Value_Field(Item item) { return Word_Count(Row_Of(item).Path) + 1; }

// A value Sendable rejects sends nothing and returns false. An empty value sends the item alone,
// with no trailing comma.
bool Send_Item(Item item, const std::string& value) {
  if (!Sendable(value)) return false;
  const Row& row = Row_Of(item);
  const std::string_view spelling = row.Set_Spelling.empty() ? row.Path : row.Set_Spelling;
  return Send("MEASCFG 1," + std::string(spelling) + (value.empty() ? "" : "," + value));
}

// Checks the echo only; the row's apply function is not run.
std::optional<Reply> Ask_Item(Item item) {
  const Row& row = Row_Of(item);
  auto reply = Ask_Row(row);
  if (!reply || !Echo_Matches(row, *reply)) return std::nullopt;
  return reply;
}

// Unused covers a wrong echo, a row without an apply function and values the apply function
// rejects. Query_Failed means only that there was no reply.
Outcome Get_Item(Item item) {
  const Row& row = Row_Of(item);
  const auto reply = Ask_Row(row);
  if (!reply) return Outcome::Query_Failed;
  if (!Echo_Matches(row, *reply) || !row.Apply || !row.Apply(*reply, Value_Field(item))) return Outcome::Unused;
  return Outcome::Applied;
}

}  // namespace KR2270CSettings::detail
