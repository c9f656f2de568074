/*
 * These tests check how replay files are saved and loaded, using real files in a work directory. A
 * test either builds a byte image from a header and a packed pad log or lets the save write one,
 * then looks at the return code, the logged messages and the globals that both directions share:
 * the replay header, the stage id and the input log. Those globals start out with marker values,
 * so a refused load that wrote part of them is noticed. A damaged file that still unpacks is
 * loaded with a logged CRC mismatch, while a broken structure or a field out of range is refused.
 * Failed saves must leave the disk as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play/crc16.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "tests/support/as_player.h"
#include "tests/support/log_count.h"
#include "tests/support/replay_fixture.h"
#include "tests/support/work_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::CountMessages;
using testsupport::Pack;
using testsupport::PadLikeBytes;
using testsupport::PutLe32;
using testsupport::RecordedHeader;
using testsupport::ReplayFileImage;

// The unpacked log must have exactly this many bytes, one for each frame.
constexpr size_t kLog = REPLAY_LOG_FRAMES;

class ReplayFileTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        // What a load must leave alone when it refuses a file.
        vlt::mStageId = 7;
        // The default header clears what an earlier test left, and the seed then marks it as not
        // loaded.
        vlt::mReplayHeader = ReplayHeader{};
        vlt::mReplayHeader.mSeed = 0xDEAD;
        std::memset(gaInputLog, 0xAB, sizeof gaInputLog);
    }
    // The globals outlive the fixture, so they are put back to neutral values for the tests that
    // follow in the same process.
    void TearDown() override {
        vlt::mStageId = -1;
        vlt::mReplayHeader = ReplayHeader{};
        std::memset(gaInputLog, 0, sizeof gaInputLog);
        WorkDirTest::TearDown();
    }

    // This is the one length that a load accepts after unpacking; the length cases below use kLog
    // + 1 and kLog - 1 instead.
    static Bytes GoodLog() { return PadLikeBytes(kLog, 99); }
    // The file with the CRC that a save stores: over the header with its CRC field zero, then the rest.
    static Bytes WithCrc(Bytes file) {
        file[RH_CRC] = file[RH_CRC + 1] = 0;
        const uint16_t crc = Crc16(0, file.data(), file.size());
        // The low byte goes first: a CRC of 0xBEEF is stored as EF BE.
        file[RH_CRC] = static_cast<uint8_t>(crc);
        file[RH_CRC + 1] = static_cast<uint8_t>(crc >> 8);
        return file;
    }
    // This does not go through WithCrc. The refusal cases built on it expect one message, the one
    // for their own fault, so an additional complaint about the CRC would fail them.
    static Bytes GoodFile() { return ReplayFileImage(RecordedHeader(), Pack(GoodLog())); }

    // Checks the marker values from SetUp. Of the log only the two ends are looked at, which
    // catches an unpacking that wrote straight into gaInputLog from the start or up to its end.
    static void ExpectUntouched(const std::string& what) {
        EXPECT_EQ(vlt::mStageId, 7) << what;
        EXPECT_EQ(vlt::mReplayHeader.mSeed, 0xDEADu) << what;
        EXPECT_EQ(gaInputLog[0], 0xAB) << what;
        EXPECT_EQ(gaInputLog[kLog - 1], 0xAB) << what;
    }

    // Messages pile up here for the whole test, so a loop that counts them has to clear it before
    // each load.
    testing_support::LogCapture log;
};

// The markers are set once, in SetUp, and not renewed between cases. That works because every case
// must be refused; if one load gets through, the cases after it fail as well.
TEST_F(ReplayFileTest, LoadRefusesEveryBadFileWithItsCode) {
    using Build = std::function<Bytes()>;
    struct Case {
        const char* what;
        Build build; // empty: no file at all
        int code;
        // This is only a part of the text. The single logged message has to contain both this and
        // the name of the load.
        const char* message;
    };
    // The header is edited before it is encoded, so the file is well formed except for the one
    // field. The edit is a plain function pointer, so the lambdas passed in cannot capture
    // anything.
    auto withHeader = [](void (*edit)(ReplayHeader&)) {
        return [edit] {
            ReplayHeader h = RecordedHeader();
            edit(h);
            return ReplayFileImage(h, Pack(GoodLog()));
        };
    };
    // Overwrites four bytes, low byte first, then cuts the file to at most keep bytes. Without the
    // std::min a keep of SIZE_MAX would ask resize for an impossible length and throw. The inner
    // lambda captures by value because it runs long after this call has returned.
    auto patched = [](size_t offset, uint32_t value, size_t keep) {
        return [=] {
            Bytes f = GoodFile();
            PutLe32(f, offset, value);
            f.resize(std::min(f.size(), keep));
            return f;
        };
    };
    const size_t all = SIZE_MAX;
    // The cases follow the stages of a load: open, read the header, check the magic, check the
    // packed size, read the packed bytes, unpack, check the fields. A size of 0x10001 must fail
    // before the packed bytes are read, or the message would be about the short read. 0x80000000
    // would be negative as a signed number and slip under an upper limit. A size of 0 passes both
    // the size check and the read and fails only in the unpacking.
    const Case cases[] = {
        {"missing", nullptr, ReplayData::CANNOT_OPEN, "ReplayData::Load でファイルが開けない"},
        {"empty", [] { return Bytes{}; }, ReplayData::SHORT_READ, "構造体の読み込みに失敗"},
        {"cut inside the header",
         [] {
             Bytes f = GoodFile();
             // The header takes 168 bytes, so just its last byte is missing.
             f.resize(167);
             return f;
         },
         ReplayData::SHORT_READ, "構造体の読み込みに失敗"},
        {"wrong magic",
         [] {
             Bytes f = GoodFile();
             // Offset 17 holds the last digit of the version, the 3 of ver.023.
             f[17] = '4'; // ver.024
             return f;
         },
         ReplayData::BAD_DATA, "ヘッダが異常"},
        {"magic without its NUL",
         [] {
             Bytes f = GoodFile();
             // The magic text fills offsets 0 to 20, so these 11 bytes are the rest of the 32-byte
             // field, with the terminator in front.
             std::memset(f.data() + 21, 'x', 11);
             return f;
         },
         ReplayData::BAD_DATA, "ヘッダが異常"},
        {"packed size 0x10001", patched(160, 0x10001, all), ReplayData::BAD_DATA, "圧縮データサイズが異常"},
        {"packed size with the top bit", patched(160, 0x80000000u, all), ReplayData::BAD_DATA,
         "圧縮データサイズが異常"},
        // The largest size passes the size check and fails only because the file holds less.
        {"packed size 0x10000", patched(160, 0x10000, all), ReplayData::SHORT_READ,
         "圧縮データの読み込みに失敗"},
        {"cut inside the packed log",
         [] {
             Bytes f = GoodFile();
             // The header still gives the full packed size, one more than the bytes that are left.
             f.pop_back();
             return f;
         },
         ReplayData::SHORT_READ, "圧縮データの読み込みに失敗"},
        {"packed size 0", patched(160, 0, all), ReplayData::BAD_DATA, "圧縮データの展開に失敗"},
        {"log one frame too long",
         [] { return ReplayFileImage(RecordedHeader(), Pack(PadLikeBytes(kLog + 1, 99))); },
         ReplayData::BAD_DATA, "圧縮データの展開に失敗"},
        {"log one frame short",
         [] { return ReplayFileImage(RecordedHeader(), Pack(PadLikeBytes(kLog - 1, 99))); },
         ReplayData::BAD_DATA, "圧縮データの展開に失敗"},
        {"stage id 65", withHeader([](ReplayHeader& h) { h.mStageId = 65; }), ReplayData::BAD_DATA,
         "stage id 65"},
        {"game kind 9", withHeader([](ReplayHeader& h) { h.mGameKind = 9; }), ReplayData::BAD_DATA,
         "game kind"},
        {"difficulty -1", withHeader([](ReplayHeader& h) { h.mDifficulty = -1; }), ReplayData::BAD_DATA,
         "difficulty"},
        {"stock 11", withHeader([](ReplayHeader& h) { h.mStock = 11; }), ReplayData::BAD_DATA, "stock"},
        {"bombs 200", withHeader([](ReplayHeader& h) { h.mBombs = 200; }), ReplayData::BAD_DATA, "bombs"},
        {"speed level 8", withHeader([](ReplayHeader& h) { h.mSpeedLevel = 8; }), ReplayData::BAD_DATA,
         "speed level"},
        {"shield 5", withHeader([](ReplayHeader& h) { h.mShield = 5; }), ReplayData::BAD_DATA, "shield"},
        {"max chain -3", withHeader([](ReplayHeader& h) { h.mMaxChain = -3; }), ReplayData::BAD_DATA,
         "max chain"},
        {"item cycle 31", withHeader([](ReplayHeader& h) { h.mItemCycle = 31; }), ReplayData::BAD_DATA,
         "item cycle"},
        {"move assist 7", withHeader([](ReplayHeader& h) { h.mMoveAssist = 7; }), ReplayData::BAD_DATA,
         "move assist"},
        {"chip level 19", withHeader([](ReplayHeader& h) { h.mChipLevel = 19; }), ReplayData::BAD_DATA,
         "chip level"},
        {"start frames -1", withHeader([](ReplayHeader& h) { h.mStartFrames = -1; }), ReplayData::BAD_DATA,
         "start frames"},
        {"start frames 216001", withHeader([](ReplayHeader& h) { h.mStartFrames = 216001; }),
         ReplayData::BAD_DATA, "start frames 216001"},
        {"chips for level -1", withHeader([](ReplayHeader& h) { h.mChipsForLevel = -1; }),
         ReplayData::BAD_DATA, "chips for level"},
        {"chip value 0", withHeader([](ReplayHeader& h) { h.mChipValue = 0; }), ReplayData::BAD_DATA,
         "chip value"},
        {"start stock 11", withHeader([](ReplayHeader& h) { h.mTargets[0] = 11; }), ReplayData::BAD_DATA,
         "start stock"},
        {"start bombs 11", withHeader([](ReplayHeader& h) { h.mTargets[1] = 11; }), ReplayData::BAD_DATA,
         "start bombs"},
        {"time limit 0", withHeader([](ReplayHeader& h) { h.mTargets[2] = 0; }), ReplayData::BAD_DATA,
         "time limit"},
        {"time limit 14701", withHeader([](ReplayHeader& h) { h.mTargets[2] = 14701; }), ReplayData::BAD_DATA,
         "time limit"},
        {"final score without NUL", withHeader([](ReplayHeader& h) { std::memset(h.mFinalScore, '1', 17); }),
         ReplayData::BAD_DATA, "final score"},
        {"start score with a letter", withHeader([](ReplayHeader& h) { h.mStartScore[15] = 'A'; }),
         ReplayData::BAD_DATA, "start score"},
        {"extend score without NUL",
         withHeader([](ReplayHeader& h) { std::memset(h.mStartExtend, ' ', 17); }), ReplayData::BAD_DATA,
         "start extend score"},
    };
    for (const Case& c : cases) {
        const std::string path = "case.grd";
        // All cases share one file name, so a case without a builder would otherwise find the file
        // of the case before it. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        // A std::function made from nullptr is empty and tests as false.
        if (c.build) {
            WriteFile(path, c.build());
        }
        log.Clear();
        EXPECT_EQ(ReplayData::Load(path.c_str()), c.code) << c.what;
        EXPECT_EQ(log.Messages().size(), 1u) << c.what;
        EXPECT_EQ(CountMessages(log, "ReplayData::Load"), 1) << c.what;
        EXPECT_EQ(CountMessages(log, c.message), 1) << c.what;
        ExpectUntouched(c.what);
    }
}

TEST_F(ReplayFileTest, LoadFillsHeaderLogAndStage) {
    struct Case {
        const char* what;
        const char* magic;
    };
    const Case cases[] = {
        {"current version", "VLT Replay ver.023\r\n\x1a"},
        {"older version", "VLT Replay ver.022\r\n\x1a"},
    };
    for (const Case& c : cases) {
        ReplayHeader h = RecordedHeader();
        // The stage id, the chip level and the time limit here are the largest accepted values, so
        // the load also shows that these limits are inclusive.
        h.mStageId = 64;
        h.mChipLevel = 18;
        h.mTargets[2] = 14700;
        // Only the 21 bytes of the text are copied below, and the terminator has to come from this
        // clearing.
        std::memset(h.mMagic, 0, sizeof h.mMagic);
        std::memcpy(h.mMagic, c.magic, std::strlen(c.magic));
        const Bytes logBytes = GoodLog();
        // The right CRC is needed here because the load must stay silent, and a mismatch would be
        // logged.
        WriteFile("ok.grd", WithCrc(ReplayFileImage(h, Pack(logBytes))));

        EXPECT_EQ(ReplayData::Load("ok.grd"), ReplayData::OK) << c.what;
        EXPECT_TRUE(log.Messages().empty()) << c.what;
        EXPECT_EQ(vlt::mStageId, 64) << c.what;
        EXPECT_EQ(vlt::mReplayHeader.mSeed, h.mSeed) << c.what;
        EXPECT_EQ(vlt::mReplayHeader.mChipLevel, 18) << c.what;
        // The file holds the computed CRC, yet the loaded header has zero in that field. A save,
        // by contrast, leaves the CRC in the header.
        EXPECT_EQ(vlt::mReplayHeader.mCrc, 0) << c.what;
        EXPECT_STREQ(vlt::mReplayHeader.mMagic, c.magic) << c.what;
        EXPECT_EQ(Bytes(gaInputLog, gaInputLog + kLog), logBytes) << c.what;
    }
}

TEST_F(ReplayFileTest, ADamagedFileLoadsAllTheSameAndTheMismatchIsLogged) {
    // A log without repeats packs into literals only, so that a flipped bit of it still unpacks whole.
    Bytes logBytes(kLog);
    uint32_t x = 7;
    for (uint8_t& b : logBytes) {
        // The unsigned product wraps modulo 2^32 by definition. The byte is taken from bits 16 to
        // 23 because the low bits of such a generator repeat quickly; the lowest one merely
        // alternates.
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    const Bytes good = WithCrc(ReplayFileImage(RecordedHeader(), Pack(logBytes)));
    // Kept from the undamaged image, since the message has to name the CRC that the file holds.
    const uint16_t stored = static_cast<uint16_t>(good[RH_CRC] | good[RH_CRC + 1] << 8);
    const struct {
        const char* what;
        // SIZE_MAX stands for the last byte, whose offset depends on how long the packed log
        // turned out. Offset 180 is 12 bytes past the 168-byte header and so inside the packed
        // log.
        size_t offset;
        uint8_t bit;
        bool otherInput; // the game played would be another one
    } cases[] = {
        {"the seed", RH_SEED, 0x01, false},
        {"a byte of the packed log", 180, 0x10, true},
        {"the last byte of the packed log", SIZE_MAX, 0x80, true},
        {"the stored CRC itself", RH_CRC + 1, 0x40, false},
        {"the reserved bytes", RH_CRC + 2, 0x01, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = good;
        const size_t at = c.offset == SIZE_MAX ? damaged.size() - 1 : c.offset;
        ASSERT_LT(at, damaged.size());
        // Exactly one bit changes, and a CRC detects every single-bit error, so none of the cases
        // can pass as a match.
        damaged[at] ^= c.bit;
        WriteFile("damaged.grd", damaged);
        log.Clear();
        ASSERT_EQ(ReplayData::Load("damaged.grd"), ReplayData::OK)
            << "a stored file is accepted whatever its CRC";
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(CountMessages(log, "ReplayData::Load CRCが一致しない"), 1);
        EXPECT_EQ(CountMessages(log, "damaged.grd"), 1) << "the file is named";
        // With the CRC itself damaged the file holds another number: bit 0x40 of the high byte
        // turns 0x1234 into 0x5234, so the old value cannot be expected in the message.
        if (at != RH_CRC + 1) {
            char expected[16];
            std::snprintf(expected, sizeof expected, "記録 %04X", stored);
            EXPECT_EQ(CountMessages(log, expected), 1) << "the stored CRC is named";
        }
        // The loaded log must differ exactly when the flipped bit lay in the packed bytes; damage
        // in the header leaves the input as recorded.
        EXPECT_EQ(Bytes(gaInputLog, gaInputLog + kLog) != logBytes, c.otherInput);
    }
    // The undamaged image is the control: it shows that the messages above came from the flipped
    // bits.
    WriteFile("good.grd", good);
    log.Clear();
    ASSERT_EQ(ReplayData::Load("good.grd"), ReplayData::OK);
    EXPECT_TRUE(log.Messages().empty()) << "a whole file loads quietly";
    EXPECT_EQ(Bytes(gaInputLog, gaInputLog + kLog), logBytes);
}

TEST_F(ReplayFileTest, SavedFileHoldsHeaderAndPackedLogUnderOneCrc) {
    const Bytes logBytes = GoodLog();
    std::memcpy(gaInputLog, logBytes.data(), kLog);
    vlt::mReplayHeader = RecordedHeader();
    std::memcpy(vlt::mReplayHeader.mMagic, "VLT Replay ver.022\r\n\x1a", 21); // saving writes the current one

    ASSERT_EQ(ReplayData::Save("out.grd"), ReplayData::OK);
    const Bytes file = ReadFile("out.grd");
    ASSERT_GT(file.size(), REPLAY_HEADER_SIZE);

    // The top byte is widened to unsigned first, because a byte of 0x80 or more shifted by 24 does
    // not fit in an int.
    const uint32_t packedSize = file[160] | file[161] << 8 | file[162] << 16 | uint32_t(file[163]) << 24;
    EXPECT_EQ(packedSize, file.size() - REPLAY_HEADER_SIZE);
    // The comparison covers all 32 bytes, 21 of text and 11 of zeros, where a string comparison
    // would stop at the first NUL.
    EXPECT_EQ(std::memcmp(file.data(), "VLT Replay ver.023\r\n\x1a\0\0\0\0\0\0\0\0\0\0\0", 32), 0);

    // The CRC covers the header with its own field zero, then the packed bytes.
    const uint16_t stored = static_cast<uint16_t>(file[164] | file[165] << 8);
    Bytes zeroed = file;
    zeroed[164] = zeroed[165] = 0;
    EXPECT_EQ(Crc16(0, zeroed.data(), zeroed.size()), stored);
    EXPECT_EQ(vlt::mReplayHeader.mCrc, stored);

    // The packed part is the log packed whole with the archives' codec.
    const Bytes packed(file.begin() + REPLAY_HEADER_SIZE, file.end());
    EXPECT_EQ(packed, Pack(logBytes));

    // Everything but magic, size and CRC is the header as it was.
    ReplayHeader expected = RecordedHeader();
    // Size and CRC are taken from the file itself, so the comparison below is about the other
    // fields. The magic is not set here, so RecordedHeader has to carry the current version for
    // the images to match.
    expected.mPackedSize = packedSize;
    expected.mCrc = stored;
    Bytes image(REPLAY_HEADER_SIZE);
    EncodeReplayHeader(expected, image.data());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + REPLAY_HEADER_SIZE), image);
}

TEST_F(ReplayFileTest, SavingTwiceWritesTheSameFileAndItLoadsBack) {
    const Bytes logBytes = PadLikeBytes(kLog, 5);
    std::memcpy(gaInputLog, logBytes.data(), kLog);
    vlt::mReplayHeader = RecordedHeader();
    ASSERT_EQ(ReplayData::Save("a.grd"), ReplayData::OK);
    // The second save starts from the header that the first one left, with its CRC filled in. The
    // files agree only if that old CRC does not enter the new one.
    ASSERT_EQ(ReplayData::Save("b.grd"), ReplayData::OK);
    EXPECT_EQ(ReadFile("a.grd"), ReadFile("b.grd"));

    // Log and header are emptied so that what is compared after the load can only have come from
    // the file.
    std::memset(gaInputLog, 0, sizeof gaInputLog);
    vlt::mReplayHeader = ReplayHeader{};
    ASSERT_EQ(ReplayData::Load("a.grd"), ReplayData::OK);
    EXPECT_EQ(Bytes(gaInputLog, gaInputLog + kLog), logBytes);
    EXPECT_EQ(vlt::mStageId, RecordedHeader().mStageId);
    EXPECT_EQ(vlt::mReplayHeader.mStartFrames, RecordedHeader().mStartFrames);
    EXPECT_STREQ(vlt::mReplayHeader.mStartScore, RecordedHeader().mStartScore);
}

TEST_F(ReplayFileTest, FailedSaveSaysTheFileItsFolderAndWhyAndLeavesWhatIsThere) {
    const std::string here = std::filesystem::current_path().string();
    vlt::mReplayHeader = RecordedHeader();
    EXPECT_EQ(ReplayData::Save("no-such-folder/x.grd"), ReplayData::WRITE_FAILED);
    // The whole list is compared, so a second message would fail too. The end of the text is the
    // system's own wording for the error.
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"ReplayData::Save ファイルが開けない: no-such-folder/x.grd "
                                       "cannot be saved in " +
                                       here + "/no-such-folder: No such file or directory"});

    // A name held by a folder cannot be replaced: the folder and its contents stay, no temporary is left.
    std::filesystem::create_directory("taken.grd");
    // A file inside shows that the folder is neither emptied nor swapped for a new one.
    WriteFile("taken.grd/old", {1, 2, 3});
    log.Clear();
    EXPECT_EQ(ReplayData::Save("taken.grd"), ReplayData::WRITE_FAILED);
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"ReplayData::Save 構造体書き込みに失敗: taken.grd cannot be "
                                       "saved in " +
                                       here + ": Is a directory"});
    EXPECT_EQ(ReadFile("taken.grd/old"), (Bytes{1, 2, 3}));
    int entries = 0;
    // The work folder may hold nothing but taken.grd: a leftover temporary, or anything made by
    // the first failed save, would raise the count to 2.
    for (const auto& e : std::filesystem::directory_iterator(Dir())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ReplayFileTest, AReplayThePlayerMayNotWriteIsNotSavedOver) {
    // The player's own replay folder, in a folder the player may enter, and a replay in it made read-only.
    namespace fs = std::filesystem;
    // The save runs as another user, who must be able to pass through the work folder. Otherwise
    // it would be refused here and not at the read-only file.
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory("replay");
    testing_support::GiveToPlayer("replay");
    const Bytes old = GoodFile();
    WriteFile("replay/NML-KEEP.grd", old);
    testing_support::GiveToPlayer("replay/NML-KEEP.grd");
    // In a folder that one may write to, POSIX lets a rename replace even a read-only file, so the
    // save has to respect the mode of the file itself.
    fs::permissions("replay/NML-KEEP.grd",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    vlt::mReplayHeader = RecordedHeader();

    // The callback ends its process with ::_exit, so the result comes back as an exit code and the
    // messages in run.log, not in the fixture's log. A superuser would not do for this test, as
    // the mode bits do not stop one from writing.
    const testing_support::PlayerRun run = testing_support::RunAsPlayer(
        Dir(), [] { ::_exit(ReplayData::Save("replay/NML-KEEP.grd") == ReplayData::WRITE_FAILED ? 0 : 1); });
    EXPECT_EQ(run.exitCode, 0) << "the save is refused";
    EXPECT_EQ(run.log,
              std::vector<std::string>{"ReplayData::Save ファイルが開けない: replay/NML-KEEP.grd cannot be "
                                       "saved in " +
                                       Dir().string() + "/replay: Permission denied"});
    EXPECT_EQ(ReadFile("replay/NML-KEEP.grd"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator("replay"), fs::directory_iterator()), 1);
}

} // namespace
