#include "execution/EVM_Window.h"

#include "config/Graph_Requests.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "execution/Tx_Results.h"
#include "link/Link_State.h"
#include "views/EVM_Views.h"
#include "views/Flatness.h"
#include "views/Ofdm_Layout.h"

#include <QMdiSubWindow>

#include <string>

namespace {

template <typename View>
View* Install(QMdiSubWindow* window) {
  auto* view = new View;
  Place_In_Window(window, view);
  // The link layer sizes the OFDM trace reads by the view's signal type.
  Register_Ofdm_Channel_Layout();
  return view;
}

// `take` reacts to a result; the warnings of `window` go to the view's label.
template <typename View, typename Take>
void Hand_Results(View* view, Window_Type window, Take take) {
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published, view,
                   [view, window, take](const Tx_Cycle_Result& result) {
                     take(*view, result);
                     result.For_Warnings(window, [view](int, const std::string& text) { view->Set_Warning(text); });
                   });
}

// An EVM window in simulation mode: a sample that cannot be shown ends the run.
void Take_Sample(EVM_Scaled_View& view, Window_Type window, const Tx_Cycle_Result& result) {
  if (result.Loads_Sample(window) && !view.Load_Fake_Data()) Run.Test_Idle = true;
}

Flatness_Verdict Verdict_Of(const Tx_Readout_Record& readouts) {
  return {readouts.Flatness_Verdict, readouts.Flatness_Verdict_Colour, readouts.Flatness_Verdict_Visible};
}

}  // namespace

void Install_EVM_Chan_View(QMdiSubWindow* window) {
  Hand_Results(Install<frmEVMMeasChan>(window), Window_Type::EVM_Chan,
               [](frmEVMMeasChan& view, const Tx_Cycle_Result& result) {
                 Take_Sample(view, Window_Type::EVM_Chan, result);
                 if (!result.Redraws(Window_Type::EVM_Chan)) return;
                 // A cycle whose EV group was invalid redraws without new arrays: the
                 // graph empties instead of showing the last packet's curve.
                 view.Set_Data_Valid(result.EVM_Valid);
                 view.redraw_graph();
               });
}

void Install_EVM_Time_View(QMdiSubWindow* window) {
  Hand_Results(Install<EVMMeasurements>(window), Window_Type::EVM_Time,
               [](EVMMeasurements& view, const Tx_Cycle_Result& result) {
                 Take_Sample(view, Window_Type::EVM_Time, result);
                 if (result.Redraws(Window_Type::EVM_Time)) view.redraw_graph();
               });
}

void Install_Flatness_View(QMdiSubWindow* window) {
  frmFlatness* view = Install<frmFlatness>(window);
  view->Set_Fail_Counts(Tx_Cycle.Flatness_Fail_Count);
  view->Show_Verdict(Verdict_Of(Tx_Readouts));
  // A loaded file or Reset Limits gives the verdict the numeric page shows.
  view->Verdict_Changed = [](const Flatness_Verdict& verdict) {
    Tx_Readouts.Flatness_Verdict = verdict.Text;
    Tx_Readouts.Flatness_Verdict_Colour = verdict.Colour;
    Tx_Readouts.Flatness_Verdict_Visible = verdict.Visible;
  };
  QObject::connect(view, &frmFlatness::Limits_Edited, &Graph_Requests::Set_Flatness_Limits);
  QObject::connect(view, &frmFlatness::Limits_Loaded, &Graph_Requests::Take_Flatness_Limits);
  Hand_Results(view, Window_Type::Flatness, [](frmFlatness& shown, const Tx_Cycle_Result& result) {
    if (result.Flatness_Fail_Count) shown.Set_Fail_Counts(*result.Flatness_Fail_Count);
    if (result.Redraws(Window_Type::Flatness)) {
      shown.Instrument_Data_Arrived();
      shown.redraw_graph();
    }
    if (result.Readouts) shown.Show_Verdict(Verdict_Of(*result.Readouts));
  });
}
