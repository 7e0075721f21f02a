#pragma once
// What the transmitter cycle hands to the result windows, and the choices of the
// main window it runs under. The cycle publishes a result at the end of each step
// the user must see before the next one starts (the measurement query, each trace);
// a result holds only what that step produced, and nothing of it is kept once the
// windows have taken it.

#include "config/Window_Type.h"
#include "execution/Tx_Results.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A trace as read from the instrument.
struct Tx_Trace {
  std::vector<float> Values;
  int Count = 0;
};

// A warning label of a result window; an empty text empties it.
struct Tx_Warning {
  Window_Type Window = Window_Type::Power_Profile;
  int Label = 0;
  std::string Text;
  bool operator==(const Tx_Warning&) const = default;
};

// A graph drawn again: power profile trace 0 (mean or high) or 1 (low), or the
// two-gate graph 1 (gate 1) or 0 (gate 2), with the trace read for it.
struct Tx_Graph_Update {
  int Index = 0;
  // None: the graph draws again what it holds ("Numeric Results Only").
  std::optional<Tx_Trace> Trace;
};

struct Tx_Cycle_Result {
  // The power profile starts the cycle's traces afresh.
  bool Power_Profile_Cleared = false;
  std::optional<Tx_Graph_Update> Power_Profile, Spectral, CCDF;
  // The results the graph tables show, with every graph update.
  std::optional<Tx_Result_Record> Results;
  // Windows drawn again from the trace tables the link layer reads into (EVM,
  // constellation, flatness), in the order the cycle read them.
  std::vector<Window_Type> Redrawn;
  // With Redrawn: the tables hold this cycle's EVM.
  bool EVM_Valid = true;
  std::vector<Tx_Warning> Warnings;
  std::optional<Tx_Readout_Record> Readouts;
  std::optional<std::array<std::int32_t, Flatness_Fail_Slots>> Flatness_Fail_Count;
  // "Numeric Results Only": the numeric page shows this cycle's results.
  bool Numeric_Page = false;
  // Simulation mode: the windows that load their next sample, in this order.
  std::vector<Window_Type> Samples;

  bool Redraws(Window_Type window) const { return Contains(Redrawn, window); }
  bool Loads_Sample(Window_Type window) const { return Contains(Samples, window); }
  // Label and text of each warning for `window`, in order.
  template <typename Show>
  void For_Warnings(Window_Type window, Show show) const {
    for (const Tx_Warning& warning : Warnings)
      if (warning.Window == window) show(warning.Label, warning.Text);
  }

 private:
  static bool Contains(const std::vector<Window_Type>& windows, Window_Type window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
  }
};

// Filled by the main window before each cycle; these defaults hold without one.
struct Tx_Cycle_Options {
  // "Numeric Results Only".
  bool Numeric_Only = false;
  // The panel shows "Tx Testing".
  bool Tx_Tab_Shown = true;
  // The first data-rate list shows a rate other than its first entry.
  bool Rate_Position_Not_First = true;
  // The window type chosen in each slot, -1 for none.
  std::array<int, 3> Slots{-1, -1, -1};
  // The graph whose tab the spectral and the CCDF window show (1 gate 1, 0 gate 2).
  int Spectral_Graph = 1;
  int CCDF_Graph = 1;
};
