#include "runtime/wave_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sys/stat.h>

#include "platform/headless/headless_backend.h"
#include "runtime/system_data.h"
#include "tests/support/log_count.h"
#include "tests/support/riff_builder.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::LogCapture;
using testsupport::CountMessages;

// 16-bit mono at 1,000 Hz: 2,000 bytes a second, so the buffer holds 8,000 bytes in two blocks of 4,000.
// The sample at data offset 2k is k, so the ring shows which data it holds. A chunk of 0x7F7F samples
// follows the data, so a read past the data chunk shows too.
constexpr int16_t kBeyond = 0x7F7F;
constexpr uint32_t kBlock = 4000;

std::vector<uint8_t> CountingWave(uint32_t dataBytes, uint16_t bits = 16) {
    std::vector<int16_t> samples;
    for (uint32_t k = 0; k < dataBytes / 2; ++k) {
        samples.push_back(static_cast<int16_t>(k));
    }
    return testsupport::RiffImage({{"fmt ", testsupport::FmtBody(1, 1, 1000, bits)},
                                   {"data", testsupport::Pcm16(samples)},
                                   {"LIST", testsupport::Pcm16(std::vector<int16_t>(3000, kBeyond))}});
}

class WaveStreamTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        savedSettings = vlt::mSystemData.mSettings;
        vlt::mSystemData.mSettings = SETTINGS_DEFAULT;
        platform::SetBackend(&backend);
        ASSERT_EQ(device.Initialize(), 0);
        std::filesystem::create_directory("wave");
    }
    void TearDown() override {
        stream.reset();
        device.Terminate();
        platform::SetBackend(nullptr);
        vlt::mSystemData.mSettings = savedSettings;
        WorkDirTest::TearDown();
    }

    void Files(const std::vector<uint8_t>& wave, const char* loopFile) {
        WriteFile("wave/05.wav", wave);
        if (loopFile) {
            WriteFile("wave/05.pos", std::vector<uint8_t>(loopFile, loopFile + std::strlen(loopFile)));
        }
    }
    bool Open() {
        stream = std::make_unique<WaveStream>();
        return stream->Open("wave/05.wav");
    }

    // The ring as 16-bit samples.
    std::vector<int16_t> Ring() {
        IDirectSoundBuffer* b = stream->Buffer();
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        EXPECT_EQ(b->Lock(0, b->Size(), &p1, &n1, &p2, &n2), platform::DS_OK);
        std::vector<int16_t> out(n1 / 2);
        std::memcpy(out.data(), p1, n1);
        b->Unlock(p1, n1, p2, n2);
        return out;
    }
    // The data offset that ring bytes [from, from + bytes) hold, -1 for silence, -2 for anything else.
    int64_t Holds(uint32_t from, uint32_t bytes) {
        const auto ring = Ring();
        const auto at = [&](uint32_t byte) { return ring[(byte % stream->BufferSize()) / 2]; };
        if (std::all_of(ring.begin(), ring.end(), [](int16_t s) { return s != kBeyond; }) == false) {
            return -2;
        }
        bool silent = true;
        for (uint32_t i = 0; i < bytes; i += 2) {
            silent = silent && at(from + i) == 0;
        }
        if (silent) {
            return -1;
        }
        for (uint32_t i = 2; i < bytes; i += 2) {
            if (at(from + i) != at(from) + static_cast<int16_t>(i / 2)) {
                return -2;
            }
        }
        return int64_t{at(from)} * 2;
    }
    // Puts the play cursor at p and runs one refill step.
    void Step(uint32_t p) {
        ASSERT_EQ(stream->Buffer()->SetCurrentPosition(p), platform::DS_OK);
        ASSERT_TRUE(stream->Update());
    }
    bool Playing() {
        uint32_t status = 0;
        stream->Buffer()->GetStatus(&status);
        return (status & platform::DSBSTATUS_PLAYING) != 0;
    }

    uint32_t savedSettings = 0;
    platform::HeadlessBackend backend;
    CDirectSound device;
    std::unique_ptr<WaveStream> stream;
};

