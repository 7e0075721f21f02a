#include "platform/System_Clock.h"

#include <chrono>

namespace platform {

std::uint32_t Milliseconds_Since_Start() {
  // steady_clock counts from boot on Linux (CLOCK_MONOTONIC) and never jumps with
  // the wall clock.
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

}  // namespace platform
