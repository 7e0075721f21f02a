// The generated traces must look like 802.11 measurements: a burst with ramps over
// the noise floor, spectra under the standard masks, a falling CCDF, clusters with
// the set EVM, and statistics whose high and low bracket the mean.
#include "simulator/model/Signal_Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using namespace Signal_Model;

// Averages values[from, to) in double. Callers pass from < to, since an empty range divides by
// zero.
double Mean(const std::vector<float>& values, std::size_t from, std::size_t to) {
  return std::accumulate(values.begin() + static_cast<long>(from), values.begin() + static_cast<long>(to), 0.0) /
         static_cast<double>(to - from);
}

TEST(Signal_Model, PowerProfileIsABurstWithRampsOverTheNoiseFloor) {
  const Signal_Setup setup = Setup_For_Standard('G');
  const std::vector<float> mean = Power_Profile(setup, Statistic::Mean);
  const std::vector<float> high = Power_Profile(setup, Statistic::High);
  const std::vector<float> low = Power_Profile(setup, Statistic::Low);
  ASSERT_EQ(mean.size(), static_cast<std::size_t>(Profile_Points));

  // Profile points span the capture evenly, so index_at rounds a time in ms to the nearest point.
  // The capture start maps to 0, and each further step of width / (Profile_Points - 1) ms maps to
  // the next index.
  const double step = setup.capture_width_ms / (Profile_Points - 1);
  auto index_at = [&](double t_ms) { return static_cast<std::size_t>(std::lround((t_ms - setup.capture_start_ms) / step)); };
  // The three windows leave out the edges of the burst, where the ramps lie: noise before the
  // trigger, burst power between 0.02 and 0.23 ms, and noise again from 0.27 ms to the end.
  EXPECT_NEAR(Mean(mean, 0, index_at(-0.01)), setup.noise_floor_dbm, 3.0) << "before the trigger";
  EXPECT_NEAR(Mean(mean, index_at(0.02), index_at(0.23)), setup.burst_power_dbm, 1.5) << "inside the burst";
  EXPECT_NEAR(Mean(mean, index_at(0.27), mean.size()), setup.noise_floor_dbm, 3.0) << "after the burst";
  // Halfway up the rising ramp the level must be well clear of both the floor and the burst power,
  // so a hard step edge would fail.
  const float mid_ramp = mean[index_at(setup.ramp_ms / 2)];
  EXPECT_GT(mid_ramp, setup.noise_floor_dbm + 10);
  EXPECT_LT(mid_ramp, setup.burst_power_dbm - 2);
  for (std::size_t i = 0; i < mean.size(); ++i) {
    ASSERT_GE(high[i], mean[i]);
    ASSERT_LE(low[i], mean[i]);
  }
}

// The second Spectrum argument selects the gate. Equal arguments must repeat bit for bit, while a
// different gate or a changed seed must change the trace.
TEST(Signal_Model, SameSetupGivesTheSameTracesAndTheSeedChangesThem) {
  Signal_Setup setup = Setup_For_Standard('A');
  EXPECT_EQ(Constellation(setup), Constellation(setup));
  EXPECT_EQ(Spectrum(setup, 1), Spectrum(setup, 1));
  EXPECT_NE(Spectrum(setup, 1), Spectrum(setup, 2)) << "each gate has its own noise";
  const std::vector<float> first = Evm_Per_Symbol(setup, Statistic::Mean);
  setup.seed += 1;
  EXPECT_NE(Evm_Per_Symbol(setup, Statistic::Mean), first);
}

// Linear interpolation between (offset MHz, level dBr) points, as the spectral view draws its masks.
double Mask_Level(const std::vector<std::pair<double, double>>& mask, double f) {
  // Finds the segment holding f and interpolates along it. For example, f = -10 lies between (-11,
  // -20) and (-9, 0), giving -20 + 20 × 1/2 = -10. Outside the points, or for an empty mask, the
  // limit is 0 dBr.
  for (std::size_t i = 0; i + 1 < mask.size(); ++i) {
    const auto [x0, y0] = mask[i];
    const auto [x1, y1] = mask[i + 1];
    if (f >= x0 && f <= x1) return y0 + (y1 - y0) * (f - x0) / (x1 - x0);
  }
  return 0;
}

