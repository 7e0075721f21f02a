#pragma once
// The receiver tests: packet error rate (or frame reception rate) at one level,
// once or until Stop, and the sensitivity search over a level range. Both fill the
// results table and the two PER plots through the main window's Rx_Result_Feed.

#include "views/PER_Plot_Files.h"

#include <array>
#include <cstdint>
#include <string>

class MainForm;

// The receiver measurement in force and the fixed-level history.
struct Rx_Test_State {
  std::string Rx_Meas_Type = "PER";  // "PER" or "FRR"
  bool Rx_Is_PER = true;
  // Entries 1..PER_Time_Buffer_Size hold the most recent results, oldest first
  // (entry 0 is unused). The plot's file may declare up to the storage's size.
  static constexpr std::int16_t History_Storage = PER_Plot_Files::History_Capacity;
  std::array<float, History_Storage + 1> PER_Time_Buffer{};
  std::int16_t PER_Time_Buffer_Size = 100;
  std::int16_t PER_Time_Count = 0;
  // Wider than the history: an overnight run counts past 32767 measurements.
  std::int32_t PER_Meas_Number = 0;
};

extern Rx_Test_State Rx_State;

class clsPW3391AInterface;

namespace KR2270CTests {

// 2 continuous (until Stop), 3 once. Both return after Test_Finished.
void Run_PER_Fixed_Level(std::int32_t run_mode);
void Run_PER_Search();

// The reply time-out of one measurement, in seconds, from the texts of NumPkts and
// txtTxInterval.
std::int32_t Rx_Reply_Timeout(const std::string& num_packets_text, const std::string& tx_interval_text);

// The external DUT radio's burst at a level; false when it could not be sent.
bool Run_PW3391A_Burst(const std::string& level_text, std::int32_t packets, std::int32_t packet_length);
// The radio's properties for a counted burst of the frame in force (may throw
// PW3391A_Error for a value the radio refuses).
void Load_PW3391A_Config(clsPW3391AInterface& radio, std::int32_t packets, std::int32_t packet_length);
// The radio's continuous signal for levelling, configured; false when refused.
bool Configure_PW3391A_Levelling(clsPW3391AInterface& radio);
// The instrument levels the radio's continuous signal with its own output muted.
bool Level_With_PW3391A(clsPW3391AInterface& radio);
// The radio's 802.11n data rate for the frame in force, Mbit/s (0 when unknown).
float HT_Data_Rate();
// How long the radio's burst lasts, ms.
float Estimate_Tx_Duration();
// The first byte of the DUT MAC address box has its group bit set.
bool MAC_Has_Group_Bit(const std::string& mac_text);

// The receiver measurement type chosen in RxMeasTypeComboBox, and everything that
// follows it.
void Set_Rx_Meas_Type();
// The plots' note while receiver results cannot be read from the instrument, for
// the measurement type in force.
std::string Rx_Broadcast_Note();

// Builds the receiver inputs on the panel of `main_form`, binds their checks, and
// installs the tests, the results table and the panel's receiver hooks.
void Install_Receiver_Tests(MainForm* main_form);

}  // namespace KR2270CTests
