#pragma once
// Puts the EVM and flatness views behind the transmitter cycle's hand-overs. The
// cycle's hook table and records belong to the layer above the views, so they come
// in as template arguments: the installers write
//
//   Install_EVM_Chan_Hooks(*view, Tx_View_Hooks, Tx_Cycle, Tx_View::EVM_Chan);
//   Install_Flatness_Hooks(*view, Tx_View_Hooks, Tx_Readouts, Tx_Cycle);
//
// Each hand-over is a layer on the hook entry (Hook_Chain.h).

#include "views/EVM_Views.h"
#include "views/Flatness.h"
#include "views/Hook_Chain.h"

#include <span>
#include <string>

// The cycle's Window_Type of each view.
inline constexpr int EVM_Chan_Window_Type = 3;
inline constexpr int EVM_Time_Window_Type = 4;
inline constexpr int Flatness_Window_Type = 7;

template <typename Hook_Table, typename View, typename Draw>
void Chain_Redraw(Hook_Table& hooks, View& view, int window_type, Draw draw) {
  Chain_Hook(hooks.Redraw_Graph, view, [window_type, draw](View& shown, int type) {
    if (type == window_type) draw(shown);
  });
}

// The cycle's warning for `id` shows on the view.
template <typename Hook_Table, typename View_Id>
void Chain_Warning(Hook_Table& hooks, Ofdm_View& view, View_Id id) {
  Chain_Hook(hooks.Set_Warning, view, [id](Ofdm_View& shown, View_Id which, int, const std::string& text) {
    if (which == id) shown.Set_Warning(text);
  });
}

template <typename Hook_Table, typename Cycle_State, typename View_Id>
void Install_EVM_Chan_Hooks(frmEVMMeasChan& view, Hook_Table& hooks, const Cycle_State& cycle, View_Id id) {
  // A cycle whose EV group was invalid asks for a redraw without new arrays: the
  // graph empties instead of showing the last packet's curve.
  Chain_Redraw(hooks, view, EVM_Chan_Window_Type, [&cycle](frmEVMMeasChan& shown) {
    shown.Set_Data_Valid(cycle.EVM_Valid);
    shown.redraw_graph();
  });
  Chain_Warning(hooks, view, id);
}

template <typename Hook_Table, typename View_Id>
void Install_EVM_Time_Hooks(EVMMeasurements& view, Hook_Table& hooks, View_Id id) {
  Chain_Redraw(hooks, view, EVM_Time_Window_Type, [](EVMMeasurements& shown) { shown.redraw_graph(); });
  Chain_Warning(hooks, view, id);
}

template <typename Readout_Record>
Flatness_Verdict Verdict_Of(const Readout_Record& readouts) {
  return {readouts.Flatness_Verdict, readouts.Flatness_Verdict_Colour, readouts.Flatness_Verdict_Visible};
}

template <typename Hook_Table, typename Readout_Record, typename Cycle_State>
void Install_Flatness_Hooks(frmFlatness& view, Hook_Table& hooks, Readout_Record& readouts, Cycle_State& cycle) {
  static_assert(std::tuple_size_v<decltype(cycle.Flatness_Fail_Count)> == Flatness_Fail_Size,
                "the view draws the cycle's failure table as it is");
  view.Use_Fail_Counts(std::span<std::int32_t, Flatness_Fail_Size>(cycle.Flatness_Fail_Count));
  Chain_Redraw(hooks, view, Flatness_Window_Type, [](frmFlatness& shown) {
    shown.Instrument_Data_Arrived();
    shown.redraw_graph();
  });
  Chain_Hook(hooks.Readouts_Changed, view,
             [&readouts](frmFlatness& shown) { shown.Show_Verdict(Verdict_Of(readouts)); });
  // A loaded file or Reset Limits gives the verdict the numeric page shows.
  view.Verdict_Changed = [&readouts](const Flatness_Verdict& verdict) {
    readouts.Flatness_Verdict = verdict.Text;
    readouts.Flatness_Verdict_Colour = verdict.Colour;
    readouts.Flatness_Verdict_Visible = verdict.Visible;
  };
  view.Show_Verdict(Verdict_Of(readouts));
}
