// The power profile window's plot file.

#include "fuzz/Fuzz_Settings_Support.h"
#include "views/PowProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // PP_Load_CSV gets the written path plus the file name "plot.csv", the same name Plot_File used.
  Fuzz::Load_Into_Window<PowProfile>(
      data, size, [](auto& window, const std::string& path) { window.PP_Load_CSV(path, "plot.csv"); });
  return 0;
}
