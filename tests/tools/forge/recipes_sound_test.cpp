// The forged sound: every effect and song of the tables at exactly its size and inside its room, effects a
// player can tell apart, songs of their own that loop cleanly, and wave streams whose loop file points at
// music that goes on the same way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/midi_sequencer.h"
#include "platform/wav_file.h"
#include "runtime/archive.h"
#include "runtime/sound_manager.h"
#include "runtime/wave_stream.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sound module forged once into a temporary directory for the whole suite.
class SoundRecipesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_dir = pattern;
        forge::Forge f;
        forge::RegisterSoundRecipes(f);
        f.Build(s_dir);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(s_dir, ignored);
    }
    void SetUp() override {
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(s_dir);
    }
    void TearDown() override { std::filesystem::current_path(m_old); }

    // An entry of the music archive unpacked into exactly `size` bytes (empty when that fails).
    static Bytes Entry(uint32_t offset, uint32_t size) {
        Bytes out(size);
        uint32_t unpacked = 0;
        if (!ReadPackedData(offset, out.data(), 0, 0, ARC_MUSIC, out.size(), &unpacked) || unpacked != size) {
            return {};
        }
        return out;
    }

    static std::filesystem::path s_dir;
    std::filesystem::path m_old;
};
std::filesystem::path SoundRecipesTest::s_dir;

// What an effect sounds like, roughly: how long it lasts and how often its wave crosses zero.
struct Character {
    double seconds = 0;
    double crossingsPerSecond = 0;
    double peak = 0;
};

Character Measure(const Bytes& image, const platform::WaveLayout& layout) {
    const uint8_t* data = image.data() + layout.dataOffset;
    const bool eight = layout.format.bitsPerSample == 8;
    const size_t frames = layout.dataSize / layout.format.blockAlign;
    std::vector<double> s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s[i] = eight ? (data[i] - 128) / 128.0
                     : static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8) / 32768.0;
    }
    Character c;
    size_t last = 0, crossings = 0;
    for (size_t i = 0; i < frames; ++i) {
        c.peak = std::max(c.peak, std::fabs(s[i]));
        if (std::fabs(s[i]) > 0.02) {
            last = i;
        }
        if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) {
            ++crossings;
        }
    }
    c.seconds = static_cast<double>(last) / layout.format.samplesPerSec;
    c.crossingsPerSecond = c.seconds > 0 ? crossings / c.seconds : 0;
    return c;
}

TEST_F(SoundRecipesTest, EveryEffectIsAPlayableWaveOfExactlyItsTableSize) {
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        SCOPED_TRACE("effect " + std::to_string(id));
        const SoundEntry& e = gaSoundTable[id];
        const Bytes image = Entry(e.mOffset, e.mSize);
        ASSERT_EQ(image.size(), e.mSize);
        platform::MemorySource source(image.data(), image.size());
        platform::WaveLayout layout;
        std::string error;
        ASSERT_TRUE(platform::ReadWaveLayout(source, layout, error)) << error;
        EXPECT_TRUE(platform::IsPlayablePcm(layout.format));
        EXPECT_EQ(layout.format.bitsPerSample, e.mSize % 2 ? 8 : 16);
        const Character c = Measure(image, layout);
        // Long enough to be heard as what it is, clearly audible, and well below full scale so that several
        // effects and the music can sound at once.
        EXPECT_GE(c.seconds, 0.04);
        EXPECT_GE(c.peak, 0.15);
        EXPECT_LE(c.peak, 0.42);
    }
}

TEST_F(SoundRecipesTest, TheEffectsEveryScreenPlaysCanBeToldApart) {
    // Claim, bomb start, item, hit, chip, bomb shock, minion down, refuse, cursor, confirm.
    const int ids[] = {0, 5, 8, 9, 13, 15, 25, 51, 52, 53};
    std::map<int, Character> c;
    for (int id : ids) {
        const SoundEntry& e = gaSoundTable[id];
        const Bytes image = Entry(e.mOffset, e.mSize);
        platform::MemorySource source(image.data(), image.size());
        platform::WaveLayout layout;
        std::string error;
        ASSERT_TRUE(platform::ReadWaveLayout(source, layout, error)) << id;
        c[id] = Measure(image, layout);
    }
    // Every two differ clearly in length or in pitch and brightness.
    for (int a : ids) {
        for (int b : ids) {
            if (a < b) {
                const double lengths =
                    std::max(c[a].seconds, c[b].seconds) / std::min(c[a].seconds, c[b].seconds);
                const double pitches =
                    std::max(c[a].crossingsPerSecond, c[b].crossingsPerSecond) /
                    std::max(1.0, std::min(c[a].crossingsPerSecond, c[b].crossingsPerSecond));
                EXPECT_TRUE(lengths > 1.2 || pitches > 1.2) << a << " and " << b << " sound alike";
            }
        }
    }
}

