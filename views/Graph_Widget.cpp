#include "views/Graph_Widget.h"

#include "views/Twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

Graph_Widget::Graph_Widget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);  // hover over a line must show the sizing cursor without a button held
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Graph_Widget::Set_Margins(const QMargins& margins) {
  margins_ = margins;
  Background_Changed();
}

QRect Graph_Widget::Plot_Area() const { return rect().marginsRemoved(margins_); }

void Graph_Widget::Set_Axes(Graph_Axes axes) {
  // Views set their axes on every resize; the same axes keep the drawn layers.
  if (axes == axes_) return;
  axes_ = std::move(axes);
  Background_Changed();
}

void Graph_Widget::Background_Changed() {
  background_valid_ = false;
  Data_Changed();
}

void Graph_Widget::Data_Changed() {
  layers_valid_ = false;
  update();
}

int Graph_Widget::Add_Line(const Line_Style& style, double x) {
  line_styles_.push_back(style);
  return lines_.Add(x);
}

void Graph_Widget::Move_Line(int index, double x) {
  const Drag_Line before = lines_[index];
  lines_.Set_X(index, x);
  if (before.State == Drag_State::Hidden || before.X == x) return;
  const Line_Style& style = line_styles_.at(static_cast<std::size_t>(index));
  update(Line_Strip(before.X, style));
  update(Line_Strip(x, style));
}

void Graph_Widget::Show_Line(int index) {
  if (lines_[index].State != Drag_State::Hidden) return;
  lines_.Mark_Drawn(index);
  update(Line_Strip(lines_[index].X, line_styles_.at(static_cast<std::size_t>(index))));
}

void Graph_Widget::Set_Line_Label(int index, const QString& label) {
  Line_Style& style = line_styles_.at(static_cast<std::size_t>(index));
  if (style.Label == label) return;
  if (lines_[index].State != Drag_State::Hidden) update(Line_Strip(lines_[index].X, style));
  style.Label = label;
  if (lines_[index].State != Drag_State::Hidden) update(Line_Strip(lines_[index].X, style));
}

void Graph_Widget::Set_Lines_Movable(bool movable) {
  lines_movable_ = movable;
  if (movable) return;
  lines_.Mouse_Up();
  unsetCursor();
}

QRect Graph_Widget::Line_Strip(double x, const Line_Style& style) const {
  // Wide enough for the line's pen and its label, which sits a quarter of its
  // width left of the line.
  const int label_width = QFontMetrics(font()).horizontalAdvance(style.Label);
  const int left = Plot_Area().left() + static_cast<int>(x) - label_width / 4 - 3;
  return QRect(left, 0, label_width + 8, height());
}

void Graph_Widget::Rebuild_Layers() {
  const qreal ratio = devicePixelRatioF();
  const QSize device_size = size() * ratio;
  // The data pass draws inside the plot area only: outside it the layers hold the
  // background already, unless that has just been redrawn.
  bool whole_background = layers_.size() != device_size;
  if (!background_valid_ || background_.size() != device_size) {
    background_ = QPixmap(device_size);
    background_.setDevicePixelRatio(ratio);
    QPainter painter(&background_);
    Paint_Background(painter);
    background_valid_ = true;
    whole_background = true;
  }
  if (layers_.size() != device_size) {
    layers_ = QPixmap(device_size);
    layers_.setDevicePixelRatio(ratio);
  }
  QPainter painter(&layers_);
  const QRect area = Plot_Area();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (whole_background)
    painter.drawPixmap(0, 0, background_);
  else
    painter.drawPixmap(area, background_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setClipRect(area);
  painter.translate(area.topLeft());
  Paint_Data(painter);
  layers_valid_ = true;
}

namespace {

// A drawing device (SVG, PDF) gets the passes themselves, so that lines and texts
// stay lines and texts instead of becoming a picture of the screen.
bool Draws_Vectors(QPainter& painter) {
  const QPaintEngine::Type type = painter.paintEngine()->type();
  return type == QPaintEngine::SVG || type == QPaintEngine::Pdf || type == QPaintEngine::Picture;
}

}  // namespace

void Graph_Widget::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    if (Draws_Vectors(painter)) {
      Paint_Background(painter);
      painter.save();
      const QRect area = Plot_Area();
      painter.setClipRect(area);
      painter.translate(area.topLeft());
      Paint_Data(painter);
      painter.restore();
      Paint_Foreground(painter);
      return;
    }
  }
  if (!layers_valid_ || layers_.size() != size() * devicePixelRatioF()) Rebuild_Layers();
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawPixmap(0, 0, layers_);
  Paint_Foreground(painter);
}

void Graph_Widget::Paint_Background(QPainter& painter) {
  const QRect area = Plot_Area();
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.fillRect(area, palette().color(QPalette::ToolTipBase));
  Paint_Grid(painter);
  Paint_Labels(painter);
}

void Graph_Widget::Paint_Grid(QPainter& painter) const {
  const QRect area = Plot_Area();
  painter.setPen(QPen(Grid_Colour, 1));
  for (const Axis_Tick& tick : axes_.Y) {
    const int y = area.top() + static_cast<int>(std::lround(tick.Position));
    painter.drawLine(area.left(), y, area.right(), y);
  }
  for (const Axis_Tick& tick : axes_.X) {
    const int x = area.left() + static_cast<int>(std::lround(tick.Position));
    painter.drawLine(x, area.top(), x, area.bottom());
  }
}

