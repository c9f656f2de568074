/*
 * Drives SoundManager through a CDirectSound over a test backend and checks which effects and
 * music players it holds, how loud they are and what reaches the mix. The tests share one archive,
 * written to the working directory, in which some entries match the size tables and others are
 * wrong in size or content on purpose. Settings are placed in the global
 * vlt::mSystemData.mSettings before the call they are meant to affect. Results are read back from
 * reference counts, player pointers, the captured log, the synthesiser's message list and the
 * rendered audio.
 */
#include "runtime/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "runtime/archive.h"
#include "runtime/system_data.h"
#include "tests/support/fake_synth.h"
#include "tests/support/log_count.h"
#include "tests/support/riff_builder.h"
#include "tests/support/synth_backend.h"
#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"

namespace {

using testing_support::LogCapture;
using testsupport::CountMessages;

// An 8-bit mono wave image of exactly `size` bytes: a square wave, loud enough to hear in the mix.
std::vector<uint8_t> EffectImage(uint32_t size) {
    // The headers take 44 bytes: 12 for RIFF, 8 + 16 for "fmt " and 8 in front of the samples. A
    // `size` below 44 would wrap the unsigned subtraction into a huge allocation.
    std::vector<uint8_t> data(size - 44);
    for (size_t i = 0; i < data.size(); ++i) {
        // 8-bit samples are unsigned with silence at 0x80, so the two levels swing 96 to either
        // side, about 24,500 on a 16-bit scale. Each level lasts 50 samples, which gives 220.5 Hz.
        data[i] = (i / 50) % 2 ? 0xE0 : 0x20;
    }
    return testsupport::RiffImage(
        {{"fmt ", testsupport::FmtBody(1, 1, 22050, 8)}, {"data", data, {}, false}});
}

// A song of exactly `size` bytes: one note, padded with a chunk of its own.
std::vector<uint8_t> SongImage(uint32_t size) {
    testsupport::SmfBuilder smf(0, 480);
    // Note 0x3C starts at tick 0. The delta 0x83 0x60 is 3 * 128 + 96 = 480 ticks, one quarter
    // note, and the note then ends under running status as a note-on with velocity 0.
    smf.Track({0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x3C, 0x00});
    const size_t bare = smf.Bytes().size();
    // The chunk's own id and length take 8 bytes, so the filler is what remains after them and the
    // bare song. `size` has to be at least bare + 8, or the subtraction wraps.
    smf.Chunk("XPAD", std::vector<uint8_t>(size - bare - 8, 0));
    return smf.Bytes();
}

// Effects 0, 5 and 8 and track 3 as the table says; effect 9 too short, 13 too long, 25 not a wave; track
// 6 too short.
constexpr int kShort = 9, kLong = 13, kNotWave = 25, kSongTrack = 3, kBadSongTrack = 6;

// Built on the first call and kept in a function-local static, so later tests write out the same
// bytes without building them again.
const std::vector<uint8_t>& MusicArchive() {
    static const std::vector<uint8_t> bytes = [] {
        forge::ArchiveBuilder b("music.vt");
        auto add = [&](const SoundEntry& e, std::vector<uint8_t> bytes) {
            b.Add(e.mOffset, "effect", PACKED_EXPLICIT, bytes);
        };
        for (int id : {0, 5, 8}) {
            add(gaSoundTable[id], EffectImage(gaSoundTable[id].mSize));
        }
        // Too few bytes let the entry be read and then fail the comparison with the table, while
        // too many are refused earlier, by the archive reader. The two take different error paths.
        add(gaSoundTable[kShort], EffectImage(gaSoundTable[kShort].mSize - 100));
        add(gaSoundTable[kLong], EffectImage(gaSoundTable[kLong].mSize + 10));
        // The size is right, so this one passes the size check and fails when the bytes are parsed
        // as a wave.
        add(gaSoundTable[kNotWave], std::vector<uint8_t>(gaSoundTable[kNotWave].mSize, 0x55));
        const MusicEntry& song = gaMusicTable[kSongTrack];
        b.Add(song.mOffset, "song", PACKED_EXPLICIT, SongImage(song.mSize));
        const MusicEntry& bad = gaMusicTable[kBadSongTrack];
        b.Add(bad.mOffset, "short song", PACKED_EXPLICIT, SongImage(bad.mSize - 1));
        return b.Build();
    }();
    return bytes;
}

uint32_t Settings(uint32_t music, uint32_t musicVolume, uint32_t sound, uint32_t soundVolume) {
    // Set returns the changed word, so each call has to be fed the result of the one before.
    // Fields not named here keep their default.
    uint32_t s = CFG_MUSIC.Set(SETTINGS_DEFAULT, music);
    s = CFG_MUSIC_VOLUME.Set(s, musicVolume);
    s = CFG_SOUND.Set(s, sound);
    return CFG_SOUND_VOLUME.Set(s, soundVolume);
}

// Each test gets its own manager on an initialised device. The settings word is global, so it is
// saved here and put back afterwards, or one test's choice would leak into the next.
class SoundManagerTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        WriteFile(ArchiveFileName(ARC_MUSIC), MusicArchive());
        // File names count from 1, so track index 3 is 04.wav. Its 20,000 bytes are 10,000
        // samples, ten seconds of sound, far longer than a test plays.
        std::filesystem::create_directory("wave");
        // Track 3's wave file: 16-bit mono at 1,000 Hz.
        WriteFile("wave/04.wav", testsupport::PcmWave(1, 1000, 16, std::vector<uint8_t>(20000, 0x10)));
        savedSettings = vlt::mSystemData.mSettings;
        vlt::mSystemData.mSettings = SETTINGS_DEFAULT;
        // The backend goes in before the device is initialised, so that the device opens on it and
        // not on the platform's own.
        platform::SetBackend(&backend);
        ASSERT_EQ(device.Initialize(), 0);
        manager = std::make_unique<SoundManager>();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the manager lets go of its sounds while the
        // device still exists, and the device ends before its backend is removed.
        manager.reset();
        device.Terminate();
        platform::SetBackend(nullptr);
        vlt::mSystemData.mSettings = savedSettings;
        WorkDirTest::TearDown();
    }
    // Dereferences the stream and its buffer unchecked, so a caller must first know that both
    // exist.
    bool StreamPlaying() {
        uint32_t status = 0;
        manager->Stream()->Buffer()->GetStatus(&status);
        return status & platform::DSBSTATUS_PLAYING;
    }

    uint32_t savedSettings = 0;
    testsupport::SynthBackend backend;
    CDirectSound device;
    std::unique_ptr<SoundManager> manager;
};

