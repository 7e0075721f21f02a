// Transmitter runs against the simulated instrument's own measurement: no reply is
// scripted, so the query, the decoder and the status check meet what the instrument
// really answers, its faults included.
#include "tests/execution/Tx_Fixture.h"

#include "config/KR2270CSettings.h"
#include "tests/support/Panel_Controls.h"

#include <algorithm>

// Fixture for transmitter runs against the simulated instrument on the live test base. Each test
// picks its standard through Use, so the program's record and the instrument's own settings agree
// before anything is measured; a mismatch would show up as decode errors rather than as the
// behaviour under test.
class Tx_On_Simulator : public Tx_Live_Test {
 protected:
  // The record and the instrument both on this standard and rate.
  void Use(const char* std_code, const char* rate) {
    Test_Config.WLAN_Std_Code = std_code;
    // Only code "B" maps to index 0; every other code, "G" included, maps to 1.
    Test_Config.Std_Index = std::string(std_code) == "B" ? 0 : 1;
    Test_Config.Data_Rate = rate;
    KR2270CSettings::Set_WLAN_Std(std_code);
    KR2270CSettings::Set_Data_Rate(rate);
    // Called after both sides are switched, so the channel and window lists are rebuilt for the
    // new standard rather than the one left by the previous test or loop pass.
    Panel().Fill_Channel_And_Window_Lists(true);
  }
  void Use_Ofdm() { Use("G", "54"); }
  // Setting the box from code fires no click, so the click handler is called directly to put the
  // run into numeric-only mode.
  void Numeric_Only() {
    Panel_Control<QCheckBox>(Panel(), "chkDisableGraph")->setChecked(true);
    Run_Controller::chkDisableGraph_Click();
  }
  Fault_Options& Faults() { return sim.Instrument().Faults(); }
  void SetUp() override {
    Tx_Live_Test::SetUp();
    // A measurement takes the instrument a while.
    Faults().reply_delay_ms = 150;
  }
};

// One pass per modulation family, DSSS first and then OFDM, each a single numeric run.
TEST_F(Tx_On_Simulator, NumericOnlyRunsDecodeEveryGroupWithoutQuestions) {
  for (bool ofdm : {false, true}) {
    SCOPED_TRACE(ofdm ? "OFDM" : "DSSS");
    ofdm ? Use_Ofdm() : Use("B", "11");
    Numeric_Only();
    // Clearing the records between passes keeps the OFDM pass from passing on values left by the
    // DSSS pass.
    Reset_Tx_Records();
    Run_Once();
    // The run must finish without showing any message; each one shown becomes its own failure with
    // title and text.
    for (const auto& m : Ui_Script().messages) ADD_FAILURE() << m.title << ": " << m.text;
    for (const std::string* value : {&Tx_Results.Peak_Power[1], &Tx_Results.Avg_Power[2], &Tx_Results.Rise_Time[1],
                                     &Tx_Results.Occupied_Bandwidth[1], &Tx_Results.PSD[2], &Tx_Results.EVM_Avg_Pct,
                                     &Tx_Readouts.txtFreqOffset, &Tx_Readouts.txtClockHz})
      EXPECT_FALSE(value->empty() || *value == "-") << "[" << *value << "]";
    // Crest factor is expected as "-" exactly when the signal is DSSS, and as a value for OFDM.
    EXPECT_EQ(Tx_Results.Crest_Factor[1] == "-", !ofdm);
    if (ofdm) { EXPECT_EQ(Tx_Results.Carrier_Suppression[1], "-"); }  // only DSSS signals have a carrier to suppress
    EXPECT_TRUE(Tx_Results.Mask_Result[1] == "PASS" || Tx_Results.Mask_Result[1] == "FAIL" ||
                Tx_Results.Mask_Result[1] == "Inv")
        << Tx_Results.Mask_Result[1];
  }
}

