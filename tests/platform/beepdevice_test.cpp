#include "sinetone.h"
#include "windows_seam.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A sound device made of ALSA's own plugins: what is played lands in a file.
// The configuration is read once a process, at its first beep, so it is set
// before any and this test stands in a program of its own.
TEST(BeepDevice, PlaysTheToneToTheSoundDevice) {
    const std::string base = testing::TempDir() + "beepdevice-" + std::to_string(getpid());
    const std::string played = base + ".raw", config = base + ".conf";
    std::ofstream(config) << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \""
                          << played << "\"\n  format \"raw\"\n}\n";
    ASSERT_EQ(setenv("ALSA_CONFIG_PATH", config.c_str(), 1), 0);

    EXPECT_TRUE(Beep(440, 50));

    std::ifstream file(played, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    const std::vector<std::int16_t> tone = sineTone(440, 50, 48000);
    ASSERT_EQ(bytes.size(), tone.size() * sizeof(std::int16_t));
    EXPECT_TRUE(
        std::equal(tone.begin(), tone.end(), reinterpret_cast<const std::int16_t*>(bytes.data())));
    std::remove(played.c_str());
    std::remove(config.c_str());
}

} // namespace
