#include "views/PER_Graph.h"

#include "views/Twips.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// 0 % sits just above the bottom edge, so a clean receiver stays visible.
constexpr double Full_Scale = 100.3;

std::string Shortest(double value) {
  QString text = QString::number(std::round(value * 100.0) / 100.0, 'g', 8);
  return text.toStdString();
}

}  // namespace

PER_Graph::PER_Graph(Kind kind, QWidget* parent) : Graph_Widget(parent), kind_(kind), note_(new QLabel(this)) {
  setObjectName("Graph1");
  const auto px = [](double twips) { return static_cast<int>(std::lround(Twips::To_Px(twips))); };
  Set_Margins(QMargins(px(750), px(300), px(300), px(900)));
  note_->setObjectName("lblBroadcast");
  note_->setWordWrap(true);
  note_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  note_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font = note_->font();
  font.setPointSizeF(13.5);
  note_->setFont(font);
  note_->hide();
  Update_Axes();
}

void PER_Graph::Set_Search_Range(float start, float stop, int threshold) {
  start_ = start;
  stop_ = stop;
  threshold_ = threshold;
  Update_Axes();
}

void PER_Graph::Clear_Points() {
  points_.clear();
  Data_Changed();
}

void PER_Graph::Add_Point(float level, float value) {
  points_.emplace_back(level, value);
  Data_Changed();
}

void PER_Graph::Set_History(const std::vector<float>& values, int capacity) {
  capacity_ = std::max(1, capacity);
  points_.clear();
  for (std::size_t i = 0; i < values.size(); ++i) points_.emplace_back(static_cast<double>(i + 1), values[i]);
  Update_Axes();
}

QPointF PER_Graph::Point_Position(const QPointF& point) const {
  const QRect area = Plot_Area();
  double x = 0.0;
  if (kind_ == Kind::Search) {
    const double span = std::fabs(static_cast<double>(stop_) - start_);
    const double distance = start_ < stop_ ? point.x() - start_ : start_ - point.x();
    x = span > 0.0 ? distance * area.width() / span : 0.0;
  } else {
    x = point.x() * area.width() / capacity_;
  }
  return {x, (100.0 - point.y()) * area.height() / Full_Scale};
}

void PER_Graph::Set_Meas_Type(bool per) {
  per_ = per;
  Update_Axes();
}

void PER_Graph::Set_Broadcast_Note(const QString& text, bool shown) {
  note_->setText(text);
  note_->setVisible(shown);
}

bool PER_Graph::Broadcast_Note_Shown() const { return !note_->isHidden(); }

void PER_Graph::Update_Axes() {
  const QRect area = Plot_Area();
  Graph_Axes axes;
  axes.Label_Font = font();
  axes.Y = Linear_Ticks(100.0, 0.0, 10, area.height(), [](double v) { return Shortest(v); });
  if (kind_ == Kind::Search) {
    axes.X = Linear_Ticks(start_, stop_, 10, area.width(), [](double v) { return Shortest(v); });
    axes.X_Title = "DUT Rx Level (dBm)";
  } else {
    axes.X = Linear_Ticks(0.0, capacity_, 10, area.width(), [](double) { return std::string(); });
    axes.X_Title = "Measurement Number";
  }
  axes.Y_Title = per_ ? "PER (%)" : "FRR (%)";
  Set_Axes(axes);
  note_->setGeometry(area.left() + area.width() / 10, area.top() + area.height() / 10, area.width() * 9 / 10,
                     area.height() * 9 / 10);
}

void PER_Graph::Paint_Data(QPainter& painter) {
  const QRect area = Plot_Area();
  if (kind_ == Kind::Search) {
    painter.setPen(QPen(QColor(128, 0, 128), 1));
    const double y = (100.0 - threshold_) * area.height() / 100.0;
    painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 0, 0), 1));
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const QPointF at = Point_Position(points_[i]);
    if (i == 0)
      painter.drawPoint(at);
    else
      painter.drawLine(Point_Position(points_[i - 1]), at);
  }
}

void PER_Graph::resizeEvent(QResizeEvent* event) {
  Graph_Widget::resizeEvent(event);
  Update_Axes();
}
