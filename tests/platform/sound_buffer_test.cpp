/*
 * Tests a looping or one-shot ring of PCM samples through its lock, play, cursor and volume calls,
 * listening to the result as mixed frames. The fixture opens a mixer on a headless backend and
 * makes a 16-byte ring of eight samples. Write fills it through Lock and Unlock, Left renders
 * frames and so moves playback on, and PlayCursor tells where it stands. Because each test asks
 * for an exact number of frames, samples and positions can be compared exactly.
 */
#include "platform/sound_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless_backend.h"

namespace {

using platform::DS_OK;
using platform::DSBUFFERDESC;
using platform::SoundBuffer;

// The last two fields are derived and must agree with the rest, since a buffer is refused when
// they do not. Stereo 16-bit at 22050 gives a block of 4 bytes and 88200 bytes a second.
platform::WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
    platform::WaveFormat f;
    f.formatTag = platform::WAVE_FORMAT_PCM;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

// A 16-bit mono ring at the device rate, so each device frame reads exactly one sample.
class SoundBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mixer.Open(backend));
        const auto format = Format(1, platform::kMixRate, 16);
        DSBUFFERDESC desc{platform::DSBCAPS_CTRLVOLUME, 16, &format};
        ASSERT_EQ(mixer.CreateSoundBuffer(desc, buffer), DS_OK);
    }

    // Writes samples from the byte offset on, across the end when it comes.
    void Write(uint32_t offset, const std::vector<int16_t>& samples) {
        // Lock splits a range that crosses the end, so the second copy goes on n1 bytes into the
        // samples. Four samples at offset 12 give n1 = 4 and n2 = 4. A range that fits leaves n2
        // at 0 and p2 null, hence the test before the second copy.
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
        ASSERT_EQ(buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2), DS_OK);
        std::memcpy(p1, samples.data(), n1);
        if (n2) {
            std::memcpy(p2, reinterpret_cast<const uint8_t*>(samples.data()) + n1, n2);
        }
        ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    }

    // The mix is interleaved stereo, so frame i has its left sample at 2 * i. Each call consumes
    // the frames it returns: two calls in a row give successive parts of the ring.
    std::vector<int16_t> Left(int frames) {
        const auto mix = backend.RenderAudio(frames);
        std::vector<int16_t> left;
        for (int i = 0; i < frames; ++i) {
            left.push_back(mix[static_cast<size_t>(i) * 2]);
            EXPECT_EQ(mix[static_cast<size_t>(i) * 2], mix[static_cast<size_t>(i) * 2 + 1]);
        }
        return left;
    }

    // The position is in bytes, not frames: after three mono 16-bit frames it is 6.
    uint32_t PlayCursor() {
        uint32_t play = 0, write = 0;
        EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
        EXPECT_GE(write, play);
        return play;
    }

    // Members are destroyed in reverse order, so the buffer goes before its mixer and the mixer
    // before the backend it was opened on.
    platform::HeadlessBackend backend;
    platform::Mixer mixer;
    std::unique_ptr<SoundBuffer> buffer;
};

