/*
 * Checks generated tones by measuring the samples themselves, not by comparing them with stored
 * data. Four parameter sets run through both parameterised tests: one derives length and frequency
 * from the buffer, the other compares its loudness in the middle and at the two ends. A zero
 * duration is tested apart, since the measurements divide by the duration and read a first and a
 * last sample.
 */
#include "sinetone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct ToneCase {
    unsigned frequencyHz;
    unsigned durationMs;
    unsigned sampleRate;
};

void PrintTo(const ToneCase& tone, std::ostream* os) {
    *os << tone.frequencyHz << " Hz, " << tone.durationMs << " ms at " << tone.sampleRate;
}

// Sign changes between successive non-zero samples: two per period.
double measuredFrequency(const std::vector<std::int16_t>& samples, unsigned sampleRate) {
    int crossings = 0;
    int previousSign = 0;
    for (std::int16_t sample : samples) {
        const int sign = (sample > 0) - (sample < 0);
        if (sign != 0) {
            // Zeros leave previousSign alone, so +, 0, - counts as one crossing; the first
            // non-zero sample has nothing to cross from.
            crossings += previousSign != 0 && sign != previousSign;
            previousSign = sign;
        }
    }
    const double seconds = double(samples.size()) / sampleRate;
    return crossings / (2.0 * seconds);
}

class SineToneTest : public testing::TestWithParam<ToneCase> {};

TEST_P(SineToneTest, HasTheLengthAndFrequencyAsked) {
    const ToneCase tone = GetParam();
    const std::vector<std::int16_t> samples =
        sineTone(tone.frequencyHz, tone.durationMs, tone.sampleRate);

    // Multiplying before dividing keeps rates that are no multiple of 1000 exact: 100 ms at 44100
    // gives 4410 samples, not 100 * 44 = 4400.
    EXPECT_EQ(samples.size(), std::size_t(tone.durationMs) * tone.sampleRate / 1000);
    // One crossing may fall outside the window at either end.
    const double tolerance = 1.0 / (double(tone.durationMs) / 1000.0);
    // For 440 Hz over 100 ms, 88 crossings / (2 * 0.1 s) = 440 Hz; one crossing more or less moves
    // that by 5 Hz, within the tolerance of 10.
    EXPECT_NEAR(measuredFrequency(samples, tone.sampleRate), tone.frequencyHz, tolerance);
}

TEST_P(SineToneTest, IsLoudInTheMiddleAndQuietAtTheEnds) {
    const ToneCase tone = GetParam();
    const std::vector<std::int16_t> samples =
        sineTone(tone.frequencyHz, tone.durationMs, tone.sampleRate);
    ASSERT_FALSE(samples.empty());

    const auto peak = [](auto first, auto last) {
        int result = 0;
        for (auto it = first; it != last; ++it) {
            result = std::max(result, std::abs(int(*it)));
        }
        return result;
    };
    const std::size_t middle = samples.size() / 2;
    // Rounded up to span a whole period and so hold a crest: 48000 / 440 + 1 = 110 samples.
    const std::size_t period = tone.sampleRate / tone.frequencyHz + 1;
    EXPECT_GT(peak(samples.begin() + middle, samples.begin() + middle + period), 12000);
    // The rise and fall keep the first and last samples near silence: no click.
    EXPECT_LT(std::abs(int(samples.front())), 500);
    EXPECT_LT(std::abs(int(samples.back())), 500);
}

INSTANTIATE_TEST_SUITE_P(Tones, SineToneTest,
                         testing::Values(ToneCase{440, 100, 48000}, ToneCase{440, 100, 44100},
                                         ToneCase{1000, 50, 8000}, ToneCase{37, 1000, 48000}));

TEST(SineTone, ZeroDurationGivesNoSamples) {
    EXPECT_TRUE(sineTone(440, 0, 48000).empty());
}

} // namespace
