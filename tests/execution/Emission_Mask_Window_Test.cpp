// The window of gate spectra under their masks, in the main window, fed by real transmitter cycles
// against the simulated instrument's own measurement.
#include "tests/execution/Gate_View_Fixture.h"
#include "views/Spectral_Profiles.h"

#include <QLabel>
#include <QTableWidget>

class Emission_Mask_Window : public Gate_View_Test<Spectral_Profiles> {
 protected:
  void SetUp() override {
    Tx_Live_Test::SetUp();
    Open(6);
  }
  static std::string Cell(QTableWidget* grid, int row, int column) { return grid->item(row, column)->text().toStdString(); }
};

TEST_F(Emission_Mask_Window, ARunShowsTheGateSpectrumUnderItsMaskWithTheCyclesResults) {
  Run_Once();
  Save_Picture(6, "spectral_after_tx_run");
  for (const auto& m : Ui_Script().messages) ADD_FAILURE() << m.title << ": " << m.text;
  const auto reads = Trace_Reads();
  EXPECT_NE(std::find(reads.begin(), reads.end(), "MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY"), reads.end());
  const Plot_Trace& trace = view->Graphs[1].Trace;
  EXPECT_TRUE(trace.Valid);
  EXPECT_GT(trace.Point_Count, 100);
  EXPECT_FALSE(view->Graphs[0].Trace.Valid);  // only the tab in view is read
  EXPECT_GT(view->Mask_Reference(1), -1000.0f);
  // The cycle's results for gate 1, as it decoded them.
  const std::string verdict = Cell(view->MS_Res(1), 0, 0);
  EXPECT_TRUE(verdict == "PASS" || verdict == "FAIL") << verdict;
  EXPECT_EQ(verdict, Mask_Verdict(Tx_Results.Mask_Result[1]));
  EXPECT_EQ(Cell(view->MS_Res(1), 1, 3), Tx_Results.Segment_Power[1][2]);
  EXPECT_NE(Cell(view->Marker_Table(1), 1, 3), "-");
  EXPECT_EQ(form->Result_Window(6)->windowTitle().toStdString(), "  Spectral Profiles");
}

TEST_F(Emission_Mask_Window, ANarrowGateKeepsTheLastSpectrumAndSaysWhy) {
  Run_Once();
  ASSERT_TRUE(view->Graphs[1].Trace.Valid);
  const auto points = view->Graphs[1].Trace.Point_Count;
  Test_Config.Gate1_Stop = Test_Config.Gate1_Start + 0.02f;
  Run_Once();
  EXPECT_EQ(view->Warning_Label(3)->text().toStdString(), "Gate1 width too small, cannot update.");
  EXPECT_TRUE(view->Graphs[1].Trace.Valid);
  EXPECT_EQ(view->Graphs[1].Trace.Point_Count, points);
  // The gate-2 tab reads its own gate and carries no gate-1 warning.
  view->Show_Graph(0);
  Run_Once();
  EXPECT_TRUE(view->Graphs[0].Trace.Valid);
  EXPECT_TRUE(view->Warning_Label(2)->text().isEmpty());
}
