#pragma once
// The user's number formatting, for everything shown to or typed by the user.
// Wire traffic never goes through here.

#include <QLocale>

#include <cstdint>
#include <string>

namespace platform {

// Item codes keep the Windows locale item numbers, so a Windows build can hand
// them straight to the system call.
enum Locale_Item : std::int32_t {
  Locale_Decimal_Separator = 0x0E,
  Locale_Thousand_Separator = 0x0F,
};

// The item's text (UTF-8) in `locale`; "" for an item this system does not know.
std::string Locale_Info(std::int32_t item, const QLocale& locale);

// The same for the user's locale (LANG / LC_NUMERIC / LC_ALL on Unix).
std::string Locale_Info(std::int32_t item);

}  // namespace platform
