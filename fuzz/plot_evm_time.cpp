// The EVM by symbol window's plot file.

#include "fuzz/Fuzz_Settings_Support.h"
#include "views/EVM_Views.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Load_Into_Window<EVMMeasurements>(data, size,
                                          [](auto& window, const std::string& path) { window.Load_CSV(path); });
  return 0;
}
