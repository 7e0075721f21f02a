// The constellation window's plot file, loaded into a table of its own.

#include "fuzz/Fuzz_Settings_Support.h"
#include "link/Trace_Tables.h"
#include "views/IQConstellation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::Ensure_Application();
  const std::string path = Fuzz::Plot_File(data, size);
  IQ_Constellation_Table table;
  IQConstellation view(table);
  view.Load_CSV(path);
  return 0;
}
