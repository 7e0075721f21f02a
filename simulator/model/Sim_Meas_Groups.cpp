// The result groups of "MEASCFG? 1,MEAS": each answers with its code, the
// measurement channel, then per gate (or once) a "TRUE"/"FALSE" validity flag and a
// fixed number of values, so that the controller can step from group to group by
// length alone. Values that are not valid are still sent (as "0") to keep the length.
// Powers in dBm or dB, times in seconds, frequencies in MHz, errors in Hz and ppm.
#include "simulator/model/Sim_Meas_Cycle.h"
#include "simulator/model/Sim_Parser.h"

#include <algorithm>
#include <cmath>

namespace {

using Signal_Model::Statistic;
using Fields = std::vector<std::string>;
using Values = std::optional<std::vector<double>>;
using Measure = std::function<Values(int gate)>;

// Keys of the scatter, one range per kind of value so that no two values move together
// unless they are meant to.
enum Scatter_Key : std::uint32_t {
  Gate_Level = 100, Crest = 110, Deviation = 120, Rise = 130, Fall = 140, Density = 150, Band_Edge = 160,
  Segment = 200, Carrier = 300, Evm_Scale = 310, Frequency = 320, Clock = 330, Offset = 340,
};
// DUT properties, fixed per seed.
enum Trait_Key : std::uint32_t { Frequency_Offset = 1, Clock_Offset = 2, Dsss_Leakage = 3, Ofdm_Leakage = 4 };

std::string Flag(bool valid) { return valid ? "TRUE" : "FALSE"; }

void Append(Fields& fields, const Values& values, const std::vector<int>& decimals) {
  fields.push_back(Flag(values.has_value()));
  for (std::size_t i = 0; i < decimals.size(); ++i)
    fields.push_back(values ? Format_Fixed((*values)[i], decimals[i]) : "0");
}

// "1", then for gates 1 and 2 the flag and one value per entry of `decimals`.
Fields Per_Gate(Meas_Cycle& m, const std::vector<int>& decimals, const Measure& measure) {
  Fields fields{"1"};
  for (int gate = 1; gate <= 2; ++gate) Append(fields, m.Setup().all_invalid ? std::nullopt : measure(gate), decimals);
  return fields;
}

// "1", the flag and the values of a result the measurement has once.
Fields Once(Meas_Cycle& m, bool valid, const std::vector<int>& decimals, const std::function<std::vector<double>()>& measure) {
  Fields fields{"1"};
  Append(fields, valid && !m.Setup().all_invalid ? Values(measure()) : std::nullopt, decimals);
  return fields;
}

// The averaged measurement scatters less.
double Averaged(const Meas_Cycle& m, double sigma) { return sigma / std::sqrt(std::max(m.Setup().averages, 1)); }

// ---- Power profile ------------------------------------------------------------------

// One level shift per gate and cycle moves average, extremes and peak together.
double Level_Shift(Meas_Cycle& m, int gate) { return m.Scatter(Gate_Level + gate, Averaged(m, 0.04)); }

Fields Peak_Power(Meas_Cycle& m) {
  return Per_Gate(m, {3}, [&](int gate) -> Values {
    const auto power = m.Gate_Power(gate);
    if (!power) return std::nullopt;
    return std::vector{power->peak_dbm + Level_Shift(m, gate)};
  });
}

Fields Average_Power(Meas_Cycle& m) {
  return Per_Gate(m, {3, 3, 3}, [&](int gate) -> Values {
    const auto power = m.Gate_Power(gate);
    if (!power) return std::nullopt;
    const double shift = Level_Shift(m, gate);
    return std::vector{power->average_dbm + shift, power->maximum_dbm + shift, power->minimum_dbm + shift};
  });
}

Fields Crest_Factor(Meas_Cycle& m) {
  return Per_Gate(m, {3}, [&](int gate) -> Values {
    const auto power = m.Gate_Power(gate);
    if (!power) return std::nullopt;
    return std::vector{power->peak_dbm - power->average_dbm + m.Scatter(Crest + gate, Averaged(m, 0.02))};
  });
}

Fields Ramp_Times(Meas_Cycle& m) {
  return Per_Gate(m, {9, 9}, [&](int gate) -> Values {
    const auto ramps = m.Ramps();
    const Meas_Analysis::Gate_Window& window = m.Setup().gates[static_cast<std::size_t>(gate - 1)];
    // A gate that holds no part of the burst has no ramps to report.
    if (!ramps || !m.Gate_Power(gate) || window.stop_ms <= ramps->burst.start_ms || window.start_ms >= ramps->burst.stop_ms)
      return std::nullopt;
    return std::vector{ramps->rise_s * (1 + m.Scatter(Rise + gate, 0.02)),
                       ramps->fall_s * (1 + m.Scatter(Fall + gate, 0.02))};
  });
}

// ---- CCDF -----------------------------------------------------------------------------

Fields Power_Deviation(Meas_Cycle& m) {
  return Per_Gate(m, {3}, [&](int gate) -> Values {
    if (!m.Ccdf_Gate_Ok(gate)) return std::nullopt;
    return std::vector{Meas_Analysis::Ccdf_Power_Deviation(m.Ccdf(gate), m.Setup().pd_percent) +
                       m.Scatter(Deviation + gate, Averaged(m, 0.02))};
  });
}

// ---- Spectrum ------------------------------------------------------------------------

double Half_Span(const Meas_Cycle& m) { return Meas_Analysis::Half_Span_Mhz(m.Signal()); }

// A spectral result of a gate, when the gate allows a spectrum.
Measure Spectral(Meas_Cycle& m, std::function<std::vector<double>(int gate, const std::vector<float>&)> measure) {
  return [&m, measure](int gate) -> Values {
    if (!m.Spectrum_Gate_Ok(gate)) return std::nullopt;
    return measure(gate, m.Spectrum(gate));
  };
}

Fields Mask_Verdict(Meas_Cycle& m) {
  Fields fields{"1"};
  for (int gate = 1; gate <= 2; ++gate) {
    const bool valid = !m.Setup().all_invalid && m.Spectrum_Gate_Ok(gate);
    fields.push_back(Flag(valid));
    fields.push_back(!valid ? "INV"
                     : Meas_Analysis::Mask_Passes(m.Spectrum(gate), Half_Span(m), m.Setup().mask) ? "PASS"
                                                                                                 : "FAIL");
  }
  return fields;
}

Fields Occupied_Bandwidth(Meas_Cycle& m) {
  return Per_Gate(m, {3, 3, 3}, Spectral(m, [&](int gate, const std::vector<float>& spectrum) {
    const auto band = Meas_Analysis::Occupied_Bandwidth(spectrum, Half_Span(m), m.Setup().obw_percent);
    const double lower = band.lower_mhz + m.Scatter(Band_Edge + 2 * gate, 0.01);
    const double upper = band.upper_mhz + m.Scatter(Band_Edge + 2 * gate + 1, 0.01);
    return std::vector{upper - lower, lower, upper};
  }));
}

Fields Spectral_Density(Meas_Cycle& m) {
  return Per_Gate(m, {3}, Spectral(m, [&](int gate, const std::vector<float>& spectrum) {
    // The spectrum is taken in 100 kHz; the density is per MHz.
    return std::vector{Meas_Analysis::Spectrum_Peak_Dbm(spectrum) + 10.0 + m.Scatter(Density + gate, Averaged(m, 0.03))};
  }));
}

// DSSS segments report their level against the spectrum's peak (dBr), OFDM segments
// their margin to the mask.
std::array<Meas_Analysis::Segment_Result, 8> Segments(Meas_Cycle& m, int gate, const std::vector<float>& spectrum) {
  auto segments = Meas_Analysis::Mask_Segments(spectrum, Half_Span(m), m.Setup().mask, !m.Dsss());
  for (std::size_t s = 0; s < segments.size(); ++s)
    segments[s].db += m.Scatter(Segment + 10 * static_cast<std::uint32_t>(gate) + static_cast<std::uint32_t>(s), 0.05);
  return segments;
}

Fields Mask_Segments(Meas_Cycle& m) {
  return Per_Gate(m, {2, 2, 2, 2}, Spectral(m, [&](int gate, const std::vector<float>& spectrum) {
    const auto segments = Segments(m, gate, spectrum);
    return std::vector{segments[2].db, segments[3].db, segments[4].db, segments[5].db};  // L2, L1, U1, U2
  }));
}

// Channel, segment count, then per gate the flag and eight (frequency, level) pairs.
Fields Mask_Segments_Extended(Meas_Cycle& m) {
  Fields fields = Per_Gate(m, std::vector<int>(16, 2), Spectral(m, [&](int gate, const std::vector<float>& spectrum) {
    std::vector<double> pairs;
    for (const auto& segment : Segments(m, gate, spectrum)) {
      pairs.push_back(segment.mhz);
      pairs.push_back(segment.db);
    }
    return pairs;
  }));
  fields.insert(fields.begin() + 1, "8");
  return fields;
}

// The DUT's carrier leakage, dB below the signal.
double Leakage_Db(const Meas_Cycle& m, int gate) {
  const double base = m.Dsss() ? -34 + 4 * m.Trait(Dsss_Leakage) : -38 + 4 * m.Trait(Ofdm_Leakage);
  return base + m.Scatter(Carrier + gate, 0.3);
}

Fields Carrier_Suppression(Meas_Cycle& m) {
  return Per_Gate(m, {2}, [&](int gate) -> Values {
    // Only the DSSS signal leaves its carrier position occupied to measure against.
    if (!m.Dsss() || !m.Spectrum_Gate_Ok(gate)) return std::nullopt;
    return std::vector{Leakage_Db(m, gate)};
  });
}

// ---- Demodulation ---------------------------------------------------------------------

double Frequency_Error_Ppm(const Meas_Cycle& m) {
  return 6.0 * m.Trait(Frequency_Offset) + m.Scatter(Frequency, Averaged(m, 0.02));
}

Fields Error_Vector(Meas_Cycle& m) {
  const bool dsss = m.Dsss();
  std::vector<int> decimals(dsss ? 9 : 6, 3);
  return Once(m, m.Analysed(), decimals, [&] {
    Meas_Analysis::Evm_Summary evm{};
    Meas_Analysis::Chip_Quality chips{};
    if (dsss) {
      chips = Meas_Analysis::Dsss_Quality(m.Constellation(), m.Signal().modulation);
      evm = chips.evm;
    } else {
      evm = Meas_Analysis::Ofdm_Evm(m.Evm_Per_Symbol(Statistic::Mean), m.Evm_Per_Symbol(Statistic::High),
                                    m.Evm_Per_Symbol(Statistic::Low));
    }
    const double scale = 1 + m.Scatter(Evm_Scale, Averaged(m, 0.01));
    std::vector<double> values{evm.average_pct * scale, evm.maximum_pct * scale, evm.minimum_pct * scale};
    for (int i = 0; i < 3; ++i) values.push_back(Meas_Analysis::Percent_To_Db(values[static_cast<std::size_t>(i)]));
    if (dsss) values.insert(values.end(), {Leakage_Db(m, 0), chips.phase_error_deg * scale, chips.magnitude_error_pct * scale});
    return values;
  });
}

Fields Frequency_Error(Meas_Cycle& m) {
  return Once(m, m.Analysed(), {1, 3}, [&] {
    const double ppm = Frequency_Error_Ppm(m);
    return std::vector{ppm * m.Setup().channel_mhz, ppm};
  });
}

// Symbol clock (OFDM, 20 or 40 MHz sampling) and chip clock (DSSS, 11 MHz) come from
// the same crystal as the carrier, so their error follows the frequency error.
Fields Clock_Error(Meas_Cycle& m, bool for_dsss, int too_short_flag) {
  const bool valid = m.Dsss() == for_dsss && m.Analysed() && !m.Setup().status_flags[static_cast<std::size_t>(too_short_flag)];
  return Once(m, valid, {2, 3}, [&] {
    const double ppm = Frequency_Error_Ppm(m) + 0.3 * m.Trait(Clock_Offset) + m.Scatter(Clock, Averaged(m, 0.03));
    const double clock_mhz = for_dsss ? 11.0 : m.Signal().signal_type == 2 ? 40.0 : 20.0;
    return std::vector{ppm * clock_mhz, ppm};
  });
}

Fields Symbol_Clock(Meas_Cycle& m) { return Clock_Error(m, false, Status_Flag::Too_Short_For_Analysis); }
Fields Chip_Clock(Meas_Cycle& m) { return Clock_Error(m, true, Status_Flag::Too_Few_Chips); }

Fields Carrier_Leakage(Meas_Cycle& m) {
  return Once(m, !m.Dsss() && m.Analysed(), {2}, [&] { return std::vector{Leakage_Db(m, 0) + m.Scatter(Offset, 0.2)}; });
}

// ---- Flatness ---------------------------------------------------------------------------

bool Flatness_Applies(const Meas_Cycle& m) { return !m.Dsss() && m.Analysed() && !m.Setup().all_invalid; }

std::vector<std::pair<int, int>> Flatness_Failures(Meas_Cycle& m) {
  return Meas_Analysis::Flatness_Failures(m.Flatness(Statistic::Mean), m.Flatness(Statistic::High),
                                          m.Flatness(Statistic::Low), m.Signal().signal_type,
                                          m.Setup().flatness_limits, m.Setup().averages);
}

Fields Flatness_Verdict(Meas_Cycle& m) {
  if (!Flatness_Applies(m)) return {"1", "FALSE", "N/A"};
  return {"1", "TRUE", Flatness_Failures(m).empty() ? "PASS" : "FAIL"};
}

// Channel, flag, count, then (sub-carrier index, failures) per failing sub-carrier.
Fields Flatness_Errors(Meas_Cycle& m) {
  if (!Flatness_Applies(m)) return {"1", "FALSE", "0"};
  const auto failures = Flatness_Failures(m);
  Fields fields{"1", "TRUE", std::to_string(failures.size())};
  for (const auto& [carrier, count] : failures) {
    fields.push_back(std::to_string(carrier));
    fields.push_back(std::to_string(count));
  }
  return fields;
}

// Layouts after the code (g1, g2: the gate's "TRUE"/"FALSE"):
//   PP, CP, CF, PD, SD, CS   1, g1, value, g2, value
//   AP                       1, g1, average, maximum, minimum, g2, average, maximum, minimum
//   TT                       1, g1, rise, fall, g2, rise, fall (seconds)
//   SM                       1, g1, PASS|FAIL|INV, g2, PASS|FAIL|INV
//   OB                       1, g1, width, lower edge, upper edge, g2, ... (MHz)
//   MS                       1, g1, L2, L1, U1, U2, g2, L2, L1, U1, U2
//   MSX                      1, 8, g1, (MHz, dB) for L4..U4, g2, (MHz, dB) for L4..U4
//   EV                       1, flag, average %, maximum %, minimum %, the same in dB
//                            [DSSS: IQ offset dB, phase error degrees, magnitude error %]
//   FT, SC, CC               1, flag, Hz, ppm
//   CL                       1, flag, IQ offset dB
//   SF                       1, applicable, PASS|FAIL|N/A
//   FE                       1, flag, n, n × (sub-carrier index, failures)
using Group = Fields (*)(Meas_Cycle&);

const std::map<std::string, Group>& Groups() {
  static const std::map<std::string, Group> groups = {
      {"PP", Peak_Power},       {"AP", Average_Power},      {"CP", Crest_Factor},
      {"CF", Crest_Factor},     {"PD", Power_Deviation},    {"TT", Ramp_Times},
      {"CS", Carrier_Suppression}, {"SM", Mask_Verdict},    {"OB", Occupied_Bandwidth},
      {"SD", Spectral_Density}, {"MS", Mask_Segments},      {"MSX", Mask_Segments_Extended},
      {"EV", Error_Vector},     {"SC", Symbol_Clock},       {"CC", Chip_Clock},
      {"CL", Carrier_Leakage},  {"FT", Frequency_Error},    {"SF", Flatness_Verdict},
      {"FE", Flatness_Errors},
  };
  return groups;
}

}  // namespace

bool Is_Result_Group(const std::string& code) { return Groups().count(code) > 0; }

std::optional<std::vector<std::string>> Group_Fields(const std::string& code, Meas_Cycle& cycle) {
  const auto group = Groups().find(code);
  if (group == Groups().end()) return std::nullopt;
  return group->second(cycle);
}
