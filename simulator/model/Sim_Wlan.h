#pragma once
// What the instrument knows about 802.11 itself: channels per standard and band,
// rates per standard, packet-length limits, 802.11n MCS rates and the input ranges.
// Pure functions of the settings, so the rules and the computed replies share them.

#include <optional>
#include <string>
#include <vector>

namespace Wlan {

// The frame in force, as far as channels, rates and lengths care.
struct Frame {
  std::string standard = "G";    // A, B, G, N
  bool band_5ghz = false;        // 802.11n: NCONFIG,FREQBAND
  std::string ppdu_format = "HTMF";
  std::string ppdu_type = "20MHZ";
  int mcs = 7;
  bool short_gi = false;
  std::string rate = "54";       // legacy rate (TXRATE, or NCONFIG,TXRATE for 802.11n)
  bool network_mode = true;
  bool receiver_test = false;
  bool ack_frame = false;

  bool Is_N() const { return standard == "N"; }
  bool Is_HT() const { return Is_N() && ppdu_format != "NONHT"; }
  bool Is_5ghz() const { return standard == "A" || (Is_N() && band_5ghz); }
  // 802.11n types that need a secondary channel.
  bool Needs_Secondary() const;
};

bool Is_DSSS_Rate(const std::string& rate);
// Whether the legacy rate may be sent with the frame's standard and band.
bool Rate_Allowed(const Frame& frame, const std::string& rate);
std::string Default_Rate(const Frame& frame);

// Channels of the frame's standard and band, in the instrument's list order.
std::vector<int> Channels(const Frame& frame);
bool Channel_Allowed(const Frame& frame, int channel);
// For a 40 MHz frame: whether the secondary channel may sit on side `offset` (+1, -1).
bool Secondary_Allowed(const Frame& frame, int channel, int offset);
// The side to take when none is given; 0 when the channel has none.
int Default_Secondary(const Frame& frame, int channel);
int Default_Channel(const Frame& frame);

struct Length_Limits {
  int min = 0;
  int max = 0;
};
Length_Limits Packet_Limits(const Frame& frame);

// The 802.11n frame's modulation ("64QAM"), coding rate ("5/6") and data rate in
// Mbit/s in its shortest text ("65", "72.2").
struct HT_Info {
  std::string modulation;
  std::string coding;
  std::string rate;
};
HT_Info Frame_Info(const Frame& frame);
// The data rate of the frame in Mbit/s (HT rate or legacy rate).
double Rate_Mbps(const Frame& frame);

// Input ranges (lower, upper dBm) of a channel: 1, 2, 3 and, with six, the low
// variants 1L, 2L, 3L after them. `low_acp`: the RF optimisation for low adjacent
// channel power, which attenuates more ahead of the mixer.
std::vector<std::pair<double, double>> Input_Ranges(bool band_5ghz, int count, bool low_acp);

// Band words of the country information element and the first channels each allows.
bool Country_First_Channel_Allowed(const std::string& band, int channel);

}  // namespace Wlan
