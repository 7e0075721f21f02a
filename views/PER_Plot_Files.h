#pragma once
// The bodies of the receiver plots' files: a sensitivity search (range, count,
// one "level,result," line per point) and a fixed-level history (power level,
// capacity, one "result," line per slot). A body is read whole before anything
// takes it, so a file that fails part-way, or declares more than the plots can
// hold, changes nothing.

#include "views/Plot_File.h"

#include <QPointF>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PER_Plot_Files {

// What the plots can hold: the search's points, and the history's slots.
inline constexpr int Search_Capacity = 1701;
inline constexpr int History_Capacity = 10000;

struct Search_Data {
  float Start = -60.0f, Stop = -100.0f;
  std::vector<QPointF> Points;  // (level dBm, percent) in measured order
};

struct History_Data {
  float Power_Level = 0.0f;    // dBm, the level the history was measured at
  int Capacity = 100;          // slots, all written
  std::vector<float> Values;   // slot 1 first; slots past the data hold 0
};

// Line 1 names the measurement type in force ("PER" or "FRR" as its first three
// characters).
bool Names_Meas_Type(std::string_view first_line, bool rx_is_per);
// Why a file of the other type is refused, for the type in force.
std::string_view Other_Type_Message(bool rx_is_per);

std::optional<Search_Data> Read_Search(Plot_File::Reader& reader);
void Write_Search(Plot_File::Writer& writer, const Search_Data& data);

std::optional<History_Data> Read_History(Plot_File::Reader& reader);
void Write_History(Plot_File::Writer& writer, const History_Data& data);

}  // namespace PER_Plot_Files
