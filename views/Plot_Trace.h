#pragma once
// One trace of a graph with its y-scaling state, and the scaling rules every graph
// view shares. The rules are free functions so they can be checked without a window.

#include <array>
#include <cstdint>
#include <span>

enum class Scaling_Mode : std::int32_t { Default = 1, Auto = 2, Manual = 3 };

struct Plot_Trace {
  static constexpr std::size_t Capacity = 3404;
  static constexpr std::size_t History_Size = 18;

  bool Valid = false;  // holds data to draw
  std::array<float, Capacity> Points{};
  std::int32_t Point_Count = 0;
  float X_Start = 0.0f, X_End = 0.0f;
  float X_Span = 0.0f;
  float Y_Min = 0.0f, Y_Max = 0.0f;
  float Y_Range = 0.0f;  // as last drawn
  std::array<float, History_Size> History{};
  std::int32_t History_Index = 0;
  Scaling_Mode Mode = Scaling_Mode::Default;

  // The points in use (never more than Capacity).
  std::span<const float> Data() const;
  // Stores `values` (cut to Capacity) as the points in use; Valid is left alone.
  void Store(std::span<const float> values);
};

// The default pair and the manual range of one graph, in its y unit.
struct Y_Limits_Rule {
  float Default_Max = 0.0f, Default_Min = 0.0f;
  float Manual_Lo = 0.0f, Manual_Hi = 0.0f;  // what the limit dialog accepts
};

inline constexpr Y_Limits_Rule Power_Profile_Limits{20.0f, -60.0f, -110.0f, 50.0f};
inline constexpr Y_Limits_Rule Spectral_Limits{0.0f, -100.0f, -120.0f, 50.0f};
inline constexpr Y_Limits_Rule CCDF_Limits{100.0f, 0.0f, 0.0f, 100.0f};

// Largest and smallest point, each rounded to a whole number with halves to even;
// {0, 0} for no points.
struct Data_Extent {
  float Max = 0.0f, Min = 0.0f;
};
Data_Extent Rounded_Extent(std::span<const float> points);

// The auto rule for one limit: the top stays while it lies in (max, max + 5],
// otherwise it becomes max + 5; the bottom stays while it lies in [min - 5, min),
// otherwise it becomes min - 5. Keeps the axis still while new data wander a little.
float Auto_Top(float current_top, float data_max);
float Auto_Bottom(float current_bottom, float data_min);

// Sets the trace's limits for its stored Mode: Default takes the rule's pair, Auto
// applies the auto rule to `extent` (the data of the graph's first trace), Manual
// keeps what Set_Scaling stored.
void Apply_Scaling(Plot_Trace& trace, const Y_Limits_Rule& rule, Data_Extent extent);
