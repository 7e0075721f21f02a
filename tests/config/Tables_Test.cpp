// The reference tables: shape, the entries users see, and agreement between tables
// that describe the same thing twice.

#include "tests/config/Config_Fixture.h"

#include <algorithm>
#include <set>
#include <string>

using Globals::Tables;

namespace {

// Takes a position counted from 1, as the expected lists count entries, and uses at(), so a
// position past the end throws instead of reading past the table.
const Globals::Channel_Entry& Entry(int table, std::size_t n_from_1) {
  return Tables().Channel_Tables[static_cast<std::size_t>(table)].at(n_from_1 - 1);
}

}  // namespace

// Each case gives a table's size and its first and last entries as channel, offset and centre
// frequency in MHz.
TEST(Channel_Tables, EntryCountsFirstAndLastEntries) {
  Globals::Init_Reference_Tables();
  const struct {
    int table;
    std::size_t count;
    Globals::Channel_Entry first, last;
  } cases[] = {{0, 14, {1, 0, 2412}, {14, 0, 2484}},  {1, 14, {1, 0, 2412}, {14, 0, 2484}},
               {2, 35, {36, 0, 5180}, {46, 0, 5230}}, {3, 13, {1, 0, 2412}, {13, 0, 2472}},
               {4, 24, {36, 0, 5180}, {165, 0, 5825}}, {5, 18, {1, 1, 2422}, {13, -1, 2462}},
               {6, 22, {36, 1, 5190}, {161, -1, 5795}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const auto& table = Tables().Channel_Tables[static_cast<std::size_t>(c.table)];
    ASSERT_EQ(table.size(), c.count);
    for (const auto& [got, want] : {std::pair{table.front(), c.first}, std::pair{table.back(), c.last}}) {
      EXPECT_EQ(got.Channel, want.Channel);
      EXPECT_EQ(got.Offset, want.Offset);
      EXPECT_EQ(got.Centre_MHz, want.Centre_MHz);
    }
    // Every entry in these seven tables must be marked Listed.
    EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](const auto& e) { return e.Listed; }));
  }
  // These are the sizes of tables 3 to 6 from the cases above: 13, 24, 18 and 22.
  EXPECT_EQ(Tables().N_Channel_Counts, (std::array<std::int32_t, 4>{13, 24, 18, 22}));
}

// These are the last eleven of table 2's 35 entries. Table 4's 24 entries then match table 2's
// first 24 by centre frequency.
TEST(Channel_Tables, TheJapaneseAnd49GHzChannelsFollowThe5GHzRange) {
  // Entries 25..35 of the 802.11a table, in list order.
  const std::pair<int, int> expected[] = {{184, 4920}, {188, 4940}, {192, 4960}, {196, 4980},
                                          {8, 5040},   {12, 5060},  {16, 5080},  {34, 5170},
                                          {38, 5190},  {42, 5210},  {46, 5230}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Entry(2, 25 + i).Channel, expected[i].first);
    EXPECT_EQ(Entry(2, 25 + i).Centre_MHz, expected[i].second);
  }
  // The 802.11n 5 GHz 20 MHz table is the 802.11a table up to channel 165.
  for (std::size_t n = 1; n <= 24; ++n) EXPECT_EQ(Entry(4, n).Centre_MHz, Entry(2, n).Centre_MHz);
}

// Table 5 pairs with table 3, and table 6 with table 4. For example, table 5's first entry is
// channel 1 with offset 1; table 3's channel 1 sits at 2412, and 2412 + 10 × 1 = 2422. Its last
// entry, channel 13 with offset -1, gives 2472 - 10 = 2462.
TEST(Channel_Tables, FortyMHzPairsShareTheCentreBetweenTheirTwoChannels) {
  // A 40 MHz channel is the primary plus the secondary four channels (20 MHz) up or
  // down: its centre lies 10 MHz from the primary's own 20 MHz centre.
  for (int table : {5, 6}) {
    const int twenty = table - 2;
    for (const auto& entry : Tables().Channel_Tables[static_cast<std::size_t>(table)]) {
      SCOPED_TRACE(std::to_string(table) + ":" + std::to_string(entry.Channel));
      const auto primary = Globals::Find_Channel_Entry(twenty, entry.Channel);
      ASSERT_TRUE(primary.has_value());
      const auto& primary_entry = Tables().Channel_Tables[static_cast<std::size_t>(twenty)][*primary];
      EXPECT_EQ(entry.Centre_MHz, primary_entry.Centre_MHz + 10 * entry.Offset);
    }
  }
}

