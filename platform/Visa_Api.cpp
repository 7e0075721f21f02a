#include "platform/Visa_Api.h"

// The VISA path uses every member of the table, so a library must export all of them.
const std::vector<std::string>& Visa_Required_Entry_Points() {
  static const std::vector<std::string> names = {
      "viOpenDefaultRM", "viOpen", "viClose", "viWrite", "viRead",
      "viReadSTB", "viClear", "viGetAttribute", "viStatusDesc"};
  return names;
}
