/*
 * Builds the spectral profiles view in a result window, routes its mask requests to
 * Graph_Requests, links it to the window's test setup panel when Panel_Of_Window finds one, and on
 * each published transmitter cycle hands result.Spectral to Take_Gated with Take_Spectral_Results
 * doing the copying.
 */
#include "execution/Emission_Mask_Window.h"

#include "config/Graph_Requests.h"
#include "execution/Result_Windows.h"
#include "execution/Two_Gate_Results.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "views/Spectral_Profiles.h"

namespace {

void Take_Spectral_Results(Spectral_Profiles& view, const Tx_Result_Record& results) {
  // Result arrays are indexed by gate 1 and 2, while the view's per-gate texts start at 0, so gate
  // g fills Spectral_Results[g - 1].
  for (std::size_t gate = 1; gate <= 2; ++gate) {
    Spectral_Result_Texts& texts = view.Spectral_Results[gate - 1];
    texts.PSD = Shown_Result(results.PSD[gate]);
    texts.Occupied_Bandwidth = Shown_Result(results.Occupied_Bandwidth[gate]);
    texts.Carrier_Suppression = Shown_Result(results.Carrier_Suppression[gate]);
    texts.Mask_Result = Shown_Result(results.Mask_Result[gate]);
    // Each of the Segments entries takes the matching segment power and frequency result of the
    // same gate.
    for (std::size_t s = 0; s < Spectral_Result_Texts::Segments; ++s) {
      texts.Segment_Power[s] = Shown_Result(results.Segment_Power[gate][s]);
      texts.Segment_Freq[s] = Shown_Result(results.Segment_Freq[gate][s]);
    }
  }
}

}  // namespace

void Install_Spectral_Profiles_View(QMdiSubWindow* window) {
  Spectral_Profiles* view = Install_Spectral_Profiles(window);
  QObject::connect(view, &Spectral_Profiles::Masks_Requested, &Graph_Requests::Set_DSSS_Masks);
  if (TestSetupForm* panel = Panel_Of_Window(window)) Connect_Spectral_To_Panel(*view, *panel);
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published, view, [view](const Tx_Cycle_Result& result) {
    Take_Gated<Spectral_Profiles>(*view, Window_Type::Spectral, result.Spectral, result, Take_Spectral_Results);
  });
}
