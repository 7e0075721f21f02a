/*
 * Implements the 802.11 rules from fixed tables: the legacy rate lists, channel lists built from
 * arithmetic steps, the MCS table and the legacy modulation table. Frame is the shared input.
 * Channels feeds Channel_Allowed and Secondary_Allowed, Default_Secondary feeds Channel_Allowed,
 * and Rate_Mbps feeds both Packet_Limits and Frame_Info. No function keeps state beyond the static
 * lists built on first use.
 */
#include "simulator/model/Sim_Wlan.h"

#include "simulator/model/Sim_Parser.h"

#include <algorithm>
#include <cmath>

namespace Wlan {
namespace {

const std::vector<std::string> dsss_rates = {"1", "2", "5.5", "11"};
const std::vector<std::string> ofdm_rates = {"6", "9", "12", "18", "24", "36", "48", "54"};

bool Contains(const std::vector<int>& list, int value) { return std::ranges::find(list, value) != list.end(); }

// Includes `last` when the step lands on it: Steps(36, 64, 4) gives the eight channels 36, 40,
// ..., 64. It is empty when first exceeds last.
std::vector<int> Steps(int first, int last, int step) {
  std::vector<int> list;
  for (int channel = first; channel <= last; channel += step) list.push_back(channel);
  return list;
}

std::vector<int> Joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> list;
  for (const auto& part : parts) list.insert(list.end(), part.begin(), part.end());
  return list;
}

// 5 GHz channels of 802.11n, and of 802.11a before its Japanese and 4.9 GHz entries.
const std::vector<int>& Channels_5ghz() {
  // 24 channels: 8 from 36 to 64, 11 from 100 to 140 and 5 from 149 to 165.
  static const std::vector<int> list = Joined({Steps(36, 64, 4), Steps(100, 140, 4), Steps(149, 165, 4)});
  return list;
}

// 40 MHz pairs in the 5 GHz band: the lower channel of each pair takes +1, the upper -1.
const std::vector<int>& Lower_Of_Pairs_5ghz() {
  // Gives 36, 44, 52, 60, 100 ... 132, 149 and 157; neither 140 nor 165 has a partner, so neither
  // can carry 40 MHz.
  static const std::vector<int> list = Joined({Steps(36, 60, 8), Steps(100, 132, 8), Steps(149, 157, 8)});
  return list;
}

// Bits per sub-carrier and coding rate of MCS 0..7.
struct Mcs_Row {
  const char* modulation;
  int bits;
  int code_numerator;
  int code_denominator;
};
// Indexed by MCS modulo 8; Rate_Mbps takes the stream count from MCS / 8.
constexpr Mcs_Row mcs_rows[] = {{"BPSK", 1, 1, 2},  {"QPSK", 2, 1, 2},  {"QPSK", 2, 3, 4},  {"16QAM", 4, 1, 2},
                                {"16QAM", 4, 3, 4}, {"64QAM", 6, 2, 3}, {"64QAM", 6, 3, 4}, {"64QAM", 6, 5, 6}};

struct Legacy_Row {
  const char* rate;
  const char* modulation;
  const char* coding;
};
constexpr Legacy_Row legacy_rows[] = {
    {"1", "DBPSK", "NONE"}, {"2", "DQPSK", "NONE"}, {"5.5", "CCK", "NONE"}, {"11", "CCK", "NONE"},
    {"6", "BPSK", "1/2"},   {"9", "BPSK", "3/4"},   {"12", "QPSK", "1/2"},  {"18", "QPSK", "3/4"},
    {"24", "16QAM", "1/2"}, {"36", "16QAM", "3/4"}, {"48", "64QAM", "2/3"}, {"54", "64QAM", "3/4"}};

double Legacy_Mbps(const std::string& rate) {
  double value = 0;
  return Parse_Number(rate, &value) ? value : 0;
}

// 5.5 Mbit/s gives 3437.5 bytes, which becomes 3440. The small tolerance stops a value a hair
// above an exact multiple from stepping up to the next one.
int Round_Up_To_5(double bytes) { return static_cast<int>(std::ceil(bytes / 5.0 - 1e-9)) * 5; }

}  // namespace

