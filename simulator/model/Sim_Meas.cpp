/*
 * Runs one transmitter measurement from the stored settings. Measure sends a lone receiver group
 * to Sim_Rx, rejects unknown group codes and applies the fault options. It then builds a
 * Meas_Setup from the settings, flags analysis failures in Check_Analysis and asks Meas_Cycle for
 * each group's fields. Each run that reaches Meas_Cycle or Sim_Rx advances cycle_, which is handed
 * on as the setup's cycle. The resulting flags are written back into the STATUS setting.
 */
#include "simulator/model/Sim_Meas.h"

#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Meas_Cycle.h"
#include "simulator/model/Sim_Parser.h"
#include "simulator/model/Sim_Rx_Meas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Chip_Rate_Mhz = 11.0;
// Below the input range by this much the burst is lost in the noise floor.
constexpr double Burst_Lost_Below_Range_Db = 25.0;

double Channel_Centre_Mhz(const Wlan::Frame& frame, long channel, const std::string& secondary) {
  // Example: 5 GHz channel 36 is 5180 MHz, 2.4 GHz channel 6 is 2437 MHz, and channel 14 is the
  // fixed 2484 MHz.
  double centre = frame.Is_5ghz() ? 5000.0 + 5.0 * channel : channel == 14 ? 2484.0 : 2407.0 + 5.0 * channel;
  // A 40 MHz frame sits between its primary and secondary channel.
  if (frame.Needs_Secondary()) centre += secondary == "-1" ? -10.0 : secondary == "+1" ? 10.0 : 0.0;
  return centre;
}

// Overlap of the burst (from the trigger) with the capture window, µs.
double Captured_Us(double burst_us, const Signal_Model::Signal_Setup& signal) {
  // The burst runs from 0 (the trigger) to burst_us. For example, a 500 µs burst with a capture
  // starting at 0.1 ms and 1 ms wide overlaps from 100 to 500, which is 400 µs.
  const double from = std::max(0.0, signal.capture_start_ms * 1000);
  const double to = std::min(burst_us, (signal.capture_start_ms + signal.capture_width_ms) * 1000);
  return std::max(0.0, to - from);
}

}  // namespace

Measurement_Unit::Measurement_Unit(Settings_Store& store, Instrument_Rules& rules, const Instrument_Options& options)
    : store_(store), rules_(rules), options_(options) {}

std::string Measurement_Unit::Value(const std::string& path, std::size_t index) const {
  const std::vector<std::string> values = store_.Values(path);
  // A missing path or index reads as an empty string, which Number turns into its fallback.
  return index < values.size() ? values[index] : std::string();
}

double Measurement_Unit::Number(const std::string& path, std::size_t index, double fallback) const {
  double value = 0;
  return Parse_Number(Value(path, index), &value) ? value : fallback;
}

Meas_Outcome Measurement_Unit::Measure(const std::vector<std::string>& groups) {
  // A receiver group asked alone goes to Sim_Rx, which gets the fault options and the cycle number
  // itself. Mixed with other groups, it is checked as an ordinary result group.
  if (groups.size() == 1 && Sim_Rx::Is_Rx_Type(Upper(groups[0]))) {
    Sim_Rx::Rx_Outcome outcome = Sim_Rx::Measure(Upper(groups[0]), store_, rules_, options_.faults, cycle_++);
    return {outcome.error, std::move(outcome.reply)};
  }
  std::vector<std::string> codes;
  for (const std::string& group : groups) {
    codes.push_back(Upper(group));
    // Any unknown code fails the whole request before the faults or the cycle counter are touched.
    if (!Is_Result_Group(codes.back())) return {Error_Code::Bad_Value, std::nullopt};
  }
  const Fault_Options& faults = options_.faults;
  if (faults.meas_aborted) return {Error_Code::Measurement_Aborted, std::nullopt};
  // The outcome is empty, with no error and no reply, so the measurement never answers.
  if (faults.meas_never_reply) return {};

  Meas_Setup setup = Setup_From_Settings();
  setup.cycle = cycle_++;
  setup.all_invalid = faults.meas_invalid;
  Check_Analysis(setup);
  // The fault sets its flag after Check_Analysis, so the computed flags cannot clear it; values
  // outside the flag range set nothing.
  if (faults.analysis_failure >= Status_Flag::Burst_Not_Found && faults.analysis_failure < Status_Flag::Count)
    setup.status_flags[static_cast<std::size_t>(faults.analysis_failure)] = true;

  Meas_Cycle cycle(setup);
  std::string reply;
  for (const std::string& code : codes) {
    reply += (reply.empty() ? "" : ",") + code;
    // A group that Meas_Cycle cannot answer contributes only its code.
    const std::vector<std::string> fields = Group_Fields(code, cycle).value_or(std::vector<std::string>{});
    for (const std::string& field : fields) reply += "," + field;
  }
  Update_Status(cycle.Setup(), cycle.spectral_error);
  return {0, reply};
}

