/*
 * The power profile view: a graph with gate and marker lines, two readout grids below it and a
 * context menu for zoom, scaling, copy, load, save and print. The constructor sets both traces to
 * default scaling, then builds the graph, the grids and the menu. In operating mode 2 it also
 * takes the simulated capture from the panel's boxes. Each resize lays out the parts, places the
 * markers and redraws. An event filter on the enclosing MDI sub-window clears the trace on close
 * and brings the view back on show. Scaling changes set trace 0's limits from
 * Power_Profile_Limits.
 */
#include "views/PowProfile.h"

#include "config/Globals.h"
#include "config/Graph_Requests.h"
#include "link/Link_State.h"
#include "views/Graph_Menus.h"
#include "views/Imaging.h"
#include "views/Number_Format.h"
#include "views/Plot_File_IO.h"
#include "views/PowProfile_Graph.h"
#include "views/Readout_Grid.h"
#include "views/Twips.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Caption = "  Power Profile";

// Column widths of the two grids in twips; a column grows when the font needs more.
// The gate grid shows rise and fall times or the crest factor, as measured.
constexpr std::array<int, 8> Rise_Fall_Columns{300, 750, 750, 750, 900, 700, 700, 0};
// A zero width hides the column, so this layout hides Rise and Fall and shows CF, and the
// rise/fall layout hides CF.
constexpr std::array<int, 8> Crest_Factor_Columns{300, 750, 750, 750, 900, 0, 0, 700};
constexpr std::array<int, 5> Marker_Columns{250, 800, 900, 1000, 1000};

// Every grid has three rows: the header and two data rows (G1/G2 or A/B).
QTableWidget* Make_Grid(const char* name, int columns, QWidget* parent) {
  return Readout_Grid::Make(name, 3, columns, parent);
}

template <std::size_t N>
void Size_Grid(QTableWidget* grid, const std::array<int, N>& twips) {
  // Each visible column gets the larger of its twips width in pixels and its widest text plus 10
  // px. For example, 50 px from twips with text needing 62 px gives 72. The grid's width is these
  // summed plus the frame.
  const QFontMetrics metrics(grid->font());
  int width = 2 * grid->frameWidth();
  for (int column = 0; column < static_cast<int>(N); ++column) {
    const bool hidden = twips[static_cast<std::size_t>(column)] == 0;
    grid->setColumnHidden(column, hidden);
    if (hidden) continue;
    int needed = static_cast<int>(Twips::To_Px(twips[static_cast<std::size_t>(column)]));
    for (int row = 0; row < 3; ++row)
      needed = std::max(needed, metrics.horizontalAdvance(grid->item(row, column)->text()) + 10);
    grid->setColumnWidth(column, needed);
    width += needed;
  }
  const int row_height = metrics.height() + 4;
  for (int row = 0; row < 3; ++row) grid->setRowHeight(row, row_height);
  // A pixel of grid line per column besides the frame, or the last column is cut.
  grid->setFixedSize(width + 4, 3 * row_height + 2 * grid->frameWidth() + 2);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The panel's capture boxes, wherever the panel is; their defaults without one.
std::string Panel_Box_Text(const char* name, const char* fallback) {
  // Searches every top-level window for a line edit of that object name and takes the first one
  // found; with none, the fallback text is returned and parsed.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = top->findChild<QLineEdit*>(name)) return box->text().toStdString();
  return fallback;
}

}  // namespace

// Empty text hides the label; adjustSize fits it to longer or shorter warnings.
void PowProfile::Set_Warning(const std::string& text) {
  Warning_Lbl_->setText(QString::fromStdString(text));
  Warning_Lbl_->adjustSize();
  Warning_Lbl_->setVisible(!text.empty());
}

bool Power_Profile_Shown() {
  // True as soon as any window slot holds the power profile's number.
  for (int type : Test_Config.Window_Slots)
    if (type == Number_Of(Window_Type::Power_Profile)) return true;
  return false;
}

PowProfile* Install_PowProfile(QMdiSubWindow* window) {
  QWidget* client = window->widget();
  // The layout fills the sub-window's client with the view, with no margins.
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new PowProfile(client);
  layout->addWidget(view);
  // Opened before any data: the caption the window keeps until a file names it.
  window->setWindowTitle(Caption);
  return view;
}

