/*
 * Turns measured traces into result values. The power profile gives gate powers, ramp times and
 * burst edges, and the spectrum gives occupied bandwidth and mask checks. Other traces give the
 * CCDF deviation, OFDM and DSSS modulation quality, and spectral flatness failures. The functions
 * share no state. Profile and spectrum indices are spread evenly over the capture window and over
 * ±half span, and powers are averaged in linear units before being reported in dB.
 */
#include "simulator/model/Sim_Meas_Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Meas_Analysis {
namespace {

using Signal_Model::Modulation;
using Complex = std::complex<double>;

double Linear(double db) { return std::pow(10.0, db / 10.0); }
// The floor keeps log10 finite: zero or negative power reads as -300 dB.
double Db(double linear) { return 10.0 * std::log10(std::max(linear, 1e-30)); }

double Profile_Time_Ms(const Signal_Model::Signal_Setup& signal, std::size_t index, std::size_t count) {
  // Sample 0 lies at the capture start and sample count-1 at its end, so count must be at least 2.
  return signal.capture_start_ms + signal.capture_width_ms * static_cast<double>(index) / static_cast<double>(count - 1);
}

double Spectrum_Mhz(std::size_t index, std::size_t count, double half_span) {
  // Example: 701 points over ±35 MHz are 0.1 MHz apart, and index 350 is 0 MHz.
  return -half_span + 2 * half_span * static_cast<double>(index) / static_cast<double>(count - 1);
}

// Where the straight line between two samples crosses `level`.
double Crossing(double t0, double v0, double t1, double v1, double level) {
  // A flat segment has no single crossing, so the result is its first time.
  return v1 == v0 ? t0 : t0 + (level - v0) / (v1 - v0) * (t1 - t0);
}

// The nearest point of the DSSS chip grid (unit mean power).
Complex Slice(Complex point, Modulation modulation) {
  auto sign = [](double v) { return v < 0 ? -1.0 : 1.0; };
  switch (modulation) {
    // Chips only: DBPSK chips lie on the diagonal.
    case Modulation::Bpsk: return Complex(1.0, 1.0) * sign(point.real() + point.imag()) / std::sqrt(2.0);
    case Modulation::Qpsk: return Complex(sign(point.real()), sign(point.imag())) / std::sqrt(2.0);
    case Modulation::Qam16:
    case Modulation::Qam64: break;
  }
  const int side = modulation == Modulation::Qam16 ? 4 : 8;
  // Scales the odd-integer grid to unit mean power: 1/sqrt(10) for 16-QAM and 1/sqrt(42) for
  // 64-QAM.
  const double unit = 1.0 / std::sqrt(2.0 * (side * side - 1) / 3.0);
  auto level = [&](double v) {
    // Picks the nearest odd level, clamped to the edge. For 16-QAM, 0.5 is 1.58 units, (1.58+3)/2
    // rounds to 2, and the result is level +1 unit ≈ 0.316.
    const double k = std::clamp(std::round((v / unit + side - 1) / 2), 0.0, side - 1.0);
    return (2 * k - (side - 1)) * unit;
  };
  return {level(point.real()), level(point.imag())};
}

double Rms(const std::vector<double>& squares) {
  double sum = 0;
  for (double s : squares) sum += s;
  return squares.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(squares.size()));
}

}  // namespace

double Spectral_Mask::Level(double mhz) const {
  if (points.empty()) return 0;
  if (mhz <= points.front().mhz) return points.front().dbr;
  if (mhz >= points.back().mhz) return points.back().dbr;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Mask_Point& a = points[i];
    const Mask_Point& b = points[i + 1];
    if (mhz < a.mhz || mhz >= b.mhz) continue;
    // Beyond the outer points the edge value holds. A step mask keeps each point's level up to the
    // next point; otherwise the level is linear, e.g. OFDM at 15 MHz gives -20 + (-8)(4/9) ≈ -23.6
    // dBr.
    return step ? a.dbr : a.dbr + (b.dbr - a.dbr) * (mhz - a.mhz) / (b.mhz - a.mhz);
  }
  return points.back().dbr;
}

Spectral_Mask Mask_For(const Signal_Model::Signal_Setup& signal, double dsss_middle_dbr, double dsss_outer_dbr) {
  if (signal.dsss) {
    return {{{-35, dsss_outer_dbr}, {-22, dsss_middle_dbr}, {-11, 0}, {11, dsss_middle_dbr}, {22, dsss_outer_dbr}},
            true};
  }
  if (signal.signal_type == 2) {
    return {{{-65, -45}, {-60, -45}, {-40, -28}, {-21, -20}, {-19, 0}, {19, 0}, {21, -20}, {40, -28}, {60, -45}, {65, -45}}};
  }
  const double outer = signal.signal_type == 1 ? -45 : -40;
  return {{{-35, outer}, {-30, outer}, {-20, -28}, {-11, -20}, {-9, 0}, {9, 0}, {11, -20}, {20, -28}, {30, outer}, {35, outer}}};
}