// True for 40MHZ and 40MHZD alike, and for any type word other than 20MHZ.
bool Frame::Needs_Secondary() const { return Is_N() && ppdu_type != "20MHZ"; }

bool Is_DSSS_Rate(const std::string& rate) { return std::ranges::find(dsss_rates, rate) != dsss_rates.end(); }

bool Rate_Allowed(const Frame& frame, const std::string& rate) {
  const bool dsss = Is_DSSS_Rate(rate);
  if (!dsss && std::ranges::find(ofdm_rates, rate) == ofdm_rates.end()) return false;
  if (frame.standard == "B") return dsss;
  if (frame.standard == "A") return !dsss;
  // 802.11n takes DSSS rates only at 2.4 GHz and not with 40MHZD; OFDM rates are always accepted.
  // For G, both kinds pass.
  if (frame.Is_N()) return !dsss || (!frame.band_5ghz && frame.ppdu_type != "40MHZD");
  return true;
}

std::string Default_Rate(const Frame& frame) { return frame.standard == "B" ? "11" : "54"; }

std::vector<int> Channels(const Frame& frame) {
  // 802.11a adds 184 to 196 and the listed low numbers after the 24 shared channels, 35 in all;
  // 802.11n at 2.4 GHz stops at 13, while B and G reach 14.
  if (frame.standard == "A") return Joined({Channels_5ghz(), Steps(184, 196, 4), {8, 12, 16, 34, 38, 42, 46}});
  if (frame.Is_N()) return frame.band_5ghz ? Channels_5ghz() : Steps(1, 13, 1);
  return Steps(1, 14, 1);
}

bool Channel_Allowed(const Frame& frame, int channel) {
  if (!Contains(Channels(frame), channel)) return false;
  // A 40 MHz type refuses a channel with no partner on either side, which at 5 GHz means 140 and
  // 165.
  return !frame.Needs_Secondary() || Default_Secondary(frame, channel) != 0;
}

bool Secondary_Allowed(const Frame& frame, int channel, int offset) {
  if (!frame.Needs_Secondary() || !Contains(Channels(frame), channel)) return false;
  // Four channels away, kept within 1..13: channel 3 takes only +1 (secondary 7), and channel 11
  // takes only -1 (secondary 7).
  if (!frame.band_5ghz) return offset > 0 ? channel + 4 <= 13 : channel - 4 >= 1;
  // At 5 GHz the pairs are fixed: channel 36 takes +1, and channel 40 takes -1 because 36 is a
  // lower channel of a pair.
  return offset > 0 ? Contains(Lower_Of_Pairs_5ghz(), channel) : Contains(Lower_Of_Pairs_5ghz(), channel - 4);
}

// +1 wins, so at 2.4 GHz channels 5 to 9, which fit either side, default to +1.
int Default_Secondary(const Frame& frame, int channel) {
  if (Secondary_Allowed(frame, channel, +1)) return +1;
  if (Secondary_Allowed(frame, channel, -1)) return -1;
  return 0;
}

int Default_Channel(const Frame& frame) { return frame.Is_5ghz() ? 36 : 6; }

Length_Limits Packet_Limits(const Frame& frame) {
  // Receiver tests and acknowledgements travel as ordinary network frames.
  if (frame.receiver_test || frame.ack_frame) return {60, 1500};
  const double mbps = Rate_Mbps(frame);
  const bool dsss = !frame.Is_HT() && Is_DSSS_Rate(frame.rate);
  // A burst lasts at least one preamble-free analysis window (300 us DSSS, 64 us
  // OFDM) and at most 5 ms; in network mode an Ethernet payload caps it.
  const int shortest = static_cast<int>(std::floor(mbps * (dsss ? 300.0 : 64.0) / 8.0));
  // 11 Mbit/s DSSS gives a minimum of floor(11 × 300 / 8) = 412 bytes and a maximum of 6875, which
  // becomes 1500 in network mode. 802.11n keeps its longer maximum, and 65535 caps the fast HT
  // rates.
  int longest = std::min(65535, Round_Up_To_5(mbps * 5000.0 / 8.0));
  if (frame.network_mode && !frame.Is_N()) longest = std::min(longest, 1500);
  // A rate that Legacy_Mbps cannot parse counts as 0, and the minimum then becomes 1 byte.
  return {std::max(shortest, 1), longest};
}