PowProfile::PowProfile(QWidget* parent) : QWidget(parent) {
  setObjectName("PowProfile_View");
  for (Plot_Trace& trace : Traces) {
    trace.Mode = Scaling_Mode::Default;
    trace.Y_Max = Power_Profile_Limits.Default_Max;
    trace.Y_Min = Power_Profile_Limits.Default_Min;
  }
  Graph1_ = new PowProfile_Graph(this);
  Graph1_->Set_Traces(&Traces);
  // A gate line may not cross its partner: a start stays at or left of its stop, and a stop at or
  // right of its start. With G1_Stop at 3.0, dragging G1_Start to 3.2 is refused. Other lines move
  // freely.
  Graph1_->Accept_Move = [this](int line, double x) {
    switch (line) {
      case G1_Start: return x <= Graph1_->Lines()[G1_Stop].X;
      case G1_Stop: return x >= Graph1_->Lines()[G1_Start].X;
      case G2_Start: return x <= Graph1_->Lines()[G2_Stop].X;
      case G2_Stop: return x >= Graph1_->Lines()[G2_Start].X;
      default: return true;
    }
  };
  Graph1_->Moved = [this](int line, double x) { Line_Dragged(line, x); };
  connect(Graph1_, &Graph_Widget::Context_Menu_Requested, this, &PowProfile::Graph1_MouseDown);

  Warning_Lbl_ = new QLabel(Graph1_);
  Warning_Lbl_->setObjectName("Warning_Lbl");
  Warning_Lbl_->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold;");
  // The warning label sits on the graph itself, 100 twips in from its top left corner.
  Warning_Lbl_->move(static_cast<int>(Twips::To_Px(100)), static_cast<int>(Twips::To_Px(100)));

  Build_Tables();
  Build_Menu();

  if (App.Operating_Mode == 2) {
    // Without an instrument the capture window is what the panel's boxes say.
    const std::string& separator = App.Decimal_Separator;
    // Box text that does not parse in the user's separator falls back to the same defaults as a
    // missing box, -0.1 and 0.5.
    Graph_Requests::Take_Simulated_Capture(
        static_cast<float>(Number_Format::Parse(Panel_Box_Text("CapPretrig", "-0.1"), separator).value_or(-0.1)),
        static_cast<float>(Number_Format::Parse(Panel_Box_Text("CapWidth", "0.5"), separator).value_or(0.5)));
  }
  // The first trace's x span is the configured view window, end minus start.
  Traces[0].X_Span = Test_Config.Profile_View_End - Test_Config.Profile_View_Start;
  Set_Caption(Caption);
  // resizeEvent skips marker placement and drawing while loading_ is set; clearing it here lets
  // the next resize do that work.
  loading_ = false;
}

PowProfile::~PowProfile() = default;

void PowProfile::Build_Tables() {
  PowerVal_ = Make_Grid("PowerVal", static_cast<int>(Rise_Fall_Columns.size()), this);
  const char* power_headers[] = {"",          "Start (ms)", "Stop (ms)", "Pk (dBm)",
                                 "Avg (dBm)", "Rise (us)",  "Fall (us)", "CF (dB)"};
  // Row 0 holds the headers, one per column of the eight.
  for (int column = 0; column < 8; ++column) PowerVal_->item(0, column)->setText(power_headers[column]);
  PowerVal_->item(1, 0)->setText("G1");
  PowerVal_->item(2, 0)->setText("G2");
  // G1 is written in green and G2 in purple across all eight columns.
  for (int column = 0; column < 8; ++column) {
    PowerVal_->item(1, column)->setForeground(QColor(0, 128, 0));
    PowerVal_->item(2, column)->setForeground(QColor(128, 0, 128));
    // No results yet.
    if (column >= 3) {
      PowerVal_->item(1, column)->setText("-");
      PowerVal_->item(2, column)->setText("-");
    }
  }
  MarkerVal_ = Make_Grid("MarkerVal", static_cast<int>(Marker_Columns.size()), this);
  MarkerVal_->setToolTip("Double click here to edit the marker positions");
  MarkerVal_->item(1, 0)->setText("A");
  MarkerVal_->item(2, 0)->setText("B");
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column) MarkerVal_->item(row, column)->setForeground(QColor(0, 0, 255));
  // Column 2 of rows 1 and 2 becomes one merged cell shared by A and B.
  MarkerVal_->setSpan(1, 2, 2, 1);
  // A double click on any cell opens the marker editing, whatever the row or column.
  connect(MarkerVal_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { MarkerVal_DblClick(); });
  Show_Marker_Headers();
  Size_Gate_Table();
}

