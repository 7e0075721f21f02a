/*
 * Reads and writes the two receiver plot bodies through Plot_File's Reader and Writer, and each
 * reader takes lines in exactly the order its writer emits them: search start, stop and count,
 * then one line per point; history level and capacity, then one line per slot. Every reader
 * returns nullopt at the first missing line, unreadable number or out-of-range count, and it fills
 * only a local result, which the caller gets only on full success.
 */
#include "views/PER_Plot_Files.h"

#include <cmath>

namespace PER_Plot_Files {
namespace {

// A count must be a whole number the plot has room for; anything else would have
// the reader write past its buffers or loop on a number it cannot reach.
std::optional<int> Count_Line(Plot_File::Reader& reader, int most) {
  const auto value = reader.Number_Line();
  // For example "2.5", "0", "inf" and any count above `most` all fail, while "100" with `most`
  // 10000 gives 100.
  if (!value || !std::isfinite(*value) || *value != std::floor(*value) || *value < 1 || *value > most)
    return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<float> Level_Line(Plot_File::Reader& reader) {
  const auto value = reader.Number_Line();
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return static_cast<float>(*value);
}

}  // namespace

bool Names_Meas_Type(std::string_view first_line, bool rx_is_per) {
  // A line shorter than three characters yields a shorter prefix and never matches;
  // "FRR_SEARCH_DATA," matches only when `rx_is_per` is false.
  return first_line.substr(0, 3) == (rx_is_per ? "PER" : "FRR");
}

std::string_view Other_Type_Message(bool rx_is_per) {
  return rx_is_per ? "This file contains FRR data. Please select FRR mode before loading this file."
                   : "This file contains PER data. Please select PER mode before loading this file.";
}

std::optional<Search_Data> Read_Search(Plot_File::Reader& reader) {
  Search_Data data;
  const auto start = Level_Line(reader);
  const auto stop = Level_Line(reader);
  // A range of no width has no x axis to place points on.
  if (!start || !stop || *start == *stop) return std::nullopt;
  data.Start = *start;
  data.Stop = *stop;
  const auto count = Count_Line(reader, Search_Capacity);
  if (!count) return std::nullopt;
  data.Points.reserve(static_cast<std::size_t>(*count));
  for (int i = 0; i < *count; ++i) {
    // A point line needs at least two fields, and fields past the second are ignored.
    const auto fields = reader.Field_Line(2);
    if (!fields) return std::nullopt;
    const auto level = reader.Number((*fields)[0]);
    const auto result = reader.Number((*fields)[1]);
    if (!level || !result || !std::isfinite(*level) || !std::isfinite(*result)) return std::nullopt;
    data.Points.emplace_back(static_cast<float>(*level), static_cast<float>(*result));
  }
  return data;
}

void Write_Search(Plot_File::Writer& writer, const Search_Data& data) {
  writer.Fields({writer.Number(data.Start)});
  writer.Fields({writer.Number(data.Stop)});
  // The count is written as an integer so that Count_Line, which refuses fractions, reads it back.
  writer.Fields({writer.Number(static_cast<std::int32_t>(data.Points.size()))});
  for (const QPointF& point : data.Points)
    writer.Fields({writer.Number(static_cast<float>(point.x())), writer.Number(static_cast<float>(point.y()))});
}

std::optional<History_Data> Read_History(Plot_File::Reader& reader) {
  History_Data data;
  const auto level = Level_Line(reader);
  if (!level) return std::nullopt;
  data.Power_Level = *level;
  const auto capacity = Count_Line(reader, History_Capacity);
  if (!capacity) return std::nullopt;
  data.Capacity = *capacity;
  data.Values.reserve(static_cast<std::size_t>(*capacity));
  for (int i = 0; i < *capacity; ++i) {
    const auto fields = reader.Field_Line(1);
    if (!fields) return std::nullopt;
    const auto value = reader.Number((*fields)[0]);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    data.Values.push_back(static_cast<float>(*value));
  }
  return data;
}

void Write_History(Plot_File::Writer& writer, const History_Data& data) {
  writer.Fields({writer.Number(data.Power_Level)});
  writer.Fields({writer.Number(static_cast<std::int32_t>(data.Capacity))});
  for (int slot = 0; slot < data.Capacity; ++slot) {
    // Slots past the stored values are written as 0, so the file always holds Capacity value lines
    // and Read_History, which reads exactly that many, takes it back whole.
    const float value = static_cast<std::size_t>(slot) < data.Values.size() ? data.Values[static_cast<std::size_t>(slot)] : 0.0f;
    writer.Fields({writer.Number(value)});
  }
}

}  // namespace PER_Plot_Files
