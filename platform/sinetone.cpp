#include "sinetone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Half of full scale: clearly audible, never clipping.
constexpr double amplitude = 0.5 * 32767.0;
// A short rise and fall at the ends so the tone starts and stops without a click.
constexpr unsigned rampMs = 5;
} // namespace

std::vector<std::int16_t> sineTone(unsigned frequencyHz, unsigned durationMs, unsigned sampleRate) {
    const std::size_t count = std::size_t(std::uint64_t(durationMs) * sampleRate / 1000);
    const std::size_t ramp = std::min(std::size_t(rampMs) * sampleRate / 1000, count / 2);
    const double step = 2.0 * std::numbers::pi * double(frequencyHz) / double(sampleRate);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t edge = std::min(i, count - 1 - i);
        const double envelope = edge < ramp ? double(edge + 1) / double(ramp + 1) : 1.0;
        samples[i] = std::int16_t(std::lround(amplitude * envelope * std::sin(step * double(i))));
    }
    return samples;
}