double Rate_Mbps(const Frame& frame) {
  if (!frame.Is_HT()) return Legacy_Mbps(frame.rate);
  const double symbol_us = frame.short_gi ? 3.6 : 4.0;
  // MCS 32: 48 carriers, BPSK, rate 1/2, one stream, which gives 6 Mbit/s, or 6.7 with the short
  // guard interval.
  if (frame.mcs == 32) return 48 * 1 * 0.5 / symbol_us;
  const Mcs_Row& row = mcs_rows[frame.mcs % 8];
  const int streams = frame.mcs / 8 + 1;
  const int sub_carriers = frame.ppdu_type == "40MHZ" ? 108 : 52;
  // MCS 7 at 20 MHz with the long guard interval gives 52 × 6 × 1 × 5/6 / 4 = 65 Mbit/s (72.2 with
  // the short one); MCS 15 at 40 MHz with the short one gives 300.
  return sub_carriers * row.bits * streams * row.code_numerator / double(row.code_denominator) / symbol_us;
}

HT_Info Frame_Info(const Frame& frame) {
  HT_Info info;
  // Rounded to one decimal, then a trailing ".0" is dropped: 65.0 becomes "65", 72.22 becomes
  // "72.2" and 5.5 stays "5.5".
  info.rate = Format_Fixed(Rate_Mbps(frame), 1);
  if (info.rate.ends_with(".0")) info.rate.resize(info.rate.size() - 2);
  if (!frame.Is_HT()) {
    for (const Legacy_Row& row : legacy_rows) {
      if (frame.rate == row.rate) return {row.modulation, row.coding, info.rate};
    }
    // A rate missing from the table leaves modulation and coding empty and fills in only the rate
    // text.
    return info;
  }
  if (frame.mcs == 32) return {"BPSK", "1/2", info.rate};
  const Mcs_Row& row = mcs_rows[frame.mcs % 8];
  info.modulation = row.modulation;
  info.coding = std::to_string(row.code_numerator) + "/" + std::to_string(row.code_denominator);
  return info;
}

std::vector<std::pair<double, double>> Input_Ranges(bool band_5ghz, int count, bool low_acp) {
  // The 5 GHz front end loses a little headroom at the top of each range.
  const double top = (band_5ghz ? -3 : 0) + (low_acp ? 5 : 0);
  const double bottom = low_acp ? 5 : 0;
  std::vector<std::pair<double, double>> ranges = {
      {0 + bottom, 30 + top}, {-20 + bottom, 10 + top}, {-60 + bottom, -18 + top}};
  // Any count other than 6 leaves only the three standard ranges.
  if (count == 6) {
    // The low-noise variants sit 5 dB lower.
    for (int i = 0; i < 3; ++i) ranges.emplace_back(ranges[i].first - 5, ranges[i].second - 5);
  }
  return ranges;
}

bool Country_First_Channel_Allowed(const std::string& band, int channel) {
  if (band == "2PT4GHZ") return channel >= 1 && channel <= 14;
  // The low-numbered channels and 36 to 64.
  if (band == "5GHZB1") return Contains({8, 12, 16, 34, 38, 42, 46, 36, 40, 44, 48, 52, 56, 60, 64}, channel);
  if (band == "5GHZB2") return Contains(Steps(100, 140, 4), channel);
  // Any other band word is treated as the upper band, 149 to 165.
  return Contains(Steps(149, 165, 4), channel);
}

}  // namespace Wlan
