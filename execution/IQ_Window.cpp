/*
 * Builds the IQ constellation view inside a result window and keeps it fed from the transmitter
 * cycle publisher. Take turns each published cycle result into calls on the view. It redraws when
 * the result names this window and copies the readout record field by field into IQ_Readouts. It
 * also passes on each warning text and loads sample data. On install the view shows the current
 * readouts at once. It then follows the panel's grid redraw requests, but only when the window
 * belongs to a panel.
 */
#include "execution/IQ_Window.h"

#include "config/Remote_Tab.h"
#include "config/TestSetupForm.h"
#include "execution/Result_Windows.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "execution/Tx_Results.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "views/IQConstellation.h"

#include <string>

namespace {

IQ_Readouts IQ_Readouts_Of(const Tx_Readout_Record& r) {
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

void Take(IQConstellation& view, const Tx_Cycle_Result& result) {
  if (result.Redraws(Window_Type::IQ_Constellation)) view.redraw_graph();
  if (result.Readouts) view.Show_Readouts(IQ_Readouts_Of(*result.Readouts));
  result.For_Warnings(Window_Type::IQ_Constellation, [&view](int, const std::string& text) { view.Set_Warning(text); });
  // A sample that fails to load sets Test_Idle, which ends the cycle loop that keeps checking it.
  if (result.Loads_Sample(Window_Type::IQ_Constellation) && !view.Load_Fake_Data()) Run.Test_Idle = true;
}

}  // namespace

void Install_IQ_Constellation_View(QMdiSubWindow* window) {
  IQConstellation* view = Install_IQConstellation(window, IQ_Constellation);
  view->Show_Readouts(IQ_Readouts_Of(Tx_Readouts));
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published, view,
                   [view](const Tx_Cycle_Result& result) { Take(*view, result); });
  TestSetupForm* panel = Panel_Of_Window(window);
  if (!panel) return;
  QObject::connect(panel, &TestSetupForm::Draw_Grid_Lines_Requested, view, &IQConstellation::Draw_Grid_Lines);
  // Connecting and falling back to simulation redraw every view's empty grid.
  QObject::connect(&panel->Remote(), &Remote_Tab::Clear_All_Graphs_Requested, view, &IQConstellation::Draw_Grid_Lines);
}
