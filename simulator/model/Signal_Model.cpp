/*
 * Synthesises the traces of a simulated analyser from a Signal_Setup: power profile, spectrum,
 * CCDF, constellation, EVM per sub-carrier and per symbol, and flatness. Each trace draws from its
 * own Rng stream seeded from setup.seed, so it depends only on the setup and gate, not on which
 * traces were made before it. Constellation and both EVM traces rebuild one OFDM capture from the
 * symbol and error streams, so the points shown and the EVM reported share their errors. DSSS
 * setups give empty EVM and flatness traces.
 */
#include "simulator/model/Signal_Model.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace Signal_Model {
namespace {

using Complex = std::complex<double>;

// The mt19937 sequence is fixed by the standard; the distributions of <random> are
// not, so the shapes are drawn here to keep traces identical on every platform.
class Rng {
 public:
  // With the same seed, each stream still gets its own sequence through the added stream number.
  Rng(const Signal_Setup& setup, std::uint32_t stream) : engine_(setup.seed * 2654435761u + stream) {}
  // Adding 0.5 keeps the result strictly inside (0, 1): an output of 0 maps to about 1.2e-10 and
  // the largest output to just under 1, so the logarithms below never see zero.
  double Uniform() { return (static_cast<double>(engine_()) + 0.5) / 4294967296.0; }
  double Gauss() {
    // This is the Box-Muller transform with only the cosine branch kept: each call uses two
    // uniforms and returns one unit-variance normal value.
    return std::sqrt(-2.0 * std::log(Uniform())) * std::cos(2.0 * std::numbers::pi * Uniform());
  }
  double Exponential() { return -std::log(Uniform()); }
  Complex Complex_Gauss() { return {Gauss(), Gauss()}; }
  int Below(int count) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(count)); }

 private:
  std::mt19937 engine_;
};

// Spectrum and CCDF add the gate number to their base, so gates 0 to 9 keep sequences apart from
// each other and from the other streams.
enum Stream : std::uint32_t { Profile_Stream = 1, Spectrum_Stream = 10, Ccdf_Stream = 20,
                              Symbol_Stream = 30, Error_Stream = 31, Flatness_Stream = 40 };

// Several packets feed the statistics; packet 0 is the one whose constellation is shown.
constexpr int Packets = 5;
constexpr int Profile_Captures = 10;

double To_Linear(double db) { return std::pow(10.0, db / 10.0); }
// Powers at or below 1e-30 read as -300 dB instead of minus infinity.
double To_Db(double linear) { return 10.0 * std::log10(std::max(linear, 1e-30)); }

// values must be non-empty. Mean is a plain arithmetic average of whatever scale the caller
// passes, linear or dB.
float Reduce(const std::vector<double>& values, Statistic statistic) {
  switch (statistic) {
    case Statistic::High: return static_cast<float>(*std::ranges::max_element(values));
    case Statistic::Low: return static_cast<float>(*std::ranges::min_element(values));
    case Statistic::Mean: break;
  }
  double sum = 0;
  for (double v : values) sum += v;
  return static_cast<float>(sum / static_cast<double>(values.size()));
}

// Root mean square: {3, 4} gives sqrt(12.5), about 3.54. The vector must be non-empty.
double Rms(const std::vector<double>& magnitudes) {
  double sum = 0;
  for (double m : magnitudes) sum += m * m;
  return std::sqrt(sum / static_cast<double>(magnitudes.size()));
}

// Raised-cosine ramps at both ends of the burst, as linear power.
double Burst_Envelope(const Signal_Setup& setup, double t_ms) {
  if (t_ms < 0 || t_ms > setup.burst_length_ms) return 0;
  // edge is the distance to the nearer end of the burst; only the first and last ramp_ms fall
  // below full power. At edge = ramp_ms / 2 the amplitude is 0.5, so the power is 0.25 (-6 dB).
  const double edge = std::min(t_ms, setup.burst_length_ms - t_ms);
  if (edge >= setup.ramp_ms) return 1;
  const double amplitude = 0.5 - 0.5 * std::cos(std::numbers::pi * edge / setup.ramp_ms);
  return amplitude * amplitude;
}

