// Dragging the flatness limits, and the failure count of the sub-carrier under
// the pointer. Only while no test runs: a cycle redraws the window under the drag.

#include "views/Flatness.h"

#include "config/Globals.h"
#include "link/Link_State.h"
#include "views/Number_Format.h"
#include "views/Ofdm_Layout.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Any limit dragged past the axis stops at these ends: a pointer at -14 dB sets -10 dB, one at 7
// dB sets 5 dB.
constexpr float Lowest_Limit = -10.0f;
constexpr float Highest_Limit = 5.0f;

}  // namespace

// Only the stored limits in Test_Config are tested, never the dragged copy. The hit tolerance
// grows with the range: Flatness_Range 10 gives 0.4 dB, 50 gives 2 dB. The upper limit is tried
// first and matches at any x. A lower limit matches only over bins strictly between the first and
// last drawn bins, and only the limit of the region that bin's sub-carrier falls in.
frmFlatness::Limit frmFlatness::Candidate_At(double x, double y) const {
  const auto& limits = Test_Config.Flatness_Limits;
  const double tolerance = Flatness_Range / 25.0;
  if (std::abs(y - limits[0]) <= tolerance) return Limit::Upper;
  const Globals::Flatness_Layout& row = Flatness_Row(Shown_Signal_Type());
  // This rounds x to the nearest bin: x 12.4 gives floor(11.9) + 1 = 12, and x 12.6 gives
  // floor(12.1) + 1 = 13.
  const int c = static_cast<int>(std::floor(x - 0.5)) + 1;
  if (c <= row.First_Drawn_Bin || c >= row.Last_Drawn_Bin) return Limit::None;
  switch (Region_Of(row, Sub_Carrier_Of(c, row.FFT_Size))) {
    case Flatness_Region::Outer:
      return std::abs(y - limits[1]) <= tolerance ? Limit::Edge : Limit::None;
    case Flatness_Region::Centre:
      return std::abs(y - limits[2]) <= tolerance ? Limit::Centre : Limit::None;
    case Flatness_Region::None:
      break;
  }
  return Limit::None;
}

// The label is centred vertically on the point and clamped so it stays wholly inside the graph
// widget. std::max(0, ...) keeps each clamp range valid when the label is larger than the graph.
void frmFlatness::Show_Value(double x, double y, const QString& text) {
  lblvalue_->setText(text);
  lblvalue_->adjustSize();
  const QPointF at = Graph()->To_Widget(x, y);
  const int left = std::clamp(static_cast<int>(at.x()), 0, std::max(0, Graph()->width() - lblvalue_->width()));
  const int top = std::clamp(static_cast<int>(at.y()) - lblvalue_->height() / 2, 0,
                             std::max(0, Graph()->height() - lblvalue_->height()));
  lblvalue_->move(left, top);
  lblvalue_->show();
  lblvalue_->raise();
}

void frmFlatness::Graph_Mouse_Move(QMouseEvent* event) {
  if (!Run.Test_Idle) return;
  const QPointF user = Graph()->To_User(event->position());
  const double x = user.x(), y = user.y();

  // A drag exists only after a press over a candidate. Each move rounds y to one decimal, clamps
  // it, and writes it into dragged_limits_ only. The record stays untouched until release.
  if (dragged_limits_ && candidate_ != Limit::None) {
    const float value = std::clamp(static_cast<float>(Number_Format::Round_Even(y, 1)), Lowest_Limit, Highest_Limit);
    (*dragged_limits_)[static_cast<std::size_t>(candidate_)] = value;
    // The label sits one bin right of the pointer, at the limit's new level rather than the
    // pointer's.
    Show_Value(x + 1.0, value,
               QString::fromStdString(Number_Format::Format(value, "0.0", App.Decimal_Separator)) + "dB");
    redraw_graph();
    return;
  }

  // A failing sub-carrier under the pointer tells how often it failed.
  const int fft = Flatness_Row(Shown_Signal_Type()).FFT_Size;
  const int c = static_cast<int>(std::floor(x - 0.5)) + 1;
  const int sub_carrier = Sub_Carrier_Of(c, fft);
  // Sub-carrier -32 maps to slot 1 and 96 to slot 129. A sub-carrier outside that span fails the
  // bounds test below and shows nothing.
  const int slot = sub_carrier + 33;
  const float mean = At(Ofdm_Traces.Flatness_Mean, c);
  const double tolerance = Flatness_Range / 25.0;
  // The count shows only when the pointer lies within tolerance of the mean trace at that bin and
  // that sub-carrier failed at least once.
  if (std::abs(y - mean) <= tolerance && slot >= 1 && slot < Flatness_Fail_Size &&
      fail_counts_[static_cast<std::size_t>(slot)] > 0) {
    // The label opens away from the nearer edge so it stays over the plot. With FFT size 64, bins
    // below 33 put it to the right.
    const bool left_half = c < fft / 2 + 1;
    Show_Value(left_half ? c + 1.0 : c - 3.0, mean,
               QString("Ch. %1: %2").arg(sub_carrier).arg(fail_counts_[static_cast<std::size_t>(slot)]));
  } else {
    lblvalue_->hide();
  }

  // Between drags the candidate is recomputed on every move, so the press that follows grabs
  // whichever limit the cursor last showed as sizable.
  candidate_ = Candidate_At(x, y);
  if (candidate_ != Limit::None)
    Graph()->setCursor(Qt::SizeVerCursor);
  else
    Graph()->unsetCursor();
}

// A right press or a running test clears the candidate, so no drag can start. A left press over a
// candidate copies the current limits, which starts the drag.
void frmFlatness::Graph_Mouse_Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Run.Test_Idle) {
    candidate_ = Limit::None;
    return;
  }
  if (candidate_ == Limit::None) return;
  dragged_limits_ = Test_Config.Flatness_Limits;
}

// Limits_Edited is sent only when the drag changed something. The redraw then draws whatever the
// record holds after the listeners ran.
void frmFlatness::Graph_Mouse_Release(QMouseEvent*) {
  if (!dragged_limits_) return;
  const std::array<float, 3> limits = *dragged_limits_;
  dragged_limits_.reset();
  if (limits != Test_Config.Flatness_Limits) emit Limits_Edited(limits);
  redraw_graph();
  lblvalue_->hide();
}
