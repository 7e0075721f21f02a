/*
 * Draws two CCDF graphs, each a percentage on a log axis against peak-to-average power in dB, with
 * marker readouts and a power-distribution readout under each. Traces arrive through
 * Load_GPIB_Data or Load_CSV and are stored in Graphs. Update_Graph then rebuilds the axes through
 * Draw_Basic_Graph, which clears the draw flag, and sets the flag again only for a valid trace
 * while the CCDF window is shown. Paint reads that flag, so data alone never reaches the screen.
 * CCDF_Setup asks for a percentage and passes it out through a signal.
 */
#include "views/CCDF_Profiles.h"

#include "config/Globals.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "views/Drag_Lines.h"
#include "views/Number_Format.h"
#include "views/Plot_File_IO.h"
#include "views/Readout_Grid.h"
#include "views/Trace_File_Body.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* Caption = "  CCDF Profiles";
// The log value used for a percentage of zero or below, since log10 is undefined there.
constexpr double No_Percent_Log = -4.9995;
// A zero after the first point is drawn at 0.0001%, a log of -4.
constexpr float Zero_Percent_Drawn = 0.0001f;
constexpr double Default_X_End = 12.0;

// Five marker columns (label, power, power difference, percent, percent difference) and one result
// column, widths as passed to the grids.
const std::vector<int> Marker_Columns{250, 900, 1000, 1000, 1000};
constexpr std::array<int, 1> CSup_Columns{1750};

// Graph 0 uses slot 0 and gate index 1, and any other graph uses slot 1 and gate index 0. Graph 0
// is therefore the second gate, matching the menu order {MenuCCDF2, MenuCCDF1}.
std::size_t At(int graph) { return graph == 0 ? 0 : 1; }
std::size_t Gate_Index(int graph) { return graph == 1 ? 0 : 1; }
QColor Gate_Colour(int graph) { return graph == 1 ? QColor(0, 128, 0) : QColor(128, 0, 128); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string Fmt(double value, const char* pattern) { return Number_Format::Format(value, pattern, App.Decimal_Separator); }
bool Plotting() { return Test_Config.Window_Shown[Index_Of(Window_Type::CCDF)]; }

void Reset_Limits(Plot_Trace& trace) {
  trace.Y_Max = CCDF_Limits.Default_Max;
  trace.Y_Min = CCDF_Limits.Default_Min;
}

}  // namespace

// Only a zero or negative percentage takes the fixed floor value.
double CCDF_Log(double percent) { return percent > 0.0 ? std::log10(percent) : No_Percent_Log; }

// The first point keeps a true zero at the floor, while later zeros are raised to 0.0001% before
// the log.
double CCDF_Plot_Log(std::size_t index, float percent) {
  return CCDF_Log(index > 0 && percent == 0.0f ? Zero_Percent_Drawn : percent);
}

// Places one tick per decade below the top, at most 11. With 100 over 0.01 the top is 2 and there
// are 4 decades, giving 100, 10, 1, 0.1 and 0.01 at height/4 steps; 0.001 then ends the loop.
std::vector<Axis_Tick> CCDF_Y_Ticks(double y_max, double y_min, double height, const std::string& separator) {
  std::vector<Axis_Tick> ticks;
  const double top = CCDF_Log(y_max);
  const double decades = top - CCDF_Log(y_min);
  // A top at or below the bottom leaves the axis without ticks.
  if (decades <= 0.0) return ticks;
  const double per_decade = height / decades;
  for (int line = 0; line < 11; ++line) {
    const double e = top - line;
    const double value = std::pow(10.0, e);
    // A small tolerance: 10^-2 computed from log10(0.01) lands a hair under 0.01.
    if (value < y_min * (1.0 - 1e-9)) break;
    // Positions count whole decades from the top. Labels are rounded to two decimals, so a top
    // such as 50 gives 50, 5 and 0.5.
    ticks.push_back({(top - e) * per_decade, value,
                     Number_Format::General(Number_Format::Round_Even(value, 2), separator)});
  }
  return ticks;
}

