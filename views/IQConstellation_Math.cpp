/*
 * Turns the test configuration and the captured IQ table into what the constellation graph draws.
 * Signal_In_Force reads Test_Config once into a Signal. EVM_Limit, Constellation_Energy and
 * IQ_Unit derive from it the ring radius, the normalising energy and the grid unit, and both the
 * grid builders and the dot builders use those three. Ofdm_Symbol_Dots and Dsss_Dots place each
 * point and mark it failing or not, while Select_Position and Select_All choose which table
 * indexes feed them for a scroll position. Table indexes start at 1, and index 0 is never read.
 */
#include "views/IQConstellation_Math.h"

#include "config/Globals.h"
#include "views/Number_Format.h"
#include "views/Ofdm_Layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace IQ_Math {

namespace {

double Sign(double value) { return value > 0 ? 1.0 : value < 0 ? -1.0 : 0.0; }

// The error position and the ring check share one rounding: whole numbers, halves to even.
double Round_Whole(double value) { return Number_Format::Round_Even(value); }

// Spaces before the number are skipped. On a parse failure std::from_chars leaves value untouched,
// so a text without a leading number gives MCS 0.
std::int32_t Leading_Integer(const std::string& text) {
  std::int32_t value = 0;
  const char* begin = text.data();
  while (begin != text.data() + text.size() && *begin == ' ') ++begin;
  std::from_chars(begin, text.data() + text.size(), value);
  return value;
}

// A tolerance ring's verdict: an error that cannot be computed fails too.
bool Fails(double error, double limit, const Display& display) {
  // Written as !(error <= limit) so that a NaN error, which compares false, fails. Example: error
  // 0.30 against limit 0.35 passes. With the rings off, no point fails.
  return display.Rings_Shown && !(error <= limit);
}

Dot Make_Dot(Point at, bool fails) {
  // A failing dot is drawn larger (0.00175 of the width against 0.00125), so red points stand out.
  return fails ? Dot{at, Dot_Colour::Red, 0.00175} : Dot{at, Dot_Colour::Blue, 0.00125};
}

// Where the error display puts a point: its offset from the nearest whole multiple
// of the unit, so every ideal point lands on the origin.
Point Error_Position(double i, double q, double unit) {
  // The result is the ideal minus the actual position. Example: unit u and I = 3.2u give x = 3.2,
  // which rounds to 3, so X = -0.2u.
  const double x = i / unit, y = q / unit;
  return {unit * (Round_Whole(x) - x), unit * (Round_Whole(y) - y)};
}

// Odd multiples c of the unit from -limit to limit.
std::vector<double> Odd_Levels(int limit, double unit) {
  std::vector<double> levels;
  // Stepping by 2 from -limit reaches only odd values when limit is odd. Example: limit 3 gives
  // -3u, -u, u, 3u.
  for (int c = -limit; c <= limit; c += 2) levels.push_back(c * unit);
  return levels;
}

}  // namespace

// Each unit is 1/sqrt(K) for the K that Constellation_Energy gives the same modulation: 0.707 =
// 1/sqrt(2), 0.316 = 1/sqrt(10) and 0.154 = 1/sqrt(42).
float IQ_Unit(std::int32_t modulation_class) {
  switch (modulation_class) {
    case 1: return 1.0f;
    case 2: return static_cast<float>(std::sqrt(0.5));
    case 3: return static_cast<float>(std::sqrt(0.9) / 3.0);
    case 4: return static_cast<float>(std::sqrt(7.0 / 6.0) / 7.0);
    default: return 0.0f;
  }
}

Signal Signal_In_Force(std::int32_t signal_type) {
  const Test_Configuration& config = Test_Config;
  Signal signal;
  // The n signal class is read only when Std_Index is 3. Otherwise it is 0, so the frame is never
  // HT and Rate_Code is the one in force.
  const std::int32_t n_class = config.Std_Index == 3 ? Globals::N_Signal_Class() : 0;
  signal.Dsss = Globals::Is_DSSS_Signal();
  signal.Ht = n_class == 3 || n_class == 4;
  signal.Rate_Code_In_Force = n_class == 1 || n_class == 2 ? config.N_Rate_Code : config.Rate_Code;
  signal.MCS = signal.Ht ? Leading_Integer(config.N_MCS_Index) : 0;
  signal.Modulation_Class = config.Modulation_Class;
  signal.Signal_Type = signal_type;
  const std::string& type = config.N_PPDU_Type;
  // Symbol_Step 2 makes one OFDM symbol span 128 table points, both in Ofdm_Symbol_Dots' start
  // index and in the scroll maximum.
  const bool forty = config.Std_Index == 3 &&
                     ((config.N_PPDU_Format == "NONHT" && type == "40MHZD") ||
                      ((config.N_PPDU_Format == "HTMF" || config.N_PPDU_Format == "HTGF") &&
                       (type == "40MHZ" || type == "40MHZD")));
  signal.Symbol_Step = forty ? 2 : 1;
  return signal;
}