double Half_Span_Mhz(const Signal_Model::Signal_Setup& signal) {
  // The span matches the outermost mask point Mask_For gives each signal.
  return !signal.dsss && signal.signal_type == 2 ? 65.0 : 35.0;
}

std::optional<Gate_Power> Power_In_Gate(const std::vector<float>& mean, const std::vector<float>& high,
                                        const Signal_Model::Signal_Setup& signal, Gate_Window gate) {
  double sum = 0;
  int points = 0;
  Gate_Power power{0, -1e9, 1e9, -1e9};
  for (std::size_t i = 0; i < mean.size(); ++i) {
    const double t = Profile_Time_Ms(signal, i, mean.size());
    // Gate bounds are inclusive and use the profile's time axis in ms.
    if (t < gate.start_ms || t > gate.stop_ms) continue;
    sum += Linear(mean[i]);
    ++points;
    power.maximum_dbm = std::max(power.maximum_dbm, static_cast<double>(mean[i]));
    power.minimum_dbm = std::min(power.minimum_dbm, static_cast<double>(mean[i]));
    power.peak_dbm = std::max(power.peak_dbm, static_cast<double>(i < high.size() ? high[i] : mean[i]));
  }
  if (points < 2) return std::nullopt;
  // Example: -10 and -20 dBm average as (0.1 + 0.01)/2 = 0.055, which is -12.6 dBm, not -15.
  power.average_dbm = Db(sum / points);
  return power;
}

std::optional<Burst_Ramps> Ramps(const std::vector<float>& mean, const Signal_Model::Signal_Setup& signal) {
  const std::size_t n = mean.size();
  if (n < 8) return std::nullopt;
  // A short running mean keeps the edges but calms the OFDM envelope enough that
  // the 90 % crossing is the ramp's and not a dip of the signal.
  std::vector<double> power(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i == 0 ? 0 : i - 1;
    const std::size_t to = std::min(n - 1, i + 1);
    double sum = 0;
    for (std::size_t j = from; j <= to; ++j) sum += Linear(mean[j]);
    power[i] = sum / static_cast<double>(to - from + 1);
  }
  const double highest = *std::ranges::max_element(power);
  double top = 0;
  int count = 0;
  for (double p : power) {
    // The plateau level is the mean of every smoothed point above a quarter of the highest, so the
    // noise floor does not pull it down.
    if (p > highest / 4) {
      top += p;
      ++count;
    }
  }
  top /= count;
  const auto first = static_cast<std::size_t>(std::ranges::find_if(power, [&](double p) { return p >= top / 2; }) - power.begin());
  std::size_t last = n - 1;
  while (last > first && power[last] < top / 2) --last;
  if (first == 0 || last == n - 1) return std::nullopt;  // the burst runs past the capture

  auto t = [&](std::size_t i) { return Profile_Time_Ms(signal, i, n); };
  // From each half-power point, the search walks outward to the first point below 10 % and inward
  // to the first at 90 %. With no point below 10 % on a side, the ramp is not measurable.
  std::size_t i10 = first;
  while (i10 > 0 && power[i10] >= 0.1 * top) --i10;
  std::size_t i90 = first;
  while (i90 < last && power[i90] < 0.9 * top) ++i90;
  std::size_t j10 = last;
  while (j10 < n - 1 && power[j10] >= 0.1 * top) ++j10;
  std::size_t j90 = last;
  while (j90 > first && power[j90] < 0.9 * top) --j90;
  if (power[i10] >= 0.1 * top || power[j10] >= 0.1 * top) return std::nullopt;

  const double rise_10 = Crossing(t(i10), power[i10], t(i10 + 1), power[i10 + 1], 0.1 * top);
  const double rise_90 = i90 == 0 ? t(0) : Crossing(t(i90 - 1), power[i90 - 1], t(i90), power[i90], 0.9 * top);
  const double fall_90 = Crossing(t(j90), power[j90], t(j90 + 1), power[j90 + 1], 0.9 * top);
  const double fall_10 = Crossing(t(j10 - 1), power[j10 - 1], t(j10), power[j10], 0.1 * top);
  Burst_Ramps ramps;
  // Ramp times are converted from the ms axis to seconds; the burst edges stay in ms at the
  // half-power crossings.
  ramps.rise_s = std::max(0.0, rise_90 - rise_10) / 1000;
  ramps.fall_s = std::max(0.0, fall_10 - fall_90) / 1000;
  ramps.burst = {Crossing(t(first - 1), power[first - 1], t(first), power[first], top / 2),
                 Crossing(t(last), power[last], t(last + 1), power[last + 1], top / 2)};
  return ramps;
}