// Spreads count points evenly over 12 dB. For count 120 the step is 0.1, so index 5 writes 0.5,
// rounded to one decimal.
double CCDF_File_X(int index, int count) {
  const float step = 12.0f / static_cast<float>(count);
  return Number_Format::Round_Even(static_cast<double>(static_cast<float>(index) * step), 1);
}

// The view is created with the window's widget as parent, then fills that window.
CCDF_Profiles* Install_CCDF_Profiles(QMdiSubWindow* window) {
  auto* view = new CCDF_Profiles(window->widget());
  view->Fill_Window(window);
  return view;
}

CCDF_Profiles::CCDF_Profiles(QWidget* parent)
    : Two_Gate_View("CCDF_Profiles_View", Caption, {Graph_Menu_Kind::MenuCCDF2, Graph_Menu_Kind::MenuCCDF1},
                    Marker_Columns, static_cast<int>(Marker_Columns.size()), parent) {
  // Each graph starts in default scaling with the default limits and a 0 to 12 dB x range. Each
  // also gets a paint hook, a header row, and a two-row result grid in its gate colour.
  for (int g = 0; g < Graph_Count; ++g) {
    Plot_Trace& trace = Graphs[At(g)].Trace;
    trace.Mode = Scaling_Mode::Default;
    Reset_Limits(trace);
    trace.X_Start = 0.0f;
    trace.X_End = static_cast<float>(Default_X_End);
    trace.X_Span = trace.X_End - trace.X_Start;
    Graph(g)->Paint_Trace = [this, g](QPainter& painter) { Paint(g, painter); };
    QTableWidget* markers = Marker_Table(g);
    const QString headers[] = {"", "Power (dB)", Readout_Grid::Difference_Sign() + "Power (dB)", "Percent (%)",
                               Readout_Grid::Difference_Sign() + "Percent (%)"};
    for (int column = 0; column < 5; ++column) Readout_Grid::Set_Text(markers, 0, column, headers[column]);
    QTableWidget* csup = csup_[At(g)] =
        Readout_Grid::Make("CSupVal_" + QString::number(g), 2, 1, markers->parentWidget());
    Readout_Grid::Set_Text(csup, 0, 0, "Power Distribution (dB)");
    Readout_Grid::Set_Text(csup, 1, 0, "-");
    Readout_Grid::Set_Row_Colour(csup, 0, Gate_Colour(g));
    Readout_Grid::Set_Row_Colour(csup, 1, Gate_Colour(g));
    Readout_Grid::Fit(csup, CSup_Columns);
    Set_Result_Tables(g, {csup});
  }
  loading_ = false;
}

CCDF_Profiles::~CCDF_Profiles() = default;

// ---- Drawing ---------------------------------------------------------------------

