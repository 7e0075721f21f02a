// The transmitter measurement query as the controller sees it: the result groups in
// the order asked with the lengths it steps by, "Inv" where the signal or the gate
// does not allow a result, values that agree with the traces served, the status
// flags that follow the measurement, and the measurement faults.
#include "Sim_Bench.h"

#include "simulator/model/Sim_Rx_Meas.h"
#include "simulator/server/Simulator_Options.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Prefixed to every measurement query, so each query starts with cleared status and the same event
// and service request enables.
const std::string Query_Prefix = "*CLS;*ESE 57;*SRE 49;";
// The order the groups must come back in. The first parameterised test joins the reply's codes and
// compares them with this text.
const std::string All_Groups = "PP,AP,CP,CF,PD,TT,CS,SM,OB,SD,MS,MSX,EV,SC,CC,CL,FT,SF,FE";

using Group = std::vector<std::string>;  // from the code on
using Groups = std::map<std::string, Group>;

// The whole text must be a number. Trailing characters fail the test but still return the parsed
// value, and a text with no leading number, such as "Inv", makes std::stod throw.
double Number(const std::string& text) {
  std::size_t used = 0;
  const double value = std::stod(text, &used);
  EXPECT_EQ(used, text.size()) << text;
  return value;
}

// Steps through the reply by group length, as the controller's decoder does.
std::size_t Group_Length(const std::vector<std::string>& fields, std::size_t at, bool dsss) {
  // These fixed lengths count the group code and the channel field. EV and FE are sized below
  // because their length depends on the signal or on the reply itself.
  static const std::map<std::string, std::size_t> lengths = {
      {"PP", 6}, {"AP", 10}, {"CP", 6}, {"CF", 6}, {"PD", 6}, {"TT", 8},  {"CS", 6},  {"SM", 6}, {"OB", 10},
      {"MS", 12}, {"MSX", 37}, {"SC", 5}, {"CC", 5}, {"CL", 4}, {"FT", 5}, {"SF", 4}, {"SD", 6}};
  const std::string& code = fields[at];
  // DSSS adds three fields to EV: 12 against 9 for OFDM.
  if (code == "EV") return dsss ? 12 : 9;
  // FE carries its pair count in field 3, then two fields per pair. A count of 3 gives 4 + 6 = 10
  // fields; a reply cut before the count gives 4.
  if (code == "FE") return at + 3 < fields.size() ? 4 + 2 * static_cast<std::size_t>(Number(fields[at + 3])) : 4;
  const auto found = lengths.find(code);
  // An unknown code gives 0, which Measure_In_Order reports as a bad group.
  return found == lengths.end() ? 0 : found->second;
}

// Validity flag positions of each group (per gate, or once).
std::vector<std::size_t> Flag_Offsets(const std::string& code) {
  // Two offsets mean one flag per gate, gate 1 first, each ahead of its gate's values; for AP that
  // puts gate 2's flag at 6 and its values at 7 to 9. A single offset means the group is judged
  // once.
  if (code == "AP" || code == "OB") return {2, 6};
  if (code == "TT") return {2, 5};
  if (code == "MS") return {2, 7};
  if (code == "MSX") return {3, 20};
  if (code == "EV" || code == "SC" || code == "CC" || code == "CL" || code == "FT" || code == "SF" || code == "FE")
    return {2};
  // The default fits the six-field groups (code, channel, gate 1 flag and value, gate 2 flag and
  // value), so PP's gate 2 result sits at 5.
  return {2, 4};
}

void Configure(Sim_Bench& bench, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    // The *OPC after the setting lets *ESR? show whether the setting was taken. Any added error
    // bit makes the read differ from "1", and the failure names the setting.
    bench.Send("*CLS;*ESE 57;*SRE 48;MEASCFG 1," + item + ";*OPC");
    ASSERT_EQ(bench.Query("*ESR?"), "1") << item;
  }
}