float EVM_Limit(const Signal& signal) {
  if (signal.Ht) {
    constexpr std::array<int, 8> By_MCS{-5, -10, -13, -16, -19, -22, -25, -28};
    // An MCS outside 0..7 falls back to -5 dB. Example: MCS 7 is -28 dB, and 10^(-28/20) is about
    // 0.040.
    const int db = signal.MCS >= 0 && signal.MCS < 8 ? By_MCS[static_cast<std::size_t>(signal.MCS)] : -5;
    return static_cast<float>(std::pow(10.0, db / 20.0));
  }
  // Rate codes 0..3 are the DSSS rates; 4..11 are 6 .. 54 Mbit/s at -5 .. -25 dB.
  constexpr std::array<double, 12> Exponent{0, 0, 0, 0, -0.25, -0.4, -0.5, -0.65, -0.8, -0.95, -1.1, -1.25};
  // The clamp keeps any rate code inside the table: a negative code reads as 0, which gives 0.35,
  // and a code above 11 reads as 11. Example: code 4 gives 10^-0.25, about 0.562, which is -5 dB.
  const auto code = static_cast<std::size_t>(std::clamp(signal.Rate_Code_In_Force, 0, 11));
  return code < 4 ? 0.35f : static_cast<float>(std::pow(10.0, Exponent[code]));
}

float Constellation_Energy(const Signal& signal) {
  if (signal.Ht) {
    switch (signal.MCS) {
      case 1: case 2: return 2.0f;
      case 3: case 4: return 10.0f;
      case 5: case 6: case 7: return 42.0f;
      default: return 1.0f;
    }
  }
  // Rate codes are paired onto the same energies as the MCS values above. Codes 0..3, and any code
  // outside 4..11, give 0.
  switch (signal.Rate_Code_In_Force) {
    case 4: case 5: return 1.0f;
    case 6: case 7: return 2.0f;
    case 8: case 9: return 10.0f;
    case 10: case 11: return 42.0f;
    default: return 0.0f;
  }
}

double Ideal_Odd(double x, double limit) {
  if (x == 0.0) return 0.0;
  const double s = Sign(x);
  // Rounds (x + s) / 2 to a whole number and maps it back to odd. Example: x = 2.4 gives 3.4 / 2 =
  // 1.7, then 2, then 3. x = 4.0 gives 2.5, which rounds to even 2, then 3. x = 9 with limit 7
  // gives 9, clamped to 7.
  const double odd = 2.0 * Round_Whole((x + s) / 2.0) - s;
  return std::clamp(odd, -limit, limit);
}

Grid Constellation_Grid(const Signal& signal, bool rings_shown) {
  Grid grid;
  // DSSS uses a span of 1.4, BPSK 2.0 and the rest 1.5.
  grid.Span = signal.Dsss ? 1.4 : signal.Modulation_Class == 1 ? 2.0 : 1.5;
  grid.Ring_Radius = rings_shown ? EVM_Limit(signal) : 0.0;
  const double u = IQ_Unit(signal.Modulation_Class);
  auto square_grid = [&](int limit) {
    // Both line sets are equal, and a ring sits on every (I, Q) pair: 4 for QPSK, 16 for 16 QAM
    // and 64 for 64 QAM.
    grid.Vertical = grid.Horizontal = Odd_Levels(limit, u);
    for (double i : grid.Vertical)
      for (double q : grid.Horizontal) grid.Rings.push_back({i, q});
  };
  switch (signal.Modulation_Class) {
    case 1:
      grid.Mod_Name = "BPSK";
      // DBPSK chips lie on the diagonal; an HT frame is never DSSS, whatever rate
      // code the record last held.
      if (signal.Rate_Code_In_Force <= 2 && !signal.Ht) {
        const double v = IQ_Unit(2);
        grid.Vertical = grid.Horizontal = {-v, v};
        grid.Rings = {{-v, -v}, {v, v}};
      } else {
        grid.Horizontal = {0.0};
        grid.Vertical = {-u, u};
        grid.Rings = {{-u, 0.0}, {u, 0.0}};
      }
      break;
    case 2: grid.Mod_Name = "QPSK"; square_grid(1); break;
    case 3: grid.Mod_Name = "16 QAM"; square_grid(3); break;
    case 4: grid.Mod_Name = "64 QAM"; square_grid(7); break;
    default: break;
  }
  // The BPSK pilots of every OFDM symbol.
  if (!signal.Dsss) grid.Rings.insert(grid.Rings.end(), {{1.0, 0.0}, {-1.0, 0.0}});
  return grid;
}

