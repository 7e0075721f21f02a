// Transmitter runs on the main window against the simulated instrument: what goes on
// the wire in a cycle, which traces are read, the gate checks, and how runs end.
#include "tests/execution/Tx_Fixture.h"

#include "link/Instrument_Errors.h"
#include "link/frmError.h"
#include "simulator/model/Sim_Errors.h"
#include "tests/support/Panel_Controls.h"
#include "views/CCDF_Profiles.h"
#include "views/IQConstellation.h"
#include "views/IQ_Graph.h"
#include "views/PowProfile.h"
#include "views/Spectral_Profiles.h"

#include <QTableWidget>

#include <algorithm>

namespace {

// The slot lists' numbers of the windows.
constexpr int Power_Profile = Number_Of(Window_Type::Power_Profile), CCDF = Number_Of(Window_Type::CCDF),
              EVM_Chan = Number_Of(Window_Type::EVM_Chan), EVM_Time = Number_Of(Window_Type::EVM_Time),
              IQ = Number_Of(Window_Type::IQ_Constellation), Spectral = Number_Of(Window_Type::Spectral),
              Flatness = Number_Of(Window_Type::Flatness);

// Returns how many entries of texts equal text exactly, as an int so it compares directly with the
// int cycle counts the tests derive from query logs.
int Count(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

}  // namespace

// Fixture for transmitter runs: every test starts from the live fixture with both gates set 0.1 ms
// wide, and tests then pick a standard, choose windows and start a run.
class Tx_Run : public Tx_Live_Test {
 protected:
  // The base setup runs first, then gate 1 is set to 0.1–0.2 and gate 2 to 0.2–0.3. Each width of
  // 0.1 ms is above both limits named in Gate_Case (0.01 ms CCDF, 0.05 ms spectrum), so gated
  // traces are read unless a test narrows a gate.
  void SetUp() override {
    Tx_Live_Test::SetUp();
    Test_Config.Gate1_Start = 0.1f;
    Test_Config.Gate1_Stop = 0.2f;
    Test_Config.Gate2_Start = 0.2f;
    Test_Config.Gate2_Stop = 0.3f;
  }

  // Standard code "A" gets index 2 and any other code index 1, always at data rate 54. The channel
  // and window lists are refilled after these fields change, and the scripted MEAS reply is set to
  // the OFDM reply so the measurement query has numbers to decode.
  void Use_Ofdm(const char* std_code = "G") {
    Test_Config.WLAN_Std_Code = std_code;
    Test_Config.Std_Index = std::string(std_code) == "A" ? 2 : 1;
    Test_Config.Data_Rate = "54";
    Panel().Fill_Channel_And_Window_Lists(true);
    script.replies["MEAS"] = Ofdm_Meas_Reply();
  }

