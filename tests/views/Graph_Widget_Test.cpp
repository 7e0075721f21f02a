/*
 * Tests the dragging, cursors, context-menu requests and rendering of the shared graph widget,
 * using Sample_Graph and its named lines Marker_A, Marker_B and G1_Start. Each test starts with a
 * 600 by 300 graph and drives it with mouse events placed in plot-area coordinates. Line_Dragged
 * and Context_Menu_Requested are recorded with signal spies. Rendering is checked by grabbing the
 * widget and reading pixels, scaled by the device pixel ratio.
 */
#include "Sample_Graph.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class Graph_Widget_Test : public ::testing::Test {
 protected:
  Graph_Widget_Test() { graph.resize(600, 300); }

  // The x position is measured from the plot area's left edge, and y is always the plot area's
  // vertical centre. A release reports no buttons held; other events report the given button as
  // held.
  void Mouse(QEvent::Type type, double area_x, Qt::MouseButton button = Qt::NoButton) {
    const QPointF at(graph.Plot_Area().left() + area_x, graph.Plot_Area().center().y());
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, graph.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&graph, &event);
  }

  Sample_Graph graph;
};

// The second move, to -30, is reported as 0, so a marker stops at the plot's left edge. After the
// release the marker is idle again, and empty space at 400 shows the normal arrow cursor.
TEST_F(Graph_Widget_Test, DraggingAMarkerFollowsThePointerAndStopsAtTheEdge) {
  QSignalSpy dragged(&graph, &Graph_Widget::Line_Dragged);
  Mouse(QEvent::MouseMove, 61);
  EXPECT_EQ(graph.cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(graph.Lines()[Sample_Graph::Marker_A].State, Drag_State::Hover);
  Mouse(QEvent::MouseButtonPress, 61, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 150, Qt::LeftButton);
  Mouse(QEvent::MouseMove, -30, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, -30, Qt::LeftButton);
  ASSERT_EQ(dragged.count(), 2);
  EXPECT_EQ(dragged[0][0].toInt(), Sample_Graph::Marker_A);
  EXPECT_DOUBLE_EQ(dragged[0][1].toDouble(), 150.0);
  EXPECT_DOUBLE_EQ(dragged[1][1].toDouble(), 0.0);
  EXPECT_EQ(graph.Lines()[Sample_Graph::Marker_A].State, Drag_State::Idle);
  Mouse(QEvent::MouseMove, 400);
  EXPECT_EQ(graph.cursor().shape(), Qt::ArrowCursor);
}

// G1_Start stays at 30 rather than stopping at 300, so a move the line refuses is dropped, not
// clamped.
TEST_F(Graph_Widget_Test, AVetoedDragLeavesTheEdgeAlone) {
  Mouse(QEvent::MouseMove, 30);
  Mouse(QEvent::MouseButtonPress, 30, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 350, Qt::LeftButton);  // past its stop edge at 300
  EXPECT_EQ(graph.Lines()[Sample_Graph::G1_Start].X, 30.0);
}

// Marker_B stays hovered, not grabbed, when the right button asks for the menu.
TEST_F(Graph_Widget_Test, RightPressAsksForTheMenuWithoutGrabbingALine) {
  QSignalSpy menu(&graph, &Graph_Widget::Context_Menu_Requested);
  Mouse(QEvent::MouseMove, 200);
  Mouse(QEvent::MouseButtonPress, 200, Qt::RightButton);
  EXPECT_EQ(menu.count(), 1);
  EXPECT_EQ(graph.Lines()[Sample_Graph::Marker_B].State, Drag_State::Hover);
}

// The sample picture for a look by eye; run under QT_SCALE_FACTOR=2 too.
TEST_F(Graph_Widget_Test, RendersGridTraceAndLinesAtTheScreensPixelRatio) {
  // The grabbed image is the widget's size times the pixel ratio. The lambda below scales logical
  // coordinates to image pixels.
  const QImage image = graph.grab().toImage();
  const qreal ratio = graph.devicePixelRatioF();
  EXPECT_EQ(image.size(), graph.size() * ratio);
  image.save(QString("/tmp/quorvel-graph-sample@%1x.png").arg(ratio));

  const QRect area = graph.Plot_Area();
  const auto pixel = [&](double x, double y) { return image.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };
  EXPECT_EQ(pixel(area.left() + 5, area.top() + 5), graph.palette().color(QPalette::ToolTipBase));
  EXPECT_EQ(pixel(area.left() + area.width() / 20.0, area.top()), Grid_Colour);  // top grid line
  EXPECT_EQ(pixel(area.left() + 30, area.top() + 3 * area.height() / 10.0 + 3), QColor(255, 128, 255));  // gate edge

  // Moving a line repaints it at its new place over the kept layers.
  const int data_paints = graph.data_paints;
  // Moving a line must not repaint the data layer. Only Data_Changed followed by a grab adds
  // exactly one data paint.
  graph.Move_Line(Sample_Graph::G1_Start, 100);
  const QImage moved = graph.grab().toImage();
  EXPECT_EQ(graph.data_paints, data_paints);
  graph.Data_Changed();
  graph.grab();
  EXPECT_EQ(graph.data_paints, data_paints + 1);
  EXPECT_EQ(moved.pixelColor(QPoint(int((area.left() + 100) * ratio), int((area.top() + 60) * ratio))),
            QColor(255, 128, 255));
  EXPECT_NE(moved.pixelColor(QPoint(int((area.left() + 30) * ratio), int((area.top() + 60) * ratio))),
            QColor(255, 128, 255));
}

}  // namespace
