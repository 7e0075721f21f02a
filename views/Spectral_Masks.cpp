/*
 * Holds the emission-mask table and the calculations over it. Default_Mask_Table builds the five
 * DSSS entries from the default limits, plus three fixed ten-point entries. Mask_In_Force picks an
 * index from the configured signal, Calc_Mask_Power interpolates a level at one offset, and
 * Mask_Outline turns an entry into vertices for drawing. Every reader goes through Used, so a
 * Point_Count outside 0..Capacity is clamped before any point is read.
 */
#include "views/Spectral_Masks.h"

#include "config/Globals.h"

#include <algorithm>
#include <cmath>


std::vector<Mask_Entry::Point> Mask_Entry::Used() const {
  // A negative count yields no points; a count above 85 yields 85.
  const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(Point_Count, 0, Capacity));
  return {Points.begin(), Points.begin() + static_cast<std::ptrdiff_t>(count)};
}

namespace Spectral_Masks {
namespace {

Mask_Entry Entry_Of(std::initializer_list<Mask_Entry::Point> points, bool step) {
  Mask_Entry entry;
  // There is no capacity check here; the lists passed in this file hold five or ten points.
  for (const auto& point : points) entry.Points[static_cast<std::size_t>(entry.Point_Count++)] = point;
  entry.Step = step;
  return entry;
}

}  // namespace

Mask_Entry DSSS_Mask(float limit_1, float limit_2) {
  return Entry_Of({{-35.0f, limit_2}, {-22.0f, limit_1}, {-11.0f, 0.0f}, {11.0f, limit_1}, {22.0f, limit_2}}, true);
}

// An entry with too few points reads as limit 0.
float Limit_1_Of(const Mask_Entry& entry) { return entry.Point_Count > 1 ? entry.Points[1].Level_dBr : 0.0f; }
float Limit_2_Of(const Mask_Entry& entry) { return entry.Point_Count > 0 ? entry.Points[0].Level_dBr : 0.0f; }

std::array<Mask_Entry, Mask_Entries> Default_Mask_Table() {
  std::array<Mask_Entry, Mask_Entries> table{};
  for (int mask = First_DSSS_Mask; mask <= Last_DSSS_Mask; ++mask)
    table[static_cast<std::size_t>(mask)] = DSSS_Mask(Limit_1_Default, Limit_2_Default);
  // Entries 6 to 8 are joined masks; 8 spans ±65 MHz for the 40 MHz classes.
  table[6] = Entry_Of({{-35, -40}, {-30, -40}, {-20, -28}, {-11, -20}, {-9, 0},
                            {9, 0}, {11, -20}, {20, -28}, {30, -40}, {35, -40}}, false);
  table[7] = Entry_Of({{-35, -45}, {-30, -45}, {-20, -28}, {-11, -20}, {-9, 0},
                            {9, 0}, {11, -20}, {20, -28}, {30, -45}, {35, -45}}, false);
  table[8] = Entry_Of({{-65, -45}, {-60, -45}, {-40, -28}, {-21, -20}, {-19, 0},
                            {19, 0}, {21, -20}, {40, -28}, {60, -45}, {65, -45}}, false);
  return table;
}

void Setup_Spectrum_Masks() { Mask_Table = Default_Mask_Table(); }

int Mask_In_Force() {
  if (Globals::Is_DSSS_Signal()) {
    const int selected = Test_Config.Spectral_Mask_Selection;
    // Any other selection, including 0, falls back to entry 0, which holds no points.
    return selected >= First_DSSS_Mask && selected <= Last_DSSS_Mask ? selected : 0;
  }
  switch (Globals::N_Signal_Class()) {
    case 0:
    case 1: return 6;
    case 3: return 7;
    case 2:
    case 4: return 8;
    default: return 0;
  }
}

float Half_Span_MHz() {
  const int signal_class = Globals::N_Signal_Class();
  return signal_class == 2 || signal_class == 4 ? 65.0f : 35.0f;
}

float Calc_Mask_Power(const Mask_Entry& entry, float freq_mhz) {
  const auto points = entry.Used();
  // Neighbouring pairs are walked, and the first pair that brackets the frequency wins. For
  // example, in entry 6 at -25 MHz, between (-30, -40) and (-20, -28), the result is -40 + 12/10·5
  // = -34 dBr.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[i + 1];
    if (a.Freq_MHz <= freq_mhz && freq_mhz <= b.Freq_MHz) {
      // Two points at one frequency form a vertical edge; the first level is returned instead of
      // dividing by zero.
      if (b.Freq_MHz == a.Freq_MHz) return a.Level_dBr;
      return a.Level_dBr + (b.Level_dBr - a.Level_dBr) / (b.Freq_MHz - a.Freq_MHz) * (freq_mhz - a.Freq_MHz);
    }
  }
  // A frequency outside the points, or an entry with fewer than two points, gives 0.
  return 0.0f;
}

float Calc_Mask_Power(float freq_mhz) {
  return Calc_Mask_Power(Mask_Table[static_cast<std::size_t>(Mask_In_Force())], freq_mhz);
}

std::optional<std::vector<Outline_Point>> Mask_Outline(const Mask_Entry& entry, float reference, float half_span) {
  const auto points = entry.Used();
  std::size_t next = 0;
  while (next < points.size() && points[next].Freq_MHz < -half_span) ++next;
  // Points left of the axis are skipped and their levels never drawn; if no point is left inside
  // the axis, there is no outline.
  if (next >= points.size() || points[next].Freq_MHz > half_span) return std::nullopt;
  std::vector<Outline_Point> outline;
  // The outline begins at the left edge at the level of the first point inside the axis.
  float level = reference + points[next].Level_dBr;
  outline.push_back({-half_span, level});
  // There is one step per MHz: a half span of 35 gives 70 steps, with f running from -35 to 35.
  const int steps = static_cast<int>(std::lround(2.0f * half_span));
  for (int step = 0; step <= steps; ++step) {
    const float f = -half_span + static_cast<float>(step);
    // A step mask adds a vertex at each MHz at the held level before any change, so changes draw
    // as vertical jumps. A joined mask adds vertices only at its points, drawing sloped lines
    // between them.
    if (entry.Step) outline.push_back({f, level});
    // Mask points sit on whole MHz; a point between steps is taken at the next step.
    while (next < points.size() && points[next].Freq_MHz <= f + 1e-3f) {
      level = reference + points[next].Level_dBr;
      outline.push_back({f, level});
      ++next;
    }
  }
  return outline;
}

}  // namespace Spectral_Masks

// Masks drawn before the first settings request are the defaults.
std::array<Mask_Entry, Mask_Entries> Mask_Table = Spectral_Masks::Default_Mask_Table();
