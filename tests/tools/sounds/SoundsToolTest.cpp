// The committed sound clips are exactly what the sound generator writes, and each clip the game
// scene plays is there as a sound that can be heard.
#include "engine/audio/AudioClip.h"
#include "support/FileTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path kCommitted = fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "resources" / "Sounds";

// Comparing the sets of names finds clips that are missing as well as stale ones; the loop then
// compares the bytes.
TEST(SoundsTool, WritesTheCommittedClipsAgain) {
    TempFolder out;
    const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-sounds '" + out.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::set<std::string> written = FilesUnder(out.Path());
    EXPECT_EQ(written, FilesUnder(kCommitted)) << "run citydrive-sounds assets/resources/Sounds";
    for (const std::string& file : written) EXPECT_TRUE(ReadBytes(out.Path() / file) == ReadBytes(kCommitted / file)) << file;
}

TEST(SoundsTool, NeedsItsFolder) {
    const std::string command = std::string(CITYDRIVE_BIN_DIR) + "/citydrive-sounds > /dev/null 2>&1";
    int status = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

// Every clip the UI hub or the police car names: loud enough to hear, not clipped, of a fitting length.
TEST(SoundsTool, EachClipOfTheSceneIsAnAudibleSound) {
    struct Case {
        // Path below the Sounds folder without its .wav ending, so it may name a subfolder, as
        // RaceMusic/0 does.
        const char* name;
        // Both bounds are inclusive.
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"ButtonClckSounds", 0.01f, 0.3f},  {"RacePointEnterSound", 0.2f, 2.0f},
        {"RaceAcceptSound", 0.2f, 2.0f},    {"CheckpointEnterSound", 0.2f, 2.0f},
        {"PassNearSound", 0.2f, 2.0f},      {"RadarSound", 0.1f, 2.0f},
        {"PoliceActivateSound", 1.0f, 6.0f}, {"PoliceHornSound", 0.2f, 2.0f},
        {"SirenWail", 2.0f, 6.0f},          {"SirenYelp", 1.0f, 6.0f},
        {"PhoneRingstone", 0.5f, 4.0f},     {"KillSound", 0.2f, 2.0f},
        {"TextSend", 0.1f, 1.0f},           {"TextRecive", 0.1f, 1.0f},
        {"CountdownRace", 3.5f, 4.5f},      {"RaceMusic/0", 10.0f, 60.0f},
        {"RaceMusic/1", 10.0f, 60.0f},       {"RaceMusic/2", 10.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = engine::AudioClip::Load(kCommitted / (std::string(c.name) + ".wav"));
        // The clip is dereferenced below, so one that does not load ends the whole test; the other
        // checks let the remaining clips be tried.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        int peak = 0;
        size_t clipped = 0;
        for (std::int16_t s : clip->Samples()) {
            peak = std::max(peak, std::abs(int(s)));
            // Counts samples at either end of the 16-bit range, 32767 as well as -32767 and
            // -32768. A single one fails the clip.
            if (std::abs(int(s)) >= 32767) ++clipped;
        }
        // Integer division makes the limit 10922, so the loudest sample must reach at least 10923,
        // about a third of full scale.
        EXPECT_GT(peak, 32767 / 3) << "too quiet";
        EXPECT_EQ(clipped, 0u);
    }
}

} // namespace
