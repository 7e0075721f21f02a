/*
 * Lays out two gate graphs on the two tabs of one widget and handles what both spectral and
 * non-spectral views share: the marker lines and their readouts, the warning labels, the context
 * menus, the loading of plots and sample data, and the page layout. Each page is watched by an
 * event filter, and a page resize fits the marker grid, lays out the page, places or restores the
 * markers and redraws the shown graph. Subclasses supply the value/pixel mapping, the readouts,
 * the result tables and the drawing through virtual hooks and the Gate_Graph callbacks. The
 * enclosing MDI frame is also filtered: closing it invalidates both traces and showing it shows
 * the view again.
 */
#include "views/Two_Gate_View.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "views/Drag_Lines.h"
#include "views/Imaging.h"
#include "views/Plot_File_IO.h"
#include "views/Readout_Grid.h"
#include "views/Sample_Files.h"
#include "views/Twips.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The height the y title needs to be read whole, at the larger of the title sizes
// a graph draws it in: the layout must not depend on the size the last drawing chose.
int Title_Length(const Graph_Widget& graph) {
  QFont title = graph.font();
  title.setPointSizeF(12);
  // The title's horizontal advance is used as the height it needs, always measured at 12 pt.
  return QFontMetrics(title).horizontalAdvance(graph.Axes().Y_Title);
}

}  // namespace

// ---- Gate_Graph ------------------------------------------------------------------

Gate_Graph::Gate_Graph(const QString& name, QWidget* parent) : Graph_Widget(parent) {
  setObjectName(name);
  const QColor marker_label(0, 0, 255);
  Add_Line({Marker_Colour, Qt::DotLine, "A", marker_label});
  Add_Line({Marker_Colour, Qt::DotLine, "B", marker_label});
  // The first margins assume y labels no wider than "-100.0" and a 12 pt title.
  Fit_Margins("-100.0", 12);
}

void Gate_Graph::Fit_Margins(const QString& widest_y_label, qreal title_size) {
  // The window layout's 750 twips left and 300 right, widened when the fonts need
  // more so that no label is clipped at large scale factors.
  const QFontMetrics metrics(font());
  QFont title = font();
  title.setPointSizeF(title_size);
  const QFontMetrics title_metrics(title);
  // 750 twips is 50 px. The title's height is counted across the left margin beside the labels: a
  // 40 px label with a 20 px title gives 40 + 20 + 12 = 72, so the margin is 72.
  const int left = std::max(static_cast<int>(Twips::To_Px(750)),
                            metrics.horizontalAdvance(widest_y_label) + title_metrics.height() + 12);
  const int top = std::max(static_cast<int>(Twips::To_Px(250)), metrics.height() + 2);
  // The bottom margin always adds the label and title heights to 5 px: with 16 and 20 px fonts it
  // is 5 + 16 + 20 + 6 = 47.
  const int bottom = static_cast<int>(Twips::To_Px(75)) + metrics.height() + title_metrics.height() + 6;
  const QMargins margins(left, top, static_cast<int>(Twips::To_Px(300)), bottom);
  // With equal margins Set_Margins is not called again.
  if (margins == margins_) return;
  margins_ = margins;
  Set_Margins(margins);
}

void Gate_Graph::Paint_Data(QPainter& painter) {
  // The owner paints the data through this callback; when none is set, nothing is painted here.
  if (Paint_Trace) Paint_Trace(painter);
}

void Gate_Graph::Line_Moved(int index, double x) {
  // The owner hears of the drag first, then Graph_Widget's own handling runs.
  if (Marker_Dragged) Marker_Dragged(index, x);
  Graph_Widget::Line_Moved(index, x);
}

// ---- Two_Gate_View ---------------------------------------------------------------

