// What the constellation window draws, without a window: limits, grids, where each
// point lands and whether it fails, and what a scroll-bar position selects.

#include "config/Globals.h"
#include "views/IQConstellation_Math.h"
#include "views/Ofdm_Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace IQ_Math;

namespace {

// Builds a Signal with only the rate code and modulation class set; every other field keeps its
// default.
Signal Ofdm(std::int32_t rate_code, std::int32_t modulation_class) {
  Signal signal;
  signal.Rate_Code_In_Force = rate_code;
  signal.Modulation_Class = modulation_class;
  return signal;
}

// HT signals use rate code 3 and take their limit and energy from the MCS.
Signal Ht(std::int32_t mcs, std::int32_t modulation_class) {
  Signal signal = Ofdm(3, modulation_class);
  signal.Ht = true;
  signal.MCS = mcs;
  return signal;
}

Signal Dsss(std::int32_t rate_code, std::int32_t modulation_class) {
  Signal signal = Ofdm(rate_code, modulation_class);
  signal.Dsss = true;
  return signal;
}

// `count` points, all at (i, q); point p can be singled out by the caller.
IQ_Constellation_Table Table(std::int32_t count, float i = 0.0f, float q = 0.0f) {
  // One extra point is allocated because points are used from index 1; index 0 is never read by
  // these tests.
  IQ_Constellation_Table table;
  table.IQ_Point_Count = count;
  table.IQ_Points.assign(static_cast<std::size_t>(count) + 1, IQ_Point{i, q});
  return table;
}

long Count_Colour(const std::vector<Dot>& dots, Dot_Colour colour) {
  return std::count_if(dots.begin(), dots.end(), [&](const Dot& dot) { return dot.Colour == colour; });
}

}  // namespace

TEST(IQ_Math, IdealPointIsTheNearestOddLevelWithinTheModulation) {
  const struct {
    double x, limit, ideal;
  } cases[] = {{2.7, 7, 3}, {8.2, 7, 7}, {-0.4, 7, -1}, {0.0, 7, 0}, {-8.2, 7, -7}, {2.0, 7, 3},
               {-2.0, 7, -3}, {4.1, 3, 3},  {-1.9, 1, -1}, {0.2, 1, 1},  {6.0, 7, 7}};
  for (const auto& c : cases) EXPECT_EQ(Ideal_Odd(c.x, c.limit), c.ideal) << c.x;
}

// Each limit is checked as 10^(dB/20). DSSS has a fixed ratio of 0.35 and an energy of 0. The
// energies are 1, 2, 10 and 42 for classes 1 to 4. HT and plain OFDM of the same class can have
// different limits: MCS 7 gives -28 dB, while rate code 11 gives -25 dB.
TEST(IQ_Math, LimitAndEnergyFollowTheRateOrTheMcs) {
  const struct {
    Signal signal;
    double limit_db;  // 20 log10 m; NaN for the DSSS ratio
    float energy;
  } cases[] = {
      {Ht(7, 4), -28, 42},   {Ht(0, 1), -5, 1},     {Ht(1, 2), -10, 2},     {Ht(4, 3), -19, 10},
      {Ht(32, 1), -5, 1},    {Ofdm(4, 1), -5, 1},   {Ofdm(7, 2), -13, 2},   {Ofdm(9, 3), -19, 10},
      {Ofdm(11, 4), -25, 42}, {Dsss(3, 2), NAN, 0}, {Dsss(0, 1), NAN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.signal.Rate_Code_In_Force << " mcs " << c.signal.MCS);
    if (std::isnan(c.limit_db))
      EXPECT_FLOAT_EQ(EVM_Limit(c.signal), 0.35f);
    else
      EXPECT_NEAR(EVM_Limit(c.signal), std::pow(10.0, c.limit_db / 20.0), 1e-6);
    EXPECT_EQ(Constellation_Energy(c.signal), c.energy);
  }
  // Worked value: 10^(-28/20) = 10^-1.4, which is about 0.0398.
  EXPECT_NEAR(EVM_Limit(Ht(7, 4)), 0.0398, 1e-4);
}

