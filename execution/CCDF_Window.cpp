/*
 * Builds the CCDF profile view in a result window and wires it both ways: the view's percentage
 * requests go to Graph_Requests, and each published transmitter cycle goes to Take_Gated with
 * result.CCDF and Take_Power_Distribution.
 */
#include "execution/CCDF_Window.h"

#include "config/Graph_Requests.h"
#include "execution/Two_Gate_Results.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "views/CCDF_Profiles.h"

namespace {

void Take_Power_Distribution(CCDF_Profiles& view, const Tx_Result_Record& results) {
  // Results are indexed by gate 1 and 2 while the view's array starts at 0, so gate g fills
  // Power_Distribution[g - 1].
  for (std::size_t gate = 1; gate <= 2; ++gate)
    view.Power_Distribution[gate - 1] = Shown_Result(results.CCDF_Power_Deviation[gate]);
}

}  // namespace

void Install_CCDF_Profiles_View(QMdiSubWindow* window) {
  CCDF_Profiles* view = Install_CCDF_Profiles(window);
  QObject::connect(view, &CCDF_Profiles::CCDF_Percentage_Requested, &Graph_Requests::Set_CCDF_Percentage);
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published, view, [view](const Tx_Cycle_Result& result) {
    Take_Gated<CCDF_Profiles>(*view, Window_Type::CCDF, result.CCDF, result, Take_Power_Distribution);
  });
}
