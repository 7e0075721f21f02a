// A settings file's lines as the loader checks them before anything is applied.
// A file that passes names one of the four standards it may load.

#include "config/Save_Settings_Keys.h"
#include "fuzz/Fuzz_Settings_Support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Fuzz::Use_Decimal_Separator(data[0] & 1);
  std::vector<std::string> lines = Fuzz::Split(Fuzz::Text(data + 1, size - 1), '\n');
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  const auto checked = Save_Settings::Check_Settings_Lines(lines);
  if (checked && checked->Standard != "A" && checked->Standard != "B" && checked->Standard != "G" &&
      checked->Standard != "N")
    std::abort();
  return 0;
}
