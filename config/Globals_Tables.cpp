// The constant reference tables: channels, rates, packet-length limits, window
// names and the OFDM sub-carrier layouts.

#include "config/Globals.h"

#include <algorithm>

namespace Globals {
namespace {

using Channel_Table = std::vector<Channel_Entry>;

// Builds entries 1..last_channel with no offset. Channel 6 centres at 2407 + 5 x 6 = 2437 MHz, and
// passing 13 leaves channel 14 out.
Channel_Table Channels_2G4(std::int32_t last_channel) {
  Channel_Table table;
  for (std::int32_t channel = 1; channel <= last_channel; ++channel) {
    // Channel 14 (Japan) sits off the 5 MHz raster.
    const std::int32_t centre = channel == 14 ? 2484 : 2407 + 5 * channel;
    table.push_back({channel, 0, centre, true});
  }
  return table;
}

// Entries follow list order: 24 raster channels at 5000 + 5 x channel (36 gives 5180 MHz), then
// the 4.9 GHz channels, then channels with fixed centres. Table 4 depends on the raster channels
// being the first 24 entries.
Channel_Table Channels_802_11a() {
  Channel_Table table;
  for (std::int32_t channel : {36, 40, 44, 48, 52, 56, 60, 64, 100, 104, 108, 112, 116, 120, 124, 128,
                               132, 136, 140, 149, 153, 157, 161, 165})
    table.push_back({channel, 0, 5000 + 5 * channel, true});
  // Japanese 4.9 GHz channels count from 4000 MHz.
  for (std::int32_t channel : {184, 188, 192, 196}) table.push_back({channel, 0, 4000 + 5 * channel, true});
  for (auto [channel, centre] : {std::pair{8, 5040}, {12, 5060}, {16, 5080}, {34, 5170}, {38, 5190},
                                 {42, 5210}, {46, 5230}})
    table.push_back({channel, 0, centre, true});
  return table;
}

Channel_Table Channels_40MHz(std::initializer_list<Channel_Entry> entries) { return Channel_Table(entries); }

Reference_Tables Build_Tables() {
  Reference_Tables t;

  // Built once, then copied whole into table 2 and cut short for table 4.
  const Channel_Table table_a = Channels_802_11a();
  t.Channel_Tables[0] = Channels_2G4(14);
  t.Channel_Tables[1] = Channels_2G4(14);
  t.Channel_Tables[2] = table_a;
  // 802.11n leaves out channel 14 and the Japanese and 4.9 GHz entries.
  t.Channel_Tables[3] = Channels_2G4(13);
  // Keeps channels 36..165, the first 24 entries. If the raster list in Channels_802_11a changes
  // length, this count must change with it.
  t.Channel_Tables[4] = Channel_Table(table_a.begin(), table_a.begin() + 24);
  // Each centre lies 10 MHz above (+1) or below (-1) its primary channel; {6, -1} centres at 2437
  // - 10 = 2427 MHz. Channels 5..9 appear twice, so a lookup needs the offset to tell the two
  // entries apart.
  t.Channel_Tables[5] = Channels_40MHz({{1, 1, 2422}, {2, 1, 2427}, {3, 1, 2432}, {4, 1, 2437},
                                        {5, -1, 2422}, {5, 1, 2442}, {6, -1, 2427}, {6, 1, 2447},
                                        {7, -1, 2432}, {7, 1, 2452}, {8, -1, 2437}, {8, 1, 2457},
                                        {9, -1, 2442}, {9, 1, 2462}, {10, -1, 2447}, {11, -1, 2452},
                                        {12, -1, 2457}, {13, -1, 2462}});
  // Pairs share one centre: 36 above and 40 below both centre at 5190 MHz.
  t.Channel_Tables[6] = Channels_40MHz({{36, 1, 5190}, {40, -1, 5190}, {44, 1, 5230}, {48, -1, 5230},
                                        {52, 1, 5270}, {56, -1, 5270}, {60, 1, 5310}, {64, -1, 5310},
                                        {100, 1, 5510}, {104, -1, 5510}, {108, 1, 5550}, {112, -1, 5550},
                                        {116, 1, 5590}, {120, -1, 5590}, {124, 1, 5630}, {128, -1, 5630},
                                        {132, 1, 5670}, {136, -1, 5670}, {149, 1, 5755}, {153, -1, 5755},
                                        {157, 1, 5795}, {161, -1, 5795}});
  // The counts are taken from the built tables, giving 13, 24, 18 and 22 for tables 3..6.
  for (std::size_t n = 0; n < t.N_Channel_Counts.size(); ++n)
    t.N_Channel_Counts[n] = static_cast<std::int32_t>(t.Channel_Tables[n + 3].size());

  t.Rate_Texts = {"1", "2", "5.5", "11", "6", "9", "12", "18", "24", "36", "48", "54"};
  t.Rate_Modulation_Class = {1, 2, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4};
  // DSSS/CCK codes 0..3 exist only in the 2.4 GHz band; OFDM codes 4..11 are
  // offered everywhere but on 802.11b.
  for (std::int32_t code = 0; code < Legacy_Rate_Count; ++code) {
    const bool dsss = code < 4;
    t.Rate_Availability[code] = {dsss, true, !dsss, true, !dsss, true, !dsss};
  }
  // Element i holds 802.11n rate position i + 12.
  t.HT_Rate_Texts = {"6",  "6.5",  "6.7",  "7.2",  "13", "13.5", "14.4", "15",  "19.5", "21.7",  "26",
                     "27", "28.9", "30",   "39",   "40.5", "43.3", "45",  "52",  "54",   "57.8",  "58.5",
                     "60", "65",   "72.2", "81",   "90", "108",  "120",  "121.5", "135", "150"};
  t.MCS_Modulation_Class = {{"0", 1}, {"1", 2}, {"2", 2}, {"3", 3}, {"4", 3},
                            {"5", 4}, {"6", 4}, {"7", 4}, {"32", 1}};
  t.MCS_List = {"0", "1", "2", "3", "4", "5", "6", "7"};
  t.MCS_Duplicate_List = {"32"};

  // Both modes share the minimum lengths. Only the maximum differs: network mode caps it at 1500,
  // except for codes 0 and 1.
  constexpr std::array<std::int32_t, Legacy_Rate_Count> legacy_min{40,  75,  210, 415, 50,  75,
                                                                   100, 145, 195, 290, 385, 435};
  constexpr std::array<std::int32_t, Legacy_Rate_Count> network_max{600,  1250, 1500, 1500, 1500, 1500,
                                                                    1500, 1500, 1500, 1500, 1500, 1500};
  constexpr std::array<std::int32_t, Legacy_Rate_Count> direct_max{600,  1250,  3440,  6875,  3750,  5625,
                                                                   7500, 11250, 15000, 22500, 30000, 33750};
  for (std::size_t code = 0; code < legacy_min.size(); ++code) {
    t.Legacy_Length_Network[code] = {legacy_min[code], network_max[code]};
    t.Legacy_Length_Direct[code] = {legacy_min[code], direct_max[code]};
  }
  // Positions 0..11 repeat the legacy direct-mode limits, so position p matches legacy code p.
  // Positions 12..43 follow HT_Rate_Texts.
  constexpr std::array<std::int32_t, N_Rate_Positions> n_min{
      40,  75,  210, 415, 50,  75,  100, 145, 195, 290, 385, 435, 50,  55,  55,
      60,  105, 110, 120, 120, 160, 175, 210, 220, 235, 240, 315, 325, 350, 360,
      420, 435, 465, 470, 480, 520, 580, 650, 720, 864, 960, 972, 1080, 1200};
  constexpr std::array<std::int32_t, N_Rate_Positions> n_max{
      600,   1250,  3440,  6875,  3750,  5625,  7500,  11250, 15000, 22500, 30000,
      33750, 3750,  4060,  4185,  4500,  8125,  8435,  9000,  9375,  12185, 13560,
      16250, 16875, 18060, 18750, 24375, 25310, 27060, 28125, 32500, 33750, 36125,
      36560, 37500, 40625, 45125, 50625, 56250, 65535, 65535, 65535, 65535, 65535};
  for (std::size_t position = 0; position < n_min.size(); ++position)
    t.N_Length[position] = {n_min[position], n_max[position]};

  // Indexed by window index, as Window_Slots and Window_Shown use it. Index 2 is empty, and
  // neither window list includes it.
  t.Window_Names = {"Power Profile",      "CCDF Profiles",   "",
                    "EVM vs Sub-Carrier", "EVM vs Symbol",   "IQ Constellation",
                    "Spectral Profiles",  "Spectral Flatness"};
  t.DSSS_Windows = {0, 5, 6};
  t.OFDM_Windows = {0, 1, 3, 4, 5, 6, 7};

  t.Country_Bands = {"2PT4GHZ", "5GHZB1", "5GHZB2", "5GHZB3"};

  // In the legacy 20 MHz row, a 64-point FFT has DC bin 32 as its only null and pilots at bins 11,
  // 25, 39 and 53 (DC ± 21 and ± 7). The HT 40 MHz row nulls 63..65 around DC 64.
  t.Sub_Carrier_Layouts = {
      Sub_Carrier_Layout{64, 6, 60, 54, 7, 32, 34, 59, 6, 58, {11, 25, 39, 53}, {32}},
      Sub_Carrier_Layout{64, 4, 62, 58, 5, 32, 34, 61, 4, 60, {11, 25, 39, 53}, {32}},
      Sub_Carrier_Layout{128, 6, 124, 118, 7, 63, 67, 123, 6, 122, {11, 39, 53, 75, 89, 117}, {63, 64, 65}}};
  // Axis marks are sub-carrier indexes, symmetric about 0 and reaching the outermost sub-carrier:
  // ±26, ±28 and ±58.
  t.Flatness_Layouts = {
      Flatness_Layout{64, 6, 60, 54, 17, 26, 1, 16, 8, 32, 35, 59, {-26, -21, -16, -7, 0, 7, 16, 21, 26}},
      Flatness_Layout{64, 4, 62, 58, 17, 28, 1, 16, 6, 32, 35, 61, {-28, -21, -16, -7, 0, 7, 16, 21, 28}},
      Flatness_Layout{128, 6, 124, 118, 43, 58, 2, 42, 8, 63, 68, 123,
                      {-58, -53, -42, -25, -11, 0, 11, 25, 42, 53, 58}}};
  return t;
}

}  // namespace

// The function-local static is built on the first call; later calls return the same object.
const Reference_Tables& Tables() {
  static const Reference_Tables tables = Build_Tables();
  return tables;
}

// Only forces that first build, so later reads find the tables ready.
void Init_Reference_Tables() { Tables(); }

std::optional<std::size_t> Find_Channel_Entry(std::int32_t table_index, std::int32_t channel,
                                              std::optional<std::int16_t> offset) {
  // An index outside 0..6 yields nothing instead of reading past the array.
  if (table_index < 0 || table_index >= Channel_Table_Count) return std::nullopt;
  const auto& table = Tables().Channel_Tables[static_cast<std::size_t>(table_index)];
  // Returns the first match in list order. In table 5, channel 6 without an offset finds {6, -1}
  // at index 6, not {6, +1} at index 7.
  const auto found = std::find_if(table.begin(), table.end(), [&](const Channel_Entry& entry) {
    return entry.Channel == channel && (!offset || entry.Offset == *offset);
  });
  if (found == table.end()) return std::nullopt;
  return static_cast<std::size_t>(found - table.begin());
}

Ofdm_Trace_Counts Trace_Counts_For_Signal_Type(std::int32_t signal_type) {
  // Types outside 0..2 fall back to row 0; type 2 gives 128 and 128.
  const std::size_t row = signal_type >= 0 && signal_type < 3 ? static_cast<std::size_t>(signal_type) : 0;
  return {Tables().Sub_Carrier_Layouts[row].FFT_Size, Tables().Flatness_Layouts[row].FFT_Size};
}

}  // namespace Globals