TEST_F(SoundRecipesTest, EveryPackedEntryFitsBeforeTheNextOne) {
    const Bytes archive = ReadAll(ArchiveFileName(ARC_MUSIC));
    std::map<uint32_t, std::string> entries;
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        entries[gaSoundTable[id].mOffset] = "effect " + std::to_string(id);
    }
    for (int t = 0; t < MUSIC_TRACK_COUNT; ++t) {
        entries[gaMusicTable[t].mOffset] = "song " + std::to_string(t);
    }
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const uint32_t at = it->first + 5; // type byte and explicit size
        ASSERT_LE(at + 4, archive.size()) << it->second;
        const uint32_t stored = uint32_t{archive[at]} << 24 | uint32_t{archive[at + 1]} << 16 |
                                uint32_t{archive[at + 2]} << 8 | archive[at + 3];
        const uint64_t end = uint64_t{at} + 4 + ~stored;
        const auto next = std::next(it);
        EXPECT_LE(end, next == entries.end() ? archive.size() : next->first) << it->second;
    }
}

TEST_F(SoundRecipesTest, EverySongIsItsOwnAndLoopsWithEveryNoteReleased) {
    std::vector<std::vector<uint8_t>> melodies;
    for (int track = 0; track < MUSIC_TRACK_COUNT; ++track) {
        SCOPED_TRACE("track " + std::to_string(track));
        const MusicEntry& m = gaMusicTable[track];
        const Bytes song = Entry(m.mOffset, m.mSize);
        ASSERT_EQ(song.size(), m.mSize);
        platform::MidiSequencer seq(platform::kMixRate);
        std::string error;
        ASSERT_TRUE(seq.Load(song.data(), song.size(), error)) << error;
        ASSERT_GT(seq.EndFrame(), static_cast<uint64_t>(platform::kMixRate)); // more than a second
        EXPECT_LT(seq.EndFrame(), static_cast<uint64_t>(60 * platform::kMixRate));
        // Every note that starts ends by the loop point; the keys of the notes make the tune.
        std::map<std::pair<int, int>, int> sounding;
        std::vector<uint8_t> tune;
        for (const auto& e : seq.Events()) {
            EXPECT_LE(e.frame, seq.EndFrame());
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0) {
                ++sounding[{e.status & 0x0F, e.data1}];
                tune.push_back(e.data1);
            } else if ((e.status & 0xF0) == 0x80 || (e.status & 0xF0) == 0x90) {
                --sounding[{e.status & 0x0F, e.data1}];
            }
        }
        for (const auto& [note, count] : sounding) {
            EXPECT_EQ(count, 0) << "channel " << note.first << " key " << note.second;
        }
        EXPECT_GE(tune.size(), 4u);
        EXPECT_EQ(std::count(melodies.begin(), melodies.end(), tune), 0) << "the same notes as another track";
        melodies.push_back(tune);
    }
}

// The 16-bit mono sample at a data offset of a wave file's bytes.
int Sample(const Bytes& file, uint32_t dataOffset, uint32_t at) {
    return static_cast<int16_t>(file[dataOffset + at] | file[dataOffset + at + 1] << 8);
}

TEST_F(SoundRecipesTest, WaveTracksGoOnAfterTheirLoopEndAsAfterTheirTarget) {
    for (int track = 0; track < MUSIC_TRACK_COUNT; ++track) {
        SCOPED_TRACE("track " + std::to_string(track));
        const std::string wave = std::string("wave/") + gaMusicTable[track].mWaveFile;
        platform::WaveFormat format;
        uint32_t formatSize = 0, dataSize = 0, dataOffset = 0;
        ASSERT_EQ(ReadWaveHeader(wave.c_str(), &format, &formatSize, &dataSize, &dataOffset), 0);
        ASSERT_TRUE(platform::IsPlayablePcm(format));
        ASSERT_EQ(format.bitsPerSample, 16);
        ASSERT_EQ(format.channels, 1);

        const Bytes text = ReadAll(LoopFilePath(wave));
        const LoopFileNumbers loop = ParseLoopFile(std::string(text.begin(), text.end()));
        EXPECT_EQ(loop.posStart, 0);
        ASSERT_GT(loop.loopEnd, loop.loopTarget);
        EXPECT_EQ(loop.loopTarget % format.blockAlign, 0);
        EXPECT_EQ(loop.loopEnd % format.blockAlign, 0);
        // At least four seconds of sound after the loop end, for the stream's read-ahead.
        ASSERT_GE(static_cast<int64_t>(dataSize) - loop.loopEnd,
                  4 * static_cast<int64_t>(format.avgBytesPerSec));

        const Bytes file = ReadAll(wave);
        int loudest = 0;
        for (uint32_t at = 0; at + 1 < 4 * format.avgBytesPerSec; at += 2) {
            const int after = Sample(file, dataOffset, static_cast<uint32_t>(loop.loopEnd) + at);
            const int target = Sample(file, dataOffset, static_cast<uint32_t>(loop.loopTarget) + at);
            ASSERT_EQ(after, target) << "at " << at;
            loudest = std::max(loudest, std::abs(after));
        }
        EXPECT_GT(loudest, 4000); // and it is music, not silence
        // Quieter than the effects that play over it.
        for (uint32_t at = 0; at + 1 < dataSize; at += 2) {
            loudest = std::max(loudest, std::abs(Sample(file, dataOffset, at)));
        }
        EXPECT_LE(loudest, 32768 * 3 / 10);
    }
}

} // namespace
