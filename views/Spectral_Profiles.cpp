/*
 * Draws two spectral graphs, one per gate, each with a trace, an emission-mask outline, a marker
 * grid and two result tables. Update_Graph is the main path. Draw_Basic_Graph first lays out the
 * result tables and axes and clears the trace flag and outline. Then, if the trace is valid and
 * the spectral window is shown, the outline is built from the mask in force at a reference taken
 * from the stored peaks, and the readouts and markers are refreshed. Results and caption follow in
 * every case. Paint draws only what Update_Graph left in draw_trace_ and mask_outline_.
 */
#include "views/Spectral_Profiles.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "views/Axis_Ticks.h"
#include "views/Drag_Lines.h"
#include "views/Mask_Edit.h"
#include "views/Number_Format.h"
#include "views/Readout_Grid.h"
#include "views/Twips.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* Caption = "  Spectral Profiles";

const QColor Gate1_Text{0, 128, 0};
const QColor Gate2_Text{128, 0, 128};
const QColor Over_Limit{255, 0, 0};
const QColor Mask_Colour{128, 0, 128};
const QColor Spectrum_Colour{255, 0, 0};

// Marker grid: the mask power column lies beyond the grid's width, as it always has.
const std::vector<int> Marker_Columns{250, 900, 1000, 1000, 1000, 1100};
constexpr int Shown_Marker_Columns = 5;
// These are the twips widths of the three single-result columns; Draw_Basic_Graph keeps only the
// selected measurement's one.
constexpr std::array<int, 3> CSup_Columns{2655, 2055, 1815};
constexpr int Segment_Label_Width = 925, Segment_Width = 450;
// Segments L4, L3, L2, L1, U1, U2, U3, U4: the outer DSSS limit covers L2 and U2.
constexpr std::size_t L2_Segment = 2, U2_Segment = 5;

// Graph 1 is gate 1 and graph 0 is gate 2. Gate_Index follows gate order and At follows storage
// order, so the two indices are opposite for the same graph.
QColor Gate_Colour(int graph) { return graph == 1 ? Gate1_Text : Gate2_Text; }
std::size_t Gate_Index(int graph) { return graph == 1 ? 0 : 1; }
std::size_t At(int graph) { return graph == 0 ? 0 : 1; }

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string Fmt(double value, const char* pattern) { return Number_Format::Format(value, pattern, App.Decimal_Separator); }

// Without the spectral window marked as shown, Update_Graph draws no trace.
bool Plotting() { return Test_Config.Window_Shown[Index_Of(Window_Type::Spectral)]; }

// The higher of the two points next to fractional index `at`.
float Level_Near(std::span<const float> points, double at) {
  // An empty trace reads as 0 instead of being indexed.
  if (points.empty()) return 0.0f;
  const auto last = points.size() - 1;
  // At 3.4 the neighbours are 3 and 4; at 3.0 both are 3. Negatives are pinned to 0 and indices
  // past the end to the last point.
  const auto low = std::min(static_cast<std::size_t>(std::max(0.0, std::floor(at))), last);
  const auto high = std::min(at > std::floor(at) ? low + 1 : low, last);
  return std::max(points[low], points[high]);
}

}  // namespace

// Both the TRUE/FALSE and PASS/FAIL forms map to PASS or FAIL; anything else, including empty or
// "-", shows as INV.
std::string Mask_Verdict(const std::string& result) {
  if (result == "TRUE" || result == "PASS") return "PASS";
  if (result == "FALSE" || result == "FAIL") return "FAIL";
  return "INV";
}

// The dialog sets the limits of one graph through this.
class Spectral_Profiles::Graph_Scaling : public Scalable_Graph {
 public:
  // Each call is forwarded with the graph number fixed at construction; the view owns these
  // adapters in scaling_.
  Graph_Scaling(Spectral_Profiles& view, int graph) : view_(view), graph_(graph) {}
  void Change_Scaling(Scaling_Mode mode) override { view_.Change_Scaling(graph_, mode); }
  void Set_Scaling(const std::string& max_text, const std::string& min_text) override {
    view_.Set_Scaling(graph_, max_text, min_text);
  }
  void Get_Scaling(std::string& max_text, std::string& min_text) override {
    view_.Get_Scaling(graph_, max_text, min_text);
  }

