/*
 * Builds and runs the constellation window: two IQ_Graph children, the plain and the error
 * constellation, of which IQ_Display_Mode shows one, with a symbol scroll bar, an "All" button, a
 * context menu and the numeric panel beside them. redraw_graph is the central path: it redraws the
 * grid through Draw_Grid_Lines, gets the points to show from IQ_Math out of the shared table_, and
 * hands them to Show_Selection. The symbol label's text decides whether all points or one symbol
 * are shown. Files go through Plot_File, and images are captured from the enclosing MDI window.
 */
#include "views/IQConstellation.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "views/Graph_Menus.h"
#include "views/IQ_Graph.h"
#include "views/Imaging.h"
#include "views/Number_Format.h"
#include "views/Ofdm_Layout.h"
#include "views/Plot_File_IO.h"
#include "views/Sample_Files.h"
#include "views/Twips.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* Caption = "IQ Constellation";
constexpr const char* Error_Caption = "IQ Constellation (error)";

// The twips value is converted and then truncated toward zero, so any fraction of a pixel is
// dropped.
int Px(double twips) { return static_cast<int>(Twips::To_Px(twips)); }

// A closed MDI window hides its contents; the view comes back when it is shown again.
class Show_Contents_Again : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning false lets the Show event continue to the window as usual; the filter only shows the
  // window's contents again.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* window = qobject_cast<QMdiSubWindow*>(watched); window && window->widget())
        window->widget()->show();
    return false;
  }
};

}  // namespace

IQConstellation* Install_IQConstellation(QMdiSubWindow* window, IQ_Constellation_Table& table) {
  QWidget* client = window->widget();
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new IQConstellation(table, client);
  layout->addWidget(view);
  // The filter is parented to the view, so it is deleted with the view and filtering stops then.
  window->installEventFilter(new Show_Contents_Again(view));
  window->setWindowTitle(Caption);
  return view;
}

IQConstellation::IQConstellation(IQ_Constellation_Table& table, QWidget* parent) : QWidget(parent), table_(table) {
  setObjectName("IQConstellation_View");
  Graph1_ = new IQ_Graph(this);
  Graph1_->setObjectName("Graph1");
  Graph1_->Mod_Type_Label()->setObjectName("lblModType");
  graph2_ = new IQ_Graph(this);
  graph2_->setObjectName("graph2");
  graph2_->Mod_Type_Label()->setObjectName("lblModType2");
  // Display mode 0 is the start, so the error graph starts hidden.
  graph2_->hide();
  for (IQ_Graph* graph : {Graph1_, graph2_})
    connect(graph, &Graph_Widget::Context_Menu_Requested, this, &IQConstellation::Pop_Menu);

  // The label is a child of Graph1_, so its position is relative to that graph, and it disappears
  // whenever error mode hides Graph1_.
  Warning_Lbl_ = new QLabel(Graph1_);
  Warning_Lbl_->setObjectName("Warning_Lbl");
  QFont bold = Warning_Lbl_->font();
  bold.setBold(true);
  Warning_Lbl_->setFont(bold);
  QPalette red = Warning_Lbl_->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Warning_Lbl_->setPalette(red);
  Warning_Lbl_->move(Px(100), Px(100));

  lblOFDMSymbol_ = new QLabel("Symbol: All", this);
  lblOFDMSymbol_->setObjectName("lblOFDMSymbol");
  hsOFDMSymbol_ = new QScrollBar(Qt::Horizontal, this);
  hsOFDMSymbol_->setObjectName("hsOFDMSymbol");
  // This range and value hold only until redraw_graph sets the real maximum from the table.
  hsOFDMSymbol_->setRange(0, 1);
  hsOFDMSymbol_->setValue(1);
  connect(hsOFDMSymbol_, &QScrollBar::valueChanged, this, [this] { hsOFDMSymbol_Change(); });
  cmdRefresh_ = new QPushButton("All", this);
  cmdRefresh_->setObjectName("cmdRefresh");
  connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });

  // Order matters here. Draw_Grid_Lines reads the menu's check marks through Rings_Shown, so the
  // menu must exist first. While loading_ is true it always arranges the panel but skips
  // Layout_Parts, and resizeEvent does no layout until loading_ is cleared.
  Build_Panel();
  Build_Menu();
  Draw_Grid_Lines();
  loading_ = false;
}

