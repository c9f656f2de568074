/*
 * Tests sound effects and MIDI players on top of one shared sound device, comparing the frames the
 * backend renders and the messages its fake synthesiser receives. The backend must be installed
 * with SetBackend before the device is initialised, and taken away after the device is terminated.
 * Effects are loaded from wave images built in memory, players from small MIDI songs. PauseAll and
 * RestartAll act on the effects together, without naming one. Separate tests run without an audio
 * device or without a synthesiser, where the same calls must stay harmless.
 */
#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/fake_synth.h"
#include "tests/support/log_count.h"
#include "tests/support/riff_builder.h"
#include "tests/support/synth_backend.h"

namespace {

using testing_support::LogCapture;
using testsupport::CountMessages;
using testsupport::FakeSynth;

// A wave image of 16-bit mono at the device rate: sample i is i (so the output shows the position).
std::vector<uint8_t> RampWave(int frames) {
    // Sample values are 16-bit, so keep frames at 32768 or fewer for the ramp to stay increasing.
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<int16_t>(i));
    }
    return testsupport::PcmWave(1, platform::kMixRate, 16, testsupport::Pcm16(samples));
}

// A constant level makes the output independent of the play position, which suits volume and
// mixing checks.
std::vector<uint8_t> LevelWave(int frames, int16_t level) {
    return testsupport::PcmWave(1, platform::kMixRate, 16,
                                testsupport::Pcm16(std::vector<int16_t>(static_cast<size_t>(frames), level)));
}

// LoadWaveFile takes its image as a unique_ptr, so each load gets its own copy and the vector can
// still be used for its size or for another load.
std::unique_ptr<uint8_t[]> Image(const std::vector<uint8_t>& bytes) {
    auto image = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(image.get(), bytes.data(), bytes.size());
    return image;
}

class SoundDeviceTest : public ::testing::Test {
protected:
    // Initialize returns 0 on success and then publishes the device through the static pointer,
    // which the failure test expects to be null.
    void SetUp() override {
        platform::SetBackend(&backend);
        ASSERT_EQ(device.Initialize(), 0);
        ASSERT_NE(CDirectSound::m_lpDirectSound, nullptr);
    }
    // SoundsOutliveTheDevice has already terminated the device when it gets here, so Terminate
    // must bear a second call.
    void TearDown() override {
        device.Terminate();
        platform::SetBackend(nullptr);
    }
    void Load(CSound& s, const std::vector<uint8_t>& wave) {
        ASSERT_TRUE(s.LoadWaveFile(Image(wave), wave.size()));
    }
    // The left channel of the next frames (both sides carry a mono effect alike).
    std::vector<int16_t> Next(int frames) {
        const auto mix = backend.RenderAudio(frames);
        std::vector<int16_t> left;
        for (size_t i = 0; i < mix.size(); i += 2) {
            EXPECT_EQ(mix[i], mix[i + 1]);
            left.push_back(mix[i]);
        }
        return left;
    }
    // Builds the output expected from a RampWave effect: Ramp(3, 3) is 3, 4, 5, the frames that
    // follow the first three.
    static std::vector<int16_t> Ramp(int from, int count) {
        std::vector<int16_t> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(static_cast<int16_t>(from + i));
        }
        return out;
    }

    testsupport::SynthBackend backend;
    CDirectSound device;
};

TEST_F(SoundDeviceTest, APlayedEffectIsAudibleAndAPausedOneIsNot) {
    CSound playing, stopped, stoppedWhilePaused;
    Load(playing, RampWave(1000));
    Load(stopped, LevelWave(1000, 5000));
    Load(stoppedWhilePaused, LevelWave(1000, 7000));
    EXPECT_EQ(Next(4), (std::vector<int16_t>(4, 0))); // loaded, not played: silent

    playing.Play();
    stoppedWhilePaused.Play();
    // The effects are summed: the constant 7000 plus the ramp's 0, 1, 2.
    EXPECT_EQ(Next(3), (std::vector<int16_t>{7000, 7001, 7002}));
    CSound::PauseAll();
    EXPECT_EQ(Next(5), (std::vector<int16_t>(5, 0)));
    EXPECT_TRUE(playing.IsPlaying()); // paused, not stopped
    // Stopping a paused effect must also drop it from those RestartAll resumes, or 7000 would be
    // heard again below.
    stoppedWhilePaused.Stop();
    CSound::RestartAll();
    // The one that was playing goes on where it paused; the others stay silent.
    EXPECT_EQ(Next(3), Ramp(3, 3));
    CSound::RestartAll(); // a second restart changes nothing
    EXPECT_EQ(Next(1), Ramp(6, 1));
}

TEST_F(SoundDeviceTest, PlayRestartsTheEffectAndItStopsAtItsEnd) {
    CSound s;
    Load(s, RampWave(10));
    s.Play();
    EXPECT_EQ(Next(4), Ramp(0, 4));
    // Play on an effect that is already playing rewinds it, so the ramp starts over at 0 instead
    // of going on at 4.
    s.Play();
    EXPECT_EQ(Next(12), (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0}));
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    s.Stop();
    EXPECT_EQ(Next(2), (std::vector<int16_t>{0, 0}));
}

