#include "views/PER_Cursors.h"

#include <algorithm>
#include <cmath>

namespace PER_Cursors {
namespace {

double Two_Decimals(double value) { return std::round(value * 100.0) / 100.0; }

double Last_Column(double width) { return std::max(0.0, width - 1.0); }

bool Upward(float start, float stop) { return start < stop; }

}  // namespace

double Search_Level_At(double x, double width, float start, float stop) {
  const double last = Last_Column(width);
  const double span = std::fabs(static_cast<double>(stop) - start);
  const double along = last > 0.0 ? std::clamp(x, 0.0, last) * span / last : 0.0;
  return Two_Decimals(Upward(start, stop) ? start + along : start - along);
}

double Search_X_Of(double level, double width, float start, float stop) {
  const double span = std::fabs(static_cast<double>(stop) - start);
  if (span <= 0.0) return 0.0;
  const double last = Last_Column(width);
  return std::clamp(std::fabs(level - start) * last / span, 0.0, last);
}

std::optional<double> Search_Value_At(const std::vector<QPointF>& points, double level, float start, float stop) {
  const bool upward = Upward(start, stop);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double at = points[i].x();
    const bool beyond = upward ? at > level : at < level;
    if (!beyond && at != static_cast<double>(stop)) continue;
    // The first point already lies beyond the cursor, or two points share one
    // level: nothing to interpolate between, so the readout stays blank rather
    // than show a stale or infinite value.
    if (i == 0) return std::nullopt;
    const QPointF& before = points[i - 1];
    const double width = std::fabs(at - before.x());
    if (width == 0.0) return std::nullopt;
    const double value = (points[i].y() - before.y()) / width * std::fabs(level - before.x()) + before.y();
    return Two_Decimals(value);
  }
  return std::nullopt;
}

int History_Slot_At(double x, double width, int capacity) {
  const double last = Last_Column(width);
  if (capacity < 1 || last <= 0.0) return 1;
  // A hair of tolerance: a cursor put back on a slot's own x must find that slot
  // again, not the one before it.
  const int slot = static_cast<int>(std::floor(x * capacity / last + 1e-9));
  return std::clamp(slot, 1, capacity);
}

double History_X_Of(int slot, double width, int capacity) {
  if (capacity < 1) return 0.0;
  return slot * Last_Column(width) / capacity;
}

std::optional<double> History_Value_At(const std::vector<QPointF>& points, int slot) {
  if (slot < 1 || static_cast<std::size_t>(slot) > points.size()) return std::nullopt;
  return Two_Decimals(points[static_cast<std::size_t>(slot - 1)].y());
}

}  // namespace PER_Cursors
