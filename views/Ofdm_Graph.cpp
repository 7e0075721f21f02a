/*
 * Maps a plot given in user coordinates onto the graph widget's pixel area and paints it in two
 * layers. Draw takes an Ofdm_Plot, replaces an unusable frame, sizes the margins from the label
 * text, turns the labels into pixel positions for the base widget's axes, keeps the plot and
 * reports which layers need repainting. Paint_Background draws the fills, the grid lines and the
 * labels, and Paint_Data draws the curves, the marks and the limits from that kept plot. To_User
 * and To_Widget use the kept frame with the current area, so they follow the last Draw.
 */
#include "views/Ofdm_Graph.h"

#include "views/Twips.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The mapping is linear from the frame's left edge: with X_Left 0, X_Width 64 and a width of 320,
// x = 16 lands 80 px from the area's left edge.
double User_To_Px_X(const User_Frame& frame, double x, double width) {
  return (x - frame.X_Left) / frame.X_Width * width;
}

// Y runs downwards on screen: Y_Top maps to 0 and Y_Top - Y_Height maps to height. With Y_Top 10,
// Y_Height 20 and a height of 200, y = 0 lands at 100 px.
double User_To_Px_Y(const User_Frame& frame, double y, double height) {
  return (frame.Y_Top - y) / frame.Y_Height * height;
}

// The inverse of User_To_Px_X, for a pixel offset measured from the area's left edge.
double Px_To_User_X(const User_Frame& frame, double px, double width) {
  return frame.X_Left + px / width * frame.X_Width;
}

double Px_To_User_Y(const User_Frame& frame, double px, double height) {
  return frame.Y_Top - px / height * frame.Y_Height;
}

// Twips are converted once here, and top_px_ and right_px_ serve only as the smallest top and
// right margins.
Ofdm_Graph::Ofdm_Graph(QWidget* parent, int top_twips, int right_twips)
    : Graph_Widget(parent),
      top_px_(static_cast<int>(Twips::To_Px(top_twips))),
      right_px_(static_cast<int>(Twips::To_Px(right_twips))) {
  setObjectName("Graph1");
}

void Ofdm_Graph::Set_Bottom_Label_Room(int px) { bottom_label_room_ = px; }

// The left margin is 100 twips plus the widest y label plus 50 twips. The bottom margin is the x
// label band (75 twips, a text line and 2 px, or only 2 px when there are no x labels) plus the
// room set by Set_Bottom_Label_Room.
QMargins Ofdm_Graph::Margins_For(const Ofdm_Plot& plot) const {
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const User_Label& label : plot.Y_Labels)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(label.Text)));
  // The labels start 100 twips in and end 50 twips left of the area.
  const int left = static_cast<int>(Twips::To_Px(100)) + widest + static_cast<int>(Twips::To_Px(50));
  const int x_labels = plot.X_Labels.empty() ? 2 : static_cast<int>(Twips::To_Px(75)) + metrics.height() + 2;
  // A y label is centred on its line: the top one needs half its height above the area.
  const int top = std::max(top_px_, metrics.height() / 2 + 2);
  // Leaves room for half of a label as wide as "-00" to reach past the area's right edge.
  const int right = std::max(right_px_, metrics.horizontalAdvance("-00") / 2 + 2);
  return QMargins(left, top, right, x_labels + bottom_label_room_);
}

void Ofdm_Graph::Draw(Ofdm_Plot plot) {
  // The negated tests also catch NaN, zero and negative extents, any of which would break the
  // divisions in every conversion. Such a plot falls back to the default 0..1 frame.
  if (!(plot.Frame.X_Width > 0.0) || !(plot.Frame.Y_Height > 0.0)) plot.Frame = User_Frame{};
  const QMargins margins = Margins_For(plot);
  // margins_ starts at -1 on every side, so the first Draw always sets the margins. Later calls
  // re-lay the area only when the labels change its size.
  if (margins != margins_) {
    margins_ = margins;
    Set_Margins(margins);
  }
  const QRect area = Plot_Area();
  Graph_Axes axes;
  axes.Label_Font = font();
  for (const User_Label& label : plot.Y_Labels)
    axes.Y.push_back({User_To_Px_Y(plot.Frame, label.At, area.height()), label.At, label.Text});
  for (const User_Label& label : plot.X_Labels)
    axes.X.push_back({User_To_Px_X(plot.Frame, label.At, area.width()), label.At, label.Text});
  // This is compared before plot_ is replaced. The background layer is redrawn only when the grid
  // lines or the frame change, while the data layer is redrawn on every Draw.
  const bool grid_changed = plot.Grid_Y != plot_.Grid_Y || !(plot.Frame == plot_.Frame);
  plot_ = std::move(plot);
  Set_Axes(std::move(axes));
  if (grid_changed) Background_Changed();
  Data_Changed();
}

