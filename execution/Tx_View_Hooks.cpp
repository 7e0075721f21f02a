/*
 * These are the default hook bodies, which record what the cycle hands over in Tx_Views. Trace
 * loads are copied into two-slot arrays, and each load, update, redraw and fake-data call appends
 * its name to Calls in order. Tab queries answer from the store, and warnings go into its map.
 * Reset_Plot_Data is noted too, but zoom, marker placement and readout changes do nothing and
 * leave no record.
 */
#include "execution/Tx_View_Hooks.h"

Tx_View_Store Tx_Views;
Tx_View_Hook_Table Tx_View_Hooks;

// A label never set and a label set to empty text both read as an empty string.
std::string Tx_View_Store::Warning(Tx_View view, int label) const {
  const auto found = Warnings.find({view, label});
  return found == Warnings.end() ? std::string() : found->second;
}

namespace {

void Note(std::string call) { Tx_Views.Calls.push_back(std::move(call)); }

// An index outside 0..1 is dropped without storing anything, while the caller still notes the
// call. For example, PP trace 2 logs "PP_Load_GPIB_Data 2" but keeps nothing. A valid index
// replaces the earlier trace in that slot.
void Keep(std::array<Tx_Trace, 2>& traces, int index, const std::vector<float>& values, int count) {
  if (index < 0 || index > 1) return;
  traces[static_cast<std::size_t>(index)] = Tx_Trace{values, count};
}

}  // namespace

// Tab queries return the store's current tab, which is 1 unless it is changed. Set_Warning keeps
// empty texts as map entries.
Tx_View_Hook_Table::Tx_View_Hook_Table()
    : Reset_Plot_Data([] { Note("Reset_Plot_Data"); }),
      Apply_Zoom_Request([] {}),
      Place_Markers_After_Zoom([] {}),
      PP_Load_GPIB_Data([](int trace, const std::vector<float>& values, int count) {
        Keep(Tx_Views.Power_Profile, trace, values, count);
        Note("PP_Load_GPIB_Data " + std::to_string(trace));
      }),
      Update_PP([] { Note("Update_PP"); }),
      Spectral_Tab([] { return Tx_Views.Spectral_Tab; }),
      Spectral_Load_GPIB_Data([](int graph, const std::vector<float>& values, int count) {
        Keep(Tx_Views.Spectral, graph, values, count);
        Note("Spectral Load_GPIB_Data " + std::to_string(graph));
      }),
      Spectral_Update_Graph([](int tab) { Note("Spectral Update_Graph " + std::to_string(tab)); }),
      CCDF_Tab([] { return Tx_Views.CCDF_Tab; }),
      CCDF_Load_GPIB_Data([](int graph, const std::vector<float>& values, int count) {
        Keep(Tx_Views.CCDF, graph, values, count);
        Note("CCDF Load_GPIB_Data " + std::to_string(graph));
      }),
      CCDF_Update_Graph([](int tab) { Note("CCDF Update_Graph " + std::to_string(tab)); }),
      Redraw_Graph([](int type) { Note("redraw_graph " + std::to_string(type)); }),
      InvalidEVM([] { Note("InvalidEVM"); }),
      Readouts_Changed([] {}),
      Set_Warning([](Tx_View view, int label, const std::string& text) { Tx_Views.Warnings[{view, label}] = text; }),
      PP_Load_Fake_Data([](bool) { Note("PP_Load_Fake_Data"); }),
      IQ_Load_Fake_Data([] { Note("IQ Load_Fake_Data"); }),
      EVM_Time_Load_Fake_Data([] { Note("EVMMeasurements Load_Fake_Data"); }),
      EVM_Chan_Load_Fake_Data([] { Note("frmEVMMeasChan Load_Fake_Data"); }),
      Spectral_Load_Fake_Data([](int graph, bool) { Note("Spectral G1SP_Load_Fake_Data " + std::to_string(graph)); }),
      CCDF_Load_Fake_Data([](int graph, bool) { Note("CCDF G1SP_Load_Fake_Data " + std::to_string(graph)); }) {}
