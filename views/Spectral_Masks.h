#pragma once
// The spectral emission masks: the table of the five selectable DSSS masks and the
// three fixed OFDM/HT masks, which one is in force for the configured signal, the
// mask level at a frequency, and the outline drawn over a spectrum. Pure data and
// calculation; the spectral view draws what this gives.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct Mask_Entry {
  static constexpr std::size_t Capacity = 85;
  struct Point {
    float Freq_MHz = 0.0f;  // from this offset on ...
    float Level_dBr = 0.0f;  // ... the limit is this level
  };
  std::array<Point, Capacity> Points{};
  std::int32_t Point_Count = 0;
  // A step mask holds its level up to the next point; otherwise points are joined.
  bool Step = false;
  std::vector<Point> Used() const;
};

// Entry 0 holds no mask; 1..5 the DSSS masks (1 fixed), 6 OFDM 20 MHz, 7 HT 20 MHz,
// 8 HT 40 MHz. Process-wide, rebuilt on every full settings request.
constexpr std::size_t Mask_Entries = 9;
extern std::array<Mask_Entry, Mask_Entries> Mask_Table;

namespace Spectral_Masks {

constexpr int First_DSSS_Mask = 1, Last_DSSS_Mask = 5;
// The fixed inner limit of a DSSS mask and where its two settable limits start.
constexpr float Limit_1_Default = -30.0f, Limit_2_Default = -50.0f, Limit_2_Lowest = -50.0f;

std::array<Mask_Entry, Mask_Entries> Default_Mask_Table();
// Fills Mask_Table with the defaults.
void Setup_Spectrum_Masks();

// A DSSS mask from its two limits: (-35, L2) (-22, L1) (-11, 0) (11, L1) (22, L2), stepped.
Mask_Entry DSSS_Mask(float limit_1, float limit_2);
// Limit 1 (11..22 MHz) and Limit 2 (22..35 MHz) of a DSSS entry.
float Limit_1_Of(const Mask_Entry& entry);
float Limit_2_Of(const Mask_Entry& entry);

// The entry in force for the configured signal: the selected DSSS mask for a DSSS
// signal, else by 802.11n signal class (0, 1 -> 6; 3 -> 7; 2, 4 -> 8; others 0).
int Mask_In_Force();
// Half the frequency axis in MHz: 65 for 40 MHz signal classes (2, 4), else 35.
float Half_Span_MHz();

// The mask level in dBr at `freq_mhz`, interpolated linearly between neighbouring
// points (step masks too); 0 outside the mask.
float Calc_Mask_Power(const Mask_Entry& entry, float freq_mhz);
float Calc_Mask_Power(float freq_mhz);

// The mask's outline over an axis of +-`half_span` MHz, placed at `reference` dBm:
// vertices in (MHz, dBm), walked in 1 MHz steps from the left edge. nullopt when no
// mask point lies inside the axis ("Invalid mask data").
struct Outline_Point {
  float Freq_MHz = 0.0f;
  float Level_dBm = 0.0f;
};
std::optional<std::vector<Outline_Point>> Mask_Outline(const Mask_Entry& entry, float reference, float half_span);

}  // namespace Spectral_Masks
