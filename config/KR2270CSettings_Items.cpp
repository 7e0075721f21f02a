// The set and get operations that are one table row each, plus what a few of
// them set off after a matching reply.

#include "config/KR2270CSettings_Internal.h"

#include "config/Globals.h"

namespace KR2270CSettings {

using namespace detail;

namespace {

// Applied: true only when the query got a reply, the echo matched and the row's apply function
// accepted the values. Query_Failed and Unused both give false, so the follow-up actions below run
// only after a read-back that actually wrote the record.
bool Applied(Item item) { return Get_Item(item) == Outcome::Applied; }

}  // namespace

// ---- Wireless standard, channel and signal ----------------------------------

void Set_Test_Mode(const std::string& text) { Send_Item(Item::Test_Mode, text); }
// The Test_Mode row waits with Long_Timeout. Its apply function accepts only NETWORK or DIRECT;
// any other word leaves the record and the combo as they were.
void Get_Test_Mode() { Get_Item(Item::Test_Mode); }

// Uses the same numbers Apply_Meas_Mode writes back: 2 sends TXMODE and 1 sends RXMODE. Any other
// number sends nothing at all.
void Set_Meas_Mode(std::int32_t mode) {
  if (mode == 2) Send_Item(Item::Meas_Mode, "TXMODE");
  if (mode == 1) Send_Item(Item::Meas_Mode, "RXMODE");
}

// The record value is returned whatever the outcome, so after a failed or unmatched query the
// caller gets the value that was stored before.
std::int32_t Get_Meas_Mode() {
  Get_Item(Item::Meas_Mode);
  return Test_Config.Meas_Mode;
}

// Wire_Text puts "." in place of the user's decimal separator. With "," as the separator, "5,5"
// goes out as "5.5".
void Set_Data_Rate(const std::string& text) { Send_Item(Item::Data_Rate, Wire_Text(text)); }

// Modulation parameters are recomputed only after the new rate has been written into the record.
void Get_Data_Rate() {
  if (Applied(Item::Data_Rate)) Globals::Update_Modulation_Params();
}

void Set_Frame_Type(const std::string& text) { Send_Item(Item::Frame_Type, text); }
void Get_Frame_Type() { Get_Item(Item::Frame_Type); }
// Power levels typed by the user also pass through Wire_Text before they are sent.
void Set_Power_Level(const std::string& text) { Send_Item(Item::Power_Level, Wire_Text(text)); }
void Get_Power_Level() { Get_Item(Item::Power_Level); }
void Set_DUT_Power(const std::string& text) { Send_Item(Item::DUT_Power, Wire_Text(text)); }
void Get_DUT_Power() { Get_Item(Item::DUT_Power); }

// The record is written before the send, with the same mapping as Apply_Ref_Radio ("INT" gives 1,
// any other text 2). It is written whether or not the send goes out.
void Set_Ref_Radio(const std::string& text) {
  Test_Config.Ref_Radio = text == "INT" ? 1 : 2;
  Send_Item(Item::Ref_Radio, text);
}

// 0 means the read-back was not applied; otherwise the result is the 1 or 2 just written by
// Apply_Ref_Radio.
std::int32_t Get_Ref_Radio() { return Applied(Item::Ref_Radio) ? Test_Config.Ref_Radio : 0; }

void Set_SigGen_Mode(const std::string& text) { Send_Item(Item::SigGen_Mode, text); }

// The configuration tabs are rebuilt only after a matching reply has updated SigGen_Mode.
void Get_SigGen_Mode() {
  if (Applied(Item::SigGen_Mode)) Show().Config_Tabs();
}

void Set_SigGen_State(bool enabled) { Send_Item(Item::SigGen_State, enabled ? "ENABLE" : "DISABLE"); }

// The row has no apply function, so the reply is read here. For "SIGGEN,STATE", field 2 must be
// STATE and the value is field 3. Any word other than ENABLE or DISABLE, a failed query or a wrong
// echo gives nothing.
std::optional<bool> Get_SigGen_State() {
  const auto reply = Ask_Item(Item::SigGen_State);
  const std::size_t at = Value_Field(Item::SigGen_State);
  if (reply && reply->Is(at, "ENABLE")) return true;
  if (reply && reply->Is(at, "DISABLE")) return false;
  return std::nullopt;
}

void Set_Dither(const std::string& text) { Send_Item(Item::Dither, text); }
void Get_Dither() { Get_Item(Item::Dither); }

// ---- 802.11n -------------------------------------------------------------------

void Set_N_Freq_Band(const std::string& text) { Send_Item(Item::N_Freq_Band, text); }
void Get_N_Freq_Band() { Get_Item(Item::N_Freq_Band); }
void Set_N_PPDU_Format(const std::string& text) { Send_Item(Item::N_PPDU_Format, text); }
void Get_N_PPDU_Format() { Get_Item(Item::N_PPDU_Format); }
void Set_N_PPDU_Type(const std::string& text) { Send_Item(Item::N_PPDU_Type, text); }

// After a matching read-back, the N_Info item is queried too, so the record's modulation, coding
// rate and rate are read again.
void Get_N_PPDU_Type() {
  if (Applied(Item::N_PPDU_Type)) Get_N_Info();
}

void Set_N_MCS_Index(const std::string& text) { Send_Item(Item::N_MCS_Index, text); }

// Same follow-up as the PPDU type: the frame information is re-read once the MCS index has been
// applied.
void Get_N_MCS_Index() {
  if (Applied(Item::N_MCS_Index)) Get_N_Info();
}

// The 802.11n rate is typed in the user's decimal form and converted like the legacy data rate.
void Set_N_Tx_Data_Rate(const std::string& text) { Send_Item(Item::N_Tx_Data_Rate, Wire_Text(text)); }

// Modulation parameters are updated only when the 802.11n rate reply was applied.
void Get_N_Tx_Data_Rate() {
  if (Applied(Item::N_Tx_Data_Rate)) Globals::Update_Modulation_Params();
}

void Set_N_Guard_Interval(const std::string& text) { Send_Item(Item::N_Guard_Interval, text); }

// Same follow-up as the PPDU type: the frame information is re-read once the guard interval has
// been applied.
void Get_N_Guard_Interval() {
  if (Applied(Item::N_Guard_Interval)) Get_N_Info();
}

void Set_N_Preamble(const std::string& text) { Send_Item(Item::N_Preamble, text); }
void Get_N_Preamble() { Get_Item(Item::N_Preamble); }
void Get_N_Info() { Get_Item(Item::N_Info); }

// ---- Packet structure and receiver tests ---------------------------------------

void Set_Packet_Length(const std::string& text) { Send_Item(Item::Packet_Length, text); }
void Get_Packet_Length() { Get_Item(Item::Packet_Length); }
void Set_Preamble(const std::string& text) { Send_Item(Item::Preamble, text); }
void Get_Preamble() { Get_Item(Item::Preamble); }
void Set_Payload(const std::string& text) { Send_Item(Item::Payload, text); }
void Get_Payload() { Get_Item(Item::Payload); }
void Set_Rx_Packet_Type(const std::string& text) { Send_Item(Item::Rx_Packet_Type, text); }
void Get_Rx_Packet_Type() { Get_Item(Item::Rx_Packet_Type); }
// Whole-number items go out in plain decimal; Tx_Interval 5 sends "MEASCFG 1,TXINTERVAL,5".
void Set_Tx_Interval(std::int32_t n) { Send_Item(Item::Tx_Interval, std::to_string(n)); }
void Get_Tx_Interval() { Get_Item(Item::Tx_Interval); }
void Set_IF_Interval(std::int32_t n) { Send_Item(Item::IF_Interval, std::to_string(n)); }
void Get_IF_Interval() { Get_Item(Item::IF_Interval); }
void Set_PL_Interval(std::int32_t n) { Send_Item(Item::PL_Interval, std::to_string(n)); }
void Get_PL_Interval() { Get_Item(Item::PL_Interval); }
void Set_Num_Packets(std::int32_t n) { Send_Item(Item::Num_Packets, std::to_string(n)); }
void Get_Num_Packets() { Get_Item(Item::Num_Packets); }
void Get_DUT_MAC_Address() { Get_Item(Item::DUT_MAC_Address); }

// ---- Analysis, capture, trigger and gates --------------------------------------

void Set_Capture_Pretrigger() { Send_Item(Item::Capture_Pretrigger, Seconds_Of_Ms(Test_Config.Capture_Pretrigger)); }
// The instrument reports seconds, and the row multiplies by 1000 into the record's milliseconds:
// "0.002" stores 2. Set_Capture_Pretrigger converts the record back with Seconds_Of_Ms.
void Get_Capture_Pretrigger() { Get_Item(Item::Capture_Pretrigger); }
void Set_Averaging(float value) { Send_Item(Item::Averaging, Wire::Text(value)); }
void Get_Averaging() { Get_Item(Item::Averaging); }
void Set_OBW_Percentage(float value) { Send_Item(Item::OBW_Percentage, Wire::Text(value)); }
void Get_OBW_Percentage() { Get_Item(Item::OBW_Percentage); }
void Set_CCDF_Percentage(float value) { Send_Item(Item::CCDF_Percentage, Wire::Text(value)); }
void Get_CCDF_Percentage() { Get_Item(Item::CCDF_Percentage); }

// Each limit is rounded to one decimal, halves away from zero. Upper 2.25, edges -4 and centre -2
// send "SFMASK,2.3,-4.0,-2.0" as one value.
void Set_Flatness_Limits(float upper, float lower_edges, float lower_centre) {
  Send_Item(Item::Flatness_Limits, Fixed(upper, 1) + "," + Fixed(lower_edges, 1) + "," + Fixed(lower_centre, 1));
}

void Get_Flatness_Limits() { Get_Item(Item::Flatness_Limits); }
void Set_Spectral_Mask_Selection(std::int32_t n) { Send_Item(Item::Spectral_Mask_Selection, std::to_string(n)); }

// The row has no apply function, so the value field is read here. It is rounded to the nearest
// whole number. A failed query, a wrong echo or an unreadable number all give 0.
std::int32_t Get_Spectral_Mask_Selection() {
  const auto reply = Ask_Item(Item::Spectral_Mask_Selection);
  if (!reply) return 0;
  return Whole_Of((*reply)[Value_Field(Item::Spectral_Mask_Selection)]).value_or(0);
}

// ---- EVM settings ----------------------------------------------------------------

void Set_EVM_Chips(std::int32_t n) { Send_Item(Item::EVM_Chips, std::to_string(n)); }
void Get_EVM_Chips() { Get_Item(Item::EVM_Chips); }
void Set_EVM_Chip_Clock(std::int32_t n) { Send_Item(Item::EVM_Chip_Clock, std::to_string(n)); }
void Get_EVM_Chip_Clock() { Get_Item(Item::EVM_Chip_Clock); }
void Set_EVM_Symbols(std::int32_t n) { Send_Item(Item::EVM_Symbols, std::to_string(n)); }
void Get_EVM_Symbols() { Get_Item(Item::EVM_Symbols); }
void Set_EVM_Symbol_Clock(std::int32_t n) { Send_Item(Item::EVM_Symbol_Clock, std::to_string(n)); }
void Get_EVM_Symbol_Clock() { Get_Item(Item::EVM_Symbol_Clock); }
void Set_EVM_Auto_Config(const std::string& text) { Send_Item(Item::EVM_Auto_Config, text); }
void Get_EVM_Auto_Config() { Get_Item(Item::EVM_Auto_Config); }
void Set_EVM_DSSS_Method(const std::string& text) { Send_Item(Item::EVM_DSSS_Method, text); }
void Get_EVM_DSSS_Method() { Get_Item(Item::EVM_DSSS_Method); }

// Choice 1 gives PHASE and any other number PHASEMAG. The record holds the word before it is sent.
void Set_Pilot_Tracking(std::int32_t choice) {
  Test_Config.Pilot_Tracking = choice == 1 ? "PHASE" : "PHASEMAG";
  Send_Item(Item::Pilot_Tracking, Test_Config.Pilot_Tracking);
}

void Get_Pilot_Tracking() { Get_Item(Item::Pilot_Tracking); }

// Choice 1 gives TRAINSEQ and any other number FULLPKT. The record holds the word before it is
// sent.
void Set_Channel_Estimation(std::int32_t choice) {
  Test_Config.Channel_Estimation = choice == 1 ? "TRAINSEQ" : "FULLPKT";
  Send_Item(Item::Channel_Estimation, Test_Config.Channel_Estimation);
}

void Get_Channel_Estimation() { Get_Item(Item::Channel_Estimation); }
void Set_DSSS_Filter(const std::string& text) { Send_Item(Item::DSSS_Filter, text); }
void Set_DSSS_Filter_BT(float value) { Send_Item(Item::DSSS_Filter_BT, Wire::Text(value)); }
void Set_DSSS_Filter_Alpha(float value) { Send_Item(Item::DSSS_Filter_Alpha, Wire::Text(value)); }

// Three separate queries, each applied on its own, so a failure of one does not stop the others.
// These rows echo both words, for example field 1 EVMCFG and field 2 FILTER.
void Get_DSSS_Filter() {
  Get_Item(Item::DSSS_Filter);
  Get_Item(Item::DSSS_Filter_BT);
  Get_Item(Item::DSSS_Filter_Alpha);
}

// ---- DUT network, beacon and IP settings -------------------------------------------

void Set_Network_Type(const std::string& text) { Send_Item(Item::Network_Type, text); }
void Get_Network_Type() { Get_Item(Item::Network_Type); }
// The SSID goes out after its length: "abc" sends "NWSSID,3,abc". Apply_SSID rejoins every field
// after the length, so commas inside an SSID survive the read-back.
void Set_SSID(const std::string& text) { Send_Item(Item::SSID, std::to_string(text.size()) + "," + text); }
void Get_SSID() { Get_Item(Item::SSID); }
void Get_BSSID() { Get_Item(Item::BSSID); }
void Set_DUT_IP(const std::string& text) { Send_Item(Item::DUT_IP, text); }
void Get_DUT_IP() { Get_Item(Item::DUT_IP); }
// Address and mask go out as one comma-joined value, which Sendable checks as a whole.
void Set_IP_Parameters(const std::string& address, const std::string& mask) {
  Send_Item(Item::IP_Parameters, address + "," + mask);
}
void Get_IP_Parameters() { Get_Item(Item::IP_Parameters); }
void Set_IP_Properties_Mode(bool automatic) { Send_Item(Item::IP_Properties_Mode, automatic ? "AUTO" : "MANUAL"); }
void Get_IP_Properties_Mode() { Get_Item(Item::IP_Properties_Mode); }
void Set_Beacon_Interval(const std::string& text) { Send_Item(Item::Beacon_Interval, text); }
void Get_Beacon_Interval() { Get_Item(Item::Beacon_Interval); }
void Set_Operational_Rate_Set(const std::string& text) { Send_Item(Item::Operational_Rate_Set, text); }
void Get_Operational_Rate_Set() { Get_Item(Item::Operational_Rate_Set); }

// REFRESH is sent whatever Send_Item returned.
void Set_Driver_Config(std::int32_t n) {
  Send_Item(Item::Driver_Config, std::to_string(n));
  Send("MEASCFG 1,REFRESH");
}

// Outside NETWORK test mode nothing is asked, and the record keeps its previous Driver_Config.
void Get_Driver_Config() {
  if (Test_Config.Test_Mode == "NETWORK") Get_Item(Item::Driver_Config);
}

// ENABLE and DISABLE are the only words Apply_Country_State accepts on read-back.
void Set_Country_State(bool enabled) { Send_Item(Item::Country_State, enabled ? "ENABLE" : "DISABLE"); }
void Get_Country_State() { Get_Item(Item::Country_State); }
void Set_Country_Region(const std::string& text) { Send_Item(Item::Country_Region, text); }
void Get_Country_Region() { Get_Item(Item::Country_Region); }

// ---- Path loss ------------------------------------------------------------------------

void Set_Path_Loss_State(bool on) { Send_Item(Item::Path_Loss_State, on ? "ON" : "OFF"); }
// A matching ON or OFF sets the check box and refreshes the path loss list and LED; no record
// field is written.
void Get_Path_Loss_State() { Get_Item(Item::Path_Loss_State); }

}  // namespace KR2270CSettings
