#pragma once

#include <cstdint>
#include <vector>

// The samples of a sine tone, mono, 16-bit signed, starting at phase 0: as many
// as the duration takes at the given rate.
std::vector<std::int16_t> sineTone(unsigned frequencyHz, unsigned durationMs, unsigned sampleRate);