struct Mask_Case {
  const char* name;
  char standard;
  std::vector<std::pair<double, double>> mask;
  // When step is set, the mask points are not used and the fixed step limits in the test apply
  // instead.
  bool step;
};

class Spectrum_Mask : public ::testing::TestWithParam<Mask_Case> {};

TEST_P(Spectrum_Mask, SpectrumStaysUnderTheMaskOfItsStandard) {
  const Mask_Case& c = GetParam();
  const std::vector<float> spectrum = Spectrum(Setup_For_Standard(c.standard), 1);
  ASSERT_EQ(spectrum.size(), 1401u);
  const float peak = *std::ranges::max_element(spectrum);
  for (std::size_t i = 0; i < spectrum.size(); ++i) {
    // 1401 points at 0.05 MHz run from -35 MHz (i = 0) to +35 MHz (i = 1400). Levels are taken
    // relative to the peak so they compare directly with the dBr masks.
    const double f = -35.0 + 0.05 * static_cast<double>(i);
    double limit = Mask_Level(c.mask, f);
    if (c.step) {
      // Step mask: each level holds from its point on, outwards from the centre.
      limit = std::abs(f) >= 22 ? -50 : std::abs(f) >= 11 ? -30 : 0;
    }
    // The 1e-3 margin allows for float rounding in the subtraction.
    ASSERT_LE(spectrum[i] - peak, limit + 1e-3) << c.name << " at " << f << " MHz";
  }
  EXPECT_LT(spectrum.front() - peak, -40) << "skirts reach down towards the floor";
}

