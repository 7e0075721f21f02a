// The result windows as the main window makes them, fed the transmitter cycle's
// published results: what each window shows of them, that warnings reach only the
// window they name, and that a window which went is no longer reached.
#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "config/System_Utilities_Page.h"
#include "config/TestSetupForm.h"
#include "execution/CCDF_Window.h"
#include "execution/EVM_Window.h"
#include "execution/Emission_Mask_Window.h"
#include "execution/IQ_Window.h"
#include "execution/PowProfile_Window.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "views/CCDF_Profiles.h"
#include "views/EVM_Views.h"
#include "views/Flatness.h"
#include "views/IQConstellation.h"
#include "views/IQ_Graph.h"
#include "views/Ofdm_Graph.h"
#include "views/PowProfile.h"
#include "views/PowProfile_Graph.h"
#include "views/Spectral_Profiles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Resets each global record the windows and the publisher read to a default-constructed value,
// then sets the few configuration fields the tests rely on. The "." decimal separator makes shown
// numbers such as "10.52" keep a point. Called before each test and again after its windows are
// deleted, so no test sees what another left in the globals.
void Fresh_Records() {
  Test_Config = Test_Configuration{};
  Test_Config.WLAN_Std_Code = "G";
  Test_Config.Std_Index = 1;
  Test_Config.Data_Rate = "54";
  App = App_State{};
  App.Decimal_Separator = ".";
  ::Run = Run_Control{};
  Ofdm_Traces = Ofdm_Trace_Tables{};
  IQ_Constellation = IQ_Constellation_Table{};
  Tx_Results = Tx_Result_Record{};
  Tx_Readouts = Tx_Readout_Record{};
  Tx_Cycle = Tx_Cycle_State{};
}

// A trace of `n` points rising and falling once.
Tx_Trace Hump(int n, float top) {
  // Builds a peak-shaped trace. Value i is top, minus 40 times the distance of i from n/2 divided
  // by n, plus a ripple of at most 0.1 from sin(i). For n = 401 and top = -8, point 0 is -8 -
  // 40*200.5/401 = -28, and point 200 lies within about 0.15 of -8. Count is set to n so it
  // matches the number of values.
  Tx_Trace trace;
  for (int i = 0; i < n; ++i)
    trace.Values.push_back(top - 40.0f * static_cast<float>(std::fabs(i - n / 2.0) / n) + 0.1f * std::sin(i));
  trace.Count = n;
  return trace;
}

// Every EVM array of the tables `fft` + 1 long around 3 %, the symbols of `symbols`.
void Fill_Evm(int fft, int symbols) {
  // Each channel array gets fft + 1 entries and each time array symbols + 1, so Fill_Evm(64, 12)
  // gives 65 and 13. The high and low arrays bracket the mean: 4 and 2 around 3, 3.5 and 1.5
  // around 2.5, and ±0.5 around a flat 0.
  auto& t = Ofdm_Traces;
  t.EVM_Chan_Mean.assign(static_cast<std::size_t>(fft) + 1, 3.0f);
  t.EVM_Chan_High.assign(static_cast<std::size_t>(fft) + 1, 4.0f);
  t.EVM_Chan_Low.assign(static_cast<std::size_t>(fft) + 1, 2.0f);
  // The symbol count is kept apart from the arrays' lengths; one test zeroes only this field and
  // leaves the arrays filled.
  t.EVM_Symbol_Count = symbols;
  t.EVM_Time_Mean.assign(static_cast<std::size_t>(symbols) + 1, 2.5f);
  t.EVM_Time_High.assign(static_cast<std::size_t>(symbols) + 1, 3.5f);
  t.EVM_Time_Low.assign(static_cast<std::size_t>(symbols) + 1, 1.5f);
  t.Flatness_Mean.assign(static_cast<std::size_t>(fft) + 1, 0.0f);
  t.Flatness_High.assign(static_cast<std::size_t>(fft) + 1, 0.5f);
  t.Flatness_Low.assign(static_cast<std::size_t>(fft) + 1, -0.5f);
}

