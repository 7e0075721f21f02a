/*
 * Builds the spectral flatness plot and runs its window. Flatness_Plot draws the mean as grey
 * curves, with a min-to-max bar at each drawn bin that is blue within the limits and red outside
 * them, and adds the upper limit line plus lower limits mirrored on both sides. The window takes
 * the layout from a loaded file's signal type until instrument data arrives, and limits being
 * dragged override the configured ones. It also shows a PASS/FAIL label inside the top-right
 * corner of the plot area.
 */
#include "views/Flatness.h"

#include "config/Globals.h"
#include "link/Link_State.h"
#include "views/Number_Format.h"
#include "views/Ofdm_Layout.h"
#include "views/Twips.h"

#include <QLabel>
#include <QMenu>

#include <cmath>
#include <cstdlib>

namespace {

const QColor Curve_Grey{50, 50, 50};
const QColor Pass_Colour{0, 0, 255};
const QColor Fail_Colour{255, 0, 0};

constexpr std::array<std::pair<const char*, int>, 4> Range_Entries{
    {{"2 dB Range", 2}, {"10 dB Range", 10}, {"20 dB Range", 20}, {"50 dB Range", 50}}};

}  // namespace

// The 2 dB range spans 1 to -1; the others start at 4, so the 10 dB range runs from 4 to -6.
double Flatness_Top(int range) { return range == 2 ? 1.0 : 4.0; }

// Uses the sub-carrier's magnitude, so both sides share one rule; Outer is tested first.
Flatness_Region Region_Of(const Globals::Flatness_Layout& row, int sub_carrier) {
  const int k = std::abs(sub_carrier);
  if (k >= row.View_A && k <= row.Outermost_Sub_Carrier) return Flatness_Region::Outer;
  if (k >= row.View_D && k <= row.Centre_Edge) return Flatness_Region::Centre;
  return Flatness_Region::None;
}

// The vector is indexed by array index up to FFT_Size + 1. Index 0, and bins outside both regions,
// keep a lower limit of 0.
std::vector<float> Lower_Limits(const Globals::Flatness_Layout& row, const std::array<float, 3>& limits) {
  std::vector<float> lower(static_cast<std::size_t>(row.FFT_Size) + 2, 0.0f);
  for (std::size_t j = 1; j < lower.size(); ++j) {
    switch (Region_Of(row, Sub_Carrier_Of(static_cast<int>(j), row.FFT_Size))) {
      case Flatness_Region::Outer:
        lower[j] = limits[1];
        break;
      case Flatness_Region::Centre:
        lower[j] = limits[2];
        break;
      case Flatness_Region::None:
        break;
    }
  }
  return lower;
}

Ofdm_Plot Flatness_Plot(const Ofdm_Trace_Tables& t, const Flatness_Plot_Options& o) {
  const Globals::Flatness_Layout& row = Flatness_Row(o.Signal_Type);
  const int fft = row.FFT_Size;
  const double top = Flatness_Top(o.Range), range = o.Range;
  Ofdm_Plot plot;
  plot.Frame = {static_cast<double>(row.First_Drawn_Bin), static_cast<double>(row.Drawn_Bin_Count), top, range};

  // The 2 dB range is too fine for whole-dB lines.
  const long step = std::lround(range / 10.0);
  if (step > 0)
    for (long y = 0; y <= o.Range; y += step) plot.Grid_Y.push_back(top - static_cast<double>(y));
  // Eleven labels at tenths of the range; for example, range 20 gives 4.0, 2.0 … -16.0.
  for (int i = 0; i <= 10; ++i) {
    const double value = top - i * range / 10.0;
    plot.Y_Labels.push_back({value, Number_Format::Format(value, "#0.0", App.Decimal_Separator)});
  }
  for (int mark : row.Axis_Marks)
    plot.X_Labels.push_back({static_cast<double>(Array_Index(mark, fft)), std::to_string(mark)});

  plot.Curve_Colour = Curve_Grey;
  const auto curve = [&](int from, int to) {
    std::vector<QPointF> points;
    for (int j = from; j <= to; ++j) points.emplace_back(j, At(t.Flatness_Mean, j));
    plot.Curves.push_back(std::move(points));
  };
  // With sub-carrier 0 shown, the mean is one curve. Otherwise it splits at View_F and View_G - 1,
  // leaving a gap at the centre.
  if (o.Sub_Carrier_0) {
    curve(row.View_E - 1, row.View_H);
  } else {
    curve(row.View_E - 1, row.View_F);
    curve(row.View_G - 1, row.View_H);
  }

  const std::vector<float> lower = Lower_Limits(row, o.Limits);
  const double radius_scale = fft == 128 ? 2.0 : 1.0;
  const int centre = fft / 2 + 1;
  // Only bins strictly inside the drawn span get marks, and the centre index fft / 2 + 1 is
  // skipped unless sub-carrier 0 is shown.
  for (int j = row.First_Drawn_Bin + 1; j <= row.Last_Drawn_Bin - 1; ++j) {
    if (j == centre && !o.Sub_Carrier_0) continue;
    const float high = At(t.Flatness_High, j), low = At(t.Flatness_Low, j);
    // A bin fails when its high is above limits[0] or its low is below its own lower limit.
    // Failing circles are drawn 1.5 times larger, and every radius doubles for a 128-point FFT.
    const bool fails = high > o.Limits[0] || low < lower[static_cast<std::size_t>(j)];
    const QColor& colour = fails ? Fail_Colour : Pass_Colour;
    plot.Marks.push_back({static_cast<double>(j), At(t.Flatness_Mean, j), low, high, colour, colour,
                          (fails ? 0.15 : 0.1) * radius_scale});
  }

  plot.Limits.push_back({row.First_Drawn_Bin + 1.0, row.Last_Drawn_Bin - 1.0, o.Limits[0]});
  // side * inner mirrors each lower limit segment onto the negative and positive sub-carriers.
  for (int side : {-1, 1}) {
    const auto from_to = [&](int inner, int outer, float y) {
      plot.Limits.push_back({static_cast<double>(Array_Index(side * inner, fft)),
                             static_cast<double>(Array_Index(side * outer, fft)), y});
    };
    from_to(row.View_A, row.Outermost_Sub_Carrier, o.Limits[1]);
    from_to(row.View_D, row.Centre_Edge, o.Limits[2]);
  }
  return plot;
}

