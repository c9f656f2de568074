#include "platform/sdl/fluid_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

TEST(FluidSynth, FindsTheSystemSoundFont) {
    const std::string file = platform::sdl::FindSoundFont();
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(std::filesystem::path(file).extension(), ".sf2");
}

TEST(FluidSynth, RendersANoteAddedToWhatIsThere) {
    auto synth = platform::sdl::CreateFluidMidiSynth(44100);
    ASSERT_TRUE(synth);
    constexpr int kFrames = 4410 * 3; // more than one internal block
    std::vector<float> out(kFrames * 2, 0.25f);
    synth->Render(out.data(), kFrames);
    for (const float v : out) {
        ASSERT_NEAR(v, 0.25f, 1e-5f); // the synth's output is added: silence leaves what was there
    }

    synth->Send(0xC0, 0, 0);    // piano on channel 1
    synth->Send(0x90, 60, 110); // middle C
    std::fill(out.begin(), out.end(), 0.0f);
    synth->Render(out.data(), kFrames);
    float peak = 0;
    for (const float v : out) {
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.01f);

    synth->Send(0xB0, 120, 0); // all sound off: only the reverb's tail is left
    synth->Render(out.data(), 4410);
    std::vector<float> quiet(4410 * 2, 0.0f);
    synth->Render(quiet.data(), 4410);
    for (const float v : quiet) {
        ASSERT_LT(std::fabs(v), peak / 20);
    }
}

} // namespace