// Power of one decimated profile point relative to the burst mean: OFDM is
// noise-like, DSSS nearly constant-envelope.
double Point_Fluctuation(const Signal_Setup& setup, Rng& rng) {
  if (setup.dsss) {
    const double amplitude = 1.0 + 0.06 * rng.Gauss();
    return amplitude * amplitude;
  }
  double sum = 0;
  // For OFDM, the mean of four exponentials keeps a mean of 1 with a quarter of a single draw's
  // variance.
  for (int k = 0; k < 4; ++k) sum += rng.Exponential();
  return sum / 4.0;
}

Complex Ideal_Point(Modulation modulation, Rng& rng) {
  switch (modulation) {
    case Modulation::Bpsk: return {rng.Below(2) ? 1.0 : -1.0, 0.0};
    case Modulation::Qpsk:
      return Complex(rng.Below(2) ? 1.0 : -1.0, rng.Below(2) ? 1.0 : -1.0) / std::sqrt(2.0);
    case Modulation::Qam16:
    case Modulation::Qam64: break;
  }
  // Odd-integer grid scaled to unit mean power: 1/sqrt(10) for 16-QAM, 1/sqrt(42) for 64-QAM.
  const int side = modulation == Modulation::Qam16 ? 4 : 8;
  const double unit = 1.0 / std::sqrt(2.0 * (side * side - 1) / 3.0);
  // Levels are odd multiples of unit. For side 4, Below gives 0 to 3, and 2n - 3 gives -3, -1, 1
  // and 3.
  auto level = [&] { return (2 * rng.Below(side) - (side - 1)) * unit; };
  const double i = level();
  return {i, level()};
}

// Error vector scale of one bin: edge sub-carriers suffer most from the filters.
double Carrier_Weight(const Carrier_Layout& layout, int bin) {
  const double half = layout.fft_size / 2.0;
  const double edge = std::max(half - layout.first_occupied, 1.0);
  // k runs from 0 at the centre to about ±1 at the outer occupied bins. For 64 bins with the first
  // occupied bin at 6, bin 32 weighs 0.85 and bin 6 weighs 1.30. The max with 1 keeps the divisor
  // above zero.
  const double k = (bin - half) / edge;
  return 0.85 + 0.45 * k * k;
}

struct Ofdm_Capture {
  // [packet][symbol][bin]
  std::vector<std::vector<std::vector<Complex>>> ideal;
  std::vector<std::vector<std::vector<Complex>>> error;
};

Ofdm_Capture Capture_Ofdm(const Signal_Setup& setup) {
  const Carrier_Layout& layout = Layout(setup.signal_type);
  Rng symbols(setup, Symbol_Stream);
  Rng errors(setup, Error_Stream);
  // A per-component sigma of evm/100/√2 makes the RMS error magnitude evm/100 before scaling: 2 %
  // gives 0.0141 per component and 0.02 in magnitude.
  const double sigma = setup.evm_percent / 100.0 / std::sqrt(2.0);
  Ofdm_Capture capture;
  capture.ideal.assign(Packets, std::vector(setup.symbols, std::vector<Complex>(layout.fft_size)));
  // The copy gives error the same [packet][symbol][bin] shape; unoccupied bins stay zero in both.
  capture.error = capture.ideal;
  for (int p = 0; p < Packets; ++p) {
    // Draws happen in a fixed order: the packet scale first, then each occupied bin in turn.
    // Reordering these loops changes every trace built from the capture.
    const double packet_scale = 1.0 + 0.08 * errors.Gauss();
    for (int s = 0; s < setup.symbols; ++s) {
      // Phase noise and the tracking loop make the middle of a packet slightly worse.
      const double symbol_scale = packet_scale * (1.0 + 0.12 * std::sin(std::numbers::pi * s / setup.symbols));
      for (int bin = 0; bin < layout.fft_size; ++bin) {
        if (!layout.Occupied(bin)) continue;
        capture.ideal[p][s][bin] =
            layout.Pilot(bin) ? Ideal_Point(Modulation::Bpsk, symbols) : Ideal_Point(setup.modulation, symbols);
        capture.error[p][s][bin] = sigma * symbol_scale * Carrier_Weight(layout, bin) * errors.Complex_Gauss();
      }
    }
  }
  return capture;
}