TEST_F(SoundManagerTest, ReferenceCountsDecideWhenAnEffectIsLoaded) {
    struct Case {
        const char* name;
        const char* ops; // L load, P play, S stop, R release, F free
        bool soundOn;
        int count;
        bool loaded;
    };
    const Case cases[] = {
        {"two loads, one release", "LLR", true, 1, true},
        {"two loads, two releases", "LLRR", true, 0, false},
        {"a third release does nothing", "LLRRR", true, 0, false},
        {"free with a count of three", "LLLF", true, 0, false},
        {"free of an effect not loaded", "F", true, 0, false},
        {"play with SOUND off loads nothing", "P", false, 0, false},
        {"play loads it once", "PP", true, 1, true},
        {"play of a loaded effect keeps its count", "LLP", true, 2, true},
        {"stop keeps it", "LS", true, 1, true},
        {"loads and releases work with SOUND off", "LLR", false, 1, true},
        {"released after play", "PR", true, 0, false},
    };
    for (const Case& c : cases) {
        vlt::mSystemData.mSettings = Settings(1, 4, c.soundOn, 4);
        SoundManager m;
        // Rises with L alone, so it predicts LoadSound's result just for scripts whose loads come
        // before any P, R or F. In "LLP" the loads return 1 and 2, and P leaves the count at 2.
        int expectCount = 0;
        for (const char* op = c.ops; *op; ++op) {
            switch (*op) {
            case 'L':
                EXPECT_EQ(m.LoadSound(0), ++expectCount) << c.name;
                break;
            case 'P':
                m.PlaySound(0);
                break;
            case 'S':
                m.StopSound(0);
                break;
            case 'R':
                m.ReleaseSound(0);
                break;
            case 'F':
                m.FreeSound(0);
                break;
            }
        }
        EXPECT_EQ(m.RefCount(0), c.count) << c.name;
        EXPECT_EQ(m.Sound(0) != nullptr, c.loaded) << c.name;
    }
}

