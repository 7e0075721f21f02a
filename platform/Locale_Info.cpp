/*
 * Returns a locale's decimal point or group separator for the two known item codes, and an empty
 * string for any other; the short form uses the system locale.
 */
#include "platform/Locale_Info.h"

namespace platform {

std::string Locale_Info(std::int32_t item, const QLocale& locale) {
  switch (item) {
    case Locale_Decimal_Separator:
      return locale.decimalPoint().toStdString();
    case Locale_Thousand_Separator:
      return locale.groupSeparator().toStdString();
    default:
      return {};
  }
}

std::string Locale_Info(std::int32_t item) { return Locale_Info(item, QLocale::system()); }

}  // namespace platform