// Each test gets a shown QMdiArea and a Scripted_Ui_Scope. ui is declared before area, so the area
// and any window still in it are destroyed before the scope goes.
class Result_Window_Results : public ::testing::Test {
 protected:
  Result_Window_Results() {
    Fresh_Records();
    // The area must be shown: QWidget::isVisible() is true only when every ancestor is shown, and
    // the tests check label visibility through it.
    area.resize(1200, 700);
    area.show();
  }
  ~Result_Window_Results() override {
    // Open turns off delete-on-close, so closing only hides the windows. The loop deletes them,
    // and their views with them, and only then are the records reset.
    area.closeAllSubWindows();
    for (QMdiSubWindow* window : area.subWindowList()) delete window;
    Fresh_Records();
  }

  // Adds a subwindow holding a bare QWidget and lets install build the view inside it. Returns the
  // first child of type View found beneath the subwindow. The reference stays valid only while
  // that window lives.
  template <typename View>
  View& Open(void (*install)(QMdiSubWindow*)) {
    QMdiSubWindow* window = area.addSubWindow(new QWidget);
    // With the attribute off, closing does not free the window; the explicit delete loops in the
    // destructor and in the last test do.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    install(window);
    window->resize(1000, 420);
    window->show();
    // Delivers pending show and resize events before the caller reads the view's state.
    QApplication::processEvents();
    return *window->findChild<View*>();
  }

  // Hands the result to the publisher returned by Tx_Publisher(); no test feeds a window by
  // calling it directly.
  static void Publish(const Tx_Cycle_Result& result) { Tx_Publisher().Publish(result); }
  // Builds a result that carries nothing but one warning, addressed by window type and label
  // index; the tests send empty text to clear a label.
  static Tx_Cycle_Result Warning(Window_Type window, int label, const std::string& text) {
    Tx_Cycle_Result result;
    result.Warnings.push_back({window, label, text});
    return result;
  }
  static std::string Cell(QTableWidget* grid, int row, int column) { return grid->item(row, column)->text().toStdString(); }
  static std::string Text(const QLabel* label) { return label->text().toStdString(); }

  Scripted_Ui_Scope ui;
  QMdiArea area;
};

TEST_F(Result_Window_Results, ThePowerProfileDrawsEachTraceWithTheGateResultsAndItsLevelWarning) {
  auto& view = Open<PowProfile>(Install_Power_Profile_View);
  Tx_Cycle_Result cleared;
  cleared.Power_Profile_Cleared = true;
  Publish(cleared);
  // Result arrays are indexed by gate, with index 0 left empty. Peak_Power's "10.52" and "Inv"
  // land in rows 1 and 2 of column 3, Rise_Time's values in column 5, and the empty gate 2 rise
  // time shows as "-".
  Tx_Cycle_Result read;
  // The update's first member picks the trace, so Traces[0] takes the 401-point hump and
  // Point_Count follows its Count.
  read.Power_Profile = Tx_Graph_Update{0, Hump(401, -8.0f)};
  read.Results = Tx_Result_Record{};
  read.Results->Peak_Power = {"", "10.52", "Inv"};
  read.Results->Rise_Time = {"", "1.25", ""};
  Publish(read);
  EXPECT_TRUE(view.Traces[0].Valid);
  EXPECT_EQ(view.Traces[0].Point_Count, 401);
  EXPECT_EQ(Cell(view.Power_Table(), 1, 3), "10.52");
  EXPECT_EQ(Cell(view.Power_Table(), 2, 3), "Inv");
  EXPECT_EQ(Cell(view.Power_Table(), 1, 5), "1.25");
  EXPECT_EQ(Cell(view.Power_Table(), 2, 5), "-");

  Publish(Warning(Window_Type::Power_Profile, 0, "Signal over range."));
  // Sent after the power profile's warning, yet the label keeps the power profile's text, so
  // warnings are routed by window type.
  Publish(Warning(Window_Type::Spectral, 0, "not this window's"));
  EXPECT_EQ(Text(view.Warning_Label()), "Signal over range.");
  EXPECT_TRUE(view.Warning_Label()->isVisible());
  // Empty text hides the label rather than showing it blank.
  Publish(Warning(Window_Type::Power_Profile, 0, ""));
  EXPECT_FALSE(view.Warning_Label()->isVisible());

  // The next cycle starts afresh; with graphs off the window draws what it holds.
  Publish(cleared);
  EXPECT_FALSE(view.Traces[0].Valid);
  EXPECT_FALSE(view.Traces[1].Valid);
}

