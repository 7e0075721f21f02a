#pragma once
// What the spectral and the CCDF window take from a transmitter cycle's result the
// same way: the trace of a graph, then a redraw of the graph, their warnings, and
// the samples of simulation mode.

#include "execution/Tx_Cycle_Result.h"
#include "views/Two_Gate_View.h"

#include <string>

// `load` stores a trace in a graph; `take_results` fills the view's tables before the redraw.
template <typename View>
void Take_Gated(View& view, Window_Type window, const std::optional<Tx_Graph_Update>& update,
                const Tx_Cycle_Result& result, void (*take_results)(View&, const Tx_Result_Record&)) {
  if (update) {
    if (update->Trace) view.Load_GPIB_Data(update->Index, update->Trace->Values, update->Trace->Count);
    if (result.Results) take_results(view, *result.Results);
    view.Update_Graph(update->Index);
  }
  result.For_Warnings(window, [&view](int label, const std::string& text) { view.Set_Warning(label, text); });
  // A sample goes to the graph whose tab is in view.
  if (result.Loads_Sample(window)) view.G1SP_Load_Fake_Data(view.Shown_Graph(), true);
}
