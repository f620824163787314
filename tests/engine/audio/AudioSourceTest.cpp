/*
 * Checks playback of AudioSource through the Audio system on its null output, where the mixed
 * signal can be measured. The fixture puts a listener and one source into an engine; tests set the
 * source up, step the engine by fixed frames and read back the playing state, the position or the
 * peak of the last mix. Volume and distance checks compare with a peak measured earlier in the
 * same test.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

std::shared_ptr<AudioClip> Tone(float seconds, float frequency = 440.0f) {
    const int rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
    return AudioClip::Create("tone", rate, 1, std::move(samples));
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        ear = GameObject::Create("ear");
        ear->AddComponent<AudioListener>();
        speaker = GameObject::Create("speaker");
        source = speaker->AddComponent<AudioSource>();
    }
    // Runs frames for about that much time.
    void Run(float seconds) {
        // Rounded, since a quotient such as 0.06 / 0.02 may come out just under 3 in floating
        // point and truncation would drop a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
    }
    // Loudness once gain changes have settled (OpenAL ramps them over a few milliseconds).
    float SettledPeak() {
        Run(2 * kFrame);
        return audio->LastMixPeak();
    }

    // Has to stay above audio: members are initialised in this order, and AddSystem needs the
    // engine. The constructor body runs after both, so the listener and source are added with the
    // audio system in place.
    Engine engine;
    Audio* audio = engine.AddSystem(std::make_unique<Audio>(Audio::Output::Null));
    GameObject* ear = nullptr;
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, NullDeviceIsReady) {
    EXPECT_TRUE(audio->Ready());
    EXPECT_TRUE(audio->IsNull());
}

TEST_F(AudioTest, ClipPlayedOnceEndsAfterItsLengthWhileALoopKeepsGoing) {
    for (bool loop : {false, true}) {
        source->SetClip(Tone(0.2f));
        source->SetLoop(loop);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        Run(0.1f);
        EXPECT_TRUE(source->IsPlaying()) << "loop " << loop;
        EXPECT_GT(audio->LastMixPeak(), 0.1f);
        EXPECT_NEAR(source->PlaybackTime(), 0.1f, 0.005f);
        // 0.26 s have passed after this on a clip of 0.2 s: the single play is over, and the loop
        // stands at 0.26 - 0.2 = 0.06 s.
        Run(0.16f);
        EXPECT_EQ(source->IsPlaying(), loop) << "loop " << loop;
        if (loop) {
            EXPECT_NEAR(source->PlaybackTime(), 0.06f, 0.005f) << "wrapped round to the start";
            EXPECT_GT(audio->LastMixPeak(), 0.1f);
        } else {
            Run(kFrame);
            EXPECT_EQ(audio->LastMixPeak(), 0.0f);
        }
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioTest, PitchChangesThePlaySpeed) {
    struct Case {
        float pitch;
        float after;        // seconds of real time
        float position;     // expected seconds into the clip
        bool stillPlaying;  // the clip lasts 0.2 s
    };
    // Position is time multiplied by pitch: 0.06 s at pitch 2 reaches 0.12 s, while 0.12 s would
    // reach 0.24 s, past the end, so that play has stopped and its position is not compared.
    const Case cases[] = {
        {1.0f, 0.14f, 0.14f, true},
        {2.0f, 0.06f, 0.12f, true},
        {2.0f, 0.12f, 0.0f, false},
        {0.5f, 0.3f, 0.15f, true},
    };
    for (const Case& c : cases) {
        source->SetClip(Tone(0.2f));
        source->SetPitch(c.pitch);
        source->Play();
        Run(c.after);
        EXPECT_EQ(source->IsPlaying(), c.stillPlaying) << "pitch " << c.pitch << " after " << c.after;
        if (c.stillPlaying) {
            EXPECT_NEAR(source->PlaybackTime(), c.position, 0.006f) << "pitch " << c.pitch;
        }
        source->Stop();
    }
}

TEST_F(AudioTest, GlobalVolumeZeroAndMuteSilenceAPlayingSound) {
    source->SetClip(Tone(1.0f));
    source->SetLoop(true);
    source->Play();
    const float loud = SettledPeak();
    // Without a clearly audible reference the checks for silence below would prove nothing.
    ASSERT_GT(loud, 0.1f);

    AudioListener::SetVolume(0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(SettledPeak(), 0.0f);
    EXPECT_TRUE(source->IsPlaying()) << "silenced, not stopped";
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(SettledPeak(), loud * 0.5f, loud * 0.03f);
    // Back to full, so the source's own mute and volume are measured against loud by themselves.
    AudioListener::SetVolume(1.0f);

    source->SetMute(true);
    EXPECT_EQ(SettledPeak(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(false);
    source->SetVolume(0.25f);
    EXPECT_NEAR(SettledPeak(), loud * 0.25f, loud * 0.03f);
}

TEST_F(AudioTest, OneShotsOverlapScaleTheirVolumeAndEndOnTheirOwn) {
    const auto shot = Tone(0.1f);
    source->PlayOneShot(shot, 1.0f);
    const float full = SettledPeak();
    Run(0.1f);
    EXPECT_FALSE(source->IsPlaying());

    source->PlayOneShot(shot, 0.5f);
    EXPECT_NEAR(SettledPeak(), full * 0.5f, full * 0.03f);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying()) << "Stop ends the one-shots too";

    source->PlayOneShot(shot);
    speaker->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "hiding the object stops its sounds";
}

// Measured from the origin, the sound at distance 4 would be about 10.8 away and fail its check,
// so this also covers the listener's own position.
TEST_F(AudioTest, PositionedSoundFallsOffWithDistanceFromTheListener) {
    // The listener stands at x = 10 facing +Z; the sound is always straight ahead of it.
    ear->transform().SetPosition({10, 0, 0});
    source->SetClip(Tone(1.0f));
    source->SetLoop(true);
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(2.0f);
    source->SetMaxDistance(20.0f);
    speaker->transform().SetPosition({10, 0, 1});
    source->Play();
    const float near = SettledPeak();

    struct Case {
        float distance, blend, fraction;
    };
    // The fraction is 2 / distance with the distance held between 2 and 20, so 80 sounds like 20.
    // Blend mixes that with full volume: at distance 8 and blend 0.5 it is 0.5 * 1 + 0.5 * 0.25 =
    // 0.625.
    const Case cases[] = {
        {2, 1, 1.0f}, {4, 1, 0.5f}, {8, 1, 0.25f}, {20, 1, 0.1f}, {80, 1, 0.1f}, {8, 0, 1.0f}, {8, 0.5f, 0.625f},
    };
    for (const Case& c : cases) {
        speaker->transform().SetPosition({10, 0, c.distance});
        source->SetSpatialBlend(c.blend);
        EXPECT_NEAR(SettledPeak(), near * c.fraction, near * 0.03f) << "distance " << c.distance << " blend " << c.blend;
    }
}

// An engine without the Audio system: Play has no effect, and the global volume reads as 1 instead
// of failing.
TEST(AudioWithoutSystem, SourcesStaySilentAndVolumeReadsOne) {
    Engine engine;
    AudioSource* source = GameObject::Create("s")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.1f));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

} // namespace
