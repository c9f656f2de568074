/*
 * Checks the sound the headless backend mixes as frames are run. RampScene plays an effect whose
 * samples count upwards, so the mixed values themselves tell which part of it was heard, and a
 * pause shows up as zeros with the count going on afterwards. The scene and the tests share
 * gStage, which each test resets before it builds its CGameFrame.
 */
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/game_frame.h"
#include "tests/support/riff_builder.h"

namespace {

// 44100 / 60 = 735 stereo frames, with no remainder to carry from one game frame to the next.
constexpr int kFrameAudio = platform::kMixRate / platform::HeadlessBackend::kFramesPerSecond; // 735

// What the scene below does: it plays a ramp effect (sample i is i) when entered, pauses every effect on
// frame 3 and restarts them on frame 5.
struct Stage {
    std::unique_ptr<CSound> effect;
    int frames = 0;
} gStage;

int RampScene(int message) {
    if (message == SCENE_ENTER) {
        std::vector<int16_t> samples;
        // Eight frames' worth is 5880 samples: longer than the test listens, and small enough for
        // 16 bits without wrapping.
        for (int i = 0; i < 8 * kFrameAudio; ++i) {
            samples.push_back(static_cast<int16_t>(i));
        }
        // Mono at the mixer's own rate, so no resampling alters the ramp and the tests can compare
        // exact values.
        const auto wave = testsupport::PcmWave(1, platform::kMixRate, 16, testsupport::Pcm16(samples));
        auto image = std::make_unique<uint8_t[]>(wave.size());
        std::memcpy(image.get(), wave.data(), wave.size());
        gStage.effect = std::make_unique<CSound>();
        gStage.effect->LoadWaveFile(std::move(image), wave.size());
        gStage.effect->Play();
    } else if (message == SCENE_FRAME) {
        ++gStage.frames;
        if (gStage.frames == 3) {
            CSound::PauseAll();
        } else if (gStage.frames == 5) {
            CSound::RestartAll();
        }
    } else if (message == SCENE_LEAVE) {
        // The effect is given up with its scene rather than left in the global.
        gStage.effect.reset();
    }
    return 0;
}

void ConfigureRamp() {
    // Goes through vlt::mFrame, so it can run only once a CGameFrame exists; the frame gets it as
    // its constructor argument.
    vlt::mFrame->JumpScene(RampScene);
}

// The left channel of a stretch of interleaved stereo.
std::vector<int16_t> Left(const std::vector<int16_t>& mix, size_t from, size_t count) {
    std::vector<int16_t> out;
    // from and count are in stereo frames, not array elements. A mix that is too short gives a
    // shorter result, which then fails the comparison instead of reading past the end.
    for (size_t i = from; i < from + count && 2 * i < mix.size(); ++i) {
        out.push_back(mix[2 * i]);
    }
    return out;
}

std::vector<int16_t> Ramp(int from, int count) {
    std::vector<int16_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<int16_t>(from + i));
    }
    return out;
}

TEST(HeadlessAudioTest, EachFrameMixesASixtiethOfASecondSoAPlayedEffectIsHeardAndAPausedOneIsNot) {
    gStage = {};
    platform::HeadlessBackend backend;
    backend.keepHeardAudio = true;
    platform::SetBackend(&backend);
    {
        // The inner block destroys the frame while the backend is still set.
        CGameFrame frame(ConfigureRamp);
        ASSERT_EQ(frame.Initialize(), CGameFrame::StartResult::Running);
        ASSERT_TRUE(backend.audioOpen());
        EXPECT_TRUE(backend.frameAudio.empty()); // nothing is mixed before the first frame

        frame.RunFrames(2);
        EXPECT_EQ(backend.mixedAudioFrames, 2u * kFrameAudio);
        // frameAudio holds the last frame alone, 735 frames of two channels, while
        // mixedAudioFrames counts both frames run. Both come to 1470, in different units.
        ASSERT_EQ(backend.frameAudio.size(), 2u * kFrameAudio);
        EXPECT_EQ(Left(backend.heardAudio, 0, 2 * kFrameAudio), Ramp(0, 2 * kFrameAudio));

        frame.RunFrames(2); // frames 3 and 4: paused
        // This sees frame 4 only; the heardAudio check below covers frame 3 too, so the pause
        // takes effect in the very frame that asks for it.
        EXPECT_EQ(Left(backend.frameAudio, 0, kFrameAudio), std::vector<int16_t>(kFrameAudio, 0));
        EXPECT_EQ(Left(backend.heardAudio, 2 * kFrameAudio, 2 * kFrameAudio),
                  std::vector<int16_t>(2 * kFrameAudio, 0));

        frame.RunFrames(1); // frame 5: it goes on where it paused
        // The ramp resumes at 1470, right after the 1469 that ended frame 2: paused time uses up
        // no samples.
        EXPECT_EQ(Left(backend.frameAudio, 0, kFrameAudio), Ramp(2 * kFrameAudio, kFrameAudio));
        EXPECT_EQ(backend.heardAudio.size(), 2u * 5 * kFrameAudio);
        // Quit is followed by one more frame so that the loop can act on it before the frame is
        // destroyed.
        frame.Quit();
        frame.RunFrames(1);
    }
    platform::SetBackend(nullptr);
}

TEST(HeadlessAudioTest, WithoutAnAudioDeviceFramesMixNothing) {
    gStage = {};
    platform::HeadlessBackend backend;
    // A missing audio device must not stop the program: it still starts, and all three frames are
    // presented.
    backend.failAudio = true;
    platform::SetBackend(&backend);
    {
        CGameFrame frame(ConfigureRamp);
        ASSERT_EQ(frame.Initialize(), CGameFrame::StartResult::Running);
        frame.RunFrames(3);
        EXPECT_EQ(backend.presentCount, 3u);
        EXPECT_TRUE(backend.frameAudio.empty());
        EXPECT_EQ(backend.mixedAudioFrames, 0u);
        frame.Quit();
        frame.RunFrames(1);
    }
    platform::SetBackend(nullptr);
}

} // namespace
