// Rows of the wireless standard, channel and signal, the 802.11n frame and the
// packet structure.
#include "simulator/model/Sim_Row_Builders.h"

using namespace Row_Builders;

namespace {
constexpr const char* Legacy_Rates = "1|2|5.5|11|6|9|12|18|24|36|48|54";
}

std::vector<Setting_Row> Signal_Rows() {
  return {
      {M, "WLANSTD", "", RW, CMD, {Word("G", "A|B|G|N")}},
      // The optional second value places the secondary channel of a 40 MHz frame.
      {M, "CHANNELNUM", "", RW, CMD, {Integer("6", 1, 196), Optional(Word("", "-1|+1"))}},
      {M, "TESTMODE", "", RW, CMD, {Word("NETWORK", "NETWORK|DIRECT")}},
      {M, "MODE", "", RW, CMD, {Word("TXMODE", "TXMODE|RXMODE")}},
      {M, "TXRATE", "", RW, CMD, {Word("54", Legacy_Rates)}},
      {M, "FRAMETYPE", "", RW, CMD, {Word("DATA", "DATA|ACK")}},
      {M, "TXPWR", "", RW, CMD, {Number("-50.0", -100, 0, 1)}},
      {M, "DUTPWR", "", RW, CMD, {Integer("0", -30, 30)}},
      {M, "RADIOSEL", "", RW, CMD, {Word("INT", "INT|EXT")}},
      {M, "SIGGEN,MODE", "", RW, CMD, {Word("CM", "CW|CM|CF|CS")}},
      {M, "SIGGEN,STATE", "", RW, CMD, {Word("DISABLE", "ENABLE|DISABLE")}},
      // Silences the reference radio while an external radio is levelled.
      {M, "MUTE", "", RW, CMD, {Word("DISABLE", "ENABLE|DISABLE")}},
      // Low variants 1L..3L are reported as 4..6; only instruments with six ranges take them.
      {M, "RANGE", "", RW, CMD, {Word("AUTO", "1|2|3|4|5|6|1L|2L|3L|AUTO")}},
      {M, "AUTORNGMODE", "", RW, CMD, {Word("HIGH", "LOW|HIGH")}},
      {M, "RFOPT", "", RW, CMD, {Word("LOWNOISE", "LOWNOISE|LOWACP")}},
      {M, "DITHER", "", RW, CMD, {Word("OFF", "ON|OFF")}},

      // 802.11n frame. The modulation, coding and rate it gives are computed
      // ("NCONFIG,INFO", Sim_Queries.cpp).
      {M, "NCONFIG,FREQBAND", "", RW, CMD, {Word("2PT4GHZ", "2PT4GHZ|5GHZ")}},
      {M, "NCONFIG,PPDUFORMAT", "", RW, CMD, {Word("HTMF", "NONHT|HTMF|HTGF")}},
      {M, "NCONFIG,PPDUTYPE", "", RW, CMD, {Word("20MHZ", "20MHZ|40MHZ|40MHZL|40MHZU|40MHZD")}},
      // 0..7 one spatial stream, 8..15 two, 32 the 40 MHz duplicate frame.
      {M, "NCONFIG,MCSINDEX", "", RW, CMD, {Integer("7", 0, 32)}},
      {M, "NCONFIG,TXRATE", "", RW, CMD, {Word("54", Legacy_Rates)}},
      {M, "NCONFIG,GUARDINT", "", RW, CMD, {Word("LONG", "LONG|SHORT")}},
      {M, "NCONFIG,PREAMBLE", "", RW, CMD, {Word("LONG", "LONG|SHORT")}},

      // Packet structure and receiver tests; the length limits follow the rate.
      {M, "PKTLEN", "", RW, CMD, {Integer("1000", 1, 65535)}},
      {M, "PREAMBLE", "", RW, CMD, {Word("LONG", "LONG|SHORT")}},
      {M, "PAYLOAD", "", RW, CMD, {Word("0101", "ZEROS|ONES|0101|1010|PN7|PN9|RANDOM|COUNT")}},
      {M, "PKTTYPE", "", RW, CMD, {Word("UNICAST", "UNICAST|BROADCAST")}},
      {M, "TXINTERVAL", "", RW, CMD, {Integer("1000", 0, 65535)}},
      {M, "IFINTERVAL", "", RW, CMD, {Integer("5", 0, 200)}},
      {M, "PLINTERVAL", "", RW, CMD, {Integer("5", 5, 50)}},
      {M, "PERPKTS", "", RW, CMD, {Integer("100", 1, 10000)}},
      {M, "MACADDR", "", RW, CMD, {Hex("00E098F0FBCD", 12)}},
  };
}
