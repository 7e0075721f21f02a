// The measurement status after a measurement query: level warnings, spectral data
// error and the analysis status, as the views' labels show them.
#include "execution/KR2270CTests.h"
#include "execution/Tx_Results.h"
#include "tests/execution/Tx_Published.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <gtest/gtest.h>

namespace {

// One row per forced status string: the text expected on the five level labels, the analysis
// status number, the frame caption and colour, the text on the EVM and IQ labels, and whether the
// EVM readouts must read "Inv".
struct Status_Case {
  const char* name;
  // A 14-character string of '0' and '1' forced as the simulated instrument's STATUS setting; the
  // cases set position 2 for over range, 3 for under range, 5 for spectral data error and 7 to 13
  // for the analysis errors.
  const char* flags;
  std::string level;  // power profile, spectral and CCDF labels
  std::int32_t status;
  std::string caption;
  std::string colour;
  std::string evm_warning;  // EVM and IQ view labels
  bool invalid_evm;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const Status_Case& c, std::ostream* out) { *out << c.name; }

class Tx_Meas_Status : public ::testing::TestWithParam<Status_Case> {
 protected:
  // The readout and cycle records are globals, so each case resets them first; otherwise a
  // previous case's status or "Inv" readouts would leak in.
  void SetUp() override {
    Tx_Readouts = Tx_Readout_Record{};
    Tx_Cycle = Tx_Cycle_State{};
    link.Connect(Link_Path::Gpib488);
  }
  // Replaces the instrument's reply to STATUS queries with this one flag string.
  void Force_Flags(const std::string& flags) { link.Instrument().Force_Setting("STATUS", {flags}); }
  Sim_Link link;
  // Records every result published from construction on, so what Read_Meas_Status publishes can be
  // inspected after the call.
  Tx_Published published;
};

// Over range beats under range when both are set, and a level warning and an analysis error can
// show together. Too few chips (status 6) and analysis too short (status 7) set a status but keep
// the plain blue caption with no warning or "Inv". With bits 7 to 13 all set, burst not found
// (status 1) wins.
const Status_Case Status_Cases[] = {
    {"AllClear", "00000000000000", "", 0, "Numeric Results (No Error)", "#0000FF", "", false},
    {"OverRange", "00100000000000", "Signal over range.", 0, "Numeric Results (No Error)", "#0000FF",
     "Signal over range.", false},
    {"UnderRange", "00010000000000", "Signal under range.", 0, "Numeric Results (No Error)", "#0000FF",
     "Signal under range.", false},
    {"OverWinsOverUnder", "00110000000000", "Signal over range.", 0, "Numeric Results (No Error)", "#0000FF",
     "Signal over range.", false},
    {"BurstNotFound", "00100001000000", "Signal over range.", 1, "Numeric Results (Burst not found)", "#FF0000",
     "Burst not found", true},
    {"NoTrainingSync", "00000000100000", "", 2, "Numeric Results (No Training Sync found)", "#FF0000",
     "No Training Sync found", true},
    {"NoOfdmSync", "00000000010000", "", 4, "Numeric Results (No OFDM sync found)", "#FF0000", "No OFDM sync found",
     true},
    {"PacketTooShort", "00000000001000", "", 5, "Numeric Results (Packet Length too short)", "#FF0000",
     "Packet Length too short", true},
    {"TooFewChipsKeepsCaption", "00000000000100", "", 6, "Numeric Results", "#0000FF", "", false},
    {"BadCrc", "00000000000010", "", 8, "Numeric Results (Bad CRC Check)", "#FF0000", "Bad CRC Check", true},
    {"AnalysisTooShortKeepsCaption", "00000000000001", "", 7, "Numeric Results", "#0000FF", "", false},
    {"FirstFlagWins", "00000001111111", "", 1, "Numeric Results (Burst not found)", "#FF0000", "Burst not found",
     true},
};

// Names each instance after its case, so a failure reads as Flags/Tx_Meas_Status.OverRange and not
// by index.
INSTANTIATE_TEST_SUITE_P(Flags, Tx_Meas_Status, ::testing::ValuesIn(Status_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Tx_Meas_Status, LabelsAndAnalysisStatusFollowTheFlags) {
  const Status_Case& c = GetParam();
  Force_Flags(c.flags);
  KR2270CTests::Read_Meas_Status();
  // The same level text is expected on the power profile label, both spectral gate labels and both
  // CCDF labels.
  for (auto [window, label] : {std::pair{Window_Type::Power_Profile, 0}, {Window_Type::Spectral, 0},
                               {Window_Type::Spectral, 1}, {Window_Type::CCDF, 0}, {Window_Type::CCDF, 1}})
    EXPECT_EQ(published.Warning(window, label), c.level);
  EXPECT_EQ(Tx_Cycle.Analysis_Status, c.status);
  EXPECT_EQ(Tx_Readouts.Frame_Caption, c.caption);
  EXPECT_EQ(Tx_Readouts.Frame_Colour, c.colour);
  for (Window_Type window : {Window_Type::EVM_Chan, Window_Type::EVM_Time, Window_Type::IQ_Constellation})
    EXPECT_EQ(published.Warning(window, 0), c.evm_warning);
  // Without EVM the EVM, offset and frequency readouts read "Inv", for the page as for the window.
  ASSERT_EQ(published.results.size(), 1u);
  ASSERT_TRUE(published.results[0].Readouts);
  const Tx_Readout_Record& shown = *published.results[0].Readouts;
  // EVM average and minimum and the offsets come from the published readouts, and EVM maximum from
  // the global Tx_Readouts, so both copies are checked.
  const std::string* readouts[] = {&shown.txtEvmAvg[0], &shown.txtEvmMin[1], &shown.txtFreqOffset,
                                   &shown.txtIQOffset,   &shown.txtPPM,       &Tx_Readouts.txtEvmMax[0]};
  for (const std::string* readout : readouts)
    EXPECT_EQ(*readout == "Inv", c.invalid_evm);
  EXPECT_EQ(shown.Frame_Caption, c.caption);
}

TEST_F(Tx_Meas_Status, SpectralDataErrorGoesToGateOneWithoutAWindow) {
  // Bits 2 and 5: gate 1's spectral label gets the spectral data error in place of the level
  // warning, while gate 0 keeps "Signal over range.".
  Force_Flags("00100100000000");
  KR2270CTests::Read_Meas_Status();
  EXPECT_EQ(published.Warning(Window_Type::Spectral, 1), "Spectral data error.");
  EXPECT_EQ(published.Warning(Window_Type::Spectral, 0), "Signal over range.");
}

TEST_F(Tx_Meas_Status, UnusableReplyChangesNothing) {
  // Preset to a non-default value so the check shows the failed query left it untouched and did
  // not reset it to zero.
  Tx_Cycle.Analysis_Status = 5;
  link.Instrument().Faults().never_reply = true;
  KR2270CTests::Read_Meas_Status();
  EXPECT_EQ(Tx_Cycle.Analysis_Status, 5);
  // A reply that never arrives publishes nothing at all, so no label gets an empty warning either.
  EXPECT_TRUE(published.results.empty());
}

TEST_F(Tx_Meas_Status, RunsAfterEachMeasurementQueryOnceInstalled) {
  // Installing hooks the status read into ordinary measurement queries; it must come before the
  // query for the check below to pass.
  KR2270CTests::Install_Meas_Status();
  Force_Flags("00010000000000");
  std::vector<std::string> reply;
  int last = 0;
  // A plain measurement-mode query with a 20-second timeout; its reply and last index are not
  // checked, only that the status read ran after it.
  GPIB_utils::Query_Instrument(0, Sim_Link::Address, "MEASCFG? 1,STATUS", reply, last, std::chrono::seconds(20),
                               GPIB_utils::Mode_Measurement);
  EXPECT_EQ(published.Warning(Window_Type::Power_Profile, 0), "Signal under range.");
}

}  // namespace
