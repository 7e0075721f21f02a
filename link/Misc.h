#pragma once
// Small shared helpers: number formatting rules of the views, locale look-up and
// the millisecond clock.

#include <cstdint>
#include <string>

namespace Misc {

// The user's locale item (platform::Locale_Decimal_Separator,
// platform::Locale_Thousand_Separator from platform/Locale_Info.h); "" when unknown.
std::string Get_Locale_Info(std::int32_t item);

// The smallest whole number not below x.
std::int32_t Round_Up(float x);

// Display format with n decimals: "0." followed by n zeros ("0." for 0 or less).
std::string Fixed_Format(std::int32_t decimals);

// Decimals worth showing for a readout whose scale division is x.
std::int32_t Decimals_For_Division(float x);

// log10(x), or -4.9995 for x <= 0 so that log scales of empty bins stay drawable.
double Safe_Log10(double x);

// Milliseconds from the run's monotonic clock, 32 bits wide (it wraps); only
// differences mean anything. Follows Ui().Monotonic_Ms(), so tests see virtual time.
std::int32_t Millisecond_Clock();

}  // namespace Misc