TEST_F(SoundDeviceTest, VolumeIsInHundredthsOfADecibelClampedToTheDeviceRange) {
    CSound s;
    Load(s, LevelWave(4000, 8000));
    struct Case {
        int32_t set, stored;
        int16_t level;
    };
    // At -1200 the factor is 10^(-12/20), about 0.2512, so 8000 becomes 2009. Unlike SoundBuffer,
    // which refuses such values, CSound clamps: 900 is stored as 0 and -30000 as -10000.
    const Case cases[] = {
        {0, 0, 8000}, {-1200, -1200, 2009}, {-10000, -10000, 0}, {900, 0, 8000}, {-30000, -10000, 0}};
    for (const Case& c : cases) {
        s.SetVolume(c.set);
        s.Play();
        EXPECT_EQ(Next(1)[0], c.level) << c.set;
        EXPECT_EQ(s.GetVolume(), c.stored) << c.set;
    }
}

TEST_F(SoundDeviceTest, AnImageThatIsNotAPlayableWaveIsRefusedWithALogLine) {
    // Three bytes that cannot be a wave, a 24-bit format, and a format tag that is not PCM.
    const std::vector<std::vector<uint8_t>> bad = {
        {1, 2, 3},
        testsupport::RiffImage({{"fmt ", testsupport::FmtBody(1, 1, 44100, 24)}, {"data", {0, 0, 0}}}),
        testsupport::RiffImage({{"fmt ", testsupport::FmtBody(0x55, 2, 44100, 0, 1)}, {"data", {0}}}),
    };
    for (const auto& image : bad) {
        LogCapture log;
        CSound s;
        EXPECT_FALSE(s.LoadWaveFile(Image(image), image.size()));
        EXPECT_FALSE(s.IsLoaded());
        EXPECT_EQ(CountMessages(log, "CSound::LoadWaveFile"), 1);
        // A refused effect can still be played without harm; it just never starts.
        s.Play();
        EXPECT_FALSE(s.IsPlaying());
    }
    CSound empty;
    LogCapture log;
    EXPECT_FALSE(empty.LoadWaveFile(nullptr, 100));
}

TEST_F(SoundDeviceTest, ACompressedEffectIsDecodedAtLoadAndHeard) {
    // One IMA ADPCM block at the device rate: the header sample 100 at step index 10, then eight nibbles.
    std::vector<uint8_t> fmt = testsupport::FmtBody(0x11, 1, platform::kMixRate, 4, 8);
    // Nine frames a block are the header sample plus eight nibbles, which fill the 4 bytes after
    // the 4-byte header.
    testsupport::PutLe(fmt, 2, 2); // the extra bytes: frames a block
    testsupport::PutLe(fmt, 9, 2);
    // The low nibble of each byte comes first, so 0x70 gives 0 and then 7. Step index 10 means a
    // step of 19: nibble 0 adds 19 / 8 = 2, giving 102. The index drops to 9, a step of 17, and
    // nibble 7 adds 2 + 17 + 8 + 4 = 31, giving 133.
    const std::vector<uint8_t> block = {100, 0, 10, 0, 0x70, 0x8F, 0x34, 0x00};
    const auto wave = testsupport::RiffImage({{"fmt ", fmt}, {"data", block}});
    CSound s;
    Load(s, wave);
    s.Play();
    EXPECT_EQ(Next(10), (std::vector<int16_t>{100, 102, 133, 65, 55, 137, 214, 224, 233, 0}));
    EXPECT_FALSE(s.IsPlaying());

    // A broken block is refused like any image that does not play.
    std::vector<uint8_t> bad = wave;
    // The block is the last 8 bytes of the image, so size - 6 is its third byte, the step index.
    // The IMA table ends at index 88.
    bad[bad.size() - 6] = 89; // a step index beyond the table
    LogCapture log;
    CSound refused;
    EXPECT_FALSE(refused.LoadWaveFile(Image(bad), bad.size()));
    EXPECT_EQ(CountMessages(log, "CSound::LoadWaveFile"), 1);
}

TEST(SoundDeviceFailTest, WithoutAnAudioDeviceEverythingRunsSilent) {
    platform::HeadlessBackend backend;
    backend.failAudio = true;
    platform::SetBackend(&backend);
    {
        // The inner scope destroys the device, the effect and the player while the backend is
        // still installed.
        LogCapture log;
        CDirectSound device;
        EXPECT_NE(device.Initialize(), 0);
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(CDirectSound::m_lpDirectSound, nullptr);
        EXPECT_EQ(CountMessages(log, "CDirectSound::Initialize"), 1);

        CSound s;
        const auto wave = LevelWave(100, 1000);
        // Loading succeeds without a device, so callers need no special case for a machine that
        // has no sound.
        EXPECT_TRUE(s.LoadWaveFile(Image(wave), wave.size()));
        s.Play();
        CSound::PauseAll();
        CSound::RestartAll();
        CMIDIOutput midi;
        EXPECT_NE(midi.Initialize(), 0);
        midi.Stop();
        midi.Restart();
    }
    platform::SetBackend(nullptr);
}

