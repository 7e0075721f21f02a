#pragma once
// The configuration record that mirrors the instrument's test settings, the
// process-wide mode fields kept beside it, and the constant reference tables that
// give the record meaning (channels, rates, packet-length limits, window names,
// sub-carrier layouts). Only the user-interface thread touches any of it.
//
// Arrays here count from 0 where the instrument and the windows count from 1:
// channel-table entry n is element n - 1, range position j is element j - 1,
// Flatness_Limits 1..3 are elements 0..2.

#include "config/Window_Type.h"
#include "link/Trace_Tables.h"
#include "platform/Locale_Info.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Globals {

// A number written with "." (as on the wire) in the user's form, and back; both
// follow App.Decimal_Separator.
std::string To_User_Decimal(std::string_view wire_text);
std::string To_Wire_Decimal(std::string_view user_text);
// Wire::Text in the user's form: how the panel, its lists and the settings files
// show a stored number.
std::string User_Number_Text(float value);
// The decimal separator files are written with: the user's, except that a ","
// would collide with the fields' commas, so such users' files get ".".
std::string File_Decimal_Separator();
// A number in the user's form as files write it.
std::string To_File_Decimal(std::string_view user_text);

// The user's locale item, or `fallback` when the platform has none.
std::string Locale_Item_Or(std::int32_t item, const char* fallback);

}  // namespace Globals

// One numbered input range of a channel, dBm.
struct Level_Range {
  float Lower = 0.0f;
  float Upper = 0.0f;
};

// Country information element of one band (index 0 "2PT4GHZ", 1 "5GHZB1",
// 2 "5GHZB2", 3 "5GHZB3").
struct Country_Band_Info {
  float Max_Tx_Power = 0.0f;  // dBm
  std::int16_t First_Channel = 0;
  std::int16_t Number_Of_Channels = 0;
};

struct Test_Configuration {
  // Wireless standard and channel.
  std::string WLAN_Std_Code = "B";           // "A", "B", "G" or "N"
  std::int32_t Std_Index = 0;                // 0 b, 1 g, 2 a, 3 n
  std::int32_t Channel_Table_Index = 0;      // 0..6
  std::int32_t N_Table_Index = 0;            // 802.11n: Channel_Table_Index - 3
  std::int32_t Channel_Count = 14;           // entries of the table in force
  std::int16_t Band_Index = 0;               // 0 2.4 GHz, 1 5 GHz (path loss table)
  std::int32_t Channel = 6;
  std::int16_t Secondary_Channel = 0;        // 802.11n 40 MHz: +1 above, -1 below
  std::string Test_Mode = "NETWORK";         // "NETWORK" or "DIRECT"
  std::int32_t Meas_Mode = 1;                // 1 receiver tests, 2 transmitter tests
  std::string Data_Rate = "11";              // Mbit/s as text
  std::string Frame_Type = "Data";           // "Data" or "ACK"
  std::string Transmission_Type = "Framed";  // "Framed" or "Continuous"; never sent
  float Power_Level = -50.0f;                // dBm
  std::int32_t DUT_Power = 0;                // dBm
  std::string SigGen_Mode;
  std::int32_t Ref_Radio = 1;                // 1 internal, 2 external
  std::int32_t Ref_10MHz = 0;                // 2 internal, 1 external

  // 802.11n, in the instrument's own words.
  std::string N_Freq_Band;                   // "2PT4GHZ" or "5GHZ"
  std::string N_PPDU_Format;                 // "NONHT", "HTMF" or "HTGF"
  std::string N_PPDU_Type;                   // "20MHZ", "40MHZ", "40MHZL", "40MHZU", "40MHZD"
  std::string N_MCS_Index;
  std::string N_Tx_Data_Rate;                // non-HT frame, Mbit/s text
  std::string N_Guard_Interval;              // "LONG" or "SHORT"
  std::string N_Preamble;                    // "LONG" or "SHORT"
  std::string N_Info_Modulation;
  std::string N_Info_Coding_Rate;
  std::string N_Info_Rate;                   // Mbit/s of the chosen MCS, "Mbps" removed