TEST_F(WaveStreamTest, RefillsFollowTheCursorAndTheLoopGoesBackWithTheOvershoot) {
    Files(CountingWave(20000), "0 4000 12000");
    ASSERT_TRUE(Open());
    EXPECT_EQ(stream->BufferSize(), 8000u);
    EXPECT_EQ(stream->BlockSize(), kBlock);
    EXPECT_EQ(Holds(0, kBlock), 0);
    stream->Play();
    ASSERT_TRUE(Playing());

    struct Expect {
        uint32_t cursor;
        uint32_t ringAt;
        int64_t data; // what ring [ringAt, ringAt + block) holds after the step
    };
    const Expect steps[] = {
        {0, kBlock, 4000},     // the cursor is in the block written last: the other block is filled
        {2000, kBlock, 4000},  // still in the first block: nothing to do
        {2000, 0, 0},          //
        {4000, 0, 8000},       // into the second block: the first is refilled
        {6000, 0, 8000},       //
        {0, kBlock, 12000},    // wrapped round
        {4000, 0, 8000},       // past the loop end (12000): back to 4000 plus the overshoot of 4000
        {0, kBlock, 12000},    //
        {4000, 0, 8000},       // and round again, for ever
        {7999, kBlock, 12000}, //
    };
    for (const Expect& s : steps) {
        Step(s.cursor);
        EXPECT_EQ(Holds(s.ringAt, kBlock), s.data) << "cursor " << s.cursor << " ring " << s.ringAt;
    }
    EXPECT_TRUE(Playing());
}

TEST_F(WaveStreamTest, ATrackWithoutALoopPlaysOnceThenFallsSilentAndStops) {
    Files(CountingWave(11000), nullptr);
    ASSERT_TRUE(Open());
    stream->Play();
    Step(0); // less than two blocks left: half of them
    EXPECT_EQ(Holds(4000, 3500), 4000);
    Step(4000); // the rest, across the end of the ring
    EXPECT_EQ(Holds(7500, 3500), 7500);
    Step(7500); // the cursor is in the last piece: a block of silence after it
    EXPECT_EQ(Holds(3000, kBlock), -1);
    for (uint32_t p : {7800u, 1000u, 2999u}) {
        Step(p);
        EXPECT_TRUE(Playing()) << p;
    }
    Step(3000); // the last piece has played
    EXPECT_FALSE(Playing());
    uint32_t play = 99, write = 0;
    stream->Buffer()->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_TRUE(stream->Update());
    EXPECT_FALSE(Playing());
}

TEST_F(WaveStreamTest, AFileShorterThanABlockIsNeverReadPastItsData) {
    Files(CountingWave(1000), nullptr);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Holds(0, 1000), 0);
    EXPECT_EQ(Holds(1000, 7000), -1);
    stream->Play();
    Step(0);
    Step(4000);
    EXPECT_EQ(Holds(4000, kBlock), -1);
    EXPECT_TRUE(Playing());
    Step(4100);
    EXPECT_FALSE(Playing());
}

TEST_F(WaveStreamTest, LoopFilesOutsideTheDataAreClampedOrTheirLoopIgnored) {
    struct Case {
        const char* text;
        int32_t posStart, loopTarget, loopEnd;
        int logged;
    };
    const Case cases[] = {
        {"0 4000 12000", 0, 4000, 12000, 0},
        {"", 0, 0, 0, 0},
        {"1 4001 12001", 0, 4000, 12000, 0}, // offsets on whole frames
        {"4000 abc 12000", 4000, 0, 0, 0},   // unreadable numbers count as 0
        {"0 9000 5000", 0, 0, 0, 1},         // target after the end
        {"0 5000 5000", 0, 0, 0, 1},
        {"0 0 20000", 0, 0, 20000, 0},
        {"0 0 20002", 0, 0, 0, 1}, // past the data
        {"0 -2 100", 0, 0, 0, 1},
        {"-4 0 0", 0, 0, 0, 1},
        {"20000 0 0", 0, 0, 0, 1}, // a start at or past the end plays from the start
        {"99999999999999999999 0 0", 0, 0, 0, 1},
        {"4294971296 0 0", 0, 0, 0, 1}, // 2^32 + 4000 does not wrap to 4000
    };
    Files(CountingWave(20000), nullptr);
    for (const Case& c : cases) {
        WriteFile("wave/05.pos", std::vector<uint8_t>(c.text, c.text + std::strlen(c.text)));
        LogCapture log;
        ASSERT_TRUE(Open()) << c.text;
        EXPECT_EQ(stream->PosStart(), c.posStart) << c.text;
        EXPECT_EQ(stream->LoopTarget(), c.loopTarget) << c.text;
        EXPECT_EQ(stream->LoopEnd(), c.loopEnd) << c.text;
        EXPECT_EQ(CountMessages(log, "WAVE STREAM:"), c.logged) << c.text;
        EXPECT_EQ(Holds(0, kBlock), c.posStart) << c.text; // playback starts there
    }
}