Grid Error_Grid(const Signal& signal, bool rings_shown) {
  Grid grid;
  const double m = EVM_Limit(signal);
  // Example: m = 0.040 gives a graph spanning -0.080 .. 0.080.
  grid.Span = 2.0 * m;
  grid.Vertical = grid.Horizontal = {0.0};
  grid.Rings = {{0.0, 0.0}};
  grid.Ring_Radius = rings_shown ? m : 0.0;
  // A full constellation grid is built only to reuse its modulation name.
  grid.Mod_Name = Constellation_Grid(signal, rings_shown).Mod_Name;
  return grid;
}

void Ofdm_Symbol_Dots(const IQ_Constellation_Table& table, std::int32_t first, const Signal& signal,
                      const Display& display, std::vector<Dot>& dots) {
  const double m = EVM_Limit(signal);
  const double k = Constellation_Energy(signal);
  const double u = IQ_Unit(signal.Modulation_Class);
  const Globals::Sub_Carrier_Layout& layout = Sub_Carrier_Row(static_cast<std::int16_t>(signal.Signal_Type));
  // The limit is the outermost odd level of each modulation, so a point beyond the grid is
  // measured against the corner point.
  const double limit = signal.Modulation_Class == 4 ? 7 : signal.Modulation_Class == 3 ? 3 : 1;
  std::size_t next_null = 0, next_pilot = 0;
  // The two cursors advance only on a match. Both bin lists must therefore be ascending and lie
  // inside the occupied range, or later entries are never met.
  for (std::int32_t bin = layout.First_Occupied_Bin; bin <= layout.Last_Occupied_Bin; ++bin) {
    const bool null = next_null < layout.Null_Bins.size() && bin == layout.Null_Bins[next_null];
    const bool pilot = !null && next_pilot < layout.Pilot_Bins.size() && bin == layout.Pilot_Bins[next_pilot];
    if (null) ++next_null;
    if (pilot) ++next_pilot;
    // Kept in 64 bits so that first + bin cannot overflow.
    const std::int64_t p = static_cast<std::int64_t>(first) + bin;
    // p is checked against both the stated point count and the stored vector, so neither a stale
    // count nor a short vector is read past.
    if (null || p < 1 || p > table.IQ_Point_Count || p >= static_cast<std::int64_t>(table.IQ_Points.size())) continue;
    const IQ_Point& point = table.IQ_Points[static_cast<std::size_t>(p)];
    if (pilot) {
      // Pilots never fail and have no place in the error display.
      if (!display.Error_Mode) dots.push_back({{point.I, point.Q}, Dot_Colour::Green, 0.00125});
      continue;
    }
    const double x = point.I / u, y = point.Q / u;
    const double ideal_x = signal.Modulation_Class == 1 ? Sign(point.I) : Ideal_Odd(x, limit);
    const double ideal_y = signal.Modulation_Class == 1 ? 0.0 : Ideal_Odd(y, limit);
    // The distance in grid units is divided by K, so it compares with m as an amplitude ratio.
    // Example QPSK: I = 0.8 and Q = 0.7 give x = 1.131 and y = 0.990, so d² = 0.0174, halved
    // 0.0087, and the error is about 0.093.
    const double error = std::sqrt(((x - ideal_x) * (x - ideal_x) + (y - ideal_y) * (y - ideal_y)) / k);
    const Point at = display.Error_Mode ? Error_Position(point.I, point.Q, u) : Point{point.I, point.Q};
    dots.push_back(Make_Dot(at, Fails(error, m, display)));
  }
}

