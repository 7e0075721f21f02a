#pragma once
// What several fuzz targets share: the input as text or fields, a private folder
// for the readers that only take a path, and one offscreen application for the
// targets that need a window. Nothing here needs the program's settings, so a
// target of the bus, the simulator or the loader builds without them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Fuzz {

std::string Text(const std::uint8_t* data, std::size_t size);
// Split at every `separator`, as the program splits a reply or a file.
std::vector<std::string> Split(const std::string& text, char separator);

// A folder only this process uses, removed at exit; nothing else can plant a link there.
const std::string& Private_Folder();
// Writes `text` to `name` in the private folder (replacing it) and returns its path.
std::string Write_File(const std::string& name, const std::string& text);

// Creates the QApplication on first use, offscreen unless a platform was chosen.
void Ensure_Application();

}  // namespace Fuzz
