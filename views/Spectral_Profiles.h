#pragma once
// The spectral profiles window: the transmit spectrum inside gate 1 or gate 2 of
// the power profile, on the two tabs of a Two_Gate_View, with the emission mask in
// force placed at the measured peak, markers A and B with their readouts, and the
// mask-segment results or one of the other spectral results (power spectral
// density, occupied bandwidth, carrier suppression) under each graph.
//
// Split by concern: Spectral_Profiles.cpp (window, tables, drawing, scaling),
// Spectral_Files.cpp (instrument data, plot files), Spectral_Masks.cpp (the mask
// table), Mask_Edit.cpp (the DSSS mask editor).

#include "config/Graph_Requests.h"
#include "views/Spectral_Masks.h"
#include "views/Two_Gate_View.h"
#include "views/YAxisSettings.h"

#include <QPointF>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMdiSubWindow;

// Per gate, the spectral result texts the transmitter cycle fills; "-" when blank.
struct Spectral_Result_Texts {
  static constexpr std::size_t Segments = 8;  // L4, L3, L2, L1, U1, U2, U3, U4
  std::string PSD = "-", Occupied_Bandwidth = "-", Carrier_Suppression = "-", Mask_Result = "-";
  std::array<std::string, Segments> Segment_Power{"-", "-", "-", "-", "-", "-", "-", "-"};
  std::array<std::string, Segments> Segment_Freq{"-", "-", "-", "-", "-", "-", "-", "-"};
};

// The verdict as shown: "TRUE"/"PASS" -> "PASS", "FALSE"/"FAIL" -> "FAIL", else "INV".
std::string Mask_Verdict(const std::string& result);

class Spectral_Profiles : public Two_Gate_View {
  Q_OBJECT

 public:
  static constexpr int Ring_Slots = 5;

  explicit Spectral_Profiles(QWidget* parent = nullptr);
  ~Spectral_Profiles() override;

  std::array<Spectral_Result_Texts, 2> Spectral_Results;  // gate 1, gate 2
  // Per graph, which Peak_Ring slots (the trace's History 0..4) hold a peak.
  std::array<std::array<bool, Ring_Slots>, 2> Peak_Used{};

  // ---- Data ----
  int Load_GPIB_Data(int graph, const std::vector<float>& values, int count);
  int Load_CSV(const std::string& path, const std::string& file_name, int graph) override;
  bool Save_Plot_File(const std::string& path, int graph) const override;

  // ---- Drawing ----
  void Draw_Basic_Graph(int graph) override;
  void Update_Graph(int graph) override;
  // Both graphs, the hidden one first.
  void Redraw_Both();

  // ---- Scaling (graph 1 gate 1, graph 0 gate 2) ----
  void Change_Scaling(int graph, Scaling_Mode mode);
  void Set_Scaling(int graph, const std::string& max_text, const std::string& min_text);
  void Get_Scaling(int graph, std::string& max_text, std::string& min_text);
  Scalable_Graph& Scaling_Of(int graph);

  // ---- Markers ----
  void Move_Spectral_Marker(int graph, int line, double x) { Move_Marker(graph, line, x); }

  // The mask editor, not modal; one at a time.
  void Open_Mask_Edit();

  // The reference the mask is placed at: the highest peak of ring slots 0 and 1
  // that hold one, -1000 when neither does.
  float Mask_Reference(int graph) const;

  // Window parts, for the tests.
  QTableWidget* CSupVal(int graph) const { return csup_[graph == 0 ? 0 : 1]; }
  QTableWidget* MS_Res(int graph) const { return ms_res_[graph == 0 ? 0 : 1]; }
  QWidget* Mask_Editor() const;

 signals:
  // The mask editor's OK.
  void Masks_Requested(const Graph_Requests::DSSS_Mask_Edit& edit);

 protected:
  double Marker_Value(int graph, double x) const override;
  double Marker_X(int graph, double value) const override;
  void Refresh_Readouts(int graph) override;
  void Menu_Entry(int graph, const QString& text) override;
  std::string Sample_Family(int graph) const override;
  bool Spectral() const override { return true; }
  void Simulate_Results(int graph) override { Simulate_Spectral_Results(graph); }

 private:
  class Graph_Scaling;
  void Simulate_Spectral_Results(int graph);
  void Build_Result_Tables(int graph);
  void Show_Results(int graph);
  void Fit_Result_Tables(int graph);
  void Paint(int graph, QPainter& painter);
  void Put_Peak(int graph, float peak);
  void Apply_Arrival_Scaling(Plot_Trace& trace, float max, float min);

  std::array<QTableWidget*, 2> csup_{};
  std::array<QTableWidget*, 2> ms_res_{};
  // Column widths in twips for the measurement in force (0 hides a column).
  std::array<std::array<int, 3>, 2> csup_widths_{};
  std::array<std::array<int, 9>, 2> segment_widths_{};
  // What the data pass draws: the trace, and the mask outline (px, plot area).
  std::array<bool, 2> draw_trace_{};
  std::array<std::vector<QPointF>, 2> mask_outline_;
  std::array<std::unique_ptr<Graph_Scaling>, 2> scaling_;
  QPointer<QWidget> mask_edit_;
};

// The main window's "Spectral_Profiles" MDI window gets its view, filling its client.
Spectral_Profiles* Install_Spectral_Profiles(QMdiSubWindow* window);

class TestSetupForm;

// The configuration panel's and the settings read-back's spectral requests (mask
// table, redraw of both graphs) go to `view` for as long as both exist.
void Connect_Spectral_To_Panel(Spectral_Profiles& view, TestSetupForm& panel);