 private:
  Spectral_Profiles& view_;
  int graph_;
};

// The view is parented to the window's existing widget and then laid into the window by
// Fill_Window.
Spectral_Profiles* Install_Spectral_Profiles(QMdiSubWindow* window) {
  auto* view = new Spectral_Profiles(window->widget());
  view->Fill_Window(window);
  return view;
}

Spectral_Profiles::Spectral_Profiles(QWidget* parent)
    : Two_Gate_View("Spectral_Profiles_View", Caption, {Graph_Menu_Kind::MenuG2SP, Graph_Menu_Kind::MenuG1SP},
                    Marker_Columns, Shown_Marker_Columns, parent) {
  // Each graph starts at default scaling, with its X axis centred on 0 and spanning twice the half
  // span of the configured signal.
  for (int g = 0; g < Graph_Count; ++g) {
    Plot_Trace& trace = Graphs[At(g)].Trace;
    trace.Mode = Scaling_Mode::Default;
    trace.Y_Max = Spectral_Limits.Default_Max;
    trace.Y_Min = Spectral_Limits.Default_Min;
    trace.X_End = Spectral_Masks::Half_Span_MHz();
    trace.X_Start = -trace.X_End;
    trace.X_Span = trace.X_End - trace.X_Start;
    scaling_[At(g)] = std::make_unique<Graph_Scaling>(*this, g);
    // Paint returns early until Update_Graph sets draw_trace_, so nothing but axes is painted
    // before the first update.
    Graph(g)->Paint_Trace = [this, g](QPainter& painter) { Paint(g, painter); };
    QTableWidget* markers = Marker_Table(g);
    // Row 0 of the marker grid takes the six headers; rows 1 and 2 are written by Refresh_Readouts
    // for markers A and B.
    const QString headers[] = {"", "Freq (MHz)", Readout_Grid::Difference_Sign() + "Freq (MHz)", "Power (dBm)",
                               Readout_Grid::Difference_Sign() + "Power (dB)", "Msk Pwr (dB)"};
    for (int column = 0; column < 6; ++column) Readout_Grid::Set_Text(markers, 0, column, headers[column]);
    // The panel enables "Setup Mask" for DSSS signals by this name; until it next
    // does, the signal in force decides.
    QAction* setup_mask = Menu_Action(Menu(g), "Setup Mask");
    setup_mask->setObjectName(g == 1 ? "MenuG1SP_SetupMask" : "MenuG2SP_SetupMask");
    setup_mask->setEnabled(Globals::Is_DSSS_Signal());
    Build_Result_Tables(g);
  }
  // loading_ is cleared only after both graphs and all their tables exist.
  loading_ = false;
}

Spectral_Profiles::~Spectral_Profiles() = default;