TEST_F(Result_Window_Results, TheTwoGateWindowsDrawTheGraphTheTraceIsForWithItsResults) {
  Test_Config.Window_Shown[Index_Of(Window_Type::Spectral)] = true;
  Test_Config.Window_Shown[Index_Of(Window_Type::CCDF)] = true;
  Spectral_Masks::Setup_Spectrum_Masks();
  auto& spectral = Open<Spectral_Profiles>(Install_Spectral_Profiles_View);
  auto& ccdf = Open<CCDF_Profiles>(Install_CCDF_Profiles_View);
  spectral.Show_Graph(0);
  ccdf.Show_Graph(0);

  Tx_Cycle_Result read;
  read.Spectral = Tx_Graph_Update{0, Hump(401, -10.0f)};
  read.Results = Tx_Result_Record{};
  // Graph 0 shows gate 2, so its verdict cell reads index 2, "TRUE", shown as "PASS".
  // Segment_Power[2][3] lands in row 1, column 4, one column right of its segment index, and the
  // empty cell in column 1 shows "-".
  read.Results->Mask_Result = {"", "FALSE", "TRUE"};
  read.Results->Segment_Power[2][3] = "-19.5";
  // The CCDF window's graph 0 also reads gate 2's value, "0.75", but only once a later result
  // brings a CCDF update.
  read.Results->CCDF_Power_Deviation = {"", "0.5", "0.75"};
  Publish(read);
  EXPECT_TRUE(spectral.Graphs[0].Trace.Valid);
  EXPECT_FALSE(spectral.Graphs[1].Trace.Valid);
  EXPECT_EQ(Cell(spectral.MS_Res(0), 0, 0), "PASS");  // graph 0 shows gate 2
  EXPECT_EQ(Cell(spectral.MS_Res(0), 1, 4), "-19.5");
  EXPECT_EQ(Cell(spectral.MS_Res(0), 1, 1), "-");
  // The CCDF window had no update in that result and keeps what it showed.
  EXPECT_FALSE(ccdf.Graphs[0].Trace.Valid);
  EXPECT_EQ(ccdf.Power_Distribution[1], "-");

  // Drops the spectral update, so the second publish carries only the CCDF trace and the same gate
  // results.
  read.Spectral.reset();
  read.CCDF = Tx_Graph_Update{0, Tx_Trace{}};
  // Values fall as 100·10^(-(12i/400)/2.5): 100 at i = 0, about 10 at i = 83 (12*83/400 = 2.49),
  // and about 0.0016 at i = 399; Count is then set to match the 400 points.
  for (int i = 0; i < 400; ++i)
    read.CCDF->Trace->Values.push_back(static_cast<float>(100.0 * std::pow(10.0, -(12.0 * i / 400) / 2.5)));
  read.CCDF->Trace->Count = 400;
  Publish(read);
  EXPECT_TRUE(ccdf.Graphs[0].Trace.Valid);
  EXPECT_EQ(Cell(ccdf.CSupVal(0), 1, 0), "0.75");

  // Labels 0 and 2 belong to graph 0 (gate 2), 1 and 3 to graph 1 (gate 1).
  Publish(Warning(Window_Type::Spectral, 3, "Gate1 width too small, cannot update."));
  Publish(Warning(Window_Type::CCDF, 2, "Gate2 width too small, cannot update."));
  EXPECT_EQ(Text(spectral.Warning_Label(3)), "Gate1 width too small, cannot update.");
  // The label's parent is graph 1's widget, so a label index picks both the text and the graph it
  // is drawn on.
  EXPECT_EQ(spectral.Warning_Label(3)->parentWidget(), spectral.Graph(1));
  // The spectral window's label 2 stays empty even though the CCDF window got a label 2 warning.
  EXPECT_TRUE(spectral.Warning_Label(2)->text().isEmpty());
  EXPECT_EQ(Text(ccdf.Warning_Label(2)), "Gate2 width too small, cannot update.");
  EXPECT_TRUE(ccdf.Warning_Label(3)->text().isEmpty());
}

