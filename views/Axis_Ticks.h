#pragma once
// Where the grid lines of an axis go and what their labels say. Pure calculation;
// Graph_Widget draws the result.

#include <functional>
#include <string>
#include <vector>

struct Axis_Tick {
  double Position = 0.0;  // px from the start of the axis (top for y, left for x)
  double Value = 0.0;
  std::string Text;
  bool operator==(const Axis_Tick&) const = default;
};

// divisions + 1 ticks from `value_at_start` (position 0) to `value_at_end`
// (position `length`), evenly spaced. `label` turns a value into its text.
std::vector<Axis_Tick> Linear_Ticks(double value_at_start, double value_at_end, int divisions, double length,
                                    const std::function<std::string(double)>& label);

// A y axis from top to bottom: labels show the value rounded to `decimals`
// (halves to even) in the shortest general form with the user's separator.
std::vector<Axis_Tick> Y_Ticks(double y_max, double y_min, int divisions, double height, int decimals,
                               const std::string& separator);

// A y axis fits its full label set only when `full_divisions` + 2 labels of
// `label_height` stack inside `height`; otherwise it falls back to `reduced_divisions`.
int Y_Divisions(double height, double label_height, int full_divisions, int reduced_divisions);

// An x axis from left to right with labels in a display pattern ("#0.0#;;0").
std::vector<Axis_Tick> X_Ticks(double x_start, double x_end, int divisions, double width,
                               const std::string& pattern, const std::string& separator);

// Converting between an axis value and a pixel position across a plot area.
struct Axis_Map {
  double Value_At_Start = 0.0, Value_At_End = 1.0;
  double Length = 1.0;
  double To_Px(double value) const;
  double To_Value(double px) const;
};