TEST_F(SoundManagerTest, EffectsPlayAtTheSoundVolumeAndAreHeard) {
    struct Case {
        uint32_t soundVolume;
        int32_t volume;
    };
    // Each step below 4 takes 300 off the volume: 2 gives -600 and 0 gives -1200. A setting of 7
    // stays at 0 and does not amplify. The effect is already loaded from the second case on, so
    // the volume has to be applied at each play.
    for (const Case& c : {Case{4, 0}, Case{0, -1200}, Case{2, -600}, Case{7, 0}}) {
        vlt::mSystemData.mSettings = Settings(1, 4, 1, c.soundVolume);
        manager->PlaySound(5);
        ASSERT_NE(manager->Sound(5), nullptr);
        EXPECT_EQ(manager->Sound(5)->GetVolume(), c.volume) << c.soundVolume;
        EXPECT_TRUE(manager->Sound(5)->IsPlaying());
    }
    const auto mix = backend.RenderAudio(1000);
    EXPECT_GT(*std::max_element(mix.begin(), mix.end()), 10000);
    manager->StopSound(5);
    EXPECT_FALSE(manager->Sound(5)->IsPlaying());
    const auto quiet = backend.RenderAudio(100);
    // A frame holds two samples, left and right, so 100 silent frames are 200 zeros.
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), 0), 200);
}

TEST_F(SoundManagerTest, AnEffectWhoseEntryIsBrokenIsHeldButSilent) {
    struct Case {
        int id;
        const char* message;
    };
    const Case cases[] = {
        {kShort, "効果音9のデータの大きさが表と合わない"},
        {kLong, ""}, // refused by the archive reader, before anything is written
        {kNotWave, "CSound::LoadWaveFile"},
        {1, ""}, // no entry there at all
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(manager->LoadSound(c.id), 1) << c.id;
        EXPECT_EQ(manager->Sound(c.id), nullptr) << c.id;
        EXPECT_GE(CountMessages(log, c.message), 1) << c.id;
        // The count is 1 but there is no sound behind it, so both calls must cope with a null
        // sound. Neither changes the count, which is why the next load returns 2.
        manager->PlaySound(c.id);
        manager->StopSound(c.id);
        EXPECT_EQ(manager->LoadSound(c.id), 2) << c.id; // not read again while held
        manager->FreeSound(c.id);
        EXPECT_EQ(manager->RefCount(c.id), 0) << c.id;
    }
    // A new capture, so that the three calls below, each with an id outside the table, account for
    // exactly three messages. An id out of range makes LoadSound return 0 and not a count.
    LogCapture log;
    EXPECT_EQ(manager->LoadSound(56), 0);
    manager->PlaySound(-1);
    manager->ReleaseSound(1000);
    EXPECT_EQ(CountMessages(log, "範囲外"), 3);
}

TEST_F(SoundManagerTest, TheMusicKindChoosesThePlayerAndEachLoadReplacesTheLast) {
    struct Case {
        uint32_t music;
        bool midi, stream;
    };
    // 1 selects MIDI and 2 the wave stream, while 0 and 3 select no player. The order makes each
    // player follow the other or silence, so one left over from the previous case would show.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false},
                          {1, true, false},  {2, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        vlt::mSystemData.mSettings = Settings(c.music, 4, 1, 4);
        manager->LoadMusic(kSongTrack); // after whatever the previous case left
        EXPECT_EQ(manager->Midi() != nullptr, c.midi) << c.music;
        EXPECT_EQ(manager->Stream() != nullptr, c.stream) << c.music;
        manager->PlayMusic();
        if (c.midi) {
            EXPECT_TRUE(manager->Midi()->IsPlaying());
        }
        if (c.stream) {
            ASSERT_NE(manager->Stream()->Buffer(), nullptr);
            EXPECT_TRUE(StreamPlaying());
            manager->UpdateMusic();
        }
    }
    // The last case left no player, so this stop, and the play and update after it, run with both
    // pointers null.
    manager->StopMusic();
    EXPECT_EQ(manager->Midi(), nullptr);
    EXPECT_EQ(manager->Stream(), nullptr);
    manager->PlayMusic();
    manager->UpdateMusic();
}