// Both tables are created on the marker grid's page, with names suffixed by the graph number, and
// seeded with "-" and gate colours. Their widths come later from Draw_Basic_Graph through
// Fit_Result_Tables.
void Spectral_Profiles::Build_Result_Tables(int graph) {
  const QString suffix = "_" + QString::number(graph);
  QWidget* page = Marker_Table(graph)->parentWidget();
  QTableWidget* csup = csup_[At(graph)] = Readout_Grid::Make("CSupVal" + suffix, 2, 3, page);
  const char* csup_headers[] = {"Power Spectral Density (dBm/MHz)", "Occupied Bandwidth (MHz)",
                                "Carrier Suppression (dB)"};
  for (int column = 0; column < 3; ++column) {
    Readout_Grid::Set_Text(csup, 0, column, csup_headers[column]);
    Readout_Grid::Set_Text(csup, 1, column, "-");
  }
  Readout_Grid::Set_Row_Colour(csup, 0, Gate_Colour(graph));
  Readout_Grid::Set_Row_Colour(csup, 1, Gate_Colour(graph));
  // There are nine columns: a label column, whose row 0 later shows the verdict, and eight segment
  // columns.
  QTableWidget* segments = ms_res_[At(graph)] = Readout_Grid::Make("MS_Res" + suffix, 3, 9, page);
  Readout_Grid::Set_Text(segments, 1, 0, "Power (dBr)");
  Readout_Grid::Set_Text(segments, 2, 0, "Freq (MHz)");
  const char* names[] = {"L4", "L3", "L2", "L1", "U1", "U2", "U3", "U4"};
  for (int s = 0; s < 8; ++s) {
    Readout_Grid::Set_Text(segments, 0, s + 1, names[s]);
    Readout_Grid::Set_Text(segments, 1, s + 1, "-");
    Readout_Grid::Set_Text(segments, 2, s + 1, "-");
  }
  for (int row = 0; row < 3; ++row) Readout_Grid::Set_Row_Colour(segments, row, Gate_Colour(graph));
  Set_Result_Tables(graph, {csup, segments});
}

QWidget* Spectral_Profiles::Mask_Editor() const { return mask_edit_.data(); }

// ---- Drawing ---------------------------------------------------------------------

void Spectral_Profiles::Draw_Basic_Graph(int graph) {
  Plot_Trace& trace = Graphs[At(graph)].Trace;
  const auto& config = Test_Config;
  const bool dsss = Globals::Is_DSSS_Signal();
  const int meas_type = config.Spectral_Meas_Type;

  // Results: the segment table for a mask measurement, else the one result measured.
  QTableWidget* csup = csup_[At(graph)];
  QTableWidget* segments = ms_res_[At(graph)];
  segments->setVisible(meas_type == 0);
  csup->setVisible(meas_type != 0);
  // All widths start at 0, so every column is hidden except the one that measurement type 1 to 3
  // selects. For example, type 2 keeps only Occupied Bandwidth, at 2055 twips.
  csup_widths_[At(graph)] = {};
  if (meas_type >= 1 && meas_type <= 3)
    csup_widths_[At(graph)][static_cast<std::size_t>(meas_type - 1)] = CSup_Columns[static_cast<std::size_t>(meas_type - 1)];
  // DSSS masks have only the inner segments and no frequencies.
  segments->setRowHidden(2, dsss);
  auto& segment_widths = segment_widths_[At(graph)];
  segment_widths[0] = Segment_Label_Width;
  // For DSSS, segments L4, L3, U3 and U4 (s 0, 1, 6, 7) get width 0 and are hidden, leaving L2 to
  // U2.
  for (int s = 0; s < 8; ++s)
    segment_widths[static_cast<std::size_t>(s + 1)] = dsss && (s < 2 || s > 5) ? 0 : Segment_Width;
  Fit_Result_Tables(graph);

  // Axes: a bottom of exactly 0 would leave no room under the spectrum.
  if (trace.Y_Min == 0.0f) trace.Y_Min = -80.0f;
  const float half = Spectral_Masks::Half_Span_MHz();
  trace.X_Start = -half;
  trace.X_End = half;
  trace.X_Span = trace.X_End - trace.X_Start;
  // Paint and the outline divide by Y_Range; equal limits give 0, and Paint then draws no
  // spectrum.
  trace.Y_Range = std::fabs(trace.Y_Max - trace.Y_Min);

  Gate_Graph* area = Graph(graph);
  const QFontMetrics metrics(area->font());
  // A short area takes 4 divisions, a very short one 2, so that labels never overlap.
  int divisions = Y_Divisions(area->Plot_Area().height(), metrics.height(), 10, 4);
  if (divisions == 4) divisions = Y_Divisions(area->Plot_Area().height(), metrics.height(), 4, 2);
  // Margins are fitted to the widest expected label, "-100.0". The title size follows the
  // divisions: 12 points for 10 divisions, else 10.
  area->Fit_Margins("-100.0", divisions == 10 ? 12 : 10);
  const QRect plot = area->Plot_Area();
  Graph_Axes axes;
  axes.Y = Y_Ticks(trace.Y_Max, trace.Y_Min, divisions, plot.height(), 1, App.Decimal_Separator);
  const float wide[] = {-65, -44, -22, 0, 22, 44, 65};
  const float narrow[] = {-35, -22, -11, 0, 11, 22, 35};
  // Ticks go to pixels: on the narrow axis (span 70) with a 700 px plot, 11 MHz sits at (11 +
  // 35)·700/70 = 460.
  for (float f : half > 35.0f ? wide : narrow)
    axes.X.push_back({(f - trace.X_Start) * plot.width() / trace.X_Span, f, std::to_string(static_cast<int>(f))});
  axes.X_Title = "Frequency (MHz)";
  axes.Y_Title = "Power level (dBm)";
  axes.Label_Font = area->font();
  QFont title = area->font();
  title.setPointSizeF(divisions == 10 ? 12 : 10);
  axes.Title_Font = title;
  area->Set_Axes(axes);
  // Both are cleared so that a graph without a valid trace paints only its axes until Update_Graph
  // sets them again.
  draw_trace_[At(graph)] = false;
  mask_outline_[At(graph)].clear();
  area->Data_Changed();
}

