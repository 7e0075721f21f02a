// The instrument's binary trace block as every trace reader takes it: the header
// parse on its own, then the profile and constellation decoders over the same
// bytes. The first byte sets how much of the block counts as header.

#include "fuzz/Fuzz_Support.h"
#include "link/Binary_Block.h"
#include "link/GPIB_utils_Internal.h"
#include "link/Trace_Tables.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t header_chars = data[0];
  const std::vector<std::uint8_t> block(data + 1, data + size);

  if (const auto header = Parse_Binary_Block(block, header_chars)) {
    if (header->Data_Offset > block.size() || header->Data_Offset > header_chars) std::abort();
    if (header->Present_Count > (block.size() - header->Data_Offset) / 4) std::abort();
  }

  std::vector<float> values;
  int value_count = 0;
  GPIB_utils::detail::Decode_Profile_Block(block, "POWPROF", "TRACE", values, value_count);
  if (value_count < 0 || static_cast<std::size_t>(value_count) > values.size()) std::abort();

  IQ_Constellation = {};
  GPIB_utils::detail::Decode_Constellation_Block(block, header_chars);
  return 0;
}