TEST_F(WaveStreamTest, FilesThatCannotBeStreamedLeaveItSilentWithTheirMessage) {
    struct Case {
        const char* name;
        bool present;
        std::vector<uint8_t> wave;
        const char* message;
        mode_t special = 0; // made as a folder (S_IFDIR) or a pipe (S_IFIFO) instead
    };
    // A file that is there but cannot be played is named with what is wrong with it, never as missing.
    const Case cases[] = {
        {"no file", false, {}, "WAVE STREAM:ファイルが見つからない"},
        {"empty", true, {}, "WAVE STREAM:wave/05.wav: 空のファイル"},
        {"short",
         true,
         {'R', 'I', 'F', 'F', 4},
         "WAVE STREAM:wave/05.wav: RIFFヘッダ(12バイト)に満たない 5バイトのファイル"},
        {"not RIFF",
         true,
         {'J', 'U', 'N', 'K', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
         "WAVE STREAM:wave/05.wav: RIFFファイルではない"},
        {"no data chunk", true, testsupport::RiffImage({{"fmt ", testsupport::FmtBody(1, 1, 1000, 16)}}),
         "WAVE STREAM:wave/05.wav: dataチャンクがない"},
        {"24 bits", true,
         testsupport::RiffImage({{"fmt ", testsupport::FmtBody(1, 1, 1000, 24)}, {"data", {1, 2, 3}}}),
         "サウンドバッファが生成できません"},
        {"lying byte rate", true,
         [] {
             auto fmt = testsupport::FmtBody(1, 1, 1000, 16);
             fmt[8] = 0xFF; // avgBytesPerSec
             return testsupport::RiffImage({{"fmt ", fmt}, {"data", {1, 2}}});
         }(),
         "サウンドバッファが生成できません"},
        {"a folder", false, {}, "WAVE STREAM:wave/05.wav: ファイルではなくフォルダ", S_IFDIR},
        {"a pipe", false, {}, "WAVE STREAM:wave/05.wav: 通常のファイルではない", S_IFIFO},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("wave/05.wav");
        if (c.present) {
            WriteFile("wave/05.wav", c.wave);
        }
        if (c.special == S_IFDIR) {
            std::filesystem::create_directory("wave/05.wav");
        } else if (c.special == S_IFIFO) {
            ASSERT_EQ(::mkfifo("wave/05.wav", 0600), 0);
        }
        LogCapture log;
        EXPECT_FALSE(Open()) << c.name;
        EXPECT_EQ(CountMessages(log, c.message), 1) << c.name;
        EXPECT_EQ(log.Messages().size(), 1u) << c.name;
        EXPECT_EQ(stream->Buffer(), nullptr) << c.name;
        EXPECT_FALSE(stream->Update()) << c.name;
        stream->Play();
        stream->Stop();
    }
}

TEST_F(WaveStreamTest, WithoutASoundDeviceOpenFailsQuietly) {
    Files(CountingWave(20000), nullptr);
    device.Terminate();
    LogCapture log;
    EXPECT_FALSE(Open());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(WaveStreamTest, AFileGoneWhilePlayingStopsTheRefills) {
    Files(CountingWave(20000), nullptr);
    ASSERT_TRUE(Open());
    stream->Play();
    std::filesystem::remove("wave/05.wav");
    ASSERT_EQ(stream->Buffer()->SetCurrentPosition(0), platform::DS_OK);
    EXPECT_FALSE(stream->Update());
    EXPECT_TRUE(Playing()); // it keeps playing what it holds
}

TEST_F(WaveStreamTest, PlayTakesTheMusicVolumeAndTheMixHearsIt) {
    Files(CountingWave(20000), nullptr);
    ASSERT_TRUE(Open());
    struct Case {
        uint32_t musicVolume;
        int32_t db, buffer;
    };
    for (const Case& c : {Case{4, 0, 0}, Case{2, -4, -400}, Case{0, -8, -800}, Case{7, 6, 0}}) {
        vlt::mSystemData.mSettings = CFG_MUSIC_VOLUME.Set(SETTINGS_DEFAULT, c.musicVolume);
        stream->Play();
        int32_t volume = 1;
        stream->Buffer()->GetVolume(&volume);
        EXPECT_EQ(stream->Volume(), c.db) << c.musicVolume;
        EXPECT_EQ(volume, c.buffer) << c.musicVolume;
    }
    stream->SetVolume(-150);
    int32_t volume = 0;
    stream->Buffer()->GetVolume(&volume);
    EXPECT_EQ(volume, -10000);
    EXPECT_EQ(stream->Volume(), 6); // SetVolume leaves the stored volume alone
    stream->SetVolume(0);

    // A second of the ramp at 1,000 Hz, resampled: the mix rises through it.
    const auto mix = backend.RenderAudio(platform::kMixRate);
    EXPECT_EQ(mix[0], 0);
    EXPECT_NEAR(mix[2 * 44100 - 2], 999, 1);
    stream->Stop();
    EXPECT_FALSE(Playing());
}

TEST(WaveHeaderTest, ReadWaveHeaderGivesTheFormatAndWhereTheDataLies) {
    const std::string path = ::testing::TempDir() + "wave_header_test.wav";
    ASSERT_TRUE(testsupport::WriteFile(path, CountingWave(100)));
    platform::WaveFormat format;
    uint32_t formatSize = 0, dataSize = 0, dataOffset = 0;
    ASSERT_EQ(ReadWaveHeader(path.c_str(), &format, &formatSize, &dataSize, &dataOffset), 0);
    EXPECT_EQ(format.samplesPerSec, 1000u);
    EXPECT_EQ(format.avgBytesPerSec, 2000u);
    EXPECT_EQ(formatSize, 18u);
    EXPECT_EQ(dataSize, 100u);
    EXPECT_EQ(dataOffset, 44u);
    std::remove(path.c_str());
    EXPECT_EQ(ReadWaveHeader(path.c_str(), &format, &formatSize, &dataSize, &dataOffset), 1);
    EXPECT_EQ(ReadWaveHeader(nullptr, &format, &formatSize, &dataSize, &dataOffset), 1);
}

TEST(LoopFileTest, NumbersAreReadAsDecimalLongsUntilTheFirstThatIsNot) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* text;
        int64_t a, b, c;
    };
    const Case cases[] = {
        {"0 100000 900000", 0, 100000, 900000},
        {"  -5\n+7\t8\n", -5, 7, 8},
        {"12 abc 30", 12, 0, 0},
        {"1,2,3", 1, 0, 0},
        {"0x10 5 6", 0, 0, 0},
        {"+ 5 6", 0, 0, 0},
        {"", 0, 0, 0},
        {"7", 7, 0, 0},
        {"99999999999999999999 -99999999999999999999 1", kMax, kMin, 1},
        {"9223372036854775807 -9223372036854775808 2", kMax, kMin, 2},
    };
    for (const Case& c : cases) {
        const LoopFileNumbers n = ParseLoopFile(c.text);
        EXPECT_EQ(n.posStart, c.a) << c.text;
        EXPECT_EQ(n.loopTarget, c.b) << c.text;
        EXPECT_EQ(n.loopEnd, c.c) << c.text;
    }
    EXPECT_EQ(LoopFilePath("wave/05.wav"), "wave/05.pos");
    EXPECT_EQ(LoopFilePath("X.WAV"), "X.pos");
    EXPECT_EQ(LoopFilePath("ab"), "");
}

} // namespace
