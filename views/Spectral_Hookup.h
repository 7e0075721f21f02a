#pragma once
// Puts a spectral profiles view behind the transmitter cycle's hand-overs. The
// cycle's hook table, result record and view names belong to the layer above the
// views, so they come in as template arguments: the installer writes
//
//   Install_Spectral_Hooks(*view, Tx_View_Hooks, Tx_Results, Tx_View::Spectral);
//
// The cycle's spectral results are taken over whenever it asks for a redraw.

#include "views/Spectral_Profiles.h"
#include "views/Two_Gate_Hookup.h"

#include <string>
#include <vector>

template <typename Result_Record>
void Take_Spectral_Results(Spectral_Profiles& view, const Result_Record& results) {
  auto text = [](const std::string& value) { return value.empty() ? std::string("-") : value; };
  for (std::size_t gate = 1; gate <= 2; ++gate) {
    Spectral_Result_Texts& texts = view.Spectral_Results[gate - 1];
    texts.PSD = text(results.PSD[gate]);
    texts.Occupied_Bandwidth = text(results.Occupied_Bandwidth[gate]);
    texts.Carrier_Suppression = text(results.Carrier_Suppression[gate]);
    texts.Mask_Result = text(results.Mask_Result[gate]);
    for (std::size_t s = 0; s < Spectral_Result_Texts::Segments; ++s) {
      texts.Segment_Power[s] = text(results.Segment_Power[gate][s]);
      texts.Segment_Freq[s] = text(results.Segment_Freq[gate][s]);
    }
  }
}

template <typename Hook_Table, typename Result_Record, typename View_Name>
void Install_Spectral_Hooks(Spectral_Profiles& view, Hook_Table& hooks, const Result_Record& results,
                            View_Name spectral) {
  Answer_Shown_Tab(view, hooks.Spectral_Tab);
  Chain_Hook(hooks.Spectral_Load_GPIB_Data, view,
             [](Spectral_Profiles& shown, int graph, const std::vector<float>& values, int count) {
               shown.Load_GPIB_Data(graph, values, count);
             });
  Chain_Hook(hooks.Spectral_Update_Graph, view, [&results](Spectral_Profiles& shown, int tab) {
    Take_Spectral_Results(shown, results);
    shown.Update_Graph(tab);
  });
  Chain_Warnings(view, hooks, spectral);
}