// ---- Window ---------------------------------------------------------------------

frmFlatness::frmFlatness(QWidget* parent) : Ofdm_View(parent, Graph_Menu_Kind::menuFlatness, "frmFlatness", 200, 200) {
  Lblpassfail_ = new QLabel(Graph());
  Lblpassfail_->setObjectName("Lblpassfail");
  QFont bold = Lblpassfail_->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.5);
  Lblpassfail_->setFont(bold);
  // No verdict before the first measurement: a PASS with nothing measured would
  // read as a result.
  Lblpassfail_->hide();

  lblvalue_ = new QLabel(Graph());
  lblvalue_->setObjectName("lblvalue");
  lblvalue_->setAutoFillBackground(true);
  lblvalue_->hide();

  Graph()->Mouse_Move = [this](QMouseEvent* event) { Graph_Mouse_Move(event); };
  Graph()->Mouse_Press = [this](QMouseEvent* event) { Graph_Mouse_Press(event); };
  Graph()->Mouse_Release = [this](QMouseEvent* event) { Graph_Mouse_Release(event); };
  Finish_Loading();
}

frmFlatness::~frmFlatness() = default;

// A loaded file's signal type takes precedence until Instrument_Data_Arrived clears it.
std::int16_t frmFlatness::Shown_Signal_Type() const { return file_signal_type_.value_or(Ofdm_Views.Signal_Type); }

bool frmFlatness::Sub_Carrier_0_Shown() const {
  const QAction* entry = Menu_Action(Menu(), "Display Sub-Carrier 0");
  return entry && entry->isChecked();
}

void frmFlatness::redraw_graph() {
  // The live signal type is refreshed only when no file has fixed it.
  if (!file_signal_type_) GetSigType();
  Flatness_Plot_Options options;
  options.Signal_Type = Shown_Signal_Type();
  options.Range = Flatness_Range;
  options.Limits = Shown_Limits();
  options.Sub_Carrier_0 = Sub_Carrier_0_Shown();
  Graph()->Draw(Flatness_Plot(Ofdm_Traces, options));
  Place_Verdict();
}

void frmFlatness::Instrument_Data_Arrived() { file_signal_type_.reset(); }

void frmFlatness::Menu_Triggered(const QString& text) {
  if (Choose<int>(text, Range_Entries, Flatness_Range)) return redraw_graph();
  // The entry checks and unchecks itself.
  if (text == "Display Sub-Carrier 0") return redraw_graph();
  if (text == "Reset Limits") return ResetFlatnessLimits();
  Ofdm_View::Menu_Triggered(text);
}

void frmFlatness::Show_Verdict(const Flatness_Verdict& verdict) {
  verdict_ = verdict;
  Lblpassfail_->setText(QString::fromStdString(verdict.Text));
  // Every cycle brings a verdict, mostly the same one: setting a style sheet restyles
  // the label even when it is unchanged.
  const QString style = verdict.Colour.empty() ? QString() : "color: " + QString::fromStdString(verdict.Colour) + ";";
  // With no colour, the style sheet is cleared and the label's default colour returns.
  if (Lblpassfail_->styleSheet() != style) Lblpassfail_->setStyleSheet(style);
  Lblpassfail_->setVisible(verdict.Visible && !verdict.Text.empty());
  Place_Verdict();
}

void frmFlatness::Set_Verdict(const Flatness_Verdict& verdict) {
  Show_Verdict(verdict);
  // Only Set_Verdict notifies Verdict_Changed; Show_Verdict updates the label alone.
  if (Verdict_Changed) Verdict_Changed(verdict);
}

void frmFlatness::Place_Verdict() {
  // Inside the area's top-right corner, where the limits leave the most room.
  Lblpassfail_->adjustSize();
  const QRect area = Graph()->Plot_Area();
  // A 100-twip inset from both the right and the top edges.
  const int inset = static_cast<int>(Twips::To_Px(100));
  Lblpassfail_->move(area.right() - inset - Lblpassfail_->width(), area.top() + inset);
}

const std::array<float, 3>& frmFlatness::Shown_Limits() const {
  // Limits being dragged, when present, are drawn instead of the configured ones.
  return dragged_limits_ ? *dragged_limits_ : Test_Config.Flatness_Limits;
}

void frmFlatness::ResetFlatnessLimits() {
  // Does nothing while a test runs. Otherwise it requests the default limits through Limits_Edited
  // rather than writing Test_Config, and the empty verdict hides the label.
  if (!Run.Test_Idle) return;
  emit Limits_Edited({2.0f, -4.0f, -2.0f});
  Set_Verdict({});
  redraw_graph();
}