// OFDM with a narrow gate, windows 0, 1 and 6 shown, and a continuous run stopped at 20000 ms of
// simulated time.
TEST_F(Tx_On_Simulator, ContinuousRunWithGraphsReadsEveryShownTrace) {
  Use_Ofdm();
  Test_Config.Gate1_Start = 0.1f;
  Test_Config.Gate1_Stop = 0.3f;
  Show_Windows({0, 1, 6});
  Run_Continuous_Until(20000);
  EXPECT_TRUE(Ui_Script().messages.empty());
  const auto reads = Trace_Reads();
  const auto count = [&](const char* query) { return std::count(reads.begin(), reads.end(), query); };
  // The power profile read is counted per cycle and sets the pace the other traces are measured
  // against.
  const auto power = count("MEASCFG? 1,RDPROF,POWER,MEAN,BINARY");
  EXPECT_GE(power, 3);
  // Stop lands wherever the last cycle is, so that cycle may end before its later traces.
  const auto every_cycle = [&](std::ptrdiff_t reads) { return reads == power - 1 || reads == power - 2; };
  EXPECT_PRED1(every_cycle, count("MEASCFG? 1,RDPROF,CCDF1,MEAN,BINARY"));
  EXPECT_PRED1(every_cycle, count("MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY"));
  // The CCDF traces handed to the windows must keep the same pace as the CCDF reads on the wire.
  EXPECT_PRED1(every_cycle, published.Updates_With_Trace(&Tx_Cycle_Result::CCDF, 1));
  EXPECT_NE(Tx_Results.CCDF_Power_Deviation[1], "");
  EXPECT_TRUE(::Run.Test_Idle);
}

// With the instrument flagging its measurement invalid, each group shows "Inv" and the EVM is
// marked not valid.
TEST_F(Tx_On_Simulator, InvalidGroupsShowInv) {
  Use_Ofdm();
  Numeric_Only();
  Faults().meas_invalid = true;
  Run_Once();
  EXPECT_EQ(Tx_Results.Peak_Power[1], "Inv");
  EXPECT_EQ(Tx_Results.Avg_Power[2], "Inv");
  EXPECT_EQ(Tx_Results.EVM_Avg_Pct, "Inv");
  EXPECT_FALSE(Tx_Cycle.EVM_Valid);
}

TEST_F(Tx_On_Simulator, AnalysisFailureMarksTheIqView) {
  Use_Ofdm();
  Numeric_Only();
  // The instrument's analysis status of 7 reaches the program as status 1. The numeric frame
  // caption and the IQ window warning then both read "Burst not found".
  Faults().analysis_failure = 7;
  Run_Once();
  EXPECT_EQ(Tx_Cycle.Analysis_Status, 1);
  EXPECT_EQ(Tx_Readouts.Frame_Caption, "Numeric Results (Burst not found)");
  EXPECT_EQ(published.Warning(Window_Type::IQ_Constellation, 0), "Burst not found");
  EXPECT_EQ(Tx_Results.EVM_Avg_Pct, "Inv");
}

// The instrument takes the measurement request and never answers. The timeout message comes after
// at least 60000 ms of simulated time; the scripted answers Ok and Yes reply to it, and the run
// ends idle after a single query.
TEST_F(Tx_On_Simulator, MeasurementThatNeverAnswersAsksAfterSixtySeconds) {
  Use_Ofdm();
  Numeric_Only();
  Faults().meas_never_reply = true;
  Ui_Script().answers = {Msg_Answer::Ok, Msg_Answer::Yes};
  const auto started = Ui_Script().now_ms;
  Run_Continuous_Until(600000);
  EXPECT_GE(Ui_Script().now_ms - started, 60000);
  ASSERT_FALSE(Ui_Script().messages.empty());
  EXPECT_EQ(Ui_Script().messages.back().title, "Measurement request");
  EXPECT_NE(Ui_Script().messages.back().text.find(" GPIB Timeout\r\n"), std::string::npos);
  EXPECT_EQ(Meas_Queries_All().size(), 1u);
  EXPECT_TRUE(::Run.Test_Idle);
}
