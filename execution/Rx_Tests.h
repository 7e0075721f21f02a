#pragma once
// The receiver tests: packet error rate (or frame reception rate) at one level,
// once or until Stop, and the sensitivity search over a level range. Both fill the
// numeric table of FixedLevelPERResult and hand their results to the two PER plots
// through Rx_View_Hooks.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class MainForm;

// The receiver measurement in force and the fixed-level history.
struct Rx_Test_State {
  std::string Rx_Meas_Type = "PER";  // "PER" or "FRR"
  bool Rx_Is_PER = true;
  // Entries 1..PER_Time_Buffer_Size hold the most recent results, oldest first
  // (entry 0 is unused). The plot's file may declare up to the storage's size.
  static constexpr std::int16_t History_Storage = 10000;
  std::array<float, History_Storage + 1> PER_Time_Buffer{};
  std::int16_t PER_Time_Buffer_Size = 100;
  std::int16_t PER_Time_Count = 0;
  std::int16_t PER_Meas_Number = 0;
};

extern Rx_Test_State Rx_State;

// What the tests hand to the PER plots. Until the plots are installed nothing is
// drawn; the broadcast note counts as hidden.
struct Rx_View_Hook_Table {
  std::function<void()> Setup_PER_Plot = [] {};
  std::function<void()> Setup_PER_vsTimePlot = [] {};
  std::function<void(float level, float value)> PER_Plot_Val = [](float, float) {};
  std::function<void()> PER_vsTime_Redraw = [] {};
  std::function<void()> PER_vsTime_Draw_Cursors = [] {};
  std::function<void()> PER_vsTime_Enable_Cursors = [] {};
  std::function<void()> PER_Plot_Enable_Cursors = [] {};
  std::function<bool()> PER_vsTime_Broadcast_Note_Shown = [] { return false; };
  // Set_Rx_Meas_Type's texts for the plots: captions, readout headings, note.
  std::function<void()> Rx_Meas_Type_Changed = [] {};
  // Shows the plot of the sub-tab in view (0 fixed level, 1 search), hides the other.
  std::function<void(int sub_tab)> Show_Rx_Plot = [](int) {};
  // Simulation mode.
  std::function<void(std::int32_t run_mode)> Run_Simulation = [](std::int32_t) {};
  std::function<void()> PER_Load_Fake_Data = [] {};
};

extern Rx_View_Hook_Table Rx_View_Hooks;

namespace KR2270CTests {

// 2 continuous (until Stop), 3 once. Both return after Test_Finished.
void Run_PER_Fixed_Level(std::int32_t run_mode);
void Run_PER_Search();

// The reply time-out of one measurement, in seconds, from the texts of NumPkts and
// txtTxInterval.
std::int32_t Rx_Reply_Timeout(const std::string& num_packets_text, const std::string& tx_interval_text);

// The external DUT radio's burst at a level; false when it could not be sent.
bool Run_PW3391A_Burst(const std::string& level_text, std::int32_t packets, std::int32_t packet_length);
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
