/*
 * Fills a power profile window and wires it both ways. The view's requests go to the run
 * controller and to the graph request handlers. Each published transmitter cycle is handed to
 * Take, which loads traces, gate results, warnings and sample data into the view. The zoom request
 * is applied when a cycle starts, and markers are placed once it finishes.
 */
#include "execution/PowProfile_Window.h"

#include "config/Graph_Requests.h"
#include "execution/Result_Windows.h"
#include "execution/Run_Controller.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "views/PowProfile.h"

#include <QMdiSubWindow>

#include <string>

namespace {

void Take_Gate_Results(PowProfile& view, const Tx_Result_Record& results) {
  // Record entries are indexed by gate number 1 and 2, and the view's text slots by 0 and 1.
  for (std::size_t gate = 1; gate <= 2; ++gate) {
    Gate_Result_Texts& texts = view.Gate_Results[gate - 1];
    texts.Peak = Shown_Result(results.Peak_Power[gate]);
    texts.Average = Shown_Result(results.Avg_Power[gate]);
    texts.Max = Shown_Result(results.Max_Power[gate]);
    texts.Min = Shown_Result(results.Min_Power[gate]);
    texts.Rise = Shown_Result(results.Rise_Time[gate]);
    texts.Fall = Shown_Result(results.Fall_Time[gate]);
    texts.Crest = Shown_Result(results.Crest_Factor[gate]);
  }
}

void Take(PowProfile& view, const Tx_Cycle_Result& result) {
  // The clear comes before the new trace, so a cycle that both clears and updates shows only its
  // own data.
  if (result.Power_Profile_Cleared) view.Reset_Plot_Data();
  if (const auto& update = result.Power_Profile) {
    if (update->Trace) view.PP_Load_GPIB_Data(update->Index, update->Trace->Values, update->Trace->Count);
    if (result.Results) Take_Gate_Results(view, *result.Results);
    view.Update_PP();
  }
  // The label number is ignored; each text for this window is passed to Set_Warning in turn.
  result.For_Warnings(Window_Type::Power_Profile, [&view](int, const std::string& text) { view.Set_Warning(text); });
  if (result.Loads_Sample(Window_Type::Power_Profile)) view.PP_Load_Fake_Data(true);
}

}  // namespace

void Install_Power_Profile_View(QMdiSubWindow* window) {
  PowProfile* view = Install_PowProfile(window);
  QObject::connect(view, &PowProfile::Run_Once_Requested, [] { Run_Controller::Start_Test(Run_Controller::Run_Once); });
  QObject::connect(view, &PowProfile::Gate_Requested, &Graph_Requests::Set_Gate);
  QObject::connect(view, &PowProfile::Capture_Requested, &Graph_Requests::Capture_Power_Profile);
  QObject::connect(view, &PowProfile::Profile_Window_Loaded, &Graph_Requests::Take_Profile_Window);
  // The panel wiring is done only when the window has a setup panel.
  if (TestSetupForm* panel = Panel_Of_Window(window)) Connect_PowProfile_To_Panel(*view, *panel);
  const Tx_Cycle_Publisher* cycle = &Tx_Publisher();
  QObject::connect(cycle, &Tx_Cycle_Publisher::Cycle_Starting, view, &PowProfile::Apply_Zoom_Request);
  QObject::connect(cycle, &Tx_Cycle_Publisher::Cycle_Finished, view, &PowProfile::Place_Markers_After_Zoom);
  QObject::connect(cycle, &Tx_Cycle_Publisher::Published, view,
                   [view](const Tx_Cycle_Result& result) { Take(*view, result); });
}
