// The informative error-message file, read from a private program folder.

#include "fuzz/Fuzz_Support.h"
#include "link/Instrument_Errors.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool folder_set = setenv("QUORVEL_PROGRAM_DIR", Fuzz::Private_Folder().c_str(), 1) == 0;
  if (!folder_set) std::abort();
  Fuzz::Write_File("KR2270x_Error.txt", Fuzz::Text(data, size));
  Load_Error_Messages();
  return 0;
}
