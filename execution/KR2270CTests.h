#pragma once
// The transmitter measurement cycle: one measurement query per cycle for the
// numeric results the shown windows need, decoded into Tx_Results, the traces of
// the shown graphs, and the numeric results page; in simulation mode the sample
// cycle instead. Also the measurement status check the command layer runs after a
// measurement query.

#include "config/Window_Type.h"
#include "link/GPIB_utils.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KR2270CTests {

// 2 continuous (until Stop), 3 once. Returns after Test_Finished.
void Run_Tx_Test(std::int32_t run_mode);

// ---- The measurement query ----

// What decides the result groups asked for.
struct Meas_Query_Inputs {
  // By Window_Type: chosen in one of the three slots.
  std::array<bool, Window_Type_Count> Shown{};
  bool Numeric_Only = false;
  bool DSSS = false;
  std::string Frame_Type = "Data";
  // The first data-rate list shows a rate other than its first entry.
  bool Rate_Position_Not_First = false;
};

struct Meas_Query_Plan {
  std::string Query;
  // Results not measured this cycle read "-".
  bool Crest_Factor_Not_Measured = false;
  bool Carrier_Suppression_Not_Measured = false;
  // EVM was asked for: the analysis status starts afresh and the IQ view says so.
  bool EVM_Requested = false;
};

Meas_Query_Plan Plan_Meas_Query(const Meas_Query_Inputs& inputs);

// ---- Decoding ----

// Decodes the group whose code stands at fields[index] into Tx_Results and the
// readouts; returns the index of the next group (beyond the last field when
// decoding is over, 0 to start again from the first group).
std::int32_t Decode_Tx_Result_Group(const std::vector<std::string>& fields, std::int32_t index);

// "MEASCFG? 1,STATUS": level warnings, spectral data error and analysis status.
// A failed or unexpected reply changes nothing.
void Read_Meas_Status();
// Makes the command layer run Read_Meas_Status after each measurement query.
void Install_Meas_Status();

// ---- Traces ----

// The failure questions of the trace reads.
enum class Tx_Trace_Kind {
  Power_Profile,
  CCDF_Gate1,
  CCDF_Gate2,
  Spectrum_Gate1,
  Spectrum_Gate2,
  Constellation,
  EVM,
  Flatness
};
// After a trace read: true when the run must end (Yes to the question, or a stopped
// read). Yes to "Invalid ..." also clears the instrument.
bool Trace_Read_Ends_Run(Tx_Trace_Kind kind, Query_Result result);

// Gate width check of a CCDF (2, 3) or spectral (0, 1) trace: updates the gate
// flags and the view's warning label; true when the trace may be read.
bool Gate_Check(int trace, bool continuous);

// ---- Numeric results page ----

// Reads "txnum.txt" from the program folder into Tx_Cycle.Tx_Numeric_Template with
// the background colour filled in.
void Load_Tx_Numeric_Template();
// The page for the results of the last cycle.
std::string Tx_Numeric_Page(const std::string& template_text);
// The template with every result placeholder blanked.
std::string Blank_Tx_Numeric_Text(const std::string& template_text);
// Writes the blank page to "empty.htm" in the user data folder; its path, or ""
// when there is no template or it cannot be written.
std::string Blank_Tx_Numeric_Page();
// Writes `page` to "TxResults.htm" in the user data folder; its path, or "".
std::string Write_Tx_Numeric_Page(const std::string& page);

// ---- Simulation mode samples ----
void Load_Fake_EVM_Results();
void Load_Fake_Flatness();

// Current time of day as the questions show it.
std::string Time_Of_Day();

}  // namespace KR2270CTests
