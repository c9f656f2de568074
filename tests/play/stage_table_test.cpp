/*
 * Checks the constant stage table against spot values and against the rules that its records keep
 * among themselves. Ids below FIRST_MISSION_ID are stages, mostly linked as a first half and an EX
 * half through mNext; the ids from there on are missions and lead nowhere. The remaining tests
 * cover the bounded lookup, the clear and music bits set in the system data, and the hooks of each
 * boss unit.
 */
#include "play/stage_table.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

struct Row {
    int id;
    StageRecord record;
};

// Compares field by field, so a failure names the field and the id. The code is compared as text
// because it is a pointer.
void ExpectRecord(const Row& row) {
    const StageRecord& r = gaStageTable[row.id];
    const StageRecord& e = row.record;
    EXPECT_EQ(r.mPicture, e.mPicture) << row.id;
    EXPECT_EQ(r.mFieldMap, e.mFieldMap) << row.id;
    EXPECT_EQ(r.mPalette, e.mPalette) << row.id;
    EXPECT_EQ(r.mBossUnit, e.mBossUnit) << row.id;
    EXPECT_EQ(r.mMusic, e.mMusic) << row.id;
    EXPECT_STREQ(r.mCode, e.mCode) << row.id;
    EXPECT_EQ(r.mCharacter, e.mCharacter) << row.id;
    EXPECT_EQ(r.mEx, e.mEx) << row.id;
    EXPECT_EQ(r.mNext, e.mNext) << row.id;
}

TEST(StageTableTest, SpotRecordsMatchTheTable) {
    const Row rows[] = {
        {0, {290546, 395469, 289903, 0, 0, "AKR", 0, 0, 1}},
        {1, {432525, 529146, 431880, 0, 0, "AKR", 0, 1, -1}},
        {27, {7098138, 7194603, 7097492, 13, 20, "MSS", 13, 1, -1}},
        {32, {8959195, 9052678, 8958557, 15, 4, "SZK", 18, 0, -1}},
        {33, {8410411, 8505223, 8409770, 10, 8, "MNK", 19, 0, 34}},
        {36, {8818711, 8922135, 8818072, 7, 8, "HMM", 20, 1, -1}},
        {37, {144945, 253550, 144302, 3, 0, "M01", 0, 1, -1}},
        {42, {1658660, 1762608, 1658016, 1, 11, "M04", 3, 0, -1}},
        {56, {5234008, 5335744, 5233370, 1, 9, "M08", 9, 0, -1}},
        {64, {8140790, 8233023, 8140154, 15, 4, "M27", 17, 1, -1}},
    };
    for (const Row& row : rows) {
        ExpectRecord(row);
    }
}

TEST(StageTableTest, StagesComeInPairsExceptTheSingleStages) {
    for (int id = 0; id < FIRST_MISSION_ID; ++id) {
        const StageRecord& r = gaStageTable[id];
        const bool single = id >= 28 && id <= 32;
        // The single stages 28 to 32 shift the parity: pairs start at even ids below 28 and at odd
        // ids from 33, as with 33 and 34.
        const bool firstHalf = !single && (id < 28 ? id % 2 == 0 : id % 2 == 1);
        EXPECT_EQ(r.mEx, single || firstHalf ? 0 : 1) << id;
        if (firstHalf) {
            // Fatal, because the next line uses mNext as an index.
            ASSERT_EQ(r.mNext, id + 1) << id;
            const StageRecord& ex = gaStageTable[r.mNext];
            EXPECT_EQ(ex.mEx, 1) << id;
            EXPECT_STREQ(ex.mCode, r.mCode) << id;
            EXPECT_EQ(ex.mCharacter, r.mCharacter) << id;
            EXPECT_EQ(ex.mBossUnit, r.mBossUnit) << id;
        } else {
            EXPECT_EQ(r.mNext, -1) << id;
        }
    }
}

TEST(StageTableTest, MissionsAreEndPointsWithUniqueCodes) {
    std::set<std::string> codes;
    for (int id = FIRST_MISSION_ID; id < STAGE_COUNT; ++id) {
        const StageRecord& r = gaStageTable[id];
        EXPECT_EQ(r.mEx, id == 42 || id == 56 ? 0 : 1) << id;
        EXPECT_EQ(r.mNext, -1) << id;
        // Codes do not follow the ids, for instance 42 is M04, so they are collected first and
        // looked up afterwards.
        codes.insert(r.mCode);
    }
    // 28 different codes, together with M01 to M28 all being present, leave no room for a
    // duplicate or a foreign code.
    EXPECT_EQ(codes.size(), 28u);
    for (int n = 1; n <= 28; ++n) {
        // Three characters and the terminator.
        char code[4];
        std::snprintf(code, sizeof code, "M%02d", n);
        EXPECT_EQ(codes.count(code), 1u) << code;
    }
}