TEST_F(Result_Window_Results, EachTableRedrawReachesItsOwnWindowAndAnInvalidEvmEmptiesThem) {
  Fill_Evm(64, 12);
  auto& chan = Open<frmEVMMeasChan>(Install_EVM_Chan_View);
  auto& time = Open<EVMMeasurements>(Install_EVM_Time_View);
  Tx_Cycle_Result redraw;
  // Redrawn lists the windows that redraw from the global tables; here only the channel window
  // does.
  redraw.Redrawn = {Window_Type::EVM_Chan};
  Publish(redraw);
  EXPECT_EQ(chan.Graph()->Plot().Marks.size(), 52u);

  // As the decoder leaves an invalid EV group.
  Ofdm_Traces.EVM_Symbol_Count = 0;
  redraw.Redrawn = {Window_Type::EVM_Chan, Window_Type::EVM_Time};
  redraw.EVM_Valid = false;
  Publish(redraw);
  EXPECT_TRUE(chan.Graph()->Plot().Marks.empty());
  EXPECT_EQ(time.Symbol_Count_Label()->text().toStdString(), "0 Symbols");

  // The constellation's redraw leaves both as they are.
  Fill_Evm(64, 12);
  redraw.Redrawn = {Window_Type::IQ_Constellation};
  redraw.EVM_Valid = true;
  Publish(redraw);
  EXPECT_TRUE(chan.Graph()->Plot().Marks.empty());
  EXPECT_TRUE(time.Graph()->Plot().Marks.empty());

  Publish(Warning(Window_Type::EVM_Chan, 0, "Burst not found"));
  EXPECT_TRUE(chan.Warning_Label()->isVisible());
  EXPECT_EQ(Text(chan.Warning_Label()), "Burst not found");
  EXPECT_FALSE(time.Warning_Label()->isVisible());
}

TEST_F(Result_Window_Results, TheFlatnessWindowShowsTheCyclesVerdictAndFailuresAndTellsItsOwn) {
  Fill_Evm(64, 12);
  auto& flatness = Open<frmFlatness>(Install_Flatness_View);
  // The index is 13 (-20 + 33); the test needs only one entry it can set and read back.
  const std::size_t failing = static_cast<std::size_t>(-20 + 33);

  Tx_Cycle_Result decoded;
  decoded.Readouts = Tx_Readout_Record{};
  decoded.Readouts->Flatness_Verdict = "FAIL";
  decoded.Readouts->Flatness_Verdict_Colour = "#FF0000";
  decoded.Readouts->Flatness_Verdict_Visible = true;
  // emplace() makes the optional hold a default fail-count table, whose entry 13 is set to 2; the
  // window's Fail_Counts() then reports it.
  decoded.Flatness_Fail_Count.emplace();
  (*decoded.Flatness_Fail_Count)[failing] = 2;
  decoded.Redrawn = {Window_Type::Flatness};
  Publish(decoded);
  EXPECT_TRUE(flatness.Verdict_Label()->isVisible());
  EXPECT_EQ(Text(flatness.Verdict_Label()), "FAIL");
  EXPECT_EQ(flatness.Fail_Counts()[failing], 2);

  // A result without failures leaves the window's as they are.
  Tx_Cycle_Result not_applicable;
  not_applicable.Readouts = Tx_Readout_Record{};
  not_applicable.Readouts->Flatness_Verdict = "n/a";
  Publish(not_applicable);
  EXPECT_FALSE(flatness.Verdict_Label()->isVisible());
  EXPECT_EQ(flatness.Fail_Counts()[failing], 2);

  // Reset Limits clears the verdict the numeric page reads as well.
  Tx_Readouts.Flatness_Verdict = "PASS";
  Tx_Readouts.Flatness_Verdict_Visible = true;
  flatness.ResetFlatnessLimits();
  EXPECT_EQ(Tx_Readouts.Flatness_Verdict, "");
  EXPECT_FALSE(Tx_Readouts.Flatness_Verdict_Visible);
}