// An OFDM grid has two more rings than its modulation has points; the unknown class keeps only
// those two. Each case names one ring centre that must be present. The ring radius equals the EVM
// limit when rings are shown and is 0 when they are hidden.
TEST(IQ_Math, GridLinesAndRingsMatchTheModulation) {
  const double v = std::sqrt(0.5);
  const double u64 = 1.0 / std::sqrt(42.0);
  const struct {
    Signal signal;
    double span;
    std::size_t lines, rings;
    const char* name;
    Point a_ring;
  } cases[] = {
      {Ofdm(11, 4), 1.5, 8, 64 + 2, "64 QAM", {-7 * u64, 7 * u64}},
      {Ofdm(9, 3), 1.5, 4, 16 + 2, "16 QAM", {3 / std::sqrt(10.0), -1 / std::sqrt(10.0)}},
      {Ofdm(6, 2), 1.5, 2, 4 + 2, "QPSK", {v, -v}},
      {Ofdm(4, 1), 2.0, 2, 2 + 2, "BPSK", {1, 0}},
      {Dsss(0, 1), 1.4, 2, 2, "BPSK", {v, v}},  // DBPSK chips on the diagonal
      {Dsss(3, 2), 1.4, 2, 4, "QPSK", {-v, v}},
      {Ofdm(4, 7), 1.5, 0, 2, "", {1, 0}},      // an unknown class: only the pilots
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid grid = Constellation_Grid(c.signal, true);
    EXPECT_EQ(grid.Span, c.span);
    EXPECT_EQ(grid.Vertical.size(), c.lines);
    EXPECT_EQ(grid.Rings.size(), c.rings);
    EXPECT_EQ(grid.Mod_Name, c.name);
    EXPECT_TRUE(std::any_of(grid.Rings.begin(), grid.Rings.end(), [&](const Point& ring) {
      return std::abs(ring.X - c.a_ring.X) < 1e-6 && std::abs(ring.Y - c.a_ring.Y) < 1e-6;
    }));
    EXPECT_NEAR(grid.Ring_Radius, EVM_Limit(c.signal), 1e-9);
    EXPECT_EQ(Constellation_Grid(c.signal, false).Ring_Radius, 0.0);
  }
  // The error grid spans twice the limit (2 times 10^-1.25 at 54 Mbit/s) and has a single ring, at
  // the origin.
  const Grid error = Error_Grid(Ofdm(11, 4), true);
  EXPECT_NEAR(error.Span, 2 * std::pow(10.0, -1.25), 1e-6);
  EXPECT_EQ(error.Rings, (std::vector<Point>{{0, 0}}));
  EXPECT_EQ(error.Mod_Name, "64 QAM");
}

// Symbol 1 covers indexes 1 to 64. Its dots run from bin 6 to bin 58 and skip bin 32, which makes
// 52 dots. The four pilots are green. The first flag selects the error display, which leaves out
// the pilots and gives 48 dots.
TEST(IQ_Math, OfdmSymbolSkipsNullBinsAndDrawsPilotsGreen) {
  // Bin b of the symbol holds I = b, so each dot names its bin.
  IQ_Constellation_Table table = Table(64);
  for (int p = 1; p <= 64; ++p) table.IQ_Points[static_cast<std::size_t>(p)] = {static_cast<float>(p - 1), 0.0f};
  std::vector<Dot> dots;
  Ofdm_Symbol_Dots(table, 1, Ofdm(6, 2), {}, dots);
  ASSERT_EQ(dots.size(), 58u - 6u + 1u - 1u);  // bins 6 .. 58 without the null bin 32
  EXPECT_EQ(dots.front().At.X, 6);
  EXPECT_EQ(dots.back().At.X, 58);
  EXPECT_TRUE(std::none_of(dots.begin(), dots.end(), [](const Dot& dot) { return dot.At.X == 32; }));
  std::vector<double> green;
  for (const Dot& dot : dots)
    if (dot.Colour == Dot_Colour::Green) green.push_back(dot.At.X);
  EXPECT_EQ(green, (std::vector<double>{11, 25, 39, 53}));
  // Pilots are not part of the error display.
  dots.clear();
  Ofdm_Symbol_Dots(table, 1, Ofdm(6, 2), {true, true}, dots);
  EXPECT_EQ(dots.size(), 48u);
  EXPECT_EQ(Count_Colour(dots, Dot_Colour::Green), 0);
}

