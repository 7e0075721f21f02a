#pragma once
// One square picture area of the constellation window: the grid and tolerance rings
// of IQ_Math::Grid as background, the points as data. Graph1 (the constellation) and
// graph2 (the error constellation) are both of this kind.

#include "views/Graph_Widget.h"
#include "views/IQConstellation_Math.h"

#include <QImage>

#include <vector>

class QLabel;

class IQ_Graph : public Graph_Widget {
  Q_OBJECT

 public:
  explicit IQ_Graph(QWidget* parent = nullptr);

  // Clears the points and draws the grid (Draw_Grid_Lines' share of one graph).
  void Set_Grid(const IQ_Math::Grid& grid);
  const IQ_Math::Grid& Grid() const { return grid_; }
  void Clear_Points();
  void Set_Points(std::vector<IQ_Math::Dot> dots);
  const std::vector<IQ_Math::Dot>& Points() const { return dots_; }
  // Points as filled circles ("Larger Sample Points") rather than single pixels.
  void Set_Large_Points(bool large);

  // The modulation name, centred on the vertical axis at the bottom edge.
  QLabel* Mod_Type_Label() const { return mod_type_; }

  // Where a point of the graph's plane lands, in plot-area pixels.
  QPointF To_Pixels(const IQ_Math::Point& at) const;

 protected:
  void Paint_Background(QPainter& painter) override;
  void Paint_Data(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Place_Mod_Type();
  // The points as single pixels.
  void Paint_Pixels(QPainter& painter);

  IQ_Math::Grid grid_;
  std::vector<IQ_Math::Dot> dots_;
  bool large_ = false;
  // The points of the last pass, reused from pass to pass.
  QImage points_image_;
  QLabel* mod_type_ = nullptr;
};
