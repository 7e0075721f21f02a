#pragma once
// The two EVM windows: frmEVMMeasChan ("EVM vs Sub-Carrier", the EVM of each
// sub-carrier over the packet's symbols) and EVMMeasurements ("EVM vs Symbol", the
// EVM of each symbol over its sub-carriers). Both draw the result arrays the trace
// readers fill (link/Trace_Tables.h) as a mean curve with a minimum-to-maximum bar
// at every position, scaled 0 .. 5, 10, 20 or 50 percent from their menu.

#include "link/Trace_Tables.h"
#include "views/Ofdm_Graph.h"
#include "views/Ofdm_View.h"

#include <cstdint>
#include <string>

class QLabel;

// The plots as pure functions of the arrays, for the windows and the tests.
// `with_data` false draws the empty grid.
Ofdm_Plot EVM_Chan_Plot(const Ofdm_Trace_Tables& tables, std::int16_t signal_type, float scale, bool with_data);
Ofdm_Plot EVM_Time_Plot(const Ofdm_Trace_Tables& tables, float scale);

// The y labels and grey lines both EVM windows put at every tenth of the scale.
void Add_Percent_Axis(Ofdm_Plot& plot, float scale);

// Both EVM windows: the scale entries of their menus set the top of the axis.
class EVM_Scaled_View : public Ofdm_View {
 public:
  std::string Last_Fake_File;
  // Simulation mode: the next sample of the window's family, drawn. False when no
  // sample could be shown, which ends the run.
  bool Load_Fake_Data();

 protected:
  using Ofdm_View::Ofdm_View;
  virtual float& Scale() = 0;
  void Menu_Triggered(const QString& text) override;
  virtual const char* Sample_Family() const = 0;
  virtual int Load_Sample(const std::string& path) = 0;
};

class frmEVMMeasChan : public EVM_Scaled_View {
  Q_OBJECT

 public:
  explicit frmEVMMeasChan(QWidget* parent = nullptr);

  float EVM_Chan_Scale = 20.0f;  // percent at the top of the axis

  void redraw_graph() override;
  void GetSigType();
  // Whether the arrays hold this cycle's EVM: an analysis without EVM empties the
  // graph rather than leave the last packet's curve standing as if it were new.
  void Set_Data_Valid(bool valid) { data_valid_ = valid; }
  bool Data_Valid() const { return data_valid_; }

  // 0 when the file was read, -1 otherwise (refused: the window's message).
  int Load_CSV(const std::string& path);
  bool Save_Plot_File(const std::string& path) const override;
  void Load_Plot_File(const std::string& path) override;

 protected:
  float& Scale() override { return EVM_Chan_Scale; }
  const char* Sample_Family() const override { return "G_EVMChan"; }
  int Load_Sample(const std::string& path) override { return Load_CSV(path); }

 private:
  bool data_valid_ = true;
};

class EVMMeasurements : public EVM_Scaled_View {
  Q_OBJECT

 public:
  explicit EVMMeasurements(QWidget* parent = nullptr);

  float EVM_Time_Scale = 20.0f;

  void redraw_graph() override;
  int Load_CSV(const std::string& path);
  bool Save_Plot_File(const std::string& path) const override;
  void Load_Plot_File(const std::string& path) override;

  QLabel* Symbol_Count_Label() const { return lblNumSymbols_; }

 protected:
  float& Scale() override { return EVM_Time_Scale; }
  const char* Sample_Family() const override { return "G_EVMTime"; }
  int Load_Sample(const std::string& path) override { return Load_CSV(path); }

 private:
  QLabel* lblNumSymbols_ = nullptr;
};