// The second flag turns the rings on. With u = 1/sqrt(42), about 0.154, and a ring radius of about
// 0.056: (1.2, -3.1) is 0.22u, about 0.035, from its ideal point and passes. (1.6, 1.0) is 0.6u,
// about 0.093, away and fails. (8.6, 7.0) is measured against the capped level 7 and fails. (-5.0,
// 0.5) is 0.5u, about 0.077, from (-5, 1) and fails.
TEST(IQ_Math, PointsOutsideTheirRingFailOnlyWhileRingsShow) {
  const double u = IQ_Unit(4);
  const Signal signal = Ofdm(11, 4);  // 54 Mbit/s: m = 10^-1.25, about 0.056
  const struct {
    double x, y;  // in units of u
    bool fails;
  } cases[] = {{1.0, 3.0, false}, {1.2, -3.1, false}, {1.6, 1.0, true}, {8.6, 7.0, true}, {-5.0, 0.5, true}};
  for (const auto& c : cases) {
    IQ_Constellation_Table table = Table(64, static_cast<float>(c.x * u), static_cast<float>(c.y * u));
    std::vector<Dot> dots;
    Ofdm_Symbol_Dots(table, 1, signal, {false, true}, dots);
    EXPECT_EQ(Count_Colour(dots, Dot_Colour::Red), c.fails ? 48 : 0) << c.x << ", " << c.y;
    if (c.fails) {
      const auto red = std::find_if(dots.begin(), dots.end(), [](const Dot& d) { return d.Colour == Dot_Colour::Red; });
      EXPECT_EQ(red->Size_Factor, 0.00175);
    }
    dots.clear();
    Ofdm_Symbol_Dots(table, 1, signal, {false, false}, dots);
    EXPECT_EQ(Count_Colour(dots, Dot_Colour::Red), 0);
  }
  // A rate whose constellation energy is unknown cannot be measured: every data point fails.
  std::vector<Dot> dots;
  // Rate code 2 has no known energy, so even this near-ideal QPSK point fails at all 48 data bins.
  Ofdm_Symbol_Dots(Table(64, 0.7f, 0.7f), 1, Ofdm(2, 2), {false, true}, dots);
  EXPECT_EQ(Count_Colour(dots, Dot_Colour::Red), 48);
}

TEST(IQ_Math, ErrorDisplayPlotsTheOffsetFromTheNearestWholeMultiple) {
  const double u = IQ_Unit(4);
  // The test expects X to be 0.4u, the distance from 1.6 to the whole number 2, rather than 0.6u
  // to the odd level 1. Y is 0 because -3 is already whole.
  IQ_Constellation_Table table = Table(64, static_cast<float>(1.6 * u), static_cast<float>(-3.0 * u));
  std::vector<Dot> dots;
  Ofdm_Symbol_Dots(table, 1, Ofdm(11, 4), {true, true}, dots);
  ASSERT_FALSE(dots.empty());
  EXPECT_NEAR(dots[0].At.X, 0.4 * u, 1e-6);
  EXPECT_NEAR(dots[0].At.Y, 0.0, 1e-6);
}

// A chip at (-v, -v) is ideal both for DBPSK, whose points lie on the diagonal, and for QPSK. The
// range 65 to 128 yields 36 dots because the table ends at 100.
TEST(IQ_Math, DsssChipsAreMeasuredAgainstTheSameIdealPointsInEveryView) {
  const float v = IQ_Unit(2);
  // A perfect 1 Mbit/s chip on the diagonal and a perfect QPSK chip.
  for (const Signal& signal : {Dsss(0, 1), Dsss(3, 2)}) {
    IQ_Constellation_Table table = Table(100, -v, -v);
    std::vector<Dot> all, block, error;
    Dsss_Dots(table, 1, 100, signal, {false, true}, all);
    Dsss_Dots(table, 65, 128, signal, {false, true}, block);
    Dsss_Dots(table, 1, 100, signal, {true, true}, error);
    EXPECT_EQ(Count_Colour(all, Dot_Colour::Red) + Count_Colour(block, Dot_Colour::Red), 0);
    EXPECT_EQ(block.size(), 36u);
    EXPECT_NEAR(error[0].At.X, 0.0, 1e-6);
    EXPECT_NEAR(error[0].At.Y, 0.0, 1e-6);
  }
  // DBPSK chips off the diagonal are far from their ideal point.
  std::vector<Dot> dots;
  // DBPSK measures against the diagonal, so chips at (1, -0.05) are far from their ideal point and
  // all ten are red.
  Dsss_Dots(Table(10, 1.0f, -0.05f), 1, 10, Dsss(0, 1), {false, true}, dots);
  EXPECT_EQ(Count_Colour(dots, Dot_Colour::Red), 10);
}