// Without an offset, the first entry with that channel wins: table 5 holds channel 5 at index 4
// with offset -1 and at index 5 with offset 1. A channel missing from the table, and table numbers
// below 0 or above 6, give nullopt.
TEST(Channel_Tables, FindChannelEntryMatchesChannelAndOptionalOffset) {
  EXPECT_EQ(Globals::Find_Channel_Entry(5, 5), std::optional<std::size_t>(4));        // first match: 5, -1
  EXPECT_EQ(Globals::Find_Channel_Entry(5, 5, 1), std::optional<std::size_t>(5));
  EXPECT_EQ(Globals::Find_Channel_Entry(5, 1, -1), std::nullopt);
  EXPECT_EQ(Globals::Find_Channel_Entry(0, 15), std::nullopt);
  EXPECT_EQ(Globals::Find_Channel_Entry(-1, 6), std::nullopt);
  EXPECT_EQ(Globals::Find_Channel_Entry(7, 6), std::nullopt);
}

// The availability flags are packed into a 12-bit mask, with bit n for code n. 0x00F covers codes
// 0 to 3, rates 1 to 11; 0xFF0 covers codes 4 to 11, rates 6 to 54. Table 0 offers only the first
// group, tables 2, 4 and 6 only the second, and tables 1, 3 and 5 all twelve codes.
TEST(Rate_Tables, LegacyRatesClassesAndAvailabilityPerStandard) {
  const auto& t = Tables();
  EXPECT_EQ(t.Rate_Texts, (std::array<std::string, 12>{"1", "2", "5.5", "11", "6", "9", "12", "18", "24",
                                                       "36", "48", "54"}));
  EXPECT_EQ(t.Rate_Modulation_Class, (std::array<std::int32_t, 12>{1, 2, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4}));
  // Codes each channel table's standard offers, as a bit per code.
  const unsigned all = 0xFFF, dsss = 0x00F, ofdm = 0xFF0;
  const unsigned expected[7] = {dsss, all, ofdm, all, ofdm, all, ofdm};
  for (int table = 0; table < 7; ++table) {
    unsigned got = 0;
    for (int code = 0; code < 12; ++code)
      if (t.Rate_Availability[static_cast<std::size_t>(code)][static_cast<std::size_t>(table)]) got |= 1u << code;
    EXPECT_EQ(got, expected[table]) << "table " << table;
  }
}

// Each rate must be strictly greater than the one before it when parsed as a number. stod throws
// on text that does not parse.
TEST(Rate_Tables, HTRatesAreThirtyTwoAscendingRates) {
  const auto& rates = Tables().HT_Rate_Texts;
  EXPECT_EQ(rates.front(), "6");
  EXPECT_EQ(rates[1], "6.5");
  EXPECT_EQ(rates.back(), "150");
  for (std::size_t i = 1; i < rates.size(); ++i) EXPECT_LT(std::stod(rates[i - 1]), std::stod(rates[i])) << i;
}

// For the twelve legacy codes, the network minimum equals the direct minimum. The network maximum
// equals the direct maximum for codes 0 and 1 and is fixed at 1500 for all the others.
TEST(Packet_Length_Tables, RowsAgreeWhereTheyDescribeTheSameRate) {
  const auto& t = Tables();
  for (std::size_t code = 0; code < 12; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(t.Legacy_Length_Network[code].Min, t.Legacy_Length_Direct[code].Min);
    EXPECT_EQ(t.Legacy_Length_Network[code].Max, code < 2 ? t.Legacy_Length_Direct[code].Max : 1500);
    // 802.11n positions 0..11 are the legacy codes in direct mode.
    EXPECT_EQ(t.N_Length[code].Min, t.Legacy_Length_Direct[code].Min);
    EXPECT_EQ(t.N_Length[code].Max, t.Legacy_Length_Direct[code].Max);
  }
  // Spot checks on positions past the twelve legacy codes. The higher positions top out at 65535.
  const std::array<std::pair<std::size_t, Globals::Length_Limits>, 6> spots{
      {{12, {50, 3750}}, {13, {55, 4060}}, {38, {720, 56250}}, {39, {864, 65535}}, {42, {1080, 65535}},
       {43, {1200, 65535}}}};
  for (const auto& [position, limits] : spots) {
    EXPECT_EQ(t.N_Length[position].Min, limits.Min) << position;
    EXPECT_EQ(t.N_Length[position].Max, limits.Max) << position;
  }
  for (const auto& limits : t.N_Length) EXPECT_LT(limits.Min, limits.Max);
}