double Spectrum_Peak_Dbm(const std::vector<float>& spectrum) {
  return spectrum.empty() ? -200.0 : *std::ranges::max_element(spectrum);
}

Occupied_Band Occupied_Bandwidth(const std::vector<float>& spectrum, double half_span_mhz, double percent) {
  const std::size_t n = spectrum.size();
  std::vector<double> cumulative(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) cumulative[i + 1] = cumulative[i] + Linear(spectrum[i]);
  const double total = cumulative[n];
  // Frequency below which `share` of the power lies, each point owning one bin.
  auto edge = [&](double share) {
    const double wanted = share * total;
    const auto above = std::ranges::upper_bound(cumulative, wanted);
    const std::size_t bin = static_cast<std::size_t>(std::max<long>(0, above - cumulative.begin() - 1));
    // A share at or past the total returns the upper span edge.
    if (bin >= n) return half_span_mhz;
    const double within = (wanted - cumulative[bin]) / std::max(cumulative[bin + 1] - cumulative[bin], 1e-300);
    const double step = 2 * half_span_mhz / static_cast<double>(n - 1);
    return Spectrum_Mhz(bin, n, half_span_mhz) - step / 2 + within * step;
  };
  // Example: 99 % puts the edges where 0.5 % and 99.5 % of the total power lie below.
  const double share = std::clamp(percent, 0.0, 100.0) / 100.0;
  Occupied_Band band;
  band.lower_mhz = edge((1 - share) / 2);
  band.upper_mhz = edge((1 + share) / 2);
  band.width_mhz = band.upper_mhz - band.lower_mhz;
  return band;
}

bool Mask_Passes(const std::vector<float>& spectrum, double half_span_mhz, const Spectral_Mask& mask) {
  const double reference = Spectrum_Peak_Dbm(spectrum);
  for (std::size_t i = 0; i < spectrum.size(); ++i) {
    // Levels are relative to the peak point (dBr), and one point above the mask fails the whole
    // check.
    if (spectrum[i] - reference > mask.Level(Spectrum_Mhz(i, spectrum.size(), half_span_mhz))) return false;
  }
  return true;
}

std::array<Segment_Result, 8> Mask_Segments(const std::vector<float>& spectrum, double half_span_mhz,
                                            const Spectral_Mask& mask, bool margins) {
  std::vector<double> edges;
  for (const Mask_Point& point : mask.points) {
    if (point.mhz > 0) edges.push_back(point.mhz);
  }
  // The edges come from the positive mask points, plus the span edge if the mask ends short of it;
  // the DSSS mask gives 11, 22 and 35.
  if (edges.empty() || edges.back() < half_span_mhz) edges.push_back(half_span_mhz);
  const double reference = Spectrum_Peak_Dbm(spectrum);
  auto worst = [&](double from, double to) {
    Segment_Result result{(from + to) / 2, -200.0};
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
      const double f = Spectrum_Mhz(i, spectrum.size(), half_span_mhz);
      // The 1e-9 tolerance puts a point on a shared edge into both neighbouring segments.
      if (f < from - 1e-9 || f > to + 1e-9) continue;
      // With margins, the value is the distance to the mask, positive above it; otherwise it is
      // the level relative to the peak.
      const double level = spectrum[i] - reference - (margins ? mask.Level(f) : 0.0);
      if (level > result.db) result = {f, level};
    }
    return result;
  };
  std::array<Segment_Result, 8> segments{};
  for (std::size_t s = 0; s < 4; ++s) {
    // With fewer than five edges the outermost segment repeats: DSSS gives 11-22, 22-35, 22-35,
    // 22-35. The OFDM 20 MHz mask gives 9-11, 11-20, 20-30, 30-35.
    const std::size_t k = std::min(s, edges.size() - 2);
    segments[4 + s] = worst(edges[k], edges[k + 1]);   // U1..U4
    // L1, nearest the carrier, sits at index 3, mirroring U1 at index 4.
    segments[3 - s] = worst(-edges[k + 1], -edges[k]);  // L1..L4
  }
  return segments;
}