// Groups in the order received; fails the test unless the lengths add up exactly.
std::vector<std::pair<std::string, Group>> Measure_In_Order(Sim_Bench& bench, const std::string& groups, bool dsss) {
  // The whole reply is split into fields once, then walked group by group.
  const std::vector<std::string> fields = Fields(bench.Query(Query_Prefix + "MEASCFG? 1,MEAS," + groups));
  std::vector<std::pair<std::string, Group>> result;
  // Each step reads the group code at at and moves on by that group's length, so one wrong length
  // misreads every later group.
  for (std::size_t at = 0; at < fields.size();) {
    const std::size_t length = Group_Length(fields, at, dsss);
    // Stopping on a zero length or on a group running past the reply avoids reading beyond the
    // fields and treating values as codes.
    if (length == 0 || at + length > fields.size()) {
      ADD_FAILURE() << "bad group at field " << at << ": " << fields[at];
      break;
    }
    // Each group keeps its code at index 0, so every offset used in the tests counts from the
    // code.
    result.emplace_back(fields[at], Group(fields.begin() + static_cast<long>(at), fields.begin() + static_cast<long>(at + length)));
    at += length;
  }
  return result;
}

// Groups are keyed by code for lookup. The order is lost, and a repeated code keeps only its last
// group.
Groups Measure(Sim_Bench& bench, const std::string& groups, bool dsss) {
  Groups result;
  for (auto& [code, group] : Measure_In_Order(bench, groups, dsss)) result[code] = group;
  return result;
}

std::vector<float> Ascii_Trace(Sim_Bench& bench, const std::string& name, const std::string& kind) {
  const std::vector<std::string> fields = Fields(bench.Query(Query_Prefix + "MEASCFG? 1,RDPROF," + name + "," + kind + ",ASCII"));
  std::vector<float> values;
  // The first seven fields are the trace header, so the values start at field 7.
  for (std::size_t i = 7; i < fields.size(); ++i) values.push_back(static_cast<float>(Number(fields[i])));
  return values;
}

char Status_Flag(Sim_Bench& bench, std::size_t position) {
  const std::vector<std::string> fields = Fields(bench.Query(Query_Prefix + "MEASCFG? 1,STATUS"));
  // A short reply gives '?', which never matches an expected '0' or '1'.
  return fields.size() > 2 && fields[2].size() > position ? fields[2][position] : '?';
}

// ---- Every group for every kind of signal ---------------------------------------------------

struct Signal_Case {
  // Also used as the test name suffix by the instantiation's name generator.
  const char* name;
  std::vector<std::string> setup;
  bool dsss;
  std::set<std::string> invalid;  // groups whose every flag must be "FALSE"
};

class Meas_Signal : public ::testing::TestWithParam<Signal_Case> {};

TEST_P(Meas_Signal, AnswersEveryGroupInOrderWithInvWhereTheSignalHasNoResult) {
  Sim_Bench bench;
  const Signal_Case& signal = GetParam();
  Configure(bench, signal.setup);
  const auto groups = Measure_In_Order(bench, All_Groups, signal.dsss);

  std::string order;
  // Joined with commas in the same format as All_Groups, so one comparison checks both order and
  // completeness.
  for (const auto& [code, group] : groups) order += (order.empty() ? "" : ",") + code;
  // ASSERT rather than EXPECT, because the checks below index fixed offsets that only hold once
  // every group is present.
  ASSERT_EQ(order, All_Groups);
  for (const auto& [code, group] : groups) {
    // Field 1 of every group is the measurement channel, which is 1 for every query here.
    EXPECT_EQ(group[1], "1") << code << ": measurement channel";
    const bool invalid = signal.invalid.count(code) > 0;
    for (std::size_t offset : Flag_Offsets(code))
      EXPECT_EQ(group[offset], invalid ? "FALSE" : "TRUE") << code << " flag at +" << offset;
  }
}

