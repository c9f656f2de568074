/*
 * Plays known samples through a Mixer opened on a test backend and compares the 16-bit stereo
 * output sample by sample. Voices attach to the mixer and the backend's RenderAudio pulls the mix,
 * so resampling, summing, clamping and the synthesiser's share are all seen in the result. Other
 * tests check how often the backend is asked for a synthesiser and what becomes of a voice when
 * the mixer closes.
 */
#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/headless/headless_backend.h"
#include "tests/support/synth_backend.h"

namespace {

platform::WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    platform::WaveFormat f;
    f.formatTag = platform::WAVE_FORMAT_PCM;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

// Writes the low byte first, the order of 16-bit PCM data, whatever the byte order of the machine.
std::vector<uint8_t> Le16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s & 0xFF));
        out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return out;
}

// One channel of a rendered stretch.
std::vector<int16_t> Channel(const std::vector<int16_t>& mix, int channel) {
    std::vector<int16_t> out;
    // The mix holds left and right in turn, so channel 0 takes the even places and channel 1 the
    // odd ones.
    for (size_t i = static_cast<size_t>(channel); i < mix.size(); i += 2) {
        out.push_back(mix[i]);
    }
    return out;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mixer.Open(backend)); }
    // A voice on the mixer playing the data once.
    std::unique_ptr<platform::PcmVoice> Voice(const std::vector<uint8_t>& data,
                                              const platform::WaveFormat& f) {
        auto v = std::make_unique<platform::PcmVoice>();
        // The length is given in frames, not bytes: 400 bytes of 16-bit stereo, at 4 bytes a
        // frame, are 100 frames.
        v->SetData(data.data(), static_cast<uint32_t>(data.size() / f.blockAlign), f);
        v->Attach(&mixer);
        v->Play(false, true);
        return v;
    }
    // Declared before the mixer so that it is destroyed after it; the mixer is opened on this
    // backend.
    testsupport::SynthBackend backend;
    platform::Mixer mixer;
};

TEST(MixerGainTest, HundredthsOfADecibelMapToALinearGain) {
    struct Case {
        int32_t volume;
        int32_t gain;
    };
    // The gain is 32,768 * 10^(volume / 2000), rounded: -2000 gives 3,276.8, so 3277, and -5000
    // gives 103.6, so 104. At -10000 the result is 0.33 and rounds to silence. Volumes above 0 do
    // not amplify.
    const Case cases[] = {{0, 32768},  {-600, 16423}, {-1200, 8231}, {-2000, 3277},
                          {-10000, 0}, {-20000, 0},   {300, 32768},  {-5000, 104}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::GainFromVolume(c.volume), c.gain) << c.volume;
    }
}

TEST_F(MixerTest, OtherRatesAreResampledToTheDevice) {
    // 8-bit at half the device rate lasts twice as long; each source step is interpolated.
    const std::vector<uint8_t> slow(100, 0xC0); // (0xC0 - 128) * 256 = 16384
    auto a = Voice(slow, Pcm(1, 22050, 8));
    // 100 source frames fill 200 device frames. The ten extra ones show that silence follows and
    // that the voice has stopped.
    auto mix = Channel(backend.RenderAudio(210), 0);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(mix[static_cast<size_t>(i)], 16384) << i;
    }
    EXPECT_EQ(mix[200], 0);
    EXPECT_FALSE(a->IsPlaying());

    const auto ramp = Le16({0, 1000, 2000, 3000});
    auto b = Voice(ramp, Pcm(1, 22050, 16));
    // Each odd place is the midpoint of its neighbours, such as 500 between 0 and 1000. The last
    // sample has no successor, so it is held: 3000 twice.
    EXPECT_EQ(Channel(backend.RenderAudio(8), 1),
              (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));

    const auto fast = Le16(std::vector<int16_t>(100, 1234));
    auto c = Voice(fast, Pcm(1, 88200, 16));
    mix = Channel(backend.RenderAudio(60), 0);
    // At twice the device rate every second frame is passed over, so 100 frames fill exactly 50.
    EXPECT_EQ(std::count(mix.begin(), mix.end(), 1234), 50);
}

TEST_F(MixerTest, StereoKeepsItsSidesAndLongStretchesRunAcrossChunks) {
    std::vector<int16_t> frames;
    for (int i = 0; i < 1000; ++i) {
        // Each frame has its own value, with the sign telling the sides apart, so a frame lost,
        // repeated or swapped where two chunks meet shows up at its index.
        frames.push_back(static_cast<int16_t>(i));
        frames.push_back(static_cast<int16_t>(-i));
    }
    const auto data = Le16(frames);
    auto v = Voice(data, Pcm(2, platform::kMixRate, 16));
    const auto mix = backend.RenderAudio(1000);
    const auto left = Channel(mix, 0);
    const auto right = Channel(mix, 1);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(i)], i);
        ASSERT_EQ(right[static_cast<size_t>(i)], -i);
    }
}

