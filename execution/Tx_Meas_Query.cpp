/*
 * Builds the instrument's measurement query from the windows on show, the frame type and the
 * signal kind. It also records which results the query leaves out.
 */
#include "execution/KR2270CTests.h"

namespace KR2270CTests {

namespace {

constexpr int Power_Profile = 0, CCDF = 1, EVM_Chan = 3, EVM_Time = 4, IQ = 5, Spectral = 6, Flatness = 7;

}  // namespace

Meas_Query_Plan Plan_Meas_Query(const Meas_Query_Inputs& in) {
  Meas_Query_Plan plan;
  std::string& q = plan.Query;
  q = "MEASCFG? 1,MEAS";
  const bool data = in.Frame_Type == "Data";
  // In numeric-only mode every window counts as shown.
  auto shown = [&](int type) { return in.Shown[static_cast<std::size_t>(type)] || in.Numeric_Only; };

  if (shown(Power_Profile)) {
    // DSSS bursts have no crest factor result.
    q += in.DSSS ? ",PP,AP" : ",PP,AP,CP";
    plan.Crest_Factor_Not_Measured = in.DSSS;
    q += ",TT";
  }
  if (!in.DSSS && shown(CCDF)) q += ",PD";
  if ((in.DSSS || data) && shown(Spectral)) {
    q += ",SM,OB,SD";
    // Only DSSS signals have a carrier to suppress.
    q += in.DSSS ? ",MS,CS" : ",MS";
    plan.Carrier_Suppression_Not_Measured |= !in.DSSS;
  }
  if (data && (shown(EVM_Chan) || shown(EVM_Time) || shown(IQ))) {
    q += ",EV,FT";
    q += in.DSSS ? ",CC" : ",SC,CL";
    // Any EVM request marks carrier suppression as not measured, even for DSSS signals, where the
    // spectral branch asked for CS.
    plan.Carrier_Suppression_Not_Measured = true;
    plan.EVM_Requested = true;
  }
  // Flatness reads the window slot directly rather than through shown(). Outside numeric-only mode
  // it therefore also needs Rate_Position_Not_First.
  if (data && !in.DSSS &&
      ((in.Shown[Flatness] && in.Rate_Position_Not_First) || in.Numeric_Only))
    q += ",SF,FE";
  // A DSSS data frame with every window shown gives "MEASCFG?
  // 1,MEAS,PP,AP,TT,SM,OB,SD,MS,CS,EV,FT,CC".
  return plan;
}

}  // namespace KR2270CTests