// DSSS is scrolled in blocks of 64 chips and OFDM by symbol. Position 0 selects nothing. 2000
// chips make 31 full blocks (1984 chips), and the remaining 16 get a 32nd position.
TEST(IQ_Math, ScrollPositionsSelectSymbolsOrBlocks) {
  // An empty table: one position, and "All" names no symbols.
  const Signal ofdm = Ofdm(11, 4);
  EXPECT_EQ(Scroll_Maximum(0, ofdm), 1);
  EXPECT_EQ(Select_All(Table(0), ofdm, {}).Caption, "Symbol: All (0)");
  EXPECT_TRUE(Select_All(Table(0), ofdm, {}).Dots.empty());

  // 100 DSSS chips: two blocks, the second one partial.
  const Signal dsss = Dsss(3, 2);
  const IQ_Constellation_Table chips = Table(100, 0.7f, 0.7f);
  EXPECT_EQ(Scroll_Maximum(100, dsss), 2);
  const Selection second = Select_Position(chips, 2, dsss, {});
  EXPECT_EQ(second.Caption, "Symbols: 65 to 100");
  EXPECT_EQ(second.Dots.size(), 36u);
  const Selection none = Select_Position(chips, 0, dsss, {});
  EXPECT_EQ(none.Caption, "Symbol: None");
  EXPECT_TRUE(none.Dots.empty());
  EXPECT_EQ(Select_All(chips, dsss, {}).Caption, "Symbol: All (100)");
  EXPECT_EQ(Scroll_Maximum(2000, dsss), 32);  // the last 16 chips have a block of their own

  // A 40 MHz HT signal: 128 bins per symbol.
  Signal forty = Ht(7, 4);
  forty.Signal_Type = 2;
  forty.Symbol_Step = 2;
  IQ_Constellation_Table wide = Table(1280, 0.0f, 0.0f);
  // With 128 points per symbol, symbol 3 starts at index 2 × 128 + 1 = 257, and its bin 6 is at
  // index 263.
  wide.IQ_Points[257 + 6] = {5.0f, 5.0f};  // symbol 3, first occupied bin
  EXPECT_EQ(Scroll_Maximum(1280, forty), 10);
  EXPECT_EQ(Select_All(wide, forty, {}).Caption, "Symbol: All (10)");
  const Selection third = Select_Position(wide, 3, forty, {});
  EXPECT_EQ(third.Caption, "Symbol: 3");
  ASSERT_FALSE(third.Dots.empty());
  EXPECT_EQ(third.Dots.front().At, (Point{5.0, 5.0}));
  // The symbol covers bins 6 to 122, less three bins that are not drawn, which leaves 114 dots.
  EXPECT_EQ(third.Dots.size(), 122u - 6u + 1u - 3u);

  // A table that ends inside a symbol draws what it holds.
  const Selection cut = Select_Position(Table(100, 0.7f, 0.7f), 2, Ofdm(6, 2), {});
  EXPECT_EQ(cut.Dots.size(), 29u);  // indexes 71 .. 100 are bins 6 .. 35, less the null bin 32
}

// Sig_Type_For also takes the previous signal type. Non-HT 40MHZ with a previous type of 1 is
// expected to give 1, while non-HT 40MHZD gives 2. A symbol step of 2 goes only with type 2.
TEST(IQ_Math, SignalTypeAndSymbolStepFollowThe11nFrame) {
  const struct {
    std::int32_t std_index;
    const char* format;
    const char* type;
    std::int32_t previous, signal_type, step;
  } cases[] = {
      {1, "", "", 2, 0, 1},                {3, "HTMF", "20MHZ", 0, 1, 1},   {3, "HTGF", "40MHZU", 0, 1, 1},
      {3, "HTMF", "40MHZ", 0, 2, 2},       {3, "HTMF", "40MHZD", 0, 2, 2},  {3, "NONHT", "40MHZD", 0, 2, 2},
      {3, "NONHT", "40MHZ", 1, 1, 1},      {3, "NONHT", "20MHZ", 2, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.type);
    // The configuration is reset for each case and again after the loop, so no case's settings
    // reach the next case or another test.
    Test_Config = Test_Configuration{};
    Test_Config.Std_Index = c.std_index;
    Test_Config.WLAN_Std_Code = c.std_index == 3 ? "N" : "G";
    Test_Config.Data_Rate = "54";
    Test_Config.N_Tx_Data_Rate = "54";
    Test_Config.N_PPDU_Format = c.format;
    Test_Config.N_PPDU_Type = c.type;
    const std::int32_t type = Sig_Type_For(Test_Config, static_cast<std::int16_t>(c.previous));
    EXPECT_EQ(type, c.signal_type);
    EXPECT_EQ(Signal_In_Force(type).Symbol_Step, c.step);
  }
  Test_Config = Test_Configuration{};
}
