/*
 * Implements the measurement cycle: checks of the analysis flags and gate windows, a two-level
 * cache of the traces made by Signal_Model, and repeatable scatter derived from the seed, the
 * cycle and a key. Every trace accessor goes through Cached with its own key range (power 0–2,
 * spectrum 10+gate, CCDF 20+gate, EVM 30–32, flatness 40–42, constellation 50). Gate_Power and
 * Ramps read the mean and high power profiles through that cache. Spectrum_Gate_Ok also sets
 * spectral_error.
 */
#include "simulator/model/Sim_Meas_Cycle.h"

#include <cmath>
#include <numbers>

namespace {

using Signal_Model::Statistic;

// Scrambles a 64-bit value so that neighbouring inputs, such as consecutive keys or cycles, give
// unrelated bits.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// In (0, 1), from the top 53 bits.
double Unit(std::uint64_t bits) { return (static_cast<double>(bits >> 11) + 0.5) / 9007199254740992.0; }

// Gives 0..2 for use in cache keys; the trailing return covers a value outside the listed
// enumerators.
int Statistic_Index(Statistic statistic) {
  switch (statistic) {
    case Statistic::Mean: return 0;
    case Statistic::High: return 1;
    case Statistic::Low: return 2;
  }
  return 0;
}

// The narrowest gates the instrument analyses, ms.
constexpr double Spectrum_Gate_Ms = 0.05;
constexpr double Ccdf_Gate_Ms = 0.01;

}  // namespace

bool Meas_Cycle::Analysed() const {
  using namespace Status_Flag;
  const auto& flags = setup_.status_flags;
  return !setup_.ack_frame && !flags[Burst_Not_Found] && !flags[No_Training_Sync] && !flags[No_Ofdm_Sync] &&
         !flags[Packet_Too_Short] && !flags[Bad_Crc];
}

bool Meas_Cycle::Inside_Capture(int gate, double min_width_ms) const {
  // Gates are numbered 1 and 2, so `gate` must be one of them to stay inside the array.
  const Meas_Analysis::Gate_Window& window = setup_.gates[static_cast<std::size_t>(gate - 1)];
  const double capture_start = setup_.signal.capture_start_ms;
  const double capture_stop = capture_start + setup_.signal.capture_width_ms;
  // A hair of tolerance: the gate arrives in seconds with seven decimals.
  return window.Width_Ms() >= min_width_ms - 1e-7 && window.start_ms < capture_stop && window.stop_ms > capture_start;
}

std::optional<Meas_Analysis::Gate_Power> Meas_Cycle::Gate_Power(int gate) {
  return Meas_Analysis::Power_In_Gate(Power(Statistic::Mean), Power(Statistic::High), setup_.signal,
                                      setup_.gates[static_cast<std::size_t>(gate - 1)]);
}

bool Meas_Cycle::Spectrum_Gate_Ok(int gate) {
  // An OFDM acknowledgement is far shorter than the narrowest spectral gate.
  const bool ok = !(setup_.ack_frame && !Dsss()) && Inside_Capture(gate, Spectrum_Gate_Ms);
  // Once a gate fails, the flag stays set for the rest of the cycle; nothing here clears it.
  if (!ok) spectral_error = true;
  return ok;
}

bool Meas_Cycle::Ccdf_Gate_Ok(int gate) const { return Inside_Capture(gate, Ccdf_Gate_Ms); }

std::optional<Meas_Analysis::Burst_Ramps> Meas_Cycle::Ramps() {
  if (setup_.status_flags[Status_Flag::Burst_Not_Found]) return std::nullopt;
  return Meas_Analysis::Ramps(Power(Statistic::Mean), setup_.signal);
}

// A trace depends on the signal setup alone, and a continuous run measures the same
// setup cycle after cycle: as with the trace replies, the last one of each key is
// kept, per thread, and made again only when the setup changed.
const std::vector<float>& Meas_Cycle::Cached(int key, const std::function<std::vector<float>()>& make) {
  // A trace already made in this cycle is reused without comparing setups.
  auto found = traces_.find(key);
  if (found != traces_.end()) return found->second;
  struct Kept {
    Signal_Model::Signal_Setup setup;
    std::vector<float> values;
  };
  thread_local std::map<int, Kept> kept;
  auto last = kept.find(key);
  // The thread's kept trace is rebuilt when it is missing or was made for a different signal
  // setup.
  if (last == kept.end() || !(last->second.setup == setup_.signal))
    last = kept.insert_or_assign(key, Kept{setup_.signal, make()}).first;
  // The values are copied into the cycle's own map, so the returned reference outlives a later
  // replacement of the thread's entry.
  return traces_.emplace(key, last->second.values).first->second;
}

const std::vector<float>& Meas_Cycle::Power(Statistic statistic) {
  return Cached(Statistic_Index(statistic), [&] { return Signal_Model::Power_Profile(setup_.signal, statistic); });
}

const std::vector<float>& Meas_Cycle::Spectrum(int gate) {
  return Cached(10 + gate, [&] { return Signal_Model::Spectrum(setup_.signal, gate); });
}

const std::vector<float>& Meas_Cycle::Ccdf(int gate) {
  return Cached(20 + gate, [&] { return Signal_Model::Ccdf(setup_.signal, gate); });
}

const std::vector<float>& Meas_Cycle::Evm_Per_Symbol(Statistic statistic) {
  return Cached(30 + Statistic_Index(statistic), [&] { return Signal_Model::Evm_Per_Symbol(setup_.signal, statistic); });
}

const std::vector<float>& Meas_Cycle::Flatness(Statistic statistic) {
  return Cached(40 + Statistic_Index(statistic), [&] { return Signal_Model::Flatness(setup_.signal, statistic); });
}

const std::vector<float>& Meas_Cycle::Constellation() {
  return Cached(50, [&] { return Signal_Model::Constellation(setup_.signal); });
}

double Meas_Cycle::Scatter(std::uint32_t key, double sigma) const {
  // The seed, cycle and key are mixed in turn, so changing any one of them gives a new draw.
  const std::uint64_t bits = Mix(Mix(Mix(setup_.signal.seed) ^ setup_.cycle) ^ key);
  // A Box–Muller draw; Unit never returns 0, so the logarithm stays finite.
  const double radius = std::sqrt(-2.0 * std::log(Unit(bits)));
  return sigma * radius * std::cos(2.0 * std::numbers::pi * Unit(Mix(bits)));
}

double Meas_Cycle::Trait(std::uint32_t key) const {
  // The cycle is left out, so the value is fixed per seed and key; the added constant keeps it
  // apart from the scatter draws. It maps (0, 1) onto (−1, 1).
  return 2.0 * Unit(Mix(Mix(setup_.signal.seed) ^ (0xD07ull << 32) ^ key)) - 1.0;
}
