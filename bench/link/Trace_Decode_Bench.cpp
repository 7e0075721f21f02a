// Decoding binary trace blocks against a plain copy of the same bytes: the decoder
// should cost little more than touching the data once.

#include "bench/support/Bench_Timing.h"
#include "link/GPIB_utils_Internal.h"
#include "link/Trace_Tables.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a text header ending in the value count and a comma, then count 32-bit floats written low
// byte first, then a newline; 3400 values give 13,600 value bytes after the header.
std::vector<std::uint8_t> Make_Block(const std::string& name, const std::string& kind, int count) {
  const std::string header = "PROFILE,1," + name + "," + kind + ",TRUE,BINARY," + std::to_string(count) + ",";
  std::vector<std::uint8_t> block(header.begin(), header.end());
  for (int i = 0; i < count; ++i) {
    // A slow sine between -50 and -30, so the values vary without being special floats.
    const float value = -40.0f + 10.0f * std::sin(0.01f * static_cast<float>(i));
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    // Shifting the bits out byte by byte fixes the byte order whatever the host's is.
    for (int b = 0; b < 4; ++b) block.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
  }
  block.push_back('\n');
  return block;
}

// The floor: one copy of the same bytes.
class Copy_Of {
 public:
  // Holds the block by reference, so the block must outlive this functor; the buffer is sized once
  // here, so each call only copies.
  explicit Copy_Of(const std::vector<std::uint8_t>& block) : block_(block), copy_(block.size()) {}
  void operator()() {
    std::memcpy(copy_.data(), block_.data(), block_.size());
    // The empty asm statement makes the copied memory count as used, so the compiler cannot drop
    // the memcpy.
    asm volatile("" : : "r"(copy_.data()) : "memory");
  }

 private:
  const std::vector<std::uint8_t>& block_;
  std::vector<std::uint8_t> copy_;
};

}  // namespace

int main() {
  bench::Pin_To_Cpu(0);
  constexpr int Rounds = 301;

  const auto profile = Make_Block("POWER", "MEAN", 3400);
  std::vector<float> values;
  int count = 0;
  // The small block gets 20 calls per round against the large block's 5, and a looser goal of
  // three times the copy.
  bench::Report_Goal(
      "decode 3400-value power profile",
      bench::Compare([&] { GPIB_utils::detail::Decode_Profile_Block(profile, "POWER", "MEAN", values, count); },
                     Copy_Of(profile), Rounds, 20),
      "memcpy", 3.0);

  const auto constellation = Make_Block("CONSTELLATION", "RAW", 64000);
  bench::Report_Goal(
      "decode 64000-value constellation",
      bench::Compare([&] { GPIB_utils::detail::Decode_Constellation_Block(constellation, 60); },
                     Copy_Of(constellation), Rounds, 5),
      "memcpy", 1.5);
  // Printing what the decoders produced shows they ran on these blocks.
  std::printf("decoded %d profile values, %d constellation points\n", count, IQ_Constellation.IQ_Point_Count);
  return 0;
}
