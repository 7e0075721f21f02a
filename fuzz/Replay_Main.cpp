// Runs a fuzz target once on every file of the folders named on the command line,
// so the suite replays each corpus without a fuzzing engine. Bounded: files past
// the size cap are refused rather than read, and a folder's walk stops at a count.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::uintmax_t Max_Input_Bytes = 1 << 20;
constexpr std::size_t Max_Inputs_Per_Folder = 10000;

std::vector<std::filesystem::path> Inputs_Of(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) inputs.push_back(it->path());
    if (inputs.size() == Max_Inputs_Per_Folder) break;
  }
  // A stable order makes a failure point at the same file on every run.
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
    return 2;
  }
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    // Absolute, because a target may change the current folder.
    const std::filesystem::path folder = std::filesystem::absolute(argv[i]);
    if (!std::filesystem::is_directory(folder)) {
      std::fprintf(stderr, "not a folder: %s\n", argv[i]);
      return 2;
    }
    for (const std::filesystem::path& input : Inputs_Of(folder)) {
      if (std::filesystem::file_size(input) > Max_Input_Bytes) {
        std::fprintf(stderr, "input larger than %ju bytes: %s\n", Max_Input_Bytes, input.c_str());
        return 2;
      }
      std::ifstream file(input, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
      if (!file.good() && !file.eof()) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return 2;
      }
      std::fprintf(stderr, "%s\n", input.c_str());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs\n", replayed);
  return replayed > 0 ? 0 : 1;
}