TEST_P(Meas_Signal, ValidResultsArePlausible) {
  Sim_Bench bench;
  const Signal_Case& signal = GetParam();
  Configure(bench, signal.setup);
  Groups g = Measure(bench, All_Groups, signal.dsss);
  // The failure message names the group, offset and value, so a range miss points at its field.
  auto in = [](const Group& group, std::size_t at, double low, double high) {
    const double value = Number(group[at]);
    EXPECT_TRUE(value >= low && value <= high) << group[0] << "+" << at << " = " << value;
  };
  // Gate 2 lies inside the burst at power-on.
  in(g["PP"], 5, 9, 25);
  in(g["AP"], 7, 8.5, 11.5);
  // The maximum (field 8) and minimum (field 9) of gate 2 must bracket its average at field 7.
  EXPECT_GE(Number(g["AP"][8]), Number(g["AP"][7])) << "maximum over average";
  EXPECT_LE(Number(g["AP"][9]), Number(g["AP"][7])) << "minimum under average";
  in(g["CP"], 5, signal.dsss ? 0.3 : 3, signal.dsss ? 4 : 12);
  in(g["TT"], 6, 0.2e-6, 3e-6);
  in(g["TT"], 7, 0.2e-6, 3e-6);
  in(g["PD"], 5, signal.dsss ? 0.5 : 6, signal.dsss ? 6 : 10);
  // Signals whose SM group is invalid, such as OfdmAck, skip the mask, bandwidth, density and
  // margin checks.
  if (!signal.invalid.count("SM")) {
    EXPECT_EQ(g["SM"][3], "PASS");
    in(g["OB"], 3, 12, 40);
    // Occupied bandwidth at 3 must equal the upper edge at 5 minus the lower edge at 4, within
    // 0.002.
    EXPECT_NEAR(Number(g["OB"][3]), Number(g["OB"][5]) - Number(g["OB"][4]), 0.002) << "width between its edges";
    in(g["SD"], 3, -10, 10);
    for (std::size_t at = 3; at <= 6; ++at) in(g["MS"], at, signal.dsss ? -70 : -25, signal.dsss ? -25 : -3);
  }
  if (!signal.invalid.count("EV")) {
    in(g["EV"], 3, 0.5, 12);
    EXPECT_GE(Number(g["EV"][4]), Number(g["EV"][3]));
    EXPECT_LE(Number(g["EV"][5]), Number(g["EV"][3]));
    // Field 6 is field 3's EVM percentage in dB: 2 % gives 20·log10(0.02) ≈ -33.98 dB.
    EXPECT_NEAR(Number(g["EV"][6]), 20 * std::log10(Number(g["EV"][3]) / 100), 0.01) << "dB of the same EVM";
    in(g["FT"], 4, -10, 10);
    // Frequency error in Hz divided by the same error in ppm gives the channel centre in MHz:
    // 24370 Hz at 10 ppm gives 2437 MHz.
    const double channel_mhz = Number(g["FT"][3]) / Number(g["FT"][4]);
    EXPECT_TRUE(channel_mhz > 2420 && channel_mhz < 2450) << "Hz per ppm is the channel centre in MHz: " << channel_mhz;
  }
}