// Occupied bandwidth (MHz) that shares the burst power in the spectrum.
double Occupied_Mhz(const Signal_Setup& setup) {
  if (setup.dsss) return 11.0;
  const Carrier_Layout& layout = Layout(setup.signal_type);
  // The result is the count of occupied bins times 0.3125 MHz. The first layout has 58 - 6 + 1 - 1
  // = 52 bins (16.25 MHz); the third has 122 - 6 + 1 - 3 = 114 bins (35.625 MHz).
  return (layout.last_occupied - layout.first_occupied + 1 - static_cast<int>(layout.null_bins.size())) * 0.3125;
}

double Spectrum_Shape_Db(const Signal_Setup& setup, double f_mhz) {
  const double af = std::abs(f_mhz);
  if (setup.dsss) {
    // Filtered sinc-squared main lobe with first null at 11 MHz, side lobes kept
    // under the DSSS mask.
    const double x = std::numbers::pi * af / 11.0;
    const double sinc = af < 1e-9 ? 1.0 : std::sin(x) / x;
    const double filter = 1.0 / (1.0 + std::pow(af / 8.5, 10));
    const double side_lobes = -40.0 - 1.3 * std::max(0.0, af - 11.0);
    return To_Db(sinc * sinc * filter + To_Linear(side_lobes));
  }
  // Flat top over the occupied sub-carriers, a steep filter edge, then the
  // spectral regrowth of a slightly compressed amplifier.
  const double edge = Occupied_Mhz(setup) / 2.0;
  if (af <= edge) return 0.0;
  // For 16.25 MHz occupied, the edge is 8.125 MHz: 8.425 MHz gives -14 dB, and 20 MHz gives -28 -
  // 1.1 × 11.275, about -40.4 dB.
  if (af <= edge + 0.6) return -28.0 * (af - edge) / 0.6;
  return -28.0 - 1.1 * (af - edge - 0.6);
}

}  // namespace

bool Carrier_Layout::Occupied(int bin) const {
  return bin >= first_occupied && bin <= last_occupied && std::ranges::count(null_bins, bin) == 0;
}

bool Carrier_Layout::Pilot(int bin) const { return std::ranges::count(pilot_bins, bin) > 0; }

const Carrier_Layout& Layout(int signal_type) {
  static const Carrier_Layout layouts[] = {
      {64, 6, 58, {32}, {11, 25, 39, 53}},
      {64, 4, 60, {32}, {11, 25, 39, 53}},
      {128, 6, 122, {63, 64, 65}, {11, 39, 53, 75, 89, 117}},
  };
  // Out-of-range types clamp to the nearest layout: -1 uses the first and 5 the third.
  return layouts[std::clamp(signal_type, 0, 2)];
}

Signal_Setup Setup_For_Standard(char standard) {
  Signal_Setup setup;
  switch (standard) {
    case 'B':
      setup.dsss = true;
      setup.modulation = Modulation::Qpsk;
      setup.evm_percent = 8.0;
      setup.burst_length_ms = 0.3;
      break;
    case 'N':
      setup.signal_type = 1;
      setup.evm_percent = 2.0;
      break;
    default: break;
  }
  return setup;
}

std::vector<float> Power_Profile(const Signal_Setup& setup, Statistic statistic) {
  Rng rng(setup, Profile_Stream);
  const double burst = To_Linear(setup.burst_power_dbm);
  const double noise = To_Linear(setup.noise_floor_dbm);
  // The points span the capture from its start to start plus width inclusive, hence the division
  // by Profile_Points - 1.
  const double step = setup.capture_width_ms / (Profile_Points - 1);
  std::vector<std::vector<double>> captures(Profile_Points, std::vector<double>(Profile_Captures));
  for (int c = 0; c < Profile_Captures; ++c) {
    for (int i = 0; i < Profile_Points; ++i) {
      const double t = setup.capture_start_ms + i * step;
      const double power = burst * Burst_Envelope(setup, t) * Point_Fluctuation(setup, rng) +
                           noise * (rng.Exponential() + rng.Exponential()) / 2.0;
      captures[i][c] = power;
    }
  }
  std::vector<float> profile(Profile_Points);
  for (int i = 0; i < Profile_Points; ++i) {
    // Averaging happens on power; the extremes are reported per capture.
    std::vector<double> db(Profile_Captures);
    std::ranges::transform(captures[i], db.begin(), To_Db);
    // Mean averages linear power over the captures and converts once. High and Low take the
    // extreme of the per-capture dB values, which match the linear extremes because dB is
    // monotonic.
    profile[i] = statistic == Statistic::Mean ? static_cast<float>(To_Db(Reduce(captures[i], statistic)))
                                              : Reduce(db, statistic);
  }
  return profile;
}

