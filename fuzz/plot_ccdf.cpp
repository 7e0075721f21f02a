// The CCDF window's plot file, loaded into its second graph.

#include "fuzz/Fuzz_Support.h"
#include "views/CCDF_Profiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Ensure_Application();
  const std::string path = Fuzz::Plot_File(data, size);
  CCDF_Profiles view;
  view.Load_CSV(path, "plot.csv", 1);
  return 0;
}
