#pragma once
// How the transmitter cycle hands its data to the result views. The views sit
// above the cycle and install these when they are built; until then the defaults
// keep what they are given in Tx_View_Store, so a cycle without views is complete
// and its hand-overs can be inspected.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Views with warning labels, by the cycle's name for them.
enum class Tx_View { Power_Profile, Spectral, CCDF, EVM_Chan, EVM_Time, IQ };

// A trace as read from the instrument.
struct Tx_Trace {
  std::vector<float> Values;
  int Count = 0;
};

// What the default hooks keep.
struct Tx_View_Store {
  // Power profile traces 0 (mean or high) and 1 (low); spectral and CCDF graphs
  // 0 (gate 2) and 1 (gate 1).
  std::array<Tx_Trace, 2> Power_Profile, Spectral, CCDF;
  // Warning label texts by view and label index.
  std::map<std::pair<Tx_View, int>, std::string> Warnings;
  // The graph tab each two-graph view shows (tab t shows graph t).
  int Spectral_Tab = 1;
  int CCDF_Tab = 1;
  // Hand-overs in order ("PP_Load_GPIB_Data 0", "Update_PP", "redraw_graph 5" ...),
  // so the order of the cycle can be followed.
  std::vector<std::string> Calls;

  std::string Warning(Tx_View view, int label) const;
};

extern Tx_View_Store Tx_Views;

struct Tx_View_Hook_Table {
  // ---- Power profile ----
  // Before the traces of a cycle are read.
  std::function<void()> Reset_Plot_Data;
  // A zoom asked for during the last cycle, and the markers placed after it.
  std::function<void()> Apply_Zoom_Request;
  std::function<void()> Place_Markers_After_Zoom;
  // Trace 0 mean or high, 1 low.
  std::function<void(int trace, const std::vector<float>& values, int count)> PP_Load_GPIB_Data;
  std::function<void()> Update_PP;

  // ---- Spectral profiles and CCDF (graph 1 gate 1, graph 0 gate 2) ----
  std::function<int()> Spectral_Tab;
  std::function<void(int graph, const std::vector<float>& values, int count)> Spectral_Load_GPIB_Data;
  std::function<void(int tab)> Spectral_Update_Graph;
  std::function<int()> CCDF_Tab;
  std::function<void(int graph, const std::vector<float>& values, int count)> CCDF_Load_GPIB_Data;
  std::function<void(int tab)> CCDF_Update_Graph;

  // ---- EVM, flatness and constellation ----
  // redraw_graph of the window of this Window_Type (3, 4, 5 or 7).
  std::function<void(int window_type)> Redraw_Graph;
  // The IQ view's reaction to an analysis that has no EVM.
  std::function<void()> InvalidEVM;
  // Tx_Readouts changed: the IQ view and the flatness verdict show them again.
  std::function<void()> Readouts_Changed;

  // ---- Labels ----
  // Warning label `label` of a view; an empty text empties it.
  std::function<void(Tx_View view, int label, const std::string& text)> Set_Warning;

  // ---- Simulation mode sample loaders ----
  std::function<void(bool redraw)> PP_Load_Fake_Data;
  std::function<void()> IQ_Load_Fake_Data;
  std::function<void()> EVM_Time_Load_Fake_Data;
  std::function<void()> EVM_Chan_Load_Fake_Data;
  std::function<void(int graph, bool redraw)> Spectral_Load_Fake_Data;
  std::function<void(int graph, bool redraw)> CCDF_Load_Fake_Data;

  // Fills every entry with its default.
  Tx_View_Hook_Table();
};

extern Tx_View_Hook_Table Tx_View_Hooks;
