/*
 * Checks synthesised sounds by their samples: loud enough but not clipped, repeatable, and free of
 * clicks at the end or the loop point; an unknown name has to give a logged error. Two of the
 * tests walk SoundSynth::Names, so a new sound falls under them once the expected count is raised.
 */
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace engine;

namespace {

// Widened to int because the magnitude of -32768 does not fit 16 bits.
int Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(SoundSynth, EverySoundIsAnAudibleUnclippedMonoClipMadeTheSameWayEachTime) {
    ASSERT_EQ(SoundSynth::Names().size(), 14u);
    for (const std::string& name : SoundSynth::Names()) {
        const auto clip = SoundSynth::Make(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Frequency(), SoundSynth::kFrequency);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LE(clip->Length(), 2.0f) << name;
        const int peak = Peak(clip->Samples());
        EXPECT_GT(peak, 20000) << name << " is too quiet";
        EXPECT_LT(peak, 32000) << name << " leaves no headroom";
        // A second Make has to give identical samples, so any noise in a sound must come from a
        // repeatable source.
        EXPECT_EQ(SoundSynth::Make(name)->Samples(), clip->Samples()) << name << " differs between runs";
    }
}

TEST(SoundSynth, LoopingSoundsJoinTheirEndToTheirStartWithoutAClick) {
    for (const char* name : {"EngineHum", "Siren", "TyreSqueal", "RingTone"}) {
        const auto clip = SoundSynth::Make(name);
        const auto& s = clip->Samples();
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // When looped, the last sample is followed by the first; that step may be no larger than
        // the largest one inside the clip.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
    }
}

TEST(SoundSynth, OneShotsFadeOutToSilence) {
    for (const std::string& name : SoundSynth::Names()) {
        if (name == "EngineHum" || name == "Siren" || name == "TyreSqueal") continue;
        const auto clip = SoundSynth::Make(name);
        const auto& s = clip->Samples();
        // 400 is about 1.2% of full scale.
        EXPECT_LT(std::abs(s.back()), 400) << name << " ends with a click";
    }
}

TEST(SoundSynth, UnknownNameIsAnError) {
    ScopedLogCapture log;
    EXPECT_FALSE(SoundSynth::Make("Explosion"));
    EXPECT_TRUE(log.Contains("Explosion"));
}

} // namespace