std::vector<float> Spectrum(const Signal_Setup& setup, int gate) {
  Rng rng(setup, Spectrum_Stream + static_cast<std::uint32_t>(gate));
  const bool wide = !setup.dsss && setup.signal_type == 2;
  const double half_span = wide ? 65.0 : 35.0;
  // The point spacing is 0.1 MHz over ±65 MHz and 0.05 MHz over ±35 MHz.
  const int points = wide ? 1301 : 1401;
  const double step = 2 * half_span / (points - 1);
  // 100 kHz resolution bandwidth: the burst power spread over its occupied width.
  const double top_dbm = setup.burst_power_dbm - 10.0 * std::log10(Occupied_Mhz(setup) / 0.1);
  const double floor_dbm = setup.noise_floor_dbm - 20.0;
  std::vector<float> spectrum(points);
  for (int i = 0; i < points; ++i) {
    const double f = -half_span + i * step;
    const double signal = To_Linear(top_dbm + Spectrum_Shape_Db(setup, f) + 0.3 * rng.Gauss());
    // The analyser averages a few sweeps, which calms the noise floor.
    const double floor = To_Linear(floor_dbm) * (rng.Exponential() + rng.Exponential() + rng.Exponential()) / 3.0;
    spectrum[i] = static_cast<float>(To_Db(signal + floor));
  }
  return spectrum;
}

std::vector<float> Ccdf(const Signal_Setup& setup, int gate) {
  Rng rng(setup, Ccdf_Stream + static_cast<std::uint32_t>(gate));
  constexpr int samples = 100000;
  // The transmitter compresses the rare OFDM peaks: nothing exceeds ~9.5 dB.
  const double clip = To_Linear(9.5);
  std::vector<double> power(samples);
  double sum = 0;
  for (double& p : power) {
    if (setup.dsss) {
      p = std::norm(Complex(1.0, 0.0) + 0.25 * rng.Complex_Gauss());
    } else {
      const double raw = rng.Exponential();
      // Soft clip: small powers pass almost unchanged, while large ones approach clip, since the
      // quotient tends to clip as raw grows.
      p = raw / std::pow(1.0 + std::pow(raw / clip, 4.0), 0.25);
    }
    sum += p;
  }
  const double mean = sum / samples;
  std::vector<double> db(samples);
  std::ranges::transform(power, db.begin(), [mean](double p) { return To_Db(p / mean); });
  std::ranges::sort(db);
  std::vector<float> percent(Ccdf_Points);
  for (int i = 0; i < Ccdf_Points; ++i) {
    // lower_bound finds the first value at or above i × Ccdf_Step_Db, so above counts the samples
    // reaching that level above the mean; 1000 of 100000 gives 1 %.
    const auto above = db.end() - std::ranges::lower_bound(db, i * Ccdf_Step_Db);
    percent[i] = static_cast<float>(100.0 * static_cast<double>(above) / samples);
  }
  return percent;
}

std::vector<float> Constellation(const Signal_Setup& setup) {
  std::vector<float> iq;
  if (setup.dsss) {
    Rng symbols(setup, Symbol_Stream);
    Rng errors(setup, Error_Stream);
    const double sigma = setup.evm_percent / 100.0 / std::sqrt(2.0);
    // The instrument shows DBPSK chips on the diagonal, where its QPSK chips lie too.
    const Complex turn = setup.modulation == Modulation::Bpsk ? Complex(1.0, 1.0) / std::sqrt(2.0) : Complex(1.0, 0.0);
    for (int k = 0; k < Dsss_Constellation_Points; ++k) {
      const Complex point = turn * Ideal_Point(setup.modulation, symbols) + sigma * errors.Complex_Gauss();
      iq.push_back(static_cast<float>(point.real()));
      iq.push_back(static_cast<float>(point.imag()));
    }
    return iq;
  }
  const Ofdm_Capture capture = Capture_Ofdm(setup);
  for (int s = 0; s < setup.symbols; ++s) {
    for (std::size_t bin = 0; bin < capture.ideal[0][s].size(); ++bin) {
      const Complex point = capture.ideal[0][s][bin] + capture.error[0][s][bin];
      iq.push_back(static_cast<float>(point.real()));
      iq.push_back(static_cast<float>(point.imag()));
    }
  }
  return iq;
}

