// The result groups of the measurement reply, one table row per group code: a valid
// group, a group flagged invalid, and a group cut short by the end of the reply.
#include "config/Globals.h"
#include "execution/KR2270CTests.h"
#include "execution/Tx_Results.h"
#include "tests/execution/Tx_Published.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "tests/support/Scripted_Ui_Services.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <sstream>

namespace {

// Splits a reply at every comma and keeps empty fields, so "FE,1,1,0,PP" gives five fields and
// each group's field count can be checked exactly.
std::vector<std::string> Fields(const std::string& reply) {
  std::vector<std::string> fields;
  for (const QString& field : QString::fromStdString(reply).split(',')) fields.push_back(field.toStdString());
  return fields;
}

void Use_Ofdm() {
  Test_Config.Std_Index = 1;
  Test_Config.WLAN_Std_Code = "G";
  Test_Config.Data_Rate = "54";
}

void Use_Dsss() {
  Test_Config.Std_Index = 0;
  Test_Config.WLAN_Std_Code = "B";
  Test_Config.Data_Rate = "11";
}

// Lists every segment of one gate as frequency@power, each followed by a space; segments the group
// leaves alone show the record's default, which the expectations show as "-".
std::string Segments(int gate) {
  std::string text;
  for (int s = 0; s < Segment_Count; ++s)
    text += Tx_Results.Segment_Freq[gate][s] + "@" + Tx_Results.Segment_Power[gate][s] + " ";
  return text;
}

// One table row: `length` is how many fields the group occupies even when the reply ends early,
// `dsss` picks the standard set before decoding, and `shown` reads the decoded globals back as one
// string to compare with `expected`.
struct Decode_Case {
  const char* name;
  bool dsss;
  std::string group;
  int length;
  std::function<std::string()> shown;
  std::string expected;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Decode_Case& c, std::ostream* out) { *out << c.name; }

class Tx_Decode : public ::testing::TestWithParam<Decode_Case> {
 protected:
  // Each case starts from empty result, readout and cycle records and a "." separator, so values
  // left by an earlier case can never satisfy an expectation.
  void SetUp() override {
    Test_Config = Test_Configuration{};
    App.Decimal_Separator = ".";
    Tx_Results = Tx_Result_Record{};
    Tx_Readouts = Tx_Readout_Record{};
    Tx_Cycle = Tx_Cycle_State{};
    ::Run = Run_Control{};
    ::Run.Test_Idle = false;
  }
  // Puts the shared configuration and run control back to defaults so the settings of this suite
  // do not reach later suites.
  void TearDown() override {
    Test_Config = Test_Configuration{};
    ::Run = Run_Control{};
  }
  // Records every message the decoder shows and supplies scripted answers to it, read through
  // `ui->messages` and `ui->answers`.
  Scripted_Ui_Scope ui;
  Tx_Published published;
};

// Joins gates 1 and 2 only; index 0 of the per-gate arrays is not compared here.
std::string Per_Gate(const Tx_Result_Record::Per_Gate& field) { return field[1] + "|" + field[2]; }

// Numbers come back rounded to two decimals, and a FALSE gate flag or a reply ending before the
// value gives "Inv". "PeakPowerCutShort" has only five fields yet still reports a length of six,
// so the next group index comes from the group's full size. Rise and fall times are shown in
// microseconds (0.0000012 s gives "1.20"), frequency error in kilohertz (12345.6 gives "12.35"),
// and carrier suppression and occupied bandwidth with one decimal.
const Decode_Case Decode_Cases[] = {
    {"PeakPower", false, "PP,1,TRUE,12.345,TRUE,-3.5", 6, [] { return Per_Gate(Tx_Results.Peak_Power); },
     "12.35|-3.50"},
    {"PeakPowerInvalidGate2", false, "PP,1,TRUE,12.345,FALSE,-3.5", 6, [] { return Per_Gate(Tx_Results.Peak_Power); },
     "12.35|Inv"},
    {"PeakPowerCutShort", false, "PP,1,TRUE,12.345,TRUE", 6, [] { return Per_Gate(Tx_Results.Peak_Power); },
     "12.35|Inv"},
    {"AveragePower", false, "AP,1,TRUE,5.1,12.3,-20.456,FALSE,1,2,3", 10,
     [] {
       // The AP group holds average, maximum and minimum after each gate flag, so gate 2's FALSE
       // turns all three of its values into "Inv".
       return Per_Gate(Tx_Results.Avg_Power) + " " + Per_Gate(Tx_Results.Max_Power) + " " +
              Per_Gate(Tx_Results.Min_Power);
     },
     "5.10|Inv 12.30|Inv -20.46|Inv"},
    {"AveragePowerCutShort", false, "AP,1,TRUE,5.1,12.3,-20.456,TRUE,1", 10,
     [] { return Per_Gate(Tx_Results.Avg_Power) + " " + Per_Gate(Tx_Results.Max_Power); }, "5.10|1.00 12.30|Inv"},
    {"CrestFactor", false, "CP,1,FALSE,1,TRUE,7.5", 6, [] { return Per_Gate(Tx_Results.Crest_Factor); }, "Inv|7.50"},
    {"CrestFactorOtherCodeDiscarded", false, "CF,1,TRUE,7,TRUE,8", 6,
     [] { return Per_Gate(Tx_Results.Crest_Factor); }, "|"},
    {"CcdfDeviation", false, "PD,1,TRUE,0.5,TRUE,0.754", 6,
     [] { return Per_Gate(Tx_Results.CCDF_Power_Deviation); }, "0.50|0.75"},
    {"RiseFallInMicroseconds", false, "TT,1,TRUE,0.0000012,0.0000021,FALSE,1,1", 8,
     [] { return Per_Gate(Tx_Results.Rise_Time) + " " + Per_Gate(Tx_Results.Fall_Time); }, "1.20|Inv 2.10|Inv"},
    {"CarrierSuppressionGate2OwnFlag", true, "CS,1,FALSE,-30.04,TRUE,-31.06", 6,
     [] { return Per_Gate(Tx_Results.Carrier_Suppression); }, "Inv|-31.1"},
    {"MaskResultText", false, "SM,1,TRUE,PASS,FALSE,FAIL", 6, [] { return Per_Gate(Tx_Results.Mask_Result); },
     "PASS|Inv"},
    {"OccupiedBandwidth", false, "OB,1,TRUE,16.62,9,9,TRUE,16.44,9,9", 10,
     [] { return Per_Gate(Tx_Results.Occupied_Bandwidth); }, "16.6|16.4"},
    {"PowerSpectralDensity", false, "SD,1,TRUE,-3.456,FALSE,1", 6, [] { return Per_Gate(Tx_Results.PSD); },
     "-3.46|Inv"},
    {"MaskInnerSegments", false, "MS,1,TRUE,-30.1,-20.2,-20.3,-30.4,FALSE,1,2,3,4", 12,
     [] { return Segments(1) + "/ " + Segments(2); },
     "-@- -@- -@-30.1 -@-20.2 -@-20.3 -@-30.4 -@- -@- / -@- -@- -@Inv -@Inv -@Inv -@Inv -@- -@- "},
    {"MaskAllSegments", false,
     "MSX,1,x,TRUE,-30,-50.1,-20,-40.2,-11,-30.3,-9.5,-20.4,9.5,-20.5,11,-30.6,20,-40.7,30,-50.8,"
     "FALSE,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
     37, [] { return Segments(1) + "/ " + Segments(2).substr(0, 8); },
     "-30.0@-50.1 -20.0@-40.2 -11.0@-30.3 -9.5@-20.4 9.5@-20.5 11.0@-30.6 20.0@-40.7 30.0@-50.8 / Inv@Inv "},
    {"EvmOfdm", false, "EV,1,TRUE,2.5,4.1,1.2,-32.04,-27.74,-38.42", 9,
     [] {
       // An OFDM EV group has nine fields: three percentages, shown with two decimals, then three
       // dB values; a DSSS group adds IQ offset, phase error and magnitude error, making twelve.
       return Tx_Readouts.txtEvmAvg[0] + " " + Tx_Readouts.txtEvmMax[0] + " " + Tx_Readouts.txtEvmMin[0] + " " +
              Tx_Results.EVM_Avg_dB + " " + Tx_Results.EVM_Max_dB + " " + Tx_Results.EVM_Min_dB + " " +
              (Tx_Cycle.EVM_Valid ? "valid" : "invalid");
     },
     "2.50 4.10 1.20 -32.04 -27.74 -38.42 valid"},
    {"EvmDsssCarriesIqErrors", true, "EV,1,TRUE,2.5,4.1,1.2,-32.04,-27.74,-38.42,-40.1,0.52,1.234", 12,
     [] {
       return Tx_Results.EVM_Avg_Pct + " " + Tx_Readouts.txtIQOffset + " " + Tx_Readouts.txtPhaseError + " " +
              Tx_Readouts.txtMag_Error;
     },
     "2.50 -40.10 0.52 1.23"},
    {"EvmInvalid", false, "EV,1,FALSE,2.5,4.1,1.2,-32.04,-27.74,-38.42", 9,
     [] { return Tx_Results.EVM_Avg_Pct + " " + Tx_Readouts.txtEvmMin[1] + " " + (Tx_Cycle.EVM_Valid ? "valid" : "invalid"); },
     "Inv Inv invalid"},
    {"SymbolClock", false, "SC,1,TRUE,-1.234,0.567", 5,
     [] { return Tx_Readouts.txtClockHz + " " + Tx_Readouts.txtClockppm; }, "-1.23 0.57"},
    {"ChipClockInvalid", true, "CC,1,FALSE,1,1", 5,
     [] { return Tx_Readouts.txtClockHz + " " + Tx_Readouts.txtClockppm; }, "Inv Inv"},
    {"IqOffset", false, "CL,1,TRUE,-45.678", 4, [] { return Tx_Readouts.txtIQOffset; }, "-45.68"},
    {"FrequencyErrorInKilohertz", false, "FT,1,TRUE,12345.6,5.051", 5,
     [] { return Tx_Readouts.txtFreqOffset + " " + Tx_Readouts.txtPPM; }, "12.35 5.05"},
    {"FrequencyErrorCutShort", false, "FT,1,TRUE", 5,
     [] { return Tx_Readouts.txtFreqOffset + " " + Tx_Readouts.txtPPM; }, "Inv Inv"},
    {"FlatnessPass", false, "SF,1,TRUE,PASS", 4,
     [] { return Tx_Readouts.Flatness_Verdict + Tx_Readouts.Flatness_Verdict_Colour + (Tx_Readouts.Flatness_Verdict_Visible ? "+" : "-"); },
     "PASS#008000+"},
    {"FlatnessFail", false, "SF,1,TRUE,MARGINAL", 4,
     [] { return Tx_Readouts.Flatness_Verdict + Tx_Readouts.Flatness_Verdict_Colour + (Tx_Readouts.Flatness_Verdict_Visible ? "+" : "-"); },
     "FAIL#FF0000+"},
    {"FlatnessNotApplicable", false, "SF,1,FALSE,PASS", 4,
     [] { return Tx_Readouts.Flatness_Verdict + (Tx_Readouts.Flatness_Verdict_Visible ? "+" : "-"); }, "n/a-"},
    {"FlatnessFailures", false, "FE,1,1,3,-26,4,26,1.6,200,9", 10,
     [] {
       // Sub-carrier -26 lands in slot 7 and 26 in slot 59; 1.6 is stored as 2, and the pair for
       // sub-carrier 200 adds nothing, so the total is 4 + 2 = 6. The group length is 4 + 2 × 3
       // pairs = 10.
       const auto& f = Tx_Cycle.Flatness_Fail_Count;
       int total = 0;
       for (int v : f) total += v;
       return std::to_string(f[7]) + " " + std::to_string(f[59]) + " total " + std::to_string(total);
     },
     "4 2 total 6"},
};

// Names each instance after its case, so a failure reads like
// "Groups/Tx_Decode.FillsResultsAndReturnsNextGroup/PeakPower".
INSTANTIATE_TEST_SUITE_P(Groups, Tx_Decode, ::testing::ValuesIn(Decode_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Tx_Decode, FillsResultsAndReturnsNextGroup) {
  const Decode_Case& c = GetParam();
  c.dsss ? Use_Dsss() : Use_Ofdm();
  // The group under test follows another one, so its length counts from its own place.
  const auto fields = Fields("PP,1,TRUE,1,TRUE,2," + c.group);
  // Starts at index 6, just past the six fields of the leading PP group, so the returned index
  // must be 6 plus the group's own length.
  const auto next = KR2270CTests::Decode_Tx_Result_Group(fields, 6);
  EXPECT_EQ(next, 6 + c.length);
  EXPECT_EQ(c.shown(), c.expected);
  // No case may raise a message; only an unknown group code does.
  EXPECT_TRUE(ui->messages.empty());
}

// With a count of zero the FE group is four fields long, and counts filled with 5 beforehand must
// all drop to zero; the trailing PP is not read by this single call.
TEST_F(Tx_Decode, EmptyFlatnessFailureListIsFourFieldsAndClearsCounts) {
  Use_Ofdm();
  Tx_Cycle.Flatness_Fail_Count.fill(5);
  EXPECT_EQ(KR2270CTests::Decode_Tx_Result_Group(Fields("FE,1,1,0,PP"), 0), 4);
  for (int count : Tx_Cycle.Flatness_Fail_Count) EXPECT_EQ(count, 0);
}

TEST_F(Tx_Decode, InvalidEvmEmptiesEvmGraphsShownInSlots) {
  Use_Ofdm();
  // These counts are non-zero beforehand so the test can see the invalid EVM empty them.
  IQ_Constellation.IQ_Point_Count = 100;
  Ofdm_Traces.EVM_Symbol_Count = 40;
  Test_Config.Window_Slots = {0, 3, 5};
  Tx_Cycle.Analysis_Status = 1;  // burst not found: the flag alone does not make EVM valid
  KR2270CTests::Decode_Tx_Result_Group(Fields("EV,1,TRUE,1,1,1,1,1,1"), 0);
  EXPECT_FALSE(Tx_Cycle.EVM_Valid);
  EXPECT_EQ(Tx_Results.EVM_Avg_Pct, "Inv");
  EXPECT_EQ(IQ_Constellation.IQ_Point_Count, 0);
  EXPECT_EQ(Ofdm_Traces.EVM_Symbol_Count, 0);
  // Only the EVM and constellation windows in the slots empty, with the readouts saying why.
  ASSERT_EQ(published.results.size(), 1u);
  // The one published result lists only the EVM and constellation windows among those in the
  // slots, and carries the readouts so the display can show "Inv".
  const Tx_Cycle_Result& decoded = published.results[0];
  EXPECT_EQ(decoded.Redrawn, (std::vector<Window_Type>{Window_Type::EVM_Chan, Window_Type::IQ_Constellation}));
  EXPECT_FALSE(decoded.EVM_Valid);
  ASSERT_TRUE(decoded.Readouts);
  EXPECT_EQ(decoded.Readouts->txtEvmAvg[0], "Inv");
}

// The clock note depends on both the group flag and the status value set here. A valid symbol
// clock hides the OFDM note. In DSSS the note quotes the configured chip clock length, 16500, and
// with status 7 it stays hidden even though the flag is FALSE.
TEST_F(Tx_Decode, ClockNotesFollowAnalysisStatus) {
  Use_Ofdm();
  Test_Config.EVM_Chip_Clock = 16500;
  Tx_Cycle.Analysis_Status = 7;
  KR2270CTests::Decode_Tx_Result_Group(Fields("SC,1,FALSE,1,1"), 0);
  EXPECT_TRUE(Tx_Readouts.lblChipClkError_Visible);
  EXPECT_EQ(Tx_Readouts.lblChipClkError, "Packet length too short for specified analysis length");
  KR2270CTests::Decode_Tx_Result_Group(Fields("SC,1,TRUE,1,1"), 0);
  EXPECT_FALSE(Tx_Readouts.lblChipClkError_Visible);

  Use_Dsss();
  Tx_Cycle.Analysis_Status = 6;
  KR2270CTests::Decode_Tx_Result_Group(Fields("CC,1,FALSE,1,1"), 0);
  EXPECT_TRUE(Tx_Readouts.lblChipClkError_Visible);
  EXPECT_EQ(Tx_Readouts.lblChipClkError, "Note: Less than 16500 chips captured to measure Chip Clock Error");
  Tx_Cycle.Analysis_Status = 7;
  KR2270CTests::Decode_Tx_Result_Group(Fields("CC,1,FALSE,1,1"), 0);
  EXPECT_FALSE(Tx_Readouts.lblChipClkError_Visible);
}

// -0.001 rounds to "0,00" without a minus sign, and both values take the separator in place of the
// point.
TEST_F(Tx_Decode, ValuesShowTheUsersDecimalSeparator) {
  Use_Ofdm();
  App.Decimal_Separator = ",";
  KR2270CTests::Decode_Tx_Result_Group(Fields("PP,1,TRUE,12.345,TRUE,-0.001"), 0);
  EXPECT_EQ(Per_Gate(Tx_Results.Peak_Power), "12,35|0,00");
  // The separator is restored at once because TearDown does not reset `App`.
  App.Decimal_Separator = ".";
}

// An unknown code asks the user whether to stop. "No" returns 0, and "Yes" returns the reply's
// field count (nine here), which ends decoding. Both answers leave one warning each with Yes/No
// buttons and the same title.
TEST_F(Tx_Decode, UnknownCodeAsksUntilAnsweredYes) {
  Use_Ofdm();
  const auto fields = Fields("ZZ,1,2,PP,1,TRUE,1,TRUE,2");
  ui->answers = {Msg_Answer::No};
  EXPECT_EQ(KR2270CTests::Decode_Tx_Result_Group(fields, 0), 0);  // No: start again from the first group
  ui->answers = {Msg_Answer::Yes};
  EXPECT_EQ(KR2270CTests::Decode_Tx_Result_Group(fields, 0), static_cast<int>(fields.size()));
  ASSERT_EQ(ui->messages.size(), 2u);
  for (const Recorded_Message& message : ui->messages) {
    EXPECT_EQ(message.text.rfind(" Invalid measurement data received. Do you wish to terminate the test?", 0), 0u);
    EXPECT_EQ(message.text.size(), std::string(" Invalid measurement data received. Do you wish to terminate the test?").size() + 8);
    EXPECT_EQ(message.title, "Decode Results String");
    EXPECT_EQ(message.buttons, Msg_Buttons::Yes_No);
    EXPECT_EQ(message.icon, Msg_Icon::Warning);
  }
}

// An index equal to the field count (six) ends decoding quietly with 0 instead of reading past the
// reply.
TEST_F(Tx_Decode, IndexBeyondTheReplyEndsDecoding) {
  EXPECT_EQ(KR2270CTests::Decode_Tx_Result_Group(Fields("PP,1,TRUE,1,TRUE,2"), 6), 0);
  EXPECT_TRUE(ui->messages.empty());
}

// Damaged failure counts, decoded with the transmitter cycle's own loop: the loop
// ends at once, the pairs present are kept and the group after a sane count is still read.
TEST_F(Tx_Decode, DamagedFailureCountEndsDecodingAndKeepsThePairsPresent) {
  struct Case {
    const char* name;
    std::string reply;
    // Field 1 in each string is gate 1 in Per_Gate terms.
    std::string counts;  // failure counts of sub-carriers -26 and 26
    std::string peak_power;
  };
  const Case cases[] = {
      {"wraps to minus three", "FE,1,1,4294967293,-26,4,26,2,PP,1,TRUE,7,TRUE,8", "4 2", "-|-"},
      {"overflows after a long loop", "FE,1,1,1100000000,-26,4,26,2", "4 2", "-|-"},
      {"huge", "FE,1,1,200000000,-26,4", "4 0", "-|-"},
      {"beyond the range of int", "FE,1,1,1e300,-26,4,26", "4 0", "-|-"},
      {"negative", "FE,1,1,-5,PP,1,TRUE,7,TRUE,8", "0 0", "7.00|8.00"},
      {"larger than the pairs present", "FE,1,1,3,-26,4,26,2", "4 2", "-|-"},
      {"lone sub-carrier at the end", "FE,1,1,2,-26,4,26", "4 0", "-|-"},
  };
  Use_Ofdm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Presets peak power to "-" so "-|-" proves that no PP group after the damaged FE was decoded.
    Tx_Results.Peak_Power.fill("-");
    const auto fields = Fields(c.reply);
    // The loop runs while the index still points inside the reply; any return past the last field,
    // or 0 after a damaged count, ends it the way the cycle's own loop does.
    const auto last = static_cast<std::int32_t>(fields.size()) - 1;
    std::int32_t index = 0;
    int groups = 0;
    do {
      const std::int32_t next = KR2270CTests::Decode_Tx_Result_Group(fields, index);
      ASSERT_GT(next, index) << "decoding must move forward";
      index = next;
      // Each reply holds at most an FE group and one PP group, so a third pass would mean a group
      // was decoded twice or the index went backwards.
      ASSERT_LE(++groups, 2);
    } while (index <= last);
    const auto& f = Tx_Cycle.Flatness_Fail_Count;
    // "4 0" shows that only whole pairs before the damage or the reply's end are stored, and that
    // a lone sub-carrier without its count changes nothing.
    EXPECT_EQ(std::to_string(f[7]) + " " + std::to_string(f[59]), c.counts);
    EXPECT_EQ(Per_Gate(Tx_Results.Peak_Power), c.peak_power);
  }
  EXPECT_TRUE(ui->messages.empty());
}

}  // namespace
