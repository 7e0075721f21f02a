// The log reader's decoders of the instrument's replies and of the instrument list.

#include "diaglog/Diag_Protocol.h"
#include "fuzz/Fuzz_Support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = Fuzz::Text(data, size);
  const long log_size = Diag_Protocol::Log_Size(text);
  if (log_size < 0) std::abort();
  if (Diag_Protocol::Block_Count(log_size) < 0) std::abort();
  const long bytes = Diag_Protocol::Block_Byte_Count(text);
  if (bytes < 0 || bytes > 9999) std::abort();
  Diag_Protocol::Picked_Address(text);
  Diag_Protocol::Log_File_Text(text);
  return 0;
}
