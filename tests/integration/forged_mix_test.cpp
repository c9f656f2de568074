// The forged sound as a player hears it through the headless mix: a busy moment of play (a graze chain with
// its chips and boss shots, a death, a bomb, the music under it all) stays almost clear of full scale, and
// the instructions' demonstration of the bomb, whose shock is a long burst of noise, never reaches it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frontend/inst_scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/mixer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "tests/support/scene_session.h"

namespace {

constexpr int kFrameAudio = platform::kMixRate / 60;

// Samples at (or past) full scale: where the mix saturated.
int Clipped(const std::vector<int16_t>& mix) {
    int n = 0;
    for (int16_t s : mix) {
        n += s >= 32767 || s <= -32767;
    }
    return n;
}

// Sound on, music streamed from the wave folder, both at their loudest.
uint32_t LoudestSettings() {
    uint32_t s = CFG_SOUND.Set(0, 1);
    s = CFG_MUSIC.Set(s, 2);
    s = CFG_MUSIC_VOLUME.Set(s, 4);
    return CFG_SOUND_VOLUME.Set(s, 4);
}

using ForgedMixTest = testing_support::ForgedDataTest;

TEST_F(ForgedMixTest, ABusyStretchOfPlayOverTheMusicHardlyClips) {
    testing_support::LogCapture log;
    platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    int clipped = 0, loudest = 0;
    size_t samples = 0;
    {
        CDirectSound device;
        ASSERT_EQ(device.Initialize(), 0);
        const uint32_t saved = vlt::mSystemData.mSettings;
        vlt::mSystemData.mSettings = LoudestSettings();
        SoundManager manager;
        manager.LoadMusic(4); // a stage's song
        ASSERT_NE(manager.Stream(), nullptr);
        manager.PlayMusic();

        // Ten seconds: the chain's chips every few frames, the boss's shots and blasts in turn, an item and a
        // claim, the marker hit at three seconds and a bomb (its start and its shock) at five.
        const int shots[] = {24, 26, 27, 29, 30, 32, 35, 37};
        for (int f = 0; f < 600; ++f) {
            if (f % 5 == 0) {
                manager.PlaySound(13);
            }
            if (f % 20 == 0) {
                manager.PlaySound(shots[f / 20 % 8]);
            }
            if (f == 60 || f == 400) {
                manager.PlaySound(8);
            }
            if (f == 90 || f == 450) {
                manager.PlaySound(0);
            }
            if (f == 180) {
                manager.PlaySound(9);
                manager.PlaySound(25);
            }
            if (f == 300) {
                manager.PlaySound(5);
                manager.PlaySound(15);
            }
            manager.UpdateMusic();
            const std::vector<int16_t> mix = backend.RenderAudio(kFrameAudio);
            clipped += Clipped(mix);
            samples += mix.size();
            for (int16_t s : mix) {
                loudest = std::max(loudest, std::abs(int{s}));
            }
        }
        manager.StopMusic();
        vlt::mSystemData.mSettings = saved;
        device.Terminate();
    }
    platform::SetBackend(nullptr);
    ASSERT_EQ(samples, 600u * kFrameAudio * 2);
    EXPECT_GT(loudest, 12000) << "a busy moment is loud";
    EXPECT_LE(clipped, 50) << "of " << samples << " samples";
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ForgedMixTest, TheInstructionsBombDemonstrationNeverClips) {
    testing_support::SceneSession s(InstScene);
    vlt::mSystemData.mSettings = LoudestSettings();
    s.backend.keepHeardAudio = true;
    // The first twelve seconds: the demonstration's shots and chips, and its two bombs from about four
    // seconds on, the shock's noise running for seconds, all over the instructions' music.
    int shockFrames = 0;
    for (int f = 0; f < 12 * 60; ++f) {
        s.frame->StepFrame();
        shockFrames += s.sound.Sound(15) && s.sound.Sound(15)->IsPlaying();
    }
    ASSERT_GE(s.backend.heardAudio.size(), static_cast<size_t>(12 * 2 * 44000));
    EXPECT_GT(shockFrames, 3 * 60) << "the shock's noise sounds for seconds";
    EXPECT_EQ(Clipped(s.backend.heardAudio), 0);
}

} // namespace
