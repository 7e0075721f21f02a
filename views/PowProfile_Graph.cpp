#include "views/PowProfile_Graph.h"

#include "config/Globals.h"
#include "link/Misc.h"
#include "views/Twips.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Room for the y labels and title on the left, the line labels on top and the x
// labels and title below: the window layout's 750 / 250 / 300 twips, widened when
// the fonts need more so nothing is clipped at large scale factors.
QMargins Graph_Margins(const QFont& font) {
  const QFontMetrics metrics(font);
  QFont title = font;
  title.setPointSizeF(12);
  const QFontMetrics title_metrics(title);
  const int left = std::max(static_cast<int>(Twips::To_Px(750)),
                            metrics.horizontalAdvance("-100.0") + title_metrics.height() + 12);
  const int top = std::max(static_cast<int>(Twips::To_Px(250)), metrics.height() + 2);
  const int bottom = static_cast<int>(Twips::To_Px(75)) + metrics.height() + title_metrics.height() + 6;
  return QMargins(left, top, static_cast<int>(Twips::To_Px(300)), bottom);
}

}  // namespace

std::string X_Label_Pattern(float span) {
  // "#0.0#" labels every division of the usual windows; a deep zoom needs more
  // decimals, or neighbouring labels would read the same.
  const int decimals = std::max(2, Misc::Decimals_For_Division(span / 10.0f));
  return "#0.0" + std::string(static_cast<std::size_t>(decimals - 1), '#') + ";;0";
}

PowProfile_Graph::PowProfile_Graph(QWidget* parent) : Graph_Widget(parent) {
  setObjectName("Graph1");
  margins_ = Graph_Margins(font());
  Set_Margins(margins_);
  const QColor marker_label(0, 0, 255);
  Add_Line({Marker_Colour, Qt::DotLine, "A", marker_label});
  Add_Line({Marker_Colour, Qt::DotLine, "B", marker_label});
  Add_Line({Gate1_Colour, Qt::SolidLine, "1", Gate1_Colour});
  Add_Line({Gate1_Colour, Qt::SolidLine, "1", Gate1_Colour});
  Add_Line({Gate2_Colour, Qt::SolidLine, "2", Gate2_Colour});
  Add_Line({Gate2_Colour, Qt::SolidLine, "2", Gate2_Colour});
}

int PowProfile_Graph::Draw_Grid(float y_max, float y_min, float x_start, float x_end) {
  // New margins repaint everything; a cycle's redraw keeps the drawn grid.
  const QMargins margins = Graph_Margins(font());
  if (margins != margins_) {
    margins_ = margins;
    Set_Margins(margins);
  }
  const QRect area = Plot_Area();
  const std::string& separator = App.Decimal_Separator;
  const int divisions = Y_Divisions(area.height(), QFontMetrics(font()).height(), 10, 4);
  Graph_Axes axes;
  axes.Y = Y_Ticks(y_max, y_min, divisions, area.height(), 1, separator);
  axes.X = X_Ticks(x_start, x_end, 10, area.width(), X_Label_Pattern(x_end - x_start), separator);
  axes.X_Title = "Time (ms)";
  axes.Y_Title = "Power level (dBm)";
  axes.Label_Font = font();
  QFont title = font();
  // The short graph takes the smaller title, as the reduced y scale does.
  title.setPointSizeF(divisions == 10 ? 12 : 10);
  axes.Title_Font = title;
  Set_Axes(axes);
  return divisions;
}

void PowProfile_Graph::Paint_Data(QPainter& painter) {
  if (!traces_ || !(*traces_)[0].Valid) return;
  const Plot_Trace& top = (*traces_)[0];
  const auto points = top.Data();
  const std::size_t n = points.size();
  if (n < 2 || top.Y_Range == 0.0f) return;
  const QRect area = Plot_Area();
  const double step = area.width() / static_cast<double>(n - 1);
  const double scale = area.height() / static_cast<double>(top.Y_Range);
  auto y_of = [&](float v) { return (static_cast<double>(top.Y_Max) - v) * scale; };
  painter.setPen(QPen(Trace_Colour, 1));
  if (band_) {
    // Vertical strokes from maximum to minimum, not joined: the band shows the spread
    // of each instant rather than a curve. The instants that fall on one pixel column
    // share one stroke over their whole spread, filled as a one-pixel-wide rectangle:
    // thousands of line strokes over the same pixels cost far more than they show.
    const auto low = (*traces_)[1].Data();
    const std::size_t count = std::min(n, low.size());
    std::vector<QRect> columns;
    columns.reserve(static_cast<std::size_t>(area.width()) + 1);
    for (std::size_t i = 0; i < count;) {
      const double column = std::floor(static_cast<double>(i) * step + 0.5);
      double highest = std::min(y_of(points[i]), y_of(low[i]));
      double lowest = std::max(y_of(points[i]), y_of(low[i]));
      for (++i; i < count && std::floor(static_cast<double>(i) * step + 0.5) == column; ++i) {
        highest = std::min({highest, y_of(points[i]), y_of(low[i])});
        lowest = std::max({lowest, y_of(points[i]), y_of(low[i])});
      }
      const int first_row = static_cast<int>(std::lround(highest));
      columns.emplace_back(static_cast<int>(column), first_row, 1, static_cast<int>(std::lround(lowest)) - first_row + 1);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Trace_Colour);
    painter.drawRects(columns.data(), static_cast<int>(columns.size()));
    return;
  }
  std::vector<QPointF> line;
  line.reserve(n);
  for (std::size_t i = 0; i < n; ++i) line.emplace_back(static_cast<double>(i) * step, y_of(points[i]));
  painter.drawPolyline(line.data(), static_cast<int>(line.size()));
}

void PowProfile_Graph::Paint_Foreground(QPainter& painter) {
  // A gate of a wider window than the zoomed one stands outside the area; it must
  // not cross the axis labels. Labels of lines on the edges keep their room.
  const QRect area = Plot_Area();
  const int label_room = QFontMetrics(font()).horizontalAdvance("A");
  painter.save();
  painter.setClipRect(QRect(area.left() - label_room, 0, area.width() + 2 * label_room, area.bottom() + 1),
                      Qt::IntersectClip);
  Graph_Widget::Paint_Foreground(painter);
  painter.restore();
}

bool PowProfile_Graph::Accept_Line_Move(int index, double x) { return !Accept_Move || Accept_Move(index, x); }

void PowProfile_Graph::Line_Moved(int index, double x) {
  if (Moved) Moved(index, x);
  Graph_Widget::Line_Moved(index, x);
}