Meas_Setup Measurement_Unit::Setup_From_Settings() const {
  Meas_Setup setup;
  setup.signal = rules_.Signal();
  const Wlan::Frame frame = rules_.Frame();
  setup.ack_frame = frame.ack_frame;
  // Gates are offsets from the start of the capture, in seconds.
  for (std::size_t g = 0; g < 2; ++g) {
    const std::string path = "GATE," + std::to_string(g + 1);
    // Example: a capture start of 0.2 ms and a gate start of 0.0001 s give a gate that opens at
    // 0.3 ms.
    const double start = setup.signal.capture_start_ms + Number(path, 0, 0) * 1000;
    setup.gates[g] = {start, start + Number(path, 1, 0) * 1000};
  }
  const long selection = std::lround(Number("SMSEL", 0, 1));
  const std::string limits = "SMLIM," + std::to_string(selection);
  // SMLIM,<selection> stores the outer limit first and the middle limit second. Mask_For takes the
  // middle limit, then the outer one, and uses them only for DSSS masks.
  setup.mask = Meas_Analysis::Mask_For(setup.signal, Number(limits, 1, -30), Number(limits, 0, -50));
  setup.obw_percent = Number("OBWPCT", 0, 99);
  setup.pd_percent = Number("PDPCT", 0, 0.1);
  for (std::size_t i = 0; i < setup.flatness_limits.size(); ++i)
    setup.flatness_limits[i] = Number("SFMASK", i, setup.flatness_limits[i]);
  setup.averages = static_cast<int>(std::lround(Number("NUMMEAS", 0, 1)));
  setup.channel_mhz = Channel_Centre_Mhz(frame, std::lround(Number("CHANNELNUM", 0, 6)), Value("CHANNELNUM", 1));
  return setup;
}

double Measurement_Unit::Input_Power_Dbm(double dut_power_dbm) const {
  if (Value("PATHSTATE") != "ON") return dut_power_dbm;
  std::string table;
  std::uint16_t error = 0;
  if (!rules_.Answer(Config_Group::Measurement, {"PATHTBL", "TX"}, &table, &error) || error) return dut_power_dbm;
  // "MEASCFG 1,PATHTBL,<count>,<channel>,<loss>,..."
  const std::vector<std::string> fields = Split(table, ',');
  // Channel and loss pairs start after the count. For example, "MEASCFG 1,PATHTBL,2,1,3.5,6,2.0"
  // on channel "6" turns 20 dBm into 18 dBm. Channels match as text, and an unmatched channel
  // means no loss.
  for (std::size_t i = 3; i + 1 < fields.size(); i += 2) {
    double loss = 0;
    if (fields[i] == Value("CHANNELNUM") && Parse_Number(fields[i + 1], &loss)) return dut_power_dbm - loss;
  }
  return dut_power_dbm;
}

