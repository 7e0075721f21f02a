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
  Answer_Shown_Tab(view, hooks.CCDF_Tab);
  Chain_Hook(hooks.CCDF_Load_GPIB_Data, view,
             [](CCDF_Profiles& shown, int graph, const std::vector<float>& values, int count) {
               shown.Load_GPIB_Data(graph, values, count);
             });
  Chain_Hook(hooks.CCDF_Update_Graph, view, [&results](CCDF_Profiles& shown, int tab) {
    for (std::size_t gate = 1; gate <= 2; ++gate) {
      const std::string& text = results.CCDF_Power_Deviation[gate];
      shown.Power_Distribution[gate - 1] = text.empty() ? std::string("-") : text;
    }
    shown.Update_Graph(tab);
  });
  Chain_Warnings(view, hooks, ccdf);
}
