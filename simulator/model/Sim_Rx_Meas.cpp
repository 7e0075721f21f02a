/*
 * Models one receiver measurement and the DUT's packet losses behind it. Sensitivity_Dbm turns the
 * standard and rate in force into a 50 % PER level, and Expected_PER turns the output level into a
 * loss rate along a logistic waterfall. Packets_Lost then counts losses around that rate with a
 * Scatter value, which depends only on the cycle and the level rounded to 0.1 dB. Measure formats
 * the counts as a "MEASCFG" reply and keeps the "*INS?" level bit current. Radio_Burst_Received
 * applies the same loss model to bursts from the external radio.
 */
#include "simulator/model/Sim_Rx_Meas.h"

#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace Sim_Rx {
namespace {

// Width of the waterfall: PER falls from 90 % to 10 % over about 2.7 dB.
constexpr double Waterfall_Db = 0.6;

double Number_Or(const Settings_Store& store, const char* path, double fallback) {
  double value = 0;
  return Parse_Number(store.Value(path), &value) ? value : fallback;
}

// Repeatable pseudo-random number in [-1, 1] for a cycle and a level.
double Scatter(std::uint32_t cycle, double level_dbm) {
  // The level is offset by 200 dB and scaled to tenths so that levels from -200 dBm up give a
  // non-negative integer; levels within 0.05 dB of each other give the same scatter.
  std::uint32_t x = cycle * 2654435761u ^ static_cast<std::uint32_t>(std::lround((level_dbm + 200.0) * 10.0)) * 40503u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  // x % 20001 lies in 0..20000, so the result lies in [-1, 1] in steps of 0.0001.
  return (static_cast<double>(x % 20001u) / 10000.0) - 1.0;
}

std::string Percent_Text(double percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", percent);
  return text;
}

// Typical 802.11n receivers: each step of modulation costs about 2.7 dB, and two
// streams or 40 MHz frames each about 3 dB.
double N_Sensitivity_Dbm(double mcs, bool twenty_mhz) {
  // MCS 15 on 40 MHz: per_stream 7, extra 3 + 3, giving -89 + 18.9 + 6 = -64.1 dBm. MCS 32 and
  // above get no two-stream step.
  const double per_stream = std::fmod(mcs, 8.0);
  const double extra = (mcs >= 8 && mcs < 32 ? 3.0 : 0.0) + (twenty_mhz ? 0.0 : 3.0);
  return -89.0 + 2.7 * per_stream + extra;
}

long Packets_Lost(long sent, double per_percent, std::uint32_t cycle, double level_dbm) {
  const double p = per_percent / 100.0;
  // Binomial standard deviation: 100 packets at 50 % give a spread of 5, so 45 to 55 packets are
  // lost before clamping to [0, sent].
  const double spread = std::sqrt(static_cast<double>(sent) * p * (1.0 - p));
  return std::clamp(std::lround(static_cast<double>(sent) * p + spread * Scatter(cycle, level_dbm)), 0L, sent);
}

}  // namespace

bool Is_Rx_Type(const std::string& upper_code) { return upper_code == "PER" || upper_code == "FRR"; }

double Expected_PER(double level_dbm, double sensitivity_dbm) {
  // At the sensitivity the rate is exactly 50 %; it falls towards 0 above it and rises towards 100
  // below it.
  return 100.0 / (1.0 + std::exp((level_dbm - sensitivity_dbm) / Waterfall_Db));
}

double Sensitivity_Dbm(const Settings_Store& store) {
  // Typical receivers: faster rates need more signal.
  static const std::map<std::string, double> legacy{
      {"1", -95}, {"2", -92}, {"5.5", -90}, {"11", -87}, {"6", -89}, {"9", -88},
      {"12", -86}, {"18", -84}, {"24", -81}, {"36", -77}, {"48", -73}, {"54", -71}};
  const std::string standard = store.Value("WLANSTD");
  if (standard == "N" && store.Value("NCONFIG,PPDUFORMAT") != "NONHT")
    return N_Sensitivity_Dbm(Number_Or(store, "NCONFIG,MCSINDEX", 7), store.Value("NCONFIG,PPDUTYPE") == "20MHZ");
  const std::string rate = standard == "N" ? store.Value("NCONFIG,TXRATE") : store.Value("TXRATE");
  const auto found = legacy.find(rate);
  // The rate is looked up by its stored spelling; a rate missing from the table counts as -85 dBm.
  return found == legacy.end() ? -85.0 : found->second;
}

Rx_Outcome Measure(const std::string& upper_type, const Settings_Store& store, Instrument_Rules& rules,
                   const Fault_Options& faults, std::uint32_t cycle) {
  if (faults.meas_aborted) return {Error_Code::Measurement_Aborted, std::nullopt};
  if (faults.meas_never_reply) return {};

  const double level = Number_Or(store, "TXPWR", -50.0);
  const long sent = std::lround(Number_Or(store, "PERPKTS", 100));
  // The bit is set or cleared before the broadcast check, so it follows the level even when no
  // result is counted.
  rules.Set_Instrument_Bits(Instrument_Bit::Level_Uncalibrated,
                            faults.rx_level_uncalibrated || level > Instrument_Bit::Levelled_Top_Dbm);

  const std::string head = "MEASCFG 1," + upper_type + ",";
  if (store.Value("PKTTYPE") == "BROADCAST" || faults.rx_no_result)
    return {0, head + "FALSE,0,0," + std::to_string(sent)};

  const long lost = Packets_Lost(sent, Expected_PER(level, Sensitivity_Dbm(store)), cycle, level);
  const long acks = sent - lost;
  // PER counts the lost packets and FRR the acknowledged ones, so for the same counts the two
  // percentages add up to 100.
  const double percent = upper_type == "PER" ? 100.0 * static_cast<double>(lost) / static_cast<double>(sent)
                                             : 100.0 * static_cast<double>(acks) / static_cast<double>(sent);
  return {0, head + "TRUE," + Percent_Text(percent) + "," + std::to_string(acks) + "," + std::to_string(sent)};
}

std::uint32_t Radio_Burst_Received(const Radio_Burst& burst, double level_dbm, bool muted, std::uint32_t cycle) {
  if (muted || burst.packets <= 0) return 0;
  const long sent = burst.packets;
  // Only ppdu_type 1 counts as 20 MHz; the 40 MHz and duplicate types both take the 3 dB step.
  const double per = Expected_PER(level_dbm, N_Sensitivity_Dbm(burst.mcs, burst.ppdu_type == 1));
  return static_cast<std::uint32_t>(sent - Packets_Lost(sent, per, cycle, level_dbm));
}

}  // namespace Sim_Rx
