// The log reader's help file, read from a private program folder as the help
// window reads it.

#include "diaglog/Diag_Help.h"
#include "diaglog/Diag_Protocol.h"
#include "fuzz/Fuzz_Support.h"

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The help file is looked for in the current folder first.
  static const bool folder_set = chdir(Fuzz::Private_Folder().c_str()) == 0 &&
                                 setenv("QUORVEL_PROGRAM_DIR", Fuzz::Private_Folder().c_str(), 1) == 0;
  if (!folder_set) std::abort();
  const std::string text = Fuzz::Text(data, size);
  Diag_Protocol::Help_Fields(text);
  Fuzz::Write_File("DiagHelp.txt", text);
  Diag_Help_Text();
  return 0;
}
