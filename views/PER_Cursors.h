#pragma once
// Where the receiver plots' cursors A and B stand and what they read, as free
// functions of the plot's data. Positions are px across the plot area, 0 at the
// centre of its first pixel column and `width` - 1 at the last, the columns the
// points themselves are drawn in, so a cursor on a point's level runs through it.

#include <QPointF>

#include <optional>
#include <vector>

namespace PER_Cursors {

// ---- Sensitivity search: x is the receive level from `start` (left) to `stop` ----

// The level under x, rounded to 2 decimals as the readout shows it.
double Search_Level_At(double x, double width, float start, float stop);
// Where a level stands (inverse of the above), clamped into the area.
double Search_X_Of(double level, double width, float start, float stop);
// The result at `level`, interpolated between the first stored point beyond it in
// the search's direction (or at its stop level) and the point before that one,
// rounded to 2 decimals. Nothing when no such pair brackets it: beyond the last
// measured level, before the first point, or a pair sharing one level.
std::optional<double> Search_Value_At(const std::vector<QPointF>& points, double level, float start, float stop);

// ---- Fixed-level history: slot i (1-based) of `capacity` ----

// The slot a cursor at x snaps to: the one at or left of it, never before slot 1.
int History_Slot_At(double x, double width, int capacity);
double History_X_Of(int slot, double width, int capacity);
// The entry of the slot when it holds one, rounded to 2 decimals; `values` oldest first.
std::optional<double> History_Value_At(const std::vector<QPointF>& points, int slot);

}  // namespace PER_Cursors
