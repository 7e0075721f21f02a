// Markers A and B: placing them, their readouts and the marker dialog; the
// conversions between times and positions on the graph.

#include "views/PowProfile.h"

#include "config/Globals.h"
#include "link/Misc.h"
#include "views/Drag_Lines.h"
#include "views/Number_Format.h"
#include "views/PowProfile_Graph.h"
#include "views/Readout_Grid.h"
#include "views/Twips.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {

// Fewer than two points count as 401, so the pixel step width / (n - 1) never divides by zero.
int Points_Drawn(const Plot_Trace& trace) { return trace.Point_Count > 1 ? trace.Point_Count : 401; }

// A trace with no span yet, such as before any load, uses the width of the panel's view window.
float Span_Of(const Plot_Trace& trace) {
  if (trace.X_Span != 0.0f) return trace.X_Span;
  return Test_Config.Profile_View_End - Test_Config.Profile_View_Start;
}

std::string Two_Decimals(double value) { return Number_Format::Format(value, "0.00", App.Decimal_Separator); }

}  // namespace

// A plot file's own pre-trigger wins while that file is shown; otherwise the panel's
// Capture_Pretrigger applies. Tables and the marker dialog add it to every offset.
float PowProfile::Pretrigger_Shown() const { return file_pretrigger_.value_or(Test_Config.Capture_Pretrigger); }

double PowProfile::Area_Width() const { return Graph1_->Plot_Area().width(); }

// The offset becomes a point index, (offset - Profile_Start) / (span / n), and then pixels at
// width / (n - 1) per point. A 4 ms span over 400 points in a 399 px area turns 1.0 ms into point
// 100 and x 100.
double PowProfile::X_Of_Time(float offset) const {
  const int n = Points_Drawn(Traces[0]);
  const double per_point = Span_Of(Traces[0]) / static_cast<double>(n);
  // A zero span puts every time at x 0.
  if (per_point == 0.0) return 0.0;
  return (offset - Test_Config.Profile_Start) / per_point * (Area_Width() / (n - 1));
}

// This is the inverse of X_Of_Time: x / step points at span / n ms each, so x 100 gives 1.0 ms in
// the example above.
float PowProfile::Time_Of_X(double x) const {
  const int n = Points_Drawn(Traces[0]);
  const double step = Area_Width() / (n - 1);
  // An area with no width maps every x to Profile_Start.
  if (step <= 0.0) return Test_Config.Profile_Start;
  return static_cast<float>(Test_Config.Profile_Start + (x / step) * (Span_Of(Traces[0]) / n));
}

// The nearest point wins, ties rounding to even, clamped to the stored points; an empty trace
// gives 0.
int PowProfile::Point_At(double x) const {
  const int n = Points_Drawn(Traces[0]);
  const double step = Area_Width() / (n - 1);
  if (step <= 0.0) return 0;
  const int index = static_cast<int>(Number_Format::Round_Even(x / step));
  return std::clamp(index, 0, std::max(0, Traces[0].Point_Count - 1));
}

// k is the area width in 10-twip units: a 4000-twip area gives k 400, putting A at 1000 twips and
// B at 3000.
void PowProfile::Initial_Markers() {
  // A quarter and three quarters across, on a 10-twip raster.
  const double k = Number_Format::Round_Even(Twips::From_Px(Area_Width()) / 10.0);
  Move_Marker_A(Twips::To_Px(10.0 * Number_Format::Round_Even(k / 4.0)));
  Move_Marker_B(Twips::To_Px(10.0 * Number_Format::Round_Even(3.0 * k / 4.0)));
  markers_placed_ = true;
}

// The line is clamped before its time is taken, so the stored time always matches a position on
// the plot. Both rows refresh because the differences depend on both markers.
void PowProfile::Move_Marker_A(double x) {
  x = Clamp_Drag_X(x, Area_Width());
  Graph1_->Move_Line(Marker_A, x);
  Marker_A_Time = Time_Of_X(x);
  Refresh_Readouts();
}

void PowProfile::Move_Marker_B(double x) {
  x = Clamp_Drag_X(x, Area_Width());
  Graph1_->Move_Line(Marker_B, x);
  Marker_B_Time = Time_Of_X(x);
  Refresh_Readouts();
}

void PowProfile::Update_Cursor1_From_Time(float time) { Move_Marker_A(X_Of_Time(time)); }
void PowProfile::Update_Cursor2_From_Time(float time) { Move_Marker_B(X_Of_Time(time)); }

// Lines are re-placed from the stored times without recomputing the times or the readouts. The
// marker lines are clamped to the area, but the gate edges are not, so they may stand outside it.
void PowProfile::Set_Markers_to_Time(bool move_gates) {
  Graph1_->Move_Line(Marker_A, Clamp_Drag_X(X_Of_Time(Marker_A_Time), Area_Width()));
  Graph1_->Move_Line(Marker_B, Clamp_Drag_X(X_Of_Time(Marker_B_Time), Area_Width()));
  if (move_gates) {
    const auto& config = Test_Config;
    Graph1_->Move_Line(G1_Start, X_Of_Time(config.Gate1_Start));
    Graph1_->Move_Line(G1_Stop, X_Of_Time(config.Gate1_Stop));
    Graph1_->Move_Line(G2_Start, X_Of_Time(config.Gate2_Start));
    Graph1_->Move_Line(G2_Stop, X_Of_Time(config.Gate2_Stop));
  }
}