IQConstellation::~IQConstellation() = default;

void IQConstellation::Build_Menu() {
  menuIQConst_ = Build_Graph_Menu(Graph_Menu_Kind::menuIQConst, this);
  connect(menuIQConst_, &QMenu::triggered, this, &IQConstellation::Menu_Triggered);
}

// Walks up to the first QMdiSubWindow ancestor so that captures and captions include the window
// frame. Outside an MDI window the view itself is used.
QWidget* IQConstellation::Capture_Window() const {
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* window = qobject_cast<QMdiSubWindow*>(up)) return window;
  return const_cast<IQConstellation*>(this);
}

void IQConstellation::Set_Caption(const std::string& caption) {
  Capture_Window()->setWindowTitle(QString::fromStdString(caption));
}

// The menu entry is found by its text, so renaming the entry breaks this lookup.
bool IQConstellation::Rings_Shown() const { return Menu_Action(menuIQConst_, "Show Tolerance Rings")->isChecked(); }

bool IQConstellation::Large_Points() const { return Menu_Action(menuIQConst_, "Larger Sample Points")->isChecked(); }

IQ_Math::Display IQConstellation::Display_Now() const { return {IQ_Display_Mode == 1, Rings_Shown()}; }

IQ_Math::Signal IQConstellation::Signal_Now() {
  // The channel layout is the one the EVM views use.
  GetSigType();
  return IQ_Math::Signal_In_Force(Ofdm_Views.Signal_Type);
}

// ---- Layout ------------------------------------------------------------------------

void IQConstellation::Layout_Parts() {
  // The panel is hidden while it is measured and re-stacked, and its earlier visibility is
  // restored at the end.
  const bool panel_visible = !Frame8_->isHidden();
  Frame8_->hide();
  const int label_top = Px(200);
  const int label_height = lblOFDMSymbol_->sizeHint().height();
  // The bar and the "All" button share a row as tall as the taller of them.
  const int bar_height = hsOFDMSymbol_->sizeHint().height();
  const int row_height = std::max(bar_height, cmdRefresh_->sizeHint().height());
  const int graph_top = label_top + label_height + row_height;
  // Two columns of frames when one would run off the bottom of a low window.
  Stack_Panel(1);
  if (Frame8_->sizeHint().height() > height() - graph_top) Stack_Panel(2);
  const QSize panel = Frame8_->sizeHint();

  // The graph is square, with the smaller of the vertical and the horizontal room as its side, and
  // never smaller than 40 px.
  const int side = std::max(40, std::min(height() - Px(400) - row_height - label_height - label_top,
                                         width() - Px(400) - panel.width()));
  // A third of the spare width goes to the left. For example, width 1000, side 500 and panel 200
  // give left = 100.
  const int left = std::max(0, (width() - side - panel.width()) / 3);
  for (IQ_Graph* graph : {Graph1_, graph2_}) graph->setGeometry(left, graph_top, side, side);
  lblOFDMSymbol_->setGeometry(left, label_top, side, label_height);
  const int all_width = cmdRefresh_->sizeHint().width();
  const int row_top = label_top + label_height;
  // The bar fills the side minus the button's width, at least 20 px, and is centred vertically in
  // the row.
  hsOFDMSymbol_->setGeometry(left, row_top + (row_height - bar_height) / 2, std::max(20, side - all_width), bar_height);
  // The button starts at the bar's actual right edge, which may lie past the side when the bar hit
  // its 20 px minimum.
  cmdRefresh_->setGeometry(left + hsOFDMSymbol_->width(), row_top, all_width, row_height);
  const int right = left + side;
  // The panel is centred in the room right of the graph, and its height is cut to what fits below
  // graph_top.
  Frame8_->setGeometry(right + std::max(0, (width() - right - panel.width()) / 2), graph_top, panel.width(),
                       std::min(panel.height(), std::max(0, height() - graph_top)));
  Frame8_->setVisible(panel_visible);
}

void IQConstellation::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Nothing is laid out or drawn until the constructor has finished.
  if (loading_) return;
  Layout_Parts();
  redraw_graph();
  cmdRefresh_->setFocus();
}

// ---- Drawing -----------------------------------------------------------------------

