#pragma once
// The instrument's binary trace block: an ASCII header of seven comma-terminated
// fields (the value count last), then the values as little-endian float32. Every
// trace reader decodes its block here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct Binary_Block_Header {
  static constexpr std::size_t Field_Count = 7;
  // Views of the block's own bytes: the block must outlive the header.
  std::array<std::string_view, Field_Count> Fields;
  // Where the values start, right after the seventh comma.
  std::size_t Data_Offset = 0;
  // What field 6 announces, and what the block's bytes actually hold.
  std::size_t Declared_Count = 0;
  std::size_t Present_Count = 0;
};

// Only the first `header_chars` bytes are looked at. Nothing when the seven fields
// are not all there (each must end with its comma inside that window) or the count
// is not a number of at least 0.
std::optional<Binary_Block_Header> Parse_Binary_Block(const std::vector<std::uint8_t>& block,
                                                      std::size_t header_chars);
