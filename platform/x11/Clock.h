#pragma once
// The monotonic clock in milliseconds and a sleep that is not cut short by signals.

#include <cstdint>

namespace zelko::x11 {

std::uint64_t MonotonicMilliseconds();
void SleepMilliseconds(std::int64_t milliseconds);

}  // namespace zelko::x11