bool IQConstellation::Draw_Grid_Lines() {
  const IQ_Math::Signal signal = Signal_Now();
  const bool rings = Rings_Shown();
  const IQ_Math::Grid grid = IQ_Math::Constellation_Grid(signal, rings);
  Graph1_->Set_Grid(grid);
  graph2_->Set_Grid(IQ_Math::Error_Grid(signal, rings));
  Ring_Radius = static_cast<float>(grid.Ring_Radius);
  // The panel is rearranged only when the layout switches between DSSS and OFDM, or on every call
  // while loading_ is true.
  if (signal.Dsss != dsss_layout_ || loading_) {
    dsss_layout_ = signal.Dsss;
    Arrange_Panel(signal.Dsss);
    // The DSSS panel is a row taller, and may need the other column arrangement.
    if (!loading_) Layout_Parts();
  }
  return true;
}

void IQConstellation::Show_Selection(const IQ_Math::Selection& selection) {
  lblOFDMSymbol_->setText(QString::fromStdString(selection.Caption));
  // Only the graph for the current mode gets the points, but both get the point size.
  IQ_Graph* shown = IQ_Display_Mode == 1 ? graph2_ : Graph1_;
  const bool large = Large_Points();
  Graph1_->Set_Large_Points(large);
  graph2_->Set_Large_Points(large);
  shown->Set_Points(selection.Dots);
}

void IQConstellation::redraw_graph() {
  const bool error_mode = IQ_Display_Mode == 1;
  Set_Caption(error_mode ? Error_Caption : Caption);
  graph2_->setVisible(error_mode);
  Graph1_->setVisible(!error_mode);
  Draw_Grid_Lines();
  const IQ_Math::Signal signal = Signal_Now();
  Symbol_Step = static_cast<std::int16_t>(signal.Symbol_Step);
  {
    // A shorter table must not move the selection by itself: the cycle, not the
    // bar, decides whether one symbol or all are shown.
    const QSignalBlocker quiet(hsOFDMSymbol_);
    // setMaximum may clamp the bar's value. The blocker keeps that from emitting valueChanged and
    // so from running hsOFDMSymbol_Change.
    hsOFDMSymbol_->setMaximum(IQ_Math::Scroll_Maximum(table_.IQ_Point_Count, signal));
  }
  // The label is the state here. Unless it still reads "All", the symbol at the bar's current
  // value is redrawn instead. Show_Selection rewrites the label from selection.Caption.
  if (!lblOFDMSymbol_->text().contains("All")) return hsOFDMSymbol_Change();
  Show_Selection(IQ_Math::Select_All(table_, signal, Display_Now()));
}

void IQConstellation::hsOFDMSymbol_Change() {
  // The grid is redrawn first, so the points are painted over a fresh grid.
  Draw_Grid_Lines();
  Show_Selection(IQ_Math::Select_Position(table_, hsOFDMSymbol_->value(), Signal_Now(), Display_Now()));
}

void IQConstellation::cmdRefresh_Click() {
  // Resetting the label makes redraw_graph take the all-points branch.
  lblOFDMSymbol_->setText("Symbol: All");
  redraw_graph();
  cmdRefresh_->setFocus();
}

void IQConstellation::Set_Warning(const std::string& text) {
  Warning_Lbl_->setText(QString::fromStdString(text));
  // The label is resized to fit the new text, since it sits in Graph1_ without a layout.
  Warning_Lbl_->adjustSize();
}

// ---- Menu --------------------------------------------------------------------------

void IQConstellation::contextMenuEvent(QContextMenuEvent* event) { Pop_Menu(event->globalPos()); }

void IQConstellation::Pop_Menu(const QPoint& global_pos) { Pop_Up(menuIQConst_, global_pos); }

void IQConstellation::Menu_Triggered(QAction* action) {
  const QString text = action->text();
  if (text == "IQ Constellation" || text == "Error Constellation") {
    // The two display entries act as a radio pair: the chosen mode sets both check marks.
    IQ_Display_Mode = text == "Error Constellation" ? 1 : 0;
    Menu_Action(menuIQConst_, "IQ Constellation")->setChecked(IQ_Display_Mode == 0);
    Menu_Action(menuIQConst_, "Error Constellation")->setChecked(IQ_Display_Mode == 1);
    return redraw_graph();
  }
  // Both entries have toggled their own check mark already.
  if (text == "Show Tolerance Rings" || text == "Larger Sample Points") return redraw_graph();
  // Any text not matched here is ignored.
  if (text == "Copy") return Copy_To_Clipboard();
  if (text == "Load Plot") return Load_Plot();
  // "Save Plot" runs the image save, which is given Save_Plot_File as its plot-file writer.
  if (text == "Save Plot") return Save_Image();
  if (text == "Print") return Print_Image();
}

