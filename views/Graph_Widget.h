#pragma once
// Base of every graph area. How a view uses it:
//
//   class PowProfile_Graph : public Graph_Widget {
//     // 1. At construction: Set_Margins(...) for the label room (Twips::To_Px for
//     //    layouts given in twips), and one Add_Line per marker/gate edge in mouse
//     //    priority order (marker A, marker B, G1 start, G1 stop, G2 start, G2 stop).
//     // 2. When limits, size or the x window change: Set_Axes(...) with ticks from
//     //    Y_Ticks/X_Ticks (Axis_Ticks.h) sized to Plot_Area(); this repaints everything.
//     // 3. When the trace changes: Data_Changed(); Paint_Data draws it in plot-area
//     //    coordinates (origin at the area's top-left corner, clipped to the area).
//     // 4. Move_Line/Show_Line place markers and edges from times; only the strips
//     //    the line leaves and enters are repainted, over the cached grid and trace.
//     // 5. Override Accept_Line_Move to veto a drag (an edge crossing its partner) and
//     //    Line_Moved (or connect Line_Dragged) to refresh readouts while dragging.
//     // 6. Connect Context_Menu_Requested to pop the view's menu (Graph_Menus.h).
//   };
//
// Around it: Plot_Trace and Apply_Scaling (Plot_Trace.h) hold the data and limits;
// the view implements Scalable_Graph so YAxisSettings can set manual limits;
// Imaging::Copy_To_Clipboard / Print_Image / Save_Image take the window to capture;
// Plot_File::Load / Save (Plot_File_IO.h) wrap the view's body reader and writer;
// Number_Format::Readout gives marker readouts their decimals.
//
// Image capture renders the widget off-screen, so nothing here may depend on
// being visible on a screen. All coordinates are device-independent pixels.

#include "views/Axis_Ticks.h"
#include "views/Drag_Lines.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

// The look of a draggable line and of its one-letter label above the area.
struct Line_Style {
  QColor Colour;
  Qt::PenStyle Pen = Qt::SolidLine;
  QString Label;
  QColor Label_Colour;
};

inline const QColor Marker_Colour{255, 128, 0};  // markers are dotted in this colour
inline const QColor Grid_Colour{200, 200, 200};

// What the background pass draws besides the grid: tick labels (left of the area
// for y, centred under each vertical line for x) and the axis titles.
struct Graph_Axes {
  std::vector<Axis_Tick> X;
  std::vector<Axis_Tick> Y;
  QString X_Title;
  QString Y_Title;  // written bottom to top, left of the y labels
  QFont Label_Font;
  std::optional<QFont> Title_Font;  // the label font when not given
  bool operator==(const Graph_Axes&) const = default;
};

class Graph_Widget : public QWidget {
  Q_OBJECT

 public:
  explicit Graph_Widget(QWidget* parent = nullptr);

  // Room around the plot area for labels and titles.
  void Set_Margins(const QMargins& margins);
  // The plot area in widget coordinates.
  QRect Plot_Area() const;

  void Set_Axes(Graph_Axes axes);
  const Graph_Axes& Axes() const { return axes_; }

  // The grid or labels changed: everything is repainted.
  void Background_Changed();
  // The traces changed: the data pass is redrawn over the kept background.
  void Data_Changed();

  // Draggable lines, in the priority order they were added. Returns the index.
  int Add_Line(const Line_Style& style, double x = 0.0);
  const Drag_Lines& Lines() const { return lines_; }
  // Places a line (px from the area's left edge) and repaints only where it was
  // and where it is now. Hidden lines move silently.
  void Move_Line(int index, double x);
  // The first draw of a line: from now on it is shown and reacts to the mouse.
  void Show_Line(int index);
  // A new label over a line, repainted where the old and the new one stand.
  void Set_Line_Label(int index, const QString& label);
  // While false, shown lines stay where they are: the pointer neither grabs nor
  // drags them (a plot whose data is still arriving).
  void Set_Lines_Movable(bool movable);

 signals:
  // A drag moved line `index` to `x` (already clamped and accepted).
  void Line_Dragged(int index, double x);
  // Right button pressed over the area; `global_pos` is where to pop the menu.
  void Context_Menu_Requested(const QPoint& global_pos);

 protected:
  // Cleared area, grid, tick labels, titles (default). Widget coordinates.
  virtual void Paint_Background(QPainter& painter);
  // The pieces of the default background, for views that draw their own grid.
  void Paint_Grid(QPainter& painter) const;    // lines at the ticks of Axes()
  void Paint_Labels(QPainter& painter) const;  // tick labels and titles of Axes()
  // The traces, in plot-area coordinates, clipped to the area. Nothing by default.
  virtual void Paint_Data(QPainter& painter);
  // The shown lines with their labels (default); views add their own overlays.
  // Widget coordinates; runs on every paint, so keep it light.
  virtual void Paint_Foreground(QPainter& painter);
  // A drag wants to move line `index` to `x`; false leaves it where it is.
  virtual bool Accept_Line_Move(int index, double x);
  // After a drag moved a line; the default emits Line_Dragged.
  virtual void Line_Moved(int index, double x);

  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Rebuild_Layers();
  QRect Line_Strip(double x, const Line_Style& style) const;
  void Draw_Line(QPainter& painter, int index) const;

  QMargins margins_;
  Graph_Axes axes_;
  Drag_Lines lines_;
  std::vector<Line_Style> line_styles_;
  // The background and the background with the data on it, each redrawn only when
  // it changed or the widget's size no longer matches; the foreground is painted
  // over them on every paint.
  QPixmap background_;
  QPixmap layers_;
  bool background_valid_ = false;
  bool layers_valid_ = false;
  bool lines_movable_ = true;
};
