// The CCDF window's plot file, loaded into its second graph.

#include "fuzz/Fuzz_Settings_Support.h"
#include "views/CCDF_Profiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Load_Into_Window<CCDF_Profiles>(
      data, size, [](auto& window, const std::string& path) { window.Load_CSV(path, "plot.csv", 1); });
  return 0;
}