  // Packet structure and receiver tests.
  std::int32_t Packet_Length = 1000;         // bytes
  std::int32_t Packet_Length_Min = 60;
  std::int32_t Packet_Length_Max = 1500;
  std::string Packet_Preamble = "Long";
  std::string Packet_Payload = "0101";       // "ZEROS", "0101", "1010", "PN7", "RANDOM", "COUNT"
  std::string Rx_Packet_Type = "Unicast";    // "Unicast" or "Broadcast"
  std::int32_t Tx_Interval = 0;              // ms, 0..65535
  std::int32_t IF_Interval = 5;              // slots, 0..200
  std::int32_t PL_Interval = 5;              // 5..50
  std::int32_t Num_Packets = 0;              // 1..10000
  std::string DUT_MAC_Address = "123456ABCDEF";
  float PER_Fixed_Level = -50.0f;            // dBm
  float PER_Search_Start = -60.0f;           // dBm
  float PER_Search_Stop = -100.0f;           // dBm
  float PER_Search_Step = 1.0f;              // dB
  std::int32_t PER_Search_Threshold = 95;    // %

  // Analysis, capture and trigger.
  std::int32_t Range_Index = 0;              // position in the Input Level Range list
  std::int32_t Range_Count = 0;              // 3, or 6 with "low" variants; 0 until read
  // Per channel-table entry, per numbered range position.
  std::vector<std::vector<Level_Range>> Range_Table;
  float Trigger_Threshold = 0.0f;            // dBm
  float Capture_Pretrigger = 0.0f;           // ms
  float Capture_Width = 0.0f;                // ms
  float Profile_Start = 0.0f;                // ms, start offset of the captured profile
  float Profile_Width = 0.0f;                // ms, end offset of the captured profile
  float Profile_View_Start = 0.0f;           // Capture_Pretrigger + Profile_Start
  float Profile_View_End = 0.0f;             // Capture_Pretrigger + Profile_Width
  float Gate1_Start = 0.0f, Gate1_Stop = 0.0f;  // ms
  float Gate2_Start = 0.0f, Gate2_Stop = 0.0f;  // ms
  float Averaging_Number = 0.0f;             // 1..1000
  float OBW_Percent = 0.0f;
  float CCDF_Percentage = 0.0f;
  std::string Dither_Mode = "OFF";           // "ON" or "OFF"
  std::string RF_Optimization;               // "LOWNOISE" or "LOWACP"
  std::int16_t Spectral_Meas_Type = 0;       // 0 mask, 1 PSD, 2 OBW, 3 carrier suppression
  bool PP_Max_Min = false;
  std::int16_t PP_Meas_Type = 0;             // 0 rise and fall times, 1 crest factor
  std::int32_t Spectral_Mask_Selection = 0;
  // Upper limit, lower limit at the band edges, lower limit in the centre, dB.
  std::array<float, 3> Flatness_Limits{2.0f, -4.0f, -2.0f};

  // EVM settings.
  std::int32_t EVM_Chips = 1000;
  std::int32_t EVM_Chip_Clock = 16500;
  std::int32_t EVM_Symbols = 40;
  std::int32_t EVM_Symbol_Clock = 0;
  std::string DSSS_Filter = "NONE";
  // Shown and typed by the user, so they carry the user's decimal separator.
  std::string DSSS_Filter_BT = Globals::To_User_Decimal("0.5");
  std::string DSSS_Filter_Alpha = Globals::To_User_Decimal("0.35");
  std::string EVM_Auto_Config;
  std::string Pilot_Tracking;                // "PHASE" or "PHASEMAG"
  std::string Channel_Estimation;            // "TRAINSEQ" or "FULLPKT"
  std::string EVM_DSSS_Method;
  // Self-test results ("*TST?").
  bool DSSS_Filter_Available = false;
  bool Uncalibrated_40MHz_2G4 = false;
  bool Uncalibrated_40MHz_5G = false;