void Graph_Widget::Paint_Labels(QPainter& painter) const {
  const QRect area = Plot_Area();
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(axes_.Label_Font);
  const QFontMetrics metrics(axes_.Label_Font);
  const double gap = Twips::To_Px(50);  // between a y label and the area
  int widest_y_label = 0;
  for (const Axis_Tick& tick : axes_.Y) {
    const QString text = QString::fromStdString(tick.Text);
    widest_y_label = std::max(widest_y_label, metrics.horizontalAdvance(text));
    const QRectF box(0, area.top() + tick.Position - metrics.height() / 2.0, area.left() - gap, metrics.height());
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
  }
  const double x_label_top = area.bottom() + 1 + Twips::To_Px(75);
  for (const Axis_Tick& tick : axes_.X) {
    const QString text = QString::fromStdString(tick.Text);
    const int width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(area.left() + tick.Position - width / 2.0, x_label_top + metrics.ascent()), text);
  }
  const QFont title_font = axes_.Title_Font.value_or(axes_.Label_Font);
  const QFontMetrics title_metrics(title_font);
  painter.setFont(title_font);
  if (!axes_.X_Title.isEmpty()) {
    const QRectF box(area.left(), x_label_top + metrics.height(), area.width(), title_metrics.height() + 4);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, axes_.X_Title);
  }
  if (!axes_.Y_Title.isEmpty()) {
    painter.save();
    const double right = area.left() - gap - widest_y_label - 4;
    // Centred on the plot area, but kept within the graph: a low area would cut
    // the title off where the margins beside the labels have room for it.
    const double length = title_metrics.horizontalAdvance(axes_.Y_Title);
    const double bottom = std::clamp(area.center().y() + length / 2.0, std::min(length, 1.0 * height()), 1.0 * height());
    painter.translate(right - title_metrics.descent(), bottom);
    painter.rotate(-90.0);
    painter.drawText(QPointF(0, 0), axes_.Y_Title);
    painter.restore();
  }
}

void Graph_Widget::Paint_Data(QPainter&) {}

void Graph_Widget::Draw_Line(QPainter& painter, int index) const {
  const Line_Style& style = line_styles_.at(static_cast<std::size_t>(index));
  const QRect area = Plot_Area();
  const int x = area.left() + static_cast<int>(std::lround(lines_[index].X));
  painter.setPen(QPen(style.Colour, 1, style.Pen));
  painter.drawLine(x, area.top(), x, area.bottom());
  if (style.Label.isEmpty()) return;
  const QFontMetrics metrics(font());
  painter.setFont(font());
  painter.setPen(style.Label_Colour.isValid() ? style.Label_Colour : style.Colour);
  const int left = x - metrics.horizontalAdvance(style.Label) / 4;
  painter.drawText(QPoint(left, area.top() - metrics.descent() - 1), style.Label);
}

void Graph_Widget::Paint_Foreground(QPainter& painter) {
  for (int i = 0; i < lines_.Count(); ++i)
    if (lines_[i].State != Drag_State::Hidden) Draw_Line(painter, i);
}

bool Graph_Widget::Accept_Line_Move(int, double) { return true; }

void Graph_Widget::Line_Moved(int index, double x) { emit Line_Dragged(index, x); }

void Graph_Widget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) Background_Changed();
}

void Graph_Widget::mouseMoveEvent(QMouseEvent* event) {
  if (!lines_movable_) return;
  const QRect area = Plot_Area();
  std::vector<double> before;
  for (int i = 0; i < lines_.Count(); ++i) before.push_back(lines_[i].X);
  const auto result = lines_.Mouse_Move(event->position().x() - area.left(), area.width(),
                                        [this](int index, double x) { return Accept_Line_Move(index, x); });
  for (int index : result.Dragged) {
    const Line_Style& style = line_styles_.at(static_cast<std::size_t>(index));
    update(Line_Strip(before[static_cast<std::size_t>(index)], style));
    update(Line_Strip(lines_[index].X, style));
    Line_Moved(index, lines_[index].X);
  }
  if (result.Sizing_Cursor)
    setCursor(Qt::SizeHorCursor);
  else
    unsetCursor();
}

void Graph_Widget::mousePressEvent(QMouseEvent* event) {
  // Only the left button drags: a right press opens the menu, which takes the
  // release, and a line grabbed by it would follow the pointer with no button held.
  if (event->button() == Qt::LeftButton && lines_movable_) lines_.Mouse_Down();
  if (event->button() == Qt::RightButton && Plot_Area().contains(event->position().toPoint()))
    emit Context_Menu_Requested(event->globalPosition().toPoint());
}

void Graph_Widget::mouseReleaseEvent(QMouseEvent*) { lines_.Mouse_Up(); }

void Graph_Widget::contextMenuEvent(QContextMenuEvent* event) {
  // The right press inside the plot has popped the menu already; passed on, the
  // same click would open a window's own menu again once the first one closes.
  if (event->reason() == QContextMenuEvent::Mouse && Plot_Area().contains(event->pos()))
    event->accept();
  else
    event->ignore();
}