TEST(StageTableTest, FieldsStayInTheirRanges) {
    // A stage code belongs to exactly one stage (both halves share it), and no two stages share a caption.
    std::map<std::string, int> characterOfCode;
    std::set<int> stageCharacters;
    for (int id = 0; id < STAGE_COUNT; ++id) {
        const StageRecord& r = gaStageTable[id];
        EXPECT_GE(r.mBossUnit, 0) << id;
        EXPECT_LT(r.mBossUnit, BOSS_UNIT_COUNT) << id;
        EXPECT_GE(r.mMusic, 0) << id;
        EXPECT_LE(r.mMusic, 20) << id;
        EXPECT_GE(r.mCharacter, 0) << id;
        EXPECT_LE(r.mCharacter, 20) << id;
        // Links point forward only, so following mNext cannot run in a circle.
        EXPECT_TRUE(r.mNext == -1 || (r.mNext > id && r.mNext < STAGE_COUNT)) << id;
        ASSERT_NE(r.mCode, nullptr);
        EXPECT_EQ(std::strlen(r.mCode), 3u) << id;
        // Each entry's palette sits just before its picture, and the field map after it.
        EXPECT_LT(r.mPalette, r.mPicture) << id;
        EXPECT_LT(r.mPicture, r.mFieldMap) << id;
        if (id < FIRST_MISSION_ID) {
            // For the second half of a pair emplace keeps the existing entry, and the comparison
            // then checks that both halves name the same character.
            auto [it, fresh] = characterOfCode.emplace(r.mCode, r.mCharacter);
            EXPECT_EQ(it->second, r.mCharacter) << id;
            if (fresh) {
                // Tested on the first sight of a code only; the EX half repeats the character
                // rightly.
                EXPECT_TRUE(stageCharacters.insert(r.mCharacter).second) << id;
            }
        }
    }
    // 14 pairs below id 28, 5 single stages and 2 pairs after them make 21 codes.
    EXPECT_EQ(characterOfCode.size(), 21u);
}

TEST(StageTableTest, LookupIsBoundedByTheTable) {
    EXPECT_EQ(GetStageRecord(0), &gaStageTable[0]);
    EXPECT_EQ(GetStageRecord(64), &gaStageTable[64]);
    // One step outside either end gives null instead of a record.
    EXPECT_EQ(GetStageRecord(-1), nullptr);
    EXPECT_EQ(GetStageRecord(65), nullptr);
}

TEST(StageTableTest, AClearedRecordUnlocksItsOwnMusic) {
    // The system data is shared by all tests, so it is cleared before and after.
    vlt::mSystemData = SystemData{};
    MarkStageCleared(27); // MSS EX half, track 20
    MarkStageCleared(64); // last mission, track 4
    // Ids outside the table must leave the bits alone.
    MarkStageCleared(-1);
    MarkStageCleared(65);
    EXPECT_EQ(vlt::mSystemData.mClearedBits[0], 1u << 27);
    EXPECT_EQ(vlt::mSystemData.mClearedBits[1], 0u);
    // Clear bits are spread over 32-bit words: id 64 is word 64 / 32 = 2, bit 0. Music bits go by
    // the track number in the record, not by the id.
    EXPECT_EQ(vlt::mSystemData.mClearedBits[2], 1u);
    EXPECT_EQ(vlt::mSystemData.mMusicBits, (1u << 20) | (1u << 4));
    vlt::mSystemData = SystemData{};
}

TEST(StageTableTest, EveryBossRowIsCallable) {
    // A null hook in any row would crash only once that unit is played, so all rows are checked
    // here.
    for (int row = 0; row < BOSS_UNIT_COUNT; ++row) {
        const BossUnitHooks& h = gaBossUnit[row];
        ASSERT_NE(h.Load, nullptr) << row;
        ASSERT_NE(h.Release, nullptr) << row;
        ASSERT_NE(h.CreateBoss, nullptr) << row;
    }
}

} // namespace