Two_Gate_View::Two_Gate_View(const char* name, const char* caption, std::array<Graph_Menu_Kind, 2> menus,
                             std::vector<int> marker_columns, int shown_marker_columns, QWidget* parent)
    : QWidget(parent),
      caption_(caption),
      marker_columns_(std::move(marker_columns)),
      shown_marker_columns_(shown_marker_columns) {
  setObjectName(name);
  SSTab1_ = new QTabWidget(this);
  SSTab1_->setObjectName("SSTab1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(SSTab1_);
  const QColor marker_rows(0, 0, 255);
  for (int g = 0; g < Graph_Count; ++g) {
    const auto i = Index(g);
    const QString suffix = "_" + QString::number(g);
    pages_[i] = new QWidget;
    pages_[i]->setObjectName("Page" + suffix);
    pages_[i]->installEventFilter(this);
    graphs_[i] = new Gate_Graph("Graph" + suffix, pages_[i]);
    // A drag stores the marker's value, converted from pixels by Marker_Value, in the graph's
    // record and refreshes the readouts. The line itself has already been moved by the drag, so no
    // clamping is done here, unlike in Move_Marker.
    graphs_[i]->Marker_Dragged = [this, g](int line, double x) {
      (line == Marker_A ? Graphs[Index(g)].Marker_A : Graphs[Index(g)].Marker_B) = Marker_Value(g, x);
      Refresh_Readouts(g);
    };
    // Graph g owns labels g and g + 2: graph 0 gets labels 0 and 2, graph 1 gets 1 and 3.
    // Layout_Page places them by the same rule.
    for (int label = g; label < 4; label += 2) {
      auto* warning = new QLabel(graphs_[i]);
      warning->setObjectName("Warning_Lbl_" + QString::number(label));
      warning->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold;");
      // Clicks pass through to the graph, so a warning never blocks a marker drag or the context
      // menu.
      warning->setAttribute(Qt::WA_TransparentForMouseEvents);
      warnings_[static_cast<std::size_t>(label)] = warning;
    }
    // Three rows, with rows 1 and 2 for markers A and B, and one column per entry of
    // marker_columns_.
    markers_[i] = Readout_Grid::Make("MarkerVal" + suffix, 3, static_cast<int>(marker_columns_.size()), pages_[i]);
    Readout_Grid::Set_Text(markers_[i], 1, 0, "A");
    Readout_Grid::Set_Text(markers_[i], 2, 0, "B");
    for (int row = 0; row < 3; ++row) Readout_Grid::Set_Row_Colour(markers_[i], row, marker_rows);
    // The differences are one value for both markers.
    markers_[i]->setSpan(1, 2, 2, 1);
    // With more than four columns, column 4 is merged over the A and B rows in the same way.
    if (marker_columns_.size() > 4) markers_[i]->setSpan(1, 4, 2, 1);
    menus_[i] = Build_Graph_Menu(menus[i], this);
    connect(menus_[i], &QMenu::triggered, this, [this, g](QAction* action) { Menu_Triggered(g, action->text()); });
    connect(graphs_[i], &Graph_Widget::Context_Menu_Requested, this, [this, g](const QPoint& at) {
      // The menu is prepared just before it pops up, so its entries match the graph's current
      // state.
      Prepare_Menu(g);
      Pop_Up(menus_[Index(g)], at);
    });
  }
  // Tab 0 "Gate2" holds graph 0, tab 1 "Gate1" graph 1.
  SSTab1_->addTab(pages_[0], "Gate2");
  SSTab1_->addTab(pages_[1], "Gate1");
  // Gate1 is the tab shown first.
  SSTab1_->setCurrentIndex(1);
  connect(SSTab1_, &QTabWidget::currentChanged, this, [this](int tab) {
    // The tab index is the graph index, so the newly shown graph is redrawn. This is skipped while
    // loading_ is set and when the signal reports -1 for no tab.
    if (!loading_ && tab >= 0) Update_Graph(tab);
  });
}

Two_Gate_View::~Two_Gate_View() = default;

// Every tab index other than 0 maps to graph 1, -1 included.
int Two_Gate_View::Shown_Graph() const { return SSTab1_->currentIndex() == 0 ? 0 : 1; }

void Two_Gate_View::Show_Graph(int graph) { SSTab1_->setCurrentIndex(graph == 0 ? 0 : 1); }

QLabel* Two_Gate_View::Warning_Label(int label) const {
  // An out-of-range label gives null, and Set_Warning then does nothing.
  return label >= 0 && label < 4 ? warnings_[static_cast<std::size_t>(label)] : nullptr;
}

void Two_Gate_View::Set_Warning(int label, const std::string& text) {
  QLabel* warning = Warning_Label(label);
  if (!warning) return;
  warning->setText(QString::fromStdString(text));
  // The label is resized to its text; an empty text shrinks it.
  warning->adjustSize();
}

QWidget* Two_Gate_View::Capture_Window() const {
  // The nearest MDI subwindow among the ancestors, so that captions, images and prints cover the
  // whole window. Without one the view itself is used.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* window = qobject_cast<QMdiSubWindow*>(up)) return window;
  // The method is const but returns a non-const pointer to this view.
  return const_cast<Two_Gate_View*>(this);
}

double Two_Gate_View::Area_Width(int graph) const { return Graph(graph)->Plot_Area().width(); }

void Two_Gate_View::Set_Caption(int graph) {
  const std::string& file = Graphs[Index(graph)].File_Name;
  std::string caption = caption_;
  // A caption "X" with file "a.csv" gives "X (a.csv)"; an empty file name leaves the bare caption.
  if (!file.empty()) caption.append(" (").append(file).append(")");
  Capture_Window()->setWindowTitle(QString::fromStdString(caption));
}

void Two_Gate_View::Fill_Window(QMdiSubWindow* window) {
  // The layout goes on the subwindow's content widget, so the view fills its client area and
  // follows its size.
  auto* layout = new QVBoxLayout(window->widget());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this);
  window->setWindowTitle(caption_);
}

