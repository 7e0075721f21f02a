#pragma once
// The body the trace windows' plot files share: a start line, an end line, a point
// count, then one line per point whose second field is the value ("x,value,"). The
// x column is never read back: each window fixes its own axis.

#include "views/Plot_File.h"

#include <cstddef>
#include <vector>

namespace Plot_File {

struct Trace_Body {
  double Start = 0.0, End = 0.0;
  bool Header_Read = false;  // start, end and a count in 1..max_points were read
  std::vector<float> Points;
};

// False on a malformed line or a count outside 1..max_points; `body` then keeps
// what was read before the failure.
bool Read_Trace_Body(Reader& reader, Trace_Body& body, std::size_t max_points);

}  // namespace Plot_File
