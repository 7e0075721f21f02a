/*
 * Builds the log records of transmitter cycles and receiver table rows, and the fixed column lists
 * that a log header is made from. Tx_Fields walks the shared transmitter results and readouts
 * through tables of member pointers, so the value columns and each transmitter record come from
 * one list in one order. Settings are read from the test configuration when a record is made.
 * Every shown value passes through Plain before it is stored.
 */
#include "execution/Result_Record.h"

#include "config/Globals.h"
#include "execution/Rx_Tests.h"
#include "execution/Tx_Format.h"
#include "execution/Tx_Results.h"

#include <QDateTime>
#include <QString>

#include <algorithm>

bool Result_Record::Passed() const {
  return std::all_of(Verdicts.begin(), Verdicts.end(), [](const Result_Field& verdict) {
    // An empty verdict (not measured) counts as passed, and case is ignored, so "pass" passes too.
    return verdict.Value.empty() || Tx_Format::Upper(verdict.Value) == "PASS";
  });
}

std::string Result_Record::Value_Of(const std::string& name) const {
  // Settings are searched first, then values, then verdicts, and the first match wins: a repeated
  // name such as "EVM minimum" returns its percent value.
  for (const auto* fields : {&Settings, &Values, &Verdicts})
    for (const Result_Field& field : *fields)
      if (field.Name == name) return field.Value;
  return {};
}

namespace Result_Records {

namespace {

// Mask segments from the fourth lower to the fourth upper, in segment index order.
constexpr const char* Segment_Names[Segment_Count] = {"L4", "L3", "L2", "L1", "U1", "U2", "U3", "U4"};

// For example, gate 2 with "rise time" gives "Gate 2 rise time".
std::string Gate_Name(int gate, const std::string& what) { return "Gate " + std::to_string(gate) + " " + what; }

// Every transmitter result as the cycle left it, with its name and unit.
std::vector<Result_Field> Tx_Fields() {
  std::vector<Result_Field> list;
  using Per_Gate = Tx_Result_Record::Per_Gate Tx_Result_Record::*;
  // Each entry pairs a name with a per-gate member and its unit; the member is indexed by gate
  // number.
  const std::pair<const char*, std::pair<Per_Gate, const char*>> per_gate[] = {
      {"peak power", {&Tx_Result_Record::Peak_Power, "dBm"}},
      {"average power", {&Tx_Result_Record::Avg_Power, "dBm"}},
      {"crest factor", {&Tx_Result_Record::Crest_Factor, "dB"}},
      {"rise time", {&Tx_Result_Record::Rise_Time, "us"}},
      {"fall time", {&Tx_Result_Record::Fall_Time, "us"}},
      {"CCDF power deviation", {&Tx_Result_Record::CCDF_Power_Deviation, "dB"}},
      {"occupied bandwidth", {&Tx_Result_Record::Occupied_Bandwidth, "MHz"}},
      {"power spectral density", {&Tx_Result_Record::PSD, "dBm/MHz"}},
      {"carrier suppression", {&Tx_Result_Record::Carrier_Suppression, "dB"}}};
  // All gate 1 fields come before any of gate 2: the nine results first, then the power and offset
  // of each segment.
  for (int gate = 1; gate <= 2; ++gate) {
    const auto g = static_cast<std::size_t>(gate);
    for (const auto& [what, field] : per_gate)
      list.push_back({Gate_Name(gate, what), field.second, (Tx_Results.*field.first)[g]});
    for (std::size_t s = 0; s < Segment_Count; ++s) {
      list.push_back({Gate_Name(gate, std::string("mask segment ") + Segment_Names[s] + " power"), "dBr",
                      Tx_Results.Segment_Power[g][s]});
      list.push_back({Gate_Name(gate, std::string("mask segment ") + Segment_Names[s] + " offset"), "MHz",
                      Tx_Results.Segment_Freq[g][s]});
    }
  }
  using Text = std::string Tx_Result_Record::*;
  const std::pair<const char*, std::pair<Text, const char*>> evm[] = {
      {"EVM minimum", {&Tx_Result_Record::EVM_Min_Pct, "%"}},   {"EVM average", {&Tx_Result_Record::EVM_Avg_Pct, "%"}},
      {"EVM maximum", {&Tx_Result_Record::EVM_Max_Pct, "%"}},   {"EVM minimum", {&Tx_Result_Record::EVM_Min_dB, "dB"}},
      {"EVM average", {&Tx_Result_Record::EVM_Avg_dB, "dB"}},   {"EVM maximum", {&Tx_Result_Record::EVM_Max_dB, "dB"}}};
  // The EVM names repeat for the percent and dB forms; only the unit tells them apart.
  for (const auto& [what, field] : evm) list.push_back({what, field.second, Tx_Results.*field.first});
  using Readout = std::string Tx_Readout_Record::*;
  const std::pair<const char*, std::pair<Readout, const char*>> readouts[] = {
      {"Frequency error", {&Tx_Readout_Record::txtFreqOffset, "kHz"}},
      {"Frequency error", {&Tx_Readout_Record::txtPPM, "ppm"}},
      {"Clock error", {&Tx_Readout_Record::txtClockHz, "Hz"}},
      {"Clock error", {&Tx_Readout_Record::txtClockppm, "ppm"}},
      {"IQ offset", {&Tx_Readout_Record::txtIQOffset, "dB"}},
      {"Phase error", {&Tx_Readout_Record::txtPhaseError, "deg"}},
      {"Magnitude error", {&Tx_Readout_Record::txtMag_Error, "%"}}};
  for (const auto& [what, field] : readouts) list.push_back({what, field.second, Tx_Readouts.*field.first});
  return list;
}

// The receiver table's cells by column: count, level, result, packets sent, ACKs
// received, time taken ("1234 [5000]": the time and the reply time-out).
const std::vector<Result_Column>& Rx_Columns() {
  // Column 0 of a row, the count, is not logged.
  static const std::vector<Result_Column> columns{{"Rx power level", "dBm"},  {"Rx result", "%"},
                                                  {"Rx packets sent", ""},    {"Rx ACKs received", ""},
                                                  {"Rx time taken", "ms"}};
  return columns;
}

std::string Now() {
  // Uses UTC, so the time does not depend on the machine's time zone.
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// QString::number ignores the locale, so 12.345 with 1 decimal becomes "12.3" on every machine.
std::string Wire_Fixed(double value, int decimals) { return QString::number(value, 'f', decimals).toStdString(); }

std::vector<Result_Field> Settings_In_Force() {
  const auto& c = Test_Config;
  static const char* const Standards[] = {"802.11b", "802.11g", "802.11a", "802.11n"};
  // Index 3 is the HT standard, whose rate and MCS index come from the N fields.
  const bool ht = c.Std_Index == 3;
  // An index outside 0 to 3 falls back to the configured standard code.
  return {{"Standard", "", c.Std_Index >= 0 && c.Std_Index < 4 ? Standards[c.Std_Index] : c.WLAN_Std_Code},
          {"Channel", "", std::to_string(c.Channel)},
          {"Data rate", "Mbit/s", Plain(ht ? c.N_Info_Rate : c.Data_Rate)},
          {"MCS index", "", ht ? c.N_MCS_Index : ""},
          {"Power level", "dBm", Wire_Fixed(c.Power_Level, 1)},
          {"Test mode", "", c.Test_Mode},
          {"Frame type", "", c.Frame_Type},
          {"Packet length", "bytes", std::to_string(c.Packet_Length)},
          {"Number of packets", "", std::to_string(c.Num_Packets)},
          {"Rx measurement", "", Rx_State.Rx_Meas_Type}};
}

std::vector<Result_Column> Columns_Of(const std::vector<Result_Field>& fields) {
  std::vector<Result_Column> columns;
  for (const Result_Field& field : fields) columns.push_back({field.Name, field.Unit});
  return columns;
}

std::string Leading_Whole_Number(const std::string& text) {
  // Keeps the digits up to the first other character: "1234 [5000]" gives "1234", and text
  // starting with a non-digit gives "".
  const auto end = std::find_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; });
  return std::string(text.begin(), end);
}

}  // namespace