TEST_F(MixerTest, LoudSumsSaturateInsteadOfWrapping) {
    const auto loud = Le16(std::vector<int16_t>(64, 30000));
    const auto low = Le16(std::vector<int16_t>(64, -30000));
    const auto f = Pcm(1, platform::kMixRate, 16);
    auto a = Voice(loud, f);
    auto b = Voice(loud, f);
    // 30,000 + 30,000 = 60,000 does not fit in 16 bits and stops at 32,767.
    EXPECT_EQ(Channel(backend.RenderAudio(4), 0), (std::vector<int16_t>(4, 32767)));
    a->Play(false, true);
    b->SetData(low.data(), 64, f);
    b->Play(false, true);
    auto c = Voice(low, f);
    // 30,000 - 30,000 - 30,000 = -30,000 fits and comes out exactly. Once a has stopped, the sum
    // is -60,000 and is held at -32,768.
    EXPECT_EQ(Channel(backend.RenderAudio(4), 0), (std::vector<int16_t>(4, -30000)));
    a->Stop();
    EXPECT_EQ(Channel(backend.RenderAudio(4), 0), (std::vector<int16_t>(4, -32768)));
}

TEST_F(MixerTest, TheSynthesiserIsMadeOnceAndMixedInWithoutWrapping) {
    backend.level = 0.25f;
    ASSERT_NE(mixer.PrepareSynth(), nullptr);
    EXPECT_EQ(mixer.PrepareSynth(), mixer.Synth());
    EXPECT_EQ(backend.created, 1);
    EXPECT_EQ(backend.lastRate, platform::kMixRate);
    // 0.25 * 32,767 = 8,191.75, and the fraction is dropped. Three stereo frames are six samples.
    EXPECT_EQ(backend.RenderAudio(3), (std::vector<int16_t>(6, 8191)));
    EXPECT_EQ(backend.synth->clock, 3u);

    const auto loud = Le16(std::vector<int16_t>(8, 30000));
    auto v = Voice(loud, Pcm(1, platform::kMixRate, 16));
    EXPECT_EQ(Channel(backend.RenderAudio(2), 0), (std::vector<int16_t>(2, 32767)));
    v->Stop();
    // Converting a float outside the integer's range is undefined in C++, so the limits must be
    // applied before the conversion. NaN has no sign to go by, so either limit is accepted.
    for (float wild : {std::numeric_limits<float>::quiet_NaN(), -1e30f, 1e30f}) {
        backend.synth->level = wild;
        const auto mix = backend.RenderAudio(2);
        for (int16_t s : mix) {
            EXPECT_TRUE(s == 32767 || s == -32768) << s;
        }
    }
}

TEST_F(MixerTest, WithoutASynthesiserTheBackendIsAskedOnlyOnce) {
    struct NoSynth : platform::HeadlessBackend {
        std::unique_ptr<platform::MidiSynth> CreateMidiSynth(int) override {
            ++asked;
            return nullptr;
        }
        int asked = 0;
    } plain;
    platform::Mixer silent;
    EXPECT_EQ(silent.PrepareSynth(), nullptr); // no device open: nothing to ask
    EXPECT_EQ(plain.asked, 0);
    ASSERT_TRUE(silent.Open(plain));
    EXPECT_EQ(silent.PrepareSynth(), nullptr);
    // The null answer has to be remembered too, or each later call would ask the backend again.
    EXPECT_EQ(silent.PrepareSynth(), nullptr);
    EXPECT_EQ(plain.asked, 1);
    const auto mix = plain.RenderAudio(64);
    EXPECT_EQ(std::count(mix.begin(), mix.end(), 0), 128);
}

TEST_F(MixerTest, ClosingTheDeviceLetsGoOfItsVoices) {
    const auto data = Le16(std::vector<int16_t>(8, 100));
    auto v = Voice(data, Pcm(1, platform::kMixRate, 16));
    EXPECT_EQ(v->GetMixer(), &mixer);
    mixer.Close();
    EXPECT_FALSE(backend.audioOpen());
    // The voice outlives the closing here, so Close must clear its link to the mixer.
    EXPECT_EQ(v->GetMixer(), nullptr);
    v.reset(); // destroying a voice of a closed mixer touches nothing
}

} // namespace