// The mask sits at the higher of the peaks in ring slots 0 and 1 that Put_Peak marked used: peaks
// of -20 and -12 give -12. With neither slot used, the result is -1000.
float Spectral_Profiles::Mask_Reference(int graph) const {
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  float reference = -1000.0f;
  bool found = false;
  for (std::size_t slot = 0; slot < 2; ++slot)
    if (Peak_Used[At(graph)][slot] && (!found || trace.History[slot] > reference)) {
      reference = trace.History[slot];
      found = true;
    }
  return reference;
}

void Spectral_Profiles::Update_Graph(int graph) {
  Draw_Basic_Graph(graph);
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  if (trace.Valid && Plotting()) {
    draw_trace_[At(graph)] = true;
    if (Test_Config.Spectral_Meas_Type == 0) {
      // The outline covers half the trace's X span, which Draw_Basic_Graph has just set from
      // Half_Span_MHz.
      const float half = trace.X_Span / 2.0f;
      const auto outline = Spectral_Masks::Mask_Outline(Mask_Table[static_cast<std::size_t>(Spectral_Masks::Mask_In_Force())],
                                                        Mask_Reference(graph), half);
      if (!outline) {
        // With no mask point inside the axis, this message appears on each redraw and no outline
        // is drawn, though the trace still is.
        Ui().Message_Box("Invalid mask data", "Mask plot", Msg_Buttons::Ok, Msg_Icon::Warning);
      } else {
        const QRect plot = Graph(graph)->Plot_Area();
        // Vertices convert to plot pixels. With half 35 on 700 px, 0 MHz lands at 350; with Y_Max
        // -10 and Y_Range 70 on 350 px, -45 dBm lands at 175.
        for (const auto& point : *outline)
          mask_outline_[At(graph)].emplace_back((point.Freq_MHz + half) * plot.width() / trace.X_Span,
                                                (trace.Y_Max - point.Level_dBm) * plot.height() / trace.Y_Range);
      }
    }
    Graph(graph)->Data_Changed();
    Refresh_Readouts(graph);
    Show_Markers(graph);
  }
  // Results, table sizes and caption are refreshed even when no trace is drawn.
  Show_Results(graph);
  Fit_Result_Tables(graph);
  Set_Caption(graph);
}

void Spectral_Profiles::Fit_Result_Tables(int graph) {
  // Columns grow to their texts, so the tables are sized again after each fill.
  Readout_Grid::Fit(csup_[At(graph)], csup_widths_[At(graph)]);
  Readout_Grid::Fit(ms_res_[At(graph)], segment_widths_[At(graph)]);
  Layout_Page(graph);
}

