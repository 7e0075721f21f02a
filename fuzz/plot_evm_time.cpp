// The EVM by symbol window's plot file.

#include "fuzz/Fuzz_Support.h"
#include "views/EVM_Views.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Ensure_Application();
  const std::string path = Fuzz::Plot_File(data, size);
  EVMMeasurements view;
  view.Load_CSV(path);
  return 0;
}
