#pragma once
// The power profile window: the burst's power against time (mean, or a max/min
// band), gates G1 and G2 with draggable edges and their result table, markers A and
// B with their readouts, zoom by re-capturing on the instrument, plot files and the
// simulated samples. The window lives inside the main window's "PowProfile" MDI
// window, which hands it the transmitter cycle's results.
//
// Split by concern: PowProfile.cpp (window, layout, menu, scaling),
// PowProfile_Graph.cpp (drawing), PowProfile_Markers.cpp (markers, readouts,
// marker dialog), PowProfile_Gates.cpp (gate edges and table), PowProfile_Zoom.cpp
// (module Zooming), PowProfile_Files.cpp (instrument data, plot files, samples).

#include "views/Plot_Trace.h"
#include "views/YAxisSettings.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

class PowProfile_Graph;
class QLabel;
class QMenu;
class QMdiSubWindow;
class QTableWidget;

// Per gate, the texts the transmitter cycle or the simulation fills; "-" when blank.
struct Gate_Result_Texts {
  std::string Peak = "-", Average = "-", Max = "-", Min = "-", Rise = "-", Fall = "-", Crest = "-";
};

namespace Zooming {

constexpr int History_Pairs = 102;
constexpr int Max_Depth = 100;

// The zoom request itself (mode, low, high) is App.Power_Profile_Zoom.
struct Zoom_State {
  bool Zoom_Pending = false;
  bool Markers_Pending = false;
  // Start and stop offsets of the capture windows zoomed out of.
  std::array<std::array<float, 2>, History_Pairs> Zoom_History{};
  int Zoom_Depth = 0;
};

// Lives for the whole program run, as the capture window on the instrument does.
extern Zoom_State Zoom;

}  // namespace Zooming

class PowProfile : public QWidget, public Scalable_Graph {
  Q_OBJECT

 public:
  // The graph lines in mouse priority order.
  enum Line { Marker_A, Marker_B, G1_Start, G1_Stop, G2_Start, G2_Stop };

  explicit PowProfile(QWidget* parent = nullptr);
  ~PowProfile() override;

  // Trace 0: mean, or maximum in max-min display; trace 1: minimum.
  std::array<Plot_Trace, 2> Traces;
  std::array<Gate_Result_Texts, 2> Gate_Results;  // gate 1, gate 2
  float Marker_A_Time = 0.0f, Marker_B_Time = 0.0f;  // offsets from the capture origin
  std::string Last_Fake_File;

  // ---- Data ----
  int PP_Load_GPIB_Data(int trace, const std::vector<float>& values, int count);
  void PP_Load_Fake_Data(bool update);
  // 0 success, -1 failure (the envelope has told the user why).
  int PP_Load_CSV(const std::string& path, const std::string& file_name);
  bool Save_Plot_File(const std::string& path) const;
  void Reset_Plot_Data();
  void Blank_Numeric_Results();
  void Simulate_Gate_Results();

  // ---- Drawing ----
  void PP_Draw_Basic_Graph();
  void Update_PP();
  // Sizes the tables (the gate grid for the measurement in force) and places the
  // graph and the tables.
  void Layout_Parts();
  // The transmitter cycle's level warning; empty hides it.
  void Set_Warning(const std::string& text);

  // ---- Gates ----
  void Update_Gate_Times(int gate, float start, float stop);
  void Update_G1_Start(double x, bool erase_old = true);
  void Update_G1_Stop(double x, bool erase_old = true);
  void Update_G2_Start(double x, bool erase_old = true);
  void Update_G2_Stop(double x, bool erase_old = true);

  // ---- Markers ----
  void Move_Marker_A(double x);
  void Move_Marker_B(double x);
  void Update_Cursor1_From_Time(float time);
  void Update_Cursor2_From_Time(float time);
  void Set_Markers_to_Time(bool move_gates);
  // The marker dialog ("Marker Positions"), modal.
  void MarkerVal_DblClick();

