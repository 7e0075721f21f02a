// Rows of the analysis settings: capture, trigger, gates, averaging, spectral and
// flatness masks, EVM. Times are in seconds.
#include "simulator/model/Sim_Row_Builders.h"

using namespace Row_Builders;

namespace {
// The longest capture is 5.95 ms; offsets are kept to a tenth of a microsecond.
constexpr double Capture = 0.00595;
constexpr int Time_Decimals = 7;

Value_Rule Seconds(const char* initial, double low, double high) {
  return Short_Number(initial, low, high, Time_Decimals);
}
}  // namespace

std::vector<Setting_Row> Analysis_Rows() {
  return {
      {M, "PRETRG", "", RW, CMD, {Seconds("-0.0001", -Capture, 0)}},
      // Start offset and width of the captured profile.
      {M, "PROFCAP,#", "POWER", RW, CMD, {Seconds("0", -Capture, Capture), Seconds("0.0005", 0, 2 * Capture)}},
      // RF level edge, EXT edge, VIDEO edge or FR: the values after the source are
      // checked by source (Sim_Rules.cpp).
      {M, "TRGSRC", "", RW, CMD, {Word("RF", "RF|EXT|VIDEO|FR"), Optional(Text("-30", 1, 8)), Optional(Text("RISE", 1, 8))}},
      // Start and length.
      {M, "GATE,#", "1|2", RW, CMD, {Seconds("0.00002", -Capture, Capture), Seconds("0.0001", 0, Capture)}},
      {M, "NUMMEAS", "", RW, CMD, {Integer("1", 1, 1000)}},
      // Which profiles are averaged and sent; "numeric results only" keeps the power profile.
      {M, "PROFAVG,#", "POWER|SPECTRUM1|SPECTRUM2|CCDF1|CCDF2", RW, CMD, {Word("ON", "ON|OFF")}},
      // Finds the burst and sets pre-trigger, capture, gates and range around it.
      {M, "AUTOCFG", "", WO, CMD, {}},
      {M, "OBWPCT", "", RW, CMD, {Short_Number("99", 0, 100, 2)}},
      {M, "PDPCT", "", RW, CMD, {Short_Number("0.1", 0.0001, 100, 4)}},
      // Upper limit, lower limit at the band edges, lower limit in the centre (dB).
      {M, "SFMASK", "", RW, CMD, {Number("2.0", -20, 20, 1), Number("-4.0", -20, 20, 1), Number("-2.0", -20, 20, 1)}},
      {M, "SMSEL", "", RW, CMD, {Integer("1", 1, 5)}},
      // Outer and middle level of each spectral mask (dB).
      {M, "SMLIM,#", "1|2|3|4|5", RW, CMD, {Number("-40.0", -100, 0, 1), Number("-28.0", -100, 0, 1)}},

      {M, "EVMCFG,EVMCHIP", "", RW, CMD, {Integer("1000", 220, 11000)}},
      {M, "EVMCFG,CHIPCLK", "", RW, CMD, {Integer("16500", 3300, 30250)}},
      {M, "EVMCFG,EVMSYM", "", RW, CMD, {Integer("40", 16, 500)}},
      {M, "EVMCFG,SYMCLK", "", RW, CMD, {Integer("16", 16, 500)}},
      {M, "EVMCFG,MODE", "", RW, CMD, {Word("AUTO", "AUTO|MANUAL")}},
      {M, "EVMCFG,EVMDSSS", "", RW, CMD, {Word("1KSAMPLES", "1KSAMPLES|USERDEF")}},
      {M, "EVMCFG,TRACKING", "", RW, CMD, {Word("PHASE", "PHASE|PHASEMAG")}},
      {M, "EVMCFG,CHANEST", "", RW, CMD, {Word("TRAINSEQ", "TRAINSEQ|FULLPKT")}},
      // Filters other than NONE need the DSSS filter option ("*TST?" bit value 0x100 clear).
      {M, "EVMCFG,FILTER", "", RW, CMD, {Word("NONE", "NONE|GAUSSIAN|RNYQUIST")}},
      {M, "EVMCFG,BT", "", RW, CMD, {Number("0.5", 0.3, 1.0, 1)}},
      {M, "EVMCFG,ALPHA", "", RW, CMD, {Number("0.35", 0.3, 1.0, 2)}},
  };
}
