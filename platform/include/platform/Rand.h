#pragma once
// The C library's classic pseudo-random generator, as an object so each job has its own
// sequence: state = state * 214013 + 2531011, result = bits 16..30 (0..32767).
// Same seed, same sequence, on every machine.
#include <cstdint>

namespace platform {

class Rand {
public:
    static constexpr int kMax = 0x7FFF;

    Rand() = default;
    explicit Rand(std::uint32_t seed) : state_(seed) {}

    void Seed(std::uint32_t seed) { state_ = seed; }
    // Seeds with the current time in whole seconds since 1970, cut to 32 bits (Now(), so
    // a fixed test clock gives a fixed sequence).
    void SeedFromClock();

    // Inline: the generation loop calls this several times per candidate.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_ = 1;  // the C library's state before any seeding
};

// The seed SeedFromClock would use now.
std::uint32_t ClockSeed();

}  // namespace platform
