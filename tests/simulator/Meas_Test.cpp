// The transmitter measurement query as the controller sees it: the result groups in
// the order asked with the lengths it steps by, "Inv" where the signal or the gate
// does not allow a result, values that agree with the traces served, the status
// flags that follow the measurement, and the measurement faults.
#include "Sim_Bench.h"

#include "simulator/server/Simulator_Options.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

const std::string Query_Prefix = "*CLS;*ESE 57;*SRE 49;";
const std::string All_Groups = "PP,AP,CP,CF,PD,TT,CS,SM,OB,SD,MS,MSX,EV,SC,CC,CL,FT,SF,FE";

using Group = std::vector<std::string>;  // from the code on
using Groups = std::map<std::string, Group>;

double Number(const std::string& text) {
  std::size_t used = 0;
  const double value = std::stod(text, &used);
  EXPECT_EQ(used, text.size()) << text;
  return value;
}

// Steps through the reply by group length, as the controller's decoder does.
std::size_t Group_Length(const std::vector<std::string>& fields, std::size_t at, bool dsss) {
  static const std::map<std::string, std::size_t> lengths = {
      {"PP", 6}, {"AP", 10}, {"CP", 6}, {"CF", 6}, {"PD", 6}, {"TT", 8},  {"CS", 6},  {"SM", 6}, {"OB", 10},
      {"MS", 12}, {"MSX", 37}, {"SC", 5}, {"CC", 5}, {"CL", 4}, {"FT", 5}, {"SF", 4}, {"SD", 6}};
  const std::string& code = fields[at];
  if (code == "EV") return dsss ? 12 : 9;
  if (code == "FE") return at + 3 < fields.size() ? 4 + 2 * static_cast<std::size_t>(Number(fields[at + 3])) : 4;
  const auto found = lengths.find(code);
  return found == lengths.end() ? 0 : found->second;
}

// Validity flag positions of each group (per gate, or once).
std::vector<std::size_t> Flag_Offsets(const std::string& code) {
  if (code == "AP" || code == "OB") return {2, 6};
  if (code == "TT") return {2, 5};
  if (code == "MS") return {2, 7};
  if (code == "MSX") return {3, 20};
  if (code == "EV" || code == "SC" || code == "CC" || code == "CL" || code == "FT" || code == "SF" || code == "FE")
    return {2};
  return {2, 4};
}

void Configure(Sim_Bench& bench, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    bench.Send("*CLS;*ESE 57;*SRE 48;MEASCFG 1," + item + ";*OPC");
    ASSERT_EQ(bench.Query("*ESR?"), "1") << item;
  }
}

// Groups in the order received; fails the test unless the lengths add up exactly.
std::vector<std::pair<std::string, Group>> Measure_In_Order(Sim_Bench& bench, const std::string& groups, bool dsss) {
  const std::vector<std::string> fields = Fields(bench.Query(Query_Prefix + "MEASCFG? 1,MEAS," + groups));
  std::vector<std::pair<std::string, Group>> result;
  for (std::size_t at = 0; at < fields.size();) {
    const std::size_t length = Group_Length(fields, at, dsss);
    if (length == 0 || at + length > fields.size()) {
      ADD_FAILURE() << "bad group at field " << at << ": " << fields[at];
      break;
    }
    result.emplace_back(fields[at], Group(fields.begin() + static_cast<long>(at), fields.begin() + static_cast<long>(at + length)));
    at += length;
  }
  return result;
}

Groups Measure(Sim_Bench& bench, const std::string& groups, bool dsss) {
  Groups result;
  for (auto& [code, group] : Measure_In_Order(bench, groups, dsss)) result[code] = group;
  return result;
}

// ---- Every group for every kind of signal ---------------------------------------------------

struct Signal_Case {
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
  for (const auto& [code, group] : groups) order += (order.empty() ? "" : ",") + code;
  ASSERT_EQ(order, All_Groups);
  for (const auto& [code, group] : groups) {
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
  auto in = [](const Group& group, std::size_t at, double low, double high) {
    const double value = Number(group[at]);
    EXPECT_TRUE(value >= low && value <= high) << group[0] << "+" << at << " = " << value;
  };
  // Gate 2 lies inside the burst at power-on.
  in(g["PP"], 5, 9, 25);
  in(g["AP"], 7, 8.5, 11.5);
  EXPECT_GE(Number(g["AP"][8]), Number(g["AP"][7])) << "maximum over average";
  EXPECT_LE(Number(g["AP"][9]), Number(g["AP"][7])) << "minimum under average";
  in(g["CP"], 5, signal.dsss ? 0.3 : 3, signal.dsss ? 4 : 12);
  in(g["TT"], 6, 0.2e-6, 3e-6);
  in(g["TT"], 7, 0.2e-6, 3e-6);
  in(g["PD"], 5, signal.dsss ? 0.5 : 6, signal.dsss ? 6 : 10);
  if (!signal.invalid.count("SM")) {
    EXPECT_EQ(g["SM"][3], "PASS");
    in(g["OB"], 3, 12, 40);
    EXPECT_NEAR(Number(g["OB"][3]), Number(g["OB"][5]) - Number(g["OB"][4]), 0.002) << "width between its edges";
    in(g["SD"], 3, -10, 10);
    for (std::size_t at = 3; at <= 6; ++at) in(g["MS"], at, signal.dsss ? -70 : -25, signal.dsss ? -25 : -3);
  }
  if (!signal.invalid.count("EV")) {
    in(g["EV"], 3, 0.5, 12);
    EXPECT_GE(Number(g["EV"][4]), Number(g["EV"][3]));
    EXPECT_LE(Number(g["EV"][5]), Number(g["EV"][3]));
    EXPECT_NEAR(Number(g["EV"][6]), 20 * std::log10(Number(g["EV"][3]) / 100), 0.01) << "dB of the same EVM";
    in(g["FT"], 4, -10, 10);
    const double channel_mhz = Number(g["FT"][3]) / Number(g["FT"][4]);
    EXPECT_TRUE(channel_mhz > 2420 && channel_mhz < 2450) << "Hz per ppm is the channel centre in MHz: " << channel_mhz;
  }
}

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

}  // namespace
