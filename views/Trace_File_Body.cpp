/*
 * Reads one trace body from a plot file reader: the header is checked first, then exactly the
 * given number of point lines are read into body.Points.
 */
#include "views/Trace_File_Body.h"

namespace Plot_File {

bool Read_Trace_Body(Reader& reader, Trace_Body& body, std::size_t max_points) {
  const auto start = reader.Number_Line();
  const auto end = reader.Number_Line();
  const auto count = reader.Number_Line();
  // A count beyond the trace's room is not a plot of ours.
  if (!start || !end || !count || *count < 1 || *count > static_cast<double>(max_points)) return false;
  body.Start = *start;
  body.End = *end;
  body.Header_Read = true;
  // A fractional count such as 3.7 passes the range check and is cut to 3 point lines.
  const auto n = static_cast<std::size_t>(*count);
  body.Points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto fields = reader.Field_Line(2);
    const auto value = fields ? reader.Number((*fields)[1]) : std::nullopt;
    if (!value) return false;
    body.Points.push_back(static_cast<float>(*value));
  }
  return true;
}

}  // namespace Plot_File
