#pragma once
// The real-time millisecond source. Code that waits or measures during a run reads
// time through Ui_Services instead, so tests can run it on a virtual clock.

#include <cstdint>

namespace platform {

// Milliseconds since system start from a monotonic source. Wraps after about
// 49.7 days, so callers take differences of unsigned values.
std::uint32_t Milliseconds_Since_Start();

}  // namespace platform