INSTANTIATE_TEST_SUITE_P(
    Standards, Spectrum_Mask,
    ::testing::Values(
        Mask_Case{"Ofdm", 'G', {{-35, -40}, {-30, -40}, {-20, -28}, {-11, -20}, {-9, 0}, {9, 0}, {11, -20}, {20, -28}, {30, -40}, {35, -40}}, false},
        Mask_Case{"Ht20", 'N', {{-35, -45}, {-30, -45}, {-20, -28}, {-11, -20}, {-9, 0}, {9, 0}, {11, -20}, {20, -28}, {30, -45}, {35, -45}}, false},
        Mask_Case{"Dsss", 'B', {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Signal_Model, CcdfFallsFromTheAverageToNothingAtTwelveDecibels) {
  const std::vector<float> ccdf = Ccdf(Setup_For_Standard('G'), 1);
  ASSERT_EQ(ccdf.size(), static_cast<std::size_t>(Ccdf_Points));
  // The first point is a percentage: 100 × e^-1 ≈ 36.8, with 4 points of slack.
  EXPECT_NEAR(ccdf.front(), 36.8, 4.0) << "an OFDM burst exceeds its average about e^-1 of the time";
  EXPECT_TRUE(std::ranges::is_sorted(ccdf, std::greater<>()));
  EXPECT_EQ(ccdf.back(), 0.0f);
  EXPECT_GT(ccdf[600], 0.0f) << "peaks beyond 6 dB still occur";
}

// Snaps a value to the nearest point of a square grid with side odd levels per axis, scaled by
// unit so that the grid's mean power is 1. For side 8 the unit is 1/√42. A value of 2.4 units
// gives (2.4 - 1)/2 = 0.7, which rounds to 1 and yields level 3, while -9 units clamps to -7.
double Nearest_Level(double value, int side) {
  const double unit = 1.0 / std::sqrt(2.0 * (side * side - 1) / 3.0);
  const double level = std::clamp(2.0 * std::round((value / unit - 1) / 2) + 1, -(side - 1.0), side - 1.0);
  return level * unit;
}

TEST(Signal_Model, ConstellationClustersAroundTheGridWithTheSetEvm) {
  const Signal_Setup setup = Setup_For_Standard('G');
  const Carrier_Layout& layout = Layout(setup.signal_type);
  const std::vector<float> iq = Constellation(setup);
  ASSERT_EQ(iq.size(), static_cast<std::size_t>(2 * setup.symbols * layout.fft_size));
  double error_power = 0;
  int points = 0;
  for (int s = 0; s < setup.symbols; ++s) {
    for (int bin = 0; bin < layout.fft_size; ++bin) {
      const std::size_t at = 2 * static_cast<std::size_t>(s * layout.fft_size + bin);
      // Only data carriers are scored against the eight-level grid. Pilots and empty bins are
      // skipped, which leaves 48 per symbol.
      if (!layout.Occupied(bin) || layout.Pilot(bin)) continue;
      const double di = iq[at] - Nearest_Level(iq[at], 8);
      const double dq = iq[at + 1] - Nearest_Level(iq[at + 1], 8);
      error_power += di * di + dq * dq;
      ++points;
    }
  }
  EXPECT_EQ(points, 48 * setup.symbols);
  // The RMS error over all scored points, in percent, must lie within 0.5 of the set EVM.
  EXPECT_NEAR(100 * std::sqrt(error_power / points), setup.evm_percent, 0.5);
}

TEST(Signal_Model, EvmAndFlatnessStatisticsBracketTheirMean) {
  // A default Signal_Setup is used with each signal type in turn, and expected_carriers is indexed
  // by that type.
  for (int type : {0, 1, 2}) {
    Signal_Setup setup;
    setup.signal_type = type;
    const Carrier_Layout& layout = Layout(type);
    const auto evm_mean = Evm_Per_Carrier(setup, Statistic::Mean);
    const auto evm_high = Evm_Per_Carrier(setup, Statistic::High);
    const auto evm_low = Evm_Per_Carrier(setup, Statistic::Low);
    const auto flat_mean = Flatness(setup, Statistic::Mean);
    const auto flat_high = Flatness(setup, Statistic::High);
    const auto flat_low = Flatness(setup, Statistic::Low);
    ASSERT_EQ(evm_mean.size(), static_cast<std::size_t>(layout.fft_size));
    ASSERT_EQ(flat_mean.size(), static_cast<std::size_t>(layout.fft_size));
    double flat_sum = 0;
    int occupied = 0;
    for (int bin = 0; bin < layout.fft_size; ++bin) {
      if (!layout.Occupied(bin)) {
        EXPECT_EQ(evm_mean[bin], 0.0f);
        EXPECT_EQ(flat_mean[bin], 0.0f);
        continue;
      }
      ++occupied;
      flat_sum += flat_mean[bin];
      EXPECT_GE(evm_high[bin], evm_mean[bin]);
      EXPECT_LE(evm_low[bin], evm_mean[bin]);
      // Low EVM must be strictly positive on occupied bins, which also sets those bins apart from
      // the zero-filled empty ones.
      EXPECT_GT(evm_low[bin], 0.0f);
      EXPECT_GE(flat_high[bin], flat_mean[bin]);
      EXPECT_LE(flat_low[bin], flat_mean[bin]);
      EXPECT_LT(std::abs(flat_mean[bin]), 2.0f) << "within the flatness limits";
    }
    const int expected_carriers[] = {52, 56, 114};
    EXPECT_EQ(occupied, expected_carriers[type]);
    EXPECT_NEAR(flat_sum / occupied, 0.0, 0.05) << "flatness is relative to the average";
  }
}

TEST(Signal_Model, EvmPerSymbolHasOneEntryPerSymbolNearTheSetEvm) {
  const Signal_Setup setup = Setup_For_Standard('A');
  const auto mean = Evm_Per_Symbol(setup, Statistic::Mean);
  ASSERT_EQ(mean.size(), static_cast<std::size_t>(setup.symbols));
  // The symbol average may stray up to 0.6 from the set EVM, a little more than the 0.5 allowed
  // for the constellation's pooled RMS.
  EXPECT_NEAR(Mean(mean, 0, mean.size()), setup.evm_percent, 0.6);
  const auto high = Evm_Per_Symbol(setup, Statistic::High);
  for (std::size_t s = 0; s < mean.size(); ++s) EXPECT_GE(high[s], mean[s]);
}

}  // namespace
