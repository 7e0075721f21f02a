// The settings vocabulary of the instrument, one row per item, by family. Cross-item
// rules (rates per standard, channels per band, packet-length limits) and the changes
// the instrument makes on its own live in Sim_Rules.cpp.
#include "simulator/model/Sim_Row_Builders.h"

using namespace Row_Builders;

std::vector<Setting_Row> System_Rows() {
  return {
      // The unit's own identity and state.
      {M, "UNITMACADDR", "", RO, CMD, {Hex("000B6B01E2A7", 12)}},
      // Measurement status flags, one character each: 1 DUT connected, 2 over range,
      // 3 under range, 5 spectral data error, 7..13 analysis failures.
      {M, "STATUS", "", RO, ITEM, {Text("00000000000000", 14, 14)}},
      // Settings the instrument changed on its own since the last look, one flag each:
      // packet length, standard, data rate, channel, SSID, preamble, PPDU type, MCS,
      // test mode, frame type. Reading them clears them.
      {M, "CFGCHG", "", RO, ITEM, {Text("0000000000", 10, 10)}},

      // Actions.
      {M, "ABORT", "", WO, CMD, {}},
      {M, "REFRESH", "", WO, CMD, {}},    // re-reads the driver configuration
      {M, "EXTLEVEL", "", WO, CMD, {}},   // levels the output; "*INS?" bit value 4 when settled

      // System settings.
      {S, "REF", "", RW, CMD, {Word("INT", "INT|EXT")}},
      {S, "RST", "", WO, CMD, {}},  // preset: every setting back to its power-on value
      // How the instrument itself is reached: a preset must not cut the controller off.
      Kept_Over_Preset({S, "LAN,MODE", "", RW, CMD, {Word("AUTO", "AUTO|MANUAL")}}),
      Kept_Over_Preset({S, "LAN,ADDR", "", RW, CMD, {Address("192.168.1.100"), Address("255.255.255.0")}}),
      Kept_Over_Preset({S, "GPIBADDR", "", RW, CMD, {Integer("25", 1, 30)}}),
  };
}

const std::vector<Setting_Row>& Setting_Rows() {
  static const std::vector<Setting_Row> rows = [] {
    std::vector<Setting_Row> all;
    for (auto family : {Signal_Rows, Analysis_Rows, Network_Rows, System_Rows}) {
      for (Setting_Row& row : family()) all.push_back(std::move(row));
    }
    return all;
  }();
  return rows;
}