// The graph not shown is redrawn first and the shown one last; 1 - shown names the other graph
// only when Shown_Graph returns 0 or 1.
void Spectral_Profiles::Redraw_Both() {
  const int shown = Shown_Graph();
  Update_Graph(1 - shown);
  Update_Graph(shown);
}

void Spectral_Profiles::Paint(int graph, QPainter& painter) {
  if (!draw_trace_[At(graph)]) return;
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  const auto points = trace.Data();
  const QRect plot = Graph(graph)->Plot_Area();
  // Fewer than two points or a zero Y range draw no spectrum, but the mask outline below is still
  // drawn.
  if (points.size() >= 2 && trace.Y_Range > 0.0f) {
    const double width = plot.width();
    // Points are spaced width/(n-1) apart, so the first sits at 0 and the last at the full width.
    const double step = width / static_cast<double>(points.size() - 1);
    const double scale = plot.height() / static_cast<double>(trace.Y_Range);
    std::vector<QPointF> line;
    line.reserve(points.size());
    auto add = [&](double x, float value) {
      // A point the instrument could not measure leaves a gap rather than a spike.
      if (!std::isfinite(value)) {
        if (line.size() > 1) painter.drawPolyline(line.data(), static_cast<int>(line.size()));
        line.clear();
        return;
      }
      line.emplace_back(x, (static_cast<double>(trace.Y_Max) - value) * scale);
    };
    painter.setPen(QPen(Spectrum_Colour, 1));
    add(0.0, points[0]);
    // Point k is drawn at k·step, and Level_Near with a whole index returns exactly that point.
    // The loop stops before x reaches the width: with 5 points on 400 px, x runs 0, 100, 200, 300.
    for (std::size_t k = 1; static_cast<double>(k) * step < width - 1e-9; ++k)
      add(static_cast<double>(k) * step, Level_Near(points, static_cast<double>(k)));
    // This flushes the run collected after the last gap.
    if (line.size() > 1) painter.drawPolyline(line.data(), static_cast<int>(line.size()));
  }
  const auto& outline = mask_outline_[At(graph)];
  if (outline.size() > 1) {
    painter.setPen(QPen(Mask_Colour, 1));
    painter.drawPolyline(outline.data(), static_cast<int>(outline.size()));
  }
}

// ---- Results and readouts ------------------------------------------------------------

void Spectral_Profiles::Show_Results(int graph) {
  // Result texts are indexed by gate, while the tables are indexed by storage order.
  const Spectral_Result_Texts& texts = Spectral_Results[Gate_Index(graph)];
  QTableWidget* csup = csup_[At(graph)];
  Readout_Grid::Set_Text(csup, 1, 0, Q(texts.PSD));
  Readout_Grid::Set_Text(csup, 1, 1, Q(texts.Occupied_Bandwidth));
  Readout_Grid::Set_Text(csup, 1, 2, Q(texts.Carrier_Suppression));

  QTableWidget* segments = ms_res_[At(graph)];
  // The verdict heads the segment table, red when the spectrum breaks the mask.
  const std::string verdict = Mask_Verdict(texts.Mask_Result);
  Readout_Grid::Set_Text(segments, 0, 0, Q(verdict));
  // INV is coloured like FAIL; only PASS keeps the gate colour.
  Readout_Grid::Set_Colour(segments, 0, 0, verdict == "PASS" ? Gate_Colour(graph) : Over_Limit);
  const bool dsss = Globals::Is_DSSS_Signal();
  const Mask_Entry& mask = Mask_Table[static_cast<std::size_t>(Spectral_Masks::Mask_In_Force())];
  for (std::size_t s = 0; s < Spectral_Result_Texts::Segments; ++s) {
    const int column = static_cast<int>(s) + 1;
    const std::string& level = texts.Segment_Power[s];
    Readout_Grid::Set_Text(segments, 1, column, Q(level));
    Readout_Grid::Set_Text(segments, 2, column, Q(texts.Segment_Freq[s]));
    QColor colour = Gate_Colour(graph);
    // "-", empty and "Inv" are not parsed and keep the gate colour.
    const auto value = level == "-" || level.empty() || level == "Inv"
                           ? std::nullopt
                           : Number_Format::Parse(level, App.Decimal_Separator);
    if (value) {
      if (dsss) {
        // DSSS segments are judged against the selected mask's own limits.
        const bool outer = s == L2_Segment || s == U2_Segment;
        // With the defaults, L1 and U1 are held to -30 dBr, so a U1 of -28 turns red, while L2 and
        // U2 are held to -50 dBr.
        const float limit = outer ? Spectral_Masks::Limit_2_Of(mask) : Spectral_Masks::Limit_1_Of(mask);
        if (*value > limit) colour = Over_Limit;
      } else if (*value > 0.0) {
        colour = Over_Limit;  // a positive margin lies above the mask
      }
    }
    Readout_Grid::Set_Colour(segments, 1, column, colour);
    // For DSSS the frequency row is hidden and keeps the gate colour; otherwise it follows its
    // power's colour.
    Readout_Grid::Set_Colour(segments, 2, column, dsss ? Gate_Colour(graph) : colour);
  }
}