// Takes the offset from the area's top-left corner, then maps it through the last drawn frame.
QPointF Ofdm_Graph::To_User(const QPointF& widget_pos) const {
  const QRect area = Plot_Area();
  return {Px_To_User_X(plot_.Frame, widget_pos.x() - area.left(), area.width()),
          Px_To_User_Y(plot_.Frame, widget_pos.y() - area.top(), area.height())};
}

QPointF Ofdm_Graph::To_Widget(double x, double y) const {
  const QRect area = Plot_Area();
  return {area.left() + User_To_Px_X(plot_.Frame, x, area.width()),
          area.top() + User_To_Px_Y(plot_.Frame, y, area.height())};
}

void Ofdm_Graph::Paint_Background(QPainter& painter) {
  const QRect area = Plot_Area();
  // The whole widget gets the window colour first, then the plot area is filled over it.
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.fillRect(area, palette().color(QPalette::ToolTipBase));
  painter.setPen(QPen(Grid_Colour, 1));
  for (double y : plot_.Grid_Y) {
    // A grid line is rounded to a whole pixel, and one whose value falls outside the frame is
    // skipped.
    const int at = area.top() + static_cast<int>(std::lround(User_To_Px_Y(plot_.Frame, y, area.height())));
    if (at >= area.top() && at <= area.bottom()) painter.drawLine(area.left(), at, area.right(), at);
  }
  // The labels come after the fills so the fills do not cover them.
  Paint_Labels(painter);
}

void Ofdm_Graph::Paint_Data(QPainter& painter) {
  const QRect area = Plot_Area();
  const double width = area.width(), height = area.height();
  const User_Frame& frame = plot_.Frame;
  // px gives positions relative to the area's corner and adds no area offset.
  auto px = [&](double x, double y) { return QPointF(User_To_Px_X(frame, x, width), User_To_Px_Y(frame, y, height)); };

  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(plot_.Curve_Colour, 1));
  // Each curve is cut into runs at NaN y values, and a run of a single point draws nothing. For
  // the y values 1, NaN, 2, 3, only the segment from 2 to 3 is drawn.
  for (const auto& curve : plot_.Curves) {
    std::vector<QPointF> run;
    auto flush = [&] {
      if (run.size() > 1) painter.drawPolyline(run.data(), static_cast<int>(run.size()));
      run.clear();
    };
    for (const QPointF& point : curve) {
      if (std::isnan(point.y())) {
        flush();
        continue;
      }
      run.push_back(px(point.x(), point.y()));
    }
    flush();
  }

  // Converts each mark's Radius from x units to pixels. A radius of 0.1 at 10 px per unit gives 1
  // px, which is then raised to 1.5.
  const double px_per_x = width / frame.X_Width;
  for (const Stat_Mark& mark : plot_.Marks) {
    // A bar needs both ends, and the circle is drawn independently of it.
    if (!std::isnan(mark.Low) && !std::isnan(mark.High)) {
      painter.setPen(QPen(mark.Bar_Colour, 1));
      painter.drawLine(px(mark.X, mark.Low), px(mark.X, mark.High));
    }
    if (!std::isnan(mark.Mean)) {
      // A circle smaller than a pixel and a half would vanish into its bar.
      const double radius = std::max(1.5, mark.Radius * px_per_x);
      painter.setPen(QPen(mark.Circle_Colour, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(px(mark.X, mark.Mean), radius, radius);
    }
  }

  // Limits in their own colour over everything: an exclusive-or pen would turn them
  // red on the light area, the colour of the failing points.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Limits are drawn 2 px wide without antialiasing, after the curves and marks.
  painter.setPen(QPen(plot_.Limit_Colour, 2));
  for (const Limit_Line& limit : plot_.Limits) painter.drawLine(px(limit.X1, limit.Y), px(limit.X2, limit.Y));
}

void Ofdm_Graph::mouseMoveEvent(QMouseEvent* event) {
  // A set handler replaces the base move handling completely.
  if (Mouse_Move) return Mouse_Move(event);
  Graph_Widget::mouseMoveEvent(event);
}

void Ofdm_Graph::mousePressEvent(QMouseEvent* event) {
  // Press and release let the base widget handle the event first, then call the view's handler.
  Graph_Widget::mousePressEvent(event);
  if (Mouse_Press) Mouse_Press(event);
}

void Ofdm_Graph::mouseReleaseEvent(QMouseEvent* event) {
  Graph_Widget::mouseReleaseEvent(event);
  if (Mouse_Release) Mouse_Release(event);
}
