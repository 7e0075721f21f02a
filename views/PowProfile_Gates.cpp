// Gates G1 and G2: their edges on the graph, the gate table, the simulated gate
// results, and the grid and trace passes that draw them (PP_Draw_Basic_Graph,
// Update_PP).

#include "views/PowProfile.h"

#include "config/Globals.h"
#include "config/TestSetupForm.h"
#include "views/GateSetup.h"
#include "views/Number_Format.h"
#include "views/PowProfile_Graph.h"

#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// One gate's edges, as offsets (ms) from the capture origin, as Test_Config holds them.
struct Gate_Edges {
  float Start;
  float Stop;
};

// Any gate number other than 1 reads gate 2's edges.
Gate_Edges Edges_Of(int gate) {
  const auto& config = Test_Config;
  return gate == 1 ? Gate_Edges{config.Gate1_Start, config.Gate1_Stop}
                   : Gate_Edges{config.Gate2_Start, config.Gate2_Stop};
}

// This depends on the Line order: lines up to G1_Stop belong to gate 1, G2_Start and G2_Stop to
// gate 2.
int Gate_Of_Line(int line) { return line <= PowProfile::G1_Stop ? 1 : 2; }
bool Is_Start_Line(int line) { return line == PowProfile::G1_Start || line == PowProfile::G2_Start; }

// The value is rounded half to even at two decimals before formatting, so 3.125 becomes 3.12.
std::string Result_Text(double value) {
  return Number_Format::General(Number_Format::Round_Even(value, 2), App.Decimal_Separator);
}

}  // namespace

void PowProfile::Show_Gate_Row(int gate) {
  const Gate_Edges edges = Edges_Of(gate);
  Show_Gate_Row(gate, edges.Start, edges.Stop);
}

// The row number is the gate number, and columns 1 and 2 take start and stop. Each shows
// pre-trigger plus offset to three decimals: a pre-trigger of 0.1 and a start of 0.25 show 0.350.
void PowProfile::Show_Gate_Row(int gate, float start, float stop) {
  const float pretrigger = Pretrigger_Shown();
  const std::string& separator = App.Decimal_Separator;
  PowerVal_->item(gate, 1)->setText(
      QString::fromStdString(Number_Format::Format(pretrigger + start, "0.000", separator)));
  PowerVal_->item(gate, 2)->setText(
      QString::fromStdString(Number_Format::Format(pretrigger + stop, "0.000", separator)));
}

// Gate_Requested is not emitted here, so a gate the panel sets does not travel back to the panel.
void PowProfile::Update_Gate_Times(int gate, float start, float stop) {
  if (gate != 1 && gate != 2) return;
  const int first = gate == 1 ? G1_Start : G2_Start;
  Graph1_->Move_Line(first, X_Of_Time(start));
  Graph1_->Move_Line(first + 1, X_Of_Time(stop));
  Show_Gate_Row(gate, start, stop);
}

void PowProfile::Move_Gate_Edge(int line, double x, bool) {
  // Repaints only touch the strips the line leaves and enters, so there is no old
  // line to erase by hand.
  if (!Graph1_->Accept_Move(line, x)) return;
  Graph1_->Move_Line(line, x);
  Request_Gate_Edge(line, x);
}

// Only the moved side takes the time under x; the other side keeps its configured value.
void PowProfile::Request_Gate_Edge(int line, double x) {
  const int gate = Gate_Of_Line(line);
  Gate_Edges edges = Edges_Of(gate);
  (Is_Start_Line(line) ? edges.Start : edges.Stop) = Time_Of_X(x);
  emit Gate_Requested(gate, edges.Start, edges.Stop);
  // The row is read back from Test_Config after the emit, so it shows whatever the signal's
  // handlers stored.
  Show_Gate_Row(gate);
}

void PowProfile::Update_G1_Start(double x, bool erase_old) { Move_Gate_Edge(G1_Start, x, erase_old); }
void PowProfile::Update_G1_Stop(double x, bool erase_old) { Move_Gate_Edge(G1_Stop, x, erase_old); }
void PowProfile::Update_G2_Start(double x, bool erase_old) { Move_Gate_Edge(G2_Start, x, erase_old); }
void PowProfile::Update_G2_Stop(double x, bool erase_old) { Move_Gate_Edge(G2_Stop, x, erase_old); }

// A dragged marker only records its time and refreshes the readouts, because the drag has already
// moved its line.
void PowProfile::Line_Dragged(int line, double x) {
  if (line == Marker_A || line == Marker_B) {
    (line == Marker_A ? Marker_A_Time : Marker_B_Time) = Time_Of_X(x);
    Refresh_Readouts();
    return;
  }
  // The drag has placed the line already; the gate follows it.
  Request_Gate_Edge(line, x);
}

