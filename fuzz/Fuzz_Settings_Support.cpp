/*
 * Turns fuzz input into a plot file, its first byte choosing the program-wide decimal separator.
 */
#include "fuzz/Fuzz_Settings_Support.h"

#include "config/Globals.h"

namespace Fuzz {

void Use_Decimal_Separator(bool comma) { App.Decimal_Separator.assign(1, comma ? ',' : '.'); }

std::string Plot_File(const std::uint8_t* data, std::size_t size) {
  // Empty input gives an empty file and leaves the separator unchanged.
  if (size == 0) return Write_File("plot.csv", {});
  Use_Decimal_Separator(data[0] & 1);
  return Write_File("plot.csv", Text(data + 1, size - 1));
}

}  // namespace Fuzz
