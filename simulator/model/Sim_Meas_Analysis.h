#pragma once
// The instrument's numeric analyses, worked out on the very traces it serves, so
// that a result and the graph it belongs to always agree: gate powers and ramps
// on the power profile, mask, bandwidth and density on the spectrum, the power
// deviation on the CCDF curve, EVM on the EVM traces or the chip constellation,
// flatness failures on the flatness traces.

#include "simulator/model/Signal_Model.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Meas_Analysis {

// A measurement gate, in ms from the trigger.
struct Gate_Window {
  double start_ms = 0;
  double stop_ms = 0;
  double Width_Ms() const { return stop_ms - start_ms; }
};

// A point (f, L): the limit is L dBr from f MHz onwards; a step mask holds L
// until the next point, any other joins the points by straight lines.
struct Mask_Point {
  double mhz;
  double dbr;
};
struct Spectral_Mask {
  std::vector<Mask_Point> points;
  bool step = false;
  double Level(double mhz) const;
};
// The transmit mask of the signal: for DSSS the selectable step mask with its
// middle (11 to 22 MHz) and outer (22 MHz on) limits, else the fixed OFDM mask
// of the bandwidth.
Spectral_Mask Mask_For(const Signal_Model::Signal_Setup& signal, double dsss_middle_dbr, double dsss_outer_dbr);
double Half_Span_Mhz(const Signal_Model::Signal_Setup& signal);

// ---- Power profile ----------------------------------------------------------------

struct Gate_Power {
  double average_dbm;  // mean power over the gate
  double maximum_dbm;  // highest and lowest point of the averaged profile in the gate
  double minimum_dbm;
  double peak_dbm;     // highest point any capture reached in the gate
};
// None when fewer than two profile points fall inside the gate.
std::optional<Gate_Power> Power_In_Gate(const std::vector<float>& mean, const std::vector<float>& high,
                                        const Signal_Model::Signal_Setup& signal, Gate_Window gate);

struct Burst_Ramps {
  double rise_s;  // 10 % to 90 % of the burst power
  double fall_s;  // 90 % to 10 %
  Gate_Window burst;  // between the half-power points
};
// None when the capture does not hold the whole burst.
std::optional<Burst_Ramps> Ramps(const std::vector<float>& mean, const Signal_Model::Signal_Setup& signal);

// ---- Spectrum (dBm in 100 kHz over ±half span) -------------------------------------

double Spectrum_Peak_Dbm(const std::vector<float>& spectrum);

struct Occupied_Band {
  double width_mhz;
  double lower_mhz;
  double upper_mhz;
};
Occupied_Band Occupied_Bandwidth(const std::vector<float>& spectrum, double half_span_mhz, double percent);

bool Mask_Passes(const std::vector<float>& spectrum, double half_span_mhz, const Spectral_Mask& mask);

// Worst point of each mask segment L4, L3, L2, L1, U1, U2, U3, U4: the segments lie
// between the mask's points outside the main lobe. `margins`: the level over the
// mask (positive fails), else the level relative to the spectrum's peak. A mask with
// fewer segments repeats its outermost one.
struct Segment_Result {
  double mhz;
  double db;
};
std::array<Segment_Result, 8> Mask_Segments(const std::vector<float>& spectrum, double half_span_mhz,
                                            const Spectral_Mask& mask, bool margins);

// ---- CCDF, EVM, flatness ------------------------------------------------------------

// Power above the average (dB) that `percent` of the samples exceed.
double Ccdf_Power_Deviation(const std::vector<float>& percent_curve, double percent);

struct Evm_Summary {
  double average_pct;
  double maximum_pct;
  double minimum_pct;
};
// OFDM: the overall rms from the per-symbol mean (each an rms over packets), the
// worst and best symbol of any packet.
Evm_Summary Ofdm_Evm(const std::vector<float>& mean, const std::vector<float>& high, const std::vector<float>& low);

struct Chip_Quality {
  Evm_Summary evm;  // rms over all chips; highest and lowest over blocks of chips
  double phase_error_deg;
  double magnitude_error_pct;
};
// DSSS: each chip against the nearest ideal point.
Chip_Quality Dsss_Quality(const std::vector<float>& iq, Signal_Model::Modulation modulation);

// Failing sub-carriers (sub-carrier index, failures) against the upper limit and
// the lower limits of the band edges and the centre; a sub-carrier whose average
// fails did so in every one of `averages` measurements, one whose extremes only
// fail in one.
std::vector<std::pair<int, int>> Flatness_Failures(const std::vector<float>& mean, const std::vector<float>& high,
                                                   const std::vector<float>& low, int signal_type,
                                                   const std::array<double, 3>& limits, int averages);

double Percent_To_Db(double percent);

}  // namespace Meas_Analysis