std::vector<float> Evm_Per_Carrier(const Signal_Setup& setup, Statistic statistic) {
  if (setup.dsss) return {};
  const Carrier_Layout& layout = Layout(setup.signal_type);
  const Ofdm_Capture capture = Capture_Ofdm(setup);
  std::vector<float> evm(layout.fft_size, 0.0f);
  for (int bin = 0; bin < layout.fft_size; ++bin) {
    if (!layout.Occupied(bin)) continue;
    std::vector<double> per_packet;
    for (const auto& packet : capture.error) {
      std::vector<double> magnitudes;
      for (const auto& symbol : packet) magnitudes.push_back(std::abs(symbol[bin]));
      // Each packet gives the RMS error of this bin over its symbols, in percent.
      per_packet.push_back(100.0 * Rms(magnitudes));
    }
    // Mean combines packets as RMS, which averages error power, rather than as an arithmetic mean;
    // unoccupied bins stay 0.
    evm[bin] = statistic == Statistic::Mean ? static_cast<float>(Rms(per_packet)) : Reduce(per_packet, statistic);
  }
  return evm;
}

std::vector<float> Evm_Per_Symbol(const Signal_Setup& setup, Statistic statistic) {
  if (setup.dsss) return {};
  const Carrier_Layout& layout = Layout(setup.signal_type);
  const Ofdm_Capture capture = Capture_Ofdm(setup);
  std::vector<float> evm(setup.symbols);
  for (int s = 0; s < setup.symbols; ++s) {
    std::vector<double> per_packet;
    for (const auto& packet : capture.error) {
      std::vector<double> magnitudes;
      for (int bin = 0; bin < layout.fft_size; ++bin) {
        // Pilots count because they are occupied, so each symbol's figure covers data and pilot
        // bins alike.
        if (layout.Occupied(bin)) magnitudes.push_back(std::abs(packet[s][bin]));
      }
      per_packet.push_back(100.0 * Rms(magnitudes));
    }
    evm[s] = statistic == Statistic::Mean ? static_cast<float>(Rms(per_packet)) : Reduce(per_packet, statistic);
  }
  return evm;
}

std::vector<float> Flatness(const Signal_Setup& setup, Statistic statistic) {
  if (setup.dsss) return {};
  const Carrier_Layout& layout = Layout(setup.signal_type);
  Rng rng(setup, Flatness_Stream);
  const double half = layout.fft_size / 2.0;
  // A gentle ripple and tilt from the DUT's filters, normalised to the average of
  // the occupied sub-carriers, plus packet-to-packet scatter.
  std::vector<double> base(layout.fft_size, 0.0);
  double sum = 0;
  int occupied = 0;
  for (int bin = 0; bin < layout.fft_size; ++bin) {
    if (!layout.Occupied(bin)) continue;
    // k is -1 at the first occupied bin and 0 at the centre. base is 0.45 at k = 0 and about -1.18
    // at k = 1, where the tilt and the k^6 term pull the edge down.
    const double k = (bin - half) / (half - layout.first_occupied);
    base[bin] = 0.45 * std::cos(2.4 * k) - 0.25 * k - 0.6 * std::pow(std::abs(k), 6.0);
    sum += base[bin];
    ++occupied;
  }
  std::vector<float> flatness(layout.fft_size, 0.0f);
  for (int bin = 0; bin < layout.fft_size; ++bin) {
    if (!layout.Occupied(bin)) continue;
    std::vector<double> per_packet(Packets);
    // Subtracting the occupied mean centres the base on 0 dB. Each packet adds 0.12 dB of normal
    // scatter, and Mean here is arithmetic, unlike in the EVM traces.
    for (double& gain : per_packet) gain = base[bin] - sum / occupied + 0.12 * rng.Gauss();
    flatness[bin] = Reduce(per_packet, statistic);
  }
  return flatness;
}

}  // namespace Signal_Model