void Two_Gate_View::Copy_To_Clipboard() { Imaging::Copy_To_Clipboard(Capture_Window()); }

void Two_Gate_View::Print_Image() { Imaging::Print_Image(Capture_Window()); }

void Two_Gate_View::Save_Image(int graph) {
  // Imaging gets a callback that writes this graph's plot file to whatever path it chooses.
  Imaging::Save_Image(Capture_Window(), [this, graph](const std::string& path) { return Save_Plot_File(path, graph); });
}

std::string Gate_Width_Warning(bool spectral, int gate) {
  const float start = gate == 1 ? Test_Config.Gate1_Start : Test_Config.Gate2_Start;
  const float stop = gate == 1 ? Test_Config.Gate1_Stop : Test_Config.Gate2_Stop;
  double width = static_cast<double>(stop) - static_cast<double>(start);
  // Spectral gate 2 is compared unrounded. For example, a spectral gate 1 from 1.0 to 1.05 ms
  // gives 0.0499999523 from the floats, which rounds to 0.050 and passes. Unrounded, the same
  // width still passes gate 2 because it is above 0.05 - 1e-6.
  if (!spectral || gate == 1) width = std::round(width * 1000.0) / 1000.0;
  // Float gate times in ms: a width typed as exactly the limit must pass.
  const double limit = spectral ? 0.05 : 0.01;
  if (width >= limit - 1e-6) return "";
  return gate == 1 ? "Gate1 width too small, cannot update." : "Gate2 width too small, cannot update.";
}

