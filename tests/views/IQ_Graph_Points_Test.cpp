// The constellation's single-pixel points on screen: each lands on the pixel and in
// the colour that drawing it as a shape gives, the later of two points on one pixel
// shows, and points off the plot or without a position leave the picture alone.

#include "views/IQ_Graph.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using IQ_Math::Dot;
using IQ_Math::Dot_Colour;

IQ_Math::Grid Ringed_Grid() {
  IQ_Math::Grid grid;
  grid.Span = 1.5;
  grid.Vertical = {-1.0, 0.0, 1.0};
  grid.Horizontal = {-1.0, 0.0, 1.0};
  grid.Rings = {{-0.7, 0.7}, {0.7, 0.7}, {-0.7, -0.7}, {0.7, -0.7}};
  grid.Ring_Radius = 0.2;
  grid.Mod_Name = "QPSK";
  return grid;
}

// The graph as a drawing device gets it, a shape for every point, played back onto
// a picture of the screen's kind.
QImage Drawn_As_Shapes(IQ_Graph& graph) {
  QPicture picture;
  {
    QPainter recorder(&picture);
    graph.render(&recorder);
  }
  QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter player(&image);
  player.drawPicture(0, 0, picture);
  return image;
}

QImage On_Screen(IQ_Graph& graph) {
  return graph.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class IQ_Graph_Points : public ::testing::Test {
 protected:
  IQ_Graph_Points() {
    graph.resize(320, 300);
    graph.Set_Grid(Ringed_Grid());
    graph.show();
    QApplication::processEvents();
  }
  IQ_Graph graph;
};

TEST_F(IQ_Graph_Points, ManyPointsOfEveryColourLandWhereShapesWould) {
  std::vector<Dot> dots;
  const Dot_Colour colours[] = {Dot_Colour::Blue, Dot_Colour::Red, Dot_Colour::Green};
  for (int k = 0; k < 6000; ++k) {
    // A spiral reaching past the plot's edges, so that some points fall off it.
    const double radius = 1.8 * k / 6000.0;
    dots.push_back({{radius * std::cos(0.37 * k), radius * std::sin(0.37 * k)}, colours[(k / 7) % 3]});
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  dots.push_back({{nan, 0.0}, Dot_Colour::Red});
  dots.push_back({{0.0, inf}, Dot_Colour::Red});
  dots.push_back({{-1e300, 1e300}, Dot_Colour::Red});
  graph.Set_Points(dots);

  const QImage shown = On_Screen(graph);
  EXPECT_EQ(shown, Drawn_As_Shapes(graph));
  int coloured = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) coloured += shown.pixel(x, y) == qRgb(0, 0, 255);
  EXPECT_GT(coloured, 500);
}

TEST_F(IQ_Graph_Points, TheLaterOfTwoPointsOnOnePixelShows) {
  const QPointF at = graph.To_Pixels({0.3, -0.4}) + graph.Plot_Area().topLeft();
  const QPoint pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  graph.Set_Points({{{0.3, -0.4}, Dot_Colour::Green}, {{0.3, -0.4}, Dot_Colour::Red}});
  EXPECT_EQ(On_Screen(graph).pixel(pixel), qRgb(255, 0, 0));
  graph.Set_Points({{{0.3, -0.4}, Dot_Colour::Red}, {{0.3, -0.4}, Dot_Colour::Green}});
  EXPECT_EQ(On_Screen(graph).pixel(pixel), qRgb(0, 255, 0));
}

}  // namespace
