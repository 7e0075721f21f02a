// Simulation mode on the main window with the shipped sample files: every window
// shows data whether or not it is shown, the families cycle on their own, and the
// instrument hears nothing.
#include "tests/execution/Tx_Fixture.h"

#include "tests/support/Panel_Controls.h"
#include "views/CCDF_Profiles.h"
#include "views/EVM_Views.h"
#include "views/Flatness.h"
#include "views/IQConstellation.h"
#include "views/PowProfile.h"
#include "views/Spectral_Profiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace {

std::string File_Name(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName().toStdString(); }

class Tx_Simulated_Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES);
    Reset_Process_Records();
    Reset_Tx_Records();
    form = std::make_unique<MainForm>();
    form->resize(1200, 800);
    form->show();
    form->Load(false);
    Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Wireless_Test_Tab);
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Tx_Testing_Tab);
    Test_Config.WLAN_Std_Code = "G";
    Test_Config.Data_Rate = "54";
    Run_Controller::Update_Graphs();
    sim.ui->messages.clear();
    sim.Clear_Wire();
  }
  void TearDown() override {
    form.reset();
    Reset_Process_Records();
    Reset_Tx_Records();
  }

  TestSetupForm& Panel() { return *form->Panel(); }

  // Three cycles of a continuous run, stopped by the user in the fourth pause.
  void Run_Three_Cycles() {
    sim.ui->Schedule(sim.ui->now_ms + 1750, [] { Run_Controller::StopTest_Click(); });
    Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  }

  template <typename View>
  View& View_In(Window_Type type) {
    return *form->Result_Window(Number_Of(type))->findChild<View*>();
  }

  Sim_Link sim;
  std::unique_ptr<MainForm> form;
  Tx_Published published;
};

// The samples are written with "."; a user whose decimal separator is "," reads
// them the same.
class Tx_Simulated_Windows_For_Separator : public Tx_Simulated_Windows,
                                           public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    Tx_Simulated_Windows::SetUp();
    App.Decimal_Separator = GetParam();
  }
};

INSTANTIATE_TEST_SUITE_P(Separators, Tx_Simulated_Windows_For_Separator, ::testing::Values(".", ","));

