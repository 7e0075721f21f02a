#pragma once
// Puts a power profile view behind the transmitter cycle's hand-overs. The cycle's
// hook table and result record belong to the layer above the views, so they come
// in as template arguments: the main window writes
//
//   Install_PowProfile_Hooks(*view, Tx_View_Hooks, Tx_Results);
//
// The cycle's per-gate results are taken over whenever it asks for a redraw.

#include "views/Hook_Chain.h"
#include "views/PowProfile.h"

#include <string>
#include <vector>

template <typename Result_Record>
void Take_Gate_Results(PowProfile& view, const Result_Record& results) {
  auto text = [](const std::string& value) { return value.empty() ? std::string("-") : value; };
  for (std::size_t gate = 1; gate <= 2; ++gate) {
    Gate_Result_Texts& texts = view.Gate_Results[gate - 1];
    texts.Peak = text(results.Peak_Power[gate]);
    texts.Average = text(results.Avg_Power[gate]);
    texts.Max = text(results.Max_Power[gate]);
    texts.Min = text(results.Min_Power[gate]);
    texts.Rise = text(results.Rise_Time[gate]);
    texts.Fall = text(results.Fall_Time[gate]);
  }
}

template <typename Hook_Table, typename Result_Record>
void Install_PowProfile_Hooks(PowProfile& view, Hook_Table& hooks, const Result_Record& results) {
  Chain_Hook(hooks.Reset_Plot_Data, view, [](PowProfile& shown) { shown.Reset_Plot_Data(); });
  Chain_Hook(hooks.Apply_Zoom_Request, view, [](PowProfile& shown) { shown.Apply_Zoom_Request(); });
  Chain_Hook(hooks.Place_Markers_After_Zoom, view, [](PowProfile& shown) { shown.Place_Markers_After_Zoom(); });
  Chain_Hook(hooks.PP_Load_GPIB_Data, view,
             [](PowProfile& shown, int trace, const std::vector<float>& values, int count) {
               shown.PP_Load_GPIB_Data(trace, values, count);
             });
  Chain_Hook(hooks.Update_PP, view, [&results](PowProfile& shown) {
    Take_Gate_Results(shown, results);
    shown.Update_PP();
  });
  Chain_Hook(hooks.PP_Load_Fake_Data, view, [](PowProfile& shown, bool redraw) { shown.PP_Load_Fake_Data(redraw); });
}