// Entry 2 has no name, and neither window list includes window 2.
TEST(Window_Tables, NamesAndTheWindowsEachSignalOffers) {
  const auto& t = Tables();
  EXPECT_EQ(t.Window_Names[2], "");
  EXPECT_EQ(t.Window_Names[3], "EVM vs Sub-Carrier");
  EXPECT_EQ(t.Window_Names[7], "Spectral Flatness");
  EXPECT_EQ(t.DSSS_Windows, (std::vector<std::int32_t>{0, 5, 6}));
  EXPECT_EQ(t.OFDM_Windows, (std::vector<std::int32_t>{0, 1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(t.Country_Bands, (std::array<std::string, 4>{"2PT4GHZ", "5GHZB1", "5GHZB2", "5GHZB3"}));
}

// The drawn-bin count is last minus first, with no plus one. Symmetry is measured about FFT_Size /
// 2: with a size of 64, dc is 32 and bins 6 and 58 mirror each other. Pilots are stored as offsets
// from dc so that each one's mirror can be found, and axis mark i must be the negative of mark
// n-1-i.
TEST(Layout_Tables, EachRowIsConsistentWithItsFFTSize) {
  for (std::size_t row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const auto& s = Tables().Sub_Carrier_Layouts[row];
    const auto& f = Tables().Flatness_Layouts[row];
    EXPECT_EQ(s.FFT_Size, f.FFT_Size);
    EXPECT_EQ(s.Drawn_Bin_Count, s.Last_Drawn_Bin - s.First_Drawn_Bin);
    EXPECT_EQ(f.Drawn_Bin_Count, f.Last_Drawn_Bin - f.First_Drawn_Bin);
    EXPECT_EQ(s.First_Drawn_Bin, f.First_Drawn_Bin);
    // Occupied bins sit symmetrically about DC, and so do pilots and axis marks.
    const int dc = s.FFT_Size / 2;
    EXPECT_EQ(dc - s.First_Occupied_Bin, s.Last_Occupied_Bin - dc);
    EXPECT_EQ(s.Null_Bins.front(), s.First_Null_Bin);
    std::set<int> pilots;
    for (int pilot : s.Pilot_Bins) {
      EXPECT_GT(pilot, s.First_Occupied_Bin);
      EXPECT_LT(pilot, s.Last_Occupied_Bin);
      pilots.insert(pilot - dc);
    }
    for (int pilot : pilots) EXPECT_TRUE(pilots.count(-pilot)) << pilot;
    EXPECT_EQ(f.Axis_Marks.back(), f.Outermost_Sub_Carrier);
    for (std::size_t i = 0; i < f.Axis_Marks.size(); ++i)
      EXPECT_EQ(f.Axis_Marks[i], -f.Axis_Marks[f.Axis_Marks.size() - 1 - i]);
    EXPECT_LT(f.Centre_Edge, f.Outermost_Sub_Carrier);
  }
}

// Only signal type 2 gives 128. Types 0, 1 and 3, and -1, all give 64 for both counts.
TEST(Layout_Tables, TraceCountsFollowTheSignalType) {
  const struct {
    std::int32_t signal_type;
    int count;
  } cases[] = {{0, 64}, {1, 64}, {2, 128}, {-1, 64}, {3, 64}};
  for (const auto& c : cases) {
    const Ofdm_Trace_Counts counts = Globals::Trace_Counts_For_Signal_Type(c.signal_type);
    EXPECT_EQ(counts.Sub_Carrier_Count, c.count) << c.signal_type;
    EXPECT_EQ(counts.Flatness_Count, c.count) << c.signal_type;
  }
}
