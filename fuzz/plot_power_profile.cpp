// The power profile window's plot file.

#include "fuzz/Fuzz_Support.h"
#include "views/PowProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Ensure_Application();
  const std::string path = Fuzz::Plot_File(data, size);
  PowProfile view;
  view.PP_Load_CSV(path, "plot.csv");
  return 0;
}