void CCDF_Profiles::Draw_Basic_Graph(int graph) {
  // The substitutions below run before the ranges are computed, so the ranges always reflect them.
  Plot_Trace& trace = Graphs[At(graph)].Trace;
  // A log axis cannot reach 0; an axis without a top or an end takes the defaults.
  if (trace.Y_Min == 0.0f) trace.Y_Min = 0.01f;
  if (trace.Y_Max == 0.0f) trace.Y_Max = 100.0f;
  if (trace.X_End == 0.0f) trace.X_End = static_cast<float>(Default_X_End);
  // Y_Range and X_Span are recomputed from the limits as they now stand.
  trace.Y_Range = std::fabs(trace.Y_Max - trace.Y_Min);
  trace.X_Span = std::fabs(trace.X_End - trace.X_Start);

  Gate_Graph* area = Graph(graph);
  const QFontMetrics metrics(area->font());
  // If twelve text lines do not fit in the plot height, the margins and titles use size 10 instead
  // of 12. "0.01" is the sample label the margins are fitted to.
  const bool short_area = 12 * metrics.height() > area->Plot_Area().height();
  area->Fit_Margins("0.01", short_area ? 10 : 12);
  // The plot area is read again because fitting the margins changes it.
  const QRect plot = area->Plot_Area();
  Graph_Axes axes;
  axes.Y = CCDF_Y_Ticks(trace.Y_Max, trace.Y_Min, plot.height(), App.Decimal_Separator);
  // One x tick per dB from 0 to 12 at j × width / span, dropping any past the right edge. A span
  // of 6 therefore shows ticks 0 to 6.
  for (int j = 0; j <= 12; ++j) {
    const double x = trace.X_Span > 0.0f ? j * plot.width() / trace.X_Span : 0.0;
    if (x <= plot.width() + 0.5) axes.X.push_back({x, static_cast<double>(j), std::to_string(j)});
  }
  axes.X_Title = "Peak-to-Average Power (dB)";
  axes.Y_Title = "Percentage (%)";
  axes.Label_Font = area->font();
  QFont title = area->font();
  title.setPointSizeF(short_area ? 10 : 12);
  axes.Title_Font = title;
  area->Set_Axes(axes);
  Fit_Marker_Table(graph);
  // Clearing the flag makes the bare grid repaint without a trace; Update_Graph sets it again when
  // there is data to show.
  draw_trace_[At(graph)] = false;
  area->Data_Changed();
}

void CCDF_Profiles::Update_Graph(int graph) {
  Draw_Basic_Graph(graph);
  const Gate_Graph_Record& record = Graphs[At(graph)];
  // Readouts and the power distribution are refreshed only while a trace would be drawn.
  if (record.Trace.Valid && Plotting()) {
    draw_trace_[At(graph)] = true;
    Graph(graph)->Data_Changed();
    Refresh_Readouts(graph);
    Readout_Grid::Set_Text(csup_[At(graph)], 1, 0, Q(Power_Distribution[Gate_Index(graph)]));
    Show_Markers(graph);
  }
  Set_Caption(graph);
  // A plotted file has no results of its own.
  if (!record.File_Name.empty()) Blank_Numeric_Results(graph);
}

void CCDF_Profiles::Paint(int graph, QPainter& painter) {
  if (!draw_trace_[At(graph)]) return;
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  // Fewer than two points, or limits with no decades between them, draw nothing.
  const auto points = trace.Data();
  const QRect plot = Graph(graph)->Plot_Area();
  const double top = CCDF_Log(trace.Y_Max);
  const double decades = top - CCDF_Log(trace.Y_Min);
  if (points.size() < 2 || decades <= 0.0) return;
  const double per_decade = plot.height() / decades;
  // X follows the point index, not its value: point i sits at i × width / n, so the last point
  // falls one step short of the right edge.
  const double per_point = plot.width() / static_cast<double>(points.size());
  std::vector<QPointF> line;
  line.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i])) continue;  // a hole in the data is stepped over
    line.emplace_back(static_cast<double>(i) * per_point, (top - CCDF_Plot_Log(i, points[i])) * per_decade);
  }
  // The skipped points leave no gap; the polyline joins the neighbouring points.
  painter.setPen(QPen(QColor(255, 0, 0), 1));
  painter.drawPolyline(line.data(), static_cast<int>(line.size()));
}

// ---- Readouts --------------------------------------------------------------------

double CCDF_Profiles::Marker_Value(int graph, double x) const {
  // This reduces to X_Start + x × X_Span / width. Point_Count is floored at 1 to avoid dividing by
  // zero.
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  const int n = std::max(1, trace.Point_Count);
  const double per_point = Area_Width(graph) / n;
  if (per_point <= 0.0) return trace.X_Start;
  return x / per_point * (trace.X_Span / n) + trace.X_Start;
}

// The inverse of Marker_Value, with the result clamped to the plot width.
double CCDF_Profiles::Marker_X(int graph, double value) const {
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  const int n = std::max(1, trace.Point_Count);
  if (trace.X_Span == 0.0f) return 0.0;
  return Clamp_Drag_X(std::fabs(value - trace.X_Start) / (trace.X_Span / n) * (Area_Width(graph) / n), Area_Width(graph));
}