  // Counts device clears the simulated transport has seen at the instrument's address; tests
  // compare it before and after a run to see whether ending the run cleared the instrument.
  int Device_Clears() { return sim.transport.device_clears[Sim_Link::Address]; }
};

// One single cycle with power profile, spectral and IQ windows: one measurement query, then one
// trace read per window in slot order. Afterwards the panel must be back in its idle state.
TEST_F(Tx_Run, SingleRunAsksForShownWindowsAndReadsTheirTraces) {
  Use_Ofdm();
  Show_Windows({Power_Profile, Spectral, IQ});
  Run_Once();

  EXPECT_EQ(Meas_Queries_All(), std::vector<std::string>{"MEASCFG? 1,MEAS,PP,AP,CP,TT,SM,OB,SD,MS,EV,FT,SC,CL"});
  // Reads follow the window slots; the constellation is read RAW while the two profiles are read
  // MEAN.
  EXPECT_EQ(Trace_Reads(), (std::vector<std::string>{"MEASCFG? 1,RDPROF,POWER,MEAN,BINARY",
                                                     "MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY",
                                                     "MEASCFG? 1,RDPROF,CONSTELLATION,RAW,BINARY"}));
  EXPECT_EQ(Tx_Results.Peak_Power[1], "12.35");
  EXPECT_EQ(Tx_Results.Rise_Time[2], "1.30");
  EXPECT_EQ(Tx_Readouts.txtFreqOffset, "12.35");
  EXPECT_EQ(Tx_Readouts.Frame_Caption, "Numeric Results (No Error)");
  EXPECT_EQ(published.Updates(&Tx_Cycle_Result::Power_Profile).size(), 1u);
  EXPECT_EQ(published.Updates_With_Trace(&Tx_Cycle_Result::Power_Profile, 0), 1);
  EXPECT_EQ(published.Updates(&Tx_Cycle_Result::Spectral).size(), 1u);
  // The spectral trace lands in graph 1, which per Gate_Case is the gate 1 tab, matching the
  // SPECTRUM1 read.
  EXPECT_EQ(published.Updates_With_Trace(&Tx_Cycle_Result::Spectral, 1), 1);
  // The constellation is not published as a trace update; it only shows up as a redraw.
  EXPECT_EQ(published.Redrawn(), std::vector<Window_Type>{Window_Type::IQ_Constellation});
  EXPECT_GT(IQ_Constellation.IQ_Point_Count, 0);
  // The windows show what was read, whether or not they are on screen.
  EXPECT_TRUE(View_In<PowProfile>(Window_Type::Power_Profile).Traces[0].Valid);
  EXPECT_EQ(View_In<PowProfile>(Window_Type::Power_Profile).Power_Table()->item(1, 3)->text().toStdString(), "12.35");
  EXPECT_TRUE(View_In<Spectral_Profiles>(Window_Type::Spectral).Graphs[1].Trace.Valid);
  EXPECT_FALSE(View_In<IQConstellation>(Window_Type::IQ_Constellation).Graph1()->Points().empty());
  // The status check ran after the measurement query.
  EXPECT_EQ(script.Queries_Starting("MEASCFG? 1,STATUS").size(), 1u);

  EXPECT_TRUE(Ui_Script().messages.empty());
  // Qualified with :: so the global run state is named rather than anything found first in the
  // fixture's scope.
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
  EXPECT_TRUE(Panel_Control<QTabWidget>(Panel(), "SSTab1")->isEnabled());
  EXPECT_TRUE(Panel_Control<QCheckBox>(Panel(), "chkDisableGraph")->isEnabled());
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());
}

// An empty MEAS reply and only empty slots (-1): the query then names no result groups and no
// trace is read.
TEST_F(Tx_Run, NoWindowShownAsksOnlyForTheMeasurementAndReadsNoTrace) {
  Use_Ofdm();
  script.replies["MEAS"] = "";
  Show_Windows({-1, -1, -1});
  Run_Once();
  EXPECT_EQ(Meas_Queries_All(), std::vector<std::string>{"MEASCFG? 1,MEAS"});
  EXPECT_TRUE(Trace_Reads().empty());
  EXPECT_TRUE(Ui_Script().messages.empty());
}

// With max/min on, the power profile is read twice, HIGH then LOW, and averaging is forced from
// the user's 25 to 10 for the run.
TEST_F(Tx_Run, MaxMinPowerProfileReadsHighThenLowAndHoldsAveragingAtTen) {
  Use_Ofdm();
  Show_Windows({Power_Profile, -1, -1});
  Test_Config.PP_Max_Min = true;
  Test_Config.Averaging_Number = 25.0f;
  Run_Once();
  EXPECT_EQ(Trace_Reads(), (std::vector<std::string>{"MEASCFG? 1,RDPROF,POWER,HIGH,BINARY",
                                                     "MEASCFG? 1,RDPROF,POWER,LOW,BINARY"}));
  // Each trace is drawn as soon as it is read.
  EXPECT_EQ(published.Updates(&Tx_Cycle_Result::Power_Profile).size(), 2u);
  // HIGH goes to trace 0 and LOW to trace 1, each as its own update.
  EXPECT_EQ(published.Updates_With_Trace(&Tx_Cycle_Result::Power_Profile, 0), 1);
  EXPECT_EQ(published.Updates_With_Trace(&Tx_Cycle_Result::Power_Profile, 1), 1);
  EXPECT_TRUE(View_In<PowProfile>(Window_Type::Power_Profile).Traces[1].Valid);
  EXPECT_EQ(Test_Config.Averaging_Number, 10.0f);

  // Back to the mean profile: the user's number returns.
  Test_Config.PP_Max_Min = false;
  // A second run with max/min off must bring back the stored 25.
  Run_Once();
  EXPECT_EQ(Test_Config.Averaging_Number, 25.0f);
}

