#pragma once
// The instrument's settings vocabulary: one operation per setting. Set operations
// send a value (Send_Command adds the status prefix and the completion request);
// get operations ask for it (read at once, no service-request wait), and only when
// the reply echoes the setting and its values read correctly do they write
// Test_Config and the controls that show it (Settings_Display). A failed or
// mismatched reply changes nothing and shows no message of its own.
//
// Every number written to the instrument uses "." as decimal point, whatever the
// user's locale; texts typed by the user have App.Decimal_Separator replaced.
// Callers invoke set operations only while an instrument is connected.

#include "config/Globals.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KR2270CSettings {


// ---- Wireless standard, channel and signal ----------------------------------

// For "N" also sends the band the standard list shows ("2.4 GHz" or "5 GHz").
void Set_WLAN_Std(const std::string& code);
void Get_WLAN_Std();
// Offset -1 or +1 places the secondary 40 MHz channel; 0 sends none. True when
// the instrument accepted the command; the record follows on Get_Channel.
bool Set_Channel(std::int32_t channel, std::int16_t offset);
// Reads the channel back into the record and the panel (Record_Channel).
void Get_Channel();
// The one writer of the record's channel: channel and secondary-channel offset,
// both channel lists and the path loss lamps. The read-back calls it; so does a
// choice made without an instrument.
void Record_Channel(std::int32_t channel, std::int16_t offset);
// A channel chosen on the panel or in a settings file: sent and read back with an
// instrument connected, recorded as chosen without one.
void Choose_Channel(std::int32_t channel, std::int16_t offset);
void Set_Test_Mode(const std::string& text);  // "NETWORK" or "DIRECT"
void Get_Test_Mode();
void Set_Meas_Mode(std::int32_t mode);  // 1 receiver, 2 transmitter
// Meas_Mode afterwards (unchanged when the reply was unusable).
std::int32_t Get_Meas_Mode();
void Set_Data_Rate(const std::string& text);
void Get_Data_Rate();
void Set_Frame_Type(const std::string& text);
void Get_Frame_Type();
void Set_Power_Level(const std::string& text);
void Get_Power_Level();
void Set_DUT_Power(const std::string& text);
void Get_DUT_Power();
void Set_Ref_Radio(const std::string& text);  // "INT" or "EXT"
// Ref_Radio afterwards, or 0 when the reply was unusable.
std::int32_t Get_Ref_Radio();
void Set_SigGen_Mode(const std::string& text);
void Get_SigGen_Mode();
// Starts or stops the generator's transmission.
void Set_SigGen_State(bool enabled);
// Whether the generator transmits, as the instrument says; nothing without a
// readable reply.
std::optional<bool> Get_SigGen_State();
// The Range list position Range_Index.
void Set_Range();
void Get_Range();
// Range_Count and Range_Table for every channel of the table in force.
void Get_Ranges();
void Set_RF_Optimization(std::int32_t choice);  // 1 low noise, otherwise low ACP
void Get_RF_Optimization();
void Set_Dither(const std::string& text);  // "ON" or "OFF"
void Get_Dither();

// ---- 802.11n -------------------------------------------------------------------

void Set_N_Freq_Band(const std::string& text);  // "2PT4GHZ" or "5GHZ"
void Get_N_Freq_Band();
void Set_N_PPDU_Format(const std::string& text);  // "NONHT", "HTMF", "HTGF"
void Get_N_PPDU_Format();
void Set_N_PPDU_Type(const std::string& text);  // "20MHZ", "40MHZ", "40MHZL", "40MHZU", "40MHZD"
void Get_N_PPDU_Type();
void Set_N_MCS_Index(const std::string& text);
void Get_N_MCS_Index();
void Set_N_Tx_Data_Rate(const std::string& text);
void Get_N_Tx_Data_Rate();
void Set_N_Guard_Interval(const std::string& text);
void Get_N_Guard_Interval();
void Set_N_Preamble(const std::string& text);
void Get_N_Preamble();
void Get_N_Info();

// ---- Packet structure and receiver tests ---------------------------------------

void Set_Packet_Length(const std::string& text);
void Get_Packet_Length();
void Set_Preamble(const std::string& text);
void Get_Preamble();
void Set_Payload(const std::string& text);
void Get_Payload();
void Set_Rx_Packet_Type(const std::string& text);  // "Unicast" or "Broadcast"
void Get_Rx_Packet_Type();
void Set_Tx_Interval(std::int32_t n);
void Get_Tx_Interval();
void Set_IF_Interval(std::int32_t n);
void Get_IF_Interval();
void Set_PL_Interval(std::int32_t n);
void Get_PL_Interval();
void Set_Num_Packets(std::int32_t n);
void Get_Num_Packets();
// Written raw, without the status prefix or a completion wait: its own prefix arms
// the service request that signals the DUT's address assignment.
void Set_DUT_MAC_Address(const std::string& text);
void Get_DUT_MAC_Address();

// ---- Analysis, capture, trigger and gates --------------------------------------

