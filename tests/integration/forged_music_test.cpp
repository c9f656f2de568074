// The forged music through the sound manager: a wave track streams past its loop point without a gap, and
// a MIDI song loads on a player (silent here: the headless backend has no synthesiser).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/wave_stream.h"
#include "tests/support/game_data.h"
#include "tests/support/work_dir.h"

namespace {

constexpr int kFrameAudio = platform::kMixRate / 60;

class ForgedMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(testing_support::GameDataDir());
        platform::SetBackend(&backend);
        ASSERT_EQ(device.Initialize(), 0);
        ResetSystemData();
    }
    void TearDown() override {
        device.Terminate();
        platform::SetBackend(nullptr);
        std::filesystem::current_path(m_old);
    }

    platform::HeadlessBackend backend;
    CDirectSound device;
    testing_support::LogCapture log;
    std::filesystem::path m_old;
};

TEST_F(ForgedMusicTest, AWaveTrackPlaysOnPastItsLoopPointWithoutFallingSilent) {
    vlt::mSystemData.mSettings = CFG_MUSIC.Set(vlt::mSystemData.mSettings, 2);
    vlt::mSystemData.mSettings = CFG_MUSIC_VOLUME.Set(vlt::mSystemData.mSettings, 4);
    const int track = 4;
    SoundManager manager;
    manager.LoadMusic(track);
    ASSERT_NE(manager.Stream(), nullptr);
    ASSERT_NE(manager.Stream()->Buffer(), nullptr);
    ASSERT_GT(manager.Stream()->LoopEnd(), manager.Stream()->LoopTarget());
    manager.PlayMusic();

    // Frames until ten seconds past the loop's end, every one refilled as a scene does.
    const double loopEndSeconds = manager.Stream()->LoopEnd() / (manager.Stream()->BufferSize() / 4.0);
    const int frames = static_cast<int>((loopEndSeconds + 10) * 60);
    int quietStretch = 0, longestQuiet = 0;
    for (int f = 0; f < frames; ++f) {
        manager.UpdateMusic();
        const std::vector<int16_t> mix = backend.RenderAudio(kFrameAudio);
        double sum = 0;
        for (int16_t s : mix) {
            sum += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(sum / static_cast<double>(mix.size()));
        quietStretch = rms < 100 ? quietStretch + 1 : 0;
        longestQuiet = std::max(longestQuiet, quietStretch);
    }
    EXPECT_LT(longestQuiet, 30); // never half a second of silence
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ForgedMusicTest, EveryMidiSongOpensOnAPlayer) {
    vlt::mSystemData.mSettings = CFG_MUSIC.Set(vlt::mSystemData.mSettings, 1);
    SoundManager manager;
    for (int track = 0; track < MUSIC_TRACK_COUNT; ++track) {
        manager.StopMusic();
        manager.LoadMusic(track);
        ASSERT_NE(manager.Midi(), nullptr) << track;
        EXPECT_TRUE(manager.Midi()->IsLoaded()) << track;
        manager.PlayMusic();
        EXPECT_TRUE(manager.Midi()->IsPlaying()) << track;
    }
    manager.StopMusic();
    for (const std::string& m : log.Messages()) {
        // Only the missing synthesiser may be reported.
        EXPECT_NE(m.find("MIDI"), std::string::npos) << m;
    }
}

} // namespace