// In a continuous run the first cycle reads only the power profile; the gated CCDF and spectrum
// traces start from the second cycle, so each appears cycles - 1 times.
TEST_F(Tx_Run, ContinuousRunReadsGatedTracesFromItsSecondCycle) {
  Use_Ofdm();
  Show_Windows({Power_Profile, CCDF, Spectral});
  // The limit is in the scripted clock's milliseconds; the run is stopped when it is reached.
  Run_Continuous_Until(3000);
  const auto reads = Trace_Reads();
  // Stop may catch the last cycle in its measurement query: count the cycles that got to their traces.
  const int cycles = Count(reads, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY");
  ASSERT_GE(cycles, 2);
  // At least one query per counted cycle, as the cycle cut by Stop may have queried without
  // reading.
  EXPECT_GE(static_cast<int>(Meas_Queries_All().size()), cycles);
  EXPECT_EQ(Count(reads, "MEASCFG? 1,RDPROF,CCDF1,MEAN,BINARY"), cycles - 1);
  EXPECT_EQ(Count(reads, "MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY"), cycles - 1);
  // The first cycle read only power, so the second read is already the next cycle's power profile.
  EXPECT_EQ(reads[0], "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY");
  EXPECT_EQ(reads[1], "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY");
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
}

// One gate width to try: the tab chosen on both the CCDF and spectral views decides which gate is
// checked. Example: gate 1 starts at 0.1 and width 0.04 sets its stop to 0.14; 0.04 is at least
// 0.01 but below 0.05, so CCDF is read and the spectrum is not.
struct Gate_Case {
  const char* name;
  int tab;          // the tab both two-graph views show: 1 gate 1, 0 gate 2
  float width;      // of the gate on that tab, ms
  bool ccdf_read;   // limit 0.01 ms
  bool spectrum_read;  // limit 0.05 ms
};

// Lets googletest print a case by its name in failure output.
void PrintTo(const Gate_Case& c, std::ostream* out) { *out << c.name; }

class Tx_Gate : public Tx_Run, public ::testing::WithParamInterface<Gate_Case> {};

// A width equal to the spectrum limit (0.05) still reads, while anything under 0.01 blocks both
// reads.
const Gate_Case Gate_Cases[] = {
    {"Gate1Wide", 1, 0.1f, true, true},
    {"Gate1NarrowForSpectrum", 1, 0.04f, true, false},
    {"Gate1ExactlyTheSpectrumLimit", 1, 0.05f, true, true},
    {"Gate1TooNarrowForBoth", 1, 0.005f, false, false},
    {"Gate2NarrowForSpectrum", 0, 0.03f, true, false},
    {"Gate2ExactlyTheSpectrumLimit", 0, 0.05f, true, true},
    {"Gate2TooNarrowForBoth", 0, 0.009f, false, false},
};

// Case names become the test name suffixes, so each name must be unique and usable as an
// identifier.
INSTANTIATE_TEST_SUITE_P(Widths, Tx_Gate, ::testing::ValuesIn(Gate_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Tx_Gate, NarrowGateShowsItsWarningInsteadOfReading) {
  const Gate_Case& c = GetParam();
  Use_Ofdm();
  Show_Windows({Power_Profile, CCDF, Spectral});
  auto& ccdf = View_In<CCDF_Profiles>(Window_Type::CCDF);
  auto& spectral = View_In<Spectral_Profiles>(Window_Type::Spectral);
  ccdf.Show_Graph(c.tab);
  spectral.Show_Graph(c.tab);
  // Tab 1 maps to gate 1 and any other tab to gate 2. Only that gate's stop is moved to start +
  // width; the other gate keeps its 0.1 ms default.
  const int gate = c.tab == 1 ? 1 : 2;
  (gate == 1 ? Test_Config.Gate1_Stop : Test_Config.Gate2_Stop) =
      (gate == 1 ? Test_Config.Gate1_Start : Test_Config.Gate2_Start) + c.width;
  const std::string warning = gate == 1 ? "Gate1 width too small, cannot update." : "Gate2 width too small, cannot update.";
  // Index of the warning label the views use for this gate: 3 for gate 1, 2 for gate 2.
  const int label = gate == 1 ? 3 : 2;
  // Suffix that turns CCDF and SPECTRUM into the query names for this gate, e.g. CCDF2.
  const std::string n = std::to_string(gate);

  // Both run kinds use the same fixture; the query log is cleared between them so the second pass
  // counts only its own reads.
  for (bool continuous : {false, true}) {
    SCOPED_TRACE(continuous ? "continuous" : "single");
    script.queries.clear();
    if (continuous)
      Run_Continuous_Until(2000);
    else
      Run_Once();
    const auto reads = Trace_Reads();
    const int cycles = Count(reads, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY");
    ASSERT_GE(cycles, 1);
    // A continuous run skips gated reads in its first cycle, as in
    // ContinuousRunReadsGatedTracesFromItsSecondCycle.
    const int readable = continuous ? cycles - 1 : cycles;
    EXPECT_EQ(Count(reads, "MEASCFG? 1,RDPROF,CCDF" + n + ",MEAN,BINARY"), c.ccdf_read ? readable : 0);
    EXPECT_EQ(Count(reads, "MEASCFG? 1,RDPROF,SPECTRUM" + n + ",MEAN,BINARY"), c.spectrum_read ? readable : 0);
    // The label is empty when the trace was read and holds the gate's warning otherwise.
    EXPECT_EQ(ccdf.Warning_Label(label)->text().toStdString(), c.ccdf_read ? "" : warning);
    EXPECT_EQ(spectral.Warning_Label(label)->text().toStdString(), c.spectrum_read ? "" : warning);
  }
}

// When the measurement flags EVM as invalid, no EVM or constellation trace is read, and all three
// windows are redrawn empty.
TEST_F(Tx_Run, InvalidEvmSkipsEvmTracesAndEmptiesTheirGraphs) {
  Use_Ofdm();
  Show_Windows({EVM_Chan, EVM_Time, IQ});
  // Only an EV group comes back, flagged FALSE.
  script.replies["MEAS"] = "EV,1,FALSE,1,1,1,1,1,1";
  // Preset to a nonzero count so the reset to 0 by the run is visible.
  IQ_Constellation.IQ_Point_Count = 50;
  Run_Once();
  EXPECT_TRUE(Trace_Reads().empty());
  EXPECT_EQ(IQ_Constellation.IQ_Point_Count, 0);
  EXPECT_EQ(Tx_Readouts.txtEvmAvg[0], "Inv");
  EXPECT_EQ(published.Redrawn(),
            (std::vector<Window_Type>{Window_Type::EVM_Chan, Window_Type::EVM_Time, Window_Type::IQ_Constellation}));
}

TEST_F(Tx_Run, ValidEvmReadsEvmAndFlatnessTraces) {
  Use_Ofdm();
  // Selects the last data rate in the combo, which assumes Use_Ofdm left the combo non-empty; this
  // rate adds the SF and FE groups to the query.
  Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")
      ->setCurrentIndex(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")->count() - 1);
  Show_Windows({EVM_Chan, EVM_Time, Flatness});
  Run_Once();
  const auto reads = Trace_Reads();
  // Each of these traces is read exactly once and in ASCII, unlike the binary profile reads.
  for (const char* trace : {"EVMTIME", "EVMCHAN", "FLATNESS"})
    EXPECT_EQ(Count(reads, std::string("MEASCFG? 1,RDPROF,") + trace + ",MEAN,ASCII"), 1) << trace;
  EXPECT_EQ(Meas_Queries_All(), std::vector<std::string>{"MEASCFG? 1,MEAS,EV,FT,SC,CL,SF,FE"});
  EXPECT_EQ(Tx_Cycle.Flatness_Fail_Count[7], 3);
}

// ---- Failure questions -----------------------------------------------------------

struct Meas_Failure_Case {
  const char* name;
  bool time_out;  // else the transfer fails
  // The answer the test gives to the terminate question.
  Msg_Answer answer;
};

void PrintTo(const Meas_Failure_Case& c, std::ostream* out) { *out << c.name; }

class Tx_Meas_Failure : public Tx_Run, public ::testing::WithParamInterface<Meas_Failure_Case> {};

// Every pairing of failure kind (no reply or failed transfer) with answer.
const Meas_Failure_Case Meas_Failure_Cases[] = {
    {"TimeoutYes", true, Msg_Answer::Yes},
    {"TimeoutNo", true, Msg_Answer::No},
    {"ErrorYes", false, Msg_Answer::Yes},
    {"ErrorNo", false, Msg_Answer::No},
};

INSTANTIATE_TEST_SUITE_P(Answers, Tx_Meas_Failure, ::testing::ValuesIn(Meas_Failure_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Tx_Meas_Failure, AsksWhetherToTerminate) {
  const Meas_Failure_Case& c = GetParam();
  Use_Ofdm();
  Show_Windows({Power_Profile, -1, -1});
  (c.time_out ? script.silent : script.faulty).insert("MEAS");
  // A time-out first says so ("Command timed out.").
  Ui_Script().answers = c.time_out ? std::deque<Msg_Answer>{Msg_Answer::Ok, c.answer} : std::deque<Msg_Answer>{c.answer};
  // Taken before the run so a Yes can be shown to add a device clear.
  const int clears_before = Device_Clears();
  Run_Once();

  const auto& messages = Ui_Script().messages;
  ASSERT_FALSE(messages.empty());
  // The terminate question is the last message shown.
  const Recorded_Message& question = messages.back();
  const std::string what = c.time_out ? " GPIB Timeout" : " GPIB Error";
  // The first eight characters of the text are not fixed; only their third, a colon, is checked.
  EXPECT_EQ(question.text.substr(8), what + "\r\nDo you wish to terminate the test?");
  EXPECT_EQ(question.text[2], ':');
  EXPECT_EQ(question.title, "Measurement request");
  EXPECT_EQ(question.buttons, Msg_Buttons::Yes_No);
  EXPECT_EQ(question.icon, Msg_Icon::Warning);
  // No: the cycle goes on to its traces without new numbers.
  EXPECT_EQ(Trace_Reads().size(), c.answer == Msg_Answer::Yes ? 0u : 1u);
  if (c.answer == Msg_Answer::Yes) { EXPECT_GT(Device_Clears(), clears_before); }
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
}

// When the instrument holds an error, a failed measurement opens the report window instead of the
// terminate question, and the run ends after that one query.
TEST_F(Tx_Run, ErrorWindowForTheMeasurementEndsTheRunWithoutAQuestion) {
  Use_Ofdm();
  Show_Windows({Power_Profile, -1, -1});
  script.faulty.insert("MEAS");
  // The instrument holds an error, so the report window comes up; it is shown and
  // closed at once rather than run modally.
  sim.Instrument().Inject_Error(Error_Code::No_Burst);
  // Static, so the pointer stored in Ui_Script().user stays valid after the test body returns.
  static struct : Scripted_User {
    void Dialog_Shown(QDialog& window) override {
      window.show();
      window.close();
    }
  } user;
  Ui_Script().user = &user;
  // The limit is far above what the run needs; the single query shows the run ended itself.
  Run_Continuous_Until(60000);
  EXPECT_EQ(Meas_Queries_All().size(), 1u);
  EXPECT_TRUE(Trace_Reads().empty());
  EXPECT_TRUE(Ui_Script().messages.empty());
  EXPECT_TRUE(::Run.Test_Idle);
}

// An unknown group in the reply: two messages come up and the answers are used in order, so the
// second, the decode question, gets Yes.
TEST_F(Tx_Run, UnknownGroupAnsweredYesEndsDecodingButNotTheCycle) {
  Use_Ofdm();
  Show_Windows({Power_Profile, -1, -1});
  script.replies["MEAS"] = "PP,1,TRUE,1.5,TRUE,2,QQ,1,PP,1,TRUE,9,TRUE,9";
  Ui_Script().answers = {Msg_Answer::No, Msg_Answer::Yes};
  Run_Once();
  ASSERT_EQ(Ui_Script().messages.size(), 2u);
  EXPECT_EQ(Ui_Script().messages[1].title, "Decode Results String");
  // Stays at the first PP group's 1.5; decoding stopped at QQ before the second PP group with 9.
  EXPECT_EQ(Tx_Results.Peak_Power[1], "1.50");
  // The cycle still reads the power profile trace after decoding ends.
  EXPECT_EQ(Trace_Reads().size(), 1u);
}

// One failing trace read: its window slot, the query that fails, the failure kind, the answer, and
// the expected question text and title.
struct Trace_Failure_Case {
  const char* name;
  int window;
  const char* trace;  // query whose reply fails
  bool time_out;
  Msg_Answer answer;
  std::string text;
  std::string title;
};

void PrintTo(const Trace_Failure_Case& c, std::ostream* out) { *out << c.name; }

class Tx_Trace_Failure : public Tx_Run, public ::testing::WithParamInterface<Trace_Failure_Case> {};

const Trace_Failure_Case Trace_Failure_Cases[] = {
    {"PowerInvalidYes", Power_Profile, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY", false, Msg_Answer::Yes,
     "Invalid power profile data received. Do you wish to terminate the test?", "Power profile data capture"},
    {"PowerInvalidNo", Power_Profile, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY", false, Msg_Answer::No,
     "Invalid power profile data received. Do you wish to terminate the test?", "Power profile data capture"},
    {"PowerTimeoutYes", Power_Profile, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY", true, Msg_Answer::Yes,
     "Request for power profile data timed out. Do you wish to terminate the test?", "Power profile data capture"},
    {"PowerTimeoutNo", Power_Profile, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY", true, Msg_Answer::No,
     "Request for power profile data timed out. Do you wish to terminate the test?", "Power profile data capture"},
    {"SpectrumInvalidYes", Spectral, "MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY", false, Msg_Answer::Yes,
     "Invalid Gate1 spectral profile data received. Do you wish to terminate the test?",
     "Gate1 spectral profile data capture"},
    {"SpectrumTimeoutNo", Spectral, "MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY", true, Msg_Answer::No,
     "Request for Gate1 spectral profile data timed out. Do you wish to terminate the test?",
     "Gate1 spectral profile data capture"},
    {"CcdfInvalidNo", CCDF, "MEASCFG? 1,RDPROF,CCDF1,MEAN,BINARY", false, Msg_Answer::No,
     "Invalid Gate1 CCDF profile data received. Do you wish to terminate the test?", "Gate1 CCDF profile data capture"},
    {"CcdfTimeoutYes", CCDF, "MEASCFG? 1,RDPROF,CCDF1,MEAN,BINARY", true, Msg_Answer::Yes,
     "Request for Gate1 CCDF profile data timed out. Do you wish to terminate the test?",
     "Gate1 CCDF profile data capture"},
};

INSTANTIATE_TEST_SUITE_P(Reads, Tx_Trace_Failure, ::testing::ValuesIn(Trace_Failure_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The failing trace stands first in the run; a trace shown after it is read only when
// the answer lets the run go on.
TEST_P(Tx_Trace_Failure, AsksAndEndsOnlyOnYes) {
  const Trace_Failure_Case& c = GetParam();
  Use_Ofdm();
  // A second window follows the failing one: spectral after power, IQ after the others. Its read
  // shows whether the run went on.
  const int next = c.window == Power_Profile ? Spectral : IQ;
  Show_Windows({c.window, next, -1});
  // A time-out is a query with no reply; otherwise the reply is one the code must reject as
  // invalid data.
  if (c.time_out)
    script.silent.insert(c.trace);
  else
    script.replies[c.trace] = "PROFILE,1,NOPE,MEAN,TRUE,BINARY,0,";
  // Four copies of the answer, so every question the run asks gets the same one.
  for (int i = 0; i < 4; ++i) Ui_Script().answers.push_back(c.answer);
  const int clears_before = Device_Clears();
  Run_Once();

  const auto& messages = Ui_Script().messages;
  // Found by exact text, since other messages may come before the question.
  const auto asked = std::find_if(messages.begin(), messages.end(),
                                  [&](const Recorded_Message& m) { return m.text == c.text; });
  ASSERT_NE(asked, messages.end());
  EXPECT_EQ(asked->title, c.title);
  EXPECT_EQ(asked->buttons, Msg_Buttons::Yes_No);
  EXPECT_EQ(asked->icon, Msg_Icon::Warning);
  // More than one read means the next window's trace was read after the failure.
  const bool went_on = Trace_Reads().size() > 1;
  EXPECT_EQ(went_on, c.answer == Msg_Answer::No);
  // A device clear is required only for invalid-data cases answered Yes; time-outs answered Yes
  // are not checked for one.
  if (c.answer == Msg_Answer::Yes && !c.time_out) { EXPECT_GT(Device_Clears(), clears_before); }
  EXPECT_TRUE(::Run.Test_Idle);
}

// A trace read that never gets a reply is ended by the continuous run's stop: the run ends quietly
// with no terminate question.
TEST_F(Tx_Run, StopDuringATraceReadEndsTheRunWithoutAQuestion) {
  Use_Ofdm();
  Show_Windows({Power_Profile, Spectral, -1});
  script.silent.insert("MEASCFG? 1,RDPROF,POWER,MEAN,BINARY");
  Run_Continuous_Until(5000);
  EXPECT_EQ(Trace_Reads().size(), 1u);
  for (const Recorded_Message& message : Ui_Script().messages)
    EXPECT_EQ(message.text.find("terminate"), std::string::npos) << message.text;
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
}

// Switching to the Rx tab 1500 ms into a continuous run must end it.
TEST_F(Tx_Run, LeavingTheTxTabEndsAContinuousRun) {
  Use_Ofdm();
  Show_Windows({Power_Profile, -1, -1});
  Ui_Script().Schedule(Ui_Script().now_ms + 1500, [this] {
    // Signals are blocked, so the run cannot be ended by the tab's change signal.
    const QSignalBlocker quiet(Panel_Control<QTabWidget>(Panel(), "SSTab1"));
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
  });
  // Returns only once the run has ended, so the checks below see the final state.
  Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  EXPECT_GE(Meas_Queries_All().size(), 1u);
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
}

// A forced STATUS reply read without any run: the spectral error goes to the label of the graph in
// view (0), and over range is shown on both views.
TEST_F(Tx_Run, SpectralDataErrorGoesToTheGraphInView) {
  auto& spectral = View_In<Spectral_Profiles>(Window_Type::Spectral);
  spectral.Show_Graph(0);
  sim.Instrument().Force_Setting("STATUS", {"00100100000000"});
  KR2270CTests::Read_Meas_Status();
  EXPECT_EQ(spectral.Warning_Label(0)->text().toStdString(), "Spectral data error.");
  EXPECT_EQ(spectral.Warning_Label(1)->text().toStdString(), "Signal over range.");
  EXPECT_EQ(View_In<PowProfile>(Window_Type::Power_Profile).Warning_Label()->text().toStdString(), "Signal over range.");
}