// ---- Files and images ---------------------------------------------------------------

int IQConstellation::Load_CSV(const std::string& path) {
  // The body fails on a missing count, a count out of range, a short line or a non-numeric field.
  // Points read before the failure stay in the table.
  const auto body = [this](Plot_File::Reader& reader) {
    const auto count = reader.Number_Line();
    if (!count) return false;
    const double n = Number_Format::Round_Even(*count);
    // More points than the window holds is not a constellation of ours.
    if (!(n >= 0 && n <= IQ_Points_Capacity)) return false;
    // The count is stored before the points are read, so a file that ends early keeps the full
    // count over zeroed points.
    table_.IQ_Point_Count = static_cast<std::int32_t>(n);
    // Index 0 is left empty and points live at 1..n, so the size is n+1. With n = 0 the loop reads
    // nothing.
    table_.IQ_Points.assign(static_cast<std::size_t>(n) + 1, IQ_Point{});
    for (std::size_t p = 1; p < table_.IQ_Points.size(); ++p) {
      const auto fields = reader.Field_Line(2);
      if (!fields) return false;
      const auto i = reader.Number((*fields)[0]);
      const auto q = reader.Number((*fields)[1]);
      if (!i || !q) return false;
      table_.IQ_Points[p] = {static_cast<float>(*i), static_cast<float>(*q)};
    }
    return true;
  };
  // Load_Own's result is passed back unchanged.
  return Plot_File::Load_Own(path, Plot_File::Plot_Kind::IQ_Constellation, body);
}

bool IQConstellation::Load_Fake_Data() {
  // The sample family follows the WLAN standard code: "G" selects one prefix, and any other code
  // selects the other.
  Last_Fake_File =
      Sample_Files::Next(Last_Fake_File, Test_Config.WLAN_Std_Code == "G" ? "G_EVMConst" : "b_EVMConst", ".csv");
  if (!QFileInfo::exists(QString::fromStdString(Last_Fake_File))) {
    Ui().Message_Box("File could not be found.\r\n" + Last_Fake_File, "IQ Constellation test data load",
                     Msg_Buttons::Ok, Msg_Icon::None);
    return false;
  }
  // A sample not of this kind has said so; the grid is drawn all the same.
  Load_CSV(Last_Fake_File);
  redraw_graph();
  return true;
}

bool IQConstellation::Save_Plot_File(const std::string& path) const {
  const auto body = [this](Plot_File::Writer& writer) {
    // The max with 1 keeps an empty vector from underflowing, giving stored = 0.
    const std::int32_t stored = static_cast<std::int32_t>(std::max<std::size_t>(table_.IQ_Points.size(), 1) - 1);
    // The count is clamped to the stored points. For example, a count of 100 with 51 entries (50
    // points) writes 50 points.
    const std::int32_t count = std::clamp(table_.IQ_Point_Count, 0, stored);
    writer.Fields({writer.Number(count)});
    for (std::int32_t p = 1; p <= count; ++p) {
      const IQ_Point& point = table_.IQ_Points[static_cast<std::size_t>(p)];
      writer.Fields({writer.Number(point.I), writer.Number(point.Q)});
    }
  };
  return Plot_File::Save(path, Plot_File::Plot_Kind::IQ_Constellation, body, "IQ Constellation plot file save");
}

void IQConstellation::Load_Plot() {
  const std::string path = Plot_File::Ask_Load_Path();
  // An empty path means the dialog was cancelled. A failed load skips the redraw.
  if (path.empty() || Load_CSV(path) != 0) return;
  redraw_graph();
}

void IQConstellation::Copy_To_Clipboard() { Imaging::Copy_To_Clipboard(Capture_Window()); }

void IQConstellation::Print_Image() { Imaging::Print_Image(Capture_Window()); }

void IQConstellation::Save_Image() {
  Imaging::Save_Image(Capture_Window(), [this](const std::string& path) { return Save_Plot_File(path); });
}
