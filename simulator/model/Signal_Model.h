#pragma once
// Plausible 802.11 measurement traces: burst power profiles with ramps, OFDM and
// DSSS spectra under their masks, CCDF curves, constellations with a few percent
// EVM, EVM per sub-carrier and per symbol, spectral flatness. Everything is drawn
// from a seeded generator, so the same setup always gives the same traces (the
// sample files shipped for simulation mode are generated from here).

#include <cstdint>
#include <vector>

namespace Signal_Model {

enum class Statistic { Mean, High, Low };
enum class Modulation { Bpsk, Qpsk, Qam16, Qam64 };

// Sub-carrier layout of one OFDM signal type; bins count from 0 with DC at fft_size / 2.
struct Carrier_Layout {
  int fft_size;
  int first_occupied;
  int last_occupied;
  std::vector<int> null_bins;
  std::vector<int> pilot_bins;

  bool Occupied(int bin) const;
  bool Pilot(int bin) const;
};

// Signal types: 0 legacy OFDM 20 MHz (52 sub-carriers), 1 HT 20 MHz (56), 2 HT 40 MHz (114).
const Carrier_Layout& Layout(int signal_type);

struct Signal_Setup {
  bool dsss = false;  // 802.11b: single carrier; the OFDM-only traces are empty
  int signal_type = 0;
  Modulation modulation = Modulation::Qam64;
  double burst_power_dbm = 10.0;  // mean power inside the burst
  double noise_floor_dbm = -55.0;
  double capture_start_ms = -0.1;  // relative to the trigger, which starts the burst
  double capture_width_ms = 0.5;
  double burst_length_ms = 0.25;
  double ramp_ms = 0.002;
  double evm_percent = 2.5;  // rms over the analysed symbols
  int symbols = 40;          // OFDM symbols analysed per packet
  std::uint32_t seed = 2270;
  bool operator==(const Signal_Setup&) const = default;
};

// The setup the instrument uses for a standard letter ("A", "B", "G", "N").
Signal_Setup Setup_For_Standard(char standard);

// The instrument's power profile resolution over the capture window.
constexpr int Profile_Points = 3400;
constexpr int Ccdf_Points = 1200;  // 0 to 12 dB above the average
constexpr double Ccdf_Step_Db = 0.01;
constexpr int Dsss_Constellation_Points = 2000;

std::vector<float> Power_Profile(const Signal_Setup& setup, Statistic statistic);  // dBm per point
std::vector<float> Spectrum(const Signal_Setup& setup, int gate);  // dBm in 100 kHz, ±35 or ±65 MHz
std::vector<float> Ccdf(const Signal_Setup& setup, int gate);      // percent of samples
// I and Q alternating, unit mean power. OFDM: every FFT bin of each symbol in turn
// (null bins at 0); DSSS: the chips in the order received.
std::vector<float> Constellation(const Signal_Setup& setup);
std::vector<float> Evm_Per_Carrier(const Signal_Setup& setup, Statistic statistic);  // %, per FFT bin
std::vector<float> Evm_Per_Symbol(const Signal_Setup& setup, Statistic statistic);   // %, per symbol
std::vector<float> Flatness(const Signal_Setup& setup, Statistic statistic);         // dB, per FFT bin

}  // namespace Signal_Model
