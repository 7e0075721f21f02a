/*
 * Splits the header window into seven comma-ended fields and reads the seventh as the value count.
 * It then counts the float32 values that follow.
 */
#include "link/Binary_Block.h"

#include "link/Wire_Format.h"

#include <algorithm>
#include <cmath>

std::optional<Binary_Block_Header> Parse_Binary_Block(const std::vector<std::uint8_t>& block,
                                                      std::size_t header_chars) {
  // Clamped, so a header_chars past the block's end only sees bytes that exist.
  const std::string_view text(reinterpret_cast<const char*>(block.data()), std::min(header_chars, block.size()));
  Binary_Block_Header header;
  std::size_t offset = 0;
  for (std::string_view& field : header.Fields) {
    const auto comma = text.find(',', offset);
    if (comma == std::string_view::npos) return std::nullopt;
    field = text.substr(offset, comma - offset);
    offset = comma + 1;
  }
  const double count = Wire::Number(header.Fields[6]);
  // Written as a negated test so that NaN is rejected along with negatives.
  if (!(count >= 0.0)) return std::nullopt;
  header.Data_Offset = offset;
  header.Declared_Count = static_cast<std::size_t>(std::llround(count));
  // Counts whole 4-byte values only, so 10 bytes after the offset give 2.
  header.Present_Count = block.size() > offset ? (block.size() - offset) / 4 : 0;
  return header;
}
