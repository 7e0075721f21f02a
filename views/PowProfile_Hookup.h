#pragma once
// Puts a power profile view behind the transmitter cycle's hand-overs. The cycle's
// hook table and result record belong to the layer above the views, so they come
// in as template arguments: the main window writes
//
//   Install_PowProfile_Hooks(*view, Tx_View_Hooks, Tx_Results);
//
// The cycle's per-gate results are taken over whenever it asks for a redraw.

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
  // Each hand-over still reaches what was installed before (the cycle's own record
  // of its hand-overs), then the view.
  const Hook_Table before = hooks;
  hooks.Reset_Plot_Data = [&view, before] {
    before.Reset_Plot_Data();
    view.Reset_Plot_Data();
  };
  hooks.Apply_Zoom_Request = [&view, before] {
    before.Apply_Zoom_Request();
    view.Apply_Zoom_Request();
  };
  hooks.Place_Markers_After_Zoom = [&view, before] {
    before.Place_Markers_After_Zoom();
    view.Place_Markers_After_Zoom();
  };
  hooks.PP_Load_GPIB_Data = [&view, before](int trace, const std::vector<float>& values, int count) {
    before.PP_Load_GPIB_Data(trace, values, count);
    view.PP_Load_GPIB_Data(trace, values, count);
  };
  hooks.Update_PP = [&view, &results, before] {
    before.Update_PP();
    Take_Gate_Results(view, results);
    view.Update_PP();
  };
  hooks.PP_Load_Fake_Data = [&view, before](bool redraw) {
    before.PP_Load_Fake_Data(redraw);
    view.PP_Load_Fake_Data(redraw);
  };
  Install_PowProfile_Panel_Hooks(view);
  // A view that goes (a main window closed in a test) gives the hand-overs back
  // rather than leave them pointing at it.
  QObject::connect(&view, &QObject::destroyed, [&hooks, before] {
    hooks.Reset_Plot_Data = before.Reset_Plot_Data;
    hooks.Apply_Zoom_Request = before.Apply_Zoom_Request;
    hooks.Place_Markers_After_Zoom = before.Place_Markers_After_Zoom;
    hooks.PP_Load_GPIB_Data = before.PP_Load_GPIB_Data;
    hooks.Update_PP = before.Update_PP;
    hooks.PP_Load_Fake_Data = before.PP_Load_Fake_Data;
  });
}