TEST_F(SoundDeviceTest, SoundsOutliveTheDevice) {
    auto s = std::make_unique<CSound>();
    Load(*s, LevelWave(100, 1000));
    s->Play();
    CMIDIOutput midi;
    const auto song = testsupport::SmfBuilder(0, 96).Track({0x00, 0x90, 0x3C, 0x64}).Bytes();
    ASSERT_TRUE(midi.Open(song.data(), song.size()));
    midi.Play();
    // Both the effect and the player are still playing here. Their later Stop calls and the
    // effect's destruction must not rely on the device.
    device.Terminate();
    s->Stop();
    s.reset();
    midi.Stop();
}

// A song of one note on at 0 and one at 480 ticks (22,050 frames at the default tempo), ending at 960.
std::vector<uint8_t> TwoNotes() {
    // The pair 0x83 0x60 is a MIDI variable-length delta: 3 * 128 + 96 = 480 ticks. The last event
    // is a note on with velocity 0, which MIDI treats as a note off.
    return testsupport::SmfBuilder(0, 480)
        .Track({0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x3E, 0x64, 0x83, 0x60, 0x3E, 0x00})
        .Bytes();
}

TEST_F(SoundDeviceTest, TheMidiPlayerPlaysOnTheDeviceSynthesiserInsideTheMix) {
    CMIDIOutput frameOutput;
    EXPECT_EQ(frameOutput.Initialize(), 0);
    ASSERT_NE(backend.synth, nullptr);
    FakeSynth& synth = *backend.synth;

    const auto song = TwoNotes();
    CMIDIOutput player;
    ASSERT_TRUE(player.Open(song.data(), song.size()));
    EXPECT_EQ(backend.created, 1); // one synthesiser for every player
    EXPECT_TRUE(player.GetLoop());
    // A player loops by default; without this the song would start again and not end on its own.
    player.SetLoop(false);
    player.SendVolume(-20);
    EXPECT_EQ(player.GetVolumeOffset(), -20);
    player.Play();
    // 30000 frames take in the second note at 22050 but not the end at 44100, so the song is
    // stopped midway.
    backend.RenderAudio(30000);
    using M = FakeSynth::Message;
    EXPECT_EQ(synth.SongMessages(), (std::vector<M>{{0, 0x90, 0x3C, 0x64}, {22050, 0x90, 0x3E, 0x64}}));

    player.Stop();
    EXPECT_EQ(synth.NotesOffFrames(), (std::vector<uint64_t>{30000}));
    backend.RenderAudio(20000);
    player.Restart();
    backend.RenderAudio(20000);
    // The song position stands still while stopped. At 30000 there were 14100 frames to go, and
    // playback resumes at 50000, so the last event falls at 64100.
    EXPECT_EQ(synth.SongMessages().back(), (M{64100, 0x90, 0x3E, 0x00})); // 44,100 + the 20,000 stopped
    EXPECT_FALSE(player.IsPlaying());
    player.Restart(); // it ended on its own: nothing to restart
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundDeviceTest, AMidiPlayerWithoutASongOrWithABadOneStaysQuiet) {
    CMIDIOutput player;
    player.Play();
    player.Stop();
    player.Restart();
    EXPECT_FALSE(player.IsPlaying());
    LogCapture log;
    // Only the start of a MIDI header: the data ends before the header is complete.
    const std::vector<uint8_t> junk = {'M', 'T', 'h', 'd', 0, 0};
    EXPECT_FALSE(player.Open(junk.data(), junk.size()));
    EXPECT_EQ(CountMessages(log, "CMIDIOutput::Open"), 1);
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
}

TEST(SoundDeviceNoSynthTest, WithoutASynthesiserMidiIsSilent) {
    platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    {
        LogCapture log;
        CDirectSound device;
        ASSERT_EQ(device.Initialize(), 0);
        CMIDIOutput frameOutput;
        // The device itself opens, but this backend offers no synthesiser, so only the MIDI side
        // reports failure; songs can still be opened and played.
        EXPECT_NE(frameOutput.Initialize(), 0);
        const auto song = TwoNotes();
        CMIDIOutput a, b;
        EXPECT_TRUE(a.Open(song.data(), song.size()));
        EXPECT_TRUE(b.Open(song.data(), song.size()));
        a.Play();
        const auto mix = backend.RenderAudio(1000);
        // 1000 stereo frames are 2000 samples, so every one of them must be zero.
        EXPECT_EQ(std::count(mix.begin(), mix.end(), 0), 2000);
        EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0]; // the backend says why, when it knows
    }
    platform::SetBackend(nullptr);
}

} // namespace