TEST_F(SoundManagerTest, TheMidiSongReachesTheSynthesiserAtTheMusicVolume) {
    vlt::mSystemData.mSettings = Settings(1, 2, 1, 4);
    manager->LoadMusic(kSongTrack);
    ASSERT_NE(manager->Midi(), nullptr);
    EXPECT_EQ(manager->Midi()->GetVolumeOffset(), -20);
    EXPECT_FALSE(manager->Midi()->IsPlaying()); // loading does not start it
    manager->PlayMusic();
    backend.RenderAudio(100);
    ASSERT_NE(backend.synth, nullptr);
    using M = testsupport::FakeSynth::Message;
    // The note's end is 480 ticks away, far beyond the 100 frames rendered, so the note-on is the
    // one song message so far.
    EXPECT_EQ(backend.synth->SongMessages(), (std::vector<M>{{0, 0x90, 0x3C, 0x64}}));
    int volumes = 0;
    for (const M& m : backend.synth->messages) {
        // Status 0xB0 to 0xBF is a control change on one of 16 channels, and controller 7 is
        // channel volume. The offset of -20 shows up here as 80, as it would from a base of 100.
        if ((m.status & 0xF0) == 0xB0 && m.data1 == 7) {
            EXPECT_EQ(m.data2, 80);
            ++volumes;
        }
    }
    EXPECT_GE(volumes, 16);

    // The loop flag takes the low byte.
    for (const auto& [flag, loop] : {std::pair{0, false}, std::pair{0x100, false}, std::pair{1, true}}) {
        manager->SetMusicLoop(flag);
        EXPECT_EQ(manager->Midi()->GetLoop(), loop) << flag;
    }
    // Stopping the music releases the notes.
    const size_t before = backend.synth->NotesOffFrames().size();
    manager->StopMusic();
    EXPECT_GT(backend.synth->NotesOffFrames().size(), before);
}

TEST_F(SoundManagerTest, MusicThatCannotBeHadStaysSilent) {
    vlt::mSystemData.mSettings = Settings(1, 4, 1, 4);
    {
        LogCapture log;
        manager->LoadMusic(kBadSongTrack);
        EXPECT_EQ(CountMessages(log, "曲6のデータの大きさが表と合わない"), 1);
        EXPECT_EQ(manager->Midi(), nullptr);
        manager->SetMusicLoop(0); // nothing to set
        manager->PlayMusic();
    }
    {
        LogCapture log;
        // The first index past the table and the one before its start, each of which logs once.
        manager->LoadMusic(MUSIC_TRACK_COUNT);
        manager->LoadMusic(-1);
        EXPECT_EQ(CountMessages(log, "曲番号"), 2);
    }
    // WAVE without the "wave" folder: the title runs in silence.
    std::filesystem::remove_all("wave");
    vlt::mSystemData.mSettings = Settings(2, 4, 1, 4);
    LogCapture log;
    manager->LoadMusic(kSongTrack);
    EXPECT_EQ(CountMessages(log, "WAVE STREAM:ファイルが見つからない"), 1);
    // The stream object exists although its file could not be opened. Having a stream therefore
    // does not mean having a buffer, and play, update and loop must all accept that state.
    ASSERT_NE(manager->Stream(), nullptr);
    EXPECT_EQ(manager->Stream()->Buffer(), nullptr);
    manager->PlayMusic();
    manager->UpdateMusic();
    manager->SetMusicLoop(0);
    EXPECT_EQ(manager->Midi(), nullptr); // no MIDI in its place
}

TEST_F(SoundManagerTest, TheRootScenesEffectsStayWhileScenesTakeAndGiveThem) {
    // What RootScene holds: some effects twice.
    const int held[] = {0, 5, 8, 0, 5, 8};
    for (int id : held) {
        manager->LoadSound(id);
    }
    EXPECT_EQ(manager->LoadSound(8), 3); // a scene's own reference
    manager->ReleaseSound(8);
    EXPECT_EQ(manager->RefCount(8), 2);
    EXPECT_NE(manager->Sound(8), nullptr);
    // FreeSound drops the whole count at once, unlike ReleaseSound, so the first three calls take
    // 2 to 0 and the last three find nothing loaded.
    for (int id : held) {
        manager->FreeSound(id); // the second free of an id does nothing
    }
    for (int id : {0, 5, 8}) {
        EXPECT_EQ(manager->RefCount(id), 0);
        EXPECT_EQ(manager->Sound(id), nullptr);
    }
    // What is still loaded when the manager goes is freed with it.
    manager->LoadSound(0);
    vlt::mSystemData.mSettings = Settings(1, 4, 1, 4);
    manager->LoadMusic(kSongTrack);
    manager->PlayMusic();
    // Destroyed while an effect is loaded and a song is playing. TearDown resets the pointer
    // again, which does nothing once it is empty.
    manager.reset();
    const auto mix = backend.RenderAudio(10);
    EXPECT_EQ(std::count(mix.begin(), mix.end(), 0), 20);
}

} // namespace
