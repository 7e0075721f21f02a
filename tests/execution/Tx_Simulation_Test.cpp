// The transmitter test in simulation mode, its EVM-numbers and flatness samples, and
// the questions each trace read asks when it fails.
#include "tests/execution/Tx_Fixture.h"

#include "execution/Results_Log_Menu.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Test_Files.h"
#include "views/PowProfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <fstream>

namespace {

// The number of a sample file ("G_EVMRes03.csv" -> 3).
int File_Number(const std::string& path) { return std::stoi(path.substr(path.size() - 6, 2)); }

// Binary mode writes the "\r\n" endings exactly as given, on any platform.
void Write(const QString& path, const std::string& text) {
  std::ofstream file(path.toStdString(), std::ios::binary);
  file << text;
}

class Tx_Samples : public ::testing::Test {
 protected:
  // The program folder points at a temporary folder holding five EVM samples, 01 to 05. Sample n
  // holds an average of n*10, a maximum of 20 and an offset of 24.42. The "%1" argument pads n to
  // two digits, as in "G_EVMRes03.csv".
  void SetUp() override {
    Reset_Process_Records();
    Reset_Tx_Records();
    qputenv("QUORVEL_PROGRAM_DIR", folder.path().toUtf8());
    for (int n = 1; n <= 5; ++n)
      Write(folder.filePath(QString("G_EVMRes%1.csv").arg(n, 2, 10, QChar('0'))),
            "EVM_RESULTS\r\n" + std::to_string(n * 10) + ",x\r\n20,\r\n1,\r\n24.42,\r\n");
  }
  void TearDown() override {
    Reset_Process_Records();
    Reset_Tx_Records();
  }
  QTemporaryDir folder;
  Scripted_Ui_Scope ui;
  Tx_Published published;
};

// Six loads go 01 to 05 and wrap back to 01, so the last values come from file 01. 10 % is
// 20*log10(0.10) = -20.00 dB, and 24.42 / 2.442 gives 10.00 ppm.
TEST_F(Tx_Samples, EvmNumbersCycleThroughFiveFiles) {
  std::vector<std::string> averages;
  for (int k = 0; k < 6; ++k) {
    KR2270CTests::Load_Fake_EVM_Results();
    averages.push_back(Tx_Readouts.txtEvmAvg[0]);
  }
  EXPECT_EQ(averages, (std::vector<std::string>{"10", "20", "30", "40", "50", "10"}));
  EXPECT_EQ(Tx_Cycle.Last_Fake_EVM_File, folder.filePath("G_EVMRes01.csv").toStdString());
  EXPECT_EQ(Tx_Readouts.txtEvmAvg[1], "-20.00");
  EXPECT_EQ(Tx_Results.EVM_Avg_dB, "-20.00");
  EXPECT_EQ(Tx_Results.EVM_Max_Pct, "20");
  EXPECT_EQ(Tx_Readouts.txtFreqOffset, "24.42");
  EXPECT_EQ(Tx_Readouts.txtPPM, "10.00");
  EXPECT_TRUE(ui->messages.empty());
}

// A file with the wrong header raises one message; a missing flatness sample raises none.
TEST_F(Tx_Samples, WrongKindOfFileSaysSoAndMissingFileIsSilent) {
  Write(folder.filePath("G_EVMRes01.csv"), "SOMETHING_ELSE\r\n");
  KR2270CTests::Load_Fake_EVM_Results();
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "This is not an EVM Results data file");
  EXPECT_EQ(ui->messages[0].title, "Load CSV File");

  ui->messages.clear();
  KR2270CTests::Load_Fake_Flatness();  // no flatness samples in the folder
  EXPECT_TRUE(ui->messages.empty());
}

struct Evm_Numbers_Case {
  const char* name;
  std::string average_line, percent, decibel;
  std::string offset, ppm;
};

void PrintTo(const Evm_Numbers_Case& c, std::ostream* out) { *out << c.name; }

class Evm_Numbers : public Tx_Samples, public ::testing::WithParamInterface<Evm_Numbers_Case> {};

const Evm_Numbers_Case Evm_Numbers_Cases[] = {
    {"TenPercent", "10,", "10", "-20.00", "24.42", "10.00"},
    {"AllOfIt", "100,ignored,too", "100", "0.00", "-2.442", "-1.00"},
    {"OnePercent", "1,", "1", "-40.00", "0", "0.00"},
    {"Fraction", "2.5,", "2.5", "-32.04", "1.2", "0.49"},
};

