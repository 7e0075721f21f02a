/*
 * A graph widget with fixed content, used by the widget tests to drive and capture the graph
 * framework. The constructor sets the margins and registers four draggable lines, in the same
 * order as the Line enum. It then fills a 401-point burst, scales it with the power profile limits
 * and shows every line. Each resize rebuilds both axes from the current plot area and the trace's
 * limits before the base class handles the event. Painting draws the trace and counts each data
 * paint in data_paints, and only the gate start edge can have a move refused.
 */
#pragma once
// A small view on the framework, shaped like the power profile: one burst trace,
// markers A and B, gate edges, ticks recomputed on resize. The widget tests drive
// and capture it.

#include "views/Graph_Widget.h"
#include "views/Plot_Trace.h"
#include "views/Twips.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

class Sample_Graph : public Graph_Widget {
 public:
  // Indices into Lines(), right only while the Add_Line calls below keep this order.
  enum Line { Marker_A, Marker_B, G1_Start, G1_Stop };

  explicit Sample_Graph(QWidget* parent = nullptr) : Graph_Widget(parent) {
    Set_Margins(QMargins(62, 22, 16, 44));
    Add_Line({Marker_Colour, Qt::DotLine, "A", {}}, 60);
    Add_Line({Marker_Colour, Qt::DotLine, "B", {}}, 200);
    Add_Line({QColor(255, 128, 255), Qt::SolidLine, "1", QColor(0, 128, 0)}, 30);
    Add_Line({QColor(255, 128, 255), Qt::SolidLine, "1", QColor(0, 128, 0)}, 300);
    std::vector<float> burst(401);
    for (std::size_t i = 0; i < burst.size(); ++i) {
      const double t = static_cast<double>(i) / 400.0;
      // Points from 10% to 85% of the way along sit near -8 dB with 1.5 dB of ripple; the rest sit
      // near -52 dB with 2 dB of ripple.
      const bool on = t > 0.1 && t < 0.85;
      burst[i] = static_cast<float>(on ? -8.0 + 1.5 * std::sin(i * 0.7) : -52.0 + 2.0 * std::sin(i * 1.3));
    }
    trace.Store(burst);
    trace.Valid = true;
    Apply_Scaling(trace, Power_Profile_Limits, Rounded_Extent(trace.Data()));
    for (int i = 0; i < Lines().Count(); ++i) Show_Line(i);
  }

  Plot_Trace trace;
  int data_paints = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    const QRect area = Plot_Area();
    Graph_Axes axes;
    // Ticks come from the trace's limits as they stand, so a change of scaling shows on the axis
    // from the next resize on.
    axes.Y = Y_Ticks(trace.Y_Max, trace.Y_Min, 10, area.height(), 1, ".");
    axes.X = X_Ticks(-0.1, 0.4, 10, area.width(), "#0.0#;;0", ".");
    axes.X_Title = "Time (ms)";
    axes.Y_Title = "Power level (dBm)";
    axes.Label_Font = font();
    Set_Axes(axes);
    Graph_Widget::resizeEvent(event);
  }

  void Paint_Data(QPainter& painter) override {
    ++data_paints;
    const QRect area = Plot_Area();
    const auto points = trace.Data();
    const double range = trace.Y_Max - trace.Y_Min;
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Point 0 lands on the left edge and the last point on the right; Y_Max maps to the top.
      // With limits 20 and -60 over 300 px, -8 dB lands 105 px down.
      const QPointF p(static_cast<double>(i) * area.width() / static_cast<double>(points.size() - 1),
                      (trace.Y_Max - points[i]) * area.height() / range);
      i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawPath(path);
  }

  // Returns false only for a gate 1 start move beyond the stop edge's current X; every other line,
  // the stop edge included, is always accepted.
  bool Accept_Line_Move(int index, double x) override {
    // A start edge never passes its stop edge.
    return index != G1_Start || x <= Lines()[G1_Stop].X;
  }
};
