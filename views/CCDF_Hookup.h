#pragma once
// Puts a CCDF view behind the transmitter cycle's hand-overs. The cycle's hook
// table, result record and view names belong to the layer above the views, so
// they come in as template arguments: the installer writes
//
//   Install_CCDF_Hooks(*view, Tx_View_Hooks, Tx_Results, Tx_View::CCDF);
//
// The cycle's power distribution results are taken over whenever it asks for a redraw.

#include "views/CCDF_Profiles.h"
#include "views/Two_Gate_Hookup.h"

#include <string>
#include <vector>

template <typename Hook_Table, typename Result_Record, typename View_Name>
void Install_CCDF_Hooks(CCDF_Profiles& view, Hook_Table& hooks, const Result_Record& results, View_Name ccdf) {
  // Each hand-over still reaches what was installed before, then the view.
  const Hook_Table before = hooks;
  hooks.CCDF_Tab = [&view] { return view.Shown_Graph(); };
  hooks.CCDF_Load_GPIB_Data = [&view, before](int graph, const std::vector<float>& values, int count) {
    before.CCDF_Load_GPIB_Data(graph, values, count);
    view.Load_GPIB_Data(graph, values, count);
  };
  hooks.CCDF_Update_Graph = [&view, &results, before](int tab) {
    before.CCDF_Update_Graph(tab);
    for (std::size_t gate = 1; gate <= 2; ++gate) {
      const std::string& text = results.CCDF_Power_Deviation[gate];
      view.Power_Distribution[gate - 1] = text.empty() ? std::string("-") : text;
    }
    view.Update_Graph(tab);
  };
  const auto previous_warning = Chain_Warnings(view, hooks, ccdf);
  QObject::connect(&view, &QObject::destroyed, [&hooks, before, previous_warning] {
    hooks.CCDF_Tab = before.CCDF_Tab;
    hooks.CCDF_Load_GPIB_Data = before.CCDF_Load_GPIB_Data;
    hooks.CCDF_Update_Graph = before.CCDF_Update_Graph;
    hooks.Set_Warning = previous_warning;
  });
}
