/*
 * Seeds the generator from the clock reading, cut to 32 bits.
 */
#include "platform/Rand.h"

#include "platform/Clock.h"

namespace platform {

std::uint32_t ClockSeed() { return static_cast<std::uint32_t>(Now()); }

void Rand::SeedFromClock() { Seed(ClockSeed()); }

}  // namespace platform