void Dsss_Dots(const IQ_Constellation_Table& table, std::int32_t first, std::int32_t last, const Signal& signal,
               const Display& display, std::vector<Dot>& dots) {
  const double m = EVM_Limit(signal);
  // Chips are measured against (+-v, +-v) for every DSSS rate, DBPSK on the
  // diagonal, in the all-points view, the block view and the error display alike.
  const double v = IQ_Unit(2);
  // The last usable index; index 0 is unused.
  const std::int64_t stored = static_cast<std::int64_t>(table.IQ_Points.size()) - 1;
  const std::int64_t end = std::min<std::int64_t>({last, table.IQ_Point_Count, stored});
  for (std::int64_t p = std::max<std::int64_t>(first, 1); p <= end; ++p) {
    const IQ_Point& point = table.IQ_Points[static_cast<std::size_t>(p)];
    const double ideal_i = v * Sign(point.I);
    const double ideal_q = v * (signal.Modulation_Class == 1 ? Sign(point.I) : Sign(point.Q));
    // The error is the plain Euclidean distance, without K. Example QPSK: (0.6, 0.8) against
    // (0.707, 0.707) gives about 0.142, which passes the DSSS limit of 0.35.
    const double error = std::hypot(point.I - ideal_i, point.Q - ideal_q);
    // v is one unit here, so an ideal chip at +-v rounds to 1 and lands on the origin.
    const Point at = display.Error_Mode ? Error_Position(point.I, point.Q, v) : Point{point.I, point.Q};
    dots.push_back(Make_Dot(at, Fails(error, m, display)));
  }
}

std::int32_t Scroll_Maximum(std::int32_t point_count, const Signal& signal) {
  if (point_count <= 0) return 1;
  const std::int32_t per_position = signal.Dsss ? 64 : 64 * signal.Symbol_Step;
  // This is a ceiling division. Example: 1000 points at 40 MHz (128 per position) give (1000 +
  // 127) / 128 = 8.
  return (point_count + per_position - 1) / per_position;
}

Selection Select_Position(const IQ_Constellation_Table& table, std::int32_t position, const Signal& signal,
                          const Display& display) {
  Selection selection;
  if (position <= 0) {
    selection.Caption = "Symbol: None";
    return selection;
  }
  if (signal.Dsss) {
    // Example: position 2 covers 65..128. With only 100 points the caption reads "65 to 100", and
    // Dsss_Dots clips the range itself.
    const std::int32_t first = 64 * position - 63;
    const std::int32_t last = std::min(table.IQ_Point_Count, 64 * position);
    selection.Caption = "Symbols: " + std::to_string(first) + " to " + std::to_string(last);
    Dsss_Dots(table, first, first + 63, signal, display, selection.Dots);
  } else {
    selection.Caption = "Symbol: " + std::to_string(position);
    // Example: position 3 with step 1 starts at index 129, which is bin 0 of the third symbol.
    Ofdm_Symbol_Dots(table, (position - 1) * signal.Symbol_Step * 64 + 1, signal, display, selection.Dots);
  }
  return selection;
}

Selection Select_All(const IQ_Constellation_Table& table, const Signal& signal, const Display& display) {
  Selection selection;
  if (signal.Dsss) {
    selection.Caption = "Symbol: All (" + Number_Format::Format(table.IQ_Point_Count, "##0") + ")";
    Dsss_Dots(table, 1, table.IQ_Point_Count, signal, display, selection.Dots);
    return selection;
  }
  const std::int32_t per_symbol = 64 * signal.Symbol_Step;
  // The quotient may be fractional, for example 1000 / 64 = 15.625, and Number_Format shapes it.
  selection.Caption =
      "Symbol: All (" + Number_Format::Format(static_cast<double>(table.IQ_Point_Count) / per_symbol, "##0") + ")";
  // s is 64-bit so that adding per_symbol near the int32 limit does not overflow. Each s is bin 0
  // of one symbol.
  for (std::int64_t s = 1; s <= table.IQ_Point_Count; s += per_symbol)
    Ofdm_Symbol_Dots(table, static_cast<std::int32_t>(s), signal, display, selection.Dots);
  return selection;
}

}  // namespace IQ_Math
