/*
 * Keeps a trace's points and applies the shared y-scaling rules. Store cuts input to Capacity, and
 * Data clamps Point_Count, so readers never get more points than the array holds. Apply_Scaling
 * picks limits by the trace's Mode, feeding a Rounded_Extent result to Auto_Top and Auto_Bottom.
 */
#include "views/Plot_Trace.h"

#include "views/Number_Format.h"

#include <algorithm>

std::span<const float> Plot_Trace::Data() const {
  // A negative Point_Count gives an empty span, and one above Capacity gives all Capacity points.
  const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(Point_Count, 0, Capacity));
  return {Points.data(), count};
}

void Plot_Trace::Store(std::span<const float> values) {
  const std::size_t count = std::min(values.size(), Capacity);
  std::copy_n(values.begin(), count, Points.begin());
  Point_Count = static_cast<std::int32_t>(count);
}

Data_Extent Rounded_Extent(std::span<const float> points) {
  if (points.empty()) return {};
  const auto [low, high] = std::minmax_element(points.begin(), points.end());
  // Max comes first to match the field order of Data_Extent.
  return {static_cast<float>(Number_Format::Round_Even(*high)), static_cast<float>(Number_Format::Round_Even(*low))};
}

float Auto_Top(float current_top, float data_max) {
  // Example: top 10 with data max 7 stays at 10, since 7 < 10 <= 12; with max 12 it becomes 17.
  return data_max < current_top && current_top <= data_max + 5.0f ? current_top : data_max + 5.0f;
}

float Auto_Bottom(float current_bottom, float data_min) {
  // Example: bottom -70 with data min -68 stays, since -73 <= -70 < -68; with min -80 it becomes
  // -85.
  return data_min - 5.0f <= current_bottom && current_bottom < data_min ? current_bottom : data_min - 5.0f;
}

void Apply_Scaling(Plot_Trace& trace, const Y_Limits_Rule& rule, Data_Extent extent) {
  switch (trace.Mode) {
    case Scaling_Mode::Default:
      trace.Y_Max = rule.Default_Max;
      trace.Y_Min = rule.Default_Min;
      break;
    case Scaling_Mode::Auto:
      trace.Y_Max = Auto_Top(trace.Y_Max, extent.Max);
      trace.Y_Min = Auto_Bottom(trace.Y_Min, extent.Min);
      break;
    case Scaling_Mode::Manual:
      break;
  }
}
