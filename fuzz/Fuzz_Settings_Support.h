#pragma once
// What the targets of the settings, the windows and the measurement cycle share:
// the user's decimal separator, which lives in the program's settings, and plot
// files as the windows load them.

#include "fuzz/Fuzz_Support.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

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