// Each marker snaps to the nearest point by Round_Even(x / per_point), clamped to the last index.
// For example, a width of 600 over 120 points gives 5 px per point, so x 27.5 picks point 6.
// Without points, the percent cells show "-".
void CCDF_Profiles::Refresh_Readouts(int graph) {
  const Plot_Trace& trace = Graphs[At(graph)].Trace;
  QTableWidget* grid = Marker_Table(graph);
  const auto points = trace.Data();
  const int n = std::max(1, trace.Point_Count);
  const double per_point = Area_Width(graph) / n;
  const bool have_points = trace.Valid && !points.empty() && per_point > 0.0;
  double value[2], percent[2];
  for (int line : {Marker_A, Marker_B}) {
    const double x = Graph(graph)->Lines()[line].X;
    value[line] = Marker_Value(graph, x);
    const auto m = have_points ? static_cast<std::size_t>(std::clamp<double>(Number_Format::Round_Even(x / per_point), 0,
                                                                              static_cast<double>(points.size() - 1)))
                               : 0;
    percent[line] = have_points ? points[m] : 0.0;
    Readout_Grid::Set_Text(grid, line + 1, 1, Q(Fmt(Number_Format::Round_Even(value[line], 2), "0.000")));
    Readout_Grid::Set_Text(grid, line + 1, 3, have_points ? Q(Fmt(percent[line], "0.00")) : "-");
  }
  // Both rows show the same absolute differences between markers A and B.
  for (int row : {1, 2}) {
    Readout_Grid::Set_Text(grid, row, 2, Q(Fmt(std::fabs(value[1] - value[0]), "0.000")));
    Readout_Grid::Set_Text(grid, row, 4, have_points ? Q(Fmt(std::fabs(percent[1] - percent[0]), "0.00")) : "-");
  }
}

// Clears both the shown value and the stored text, so the next update cannot bring the old value
// back.
void CCDF_Profiles::Blank_Numeric_Results(int graph) {
  Readout_Grid::Set_Text(csup_[At(graph)], 1, 0, "-");
  Power_Distribution[Gate_Index(graph)] = "-";
}

// ---- Data ------------------------------------------------------------------------

int CCDF_Profiles::Load_GPIB_Data(int graph, const std::vector<float>& values, int count) {
  // Live data clears the file name. At most min(values, count, capacity) points are stored, and a
  // negative count stores none.
  Gate_Graph_Record& record = Graphs[At(graph)];
  record.File_Name.clear();
  const std::size_t used = std::min({values.size(), static_cast<std::size_t>(std::max(count, 0)), Plot_Trace::Capacity});
  record.Trace.Store(std::span<const float>(values.data(), used));
  // Only the span is recomputed; the x start and end stay as they were.
  record.Trace.X_Span = record.Trace.X_End - record.Trace.X_Start;
  Reset_Limits(record.Trace);
  record.Trace.Valid = true;
  return 0;
}

int CCDF_Profiles::Load_CSV(const std::string& path, const std::string& file_name, int graph) {
  Gate_Graph_Record& record = Graphs[At(graph)];
  Plot_File::Trace_Body file;
  const int result = Plot_File::Load(path, Plot_File::Trace_Window::CCDF_Profiles, [&](Plot_File::Reader& reader) {
    return Plot_File::Read_Trace_Body(reader, file, Plot_Trace::Capacity);
  });
  // What was read before a failure replaces the old trace, without a redraw.
  if (result != 0 && file.Points.empty()) return result;
  // On a partial read the points and x range are replaced, but Valid, the limits and the file name
  // are left as they were.
  Plot_Trace& trace = record.Trace;
  trace.Store(file.Points);
  trace.X_Start = static_cast<float>(file.Start);
  trace.X_End = static_cast<float>(file.End);
  if (result != 0) return result;
  // Only a full read resets the limits, marks the trace valid and records the file name that
  // Update_Graph uses to blank results.
  Reset_Limits(trace);
  trace.Valid = true;
  record.File_Name = file_name;
  return 0;
}