  // DUT network.
  std::string DUT_IP_Address = "192.0.0.2";
  std::string Base_IP_Address = "192.0.0.1";
  std::string Base_Subnet_Mask = "255.255.255.0";
  bool IP_Auto = false;
  std::string SSID;
  std::string BSSID;
  bool Network_Connected = false;
  std::int32_t Beacon_Interval = 0;          // x 1024 us
  std::string Operational_Rate_Set;
  std::int32_t Driver_Config = 0;
  bool Country_Info_Enabled = false;
  std::string Country_Region;
  std::array<Country_Band_Info, 4> Country_Info{};

  // Result-window layout: window index (of Window_Names) in slots 1..3, and per
  // window index 0..7 whether the window takes part in the run.
  std::array<std::int32_t, 3> Window_Slots{0, 6, 5};
  std::array<bool, Window_Type_Count> Window_Shown{true, true, true, true, true, true, true, false};

  // Dialog state carried between showings.
  std::int16_t Tx_Advanced_Tab = 0;
  bool Frame_Type_Changed = false;

  // Edits typed but not yet sent; Pending_Edit_Flags() lists them all.
  bool Pending_Channel = false;
  bool Pending_Rx_Packet_Type = false;
  bool Pending_Packet_Length = false;
  bool Pending_Preamble = false;
  bool Pending_Payload = false;
  bool Pending_Data_Rate = false;
  bool Pending_Num_Packets = false;
  bool Pending_Power_Level = false;
  bool Pending_DUT_Power = false;
  bool Pending_PER_Fixed_Level = false;
  bool Pending_PER_Search_Start = false;
  bool Pending_PER_Search_Stop = false;
  bool Pending_PER_Search_Step = false;
  bool Pending_PER_Search_Threshold = false;
  bool Pending_Range = false;
  bool Pending_Trigger = false;
  bool Pending_Capture_Pretrigger = false;
  bool Pending_Capture_Width = false;
  bool Pending_Averaging = false;
  bool Pending_Dither = false;
  bool Pending_Gate1 = false;
  bool Pending_Gate2 = false;
  bool Pending_OBW_Percentage = false;
  bool Pending_CCDF_Percentage = false;
  bool Pending_DUT_IP = false;
  bool Pending_Base_IP = false;
  bool Pending_Pilot_Tracking = false;
  bool Pending_Channel_Estimation = false;
  bool Pending_Tx_Interval = false;
  bool Pending_N_PPDU_Format = false;
  bool Pending_N_PPDU_Type = false;
  bool Pending_N_MCS_Index = false;
  bool Pending_N_Tx_Data_Rate = false;
  bool Pending_N_Freq_Band = false;
  bool Pending_N_Guard_Interval = false;
  bool Pending_N_Preamble = false;
  std::int32_t Pending_Pilot_Tracking_Choice = 0;      // 1 phase, 2 phase and magnitude
  std::int32_t Pending_Channel_Estimation_Choice = 0;  // 1 training sequence, 2 full packet

  // Derived from the rate in force by Update_Modulation_Params.
  std::int32_t Rate_Code = 3;         // legacy rate code 0..11 of Data_Rate
  std::int32_t N_Rate_Code = 3;       // 802.11n rate position 0..43
  std::int32_t Modulation_Class = 2;  // 1 BPSK, 2 QPSK, 3 16-QAM, 4 64-QAM class
};

// The power profile zoom request kept for the power profile view.
struct Zoom_Range {
  std::int32_t Mode = 0;  // 1 to markers, 2 undo, 3 default
  float Start = 0.0f;     // ms
  float End = 0.0f;       // ms
};

// Process-wide fields that outlive any reset of the configuration record.
struct App_State {
  std::int32_t Operating_Mode = 2;  // 1 live, 2 simulation
  // A connected KR2270C passed the firmware check; never cleared in a run.
  bool Firmware_Accepted = false;
  // The user's number format, read from the locale when the state is created.
  std::string Decimal_Separator = Globals::Locale_Item_Or(platform::Locale_Decimal_Separator, ".");
  std::string Thousand_Separator = Globals::Locale_Item_Or(platform::Locale_Thousand_Separator, "");
  // While the request-all sequence runs, controls set from replies send nothing back.
  bool Requesting_Settings = false;
  Zoom_Range Power_Profile_Zoom;
};