  // ---- Zoom (1 to markers, 2 undo, 3 default) ----
  void Zoom(int mode);
  void Set_Zoom_Request(int mode);
  void Apply_Zoom_Request();
  void Place_Markers_After_Zoom();

  // ---- Shared view operations ----
  void Change_Scaling(Scaling_Mode mode) override;
  void Set_Scaling(const std::string& max_text, const std::string& min_text) override;
  void Get_Scaling(std::string& max_text, std::string& min_text) override;
  void Copy_To_Clipboard();
  void Print_Image();
  void Save_Image();

  // ---- Conversions (px across the plot area) ----
  double X_Of_Time(float offset) const;
  float Time_Of_X(double x) const;
  // Point index under x.
  int Point_At(double x) const;
  double Area_Width() const;

  // Window parts, for the main window and the tests.
  PowProfile_Graph* Graph() const { return Graph1_; }
  QTableWidget* Power_Table() const { return PowerVal_; }
  QTableWidget* Marker_Table() const { return MarkerVal_; }
  QMenu* Menu() const { return MenuPP_; }
  QLabel* Warning_Label() const { return Warning_Lbl_; }
  // The window whose image Copy, Print and Save take, and whose caption names the file.
  QWidget* Capture_Window() const;
  bool Max_Min_Shown() const;

 signals:
  // The user moved a gate edge or set the gates in "Gate Setup": the gate's new
  // edges, offsets (ms) from the capture origin. The table shows the record after.
  void Gate_Requested(int gate, float start, float stop);
  // A zoom wants the profile re-captured between two offsets (ms).
  void Capture_Requested(float start, float stop);
  // A zoom while no test runs needs one transmitter cycle ("Run Once").
  void Run_Once_Requested();
  // A plot file brought its own capture window (ms): the axis shows it from now on.
  void Profile_Window_Loaded(float start, float end);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build_Tables();
  void Build_Menu();
  void Size_Gate_Table();
  void Set_Caption(const std::string& caption);
  void Graph1_MouseDown(const QPoint& global_pos);
  void Menu_Triggered(const QString& text);
  void Load_Plot();
  void Apply_Arrival_Scaling(int trace);
  void Initial_Markers();
  void Move_Gate_Edge(int line, double x, bool erase_old);
  void Request_Gate_Edge(int line, double x);
  void Show_Gate_Row(int gate);
  void Show_Gate_Row(int gate, float start, float stop);
  void Show_Marker_Headers();
  void Refresh_Readouts();
  void Line_Dragged(int line, double x);
  // What turns an offset from the capture origin into a time the x axis shows.
  float Pretrigger_Shown() const;

  PowProfile_Graph* Graph1_ = nullptr;
  QTableWidget* PowerVal_ = nullptr;
  QTableWidget* MarkerVal_ = nullptr;
  QLabel* Warning_Lbl_ = nullptr;
  QMenu* MenuPP_ = nullptr;
  bool loading_ = true;
  bool markers_placed_ = false;
  // A plot file was captured under the pre-trigger of its day, which the panel may
  // no longer hold: its own comes from the start of its time axis.
  std::optional<float> file_pretrigger_;
};

// The main window's "PowProfile" MDI window gets its view, filling its client.
PowProfile* Install_PowProfile(QMdiSubWindow* window);

// The window is shown in one of the three result-window slots.
bool Power_Profile_Shown();

// The sample file that follows `last_file` for the standard and rate in force, in
// the program folder: B_PP01.CSV .. B_PP05.CSV (DSSS) or G_PP01.CSV .. (OFDM).
std::string Next_Power_Profile_Sample(const std::string& last_file);

class TestSetupForm;

// The configuration panel's gate requests (gate times, redraw, "Gate Settings...")
// go to `view` for as long as both exist.
void Connect_PowProfile_To_Panel(PowProfile& view, TestSetupForm& panel);
