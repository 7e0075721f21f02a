#pragma once
// Loading and saving plot files with the envelope's checks and messages. A view
// passes its kind and a body function; the envelope does line 1, routing, the
// number format and every message.
//
//   int PP_Load_CSV(const std::string& path) {
//     return Plot_File::Load(path, Plot_File::Trace_Window::PowProfile,
//                            [&](Plot_File::Reader& r) { ...; return true; });
//   }

#include "views/Plot_File.h"

#include <functional>
#include <string>

namespace Plot_File {

// Returns false on a read failure (the values read so far stay where the body put them).
using Body_Reader = std::function<bool(Reader& reader)>;
using Body_Writer = std::function<void(Writer& writer)>;

// A trace window's load: 0 when the body was read, -1 otherwise. A foreign first
// line shows the routing message under the window's title and the body is not
// called; a read failure in the body shows M8.
int Load(const std::string& path, Trace_Window window, const Body_Reader& body, bool rx_is_per = true);

// The EVM, flatness and constellation windows: a file without their keyword gets
// their refusal message; -1 then and on a body failure (no message; the views decide).
int Load_Own(const std::string& path, Plot_Kind kind, const Body_Reader& body);

// Writes line 1 of `kind` (or `first_line` when given: the flatness keyword) and the
// body to `path`, replacing an existing file. A file that cannot be written is
// reported (title `title`) and gives false.
bool Save(const std::string& path, Plot_Kind kind, const Body_Writer& body, const std::string& title,
          const std::string& first_line = {});

// Writes `text` to `path` whole or not at all (an existing file stays as it was
// when writing fails); a failure is reported under `title` and gives false.
bool Write_Whole(const std::string& path, const std::string& text, const std::string& title);

// The "Load Plot" dialog: the chosen path, or "" when cancelled.
std::string Ask_Load_Path();

}  // namespace Plot_File