TEST_F(Result_Window_Results, TheConstellationShowsTheReadoutsAndRedrawsOnlyForItself) {
  // Set before the window exists; the first check shows the constellation fills its boxes from the
  // global readouts when it is made.
  Tx_Readouts.txtEvmAvg = {"1.00", "-40.00"};
  auto& view = Open<IQConstellation>(Install_IQ_Constellation_View);
  const auto text = [&view](const char* box) { return view.findChild<QLineEdit*>(box)->text().toStdString(); };
  EXPECT_EQ(text("txtEvmAvg_0"), "1.00");  // what the cycle left before the window was made

  Tx_Cycle_Result decoded;
  decoded.Readouts = Tx_Readout_Record{};
  decoded.Readouts->txtEvmAvg = {"2.50", "-32.04"};
  decoded.Readouts->txtFreqOffset = "12.35";
  decoded.Readouts->Frame_Caption = "Numeric Results (Bad CRC Check)";
  decoded.Readouts->Frame_Colour = "#FF0000";
  Publish(decoded);
  EXPECT_EQ(text("txtEvmAvg_0"), "2.50");
  EXPECT_EQ(text("txtEvmAvg_1"), "-32.04");
  EXPECT_EQ(text("txtFreqOffset"), "12.35");
  const auto* caption = view.findChild<QLabel*>("Frame8_Caption");
  EXPECT_EQ(Text(caption), "Numeric Results (Bad CRC Check)");
  // Frame_Colour "#FF0000" becomes the caption's WindowText colour: red 255, green 0, blue 0.
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  Publish(Warning(Window_Type::IQ_Constellation, 0, "Bad CRC Check"));
  Publish(Warning(Window_Type::EVM_Time, 0, "not this window's"));
  EXPECT_EQ(Text(view.Warning_Label()), "Bad CRC Check");

  // The point array is one longer than the count, as Fill_Evm's arrays are. An EVM_Time redraw
  // leaves Graph1 empty; only the constellation's own redraw fills it.
  IQ_Constellation.IQ_Point_Count = 128;
  IQ_Constellation.IQ_Points.assign(129, IQ_Point{0.1f, 0.1f});
  Tx_Cycle_Result redraw;
  redraw.Redrawn = {Window_Type::EVM_Time};
  Publish(redraw);
  EXPECT_TRUE(view.Graph1()->Points().empty());
  redraw.Redrawn = {Window_Type::IQ_Constellation};
  Publish(redraw);
  EXPECT_FALSE(view.Graph1()->Points().empty());
}

// Opens all seven windows and deletes them at once, then publishes one result that fills every
// field. It then runs a cycle start and finish. The test passes when all of this completes and the
// scripted UI has recorded no message.
TEST_F(Result_Window_Results, WindowsThatWentAreNoLongerReached) {
  Fill_Evm(64, 12);
  Open<PowProfile>(Install_Power_Profile_View);
  Open<Spectral_Profiles>(Install_Spectral_Profiles_View);
  Open<CCDF_Profiles>(Install_CCDF_Profiles_View);
  Open<frmEVMMeasChan>(Install_EVM_Chan_View);
  Open<EVMMeasurements>(Install_EVM_Time_View);
  Open<frmFlatness>(Install_Flatness_View);
  Open<IQConstellation>(Install_IQ_Constellation_View);
  for (QMdiSubWindow* window : area.subWindowList()) delete window;

  Tx_Cycle_Result everything;
  everything.Power_Profile_Cleared = true;
  // The chained assignment gives the three graph fields the same update, for trace 1 with a
  // 100-point hump.
  everything.Power_Profile = everything.Spectral = everything.CCDF = Tx_Graph_Update{1, Hump(100, -5.0f)};
  everything.Results = Tx_Result_Record{};
  everything.Readouts = Tx_Readout_Record{};
  everything.Redrawn = {Window_Type::EVM_Chan, Window_Type::EVM_Time, Window_Type::IQ_Constellation,
                        Window_Type::Flatness};
  // Six window types each get a warning on label 0.
  for (Window_Type window : {Window_Type::Power_Profile, Window_Type::Spectral, Window_Type::CCDF,
                             Window_Type::EVM_Chan, Window_Type::EVM_Time, Window_Type::IQ_Constellation})
    everything.Warnings.push_back({window, 0, "gone"});
  everything.Samples = {Window_Type::Power_Profile};
  Publish(everything);
  // The cycle start and finish calls are made as well, with no window left in the area.
  Tx_Publisher().Start_Cycle();
  Tx_Publisher().Finish_Cycle();
  EXPECT_TRUE(ui->messages.empty());
}

}  // namespace
