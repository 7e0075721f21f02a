#include "views/IQ_Graph.h"

#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

QColor Colour_Of(IQ_Math::Dot_Colour colour) {
  switch (colour) {
    case IQ_Math::Dot_Colour::Red: return {255, 0, 0};
    case IQ_Math::Dot_Colour::Green: return {0, 255, 0};
    case IQ_Math::Dot_Colour::Blue: break;
  }
  return {0, 0, 255};
}

// A filled circle carries a one-pixel outline around its radius, as the points
// always had; without it the smaller dots vanish on common graph sizes.
constexpr double Outline_Px = 1.0;

}  // namespace

IQ_Graph::IQ_Graph(QWidget* parent) : Graph_Widget(parent) {
  mod_type_ = new QLabel(this);
  mod_type_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  mod_type_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IQ_Graph::Set_Grid(const IQ_Math::Grid& grid) {
  grid_ = grid;
  dots_.clear();
  mod_type_->setText(QString::fromStdString(grid.Mod_Name));
  Place_Mod_Type();
  Background_Changed();
}

void IQ_Graph::Clear_Points() {
  dots_.clear();
  Data_Changed();
}

void IQ_Graph::Set_Points(std::vector<IQ_Math::Dot> dots) {
  dots_ = std::move(dots);
  Data_Changed();
}

void IQ_Graph::Set_Large_Points(bool large) {
  if (large_ == large) return;
  large_ = large;
  Data_Changed();
}

QPointF IQ_Graph::To_Pixels(const IQ_Math::Point& at) const {
  const QRect area = Plot_Area();
  const double span = grid_.Span > 0 ? grid_.Span : 1.0;
  return {(at.X + span) / (2 * span) * area.width(), (span - at.Y) / (2 * span) * area.height()};
}

void IQ_Graph::Paint_Background(QPainter& painter) {
  const QRect area = Plot_Area();
  painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  painter.save();
  painter.translate(area.topLeft());
  painter.setPen(QPen(Grid_Colour, 1));
  for (double i : grid_.Vertical) {
    const double x = std::round(To_Pixels({i, 0}).x());
    painter.drawLine(QPointF(x, 0), QPointF(x, area.height()));
  }
  for (double q : grid_.Horizontal) {
    const double y = std::round(To_Pixels({0, q}).y());
    painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
  }
  if (grid_.Ring_Radius > 0 && grid_.Span > 0) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    const double rx = grid_.Ring_Radius / (2 * grid_.Span) * area.width();
    const double ry = grid_.Ring_Radius / (2 * grid_.Span) * area.height();
    for (const IQ_Math::Point& centre : grid_.Rings) painter.drawEllipse(To_Pixels(centre), rx, ry);
  }
  painter.restore();
}

void IQ_Graph::Paint_Data(QPainter& painter) {
  const double width = Plot_Area().width();
  painter.setRenderHint(QPainter::Antialiasing, large_);
  painter.setPen(Qt::NoPen);
  // A picture only moved onto the screen pixel for pixel takes the points as pixels;
  // a drawing device (SVG, PDF) or a scaled screen gets a shape for every point.
  if (!large_ && painter.paintEngine()->type() == QPaintEngine::Raster &&
      painter.deviceTransform().type() <= QTransform::TxTranslate) {
    Paint_Pixels(painter);
    return;
  }
  for (const IQ_Math::Dot& dot : dots_) {
    // A point whose position cannot be computed has nowhere to go.
    if (!std::isfinite(dot.At.X) || !std::isfinite(dot.At.Y)) continue;
    const QPointF at = To_Pixels(dot.At);
    const QColor colour = Colour_Of(dot.Colour);
    if (large_) {
      const double radius = dot.Size_Factor * width + Outline_Px;
      painter.setBrush(colour);
      painter.drawEllipse(at, radius, radius);
    } else {
      painter.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), colour);
    }
  }
}

// Up to 32,000 points a graph: a painter call per point costs many times the pixel
// it sets, so the points are set straight into a transparent picture of the plot
// area, in their order (where points overlap the later one shows), and that picture
// goes over the background in one call.
void IQ_Graph::Paint_Pixels(QPainter& painter) {
  const QSize area = Plot_Area().size();
  if (area.isEmpty()) return;
  if (points_image_.size() != area) points_image_ = QImage(area, QImage::Format_ARGB32_Premultiplied);
  points_image_.fill(Qt::transparent);
  uchar* const pixels = points_image_.bits();
  const qsizetype line_bytes = points_image_.bytesPerLine();
  for (const IQ_Math::Dot& dot : dots_) {
    const QPointF at = To_Pixels(dot.At);
    // Outside the plot area a point is clipped away; this also leaves out points
    // whose position cannot be computed.
    if (!(at.x() >= 0 && at.x() < area.width() && at.y() >= 0 && at.y() < area.height())) continue;
    const auto x = static_cast<qsizetype>(at.x());
    const auto y = static_cast<qsizetype>(at.y());
    reinterpret_cast<QRgb*>(pixels + y * line_bytes)[x] = Colour_Of(dot.Colour).rgba();
  }
  painter.drawImage(0, 0, points_image_);
}

void IQ_Graph::resizeEvent(QResizeEvent* event) {
  Graph_Widget::resizeEvent(event);
  Place_Mod_Type();
}

void IQ_Graph::Place_Mod_Type() {
  mod_type_->adjustSize();
  mod_type_->move((width() - mod_type_->width()) / 2, height() - mod_type_->height());
  // The name sits under the constellation, not over its bottom row; the sides give
  // up as much, so that a square graph keeps a square constellation.
  const int room = mod_type_->height();
  Set_Margins(QMargins(room / 2, 0, room - room / 2, room));
}