// App is defined before Test_Config, so the record's locale-dependent defaults see
// the separators.
extern App_State App;
extern Test_Configuration Test_Config;

// The cable loss the instrument corrects on one channel, held at the channel's
// 0-based position in the channel table in force.
struct Path_Loss_Entry {
  std::int32_t Channel = 0;
  float Tx_Loss = 0.0f;  // dB, DUT transmit path
  float Rx_Loss = 0.0f;  // dB, DUT receive path
  bool In_Use = false;
};

// Positions 0..Channel_Count; the largest channel table has 35 entries.
constexpr std::size_t Path_Loss_Positions = 36;
// By Band_Index: 0 the 2.4 GHz band, 1 the 5 GHz band.
extern std::array<std::array<Path_Loss_Entry, Path_Loss_Positions>, 2> Path_Loss_Tables;

namespace Globals {

// ---- Reference tables -------------------------------------------------------

struct Channel_Entry {
  std::int32_t Channel = 0;
  std::int16_t Offset = 0;       // secondary channel: 0, +1, -1
  std::int32_t Centre_MHz = 0;
  bool Listed = true;
};

// Columns of the sub-carrier layout (bins count from 0, DC at FFT_Size / 2).
struct Sub_Carrier_Layout {
  std::int32_t FFT_Size;
  std::int32_t First_Drawn_Bin, Last_Drawn_Bin, Drawn_Bin_Count;
  std::int32_t View_A;
  std::int32_t First_Null_Bin, View_B, View_C;
  std::int32_t First_Occupied_Bin, Last_Occupied_Bin;
  std::vector<std::int32_t> Pilot_Bins;
  std::vector<std::int32_t> Null_Bins;
};

struct Flatness_Layout {
  std::int32_t FFT_Size;
  std::int32_t First_Drawn_Bin, Last_Drawn_Bin, Drawn_Bin_Count;
  std::int32_t View_A;
  std::int32_t Outermost_Sub_Carrier;
  std::int32_t View_D;
  std::int32_t Centre_Edge;  // sub-carrier index
  std::int32_t View_E, View_F, View_G, View_H;
  std::vector<std::int32_t> Axis_Marks;  // sub-carrier indexes
};

struct Length_Limits {
  std::int32_t Min = 0;
  std::int32_t Max = 0;
};

constexpr int Legacy_Rate_Count = 12;  // rate codes 0..11
constexpr int N_Rate_Positions = 44;   // legacy codes 0..11, then 32 HT rates
constexpr int Channel_Table_Count = 7;

struct Reference_Tables {
  // By Channel_Table_Index: 0 b, 1 g, 2 a, 3 n 2.4 GHz 20 MHz, 4 n 5 GHz 20 MHz,
  // 5 n 2.4 GHz 40 MHz, 6 n 5 GHz 40 MHz. Entries in on-screen list order.
  std::array<std::vector<Channel_Entry>, Channel_Table_Count> Channel_Tables;
  // Entry counts of tables 3..6, by N_Table_Index.
  std::array<std::int32_t, 4> N_Channel_Counts{};

  // Rate texts of codes 0..11 as the instrument writes them ("5.5").
  std::array<std::string, Legacy_Rate_Count> Rate_Texts;
  // Modulation class of each legacy rate code.
  std::array<std::int32_t, Legacy_Rate_Count> Rate_Modulation_Class{};
  // [code][Channel_Table_Index]: the standard's data-rate list offers the code.
  std::array<std::array<bool, Channel_Table_Count>, Legacy_Rate_Count> Rate_Availability{};
  // HT data rates of positions 12..43, as the instrument writes them.
  std::array<std::string, N_Rate_Positions - Legacy_Rate_Count> HT_Rate_Texts;
  // MCS index text -> modulation class; other indexes have none.
  std::vector<std::pair<std::string, std::int32_t>> MCS_Modulation_Class;
  std::vector<std::string> MCS_List;            // "0".."7"
  std::vector<std::string> MCS_Duplicate_List;  // "32" (40 MHz duplicate)

