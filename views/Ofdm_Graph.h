#pragma once
// The graph area of the OFDM result views: statistics per position (sub-carrier or
// symbol) drawn in user coordinates as a bar from minimum to maximum with a circle
// at the mean, mean curves, horizontal grey lines and horizontal limit lines. A view
// builds an Ofdm_Plot from its data (a pure function, testable without a window)
// and hands it over; the graph sizes its margins for the labels and draws it.

#include "views/Graph_Widget.h"

#include <QColor>
#include <QPointF>

#include <functional>
#include <string>
#include <vector>

// The user coordinates of the plot area: x from X_Left over X_Width units to the
// right, y from Y_Top over Y_Height units downwards.
struct User_Frame {
  double X_Left = 0.0, X_Width = 1.0;
  double Y_Top = 1.0, Y_Height = 1.0;
  bool operator==(const User_Frame&) const = default;
};

struct User_Label {
  double At = 0.0;  // user coordinate along its axis
  std::string Text;
  bool operator==(const User_Label&) const = default;
};

// One position: a vertical bar from Low to High and a circle at Mean. NaN values
// (no data) draw nothing.
struct Stat_Mark {
  double X = 0.0;
  float Mean = 0.0f, Low = 0.0f, High = 0.0f;
  QColor Bar_Colour;
  QColor Circle_Colour;
  double Radius = 0.1;  // in x units
};

// A horizontal limit line from X1 to X2 at Y, drawn over the data.
struct Limit_Line {
  double X1 = 0.0, X2 = 0.0, Y = 0.0;
  bool operator==(const Limit_Line&) const = default;
};

struct Ofdm_Plot {
  User_Frame Frame;
  std::vector<User_Label> Y_Labels;  // right-aligned left of the area
  std::vector<User_Label> X_Labels;  // centred under the area
  std::vector<double> Grid_Y;        // grey lines across the whole width
  // Polylines through the means, in user coordinates; points with a NaN y break them.
  std::vector<std::vector<QPointF>> Curves;
  QColor Curve_Colour{0, 0, 0};
  std::vector<Stat_Mark> Marks;
  std::vector<Limit_Line> Limits;
  QColor Limit_Colour{0, 255, 255};
};

// Pixel position of a user coordinate in an area of `width` x `height`.
double User_To_Px_X(const User_Frame& frame, double x, double width);
double User_To_Px_Y(const User_Frame& frame, double y, double height);
double Px_To_User_X(const User_Frame& frame, double px, double width);
double Px_To_User_Y(const User_Frame& frame, double px, double height);

class Ofdm_Graph : public Graph_Widget {
  Q_OBJECT

 public:
  // `top_twips` and `right_twips`: the room above and right of the area.
  Ofdm_Graph(QWidget* parent, int top_twips, int right_twips);

  // Room under the x labels for a label of the view's own (the symbol count).
  void Set_Bottom_Label_Room(int px);

  void Draw(Ofdm_Plot plot);
  const Ofdm_Plot& Plot() const { return plot_; }
  // The area's current size, for mouse positions in user coordinates.
  QPointF To_User(const QPointF& widget_pos) const;
  QPointF To_Widget(double x, double y) const;

  // A view that follows the pointer itself (the flatness limits) sets these; the
  // right button still pops the menu.
  std::function<void(QMouseEvent*)> Mouse_Move, Mouse_Press, Mouse_Release;

 protected:
  void Paint_Background(QPainter& painter) override;
  void Paint_Data(QPainter& painter) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QMargins Margins_For(const Ofdm_Plot& plot) const;

  Ofdm_Plot plot_;
  QMargins margins_{-1, -1, -1, -1};
  int top_px_, right_px_;
  int bottom_label_room_ = 0;
};
