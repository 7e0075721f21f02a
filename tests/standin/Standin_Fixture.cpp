/*
 * Works out the expected byte length of a binary trace reply from the count in its header.
 */
#include "tests/standin/Standin_Fixture.h"

#include <charconv>

std::size_t Binary_Block_Length(const std::string& block) {
  std::size_t at = 0;
  for (int comma = 0; comma < 6; ++comma) at = block.find(',', at) + 1;
  std::size_t end = block.find(',', at);
  std::size_t count = 0;
  std::from_chars(block.data() + at, block.data() + end, count);
  // For "PROFILE,1,POWER,MEAN,TRUE,BINARY,3," the count 3 is found after the sixth comma and ends
  // at index 34, giving 35 + 12 + 1 = 48 bytes.
  return end + 1 + 4 * count + 1;
}
