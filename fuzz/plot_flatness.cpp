// The spectral flatness window's plot file.

#include "fuzz/Fuzz_Support.h"
#include "views/Flatness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Ensure_Application();
  const std::string path = Fuzz::Plot_File(data, size);
  frmFlatness view;
  view.Load_Data(path);
  return 0;
}