void PowProfile::Size_Gate_Table() {
  // Measurement type 1 selects the crest factor layout; any other value selects rise and fall.
  Size_Grid(PowerVal_, Test_Config.PP_Meas_Type == 1 ? Crest_Factor_Columns : Rise_Fall_Columns);
}

void PowProfile::Build_Menu() {
  MenuPP_ = Build_Graph_Menu(Graph_Menu_Kind::MenuPP, this);
  // Actions are dispatched by their text, so the strings in Menu_Triggered must match the menu's
  // entry texts exactly.
  connect(MenuPP_, &QMenu::triggered, this, [this](QAction* action) { Menu_Triggered(action->text()); });
}

QWidget* PowProfile::Capture_Window() const {
  // Walks up to the nearest QMdiSubWindow ancestor. Without one, the view itself takes captions,
  // image copies and prints.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* window = qobject_cast<QMdiSubWindow*>(up)) return window;
  return const_cast<PowProfile*>(this);
}

void PowProfile::Set_Caption(const std::string& caption) { Capture_Window()->setWindowTitle(Q(caption)); }

bool PowProfile::Max_Min_Shown() const {
  // The max/min band needs the setting on, trace 1 valid, and as many points in trace 1 as in
  // trace 0.
  return Test_Config.PP_Max_Min && Traces[1].Valid && Traces[1].Point_Count == Traces[0].Point_Count;
}

void PowProfile::Layout_Parts() {
  // The MDI window closes by hiding its contents; the view must come back with it,
  // and a closed window's trace is no longer valid.
  QWidget* frame = Capture_Window();
  // The property marks a frame already filtered, since Layout_Parts runs on every resize and would
  // otherwise install the filter again each time.
  if (frame != this && !frame->property("PowProfile_Filter").toBool()) {
    frame->installEventFilter(this);
    frame->setProperty("PowProfile_Filter", true);
  }
  Size_Grid(MarkerVal_, Marker_Columns);
  Size_Gate_Table();
  const int gap = static_cast<int>(Twips::To_Px(120));
  const int left = static_cast<int>(Twips::To_Px(75));
  // Side by side when they fit, the marker grid under the gate grid otherwise.
  const bool stacked = left + PowerVal_->width() + 8 + MarkerVal_->width() > width();
  const int tables_height = stacked ? PowerVal_->height() + 4 + MarkerVal_->height()
                                    : std::max(PowerVal_->height(), MarkerVal_->height());
  // The graph keeps at least 60 px of height even when the grids take nearly all of the view.
  const int graph_height = std::max(60, height() - tables_height - gap - 4);
  Graph1_->setGeometry(0, 0, width(), graph_height);
  const int top = graph_height + gap;
  PowerVal_->move(left, top);
  if (stacked) {
    MarkerVal_->move(left, top + PowerVal_->height() + 4);
  } else {
    const int area_right = Graph1_->Plot_Area().right() + 1;
    // Side by side, the marker grid's right edge lines up with the plot area's right edge, but
    // never closer than 8 px to the gate grid.
    MarkerVal_->move(std::max(PowerVal_->geometry().right() + 8, area_right - MarkerVal_->width()), top);
  }
}

void PowProfile::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout_Parts();
  if (loading_ || isMinimized() || window()->isMinimized()) return;
  // The first marker placement waits until the plot area is wider than 20 px.
  if (!markers_placed_ && Area_Width() > 20) Initial_Markers();
  // The markers keep their times with or without a trace: left where they stood on
  // the graph the window was first built with, the next cycle would read them back
  // as times near the left edge.
  Set_Markers_to_Time(true);
  if (Traces[0].Valid)
    Update_PP();
  else
    PP_Draw_Basic_Graph();
}

bool PowProfile::eventFilter(QObject* watched, QEvent* event) {
  // Only the enclosing sub-window's events count; with no sub-window Capture_Window is the view
  // itself and nothing is done here.
  if (watched == Capture_Window() && watched != this) {
    if (event->type() == QEvent::Close) Traces[0].Valid = false;
    if (event->type() == QEvent::Show) {
      auto* frame = qobject_cast<QMdiSubWindow*>(watched);
      // On show, both the frame's client widget and the view are shown again if the close left
      // them hidden.
      if (frame && frame->widget() && frame->widget()->isHidden()) frame->widget()->show();
      if (isHidden()) show();
    }
  }
  // Returns the base result, so the sub-window still handles the close and show itself.
  return QWidget::eventFilter(watched, event);
}