TEST_F(SoundBufferTest, LockAcrossTheEndHandsOutTwoRegionsThatReachTheRingAtUnlock) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(buffer->Lock(12, 8, &p1, &n1, &p2, &n2), DS_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    // The regions start at ring offsets 12 and 0, and their pointers keep that distance.
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 12);
    ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);

    // p2 and n2 still hold values from the wrapped lock, so this also shows that Lock clears them
    // when the range fits.
    ASSERT_EQ(buffer->Lock(2, 4, &p1, &n1, &p2, &n2), DS_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);

    Write(12, {1, 2, 3, 4}); // bytes 12..15, then 0..3
    Write(4, {5, 6, 7, 8});
    ASSERT_EQ(buffer->Play(platform::DSBPLAY_LOOPING), DS_OK);
    // The two writes leave the ring as 3, 4, 5, 6, 7, 8, 1, 2; ten frames play it once and then
    // its first two samples again.
    EXPECT_EQ(Left(10), (std::vector<int16_t>{3, 4, 5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(PlayCursor(), 4u); // 10 frames on from 0, wrapped at 8
}

TEST_F(SoundBufferTest, LockAndUnlockRefuseRangesOutsideTheRing) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    struct Case {
        uint32_t offset, bytes;
        bool second; // a second region is asked for
    };
    // In turn: an offset at the end, an empty range, more than the ring holds, a wrap with nowhere
    // to put the second region, and a huge offset. The last is a multiple of 16, so reducing it
    // modulo the ring size would wrongly accept it as 0.
    const Case refused[] = {
        {16, 2, true}, {0, 0, true}, {0, 17, true}, {14, 4, false}, {0xFFFFFFF0u, 4, true}};
    for (const Case& c : refused) {
        EXPECT_NE(
            buffer->Lock(c.offset, c.bytes, &p1, &n1, c.second ? &p2 : nullptr, c.second ? &n2 : nullptr),
            DS_OK)
            << c.offset << "+" << c.bytes;
    }
    uint8_t foreign[4];
    EXPECT_NE(buffer->Unlock(foreign, 4, nullptr, 0), DS_OK);
    ASSERT_EQ(buffer->Lock(8, 8, &p1, &n1, &p2, &n2), DS_OK);
    // The locked region is bytes 8 to 15, so two more bytes would end at 18 in a ring of 16.
    EXPECT_NE(buffer->Unlock(p1, n1 + 2, nullptr, 0), DS_OK); // runs past the end
}

TEST_F(SoundBufferTest, CursorStatusAndStopFollowThePlayback) {
    Write(0, {1, 2, 3, 4, 5, 6, 7, 8});
    // Starts at a value that is no expected status, so the 0 below must have been written by
    // GetStatus.
    uint32_t status = 99;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Left(3), (std::vector<int16_t>{0, 0, 0})); // not playing: silent, cursor still
    EXPECT_EQ(PlayCursor(), 0u);

    ASSERT_EQ(buffer->Play(platform::DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, platform::DSBSTATUS_PLAYING | platform::DSBSTATUS_LOOPING);
    EXPECT_EQ(Left(3), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(PlayCursor(), 6u);

    ASSERT_EQ(buffer->Stop(), DS_OK);
    EXPECT_EQ(PlayCursor(), 6u);
    EXPECT_EQ(Left(2), (std::vector<int16_t>{0, 0}));
    // Byte 14 is the last sample. The refused move to 16 must leave the cursor there, as the
    // one-shot play below shows by starting with 8.
    ASSERT_EQ(buffer->SetCurrentPosition(14), DS_OK);
    EXPECT_NE(buffer->SetCurrentPosition(16), DS_OK);

    // Played once, the buffer stops at its end.
    ASSERT_EQ(buffer->Play(0), DS_OK);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, platform::DSBSTATUS_PLAYING);
    // Play goes on from the cursor instead of rewinding: one sample is left, then silence, and the
    // playing status clears by itself.
    EXPECT_EQ(Left(3), (std::vector<int16_t>{8, 0, 0}));
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
}

TEST_F(SoundBufferTest, VolumeIsInHundredthsOfADecibelWithinTheDeviceRange) {
    Write(0, {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000});
    ASSERT_EQ(buffer->Play(platform::DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(buffer->SetVolume(-600), DS_OK); // -6 dB: about half
    const int16_t half = Left(1)[0];
    // The factor is 10^(-6/20), about 0.5012, and 20000 * 0.5012 is about 10024; the tolerance
    // allows for rounding.
    EXPECT_NEAR(half, 10024, 2);
    // Values out of range are refused, not clamped, and the earlier -600 stays in force.
    EXPECT_NE(buffer->SetVolume(1), DS_OK);
    EXPECT_NE(buffer->SetVolume(-10001), DS_OK);
    int32_t volume = 0;
    ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -600);
    ASSERT_EQ(buffer->SetVolume(platform::kVolumeMin), DS_OK);
    EXPECT_EQ(Left(1)[0], 0);
}

TEST(SoundBufferCreateTest, OnlyPlayablePcmFormatsAndWholeFramesMakeABuffer) {
    platform::HeadlessBackend backend;
    platform::Mixer mixer;
    ASSERT_TRUE(mixer.Open(backend));
    const auto stereo16 = Format(2, 22050, 16);
    auto adpcm = stereo16;
    adpcm.formatTag = 2;
    auto lying = stereo16;
    lying.avgBytesPerSec += 1;
    struct Case {
        const char* name;
        const platform::WaveFormat* format;
        uint32_t bytes;
        bool ok;
    };
    const Case cases[] = {
        {"four seconds of stereo", &stereo16, 4 * stereo16.avgBytesPerSec, true},
        {"no format", nullptr, 400, false},
        {"compressed", &adpcm, 400, false},
        {"inconsistent byte rate", &lying, 400, false},
        {"part of a frame", &stereo16, 402, false},
        {"below the minimum", &stereo16, 0, false},
        {"above the maximum", &stereo16, platform::DSBSIZE_MAX + 1, false},
    };
    // A refused description must also leave the pointer null, so each case starts with a fresh
    // one. The part-frame case has 402 bytes, which is 100.5 stereo frames of 4 bytes.
    for (const Case& c : cases) {
        std::unique_ptr<SoundBuffer> buffer;
        const HRESULT hr = mixer.CreateSoundBuffer(DSBUFFERDESC{0, c.bytes, c.format}, buffer);
        EXPECT_EQ(hr == DS_OK, c.ok) << c.name;
        EXPECT_EQ(buffer != nullptr, c.ok) << c.name;
    }
}

} // namespace
