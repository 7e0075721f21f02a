/*
 * Base widget of the OFDM result windows: it creates a graph that fills it, the context menu and a
 * hidden warning label over the graph. Menu text is dispatched to the image actions and the
 * plot-file loading, while each derived class supplies redraw_graph, Save_Plot_File and
 * Load_Plot_File. On every resize the graph is refitted, a show filter is installed once on the
 * enclosing MDI window, and the view redraws unless it is still loading. A derived constructor
 * must call Finish_Loading last, since redraw_graph cannot be called before the derived part
 * exists.
 */
#include "views/Ofdm_View.h"

#include "views/Imaging.h"
#include "views/Ofdm_Graph.h"
#include "views/Plot_File_IO.h"
#include "views/Twips.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QVBoxLayout>

Ofdm_View::Ofdm_View(QWidget* parent, Graph_Menu_Kind menu, const char* name, int top_twips, int right_twips)
    : QWidget(parent) {
  setObjectName(QString(name) + "_View");
  graph_ = new Ofdm_Graph(this, top_twips, right_twips);
  menu_ = Build_Graph_Menu(menu, this);
  // Menu actions are dispatched by their text.
  connect(menu_, &QMenu::triggered, this, [this](QAction* action) { Menu_Triggered(action->text()); });
  connect(graph_, &Graph_Widget::Context_Menu_Requested, this,
          [this](const QPoint& global_pos) { Pop_Up(menu_, global_pos); });

  warning_ = new QLabel(graph_);
  warning_->setObjectName("Warning_Lbl");
  warning_->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold;");
  warning_->hide();
}

Ofdm_View::~Ofdm_View() = default;

void Ofdm_View::Finish_Loading() { loading_ = false; }

QWidget* Ofdm_View::Capture_Window() const {
  // Walks up to the nearest enclosing QMdiSubWindow, or falls back to the view itself when there
  // is none.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* window = qobject_cast<QMdiSubWindow*>(up)) return window;
  return const_cast<Ofdm_View*>(this);
}

void Ofdm_View::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  graph_->setGeometry(rect());
  // The MDI window closes by hiding its contents; the view must come back with it.
  QWidget* frame = Capture_Window();
  // The property marks the frame so the filter is installed only once, however many resizes or
  // views there are.
  if (frame != this && !frame->property("Ofdm_View_Filter").toBool()) {
    frame->installEventFilter(this);
    frame->setProperty("Ofdm_View_Filter", true);
  }
  // Before Finish_Loading, the derived data that redraw_graph reads may not exist yet.
  if (loading_) return;
  redraw_graph();
  Place_Warning();
}

bool Ofdm_View::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Capture_Window() && watched != this && event->type() == QEvent::Show) {
    auto* frame = qobject_cast<QMdiSubWindow*>(watched);
    // When the frame is shown again, any hidden client and the hidden view are shown with it.
    if (frame && frame->widget() && frame->widget()->isHidden()) frame->widget()->show();
    if (isHidden()) show();
  }
  return QWidget::eventFilter(watched, event);
}

void Ofdm_View::Set_Warning(const std::string& text) {
  warning_->setText(QString::fromStdString(text));
  warning_->adjustSize();
  Place_Warning();
  // Visibility is set after the text and position, so an empty text hides the label.
  warning_->setVisible(!text.empty());
}

void Ofdm_View::Place_Warning() {
  // Inside the graph area's top-left corner, clear of the y labels.
  const QRect area = graph_->Plot_Area();
  warning_->move(area.left() + static_cast<int>(Twips::To_Px(100)), area.top() + static_cast<int>(Twips::To_Px(100)));
}

void Ofdm_View::Menu_Triggered(const QString& text) {
  // Text the base does not know falls through doing nothing, which leaves it to the derived
  // overrides.
  if (text == "Copy") return Copy_To_Clipboard();
  if (text == "Load Plot") return Load_Plot();
  if (text == "Save Plot") return Save_Image();
  if (text == "Print") return Print_Image();
}

void Ofdm_View::Load_Plot() {
  const std::string path = Plot_File::Ask_Load_Path();
  if (!path.empty()) Load_Plot_File(path);
}

void Ofdm_View::Copy_To_Clipboard() { Imaging::Copy_To_Clipboard(Capture_Window()); }

void Ofdm_View::Print_Image() { Imaging::Print_Image(Capture_Window()); }

void Ofdm_View::Save_Image() {
  // Saving goes through the imaging code, which calls back into this window's Save_Plot_File.
  Imaging::Save_Image(Capture_Window(), [this](const std::string& path) { return Save_Plot_File(path); });
}

void Place_In_Window(QMdiSubWindow* window, Ofdm_View* view) {
  QWidget* client = window->widget();
  // A zero-margin layout makes the view fill the client.
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  view->setParent(client);
  layout->addWidget(view);
}
