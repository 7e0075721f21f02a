/*
 * Turns an axis range into evenly spaced ticks, each with a pixel position, a value and a label,
 * and maps values to pixels and back. Y_Ticks and X_Ticks differ only in the label function they
 * pass to Linear_Ticks.
 */
#include "views/Axis_Ticks.h"

#include "views/Number_Format.h"

std::vector<Axis_Tick> Linear_Ticks(double value_at_start, double value_at_end, int divisions, double length,
                                    const std::function<std::string(double)>& label) {
  std::vector<Axis_Tick> ticks;
  // Zero or negative divisions return no ticks rather than dividing by zero.
  if (divisions <= 0) return ticks;
  ticks.reserve(static_cast<std::size_t>(divisions) + 1);
  for (int j = 0; j <= divisions; ++j) {
    // Each value is computed from j, not by repeated addition, so no error builds up. For example,
    // 20 to -60 in 4 divisions gives 20, 0, -20, -40, -60.
    const double value = value_at_start + j * (value_at_end - value_at_start) / divisions;
    ticks.push_back({j * length / divisions, value, label(value)});
  }
  return ticks;
}

std::vector<Axis_Tick> Y_Ticks(double y_max, double y_min, int divisions, double height, int decimals,
                               const std::string& separator) {
  // The label rounds the value halves to even, then formats it as a float in the shortest form.
  return Linear_Ticks(y_max, y_min, divisions, height, [&](double value) {
    return Number_Format::General(static_cast<float>(Number_Format::Round_Even(value, decimals)), separator);
  });
}

int Y_Divisions(double height, double label_height, int full_divisions, int reduced_divisions) {
  // With 10 full divisions, 15 px labels and a 150 px axis, 12 × 15 = 180 > 150, so the reduced
  // count is used.
  return (full_divisions + 2) * label_height > height ? reduced_divisions : full_divisions;
}

std::vector<Axis_Tick> X_Ticks(double x_start, double x_end, int divisions, double width, const std::string& pattern,
                               const std::string& separator) {
  return Linear_Ticks(x_start, x_end, divisions, width,
                      [&](double value) { return Number_Format::Format(value, pattern, separator); });
}

double Axis_Map::To_Px(double value) const {
  const double span = Value_At_End - Value_At_Start;
  // A zero span maps every value to 0 px, and To_Value below returns the start when the length is
  // zero, so neither divides by zero.
  return span == 0.0 ? 0.0 : (value - Value_At_Start) * Length / span;
}

double Axis_Map::To_Value(double px) const {
  return Length == 0.0 ? Value_At_Start : Value_At_Start + px * (Value_At_End - Value_At_Start) / Length;
}
