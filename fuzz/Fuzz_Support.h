#pragma once
// What several fuzz targets share: the input as text or fields, a private folder
// for the readers that only take a path, and one offscreen application for the
// targets that need a window.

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

// The user's decimal separator: "," when `comma`, else ".".
void Use_Decimal_Separator(bool comma);

// A plot file as the windows load it: the first byte picks the user's decimal
// separator, the rest is the file, written to the private folder. Returns its path.
std::string Plot_File(const std::uint8_t* data, std::size_t size);

// Loads the input as a plot file into a fresh window through `load(window, path)`.
template <class Window, class Load>
void Load_Into_Window(const std::uint8_t* data, std::size_t size, Load load) {
  Ensure_Application();
  const std::string path = Plot_File(data, size);
  Window window;
  load(window, path);
}

}  // namespace Fuzz