INSTANTIATE_TEST_SUITE_P(Samples, Evm_Numbers, ::testing::ValuesIn(Evm_Numbers_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Evm_Numbers, PercentGoesToDecibelsAndTheOffsetToPpm) {
  const Evm_Numbers_Case& c = GetParam();
  Write(folder.filePath("G_EVMRes01.csv"), "EVM_RESULTS\r\n" + c.average_line + "\r\n20,\r\n1,\r\n" + c.offset + ",\r\n");
  KR2270CTests::Load_Fake_EVM_Results();
  EXPECT_EQ(Tx_Readouts.txtEvmAvg[0], c.percent);
  EXPECT_EQ(Tx_Results.EVM_Avg_Pct, c.percent);
  EXPECT_EQ(Tx_Readouts.txtEvmAvg[1], c.decibel);
  EXPECT_EQ(Tx_Results.EVM_Avg_dB, c.decibel);
  EXPECT_EQ(Tx_Readouts.txtFreqOffset, c.offset);
  EXPECT_EQ(Tx_Readouts.txtPPM, c.ppm);
}

// A continuous run on samples of the wrong kind says so once, not every cycle.
TEST_F(Tx_Samples, AWrongKindOfSampleIsReportedOncePerRun) {
  for (int n = 1; n <= 5; ++n) {
    Write(folder.filePath(QString("G_EVMRes%1.csv").arg(n, 2, 10, QChar('0'))), "SOMETHING_ELSE\r\n");
    Write(folder.filePath(QString("G_Flat%1.csv").arg(n, 2, 10, QChar('0'))), "SOMETHING_ELSE\r\n");
  }
  App.Operating_Mode = 2;
  const std::vector<std::string> once{"This is not an EVM Results data file",
                                      "This is not a Spectral Flatness Results data file"};
  const auto texts = [this] {
    std::vector<std::string> shown;
    for (const auto& message : ui->messages) shown.push_back(message.text);
    return shown;
  };
  ui->Schedule(ui->now_ms + 3200, [] { ::Run.Test_Idle = true; });
  ::Run.Test_Idle = false;
  KR2270CTests::Run_Tx_Test(Run_Controller::Run_Continuous);
  EXPECT_EQ(File_Number(Tx_Cycle.Last_Fake_EVM_File), 1);  // six cycles: 01 .. 05, 01
  EXPECT_EQ(texts(), once);

  // The next run says it again.
  ui->messages.clear();
  ::Run.Test_Idle = false;
  // A new run reports both messages again, so the once-only rule is per run.
  KR2270CTests::Run_Tx_Test(Run_Controller::Run_Once);
  EXPECT_EQ(texts(), once);
}

TEST_F(Tx_Samples, FlatnessSampleFillsTheFlatnessArrays) {
  // Rows 7 to 59 carry channels -26 to 26, average j.5, maximum 1 and minimum -1, with a failure
  // count of 2 only on row 20. The arrays are indexed by row, so row 7 holds 7.5. The limits are
  // read as upper, lower side, lower centre.
  std::string text = "SPECTRAL_FLATNESS_DATA (Sig Type: 0),\r\nUpper Limit,2.5\r\nLower Side Limit,-4.5\r\n"
                     "Lower Center Limit,-2.5\r\n\r\nPASS,\r\n\r\nChannel,Average,Maximum,Minimum,Failed,Failed Number\r\n";
  for (int j = 7; j <= 59; ++j)
    text += std::to_string(j - 33) + "," + std::to_string(j) + ".5,1,-1," + (j == 20 ? "TRUE,2" : "FALSE,0") + "\r\n";
  Write(folder.filePath("G_Flat01.csv"), text);
  KR2270CTests::Load_Fake_Flatness();
  EXPECT_EQ(Test_Config.Flatness_Limits, (std::array<float, 3>{2.5f, -4.5f, -2.5f}));
  EXPECT_EQ(Ofdm_Traces.Flatness_Mean[7], 7.5f);
  EXPECT_EQ(Ofdm_Traces.Flatness_Mean[59], 59.5f);
  EXPECT_EQ(Ofdm_Traces.Flatness_Low[30], -1.0f);
  EXPECT_EQ(Tx_Cycle.Flatness_Fail_Count[20], 2);
  // The flatness window draws the sample with its failures.
  ASSERT_FALSE(published.results.empty());
  const Tx_Cycle_Result& loaded = published.results.back();
  EXPECT_EQ(loaded.Redrawn, std::vector<Window_Type>{Window_Type::Flatness});
  ASSERT_TRUE(loaded.Flatness_Fail_Count);
  EXPECT_EQ((*loaded.Flatness_Fail_Count)[20], 2);
}

// ---- Trace failure questions ----

struct Question_Case {
  // The trace kind, the texts expected for invalid data and for a timeout, and the title expected
  // on both.
  const char* name;
  KR2270CTests::Tx_Trace_Kind kind;
  std::string invalid;
  std::string timed_out;
  std::string title;
};

void PrintTo(const Question_Case& c, std::ostream* out) { *out << c.name; }

class Tx_Trace_Question : public ::testing::TestWithParam<Question_Case> {
 protected:
  // Connecting gives the simulated transport where device clears are counted.
  void SetUp() override { link.Connect(Link_Path::Gpib488); }
  Sim_Link link;
};

using Kind = KR2270CTests::Tx_Trace_Kind;
const Question_Case Question_Cases[] = {
    {"Power", Kind::Power_Profile, "Invalid power profile data received. Do you wish to terminate the test?",
     "Request for power profile data timed out. Do you wish to terminate the test?", "Power profile data capture"},
    {"CcdfGate1", Kind::CCDF_Gate1, "Invalid Gate1 CCDF profile data received. Do you wish to terminate the test?",
     "Request for Gate1 CCDF profile data timed out. Do you wish to terminate the test?",
     "Gate1 CCDF profile data capture"},
    {"CcdfGate2", Kind::CCDF_Gate2, "Invalid Gate2 CCDF profile data received. Do you wish to terminate the test?",
     "Request for Gate2 CCDF profile data timed out. Do you wish to terminate the test?",
     "Gate2 CCDF profile data capture"},
    {"SpectrumGate1", Kind::Spectrum_Gate1,
     "Invalid Gate1 spectral profile data received. Do you wish to terminate the test?",
     "Request for Gate1 spectral profile data timed out. Do you wish to terminate the test?",
     "Gate1 spectral profile data capture"},
    {"SpectrumGate2", Kind::Spectrum_Gate2,
     "Invalid Gate2 spectral profile data received. Do you wish to terminate the test?",
     "Request for Gate2 spectral profile data timed out. Do you wish to terminate the test?",
     "Gate2 spectral profile data capture"},
    {"Constellation", Kind::Constellation,
     "Invalid EVM Constellation profile data received. Do you wish to terminate the test?",
     "Request for EVM Constellation profile data timed out. Do you wish to terminate the test?",
     "Gate1 spectral profile data capture"},
    {"Evm", Kind::EVM, "Invalid EVM vs Time data received. Do you wish to terminate the test?",
     "Request for EVM vs Time data timed out. Do you wish to terminate the test?",
     "Gate1 spectral profile data capture"},
    {"Flatness", Kind::Flatness, "Invalid Spectral Flatness data received. Do you wish to terminate the test?",
     "Request for Spectral Flatness data timed out. Do you wish to terminate the test?",
     "Gate1 spectral profile data capture"},
};

INSTANTIATE_TEST_SUITE_P(Traces, Tx_Trace_Question, ::testing::ValuesIn(Question_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Tx_Trace_Question, YesEndsTheRunNoGoesOn) {
  const Question_Case& c = GetParam();
  auto& ui = *link.ui;
  // Answers are used in order: Yes and No for the two failed reads, then Yes and No for the two
  // timeouts.
  ui.answers = {Msg_Answer::Yes, Msg_Answer::No, Msg_Answer::Yes, Msg_Answer::No};
  EXPECT_TRUE(KR2270CTests::Trace_Read_Ends_Run(c.kind, Query_Result::Failed));
  // The first Yes to invalid data must clear the instrument; the count must not change through the
  // timeouts.
  const int clears = link.transport.device_clears[Sim_Link::Address];
  EXPECT_GT(clears, 0);  // Yes to invalid data clears the instrument
  EXPECT_FALSE(KR2270CTests::Trace_Read_Ends_Run(c.kind, Query_Result::Failed));
  EXPECT_TRUE(KR2270CTests::Trace_Read_Ends_Run(c.kind, Query_Result::Timed_Out));
  EXPECT_FALSE(KR2270CTests::Trace_Read_Ends_Run(c.kind, Query_Result::Timed_Out));
  EXPECT_EQ(link.transport.device_clears[Sim_Link::Address], clears);
  // A stopped read ends the run without asking; a good one goes on.
  EXPECT_TRUE(KR2270CTests::Trace_Read_Ends_Run(c.kind, Query_Result::Aborted));
  EXPECT_FALSE(KR2270CTests::Trace_Read_Ends_Run(c.kind, Query_Result::Ok));

  ASSERT_EQ(ui.messages.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(ui.messages[k].text, k < 2 ? c.invalid : c.timed_out);
    EXPECT_EQ(ui.messages[k].title, c.title);
    EXPECT_EQ(ui.messages[k].buttons, Msg_Buttons::Yes_No);
    EXPECT_EQ(ui.messages[k].icon, Msg_Icon::Warning);
  }
}

}  // namespace

// ---- Simulated runs on the main window ----

class Tx_Simulated_Run : public Main_Window_Test {
 protected:
  // The main window is started before the Tx records are reset and the Tx testing tab shown, so
  // the tab opens on fresh records.
  void SetUp() override {
    Main_Window_Test::SetUp();
    Start();
    Reset_Tx_Records();
    Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Tx_Testing_Tab);
  }
  void TearDown() override {
    Main_Window_Test::TearDown();
    Reset_Tx_Records();
  }
  Tx_Published published;
};