TEST_P(Tx_Simulated_Windows_For_Separator, AContinuousRunFillsEveryWindowAndTalksToNoInstrument) {
  // The power profile was at its fourth sample: each family goes on from its own last file.
  View_In<PowProfile>(Window_Type::Power_Profile).Last_Fake_File = "G_PP04.CSV";

  Run_Three_Cycles();

  EXPECT_TRUE(sim.ui->messages.empty()) << sim.ui->messages.front().text;
  EXPECT_TRUE(::Run.Test_Idle);

  // Shown or not, every window holds the third sample of its family.
  auto& profile = View_In<PowProfile>(Window_Type::Power_Profile);
  EXPECT_EQ(File_Name(profile.Last_Fake_File), "G_PP02.CSV");
  EXPECT_TRUE(profile.Traces[0].Valid);
  EXPECT_NE(profile.Power_Table()->item(1, 3)->text().toStdString(), "-");
  // Numbers are shown in the user's form.
  const std::string peak = profile.Gate_Results[0].Peak;
  EXPECT_NE(peak.find(GetParam()), std::string::npos) << peak;
  auto& spectral = View_In<Spectral_Profiles>(Window_Type::Spectral);
  const int spectral_graph = spectral.Shown_Graph();
  EXPECT_EQ(File_Name(spectral.Graphs[spectral_graph == 1 ? 1 : 0].Last_Fake_File),
            spectral_graph == 1 ? "G_G1SP03.csv" : "G_G2SP03.csv");
  EXPECT_TRUE(spectral.Graphs[spectral_graph == 1 ? 1 : 0].Trace.Valid);
  auto& ccdf = View_In<CCDF_Profiles>(Window_Type::CCDF);
  EXPECT_TRUE(ccdf.Graphs[ccdf.Shown_Graph() == 1 ? 1 : 0].Trace.Valid);
  EXPECT_EQ(File_Name(View_In<frmEVMMeasChan>(Window_Type::EVM_Chan).Last_Fake_File), "G_EVMChan03.csv");
  auto& symbols = View_In<EVMMeasurements>(Window_Type::EVM_Time);
  EXPECT_EQ(File_Name(symbols.Last_Fake_File), "G_EVMTime03.csv");
  EXPECT_EQ(symbols.Symbol_Count_Label()->text().toStdString(), "40 Symbols");
  auto& constellation = View_In<IQConstellation>(Window_Type::IQ_Constellation);
  EXPECT_EQ(File_Name(constellation.Last_Fake_File), "G_EVMConst03.csv");
  EXPECT_GT(constellation.Table().IQ_Point_Count, 0);
  // The numeric panel shows the EVM numbers sample.
  EXPECT_EQ(File_Name(Tx_Cycle.Last_Fake_EVM_File), "G_EVMRes03.csv");
  const auto* evm_average = constellation.findChild<QLineEdit*>("txtEvmAvg_0");
  ASSERT_NE(evm_average, nullptr);
  EXPECT_FALSE(evm_average->text().isEmpty());
  EXPECT_EQ(evm_average->text().toStdString(), Tx_Results.EVM_Avg_Pct);
  EXPECT_NE(Tx_Results.EVM_Avg_Pct.find(GetParam()), std::string::npos) << Tx_Results.EVM_Avg_Pct;
  EXPECT_EQ(File_Name(Tx_Cycle.Last_Fake_Flatness_File), "G_Flat03.csv");

  // The simulated run never reached the instrument on the bus.
  EXPECT_TRUE(sim.Wire().empty());
  EXPECT_TRUE(sim.transport.serial_polls.empty());
  EXPECT_TRUE(sim.transport.device_clears.empty());
  EXPECT_EQ(sim.transport.interface_clears, 0);
}

TEST_F(Tx_Simulated_Windows, StopDuringThePauseDrawsNoFurtherSample) {
  sim.ui->Schedule(sim.ui->now_ms + 1250, [] { Run_Controller::StopTest_Click(); });
  Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  const auto samples = published.Samples();
  EXPECT_EQ(std::count(samples.begin(), samples.end(), Window_Type::Power_Profile), 2);
  EXPECT_EQ(File_Name(View_In<PowProfile>(Window_Type::Power_Profile).Last_Fake_File), "G_PP02.CSV");
  EXPECT_TRUE(::Run.Test_Idle);
}

// Every sample replaced by a file of no kind at all: each window's refusal shows
// once in the run, not on each of its cycles.
TEST_F(Tx_Simulated_Windows, EveryRefusedSampleIsToldOncePerRun) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const QString& name : QDir(QUORVEL_SHIPPED_FILES).entryList({"G_*", "b_*", "B_*"}, QDir::Files)) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SOMETHING_ELSE\r\n");
  }
  qputenv("QUORVEL_PROGRAM_DIR", folder.path().toLocal8Bit());
  const auto counts = [this] {
    std::map<std::string, int> shown;
    for (const auto& message : sim.ui->messages) ++shown[message.title + ": " + message.text];
    sim.ui->messages.clear();
    return shown;
  };

  Run_Three_Cycles();
  const auto first_run = counts();
  EXPECT_TRUE(first_run.count("Load CSV File: This is not an IQ Constellation data file"));
  EXPECT_TRUE(first_run.count("Load CSV File: This is not an EVM Results data file"));
  EXPECT_GE(first_run.size(), 4u);
  for (const auto& [message, times] : first_run) EXPECT_EQ(times, 1) << message;

  // The next run tells it again.
  Run_Three_Cycles();
  EXPECT_EQ(counts(), first_run);
}

}  // namespace