// Every group not listed in a case must flag TRUE. Adding a group to All_Groups therefore needs
// its validity settled for each case here.
INSTANTIATE_TEST_SUITE_P(
    Signals, Meas_Signal,
    ::testing::Values(
        Signal_Case{"OfdmData", {"WLANSTD,G"}, false, {"CS", "CC"}},
        // Enough chips in the default capture for the chip clock error.
        Signal_Case{"DsssData", {"WLANSTD,B", "EVMCFG,CHIPCLK,3300"}, true, {"SC", "CL", "SF", "FE"}},
        Signal_Case{"Ht20", {"WLANSTD,N"}, false, {"CS", "CC"}},
        Signal_Case{"Ht40", {"WLANSTD,N", "NCONFIG,PPDUTYPE,40MHZ"}, false, {"CS", "CC"}},
        Signal_Case{"DsssAck", {"WLANSTD,B", "FRAMETYPE,ACK"}, true, {"EV", "SC", "CC", "CL", "FT", "SF", "FE"}},
        Signal_Case{"OfdmAck",
                    {"WLANSTD,G", "FRAMETYPE,ACK"},
                    false,
                    {"CS", "SM", "OB", "SD", "MS", "MSX", "EV", "SC", "CC", "CL", "FT", "SF", "FE"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Agreement with the traces ------------------------------------------------------------

struct Trace_Case {
  const char* name;
  std::vector<std::string> setup;
  bool dsss;
};

class Meas_Traces : public ::testing::TestWithParam<Trace_Case> {};

TEST_P(Meas_Traces, ResultsAgreeWithTheTracesServed) {
  Sim_Bench bench;
  const Trace_Case& signal = GetParam();
  Configure(bench, signal.setup);
  Groups g = Measure(bench, "PP,AP,CP,PD,SD,OB,EV", signal.dsss);

  // Gate 2 at power-on: 0.15 ms after the capture start for 0.1 ms.
  const std::vector<float> power = Ascii_Trace(bench, "POWER", "MEAN");
  const std::vector<float> high = Ascii_Trace(bench, "POWER", "HIGH");
  // At 3400 samples, the loop below spreads the trace over 0.5 ms.
  ASSERT_EQ(power.size(), 3400u);
  double sum = 0;
  int count = 0;
  float peak = -1000;
  float highest = -1000;
  for (std::size_t i = 0; i < power.size(); ++i) {
    // Index 3399 maps to 0.5 ms. The gate keeps indices 1020 to 1699 (680 samples): 1019 gives
    // 0.14990 ms and 1700 gives 0.25007 ms.
    const double offset_ms = 0.5 * static_cast<double>(i) / 3399;
    if (offset_ms < 0.15 || offset_ms > 0.25) continue;
    // Power is summed in linear units and converted back to dB after the loop. Averaging the dB
    // values directly would give a lower figure for a trace that varies.
    sum += std::pow(10.0, power[i] / 10);
    ++count;
    highest = std::max(highest, power[i]);
    // The peak comes from the HIGH trace, while the highest average comes from the MEAN trace.
    peak = std::max(peak, high[i]);
  }
  const double average = 10 * std::log10(sum / count);
  EXPECT_NEAR(Number(g["AP"][7]), average, 0.2);
  EXPECT_NEAR(Number(g["AP"][8]), highest, 0.2);
  EXPECT_NEAR(Number(g["PP"][5]), peak, 0.2);
  // Crest factor is peak minus average in dB, checked against the reply's own PP and AP values.
  EXPECT_NEAR(Number(g["CP"][5]), Number(g["PP"][5]) - Number(g["AP"][7]), 0.1);

  const std::vector<float> spectrum = Ascii_Trace(bench, "SPECTRUM2", "MEAN");
  // The 10 dB is 10·log10 of 1 MHz over 100 kHz, which scales the trace's 100 kHz peak to a 1 MHz
  // density.
  EXPECT_NEAR(Number(g["SD"][5]), *std::ranges::max_element(spectrum) + 10, 0.2) << "100 kHz peak as dBm/MHz";

  const std::vector<float> ccdf = Ascii_Trace(bench, "CCDF2", "MEAN");
  // Each CCDF index stands for 0.01 dB, so the first index at or below 0.1 % gives the PD value:
  // index 800 means 8.00 dB.
  const auto at = std::ranges::find_if(ccdf, [](float percent) { return percent <= 0.1f; });
  EXPECT_NEAR(Number(g["PD"][5]), 0.01 * static_cast<double>(at - ccdf.begin()), 0.1) << "0.1 % crossing";

  // Only OFDM has its EVM-over-time trace checked here; DSSS skips these two checks.
  if (!signal.dsss) {
    const std::vector<float> mean = Ascii_Trace(bench, "EVMTIME", "MEAN");
    const std::vector<float> worst = Ascii_Trace(bench, "EVMTIME", "HIGH");
    double squares = 0;
    // The EV average is checked as the RMS of the trace values, not their plain mean.
    for (float v : mean) squares += v * v;
    EXPECT_NEAR(Number(g["EV"][3]), std::sqrt(squares / static_cast<double>(mean.size())), 0.05);
    EXPECT_NEAR(Number(g["EV"][4]), *std::ranges::max_element(worst), 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, Meas_Traces,
                         ::testing::Values(Trace_Case{"Ofdm", {"WLANSTD,G"}, false},
                                           Trace_Case{"Dsss", {"WLANSTD,B"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Gates --------------------------------------------------------------------------------

struct Gate_Case {
  const char* name;
  const char* gate2;  // start and length after the capture start, seconds
  std::set<std::string> invalid_in_gate2;
  // The range the gate 2 average power must fall in. It is unused when AP is invalid in gate 2.
  double average_low;
  double average_high;
  // The expected status character at position 5, the spectral data error.
  char spectral_error;
};

class Meas_Gate : public ::testing::TestWithParam<Gate_Case> {};

TEST_P(Meas_Gate, Gate2DecidesItsOwnResultsOnly) {
  Sim_Bench bench;
  const Gate_Case& gate = GetParam();
  Configure(bench, {std::string("GATE,2,") + gate.gate2});
  // Gate 2 is the only setting changed, so gate 1 results act as the control.
  const Groups g = Measure(bench, "PP,AP,CP,PD,TT,SM,OB,SD,MS", false);

  for (const auto& [code, group] : g) {
    const std::vector<std::size_t> flags = Flag_Offsets(code);
    // Gate 1 keeps its default, so its flag must stay TRUE whatever gate 2 does.
    EXPECT_EQ(group[flags[0]], "TRUE") << code << " gate 1 keeps its results";
    EXPECT_EQ(group[flags[1]], gate.invalid_in_gate2.count(code) ? "FALSE" : "TRUE") << code << " gate 2";
  }
  if (!gate.invalid_in_gate2.count("AP")) {
    const double average = Number(g.at("AP")[7]);
    EXPECT_TRUE(average >= gate.average_low && average <= gate.average_high) << average;
  }
  EXPECT_EQ(Status_Flag(bench, 5), gate.spectral_error) << "spectral data error";
}

// Each gate is a start and a length in seconds. Narrowing it to 30 µs drops the spectrum groups,
// and 5 µs drops PD as well; an empty gate or one past the capture loses all nine groups.
INSTANTIATE_TEST_SUITE_P(
    Gates, Meas_Gate,
    ::testing::Values(Gate_Case{"InsideBurst", "0.00015,0.0001", {}, 9, 11, '0'},
                      Gate_Case{"BeforeBurst", "0.00001,0.00005", {"TT"}, -70, -40, '0'},
                      Gate_Case{"OverRisingEdge", "0.00008,0.00005", {}, 7, 10.5, '0'},
                      Gate_Case{"TooNarrowForSpectrum", "0.00015,0.00003", {"SM", "OB", "SD", "MS"}, 8, 12, '1'},
                      Gate_Case{"TooNarrowForCcdf", "0.00015,0.000005", {"PD", "SM", "OB", "SD", "MS"}, 7, 13, '1'},
                      Gate_Case{"Empty", "0.00015,0", {"PP", "AP", "CP", "PD", "SM", "OB", "SD", "MS", "TT"}, 0, 0, '1'},
                      Gate_Case{"PastCapture", "0.0055,0.0002", {"PP", "AP", "CP", "PD", "TT", "SM", "OB", "SD", "MS"}, 0, 0, '1'}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Status flags -------------------------------------------------------------------------------

struct Status_Case {
  const char* name;
  std::vector<std::string> setup;
  const char* flags;  // positions 2..13 of the status after the measurement
  std::set<std::string> invalid;
};

class Meas_Status : public ::testing::TestWithParam<Status_Case> {};

TEST_P(Meas_Status, StatusFollowsTheMeasurement) {
  Sim_Bench bench;
  const Status_Case& status = GetParam();
  Configure(bench, status.setup);
  // The standard decides which groups exist: CC only for DSSS, and SC, CL and SF only for OFDM.
  const bool dsss = bench.Query("MEASCFG? 1,WLANSTD") == "MEASCFG 1,WLANSTD,B";
  const Groups g = Measure(bench, dsss ? "TT,EV,FT,CC" : "TT,EV,FT,SC,CL,SF", dsss);

  const std::vector<std::string> fields = Fields(bench.Query(Query_Prefix + "MEASCFG? 1,STATUS"));
  ASSERT_EQ(fields.size(), 3u);
  // Positions 0 and 1 are left out of this comparison; the connected-DUT test below covers
  // position 1.
  EXPECT_EQ(fields[2].substr(2), status.flags);
  // Field 2 holds each group's first flag.
  for (const auto& [code, group] : g)
    EXPECT_EQ(group[2], status.invalid.count(code) ? "FALSE" : "TRUE") << code;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, Meas_Status,
    ::testing::Values(
        Status_Case{"AutoRange", {}, "000000000000", {}},
        // 10 dBm into the -60..-18 dBm range.
        Status_Case{"OverRange", {"RANGE,3"}, "100000000000", {}},
        // 15 dB of transmit path loss leaves -5 dBm for the 0..30 dBm range.
        Status_Case{"UnderRange", {"PATHSTATE,ON", "PATHADD,6,15,TX", "RANGE,1"}, "010000000000", {}},
        Status_Case{"BurstLostBelowRange", {"PATHSTATE,ON", "PATHADD,6,40,TX", "RANGE,1"}, "010001000000",
                    {"TT", "EV", "FT", "SC", "CL", "SF"}},
        Status_Case{"BurstOutsideCapture", {"PRETRG,-0.001"}, "000001000000", {"TT", "EV", "FT", "SC", "CL", "SF"}},
        Status_Case{"TooFewChipsForChipClock", {"WLANSTD,B"}, "000000000100", {"CC"}},
        Status_Case{"TooShortForSymbolClock", {"EVMCFG,SYMCLK,500"}, "000000000001", {"SC"}},
        Status_Case{"TooShortForManualAnalysis", {"EVMCFG,MODE,MANUAL", "EVMCFG,EVMSYM,500"}, "000000001000",
                    {"EV", "FT", "SC", "CL", "SF"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Meas_Status_Link, MeasurementKeepsTheDutConnectedFlag) {
  Sim_Bench bench;
  // Position 1 is set before the measurement. RANGE,3 then makes the measurement set the
  // over-range flag at position 2, as in the OverRange case, so the result shows both flags.
  ASSERT_TRUE(bench.instrument.Force_Setting("STATUS", {"01000000000000"}));
  Configure(bench, {"RANGE,3"});
  Measure(bench, "PP", false);
  EXPECT_EQ(bench.Query("MEASCFG? 1,STATUS"), "STATUS,1,01100000000000");
}

// ---- Verdicts -----------------------------------------------------------------------------------

TEST(Meas_Verdict, TightLimitsFailTheMaskAndTheFlatness) {
  Sim_Bench bench;
  // SMLIM sets the two mask limits to -60.0 and -30.0, tight enough for the DSSS mask to fail.
  Configure(bench, {"WLANSTD,B", "SMSEL,2", "SMLIM,2,-60.0,-30.0"});
  Groups dsss = Measure(bench, "SM,MS", true);
  EXPECT_EQ(dsss["SM"][3], "FAIL");
  EXPECT_GT(Number(dsss["MS"][3]), -60) << "L2 above the outer limit";

  Configure(bench, {"WLANSTD,G", "SFMASK,0.1,-4.0,-2.0"});
  Groups ofdm = Measure(bench, "SF,FE", false);
  EXPECT_EQ(ofdm["SF"][3], "FAIL");
  const Group& errors = ofdm["FE"];
  // FE field 3 holds the number of pairs that follow; each pair is a carrier and a value of at
  // least 1.
  const auto count = static_cast<std::size_t>(Number(errors[3]));
  ASSERT_GT(count, 0u);
  for (std::size_t pair = 0; pair < count; ++pair) {
    const double carrier = Number(errors[4 + 2 * pair]);
    // Carriers lie within ±26 and are never 0.
    EXPECT_TRUE(carrier >= -26 && carrier <= 26 && carrier != 0) << carrier;
    EXPECT_GE(Number(errors[5 + 2 * pair]), 1);
  }
}

// ---- Reply delivery, cycles and faults ---------------------------------------------------------------

TEST(Meas_Reply, ComesWithMessageAvailableServiceRequestAfterTheReplyDelay) {
  Sim_Bench bench;
  // The reply waits 300 ms of bench time, so at 299 ms there is neither a request nor data.
  bench.instrument.Faults().reply_delay_ms = 300;
  bench.Send(Query_Prefix + "MEASCFG? 1,MEAS,PP,AP");
  bench.now_ms += 299;
  EXPECT_FALSE(bench.Srq());
  EXPECT_TRUE(bench.Nothing_To_Read());
  bench.now_ms += 1;
  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Poll() & 0x50, 0x50) << "message available with request service";
  EXPECT_EQ(Fields(bench.Reply()).at(0), "PP");
}

TEST(Meas_Reply, WithoutGroupsTheReplyIsAnEmptyLine) {
  Sim_Bench bench;
  // A query without groups still gets a reply: an empty line, not silence.
  EXPECT_EQ(bench.Query(Query_Prefix + "MEASCFG? 1,MEAS"), "");
}

TEST(Meas_Reply, UnknownGroupIsAnExecutionErrorWithoutReply) {
  Sim_Bench bench;
  bench.Send(Query_Prefix + "MEASCFG? 1,MEAS,PP,XX");
  EXPECT_TRUE(bench.Nothing_To_Read());
  // 16 is the execution error named by the test name. The valid PP group gets no partial reply
  // either.
  EXPECT_EQ(bench.Query("*ESR?"), "16");
}

TEST(Meas_Reply, CyclesScatterSlightlyAndRepeatFromPowerOn) {
  // Two fresh benches run the same cycles, so equal replies per cycle show that the scatter
  // repeats from power-on.
  Sim_Bench first;
  Sim_Bench second;
  std::vector<std::string> averages;
  for (int cycle = 0; cycle < 4; ++cycle) {
    const Groups a = Measure(first, "AP,EV", false);
    const Groups b = Measure(second, "AP,EV", false);
    EXPECT_EQ(a.at("AP"), b.at("AP")) << "same seed, same cycle";
    EXPECT_EQ(a.at("EV"), b.at("EV"));
    averages.push_back(a.at("AP")[7]);
  }
  // At least two of the four averages must differ, yet each stays within 0.3 of the first.
  EXPECT_GT(std::set<std::string>(averages.begin(), averages.end()).size(), 1u) << "cycles differ";
  for (const std::string& average : averages) EXPECT_NEAR(Number(average), Number(averages[0]), 0.3);
}

TEST(Meas_Fault, InvalidGroupsFlagEveryResultNotValid) {
  Sim_Bench bench;
  // Every flag offset is checked, covering both gates and the groups judged once.
  bench.instrument.Faults().meas_invalid = true;
  for (const auto& [code, group] : Measure_In_Order(bench, All_Groups, false))
    for (std::size_t offset : Flag_Offsets(code)) EXPECT_EQ(group[offset], "FALSE") << code;
}

TEST(Meas_Fault, MeasurementThatNeverCompletesNeverAnswers) {
  Sim_Bench bench;
  bench.instrument.Faults().meas_never_reply = true;
  bench.Send(Query_Prefix + "MEASCFG? 1,MEAS,PP");
  // Two minutes of bench time pass without a reply or a service request.
  bench.now_ms += 120000;
  EXPECT_TRUE(bench.Nothing_To_Read());
  EXPECT_FALSE(bench.Srq());
  // The pending measurement must not block other queries.
  EXPECT_EQ(bench.Query("MEASCFG? 1,WLANSTD"), "MEASCFG 1,WLANSTD,G") << "other queries are still answered";
}

TEST(Meas_Fault, AbortedMeasurementRaisesError2004InsteadOfAReply) {
  Sim_Bench bench;
  bench.instrument.Faults().meas_aborted = true;
  bench.Send(Query_Prefix + "MEASCFG? 1,MEAS,PP");
  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Poll() & 0x30, 0x20) << "an event, no message";
  EXPECT_TRUE(bench.Nothing_To_Read());
  EXPECT_EQ(bench.Query("*ESR?"), "8") << "device-dependent error";
  // The aborted measurement's code 2004 heads the measurement error list.
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,ERRLST")).at(2).substr(0, 8), "20040000");
}

TEST(Meas_Fault, ForcedAnalysisFailureInvalidatesTheAnalysisOnly) {
  Sim_Bench bench;
  // The value 8 matches the status position read below, which turns '1'. PP, outside the analysis,
  // stays valid.
  bench.instrument.Faults().analysis_failure = 8;
  const Groups g = Measure(bench, "PP,EV", false);
  EXPECT_EQ(g.at("PP")[2], "TRUE");
  EXPECT_EQ(g.at("EV")[2], "FALSE");
  EXPECT_EQ(Status_Flag(bench, 8), '1') << "no training sync";
}

TEST(Meas_Options, MeasurementFaultsFromTheCommandLine) {
  Simulator_Options options;
  std::string error;
  ASSERT_TRUE(Parse_Simulator_Options({"--meas-invalid", "--meas-timeout", "--meas-aborted", "--analysis-failure", "12"},
                                      &options, &error))
      << error;
  const Fault_Options& faults = options.instrument.faults;
  EXPECT_TRUE(faults.meas_invalid && faults.meas_never_reply && faults.meas_aborted);
  EXPECT_EQ(faults.analysis_failure, 12);
  // 6, 14 and a non-number are refused, while 12 was accepted above.
  for (const char* bad : {"6", "14", "x"})
    EXPECT_FALSE(Parse_Simulator_Options({"--analysis-failure", bad}, &options, &error)) << bad;
}

}  // namespace

// The external DUT radio's burst reaches the DUT through the instrument's output:
// the waterfall of the radio's rate decides how much arrives, a muted output nothing.
TEST(Meas_Radio_Burst, DutReceivesWhatTheLevelAllows) {
  const Sim_Rx::Radio_Burst burst{1000, 1200, 7, 1};  // 64-QAM 20 MHz: 50 % near -70 dBm
  // At -40 all 1000 arrive and at -100 none do. A muted output (third argument true) delivers none
  // whatever the level.
  EXPECT_EQ(Sim_Rx::Radio_Burst_Received(burst, -40.0, false, 1), 1000u);
  EXPECT_EQ(Sim_Rx::Radio_Burst_Received(burst, -100.0, false, 1), 0u);
  EXPECT_EQ(Sim_Rx::Radio_Burst_Received(burst, -40.0, true, 1), 0u);
  const std::uint32_t near = Sim_Rx::Radio_Burst_Received(burst, -70.0, false, 1);
  // Near the 50 % level, the count must lie between 300 and 700 of the 1000.
  EXPECT_GT(near, 300u);
  EXPECT_LT(near, 700u);
  // 40 MHz frames need about 3 dB more.
  EXPECT_LT(Sim_Rx::Radio_Burst_Received({1000, 1200, 7, 2}, -70.0, false, 1), near);
}
