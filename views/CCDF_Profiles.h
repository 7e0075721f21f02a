#pragma once
// The CCDF window: the complementary cumulative distribution of the burst's power
// inside gate 1 or gate 2 (the percentage of samples whose power exceeds the
// average by at least x dB, on a logarithmic axis), on the two tabs of a
// Two_Gate_View, with markers A and B and their readouts, and the power
// distribution at the CCDF percentage the user sets in CCDF_Setup.

#include "views/Two_Gate_View.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QMdiSubWindow;
class QPushButton;

// The y axis: log10 of a percentage, -4.9995 for none (or less) at all.
double CCDF_Log(double percent);

// Where point `index` of value `percent` is drawn, as a log: a zero after the
// first point stands just under the lowest line the axis shows (0.0001 %).
double CCDF_Plot_Log(std::size_t index, float percent);

// The decade lines of a log axis from `y_max` down to `y_min` across `height` px:
// at most 11, labelled with the decade's percentage rounded to 2 decimals.
std::vector<Axis_Tick> CCDF_Y_Ticks(double y_max, double y_min, double height, const std::string& separator);

// The x value in a saved file: i x (12 / n) in single precision, rounded to 0.1.
double CCDF_File_X(int index, int count);

class CCDF_Profiles : public Two_Gate_View {
  Q_OBJECT

 public:
  explicit CCDF_Profiles(QWidget* parent = nullptr);
  ~CCDF_Profiles() override;

  // Per gate (gate 1, gate 2), the power distribution at the CCDF percentage; "-" blank.
  std::array<std::string, 2> Power_Distribution{"-", "-"};

  int Load_GPIB_Data(int graph, const std::vector<float>& values, int count);
  int Load_CSV(const std::string& path, const std::string& file_name, int graph) override;
  bool Save_Plot_File(const std::string& path, int graph) const override;
  void Draw_Basic_Graph(int graph) override;
  void Update_Graph(int graph) override;
  void Blank_Numeric_Results(int graph) override;

  // The CCDF percentage dialog, modal.
  void Open_CCDF_Setup();

  QTableWidget* CSupVal(int graph) const { return csup_[graph == 0 ? 0 : 1]; }

 signals:
  // The user set a CCDF percentage in the dialog.
  void CCDF_Percentage_Requested(float percentage);

 protected:
  double Marker_Value(int graph, double x) const override;
  double Marker_X(int graph, double value) const override;
  void Refresh_Readouts(int graph) override;
  void Menu_Entry(int graph, const QString& text) override;
  void Prepare_Menu(int graph) override;
  void After_Load_Plot(int graph) override;
  std::string Sample_Family(int graph) const override { return graph == 1 ? "G_G1CCDF" : "G_G2CCDF"; }
  bool Spectral() const override { return false; }
  // The power distribution is the instrument's own result: a sample has none.
  void Simulate_Results(int graph) override { Blank_Numeric_Results(graph); }

 private:
  void Paint(int graph, QPainter& painter);

  std::array<QTableWidget*, 2> csup_{};
  std::array<bool, 2> draw_trace_{};
};

// The CCDF percentage dialog ("CCDF setup").
class CCDF_Setup : public QDialog {
  Q_OBJECT

 public:
  explicit CCDF_Setup(QWidget* parent = nullptr);
  // OK: a number from 0 to 100 is requested and the dialog closes; a number outside
  // that range leaves it open; anything else is refused with a message.
  void cmdOK_Click();

 signals:
  void Percentage_Requested(float percentage);

 private:
  QLineEdit* CCDF_Percentage_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};

// The main window's "CCDF_Profiles" MDI window gets its view, filling its client.
CCDF_Profiles* Install_CCDF_Profiles(QMdiSubWindow* window);
