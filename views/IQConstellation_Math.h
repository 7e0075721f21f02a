#pragma once
// What the constellation window draws, worked out without a window: the signal in
// force (modulation, EVM limit, constellation energy, channel layout), the grid and
// tolerance rings of the ideal constellation, and for each point of the table where
// it lands and whether it fails its ring. IQConstellation and IQ_Graph only paint
// what these return.

#include "link/Trace_Tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace IQ_Math {

// Half the spacing of the ideal grid by modulation class (1 BPSK, 2 QPSK, 3 16-QAM,
// 4 64-QAM): the ideal coordinates are its odd multiples. 0 for any other class, so
// nothing computed from it can pass.
float IQ_Unit(std::int32_t modulation_class);

// Everything the drawing needs of the configuration, read once per redraw.
struct Signal {
  bool Dsss = false;
  bool Ht = false;                       // an 802.11n HT frame
  std::int32_t Rate_Code_In_Force = 0;   // N_Rate_Code for 802.11n non-HT, else Rate_Code
  std::int32_t MCS = 0;                  // HT only
  std::int32_t Modulation_Class = 2;
  std::int32_t Signal_Type = 0;          // layout row (Ofdm_Layout.h)
  std::int32_t Symbol_Step = 1;          // 2 when one symbol spans 128 bins
};
// The configuration in force (Test_Config) on the channel layout row `signal_type`.
Signal Signal_In_Force(std::int32_t signal_type);

// The standard's EVM limit as an amplitude ratio (m), and the mean power of the
// constellation on the odd-integer grid (K, 0 for the DSSS rates, which never use it).
float EVM_Limit(const Signal& signal);
float Constellation_Energy(const Signal& signal);

// The nearest odd whole number to x (halves to even), within +-limit; 0 for 0.
double Ideal_Odd(double x, double limit);

struct Point {
  double X = 0.0, Y = 0.0;
  bool operator==(const Point&) const = default;
};

// The grid of the constellation graph for the signal in force.
struct Grid {
  double Span = 1.5;                  // the graph shows -Span .. Span on both axes
  std::vector<double> Vertical;       // I positions of vertical grid lines
  std::vector<double> Horizontal;     // Q positions of horizontal grid lines
  std::vector<Point> Rings;           // centres of the tolerance rings
  double Ring_Radius = 0.0;           // 0 when the rings are switched off
  std::string Mod_Name;               // "BPSK", "QPSK", "16 QAM", "64 QAM" or empty
};
Grid Constellation_Grid(const Signal& signal, bool rings_shown);
// The error graph: -2m .. 2m, its two axes, one ring at the origin.
Grid Error_Grid(const Signal& signal, bool rings_shown);

enum class Dot_Colour { Blue, Red, Green };

struct Dot {
  Point At;
  Dot_Colour Colour = Dot_Colour::Blue;
  // The radius of a dot drawn as a filled circle, as a share of the graph's width.
  double Size_Factor = 0.00125;
  bool operator==(const Dot&) const = default;
};

// How the points are shown.
struct Display {
  bool Error_Mode = false;   // the error constellation instead of the constellation
  bool Rings_Shown = true;   // without rings nothing fails
};

// One OFDM symbol whose bin 0 is table index `first`: pilots green (constellation
// only), null bins skipped, data points blue or failing red. Indexes beyond the
// table are skipped.
void Ofdm_Symbol_Dots(const IQ_Constellation_Table& table, std::int32_t first, const Signal& signal,
                      const Display& display, std::vector<Dot>& dots);
// DSSS points `first` .. `last` (table indexes, clipped to the table).
void Dsss_Dots(const IQ_Constellation_Table& table, std::int32_t first, std::int32_t last, const Signal& signal,
               const Display& display, std::vector<Dot>& dots);

// The scroll bar's maximum: symbols (OFDM) or blocks of 64 points (DSSS); a last
// partial one counts, and an empty table gives 1.
std::int32_t Scroll_Maximum(std::int32_t point_count, const Signal& signal);

// What one scroll-bar position shows: its caption and its dots.
struct Selection {
  std::string Caption;
  std::vector<Dot> Dots;
};
// Position 0 shows nothing, k > 0 symbol k (OFDM) or points 64k - 63 .. 64k (DSSS).
Selection Select_Position(const IQ_Constellation_Table& table, std::int32_t position, const Signal& signal,
                          const Display& display);
// Every point of the table, with the "Symbol: All (...)" caption.
Selection Select_All(const IQ_Constellation_Table& table, const Signal& signal, const Display& display);

}  // namespace IQ_Math
