#pragma once
// What a transmitter cycle leaves behind for the result windows and the numeric
// page: the decoded results, the readouts the IQ view shows, and the cycle's own
// state. Process-wide, overwritten by every cycle; a test resets them by assigning
// fresh values.

#include <array>
#include <cstdint>
#include <string>

// Spectral mask segments, outermost lower first.
enum Mask_Segment { L4 = 0, L3, L2, L1, U1, U2, U3, U4, Segment_Count };

// Every result is text: a formatted number, "Inv" (the instrument flagged it
// invalid) or "-" (not measured in this cycle). Per gate, index 1 and 2 (0 unused).
struct Tx_Result_Record {
  using Per_Gate = std::array<std::string, 3>;
  Per_Gate Peak_Power, Avg_Power, Max_Power, Min_Power;
  Per_Gate Crest_Factor, CCDF_Power_Deviation;
  Per_Gate Rise_Time, Fall_Time;
  Per_Gate Carrier_Suppression, Mask_Result, Occupied_Bandwidth, PSD;
  std::array<std::array<std::string, Segment_Count>, 3> Segment_Power, Segment_Freq;
  // Copies of the EVM readouts for the numeric page.
  std::string EVM_Avg_Pct, EVM_Max_Pct, EVM_Min_Pct;
  std::string EVM_Avg_dB, EVM_Max_dB, EVM_Min_dB;
};

// A result as a window's table shows it: "-" while the cycle has none.
inline std::string Shown_Result(const std::string& value) { return value.empty() ? std::string("-") : value; }

// The readouts of the IQ constellation view and the flatness verdict. The cycle
// writes them here and the views show them; the numeric page reads them back.
struct Tx_Readout_Record {
  // Element 0 percent rms, element 1 dB.
  std::array<std::string, 2> txtEvmAvg, txtEvmMax, txtEvmMin;
  std::string txtIQOffset, txtPhaseError, txtMag_Error;
  std::string txtClockHz, txtClockppm, txtFreqOffset, txtPPM;
  std::string lblChipClkError;
  bool lblChipClkError_Visible = false;
  // The IQ view's numeric results frame.
  std::string Frame_Caption = "Numeric Results";
  std::string Frame_Colour = "#0000FF";
  // The flatness view's verdict label.
  std::string Flatness_Verdict;
  std::string Flatness_Verdict_Colour;
  bool Flatness_Verdict_Visible = false;
};

// Sub-carriers -32..96 sit at 1..129 (sub-carrier + 33); element 0 unused.
constexpr int Flatness_Fail_Slots = 130;

struct Tx_Cycle_State {
  // The last EV group was valid and the analysis status allows EVM (0, 6 or 7).
  bool EVM_Valid = false;
  // 0 no error, 1 burst not found, 2 no training sync, 4 no OFDM sync, 5 packet
  // too short, 6 too few chips for the chip clock error, 7 packet too short for
  // the analysis length, 8 bad CRC.
  std::int32_t Analysis_Status = 0;
  // Flatness failures reported per sub-carrier; positive marks a failing one.
  std::array<std::int32_t, Flatness_Fail_Slots> Flatness_Fail_Count{};
  // The numeric page template with its background colour filled in.
  std::string Tx_Numeric_Template;
  // The instrument error window opened for the measurement query.
  bool Error_Window_Shown = false;
  // Per trace: 0 spectrum gate 1, 1 spectrum gate 2, 2 CCDF gate 1, 3 CCDF gate 2.
  std::array<bool, 4> Gate_OK_Now{};
  std::array<bool, 4> Gate_OK_Before{true, true, true, true};
  // The user's averaging number while max/min power profiles hold it at 10;
  // 0 when the cycle has not changed it.
  float Averaging_Number_Applied = 0.0f;
  // Simulation mode: full path of the EVM-numbers and flatness samples loaded last.
  std::string Last_Fake_EVM_File;
  std::string Last_Fake_Flatness_File;
};

extern Tx_Result_Record Tx_Results;
extern Tx_Readout_Record Tx_Readouts;
extern Tx_Cycle_State Tx_Cycle;

// The analysis statuses under which the EVM results mean something.
inline bool EVM_Status_OK(std::int32_t status) { return status == 0 || status == 6 || status == 7; }
