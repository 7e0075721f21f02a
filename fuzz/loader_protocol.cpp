// The firmware loader's decoders: the instrument's identification reply, the
// command line, file names, and the block it builds from a file's bytes.

#include "fuzz/Fuzz_Support.h"
#include "loader/Loader_Protocol.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = Fuzz::Text(data, size);
  std::string maker, model, serial, version;
  Loader_Protocol::Decode_Idn_String(text, maker, model, serial, version);
  const auto address = Loader_Protocol::Command_Line_Address(Fuzz::Split(text, ' '));
  if (address && (*address < 1 || *address > 30)) std::abort();
  Loader_Protocol::Is_Bootload_File(text);
  const std::string_view block_data(text.data(), std::min(text.size(), Loader_Protocol::Block_Size));
  const std::string block =
      Loader_Protocol::Block_Message("file.bin", text.size(), Loader_Protocol::Block_Count(text.size()), 1, block_data);
  if (block.empty() || block.back() != '\n') std::abort();
  if (Loader_Protocol::Block_Checksum(text) >= 255) std::abort();
  return 0;
}