// One press of RunTest must take at least 500 ms of scripted time and load each sample once, in
// this order.
TEST_F(Tx_Simulated_Run, SingleRunLoadsEverySampleOnceAfterHalfASecond) {
  Test_Config.WLAN_Std_Code = "G";
  const auto started = ui->now_ms;
  QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "RunTest"), Qt::LeftButton);
  EXPECT_GE(ui->now_ms - started, 500);
  EXPECT_EQ(published.Samples(),
            (std::vector<Window_Type>{Window_Type::Power_Profile, Window_Type::IQ_Constellation, Window_Type::EVM_Time,
                                      Window_Type::EVM_Chan, Window_Type::Spectral, Window_Type::CCDF}));
  // The power profile, made with the main window, drew its first sample.
  const auto* power_profile = form->Result_Window(0)->findChild<PowProfile*>();
  // The first power profile sample's file name contains "_PP0".
  EXPECT_NE(power_profile->Last_Fake_File.find("_PP0"), std::string::npos) << power_profile->Last_Fake_File;
  EXPECT_TRUE(power_profile->Traces[0].Valid);
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());
}

// The stop is pressed at 5200 ms and each power profile sample counts as one cycle. The range 9 to
// 11 allows the stop to land on either side of a cycle, and a DSSS run loads no EVM-vs-time
// samples.
TEST_F(Tx_Simulated_Run, ContinuousRunCyclesUntilStop) {
  Test_Config.WLAN_Std_Code = "B";
  ui->Schedule(ui->now_ms + 5200,
               [this] { QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "StopTest"), Qt::LeftButton); });
  QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "RunTestCont"), Qt::LeftButton);
  const auto samples = published.Samples();
  const auto cycles = std::count(samples.begin(), samples.end(), Window_Type::Power_Profile);
  EXPECT_GE(cycles, 9);
  EXPECT_LE(cycles, 11);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), Window_Type::EVM_Time), 0);
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTestCont")->isEnabled());
}

// The File menu's results log keeps a simulated run's cycles as it keeps live ones.
TEST_F(Tx_Simulated_Run, ResultsLogGetsARowPerCycle) {
  Test_Config.WLAN_Std_Code = "B";
  QTemporaryDir dir;
  auto* log_menu = new Results_Log_Menu(*form);
  const std::string log = dir.filePath("simulated.csv").toStdString();
  ASSERT_EQ(log_menu->Start(log), "");
  ui->Schedule(ui->now_ms + 1200, [this] { QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "StopTest"), Qt::LeftButton); });
  QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "RunTestCont"), Qt::LeftButton);
  log_menu->Recorder().Stop();

  const auto samples = published.Samples();
  const auto cycles = std::count(samples.begin(), samples.end(), Window_Type::Power_Profile);
  EXPECT_EQ(cycles, 2);
  EXPECT_EQ(log_menu->Recorder().Records(), cycles);
  const std::string text = Read_Test_File(log);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), cycles + 1) << text;
}
