#pragma once
// The graph of the receiver plots: PER or FRR in percent (100 at the top, 0 just
// above the bottom edge) against the DUT receive level of a sensitivity search,
// from its start level at the left to its stop level at the right, with the
// search threshold; or against the measurement number of a fixed-level run, one
// slot per history entry, with the numbers of the first and the latest measurement
// under the axis. Points are joined by red lines.

#include "views/Graph_Widget.h"

#include <QPointF>

#include <cstdint>
#include <vector>

class QLabel;

class PER_Graph : public Graph_Widget {
  Q_OBJECT

 public:
  enum class Kind { Search, History };
  PER_Graph(Kind kind, QWidget* parent = nullptr);

  // Search: the x axis from `start` (left) to `stop` (right) and the threshold line.
  void Set_Search_Range(float start, float stop, int threshold);
  void Clear_Points();
  // Search: one point (level dBm, percent).
  void Add_Point(float level, float value);
  // History: the entries oldest first in slots 1..capacity; `first_number` is the
  // running number of the measurement in slot 1.
  void Set_History(const std::vector<float>& values, int capacity, std::int32_t first_number);
  // (level or slot, percent) as stored.
  const std::vector<QPointF>& Points() const { return points_; }
  // Where a point is drawn in the plot area, px. The ends of the x axis fall on the
  // centres of the area's outermost pixels, 100 % and 0 % on the rows just inside
  // the top grid line and the bottom edge, so that a result at 0 % or 100 %, or at
  // the last slot, is drawn inside the frame and not on it.
  QPointF Point_Position(const QPointF& point) const;

  void Set_Meas_Type(bool per);
  // The note shown over the area while results cannot be read from the instrument.
  void Set_Broadcast_Note(const QString& text, bool shown);
  bool Broadcast_Note_Shown() const;

 protected:
  void Paint_Data(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Update_Axes();
  void Place_Meas_Numbers();

  Kind kind_;
  float start_ = -60.0f, stop_ = -100.0f;
  int threshold_ = 95;
  int capacity_ = 100;
  bool per_ = true;
  std::vector<QPointF> points_;
  std::int32_t first_number_ = 1;
  QLabel* note_;
  QLabel* meas_no_left_ = nullptr;
  QLabel* meas_no_right_ = nullptr;
};