double Ccdf_Power_Deviation(const std::vector<float>& percent_curve, double percent) {
  if (percent_curve.empty() || percent_curve.front() <= percent) return 0.0;
  for (std::size_t i = 1; i < percent_curve.size(); ++i) {
    if (percent_curve[i] <= percent) {
      // The curve holds one percentage per Ccdf_Step_Db of power. The fractional index where it
      // falls to `percent` is scaled to dB: 1.5 % at index 2 and 0.5 % at index 3 give 2.5 steps
      // for 1 %.
      return Crossing(static_cast<double>(i - 1), percent_curve[i - 1], static_cast<double>(i), percent_curve[i],
                      percent) *
             Signal_Model::Ccdf_Step_Db;
    }
  }
  // A curve that never falls to `percent` reports its full extent.
  return static_cast<double>(percent_curve.size() - 1) * Signal_Model::Ccdf_Step_Db;
}

Evm_Summary Ofdm_Evm(const std::vector<float>& mean, const std::vector<float>& high, const std::vector<float>& low) {
  std::vector<double> squares;
  for (float m : mean) squares.push_back(static_cast<double>(m) * m);
  // The RMS of the mean trace is paired with the highest value of the high trace and the lowest
  // value of the low trace; empty traces give 0.
  return {Rms(squares), high.empty() ? 0.0 : *std::ranges::max_element(high),
          low.empty() ? 0.0 : *std::ranges::min_element(low)};
}

Chip_Quality Dsss_Quality(const std::vector<float>& iq, Signal_Model::Modulation modulation) {
  constexpr std::size_t Block = 250;  // chips per block for the highest and lowest EVM
  std::vector<double> all;
  std::vector<double> block;
  std::vector<double> phases;
  std::vector<double> magnitudes;
  Chip_Quality quality{{0, 0, 1e9}, 0, 0};
  // Samples are interleaved I,Q pairs, and a trailing odd value is ignored.
  for (std::size_t k = 0; k + 1 < iq.size(); k += 2) {
    const Complex point(iq[k], iq[k + 1]);
    const Complex ideal = Slice(point, modulation);
    all.push_back(std::norm(point - ideal));
    block.push_back(all.back());
    // Phase and magnitude errors are taken against the sliced ideal chip, in degrees and percent,
    // and kept as squares for the RMS.
    phases.push_back(std::pow(std::arg(point / ideal) * 180.0 / std::numbers::pi, 2));
    magnitudes.push_back(std::pow((std::abs(point) / std::abs(ideal) - 1) * 100.0, 2));
    // A block closes at 250 chips or at the last pair, so a short final block also counts towards
    // the highest and lowest EVM.
    if (block.size() == Block || k + 3 >= iq.size()) {
      const double rms = 100 * Rms(block);
      quality.evm.maximum_pct = std::max(quality.evm.maximum_pct, rms);
      quality.evm.minimum_pct = std::min(quality.evm.minimum_pct, rms);
      block.clear();
    }
  }
  if (all.empty()) return {};
  quality.evm.average_pct = 100 * Rms(all);
  quality.phase_error_deg = Rms(phases);
  quality.magnitude_error_pct = Rms(magnitudes);
  return quality;
}

std::vector<std::pair<int, int>> Flatness_Failures(const std::vector<float>& mean, const std::vector<float>& high,
                                                   const std::vector<float>& low, int signal_type,
                                                   const std::array<double, 3>& limits, int averages) {
  const Signal_Model::Carrier_Layout& layout = Signal_Model::Layout(signal_type);
  const int centre_edge = layout.fft_size == 128 ? 42 : 16;
  std::vector<std::pair<int, int>> failures;
  for (int bin = 0; bin < layout.fft_size && bin < static_cast<int>(mean.size()); ++bin) {
    if (!layout.Occupied(bin)) continue;
    const int k = bin - layout.fft_size / 2;
    // Bins within centre_edge of the centre use limits[2] as their lower limit and the rest use
    // limits[1], while limits[0] is the upper limit everywhere. With 64 points, bin 10 is k = -22,
    // an outer carrier.
    const double lower = std::abs(k) <= centre_edge ? limits[2] : limits[1];
    auto fails = [&](double upper_value, double lower_value) { return upper_value > limits[0] || lower_value < lower; };
    // A mean outside the limits fails every average and counts as averages (at least 1). A mean
    // within them whose high or low trace strays counts once.
    if (fails(mean[bin], mean[bin])) failures.emplace_back(k, std::max(averages, 1));
    else if (fails(high[bin], low[bin])) failures.emplace_back(k, 1);
  }
  return failures;
}

// Example: 1 % is -40 dB, and the floor keeps 0 % at -220 dB.
double Percent_To_Db(double percent) { return 20.0 * std::log10(std::max(percent, 1e-9) / 100.0); }

}  // namespace Meas_Analysis
