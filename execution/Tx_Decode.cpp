// The result groups of the measurement reply: each starts with its code, has a
// fixed length (FE excepted) and carries a validity flag per gate before its values.
#include "config/Globals.h"
#include "execution/KR2270CTests.h"
#include "execution/Tx_Format.h"
#include "execution/Tx_Internal.h"
#include "execution/Tx_Results.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/Ui_Services.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

Tx_Result_Record Tx_Results;
Tx_Readout_Record Tx_Readouts;
Tx_Cycle_State Tx_Cycle;

namespace KR2270CTests {

namespace {

using Fields = std::vector<std::string>;

// A group cut short by the end of the reply reads its missing fields as empty:
// a missing flag is false and a missing value shows "Inv".
struct Group {
  const Fields& fields;
  std::int32_t at;

  const std::string& Text(int offset) const {
    static const std::string none;
    const std::size_t i = static_cast<std::size_t>(at + offset);
    return i < fields.size() ? fields[i] : none;
  }
  bool Flag(int offset) const { return Text(offset) == "TRUE"; }
  // Pairs from `offset` up to the end of the reply; a lone last field counts as a pair cut short.
  int Pairs_Left(int offset) const {
    const auto first = static_cast<std::size_t>(at + offset);
    return first < fields.size() ? static_cast<int>((fields.size() - first + 1) / 2) : 0;
  }
  // The value at `offset` scaled and formatted, or "Inv".
  std::string Value(bool valid, int offset, int decimals, double scale = 1.0) const {
    if (!valid) return "Inv";
    const auto number = Tx_Format::Wire_Number(Text(offset));
    return number ? Tx_Format::Fixed(*number * scale, decimals) : "Inv";
  }
};

// Groups shaped as flag, value, flag, value.
void Per_Gate_Value(const Group& g, Tx_Result_Record::Per_Gate& field, int decimals) {
  field[1] = g.Value(g.Flag(2), 3, decimals);
  field[2] = g.Value(g.Flag(4), 5, decimals);
}

std::int32_t Decode_PP(const Group& g) { Per_Gate_Value(g, Tx_Results.Peak_Power, 2); return 6; }
std::int32_t Decode_CP(const Group& g) { Per_Gate_Value(g, Tx_Results.Crest_Factor, 2); return 6; }
std::int32_t Decode_CF(const Group&) { return 6; }
std::int32_t Decode_PD(const Group& g) { Per_Gate_Value(g, Tx_Results.CCDF_Power_Deviation, 2); return 6; }
std::int32_t Decode_CS(const Group& g) { Per_Gate_Value(g, Tx_Results.Carrier_Suppression, 1); return 6; }
std::int32_t Decode_SD(const Group& g) { Per_Gate_Value(g, Tx_Results.PSD, 2); return 6; }

std::int32_t Decode_AP(const Group& g) {
  for (int gate = 1; gate <= 2; ++gate) {
    const int base = gate == 1 ? 2 : 6;
    const bool valid = g.Flag(base);
    Tx_Results.Avg_Power[gate] = g.Value(valid, base + 1, 2);
    Tx_Results.Max_Power[gate] = g.Value(valid, base + 2, 2);
    Tx_Results.Min_Power[gate] = g.Value(valid, base + 3, 2);
  }
  return 10;
}

std::int32_t Decode_TT(const Group& g) {
  for (int gate = 1; gate <= 2; ++gate) {
    const int base = gate == 1 ? 2 : 5;
    const bool valid = g.Flag(base);
    // Seconds on the wire, microseconds on screen.
    Tx_Results.Rise_Time[gate] = g.Value(valid, base + 1, 2, 1e6);
    Tx_Results.Fall_Time[gate] = g.Value(valid, base + 2, 2, 1e6);
  }
  return 8;
}

std::int32_t Decode_SM(const Group& g) {
  Tx_Results.Mask_Result[1] = g.Flag(2) ? g.Text(3) : "Inv";
  Tx_Results.Mask_Result[2] = g.Flag(4) ? g.Text(5) : "Inv";
  return 6;
}

std::int32_t Decode_OB(const Group& g) {
  Tx_Results.Occupied_Bandwidth[1] = g.Value(g.Flag(2), 3, 1);
  Tx_Results.Occupied_Bandwidth[2] = g.Value(g.Flag(6), 7, 1);
  return 10;
}

std::int32_t Decode_MS(const Group& g) {
  for (auto& gate : Tx_Results.Segment_Power) gate.fill("-");
  for (auto& gate : Tx_Results.Segment_Freq) gate.fill("-");
  for (int gate = 1; gate <= 2; ++gate) {
    const int base = gate == 1 ? 2 : 7;
    const bool valid = g.Flag(base);
    int offset = base + 1;
    for (Mask_Segment s : {L2, L1, U1, U2}) Tx_Results.Segment_Power[gate][s] = g.Value(valid, offset++, 1);
  }
  return 12;
}

std::int32_t Decode_MSX(const Group& g) {
  for (int gate = 1; gate <= 2; ++gate) {
    const int base = gate == 1 ? 3 : 20;
    const bool valid = g.Flag(base);
    for (int s = 0; s < Segment_Count; ++s) {
      Tx_Results.Segment_Freq[gate][s] = g.Value(valid, base + 1 + 2 * s, 1);
      Tx_Results.Segment_Power[gate][s] = g.Value(valid, base + 2 + 2 * s, 1);
    }
  }
  return 37;
}

std::int32_t Decode_EV(const Group& g) {
  const bool dsss = Globals::Is_DSSS_Signal();
  Tx_Cycle.EVM_Valid = g.Flag(2) && EVM_Status_OK(Tx_Cycle.Analysis_Status);
  const bool valid = Tx_Cycle.EVM_Valid;
  auto& r = Tx_Readouts;
  r.txtEvmAvg[0] = Tx_Results.EVM_Avg_Pct = g.Value(valid, 3, 2);
  r.txtEvmMax[0] = Tx_Results.EVM_Max_Pct = g.Value(valid, 4, 2);
  r.txtEvmMin[0] = Tx_Results.EVM_Min_Pct = g.Value(valid, 5, 2);
  r.txtEvmAvg[1] = Tx_Results.EVM_Avg_dB = g.Value(valid, 6, 2);
  r.txtEvmMax[1] = Tx_Results.EVM_Max_dB = g.Value(valid, 7, 2);
  r.txtEvmMin[1] = Tx_Results.EVM_Min_dB = g.Value(valid, 8, 2);
  if (dsss) {
    r.txtIQOffset = g.Value(valid, 9, 2);
    r.txtPhaseError = g.Value(valid, 10, 2);
    r.txtMag_Error = g.Value(valid, 11, 2);
  }
  Tx_Cycle_Result decoded = Readouts_Result();
  if (!valid) {
    // Graphs of an analysis without EVM would show stale points.
    IQ_Constellation.IQ_Point_Count = 0;
    Ofdm_Traces.EVM_Symbol_Count = 0;
    decoded.EVM_Valid = false;
    for (int type : Current_Tx_Options().Slots)
      for (Window_Type emptied : {Window_Type::EVM_Chan, Window_Type::EVM_Time, Window_Type::IQ_Constellation,
                                  Window_Type::Flatness})
        if (type == Number_Of(emptied)) decoded.Redrawn.push_back(emptied);
  }
  if (Run.Test_Idle) Globals::Update_Constellation_Params();
  Publish(decoded);
  return dsss ? 12 : 9;
}

// SC (symbol clock) and CC (chip clock) differ only in the note they show.
std::int32_t Decode_Clock(const Group& g, std::int32_t note_status, const std::string& note) {
  const bool valid = g.Flag(2);
  Tx_Readouts.txtClockHz = g.Value(valid, 3, 2);
  Tx_Readouts.txtClockppm = g.Value(valid, 4, 2);
  const bool show_note = !valid && Tx_Cycle.Analysis_Status == note_status;
  if (show_note) Tx_Readouts.lblChipClkError = note;
  Tx_Readouts.lblChipClkError_Visible = show_note;
  Publish(Readouts_Result());
  return 5;
}

std::int32_t Decode_SC(const Group& g) {
  return Decode_Clock(g, 7, "Packet length too short for specified analysis length");
}

std::int32_t Decode_CC(const Group& g) {
  return Decode_Clock(g, 6,
                      "Note: Less than " + std::to_string(Test_Config.EVM_Chip_Clock) +
                          " chips captured to measure Chip Clock Error");
}

std::int32_t Decode_CL(const Group& g) {
  Tx_Readouts.txtIQOffset = g.Value(g.Flag(2), 3, 2);
  Publish(Readouts_Result());
  return 4;
}

std::int32_t Decode_FT(const Group& g) {
  const bool valid = g.Flag(2);
  Tx_Readouts.txtFreqOffset = g.Value(valid, 3, 2, 0.001);
  Tx_Readouts.txtPPM = g.Value(valid, 4, 2);
  Publish(Readouts_Result());
  return 5;
}

std::int32_t Decode_SF(const Group& g) {
  auto& r = Tx_Readouts;
  if (!g.Flag(2)) {
    r.Flatness_Verdict = "n/a";
    r.Flatness_Verdict_Visible = false;
  } else {
    const bool pass = g.Text(3) == "PASS";
    r.Flatness_Verdict = pass ? "PASS" : "FAIL";
    r.Flatness_Verdict_Colour = pass ? "#008000" : "#FF0000";
    r.Flatness_Verdict_Visible = true;
  }
  Publish(Readouts_Result());
  return 4;
}

std::int32_t Decode_FE(const Group& g) {
  Tx_Cycle.Flatness_Fail_Count.fill(0);
  // The count is trusted only as far as the reply carries pairs: a damaged count
  // must neither run the loop for billions of turns nor step the caller backwards.
  const auto count = Tx_Format::Wire_Number(g.Text(3));
  const int n = count && *count > 0 ? static_cast<int>(std::lround(std::min(*count, static_cast<double>(g.Pairs_Left(4))))) : 0;
  for (int pair = 0; pair < n; ++pair) {
    const auto sub_carrier = Tx_Format::Wire_Number(g.Text(4 + 2 * pair));
    const auto failures = Tx_Format::Wire_Number(g.Text(5 + 2 * pair));
    if (!sub_carrier || !failures) continue;
    // Sub-carriers the table has no slot for are dropped rather than written past it.
    const long slot = std::lround(*sub_carrier) + 33;
    if (slot >= 1 && slot < Flatness_Fail_Slots)
      Tx_Cycle.Flatness_Fail_Count[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(std::lround(*failures));
  }
  Tx_Cycle_Result decoded;
  decoded.Flatness_Fail_Count = Tx_Cycle.Flatness_Fail_Count;
  Publish(decoded);
  return 4 + 2 * n;
}

using Decoder = std::function<std::int32_t(const Group&)>;

const std::map<std::string, Decoder>& Decoders() {
  static const std::map<std::string, Decoder> table{
      {"PP", Decode_PP}, {"AP", Decode_AP}, {"CP", Decode_CP}, {"CF", Decode_CF}, {"PD", Decode_PD},
      {"TT", Decode_TT}, {"CS", Decode_CS}, {"SM", Decode_SM}, {"OB", Decode_OB}, {"MS", Decode_MS},
      {"MSX", Decode_MSX}, {"EV", Decode_EV}, {"SC", Decode_SC}, {"CC", Decode_CC}, {"CL", Decode_CL},
      {"FT", Decode_FT}, {"SF", Decode_SF}, {"FE", Decode_FE}, {"SD", Decode_SD}};
  return table;
}

}  // namespace

std::int32_t Decode_Tx_Result_Group(const std::vector<std::string>& fields, std::int32_t index) {
  const auto last = static_cast<std::int32_t>(fields.size()) - 1;
  if (index < 0 || index > last) return 0;
  const auto found = Decoders().find(fields[static_cast<std::size_t>(index)]);
  if (found != Decoders().end()) {
    // Every group moves the caller forward, so its loop ends whatever the reply holds.
    return index + std::max(found->second(Group{fields, index}), 1);
  }

  const Msg_Answer answer =
      Ui().Message_Box(" Invalid measurement data received. Do you wish to terminate the test?" + Time_Of_Day(),
                       "Decode Results String", Msg_Buttons::Yes_No, Msg_Icon::Warning);
  if (answer != Msg_Answer::Yes) return 0;
  GPIB_utils::Clear_Device();
  return last + 1;
}

}  // namespace KR2270CTests
