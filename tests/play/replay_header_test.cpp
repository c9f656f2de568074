/*
 * These tests pin down the stored form of the replay header: 168 bytes at fixed offsets, with
 * numbers stored low byte first. One header with known values is encoded and compared with an
 * image written by hand, then decoded and encoded again. The others check how the version is read
 * from the magic field and which field values the range check accepts. They work purely in memory
 * and share no state, since each builds its header afresh.
 */
#include "play/replay_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/replay_fixture.h"

namespace {

using testsupport::Bytes;
using testsupport::PutLe32;

// A header whose every field has its own recognisable value.
ReplayHeader DistinctHeader() {
    ReplayHeader h;
    SetReplayMagic(h);
    // The scores are text of 16 characters, padded on the left with spaces; the 17th byte copied
    // is the terminator.
    std::memcpy(h.mFinalScore, "        12345678", 17);
    std::memcpy(h.mStartScore, "          400000", 17);
    std::memcpy(h.mStartExtend, "      1000000000", 17);
    // These values must also pass CheckReplayHeader, because the range test starts from this
    // header and expects a complaint about the edited field alone.
    h.mGameKind = 2;
    h.mStageId = 0x31;
    h.mDifficulty = 2;
    h.mStock = 7;
    h.mSpeedLevel = 5;
    h.mBombs = 9;
    h.mShield = 1;
    // Four different bytes make a wrong byte order or a shifted offset visible in the image.
    h.mMaxChain = 0x01020304;
    h.mItemCycle = 29;
    h.mMoveAssist = 1;
    h.mChipLevel = 17;
    h.mSeed = 0xCAFEBABE;
    h.mStartFrames = 0x2ABC; // within the bound
    h.mChipsForLevel = 0x0BADF00D;
    h.mChipValue = 0x12345;
    h.mTargets[0] = 3;
    h.mTargets[1] = 2;
    h.mTargets[2] = 14400;
    h.mPackedSize = 0x1A2B;
    h.mCrc = 0xBEEF;
    return h;
}

// The terminator is not copied, so the target must already hold a zero after the text. The text
// has to fit between the offset and the end of the buffer.
void PutText(Bytes& b, size_t offset, const char* text) {
    std::memcpy(b.data() + offset, text, std::strlen(text));
}

TEST(ReplayHeaderTest, StoredLayoutIsTheGoldenImage) {
    // The image written out by hand at the stored offsets; every other byte zero.
    Bytes golden(168, 0);
    PutText(golden, 0, "VLT Replay ver.023\r\n\x1a");
    // This text and its NUL take offsets 32 to 48, and a gap of zeros follows up to 57. The next
    // two fields are packed tightly: 58 to 74, then 75 to 91, directly before the number at 92.
    PutText(golden, 32, "        12345678");
    PutText(golden, 58, "          400000");
    PutText(golden, 75, "      1000000000");
    PutLe32(golden, 92, 2);
    PutLe32(golden, 96, 0x31);
    PutLe32(golden, 100, 2);
    PutLe32(golden, 104, 7);
    PutLe32(golden, 108, 5);
    PutLe32(golden, 112, 9);
    PutLe32(golden, 116, 1);
    PutLe32(golden, 120, 0x01020304);
    PutLe32(golden, 124, 29);
    // These two fields take one byte each. Two bytes of padding follow, so that the next number
    // starts at 132, a multiple of 4.
    golden[128] = 1;
    golden[129] = 17;
    PutLe32(golden, 132, 0xCAFEBABE);
    PutLe32(golden, 136, 0x2ABC);
    PutLe32(golden, 140, 0x0BADF00D);
    PutLe32(golden, 144, 0x12345);
    PutLe32(golden, 148, 3);
    PutLe32(golden, 152, 2);
    PutLe32(golden, 156, 14400);
    PutLe32(golden, 160, 0x1A2B);
    // 0xBEEF with its low byte first; the last two bytes of the header, 166 and 167, stay zero.
    golden[164] = 0xEF;
    golden[165] = 0xBE;

    Bytes image(168, 0xCC); // whatever was in the buffer before must not show through
    EncodeReplayHeader(DistinctHeader(), image.data());
    for (size_t i = 0; i < golden.size(); ++i) {
        EXPECT_EQ(image[i], golden[i]) << "offset " << i;
    }
}

TEST(ReplayHeaderTest, DecodingTheImageGivesTheFieldsBack) {
    const ReplayHeader h = DistinctHeader();
    Bytes image(168);
    EncodeReplayHeader(h, image.data());
    ReplayHeader back;
    DecodeReplayHeader(image.data(), back);
    Bytes again(168);
    // Encoding the decoded header again compares every stored field at once. A fault that both
    // directions share would cancel out, which is why some fields are also checked by value.
    EncodeReplayHeader(back, again.data());
    EXPECT_EQ(again, image);
    EXPECT_EQ(back.mSeed, 0xCAFEBABEu);
    EXPECT_EQ(back.mChipLevel, 17);
    EXPECT_EQ(back.mTargets[2], 14400);
    EXPECT_EQ(back.mCrc, 0xBEEF);
    EXPECT_STREQ(back.mStartExtend, "      1000000000");
}

TEST(ReplayHeaderTest, NegativeFieldsAreStoredAsTwosComplement) {
    ReplayHeader h = DistinctHeader();
    h.mStartFrames = -2;
    Bytes image(168);
    EncodeReplayHeader(h, image.data());
    // -2 is 0xFFFFFFFE, stored as FE FF FF FF at offsets 136 to 139.
    EXPECT_EQ(image[136], 0xFE);
    EXPECT_EQ(image[139], 0xFF);
    ReplayHeader back;
    DecodeReplayHeader(image.data(), back);
    EXPECT_EQ(back.mStartFrames, -2);
}

TEST(ReplayHeaderTest, MagicIsComparedWithItsTerminatorInsideTheField) {
    struct Case {
        // A std::string can hold a NUL inside, so the third case really supplies 22 bytes: the
        // text and its terminator.
        std::string field; // the first bytes of the 32-byte field; the rest is filled with fill
        char fill;
        ReplayVersion version;
    };
    const std::string v23 = "VLT Replay ver.023\r\n\x1a";
    const std::string v22 = "VLT Replay ver.022\r\n\x1a";
    const Case cases[] = {
        {v23, '\0', ReplayVersion::V023},
        {v22, '\0', ReplayVersion::V022},
        {v23 + '\0', 'x', ReplayVersion::V023}, // padding after the NUL is not looked at
        {v23, 'x', ReplayVersion::Unknown},     // no NUL after the text
        {"VLT Replay ver.023\r\n", '\0', ReplayVersion::Unknown},
        {"VLT Replay ver.021\r\n\x1a", '\0', ReplayVersion::Unknown},
        {"", '\0', ReplayVersion::Unknown},
    };
    for (const Case& c : cases) {
        char field[32];
        std::memset(field, c.fill, sizeof field);
        // The size comes from the string object and not from strlen, so an embedded NUL is copied
        // as well. What the text does not cover keeps the fill character.
        std::memcpy(field, c.field.data(), c.field.size());
        EXPECT_EQ(GetReplayVersion(field), c.version) << c.field << " / fill " << int(c.fill);
    }
}

TEST(ReplayHeaderTest, RangeCheckNamesTheFirstBadField) {
    using Edit = void (*)(ReplayHeader&);
    struct Case {
        const char* what;
        Edit edit;
        const char* field; // nullptr: accepted
    };
    // Several limits are tried on both sides: stage 64 and 65, stock 10 and 11, chip level 18 and
    // 19, time limit 14700 and 14701. The start frames may reach 216000, which is 60 * 60 * 60, an
    // hour at 60 frames a second. The max chain has no upper limit, only a ban on negative values.
    // A final score of NULs alone is accepted, as a header has none until the score is stored.
    const Case cases[] = {
        {"as recorded", [](ReplayHeader&) {}, nullptr},
        {"last stage", [](ReplayHeader& h) { h.mStageId = 64; }, nullptr},
        {"stage past the table", [](ReplayHeader& h) { h.mStageId = 65; }, "stage id"},
        {"negative stage", [](ReplayHeader& h) { h.mStageId = -1; }, "stage id"},
        {"game kind 3", [](ReplayHeader& h) { h.mGameKind = 3; }, "game kind"},
        {"negative game kind", [](ReplayHeader& h) { h.mGameKind = -1; }, "game kind"},
        {"difficulty 3", [](ReplayHeader& h) { h.mDifficulty = 3; }, "difficulty"},
        {"stock 10", [](ReplayHeader& h) { h.mStock = 10; }, nullptr},
        {"stock 11", [](ReplayHeader& h) { h.mStock = 11; }, "stock"},
        {"negative stock", [](ReplayHeader& h) { h.mStock = -1; }, "stock"},
        {"bombs 11", [](ReplayHeader& h) { h.mBombs = 11; }, "bombs"},
        {"speed 8", [](ReplayHeader& h) { h.mSpeedLevel = 8; }, "speed level"},
        {"shield 2", [](ReplayHeader& h) { h.mShield = 2; }, "shield"},
        {"negative max chain", [](ReplayHeader& h) { h.mMaxChain = -1; }, "max chain"},
        {"saturated max chain", [](ReplayHeader& h) { h.mMaxChain = 0x7FFFFFFF; }, nullptr},
        {"item cycle 31", [](ReplayHeader& h) { h.mItemCycle = 31; }, "item cycle"},
        {"move assist 2", [](ReplayHeader& h) { h.mMoveAssist = 2; }, "move assist"},
        {"chip level 18", [](ReplayHeader& h) { h.mChipLevel = 18; }, nullptr},
        {"chip level 19", [](ReplayHeader& h) { h.mChipLevel = 19; }, "chip level"},
        {"negative start frames", [](ReplayHeader& h) { h.mStartFrames = -1; }, "start frames"},
        {"start frames of an hour", [](ReplayHeader& h) { h.mStartFrames = 216000; }, nullptr},
        {"start frames past an hour", [](ReplayHeader& h) { h.mStartFrames = 216001; }, "start frames"},
        {"start frames 2^31 - 1", [](ReplayHeader& h) { h.mStartFrames = INT32_MAX; }, "start frames"},
        {"negative chips", [](ReplayHeader& h) { h.mChipsForLevel = -5; }, "chips for level"},
        {"chip value below a reset", [](ReplayHeader& h) { h.mChipValue = 9999; }, "chip value"},
        {"start stock 11", [](ReplayHeader& h) { h.mTargets[0] = 11; }, "start stock"},
        {"start bombs -1", [](ReplayHeader& h) { h.mTargets[1] = -1; }, "start bombs"},
        {"time limit 0", [](ReplayHeader& h) { h.mTargets[2] = 0; }, "time limit"},
        {"time limit of the whole log", [](ReplayHeader& h) { h.mTargets[2] = 14700; }, nullptr},
        {"time limit past the log", [](ReplayHeader& h) { h.mTargets[2] = 14701; }, "time limit"},
        {"final score unterminated", [](ReplayHeader& h) { std::memset(h.mFinalScore, '9', 17); },
         "final score"},
        {"final score never stored", [](ReplayHeader& h) { std::memset(h.mFinalScore, 0, 17); }, nullptr},
        {"start score with a letter", [](ReplayHeader& h) { h.mStartScore[3] = 'x'; }, "start score"},
        {"extend score with a sign", [](ReplayHeader& h) { h.mStartExtend[0] = '-'; }, "start extend score"},
    };
    for (const Case& c : cases) {
        // A fresh header for each case keeps the edits from adding up, so just one field can be
        // bad.
        ReplayHeader h = DistinctHeader();
        c.edit(h);
        const std::string bad = CheckReplayHeader(h);
        if (c.field == nullptr) {
            EXPECT_EQ(bad, "") << c.what;
        } else {
            // Searching backwards from position 0 finds a match only at the very start, so this
            // tests the beginning of the message. The value may follow the name, as in "stage id
            // 65", while "start stock" does not pass for "stock".
            EXPECT_EQ(bad.rfind(c.field, 0), 0u) << c.what << ": " << bad;
        }
    }
}

} // namespace