void Measurement_Unit::Check_Analysis(Meas_Setup& setup) const {
  using namespace Status_Flag;
  auto& flags = setup.status_flags;
  const Signal_Model::Signal_Setup& signal = setup.signal;
  const Wlan::Frame frame = rules_.Frame();

  // Input range: a fixed range is judged on its own, automatic ranging on the span of all.
  auto ranges = Wlan::Input_Ranges(frame.Is_5ghz(), options_.ranges_per_channel, Value("RFOPT") == "LOWACP");
  long range = 0;
  // RANGE 1..n narrows the check to that one range. Any other value keeps every range, so only the
  // span from the lowest bound to the highest counts.
  if (Parse_Integer(Value("RANGE"), &range) && range >= 1 && range <= static_cast<long>(ranges.size()))
    ranges = {ranges[static_cast<std::size_t>(range - 1)]};
  const double input = Input_Power_Dbm(signal.burst_power_dbm);
  double lowest = 1e9;
  double highest = -1e9;
  for (const auto& [lower, upper] : ranges) {
    lowest = std::min(lowest, lower);
    highest = std::max(highest, upper);
  }
  flags[Over_Range] = input > highest;
  flags[Under_Range] = input < lowest;
  const bool burst_captured = signal.capture_start_ms < signal.burst_length_ms &&
                              signal.capture_start_ms + signal.capture_width_ms > 0;
  // The burst is lost when the input is 25 dB below the lowest range, or when the capture window
  // misses the burst, which lasts from 0 to burst_length_ms.
  flags[Burst_Not_Found] = input < lowest - Burst_Lost_Below_Range_Db || !burst_captured;

  // Analysis lengths against the packet: acknowledgements are not demodulated.
  if (frame.ack_frame) return;
  const double rate = Wlan::Rate_Mbps(frame);
  const double length = Number("PKTLEN", 0, 1000);
  const bool manual = Value("EVMCFG,MODE") == "MANUAL";
  // Without a known rate no length can be judged, so the length flags keep the values Meas_Setup
  // started with.
  if (rate <= 0) return;
  if (signal.dsss) {
    const bool short_preamble = Value(frame.Is_N() ? "NCONFIG,PREAMBLE" : "PREAMBLE") == "SHORT";
    // Example: 1000 bytes at 11 Mbps with the long preamble last 192 + 8000/11 ≈ 919 µs, which is
    // ≈ 10112 chips when fully captured. That is below the default 16500, so Too_Few_Chips is set.
    const double burst_us = (short_preamble ? 96.0 : 192.0) + length * 8 / rate;
    const double chips = Captured_Us(burst_us, signal) * Chip_Rate_Mhz;
    flags[Too_Few_Chips] = chips < Number("EVMCFG,CHIPCLK", 0, 16500);
    flags[Packet_Too_Short] = manual && Value("EVMCFG,EVMDSSS") == "USERDEF" && chips < Number("EVMCFG,EVMCHIP", 0, 1000);
  } else {
    const double symbol_us = frame.Is_HT() && frame.short_gi ? 3.6 : 4.0;
    // Service field, payload and tail bits fill whole symbols.
    const double symbols = std::ceil((16 + 8 * length + 6) / (rate * symbol_us));
    flags[Too_Short_For_Analysis] = symbols < Number("EVMCFG,SYMCLK", 0, 16);
    flags[Packet_Too_Short] = manual && symbols < Number("EVMCFG,EVMSYM", 0, 40);
  }
}

void Measurement_Unit::Update_Status(const Meas_Setup& setup, bool spectral_error) {
  // Positions 0, 1, 4 and 6 are not the measurement's (1 is the DUT link).
  std::string flags = Value("STATUS");
  flags.resize(Status_Flag::Count, '0');
  // Only these positions are rewritten; the others keep what the store held. A short stored string
  // is padded with '0' first.
  for (int k : {Status_Flag::Over_Range, Status_Flag::Under_Range, 7, 8, 9, 10, 11, 12, 13})
    flags[static_cast<std::size_t>(k)] = setup.status_flags[static_cast<std::size_t>(k)] ? '1' : '0';
  flags[Status_Flag::Spectral_Error] = spectral_error ? '1' : '0';
  store_.Force("STATUS", {flags});
}