// Each gate gets statistics of trace 0's points between its edges. Time per point is X_Span / n: a
// 4 ms span over 400 points gives 0.01 ms. A gate from 0.5 to 1.0 with Profile_Start 0 then takes
// points 50 to 99.
void PowProfile::Simulate_Gate_Results() {
  const Plot_Trace& trace = Traces[0];
  const int n = trace.Point_Count;
  // Fewer than two points or a zero span leaves the results untouched.
  if (n < 2 || trace.X_Span == 0.0f) return;
  const double per_point = trace.X_Span / static_cast<double>(n);
  struct Summary {
    double max = -200.0, min = 1000.0, mean = 0.0;
  };
  std::array<Summary, 2> summaries;
  for (int gate = 1; gate <= 2; ++gate) {
    const Gate_Edges edges = Edges_Of(gate);
    // The points under the gate, as the edge lines stand over them.
    auto index_of = [&](float offset) {
      return static_cast<int>(Number_Format::Round_Even((offset - Test_Config.Profile_Start) / per_point));
    };
    const int first = std::max(0, index_of(edges.Start));
    // The point under the stop edge is excluded, and the range is clipped to the trace.
    const int last = std::min(n - 1, index_of(edges.Stop) - 1);
    // A gate without points leaves both gates' results as they were.
    if (last < first) return;
    Summary& summary = summaries[static_cast<std::size_t>(gate - 1)];
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
      const double value = trace.Points[static_cast<std::size_t>(i)];
      summary.max = std::max(summary.max, value);
      summary.min = std::min(summary.min, value);
      sum += value;
    }
    summary.mean = sum / (last - first + 1);
  }
  // Peak and Max both take the maximum. Rise, Fall and Crest keep their earlier texts.
  for (std::size_t gate = 0; gate < 2; ++gate) {
    Gate_Result_Texts& texts = Gate_Results[gate];
    texts.Peak = texts.Max = Result_Text(summaries[gate].max);
    texts.Average = Result_Text(summaries[gate].mean);
    texts.Min = Result_Text(summaries[gate].min);
  }
}

// Rows 1 and 2, columns 3 to 7, show "-". Of the texts, Rise, Fall and Crest are left alone, so
// the next Update_PP shows them again.
void PowProfile::Blank_Numeric_Results() {
  for (int gate = 1; gate <= 2; ++gate) {
    for (int column : {3, 4, 5, 6, 7}) PowerVal_->item(gate, column)->setText("-");
    Gate_Result_Texts& texts = Gate_Results[static_cast<std::size_t>(gate - 1)];
    texts.Peak = texts.Max = texts.Average = texts.Min = "-";
  }
}

// Y_Range is recomputed for Paint_Data's vertical scaling, and the traces are detached so the grid
// is drawn without data. Then the gate lines and rows are placed from the configured edges.
void PowProfile::PP_Draw_Basic_Graph() {
  Plot_Trace& trace = Traces[0];
  trace.Y_Range = std::fabs(trace.Y_Max - trace.Y_Min);
  Graph1_->Set_Traces(nullptr);
  Graph1_->Draw_Grid(trace.Y_Max, trace.Y_Min, Test_Config.Profile_View_Start, Test_Config.Profile_View_End);
  // An empty trace counts 401 points, the same count the time and pixel conversions fall back to.
  if (trace.Point_Count == 0) trace.Point_Count = 401;
  const auto& config = Test_Config;
  const float edges[] = {config.Gate1_Start, config.Gate1_Stop, config.Gate2_Start, config.Gate2_Stop};
  for (int line = G1_Start; line <= G2_Stop; ++line) {
    Graph1_->Move_Line(line, X_Of_Time(edges[line - G1_Start]));
    Graph1_->Show_Line(line);
  }
  Show_Gate_Row(1);
  Show_Gate_Row(2);
}

// The grid and gates are redrawn first. Only a valid trace 0 brings back the data, the band mode,
// the marker headers and the markers, which are re-placed at their current x so their times and
// readouts follow the new data. The gate result cells are filled in either case.
void PowProfile::Update_PP() {
  PP_Draw_Basic_Graph();
  if (Traces[0].Valid) {
    Graph1_->Set_Band(Max_Min_Shown());
    Graph1_->Set_Traces(&Traces);
    Graph1_->Data_Changed();
    Show_Marker_Headers();
    Move_Marker_A(Graph1_->Lines()[Marker_A].X);
    Move_Marker_B(Graph1_->Lines()[Marker_B].X);
    Graph1_->Show_Line(Marker_A);
    Graph1_->Show_Line(Marker_B);
  }
  for (int gate = 1; gate <= 2; ++gate) {
    const Gate_Result_Texts& texts = Gate_Results[static_cast<std::size_t>(gate - 1)];
    // Columns 3 to 7 take Peak, Average, Rise, Fall and Crest; the Max and Min texts are not shown
    // in the table.
    const std::string* cells[] = {&texts.Peak, &texts.Average, &texts.Rise, &texts.Fall, &texts.Crest};
    for (int i = 0; i < 5; ++i) PowerVal_->item(gate, 3 + i)->setText(QString::fromStdString(*cells[i]));
  }
}

// ---- The panel's requests ------------------------------------------------------------

void Connect_PowProfile_To_Panel(PowProfile& view, TestSetupForm& panel) {
  // Each connection has the view as its context, so it ends when the view is destroyed; the
  // lambdas rely on that to use `view` by reference.
  QObject::connect(&panel, &TestSetupForm::Update_Gate_Times_Requested, &view, &PowProfile::Update_Gate_Times);
  // Layout comes first so the gate grid fits the measurement in force; a hidden view is not
  // redrawn.
  QObject::connect(&panel, &TestSetupForm::Update_PP_Requested, &view, [&view] {
    view.Layout_Parts();
    if (view.isVisible()) view.Update_PP();
  });
  // The dialog's gate requests leave through the view's own Gate_Requested signal. After OK, the
  // gate lines are re-read from Test_Config; Cancel leaves the graph as it was.
  QObject::connect(&panel, &TestSetupForm::Open_Gate_Settings_Requested, &view, [&view] {
    GateSetup dialog(view.window());
    QObject::connect(&dialog, &GateSetup::Gate_Requested, &view, &PowProfile::Gate_Requested);
    if (dialog.exec() != QDialog::Accepted) return;
    const auto& config = Test_Config;
    view.Update_Gate_Times(1, config.Gate1_Start, config.Gate1_Stop);
    view.Update_Gate_Times(2, config.Gate2_Start, config.Gate2_Stop);
    view.Update_PP();
  });
}