double Spectral_Profiles::Marker_Value(int graph, double x) const {
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  const double width = Area_Width(graph);
  // A zero-width area maps every x to the axis start.
  if (width <= 0.0) return trace.X_Start;
  // Before a trace there are no points to count: the axis itself gives the frequency.
  if (trace.Point_Count < 2) return trace.X_Start + x * trace.X_Span / width;
  const int n = trace.Point_Count;
  // The pixel becomes a point index at width/(n-1) px per point, and each point counts X_Span/n
  // MHz. With n 701, span 70, width 700 and x 350, this gives -35 + 350·70/701 ≈ -0.05 MHz.
  return trace.X_Start + (x / (width / (n - 1))) * (trace.X_Span / n);
}

double Spectral_Profiles::Marker_X(int graph, double value) const {
  // The exact inverse of Marker_Value, so a marker keeps its frequency however
  // often the window is resized.
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  const double width = Area_Width(graph);
  // A zero span returns x 0 instead of dividing.
  if (trace.X_Span == 0.0f) return 0.0;
  const double offset = std::fabs(value - trace.X_Start);
  const int n = trace.Point_Count;
  const double x = n < 2 ? offset * width / trace.X_Span : offset / (trace.X_Span / n) * (width / (n - 1));
  // The result is kept within the area width, so a frequency outside the axis places the marker at
  // an edge.
  return Clamp_Drag_X(x, width);
}

void Spectral_Profiles::Refresh_Readouts(int graph) {
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  QTableWidget* grid = Marker_Table(graph);
  // At least two points are assumed, so s never divides by zero; an s of 0 or no points leaves the
  // level columns at "-".
  const int n = std::max(2, trace.Point_Count);
  const double s = Area_Width(graph) / (n - 1);
  const auto points = trace.Data();
  double freq[2], level[2];
  bool have_level = trace.Valid && !points.empty() && s > 0.0;
  for (int line : {Marker_A, Marker_B}) {
    const double x = Graph(graph)->Lines()[line].X;
    freq[line] = Marker_Value(graph, x);
    // x/s is the fractional point index under the marker, and Level_Near takes the higher
    // neighbour.
    level[line] = have_level ? Level_Near(points, x / s) : 0.0;
    const int row = line + 1;
    const double rounded = Number_Format::Round_Even(freq[line], 1);
    Readout_Grid::Set_Text(grid, row, 1, Q(Fmt(rounded, "0.0")));
    Readout_Grid::Set_Text(grid, row, 3, have_level ? Q(Fmt(level[line], "0.0")) : "-");
    // The mask power is read in the mask in force at the rounded frequency that is shown, not the
    // raw one.
    Readout_Grid::Set_Text(grid, row, 5, Q(Fmt(Spectral_Masks::Calc_Mask_Power(static_cast<float>(rounded)), "0.00")));
  }
  for (int row : {1, 2}) {
    // Both rows receive the same difference, taken as an absolute value, so marker order does not
    // matter.
    Readout_Grid::Set_Text(grid, row, 2, Q(Fmt(std::fabs(freq[1] - freq[0]), "0.0")));
    Readout_Grid::Set_Text(grid, row, 4, have_level ? Q(Fmt(std::fabs(level[1] - level[0]), "0.0")) : "-");
  }
}

