#include "link/Misc.h"

#include "link/Ui_Services.h"
#include "platform/Locale_Info.h"

#include <cmath>
#include <limits>

namespace Misc {

std::string Get_Locale_Info(std::int32_t item) { return platform::Locale_Info(item); }

std::int32_t Round_Up(float x) {
  if (std::isnan(x)) return 0;
  const float up = std::ceil(x);
  constexpr float lowest = static_cast<float>(std::numeric_limits<std::int32_t>::min());
  constexpr float beyond = -lowest;  // 2^31, the first float past the int32 range
  if (up < lowest) return std::numeric_limits<std::int32_t>::min();
  if (up >= beyond) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(up);
}

std::string Fixed_Format(std::int32_t decimals) {
  return "0." + std::string(decimals > 0 ? static_cast<std::size_t>(decimals) : 0, '0');
}

std::int32_t Decimals_For_Division(float x) {
  // Compared in single precision on purpose: 0.01f lies just below the double 0.01,
  // so double thresholds would give a division of 0.01 one decimal too many.
  if (x < 0.001f) return 5;
  if (x < 0.01f) return 4;
  if (x < 0.1f) return 3;
  if (x < 1.0f) return 2;
  return 1;
}

double Safe_Log10(double x) { return x > 0.0 ? std::log10(x) : -4.9995; }

std::int32_t Millisecond_Clock() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Ui().Monotonic_Ms()));
}

}  // namespace Misc
