#include "views/PER_Graph.h"

#include "config/Globals.h"
#include "views/Number_Format.h"
#include "views/Twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTableWidget>
#include <QPainter>

#include <cmath>

namespace {

std::string Shortest(double value) {
  QString text = QString::number(std::round(value * 100.0) / 100.0, 'g', 8);
  return text.toStdString();
}

// `at` of 0..extent onto the centre of one of `pixels`, 0 on the first and
// `extent` on the last: a 1 px line at either end lies wholly inside the clipped
// area, and lines along the grid stay one pixel wide.
double On_Pixels(double at, double extent, int pixels) {
  if (extent <= 0.0) return 0.5;
  return std::round(at * std::max(0, pixels - 1) / extent) + 0.5;
}

QLabel* Meas_Number_Label(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->hide();
  return label;
}

}  // namespace

PER_Graph::PER_Graph(Kind kind, QWidget* parent) : Graph_Widget(parent), kind_(kind), note_(new QLabel(this)) {
  setObjectName("Graph1");
  const auto px = [](double twips) { return static_cast<int>(std::lround(Twips::To_Px(twips))); };
  Build_Cursors();
  Build_Menu();
  // Under the area: the tick labels, the axis title and the readout table.
  Set_Margins(QMargins(px(750), px(300), px(300), px(900) + marker_table_->height()));
  note_->setObjectName("lblBroadcast");
  note_->setWordWrap(true);
  note_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  note_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font = note_->font();
  font.setPointSizeF(13.5);
  note_->setFont(font);
  note_->hide();
  if (kind_ == Kind::History) {
    meas_no_left_ = Meas_Number_Label("MeasNoLeft", this);
    meas_no_right_ = Meas_Number_Label("MeasNoRight", this);
    power_level_label_ = Meas_Number_Label("lblPowerLevel", this);
  }
  Update_Axes();
}

void PER_Graph::Set_Power_Level(float level) {
  power_level_ = level;
  if (!power_level_label_) return;
  power_level_label_->setText("Power Level (dBm): " +
                              QString::fromStdString(Number_Format::Format(level, "#0.0", App.Decimal_Separator)));
  power_level_label_->adjustSize();
  power_level_label_->show();
  Place_Marker_Table();
}

void PER_Graph::Place_Marker_Table() {
  const QRect area = Plot_Area();
  const QFontMetrics metrics(font());
  // Below the axis title, right edges aligned with the area's.
  const int top = area.bottom() + 1 + static_cast<int>(std::lround(Twips::To_Px(75))) + 2 * metrics.height() + 4;
  marker_table_->move(area.right() + 1 - marker_table_->width(), top);
  if (power_level_label_) power_level_label_->move(area.left(), top);
}

void PER_Graph::Set_Search_Range(float start, float stop, int threshold) {
  start_ = start;
  stop_ = stop;
  threshold_ = threshold;
  Update_Axes();
  Put_Cursors_Back();
}

void PER_Graph::Clear_Points() {
  points_.clear();
  Refresh_Readouts();
  Data_Changed();
}

void PER_Graph::Add_Point(float level, float value) {
  points_.emplace_back(level, value);
  Refresh_Readouts();
  Data_Changed();
}

void PER_Graph::Set_History(const std::vector<float>& values, int capacity, std::int32_t first_number) {
  capacity_ = std::max(1, capacity);
  first_number_ = first_number;
  points_.clear();
  for (std::size_t i = 0; i < values.size(); ++i) points_.emplace_back(static_cast<double>(i + 1), values[i]);
  Update_Axes();
  Place_Meas_Numbers();
  Put_Cursors_Back();
  Refresh_Readouts();
  // The axes stay the same from one pass to the next, so they repaint nothing.
  Data_Changed();
}

QPointF PER_Graph::Point_Position(const QPointF& point) const {
  const QRect area = Plot_Area();
  double x = 0.0;
  if (kind_ == Kind::Search) {
    const double span = std::fabs(static_cast<double>(stop_) - start_);
    const double distance = start_ < stop_ ? point.x() - start_ : start_ - point.x();
    x = On_Pixels(distance, span, area.width());
  } else {
    x = On_Pixels(point.x(), capacity_, area.width());
  }
  // The top grid line is the area's first row: 100 % goes one row below it, and 0 %
  // one row above the last, so that neither result lies on the frame.
  return {x, 1.0 + On_Pixels(100.0 - point.y(), 100.0, area.height() - 2)};
}

void PER_Graph::Place_Meas_Numbers() {
  if (kind_ != Kind::History) return;
  const QRect area = Plot_Area();
  const auto count = static_cast<std::int32_t>(points_.size());
  const int top = area.bottom() + 1;
  const std::int32_t latest_number = first_number_ + count - 1;
  meas_no_left_->setVisible(count > 0);
  if (count > 0) {
    meas_no_left_->setText(QString::number(first_number_));
    meas_no_left_->adjustSize();
    meas_no_left_->move(area.left(), top);
  }
  const bool right_shown = count > 0 && latest_number >= 2;
  meas_no_right_->setVisible(right_shown);
  if (!right_shown) return;
  meas_no_right_->setText(QString::number(latest_number));
  meas_no_right_->adjustSize();
  // Under the latest slot; at the right edge it ends there instead, so as not to
  // run past the area.
  const int x = area.left() + static_cast<int>(std::lround(Point_Position(QPointF(count, 0.0)).x()));
  const int width = meas_no_right_->width();
  meas_no_right_->move(count >= capacity_ ? x - width : x - width / 2, top);
}

void PER_Graph::Set_Meas_Type(bool per) {
  per_ = per;
  Update_Axes();
  Show_Marker_Headers();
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
  painter.setRenderHint(QPainter::Antialiasing);
  if (kind_ == Kind::Search) {
    painter.setPen(QPen(QColor(128, 0, 128), 1));
    const double y = On_Pixels(100.0 - threshold_, 100.0, area.height());
    painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
  }
  const QColor red(255, 0, 0);
  painter.setPen(QPen(red, 1));
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const QPointF at = Point_Position(points_[i]);
    // A smoothed point of a 1 px pen leaves no mark; the first point is the pixel
    // itself.
    if (i == 0)
      painter.fillRect(QRectF(at.x() - 0.5, at.y() - 0.5, 1.0, 1.0), red);
    else
      painter.drawLine(Point_Position(points_[i - 1]), at);
  }
}

void PER_Graph::resizeEvent(QResizeEvent* event) {
  Graph_Widget::resizeEvent(event);
  Update_Axes();
  Place_Meas_Numbers();
  Place_Marker_Table();
  Put_Cursors_Back();
}
