// The damaged parameter blocks of the shared system.vt cases: each record packed into its place in a copy of
// the forged system.vt, the unit loaded from it and its attacks played for a few hundred frames. The load's
// rules must clamp what the record holds (and log it), unless the game gives its values a meaning, and the
// fight must bring no error, no sanitizer report and no freeze.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "play/mission.h"
#include "play/stage_params.h"
#include "runtime/archive.h"
#include "runtime/lzss.h"
#include "runtime/random.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/roster_fight.h"
#include "tests/support/unit_roster.h"
#include "tools/forge/archive_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecordKindBlock = 3;
constexpr size_t kRecordHead = 2; // the kind, then the unit plus 16 times the difficulty
constexpr int kFightFrames = 400;

std::vector<uint8_t> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | static_cast<uint32_t>(b[at + 3]);
}

// The length of the PACKED_EXPLICIT entry at offset of an archive file, or 0.
size_t ExplicitEntryLength(const std::vector<uint8_t>& file, size_t offset) {
    if (offset + 9 > file.size() || file[offset] != PACKED_EXPLICIT) {
        return 0;
    }
    return 9 + static_cast<size_t>(~BigEndian32(file, offset + 5));
}

class SystemVtCase : public testing_support::RosterFightTest,
                     public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        const std::vector<uint8_t> record =
            ReadWhole(fs::path(TR_SOURCE_DIR) / "tests" / "data" / "system_vt" / GetParam());
        ASSERT_EQ(record.size(), kRecordHead + 4 * STAGE_PARAM_WORDS);
        ASSERT_EQ(record[0], kRecordKindBlock);
        m_row = record[1] % 16;
        m_difficulty = record[1] / 16;
        ASSERT_LT(m_difficulty, DIFFICULTY_COUNT);
        std::string pattern = (fs::temp_directory_path() / "tr-system-vt-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::error_code ec;
        fs::copy(testing_support::GameDataDir(), m_dir, fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        ASSERT_NO_FATAL_FAILURE(
            PackIntoSystemVt(gaStageParamOffset[m_row * DIFFICULTY_COUNT + m_difficulty],
                             std::vector<uint8_t>(record.begin() + kRecordHead, record.end())));
        EnterRow(m_dir, m_row);
    }
    void TearDown() override {
        RosterFightTest::TearDown();
        std::error_code ignored;
        if (!m_dir.empty()) {
            fs::remove_all(m_dir, ignored);
        }
    }

    // The block packed as the forge packs it, in place of the entry at offset of the copy's system.vt.
    void PackIntoSystemVt(uint32_t offset, const std::vector<uint8_t>& block) {
        const fs::path path = m_dir / "system.vt";
        std::vector<uint8_t> file = ReadWhole(path);
        const size_t old = ExplicitEntryLength(file, offset);
        ASSERT_GT(old, 0u);
        Lzss codec;
        const forge::PackedEntry entry =
            forge::PackEntry(codec, "system.vt", offset, "damaged block", PACKED_EXPLICIT, block);
        // A longer entry may only run into the zeros between entries.
        ASSERT_LE(offset + entry.bytes.size(), file.size());
        for (size_t i = offset + old; i < offset + entry.bytes.size(); ++i) {
            ASSERT_EQ(file[i], 0) << "the damaged block does not fit its place";
        }
        std::copy(entry.bytes.begin(), entry.bytes.end(), file.begin() + offset);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        ASSERT_TRUE(out.good());
    }

    int m_difficulty = 0;
    fs::path m_dir;
};

TEST_P(SystemVtCase, TheBlockIsClampedOnLoadAndTheFightPlaysOn) {
    SeedRandom1(4242);
    SeedRandom2(0);
    testing_support::HookRecorder hooks;
    ASSERT_NO_FATAL_FAILURE(StartStage(m_difficulty));
    // A record whose damaged words are values the game gives a meaning loads unchanged: a sparkle interval
    // below 0 is a source that sheds nothing, a shot speed of any size flies, wrapping, to its cull, and a
    // radius, an offset or a height far out places what it places by a sum that wraps, a serpent's
    // spacing far past its ring takes its pieces round the ring, and a satellite's spin of any size keeps
    // its angle in the half turn and its swing a frame at least.
    const std::set<std::string> meaningful = {
        "data-deep-unit15-word3--2147483647.bin",  "data-deep-unit6-word5-2147483647.bin",
        "data-deep-unit10-word14--2147483647.bin", "data-deep-unit12-word14-2147483647.bin",
        "data-deep-vt150-top-height-overflow.bin", "data-deep-unit3-words18-30-50-40-45-15.bin",
        "data-deep-unit10-word4-2147483647.bin"};
    const bool kept = meaningful.count(GetParam()) != 0;
    EXPECT_EQ(Logged("パラメータ["), !kept)
        << (kept ? "a value with a meaning is clamped" : "the clamp is not logged");
    log.clear();
    uint32_t allBits = 0;
    for (uint32_t bit : AttackBits()) {
        allBits |= bit;
    }
    CBossFrame* boss = StartBossWindingUp(allBits);
    ASSERT_NE(boss, nullptr);
    bool attacked = false;
    for (int f = 0; f < kFightFrames; ++f) {
        PlayFrame();
        attacked = attacked || (Unit().unit->mBossState && (*Unit().unit->mBossState & BS_ATTACKING) != 0);
    }
    EXPECT_TRUE(attacked);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EndFight();
}

// Every unit case of the shared folder (the mission records are play's).
INSTANTIATE_TEST_SUITE_P(
    UnitRecords, SystemVtCase,
    ::testing::Values("data-deep-unit3-words18-30-50-40-45-15.bin", "data-deep-unit6-word5-2147483647.bin",
                      "data-deep-unit10-word4-2147483647.bin", "data-deep-unit10-word14--2147483647.bin",
                      "data-deep-unit12-word14-2147483647.bin", "data-deep-unit13-word4-2147483647.bin",
                      "data-deep-vt150-top-height-overflow.bin", "data-deep-unit15-word3--2147483647.bin"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        name = name.substr(0, name.find(".bin"));
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

} // namespace
