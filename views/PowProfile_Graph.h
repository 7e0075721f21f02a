#pragma once
// Graph1 of the power profile: grid, axes, the trace or max/min band, the marker
// lines and the gate edges. It draws what PowProfile hands it and reports drags.

#include "views/Graph_Widget.h"
#include "views/Plot_Trace.h"

#include <array>
#include <functional>
#include <string>

class PowProfile_Graph : public Graph_Widget {
  Q_OBJECT

 public:
  explicit PowProfile_Graph(QWidget* parent = nullptr);

  // The traces to draw: trace 1 is drawn only for a max/min band.
  void Set_Traces(const std::array<Plot_Trace, 2>* traces) { traces_ = traces; }
  void Set_Band(bool band) { band_ = band; }
  // The grid for limits `y_max`/`y_min` and the x window; returns the divisions used.
  int Draw_Grid(float y_max, float y_min, float x_start, float x_end);

  // A drag of a gate edge past its partner is refused; the view decides.
  std::function<bool(int line, double x)> Accept_Move;
  std::function<void(int line, double x)> Moved;

 protected:
  void Paint_Data(QPainter& painter) override;
  void Paint_Foreground(QPainter& painter) override;
  bool Accept_Line_Move(int index, double x) override;
  void Line_Moved(int index, double x) override;

 private:
  const std::array<Plot_Trace, 2>* traces_ = nullptr;
  QMargins margins_;
  bool band_ = false;
};

// The x label pattern for a window `span` ms wide.
std::string X_Label_Pattern(float span);

// The gate colours as they show on the graph's background, and the label colours
// of the gate table rows.
inline const QColor Gate1_Colour{0, 128, 0};
inline const QColor Gate2_Colour{128, 0, 128};
inline const QColor Trace_Colour{255, 0, 0};