// ---- Scaling and menu ---------------------------------------------------------------

void Spectral_Profiles::Change_Scaling(int graph, Scaling_Mode mode) {
  Plot_Trace& trace = Graphs[At(graph)].Trace;
  trace.Mode = mode;
  // The trace is rescaled from its rounded extent; without a valid trace only the axes are
  // redrawn.
  Apply_Scaling(trace, Spectral_Limits, Rounded_Extent(trace.Data()));
  Check_Scaling_Entry(Menu(graph), static_cast<int>(mode));
  if (trace.Valid)
    Update_Graph(graph);
  else
    Draw_Basic_Graph(graph);
}

// A limit text that does not parse leaves that limit unchanged, and nothing is redrawn here.
void Spectral_Profiles::Set_Scaling(int graph, const std::string& max_text, const std::string& min_text) {
  Plot_Trace& trace = Graphs[At(graph)].Trace;
  if (const auto top = Limit_From_Text(max_text, App.Decimal_Separator)) trace.Y_Max = *top;
  if (const auto bottom = Limit_From_Text(min_text, App.Decimal_Separator)) trace.Y_Min = *bottom;
}

void Spectral_Profiles::Get_Scaling(int graph, std::string& max_text, std::string& min_text) {
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  max_text = Number_Format::General(trace.Y_Max, App.Decimal_Separator);
  min_text = Number_Format::General(trace.Y_Min, App.Decimal_Separator);
}

Scalable_Graph& Spectral_Profiles::Scaling_Of(int graph) { return *scaling_[At(graph)]; }

// The entry's text selects the action; unknown texts do nothing.
void Spectral_Profiles::Menu_Entry(int graph, const QString& text) {
  if (text == "Default Scaling") return Change_Scaling(graph, Scaling_Mode::Default);
  if (text == "Auto Scaling") return Change_Scaling(graph, Scaling_Mode::Auto);
  if (text == "Manual Scaling") {
    // The dialog deletes itself on close, and its finished signal resynchronises the check mark
    // with the mode the graph ended in.
    auto* dialog = new YAxisSettings(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Set_Mode(graph == 1 ? Axis_Target::Spectral_Gate_1 : Axis_Target::Spectral_Gate_2, Scaling_Of(graph));
    // The mode's check mark follows whatever the dialog did.
    connect(dialog, &QDialog::finished, this,
            [this, graph] { Check_Scaling_Entry(Menu(graph), static_cast<int>(Graphs[At(graph)].Trace.Mode)); });
    // Gate 1's dialog blocks the main window; gate 2's has always left it usable.
    if (graph == 1)
      dialog->exec();
    else
      dialog->show();
    return;
  }
  if (text == "Setup Mask") Open_Mask_Edit();
}

void Spectral_Profiles::Open_Mask_Edit() {
  // An editor that still exists is reused and raised. A new one is wired so that Applied redraws
  // both graphs and its mask requests pass on as the view's Masks_Requested.
  if (!mask_edit_) {
    auto* editor = new Mask_Edit(window());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &Mask_Edit::Masks_Requested, this, &Spectral_Profiles::Masks_Requested);
    connect(editor, &Mask_Edit::Applied, this, &Spectral_Profiles::Redraw_Both);
    mask_edit_ = editor;
  }
  mask_edit_->show();
  mask_edit_->raise();
}
