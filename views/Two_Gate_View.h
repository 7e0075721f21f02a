#pragma once
// What the spectral and CCDF windows share: a tab control `SSTab1` whose tab 0
// "Gate2" shows graph 0 and tab 1 "Gate1" graph 1, one trace per graph, markers A
// and B with a readout grid under each graph, two warning labels per graph, the
// right-click menus with their image and plot-file entries, and the caption that
// names a loaded file. A view derives from it and supplies the drawing, the
// readouts and its plot file body.

#include "views/Graph_Menus.h"
#include "views/Graph_Widget.h"
#include "views/Plot_Trace.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QMdiSubWindow;
class QMenu;
class QTabWidget;
class QTableWidget;

// One graph of a two-gate view. Markers are kept as x values in the view's unit
// (MHz, dB) so they stay on the same frequency when the window is resized.
struct Gate_Graph_Record {
  Plot_Trace Trace;
  double Marker_A = 0.0, Marker_B = 0.0;
  std::string File_Name;  // empty after an instrument read
  std::string Last_Fake_File;
};

// The graph area: grid and labels from Graph_Widget, the view's trace painter, and
// the two marker lines A (line 0) and B (line 1).
class Gate_Graph : public Graph_Widget {
  Q_OBJECT

 public:
  Gate_Graph(const QString& name, QWidget* parent);

  // Paints the data in plot-area coordinates.
  std::function<void(QPainter& painter)> Paint_Trace;
  std::function<void(int line, double x)> Marker_Dragged;

  // Room around the plot area for y labels as wide as `widest_y_label` and the
  // titles in `title_size` points.
  void Fit_Margins(const QString& widest_y_label, qreal title_size);

 protected:
  void Paint_Data(QPainter& painter) override;
  void Line_Moved(int index, double x) override;

 private:
  QMargins margins_;
};

// Whether a gate is wide enough for the spectral (or the CCDF) trace of it; the
// warning text that says it is not, empty when it is.
std::string Gate_Width_Warning(bool spectral, int gate);

class Two_Gate_View : public QWidget {
  Q_OBJECT

 public:
  enum Line { Marker_A = 0, Marker_B = 1 };
  static constexpr int Graph_Count = 2;

  ~Two_Gate_View() override;

  // Graph 0 gate 2, graph 1 gate 1.
  std::array<Gate_Graph_Record, Graph_Count> Graphs;

  virtual void Draw_Basic_Graph(int graph) = 0;
  virtual void Update_Graph(int graph) = 0;
  // 0 success, -1 failure (the envelope has told the user why).
  virtual int Load_CSV(const std::string& path, const std::string& file_name, int graph) = 0;
  virtual bool Save_Plot_File(const std::string& path, int graph) const = 0;
  virtual void Blank_Numeric_Results(int graph) { (void)graph; }

  // Simulation mode: graph g shows the next sample of its family, with results
  // made from it, when its gate is wide enough; drawn when `update`.
  void G1SP_Load_Fake_Data(int graph, bool update);
  // The warning label of a graph's width warning.
  static int Width_Warning_Label(int graph) { return graph == 1 ? 3 : 2; }

  // The graph of the tab in view.
  int Shown_Graph() const;
  void Show_Graph(int graph);

  // Warning label 0..3: 0 and 2 on graph 0, 1 and 3 on graph 1; labels 0 and 1 sit
  // at the top, 2 and 3 under them.
  void Set_Warning(int label, const std::string& text);
  QLabel* Warning_Label(int label) const;

  void Copy_To_Clipboard();
  void Print_Image();
  void Save_Image(int graph);
  // The "Load Plot" entry: dialog, Load_CSV, then the redraw.
  void Load_Plot(int graph);

  // Places marker A or B of a graph (px across its plot area, clamped) and
  // refreshes the readouts.
  void Move_Marker(int graph, int line, double x);

  // Fills the client of the main window's MDI window `window` with this view, which
  // must have been made with that client as its parent, and gives it its caption.
  void Fill_Window(QMdiSubWindow* window);

  // Window parts, for the main window and the tests.
  QTabWidget* Tabs() const { return SSTab1_; }
  Gate_Graph* Graph(int graph) const { return graphs_[Index(graph)]; }
  QTableWidget* Marker_Table(int graph) const { return markers_[Index(graph)]; }
  QMenu* Menu(int graph) const { return menus_[Index(graph)]; }
  QWidget* Capture_Window() const;
  double Area_Width(int graph) const;

 protected:
  // `caption` is the window's caption without a file; `menus` are graph 0's and
  // graph 1's; `marker_columns` the marker grid's column widths (twips), of which
  // the first `shown_marker_columns` make its width.
  Two_Gate_View(const char* name, const char* caption, std::array<Graph_Menu_Kind, 2> menus,
                std::vector<int> marker_columns, int shown_marker_columns, QWidget* parent);

  // The marker value (view unit) at x and back, for graph g.
  virtual double Marker_Value(int graph, double x) const = 0;
  virtual double Marker_X(int graph, double value) const = 0;
  virtual void Refresh_Readouts(int graph) = 0;
  // An entry of a graph's menu other than the image and plot-file ones.
  virtual void Menu_Entry(int graph, const QString& text) = 0;
  // Just before a graph's menu pops up.
  virtual void Prepare_Menu(int graph) { (void)graph; }
  // Runs after a plot file was loaded into a graph and redrawn.
  virtual void After_Load_Plot(int graph) { (void)graph; }
  // The sample family of a graph ("G_G1SP") and the results a sample gives.
  virtual std::string Sample_Family(int graph) const = 0;
  virtual bool Spectral() const = 0;
  virtual void Simulate_Results(int graph) = 0;

  // The grids under a graph at the left (half the area's left edge); only the
  // visible ones count for the room they take. Set by the view once it built them.
  void Set_Result_Tables(int graph, std::vector<QTableWidget*> tables);
  // Sizes the marker grid again (its texts changed) and lays the page out.
  void Fit_Marker_Table(int graph);
  void Layout_Page(int graph);

  // Moves both markers of a graph to their stored values.
  void Markers_From_Values(int graph);
  // Markers drawn in `graph` and, still Hidden, in the other graph, become Idle.
  void Show_Markers(int graph);
  // The caption for graph g: the plain caption, or with the graph's file name.
  void Set_Caption(int graph);

  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool loading_ = true;

 private:
  static std::size_t Index(int graph) { return graph == 0 ? 0 : 1; }
  void Initial_Markers(int graph);
  // Both graphs follow the window; only the graph in view is redrawn.
  void Page_Resized(int graph);
  void Menu_Triggered(int graph, const QString& text);

  const char* caption_;
  std::vector<int> marker_columns_;
  int shown_marker_columns_;
  QTabWidget* SSTab1_ = nullptr;
  std::array<QWidget*, 2> pages_{};
  std::array<Gate_Graph*, 2> graphs_{};
  std::array<QTableWidget*, 2> markers_{};
  std::array<QMenu*, 2> menus_{};
  std::array<QLabel*, 4> warnings_{};
  std::array<std::vector<QTableWidget*>, 2> result_tables_;
  std::array<bool, 2> markers_placed_{};
};
