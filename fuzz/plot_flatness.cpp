// The spectral flatness window's plot file.

#include "fuzz/Fuzz_Settings_Support.h"
#include "views/Flatness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each input becomes a fresh frmFlatness window reading the plot file through Load_Data. Its
  // return value is ignored.
  Fuzz::Load_Into_Window<frmFlatness>(data, size,
                                      [](auto& window, const std::string& path) { window.Load_Data(path); });
  return 0;
}