void Two_Gate_View::G1SP_Load_Fake_Data(int graph, bool update) {
  const int gate = graph == 1 ? 1 : 2;
  const std::string warning = Gate_Width_Warning(Spectral(), gate);
  // An empty warning clears the label, so a corrected gate removes an old message.
  Set_Warning(Width_Warning_Label(graph), warning);
  if (!warning.empty()) return;
  Gate_Graph_Record& record = Graphs[Index(graph)];
  // The name is stored before the existence check, so the next call starts from it even when the
  // file was missing.
  record.Last_Fake_File = Sample_Files::Next(record.Last_Fake_File, Sample_Family(graph), ".csv");
  if (!QFileInfo::exists(QString::fromStdString(record.Last_Fake_File))) {
    Ui().Message_Box("File could not be found.", "Spectral profile test data load", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  // An empty display name is passed here, whereas Load_Plot passes the path for both. A nonzero
  // result means failure and stops before any results are simulated.
  if (Load_CSV(record.Last_Fake_File, "", graph) != 0) return;
  Simulate_Results(graph);
  // Callers that redraw later pass update false.
  if (update) Update_Graph(graph);
}

void Two_Gate_View::Load_Plot(int graph) {
  const std::string path = Plot_File::Ask_Load_Path();
  // An empty path means the dialog was cancelled.
  if (path.empty() || Load_CSV(path, path, graph) != 0) return;
  Update_Graph(graph);
  // The subclass hook runs only after a successful load and redraw.
  After_Load_Plot(graph);
}

void Two_Gate_View::Menu_Triggered(int graph, const QString& text) {
  if (text == "Copy") return Copy_To_Clipboard();
  if (text == "Load Plot") return Load_Plot(graph);
  if (text == "Save Plot") return Save_Image(graph);
  if (text == "Print") return Print_Image();
  // Entries are matched by their text, so renaming a shared entry sends it to the subclass's
  // Menu_Entry instead.
  Menu_Entry(graph, text);
}

// ---- Markers ---------------------------------------------------------------------

void Two_Gate_View::Move_Marker(int graph, int line, double x) {
  // x is clamped to the plot area's width first, so the stored value comes from the clamped
  // position.
  x = Clamp_Drag_X(x, Area_Width(graph));
  Graph(graph)->Move_Line(line, x);
  Gate_Graph_Record& record = Graphs[Index(graph)];
  (line == Marker_A ? record.Marker_A : record.Marker_B) = Marker_Value(graph, x);
  Refresh_Readouts(graph);
}

// The inverse of the drag path: stored values are turned back into pixels, so markers keep their
// values when the plot area changes size.
void Two_Gate_View::Markers_From_Values(int graph) {
  const Gate_Graph_Record& record = Graphs[Index(graph)];
  Graph(graph)->Move_Line(Marker_A, Marker_X(graph, record.Marker_A));
  Graph(graph)->Move_Line(Marker_B, Marker_X(graph, record.Marker_B));
}

void Two_Gate_View::Initial_Markers(int graph) {
  const double width = Area_Width(graph);
  Move_Marker(graph, Marker_A, width / 4.0);
  // A 400 px wide area puts A at 100 px and B at 300 px.
  Move_Marker(graph, Marker_B, 3.0 * width / 4.0);
  // Once set, later resizes restore the markers from their values instead of placing them again.
  markers_placed_[Index(graph)] = true;
}

void Two_Gate_View::Show_Markers(int graph) {
  // The lines are shown on both graphs, the given graph first.
  for (int g : {graph, 1 - graph})
    for (int line : {Marker_A, Marker_B}) Graph(g)->Show_Line(line);
}

// ---- Layout ----------------------------------------------------------------------

void Two_Gate_View::Set_Result_Tables(int graph, std::vector<QTableWidget*> tables) {
  // Layout_Page sizes the page from the tables that are visible but moves every table, hidden ones
  // included.
  result_tables_[Index(graph)] = std::move(tables);
}

void Two_Gate_View::Fit_Marker_Table(int graph) {
  Readout_Grid::Fit(Marker_Table(graph), marker_columns_, shown_marker_columns_);
  // The grid's size may have changed, so the page is laid out again.
  Layout_Page(graph);
}

void Two_Gate_View::Layout_Page(int graph) {
  QWidget* page = pages_[Index(graph)];
  Gate_Graph* area = Graph(graph);
  QTableWidget* marker = Marker_Table(graph);
  int result_width = 0, result_height = 0;
  for (QTableWidget* table : result_tables_[Index(graph)])
    if (!table->isHidden()) {
      result_width = std::max(result_width, table->width());
      result_height = std::max(result_height, table->height());
    }
  // 280 twips is 18 px after truncation.
  const int gap = static_cast<int>(Twips::To_Px(280));
  const int left = std::max(4, area->Plot_Area().left() / 2);
  // Side by side when both fit (the markers end under the area's right edge), the
  // results under the markers otherwise.
  area->resize(page->width(), area->height());
  // The marker grid's right edge is aligned with the plot area's right edge; the area is resized
  // to the page width first so that this edge is current.
  const int marker_left = area->Plot_Area().right() + 1 - marker->width();
  // With left 30, results 300 wide and marker_left 320, 30 + 300 + 8 = 338 > 320, so the tables
  // are stacked.
  const bool stacked = result_width > 0 && left + result_width + 8 > marker_left;
  const int tables_height =
      stacked ? marker->height() + 4 + result_height : std::max(marker->height(), result_height);
  // Stacked tables already take the room of a row more: they sit close under the axis.
  const int below = stacked ? static_cast<int>(Twips::To_Px(60)) : gap;
  // The graph keeps at least 60 px.
  const int graph_height = std::max(60, page->height() - tables_height - below - 2);
  // A low window (a third of a laptop screen) would leave the graph a strip under
  // its tables, too low for its y title: the tables then stand in a column beside it.
  const int title_length = Title_Length(*area);
  const int column_width = std::max(marker->width(), result_width) + 8;
  const int column_height = marker->height() + (result_height > 0 ? 4 + result_height : 0);
  const bool beside = graph_height < title_length && page->height() >= title_length &&
                      column_height <= page->height() && page->width() - column_width >= page->height();
  if (beside) {
    area->setGeometry(0, 0, page->width() - column_width, page->height());
    const int column_left = area->width() + 4;
    marker->move(column_left, 0);
    // In the column, every result table takes the same spot under the markers, as when stacked.
    for (QTableWidget* table : result_tables_[Index(graph)]) table->move(column_left, marker->height() + 4);
  } else {
    area->setGeometry(0, 0, page->width(), graph_height);
    const int top = graph_height + below;
    // When the grid is wider than the plot's right edge, it is pinned at 0.
    marker->move(std::max(0, marker_left), top);
    const int result_top = stacked ? top + marker->height() + 4 : top;
    for (QTableWidget* table : result_tables_[Index(graph)]) table->move(left, result_top);
  }
  const QRect plot = area->Plot_Area();
  // Labels 0 and 1 sit 6 px and labels 2 and 3 sit 22 px below the plot's top, both 6 px in from
  // its left.
  for (int label = graph; label < 4; label += 2)
    warnings_[static_cast<std::size_t>(label)]->move(plot.left() + static_cast<int>(Twips::To_Px(100)),
                                                     plot.top() + static_cast<int>(Twips::To_Px(label < 2 ? 100 : 340)));
}

void Two_Gate_View::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The MDI window closes by hiding its contents; the view must come back with it,
  // and a closed window's traces are no longer valid.
  QWidget* frame = Capture_Window();
  // The frame is known only once the view sits in it, so this is checked on resize. The property
  // makes sure each frame gets the filter once.
  if (frame != this && !frame->property("Two_Gate_Filter").toBool()) {
    frame->installEventFilter(this);
    frame->setProperty("Two_Gate_Filter", true);
  }
}

void Two_Gate_View::Page_Resized(int graph) {
  // Nothing is fitted while loading or while either the view or its window is minimized.
  if (loading_ || isMinimized() || window()->isMinimized()) return;
  Fit_Marker_Table(graph);
  // The first placement waits until the area is wider than 20 px; before that, and afterwards,
  // markers are restored from their stored values.
  if (!markers_placed_[Index(graph)] && Area_Width(graph) > 20)
    Initial_Markers(graph);
  else
    Markers_From_Values(graph);
  // Only the shown graph is redrawn; the hidden one is redrawn when its tab becomes current.
  if (graph == Shown_Graph()) Update_Graph(graph);
}

bool Two_Gate_View::eventFilter(QObject* watched, QEvent* event) {
  for (int g = 0; g < Graph_Count; ++g)
    if (watched == pages_[Index(g)] && event->type() == QEvent::Resize) Page_Resized(g);
  if (watched == Capture_Window() && watched != this) {
    // Both graphs' traces are marked invalid, whichever tab was shown.
    if (event->type() == QEvent::Close)
      for (Gate_Graph_Record& record : Graphs) record.Trace.Valid = false;
    if (event->type() == QEvent::Show) {
      auto* frame = qobject_cast<QMdiSubWindow*>(watched);
      // The content widget is shown again if closing hid it, and then this view too.
      if (frame && frame->widget() && frame->widget()->isHidden()) frame->widget()->show();
      if (isHidden()) show();
    }
  }
  // Events are never consumed here; the base filter decides.
  return QWidget::eventFilter(watched, event);
}