  // By rate code: transmitter-test limits in network and in direct test mode.
  std::array<Length_Limits, Legacy_Rate_Count> Legacy_Length_Network{};
  std::array<Length_Limits, Legacy_Rate_Count> Legacy_Length_Direct{};
  // By 802.11n rate position.
  std::array<Length_Limits, N_Rate_Positions> N_Length{};

  // Slot 2 is empty and never offered.
  std::array<std::string, Window_Type_Count> Window_Names;
  std::vector<std::int32_t> DSSS_Windows;  // ascending window index
  std::vector<std::int32_t> OFDM_Windows;

  std::array<std::string, 4> Country_Bands;

  // Rows by the OFDM signal type of the views: 0 legacy 20 MHz, 1 HT 20 MHz, 2 HT 40 MHz.
  std::array<Sub_Carrier_Layout, 3> Sub_Carrier_Layouts;
  std::array<Flatness_Layout, 3> Flatness_Layouts;
};

// Builds the tables; start-up calls it once, before anything reads them.
void Init_Reference_Tables();
// The tables (built on first use should anything read them before start-up does).
const Reference_Tables& Tables();

// Index of the first entry of channel table `table_index` with this channel (and
// this offset, when given); nothing when the table holds none or does not exist.
std::optional<std::size_t> Find_Channel_Entry(std::int32_t table_index, std::int32_t channel,
                                              std::optional<std::int16_t> offset = std::nullopt);

// Point counts the OFDM trace reads take for a signal type (row of the layouts);
// an unknown type reads as legacy 20 MHz.
Ofdm_Trace_Counts Trace_Counts_For_Signal_Type(std::int32_t signal_type);

// ---- Helpers over the record --------------------------------------------------

// Centre frequency: the number followed by " MHz"; " MHz" alone for an 802.11n
// channel and offset the table in force does not hold.
std::string Channel_Frequency_Text(std::int32_t std_index, std::int32_t channel, std::int16_t offset);
// "6 (2437 MHz)"; an 802.11n entry with an offset reads "6, +1 (2447 MHz)".
std::string Channel_List_Text(std::int32_t std_index, std::int32_t channel, std::int16_t offset);
// Rate text of a code 0..11 in the user's form; "" for any other code.
std::string Rate_Code_Text(std::int32_t code);
// Rate code 0..11 of a rate text written with either decimal separator.
std::optional<std::int32_t> Rate_Code_Of(std::string_view rate_text);

// 802.11n channel table (0..3) for N_PPDU_Type and N_Freq_Band.
std::int32_t N_Table_From_Config();
bool Is_DSSS_Signal();
// 0 not 802.11n; 1 20 MHz non-HT, 2 40 MHz non-HT, 3 20 MHz HT, 4 40 MHz HT.
std::int32_t N_Signal_Class();

// Rate codes the data-rate list offers for the configuration in force, in code
// order (none for the 802.11n HT formats, which choose an MCS instead).
std::vector<std::int32_t> Offered_Rate_Codes();
// The 802.11n MCS list for N_PPDU_Type.
const std::vector<std::string>& MCS_List();
// Result windows the signal in force offers, ascending window index.
const std::vector<std::int32_t>& Offered_Windows();

// Recomputes Rate_Code or N_Rate_Code and Modulation_Class from the rate in force;
// for an 802.11n frame in live mode it first refreshes N_Info_Rate from the instrument.
void Update_Modulation_Params();
// OFDM rates only: Modulation_Class and Rate_Code from the rate in force, then the
// constellation grid is redrawn.
void Update_Constellation_Params();
// Packet_Length_Min/Max for rate and mode, and the packet-length boxes' tool tips.
void Update_Packet_Length_Limits();

// The application's "major.minor".
std::string Version_Text();
// Power profile zoom request; mode 1 with markers under 0.01 ms apart keeps the
// previous range.
void Set_Zoom_Range(std::int32_t mode, float a, float b);

// Every pending-edit flag of the record with its name, so sequences that send or
// clear pending edits need no list of their own.
struct Pending_Flag {
  const char* Name;
  bool Test_Configuration::*Flag;
};
const std::vector<Pending_Flag>& Pending_Edit_Flags();

}  // namespace Globals