void PowProfile::Show_Marker_Headers() {
  const bool band = Test_Config.PP_Max_Min;
  MarkerVal_->item(0, 1)->setText("Time (ms)");
  MarkerVal_->item(0, 2)->setText(Readout_Grid::Difference_Sign() + "Time (ms)");
  MarkerVal_->item(0, 3)->setText(band ? "H Pwr (dBm)" : "Power (dBm)");
  MarkerVal_->item(0, 4)->setText(band ? "L Pwr (dBm)" : Readout_Grid::Difference_Sign() + "Power (dB)");
  // The power difference is one value for both markers; the low powers are one each.
  if (band == (MarkerVal_->rowSpan(1, 4) == 1)) return;
  MarkerVal_->clearSpans();
  MarkerVal_->setSpan(1, 2, 2, 1);
  if (!band) MarkerVal_->setSpan(1, 4, 2, 1);
  Layout_Parts();  // the other headers may need other widths
}

// One tenth of the span sets how many decimals the times keep, rounded half to even. The time
// cells are always written; the power cells only with data.
void PowProfile::Refresh_Readouts() {
  const float division = Span_Of(Traces[0]) / 10.0f;
  const std::string& separator = App.Decimal_Separator;
  const float pretrigger = Pretrigger_Shown();
  const double x_a = Graph1_->Lines()[Marker_A].X, x_b = Graph1_->Lines()[Marker_B].X;
  const int decimals = Misc::Decimals_For_Division(division);
  const double time_a = Number_Format::Round_Even(pretrigger + Time_Of_X(x_a), decimals);
  const double time_b = Number_Format::Round_Even(pretrigger + Time_Of_X(x_b), decimals);
  MarkerVal_->item(1, 1)->setText(QString::fromStdString(Number_Format::Readout(time_a, division, separator)));
  MarkerVal_->item(2, 1)->setText(QString::fromStdString(Number_Format::Readout(time_b, division, separator)));
  const QString difference = QString::fromStdString(Number_Format::Readout(std::fabs(time_b - time_a), division, separator));
  MarkerVal_->item(1, 2)->setText(difference);
  MarkerVal_->item(2, 2)->setText(difference);
  // Without data, the power cells keep their old texts.
  if (!Traces[0].Valid || Traces[0].Point_Count == 0) return;
  const auto high = Traces[0].Data();
  const int point_a = Point_At(x_a), point_b = Point_At(x_b);
  // Each marker reads trace 0's value at its nearest point; in band display that is the maximum.
  MarkerVal_->item(1, 3)->setText(QString::fromStdString(Two_Decimals(high[static_cast<std::size_t>(point_a)])));
  MarkerVal_->item(2, 3)->setText(QString::fromStdString(Two_Decimals(high[static_cast<std::size_t>(point_b)])));
  // A low power shows "-" when trace 1 is invalid or shorter than the point index.
  if (Test_Config.PP_Max_Min) {
    const auto low = Traces[1].Data();
    auto low_at = [&](int point) {
      return Traces[1].Valid && static_cast<std::size_t>(point) < low.size()
                 ? Two_Decimals(low[static_cast<std::size_t>(point)])
                 : std::string("-");
    };
    MarkerVal_->item(1, 4)->setText(QString::fromStdString(low_at(point_a)));
    MarkerVal_->item(2, 4)->setText(QString::fromStdString(low_at(point_b)));
    return;
  }
  // In mean display, both rows show the same |B - A| in dB.
  const QString power_difference = QString::fromStdString(
      Two_Decimals(std::fabs(static_cast<double>(high[static_cast<std::size_t>(point_b)]) -
                             high[static_cast<std::size_t>(point_a)])));
  MarkerVal_->item(1, 4)->setText(power_difference);
  MarkerVal_->item(2, 4)->setText(power_difference);
}

// The boxes show pre-trigger plus offset to three decimals. OK accepts, and closing the dialog
// cancels.
void PowProfile::MarkerVal_DblClick() {
  const std::string& separator = App.Decimal_Separator;
  const float pretrigger = Pretrigger_Shown();
  QDialog frmMarkers(window());
  frmMarkers.setObjectName("frmMarkers");
  frmMarkers.setWindowTitle("Marker Positions");
  auto* grid = new QGridLayout(&frmMarkers);
  QLineEdit* boxes[2];
  const char* names[] = {"MarkerA", "MarkerB"};
  const float times[] = {Marker_A_Time, Marker_B_Time};
  for (int i = 0; i < 2; ++i) {
    grid->addWidget(new QLabel(i == 0 ? "A" : "B", &frmMarkers), i, 0);
    boxes[i] = new QLineEdit(
        QString::fromStdString(Number_Format::Format(pretrigger + times[i], "#0.000", separator)), &frmMarkers);
    boxes[i]->setObjectName(names[i]);
    grid->addWidget(boxes[i], i, 1);
    grid->addWidget(new QLabel("ms", &frmMarkers), i, 2);
  }
  auto* ok = new QPushButton("OK", &frmMarkers);
  ok->setObjectName("cmdOk");
  ok->setDefault(true);
  grid->addWidget(ok, 2, 0, 1, 3);
  connect(ok, &QPushButton::clicked, &frmMarkers, &QDialog::accept);
  if (frmMarkers.exec() != QDialog::Accepted) return;
  // A box that does not hold a number leaves its marker where it was.
  for (int i = 0; i < 2; ++i) {
    const auto value = Number_Format::Parse(boxes[i]->text().toStdString(), separator);
    if (!value) continue;
    // The entry, less the pre-trigger and rounded to three decimals, becomes the offset: with
    // pre-trigger 0.1, an entry of 1.250 moves the marker to 1.15. The move clamps it to the plot
    // area.
    const auto time = static_cast<float>(Number_Format::Round_Even(*value - pretrigger, 3));
    i == 0 ? Update_Cursor1_From_Time(time) : Update_Cursor2_From_Time(time);
  }
}
