#pragma once
// Puts a constellation view behind the transmitter cycle's hand-overs. The cycle's
// hook table and readout record belong to the layer above the views, so they come
// in as template arguments: the main window writes
//
//   Install_IQConstellation_Hooks(*view, Tx_View_Hooks, Tx_Readouts);
//
// The cycle keeps the numeric panel's texts in its readout record (the numeric page
// reads them there), so an analysis without EVM marks them "Inv" in the record and
// the panel shows the record.

#include "views/IQConstellation.h"
#include "views/Ofdm_Hookup.h"

#include <string>

// Window_Type of the constellation window, and the cycle's name for its warning label.
inline constexpr int IQ_Window_Type = 5;

template <typename Readout_Record>
IQ_Readouts IQ_Readouts_Of(const Readout_Record& r) {
  IQ_Readouts readouts;
  readouts.Evm_Min = r.txtEvmMin;
  readouts.Evm_Avg = r.txtEvmAvg;
  readouts.Evm_Max = r.txtEvmMax;
  readouts.IQ_Offset = r.txtIQOffset;
  readouts.Phase_Error = r.txtPhaseError;
  readouts.Mag_Error = r.txtMag_Error;
  readouts.Clock_Hz = r.txtClockHz;
  readouts.Clock_ppm = r.txtClockppm;
  readouts.Freq_Offset = r.txtFreqOffset;
  readouts.PPM = r.txtPPM;
  readouts.Chip_Clock_Note = r.lblChipClkError;
  readouts.Chip_Clock_Note_Visible = r.lblChipClkError_Visible;
  readouts.Frame_Caption = r.Frame_Caption;
  readouts.Frame_Colour = r.Frame_Colour;
  return readouts;
}

// The EVM, IQ offset and frequency texts read "Inv".
template <typename Readout_Record>
void Mark_EVM_Invalid(Readout_Record& r) {
  for (auto* row : {&r.txtEvmMin, &r.txtEvmAvg, &r.txtEvmMax}) (*row)[0] = (*row)[1] = "Inv";
  r.txtFreqOffset = r.txtIQOffset = r.txtPPM = "Inv";
}

// The cycle names the views with warning labels by an enum whose IQ entry is the
// constellation's.
template <typename Hook_Table, typename Readout_Record>
void Install_IQConstellation_Hooks(IQConstellation& view, Hook_Table& hooks, Readout_Record& readouts) {
  // The layers the EVM and flatness windows put on the same entries, so a window
  // that goes is cut out of them wherever it sits.
  Chain_Redraw(hooks, view, IQ_Window_Type, [](IQConstellation& shown) { shown.redraw_graph(); });
  Chain_Hook(hooks.InvalidEVM, view, [&readouts](IQConstellation& shown) {
    Mark_EVM_Invalid(readouts);
    shown.Show_Readouts(IQ_Readouts_Of(readouts));
  });
  Chain_Hook(hooks.Readouts_Changed, view,
             [&readouts](IQConstellation& shown) { shown.Show_Readouts(IQ_Readouts_Of(readouts)); });
  Chain_Hook(hooks.Set_Warning, view, [](IQConstellation& shown, auto which, int, const std::string& text) {
    if (which == decltype(which)::IQ) shown.Set_Warning(text);
  });
  view.Show_Readouts(IQ_Readouts_Of(readouts));
}
