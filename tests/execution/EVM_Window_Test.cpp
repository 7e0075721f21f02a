// The EVM and flatness windows of the main window through a real transmitter run
// against the simulated instrument's own measurement: the cycle reads the traces
// of the shown windows, and each window draws them.

#include "tests/execution/Tx_Fixture.h"

#include "config/KR2270CSettings.h"
#include "views/EVM_Views.h"
#include "views/Flatness.h"
#include "views/Ofdm_Layout.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

class EVM_Window_Run : public Tx_Live_Test {
 protected:
  // Sets a 150 ms reply delay, standard "G" at rate "54" in both the test configuration and the
  // stored settings, refills the panel lists, then shows and arranges windows 3, 4 and 7.
  void SetUp() override {
    Tx_Live_Test::SetUp();
    sim.Instrument().Faults().reply_delay_ms = 150;
    Test_Config.WLAN_Std_Code = "G";
    Test_Config.Std_Index = 1;
    Test_Config.Data_Rate = "54";
    KR2270CSettings::Set_WLAN_Std("G");
    KR2270CSettings::Set_Data_Rate("54");
    Panel().Fill_Channel_And_Window_Lists(true);
    Show_Windows({3, 4, 7});
    Run_Controller::Arrange_Result_Windows();
    chan = View<frmEVMMeasChan>(3);
    time = View<EVMMeasurements>(4);
    flatness = View<frmFlatness>(7);
  }

  // Returns nullptr when that window type is not open; the first test asserts all three exist.
  template <typename View_Type>
  View_Type* View(int type) {
    QMdiSubWindow* window = form->Existing_Result_Window(type);
    return window ? window->findChild<View_Type*>() : nullptr;
  }

  // A mark whose Mean is NaN is an empty slot, so this counts the marks actually drawn, 0 after an
  // emptied trace.
  static std::size_t Drawn(const Ofdm_View& view) {
    const auto& marks = view.Graph()->Plot().Marks;
    return static_cast<std::size_t>(
        std::count_if(marks.begin(), marks.end(), [](const Stat_Mark& mark) { return !std::isnan(mark.Mean); }));
  }

  frmEVMMeasChan* chan = nullptr;
  EVMMeasurements* time = nullptr;
  frmFlatness* flatness = nullptr;
};

TEST_F(EVM_Window_Run, ARunDrawsEveryShownWindowFromTheInstrument) {
  ASSERT_TRUE(chan && time && flatness);
  EXPECT_TRUE(form->Existing_Result_Window(3)->isVisible());
  Run_Once();
  for (const auto& m : Ui_Script().messages) ADD_FAILURE() << m.title << ": " << m.text;
  const auto reads = Trace_Reads();
  // Each shown window has its own profile read in the cycle; the test only requires these three
  // queries to appear among the reads.
  for (const char* query : {"MEASCFG? 1,RDPROF,EVMCHAN,MEAN,ASCII", "MEASCFG? 1,RDPROF,EVMTIME,LOW,ASCII",
                            "MEASCFG? 1,RDPROF,FLATNESS,HIGH,ASCII"})
    EXPECT_NE(std::find(reads.begin(), reads.end(), query), reads.end()) << query;

  EXPECT_EQ(Drawn(*chan), 52u);
  EXPECT_GT(Ofdm_Traces.EVM_Symbol_Count, 0);
  // The time window draws one mark per symbol the cycle reported, and its label says "N Symbols".
  EXPECT_EQ(Drawn(*time), static_cast<std::size_t>(Ofdm_Traces.EVM_Symbol_Count));
  EXPECT_EQ(time->Symbol_Count_Label()->text().toStdString(),
            std::to_string(Ofdm_Traces.EVM_Symbol_Count) + " Symbols");
  EXPECT_EQ(Drawn(*flatness), 52u);
  // The cycle's verdict shows, and the numeric page reads the same one.
  const std::string verdict = flatness->Verdict_Label()->text().toStdString();
  EXPECT_TRUE(verdict == "PASS" || verdict == "FAIL") << verdict;
  EXPECT_TRUE(flatness->Verdict_Label()->isVisible());
  EXPECT_EQ(Tx_Readouts.Flatness_Verdict, verdict);

  // With QUORVEL_PICTURE_DIR set, the main window is saved for a look.
  const QByteArray folder = qgetenv("QUORVEL_PICTURE_DIR");
  // Without QUORVEL_PICTURE_DIR nothing is saved.
  if (!folder.isEmpty()) { EXPECT_TRUE(form->grab().save(QString::fromUtf8(folder) + "/evm_main_window.png")); }
}

TEST_F(EVM_Window_Run, AnAnalysisWithoutEvmEmptiesTheEvmWindows) {
  Run_Once();
  ASSERT_EQ(Drawn(*chan), 52u);
  // With this analysis fault the second cycle empties both EVM windows and shows "Burst not found"
  // on each; flatness is not checked here.
  sim.Instrument().Faults().analysis_failure = 7;
  Run_Once();
  EXPECT_EQ(Drawn(*chan), 0u);
  EXPECT_EQ(Drawn(*time), 0u);
  EXPECT_TRUE(chan->Warning_Label()->isVisible());
  EXPECT_EQ(chan->Warning_Label()->text().toStdString(), "Burst not found");
  EXPECT_EQ(time->Warning_Label()->text().toStdString(), "Burst not found");
}

}  // namespace