// The file holds 0, 12, the point count, then one x and percent pair per point.
bool CCDF_Profiles::Save_Plot_File(const std::string& path, int graph) const {
  const auto points = Graphs[At(graph)].Trace.Data();
  const auto n = static_cast<std::int32_t>(points.size());
  const auto body = [&](Plot_File::Writer& writer) {
    // The x axis of a saved file always runs 0 .. 12 dB.
    writer.Fields({"0"});
    // With no points, only the three header fields are written.
    writer.Fields({"12"});
    writer.Fields({writer.Number(n)});
    for (std::int32_t i = 0; i < n; ++i)
      writer.Fields({writer.Number(CCDF_File_X(i, n)), writer.Number(points[static_cast<std::size_t>(i)])});
  };
  return Plot_File::Save(path, Plot_File::Plot_Kind::CCDF_Profile, body, "CCDF plot file save");
}

// ---- Menu ------------------------------------------------------------------------

void CCDF_Profiles::Prepare_Menu(int graph) {
  // The percentage lives on the instrument.
  Menu_Action(Menu(graph), "Set CCDF Percentage")->setEnabled(Link.Instrument_Connected);
}

// Set CCDF Percentage is the only entry this view handles itself.
void CCDF_Profiles::Menu_Entry(int, const QString& text) {
  if (text == "Set CCDF Percentage") Open_CCDF_Setup();
}

// A plotted file brings no power distribution, so the readouts are blanked.
void CCDF_Profiles::After_Load_Plot(int graph) { Blank_Numeric_Results(graph); }

// The dialog is modal, and its request is relayed out through the view's
// CCDF_Percentage_Requested.
void CCDF_Profiles::Open_CCDF_Setup() {
  CCDF_Setup dialog(window());
  connect(&dialog, &CCDF_Setup::Percentage_Requested, this, &CCDF_Profiles::CCDF_Percentage_Requested);
  dialog.exec();
}

// ---- CCDF_Setup ------------------------------------------------------------------

CCDF_Setup::CCDF_Setup(QWidget* parent) : QDialog(parent) {
  // The field opens with the current percentage in the user's separator, and OK is the default
  // button, so Enter submits.
  setObjectName("CCDF_Setup");
  setWindowTitle("CCDF setup");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("CCDF percentage:", this), 0, 0);
  CCDF_Percentage_ = new QLineEdit(
      QString::fromStdString(Number_Format::General(Test_Config.CCDF_Percentage, App.Decimal_Separator)), this);
  CCDF_Percentage_->setObjectName("CCDF_Percentage");
  layout->addWidget(CCDF_Percentage_, 0, 1);
  layout->addWidget(new QLabel("%", this), 0, 2);
  cmdOK_ = new QPushButton("OK", this);
  cmdOK_->setObjectName("cmdOK");
  cmdOK_->setDefault(true);
  layout->addWidget(cmdOK_, 1, 0, 1, 3, Qt::AlignHCenter);
  connect(cmdOK_, &QPushButton::clicked, this, &CCDF_Setup::cmdOK_Click);
  CCDF_Percentage_->setFocus();
}

// Text that cannot be parsed shows a message and keeps the dialog open. A value outside 0 to 100
// returns with no message, also leaving it open. Only an accepted value is emitted, as a float,
// before the dialog closes.
void CCDF_Setup::cmdOK_Click() {
  const auto value = Number_Format::Parse(CCDF_Percentage_->text().toStdString(), App.Decimal_Separator);
  if (!value) {
    Ui().Message_Box("Input error in CCDF setup", "CCDF setup", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  if (*value < 0.0 || *value > 100.0) return;
  emit Percentage_Requested(static_cast<float>(*value));
  accept();
}
