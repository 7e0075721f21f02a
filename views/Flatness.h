#pragma once
// The spectral flatness window frmFlatness: per sub-carrier the mean, maximum and
// minimum level relative to the band's average, against an upper limit and two
// lower limits (band edges, centre) that the user drags with the mouse; failing
// sub-carriers in red, the cycle's PASS/FAIL verdict, and the failure count of a
// failing sub-carrier under the pointer.
//
// Split by concern: Flatness.cpp (window, menu, plot), Flatness_Drag.cpp (limit
// dragging and the pointer readout), Flatness_Files.cpp (plot file).

#include "config/Globals.h"
#include "link/Trace_Tables.h"
#include "views/Ofdm_Graph.h"
#include "views/Ofdm_View.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QMouseEvent;

// Failures per sub-carrier, at sub-carrier + 33 (1..129; element 0 unused).
constexpr int Flatness_Fail_Size = 130;

// The PASS/FAIL text the transmitter cycle or a plot file gives.
struct Flatness_Verdict {
  std::string Text;
  std::string Colour;  // "#008000" or "#FF0000"; empty: the label's own
  bool Visible = false;
  bool operator==(const Flatness_Verdict&) const = default;
};

// The lower limit of every array index: band-edge limit over the outer region,
// centre limit over the centre region, 0 elsewhere. Indexed 0 .. FFT size + 1.
std::vector<float> Lower_Limits(const Globals::Flatness_Layout& row, const std::array<float, 3>& limits);

// The regions of one side, as sub-carrier magnitudes.
enum class Flatness_Region { None, Outer, Centre };
Flatness_Region Region_Of(const Globals::Flatness_Layout& row, int sub_carrier);

struct Flatness_Plot_Options {
  std::int16_t Signal_Type = 0;
  int Range = 10;                                   // dB: 2, 10, 20 or 50
  std::array<float, 3> Limits{2.0f, -4.0f, -2.0f};  // upper, band edges, centre
  bool Sub_Carrier_0 = false;
};
Ofdm_Plot Flatness_Plot(const Ofdm_Trace_Tables& tables, const Flatness_Plot_Options& options);
// The top of the y axis for a range.
double Flatness_Top(int range);

class frmFlatness : public Ofdm_View {
  Q_OBJECT

 public:
  explicit frmFlatness(QWidget* parent = nullptr);
  ~frmFlatness() override;

  int Flatness_Range = 10;  // dB

  void redraw_graph() override;
  // The cycle's own data arrived: the window follows the configuration's layout
  // again rather than the layout of a file loaded before.
  void Instrument_Data_Arrived();

  // The failure counts drawn and saved: the transmitter cycle's last, or a loaded file's.
  void Set_Fail_Counts(std::span<const std::int32_t, Flatness_Fail_Size> counts) {
    std::copy(counts.begin(), counts.end(), fail_counts_.begin());
  }
  std::span<const std::int32_t, Flatness_Fail_Size> Fail_Counts() const { return fail_counts_; }

  // Lblpassfail.
  void Show_Verdict(const Flatness_Verdict& verdict);
  const Flatness_Verdict& Verdict() const { return verdict_; }
  // Told when a file or Reset Limits changes the verdict, so the numeric page follows.
  std::function<void(const Flatness_Verdict&)> Verdict_Changed;

  // Limits back to 2, -4 and -2 dB (sent when connected); ignored during a test.
  void ResetFlatnessLimits();
  bool Sub_Carrier_0_Shown() const;

  // Reads a flatness plot file and draws it; false when refused or unreadable.
  bool Load_Data(const std::string& path);
  bool Save_Plot_File(const std::string& path) const override;
  void Load_Plot_File(const std::string& path) override { Load_Data(path); }

  // The signal type the window draws with.
  std::int16_t Shown_Signal_Type() const;
  QLabel* Verdict_Label() const { return Lblpassfail_; }
  QLabel* Value_Label() const { return lblvalue_; }

 signals:
  // The user set the limits (upper, band edges, centre; dB): a drag let go or Reset
  // Limits. They belong to the instrument; the window draws what the record holds.
  void Limits_Edited(const std::array<float, 3>& limits);
  // A plot file brought its own limits.
  void Limits_Loaded(const std::array<float, 3>& limits);

 protected:
  void Menu_Triggered(const QString& text) override;

 private:
  enum class Limit { None = -1, Upper = 0, Edge = 1, Centre = 2 };
  void Graph_Mouse_Move(QMouseEvent* event);
  void Graph_Mouse_Press(QMouseEvent* event);
  void Graph_Mouse_Release(QMouseEvent* event);
  Limit Candidate_At(double x, double y) const;
  void Show_Value(double x, double y, const QString& text);
  const std::array<float, 3>& Shown_Limits() const;
  void Place_Verdict();
  void Set_Verdict(const Flatness_Verdict& verdict);

  std::array<std::int32_t, Flatness_Fail_Size> fail_counts_{};
  Flatness_Verdict verdict_;
  std::optional<std::int16_t> file_signal_type_;
  QLabel* Lblpassfail_ = nullptr;
  QLabel* lblvalue_ = nullptr;
  Limit candidate_ = Limit::None;
  // The limits under the pointer while a drag lasts; the record keeps the old ones
  // until the drag is let go.
  std::optional<std::array<float, 3>> dragged_limits_;
};