std::string Plain(const std::string& shown) {
  // A result that was not measured becomes empty, so its CSV cell is blank.
  if (shown == "-" || shown == "n/a") return {};
  // User numbers are rewritten with "."; anything else stays as shown.
  return Tx_Format::Is_User_Number(shown) ? Globals::To_Wire_Decimal(shown) : shown;
}

const std::vector<Result_Column>& Setting_Columns() {
  // Built once, from names and units only, so later setting changes never alter the header.
  static const std::vector<Result_Column> columns = Columns_Of(Settings_In_Force());
  return columns;
}

const std::vector<Result_Column>& Value_Columns() {
  // Transmitter columns come first, then receiver ones; the values read while building are
  // discarded.
  static const std::vector<Result_Column> columns = [] {
    std::vector<Result_Column> list = Columns_Of(Tx_Fields());
    for (const Result_Column& column : Rx_Columns()) list.push_back(column);
    return list;
  }();
  return columns;
}

const std::vector<Result_Column>& Verdict_Columns() {
  static const std::vector<Result_Column> columns{
      {"Gate 1 spectral mask", ""}, {"Gate 2 spectral mask", ""}, {"Spectral flatness", ""}};
  return columns;
}

Result_Record Tx_Record(int cycle) {
  // Values and verdicts start empty and are filled below.
  Result_Record record{Now(), "tx", cycle, Settings_In_Force(), {}, {}};
  for (Result_Field& field : Tx_Fields()) {
    field.Value = Plain(field.Value);
    record.Values.push_back(std::move(field));
  }
  // Kept in the order of Verdict_Columns: Mask_Result indexes 1 and 2 are the gates, then comes
  // the flatness verdict.
  const std::string verdicts[] = {Tx_Results.Mask_Result[1], Tx_Results.Mask_Result[2],
                                  Tx_Readouts.Flatness_Verdict};
  for (std::size_t i = 0; i < Verdict_Columns().size(); ++i)
    record.Verdicts.push_back({Verdict_Columns()[i].Name, "", Plain(verdicts[i])});
  return record;
}

Result_Record Rx_Record(const Rx_Result_Row& row, const std::string& test, int cycle) {
  Result_Record record{Now(), test, cycle, Settings_In_Force(), {}, {}};
  // Packets sent and ACKs received are kept as shown, without Plain; time taken keeps only its
  // leading digits.
  const std::string cells[] = {Plain(row.Cells[1]), Plain(row.Cells[2]), row.Cells[3], row.Cells[4],
                               Leading_Whole_Number(row.Cells[5])};
  // Receiver records leave their verdicts empty, so Passed is always true for them.
  for (std::size_t i = 0; i < Rx_Columns().size(); ++i)
    record.Values.push_back({Rx_Columns()[i].Name, Rx_Columns()[i].Unit, cells[i]});
  return record;
}

}  // namespace Result_Records
