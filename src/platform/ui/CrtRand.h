#pragma once
// The C library's random generator as the pictures of the program expect it: a 15-bit
// linear congruential generator, state * 214013 + 2531011, output (state >> 16) & 0x7FFF,
// seeded with 1. One generator per process, shared by every caller.
namespace ui {

constexpr int RAND_MAX_15 = 0x7FFF;

// The next number, 0 .. 32767.
int Rand();
// Restarts the sequence.
void SRand(unsigned seed);

} // namespace ui