void PowProfile::closeEvent(QCloseEvent* event) {
  // A closed view has no trace to redraw until new data are stored.
  Traces[0].Valid = false;
  QWidget::closeEvent(event);
}

// ---- Scaling -----------------------------------------------------------------

namespace {

Data_Extent Band_Extent(const std::array<Plot_Trace, 2>& traces, bool band) {
  Data_Extent extent = Rounded_Extent(traces[0].Data());
  // With the band shown, the bottom comes from trace 1's data instead of trace 0's.
  if (band) extent.Min = Rounded_Extent(traces[1].Data()).Min;
  return extent;
}

}  // namespace

void PowProfile::Change_Scaling(Scaling_Mode mode) {
  // Every trace takes the mode, but only trace 0's limits are recomputed.
  for (Plot_Trace& trace : Traces) trace.Mode = mode;
  Apply_Scaling(Traces[0], Power_Profile_Limits, Band_Extent(Traces, Max_Min_Shown()));
  if (Traces[0].Valid)
    Update_PP();
  else
    PP_Draw_Basic_Graph();
}

void PowProfile::Set_Scaling(const std::string& max_text, const std::string& min_text) {
  const std::string& separator = App.Decimal_Separator;
  // Text that does not parse leaves that limit as it was.
  if (const auto top = Limit_From_Text(max_text, separator)) Traces[0].Y_Max = *top;
  if (const auto bottom = Limit_From_Text(min_text, separator)) Traces[0].Y_Min = *bottom;
}

void PowProfile::Get_Scaling(std::string& max_text, std::string& min_text) {
  max_text = Number_Format::General(Traces[0].Y_Max, App.Decimal_Separator);
  min_text = Number_Format::General(Traces[0].Y_Min, App.Decimal_Separator);
}

// ---- Menu and images -----------------------------------------------------------

void PowProfile::Graph1_MouseDown(const QPoint& global_pos) {
  // Zooming re-captures on the instrument, so it needs one.
  const bool connected = Link.Instrument_Connected;
  // The enable state is set again at every pop-up, so it follows the link's state at that moment.
  for (const char* entry : {"Zoom To Markers", "Undo Zoom", "Default Zoom"})
    Menu_Action(MenuPP_, entry)->setEnabled(connected);
  Pop_Up(MenuPP_, global_pos);
}

void PowProfile::Menu_Triggered(const QString& text) {
  if (text == "Zoom To Markers") return Zoom(1);
  if (text == "Undo Zoom") return Zoom(2);
  if (text == "Default Zoom") return Zoom(3);
  if (text == "Default Scaling" || text == "Auto Scaling") {
    // 1 and 2 are the numbers of Scaling_Mode's Default and Auto, and Check_Scaling_Entry uses the
    // same numbers.
    const int mode = text == "Default Scaling" ? 1 : 2;
    Change_Scaling(static_cast<Scaling_Mode>(mode));
    return Check_Scaling_Entry(MenuPP_, mode);
  }
  if (text == "Manual scaling") {
    YAxisSettings dialog(window());
    dialog.Set_Mode(Axis_Target::Power_Profile, *this);
    dialog.exec();
    // After the dialog, the checked entry follows trace 0's mode, whatever the dialog left it.
    return Check_Scaling_Entry(MenuPP_, static_cast<int>(Traces[0].Mode));
  }
  if (text == "Copy") return Copy_To_Clipboard();
  if (text == "Load Plot") return Load_Plot();
  if (text == "Save Plot") return Save_Image();
  if (text == "Print") return Print_Image();
}

void PowProfile::Load_Plot() {
  const std::string path = Plot_File::Ask_Load_Path();
  // A cancelled dialog gives an empty path; only a load returning 0 redraws and blanks the numeric
  // results.
  if (path.empty() || PP_Load_CSV(path, path) != 0) return;
  Update_PP();
  Blank_Numeric_Results();
}

void PowProfile::Copy_To_Clipboard() { Imaging::Copy_To_Clipboard(Capture_Window()); }

void PowProfile::Print_Image() { Imaging::Print_Image(Capture_Window()); }

void PowProfile::Save_Image() {
  // The image dialog gets a callback that writes the plot data file when the user saves the plot's
  // data.
  Imaging::Save_Image(Capture_Window(), [this](const std::string& path) { return Save_Plot_File(path); });
}
