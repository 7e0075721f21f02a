// The measurement query asks for exactly the result groups the shown windows need.
#include "execution/KR2270CTests.h"

#include <gtest/gtest.h>

namespace {

using KR2270CTests::Meas_Query_Inputs;

// The shown window type indexes, the run inputs, and the expected query text and plan flags.
struct Query_Case {
  const char* name;
  std::vector<int> shown;
  bool numeric_only;
  bool dsss;
  const char* frame;
  bool rate_not_first;
  std::string query;
  bool crest_dash, carrier_dash, evm;
};

void PrintTo(const Query_Case& c, std::ostream* out) { *out << c.name; }

class Tx_Query : public ::testing::TestWithParam<Query_Case> {};

// From the rows: DSSS drops CP, PD, SC and CL and adds CS and CC, and its crest factor is always
// marked unmeasured. ACK frames never ask for EVM, and with OFDM not for the spectral groups
// either. Type 7 alone adds SF and FE only when the rate position is not first. Nothing shown, and
// not numeric-only, asks for the bare MEASCFG? 1,MEAS.
const Query_Case Query_Cases[] = {
    {"NothingShown", {}, false, false, "Data", true, "MEASCFG? 1,MEAS", false, false, false},
    {"OfdmNumericOnly", {}, true, false, "Data", false,
     "MEASCFG? 1,MEAS,PP,AP,CP,TT,PD,SM,OB,SD,MS,EV,FT,SC,CL,SF,FE", false, true, true},
    {"DsssNumericOnly", {}, true, true, "Data", true, "MEASCFG? 1,MEAS,PP,AP,TT,SM,OB,SD,MS,CS,EV,FT,CC", true, true,
     true},
    {"DsssDefaultSlots", {0, 6, 5}, false, true, "Data", true, "MEASCFG? 1,MEAS,PP,AP,TT,SM,OB,SD,MS,CS,EV,FT,CC",
     true, true, true},
    {"OfdmDefaultSlots", {0, 6, 5}, false, false, "Data", true, "MEASCFG? 1,MEAS,PP,AP,CP,TT,SM,OB,SD,MS,EV,FT,SC,CL",
     false, true, true},
    {"OfdmPowerAndCcdf", {0, 1}, false, false, "Data", true, "MEASCFG? 1,MEAS,PP,AP,CP,TT,PD", false, false, false},
    {"DsssAsksNoCcdf", {1}, false, true, "Data", true, "MEASCFG? 1,MEAS", false, false, false},
    {"OfdmSpectralOnly", {6}, false, false, "Data", true, "MEASCFG? 1,MEAS,SM,OB,SD,MS", false, true, false},
    {"OfdmAckSpectralAsksNothing", {0, 6}, false, false, "ACK", true, "MEASCFG? 1,MEAS,PP,AP,CP,TT", false, false,
     false},
    {"DsssAckSpectral", {0, 6}, false, true, "ACK", true, "MEASCFG? 1,MEAS,PP,AP,TT,SM,OB,SD,MS,CS", true, false,
     false},
    {"EvmBySymbol", {4}, false, false, "Data", true, "MEASCFG? 1,MEAS,EV,FT,SC,CL", false, true, true},
    {"EvmBySubCarrier", {3}, false, false, "Data", true, "MEASCFG? 1,MEAS,EV,FT,SC,CL", false, true, true},
    {"AckNeverAsksEvm", {5}, false, false, "ACK", true, "MEASCFG? 1,MEAS", false, false, false},
    {"FlatnessNeedsARateChosen", {7}, false, false, "Data", true, "MEASCFG? 1,MEAS,SF,FE", false, false, false},
    {"FlatnessFirstRatePositionAsksNothing", {7}, false, false, "Data", false, "MEASCFG? 1,MEAS", false, false,
     false},
    {"OfdmAckNumericOnly", {}, true, false, "ACK", true, "MEASCFG? 1,MEAS,PP,AP,CP,TT,PD", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Windows, Tx_Query, ::testing::ValuesIn(Query_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Tx_Query, AsksForTheGroupsOfTheShownWindows) {
  const Query_Case& c = GetParam();
  Meas_Query_Inputs inputs;
  // Shown is indexed by window type, so each listed index switches on one window.
  for (int type : c.shown) inputs.Shown[static_cast<std::size_t>(type)] = true;
  inputs.Numeric_Only = c.numeric_only;
  inputs.DSSS = c.dsss;
  inputs.Frame_Type = c.frame;
  inputs.Rate_Position_Not_First = c.rate_not_first;
  // The plan comes from the inputs alone, so no link or instrument is needed.
  const auto plan = KR2270CTests::Plan_Meas_Query(inputs);
  EXPECT_EQ(plan.Query, c.query);
  EXPECT_EQ(plan.Crest_Factor_Not_Measured, c.crest_dash);
  EXPECT_EQ(plan.Carrier_Suppression_Not_Measured, c.carrier_dash);
  EXPECT_EQ(plan.EVM_Requested, c.evm);
}

}  // namespace