void Set_Capture_Pretrigger();
void Get_Capture_Pretrigger();
void Set_Capture_Width(const std::string& profile);
// Start and end offsets in ms (the power profile zoom).
void Set_Profile_Capture(const std::string& profile, float start_ms, float end_ms);
void Get_Profile_Capture(const std::string& profile);
// By the trigger dialog's source, level and edge.
void Set_Trigger();
void Get_Trigger();
void Set_Gate(std::int32_t gate);  // 1 or 2
void Get_Gate(std::int32_t gate);
void Set_Averaging(float value);
void Get_Averaging();
void Set_OBW_Percentage(float value);
void Get_OBW_Percentage();
void Set_CCDF_Percentage(float value);
void Get_CCDF_Percentage();
void Set_Flatness_Limits(float upper, float lower_edges, float lower_centre);
void Get_Flatness_Limits();
void Set_Spectral_Mask_Selection(std::int32_t n);
// The selected mask, or 0 when the reply was unusable.
std::int32_t Get_Spectral_Mask_Selection();
// The levels of the mask's first and second points (its outer and middle limit).
void Set_Mask_Limits(std::int32_t mask, float first_level, float second_level);
void Get_Mask_Limits(std::int32_t mask);

// ---- EVM settings ----------------------------------------------------------------

void Set_EVM_Chips(std::int32_t n);
void Get_EVM_Chips();
void Set_EVM_Chip_Clock(std::int32_t n);
void Get_EVM_Chip_Clock();
void Set_EVM_Symbols(std::int32_t n);
void Get_EVM_Symbols();
void Set_EVM_Symbol_Clock(std::int32_t n);
void Get_EVM_Symbol_Clock();
void Set_EVM_Auto_Config(const std::string& text);  // "AUTO" or "MANUAL"
void Get_EVM_Auto_Config();
void Set_EVM_DSSS_Method(const std::string& text);  // "1KSAMPLES" or "USERDEF"
void Get_EVM_DSSS_Method();
void Set_Pilot_Tracking(std::int32_t choice);  // 1 phase, otherwise phase and magnitude
void Get_Pilot_Tracking();
void Set_Channel_Estimation(std::int32_t choice);  // 1 training sequence, otherwise full packet
void Get_Channel_Estimation();
void Set_DSSS_Filter(const std::string& text);  // "NONE", "GAUSSIAN", "RNYQUIST"
void Set_DSSS_Filter_BT(float value);
void Set_DSSS_Filter_Alpha(float value);
// Filter, BT and alpha, each read on its own.
void Get_DSSS_Filter();

// ---- DUT network, beacon and IP settings -------------------------------------------

void Set_Network_Type(const std::string& text);  // "ADHOC", "AP", "STA"
void Get_Network_Type();
void Set_SSID(const std::string& text);
void Get_SSID();
void Get_BSSID();
void Set_DUT_IP(const std::string& text);
void Get_DUT_IP();
void Set_IP_Parameters(const std::string& address, const std::string& mask);
void Get_IP_Parameters();
void Set_IP_Properties_Mode(bool automatic);
void Get_IP_Properties_Mode();
void Set_Beacon_Interval(const std::string& text);
void Get_Beacon_Interval();
void Set_Operational_Rate_Set(const std::string& text);  // "ALL", "MULTIPLE", "SINGLE"
void Get_Operational_Rate_Set();
// Also makes the instrument apply the new beacon options.
void Set_Driver_Config(std::int32_t n);
// Asks only in network test mode.
void Get_Driver_Config();
void Set_Country_State(bool enabled);
void Get_Country_State();
void Set_Country_Region(const std::string& text);
void Get_Country_Region();
// Band index 0..3 ("2PT4GHZ", "5GHZB1", "5GHZB2", "5GHZB3").
void Set_Country_Info(std::int32_t band, const Country_Band_Info& info);
void Get_Country_Info(std::int32_t band);

// One network found by a scan.
struct Network_Entry {
  std::int16_t Number = 0;
  std::string SSID;
  std::string BSSID;
};

void Select_Network(std::int32_t n);
void Start_Network_Scan();
// The number of networks found; 0, after a "Bad NWAVAIL Response." box when the
// reply names something else.
std::int32_t Get_Networks_Available();
// Network n of the last scan; nothing (after a "Bad NWINFO Response." box when the
// reply names something else) when the reply is unusable.
std::optional<Network_Entry> Get_Network_Info(std::int32_t n);
// The device addresses the instrument reports; nothing when the reply is unusable.
std::optional<std::vector<std::string>> Get_Network_MAC_List(std::int32_t a, std::int32_t b);
// Whether the DUT is connected; with `update`, also Network_Connected and the
// network status panel.
bool Get_Network_Status(bool update);

// ---- Instrument-wide settings and status -------------------------------------------

void Set_10MHz_Reference(const std::string& text);  // "INT" or "EXT"
void Get_10MHz_Reference();
void Set_LAN_Mode(bool automatic);
void Get_LAN_Mode();
void Set_LAN_Address(const std::string& address, const std::string& mask);
void Get_LAN_Address();
void Get_LAN_Config();
void Preset_Instrument();
void Save_On_Instrument();
// Starts external levelling and waits up to 30 s for the level to settle; true
// when it did.
bool Set_External_Level();
// The instrument status register: 1 scan succeeded, 4 output level settled,
// 32 DUT address assigned. 0 when it could not be read.
std::int16_t Read_Instrument_Status();
// DSSS_Filter_Available and the two uncalibrated-40 MHz flags from the self test.
void Read_Self_Test();

// ---- Path loss tables ---------------------------------------------------------------

// Mode 0 both paths (Tx first), 1 Tx only, 2 Rx only, any other nothing. The loss
// is the text the user typed.
void Add_Path_Loss(std::int32_t channel, const std::string& loss, std::int32_t mode);
void Delete_Path_Loss(std::int32_t channel, std::int32_t mode);
void Set_Path_Loss_State(bool on);
void Get_Path_Loss_State();
// Path_Loss_Tables[Band_Index] from the instrument: the Tx table replaces it, the
// Rx table is added to it.
void Get_Path_Loss_Tables();

}  // namespace KR2270CSettings
