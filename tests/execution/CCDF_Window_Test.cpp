// The CCDF window in the main window, fed by real transmitter cycles against the
// simulated instrument's own measurement.
#include "tests/execution/Gate_View_Fixture.h"
#include "views/CCDF_Profiles.h"

#include <QLabel>
#include <QTableWidget>

// Opens result window type 1 before each test. The title check below reads that same window back
// as "  CCDF Profiles".
class CCDF_Window : public Gate_View_Test<CCDF_Profiles> {
 protected:
  void SetUp() override {
    // Calls Tx_Live_Test::SetUp directly rather than any SetUp of Gate_View_Test.
    Tx_Live_Test::SetUp();
    Open(1);
  }
};

TEST_F(CCDF_Window, ARunShowsTheGateCurveAndItsPowerDistribution) {
  Run_Once();
  Save_Picture(1, "ccdf_after_tx_run");
  // Any message the run raised, whatever its kind, fails the test and names its title and text.
  for (const auto& m : Ui_Script().messages) ADD_FAILURE() << m.title << ": " << m.text;
  const Plot_Trace& trace = view->Graphs[1].Trace;
  ASSERT_TRUE(trace.Valid);
  EXPECT_GT(trace.Point_Count, 100);
  EXPECT_FALSE(view->Graphs[0].Trace.Valid);  // only the tab in view is read
  EXPECT_NE(Tx_Results.CCDF_Power_Deviation[1], "");
  // The cell at row 1, column 0 of gate 1's table must show the cycle's decoded deviation text
  // exactly.
  EXPECT_EQ(view->CSupVal(1)->item(1, 0)->text().toStdString(), Tx_Results.CCDF_Power_Deviation[1]);
  EXPECT_EQ(form->Result_Window(1)->windowTitle().toStdString(), "  CCDF Profiles");
}

TEST_F(CCDF_Window, ANarrowGateKeepsTheLastCurveAndSaysWhy) {
  Run_Once();
  ASSERT_TRUE(view->Graphs[1].Trace.Valid);
  // Copied by value, so the second run's points can be compared with the first.
  const auto points = view->Graphs[1].Trace.Points;
  // With gate 1 only 0.004 wide, the cycle refuses to redraw and the curve keeps its earlier
  // points.
  Test_Config.Gate1_Stop = Test_Config.Gate1_Start + 0.004f;
  Run_Once();
  EXPECT_EQ(view->Warning_Label(3)->text().toStdString(), "Gate1 width too small, cannot update.");
  EXPECT_TRUE(view->Graphs[1].Trace.Valid);
  EXPECT_EQ(view->Graphs[1].Trace.Points, points);
}
