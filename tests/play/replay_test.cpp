/*
 * These tests record a play, play it back and check that the state, both random streams and the
 * pad input return. Starting a recording copies the play globals into the replay header and clears
 * the input log; the replay step then stores the pad's low byte for each frame, or replaces it
 * from the log when the playback flag is set. Both use the shared frame counter, which the tests
 * set back to zero between recording and playback. The last test covers the conditions that end a
 * playback and close its scene.
 */
#include "play/replay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "play/game_state.h"
#include "play/items.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/random.h"
#include "runtime/task_list.h"
#include "tests/support/replay_fixture.h"
#include "tests/support/work_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::PadLikeBytes;

constexpr size_t kLog = REPLAY_LOG_FRAMES;

// The play state that a stage start records, set to values of a later stage of a game.
void SetPlayState() {
    vlt::mScore.SetInt(1234560);
    vlt::mExtendScore.SetInt(20000000);
    vlt::mGameKind = GK_SCORE_ATTACK;
    vlt::mStageId = 21;
    vlt::mDifficulty = DIFFICULTY_HARD;
    vlt::mStock = 4;
    vlt::mSpeedLevel = 6;
    vlt::mBombs = 2;
    vlt::mShield = 1;
    vlt::mMaxChain = 321;
    vlt::mItemCycle = 17;
    vlt::mMoveAssist = 1;
    vlt::mStartFrames = 0; // what STAGE START will fix comes later
    vlt::mChipsForLevel = 260;
    vlt::mChipValue = 10007;
    vlt::mChipLevel = 14; // carried over from the stage before
    vlt::mMission.mTargets[0] = 3;
    vlt::mMission.mTargets[1] = 2;
    vlt::mMission.mTargets[2] = 14400;
}

// Something else entirely, as another play would leave it.
void ScramblePlayState() {
    // Apart from the start frames, each value differs from the one in SetPlayState, so a field
    // that playback fails to restore shows up.
    vlt::mScore.SetInt(7);
    vlt::mExtendScore.SetInt(8);
    vlt::mGameKind = GK_ATTRACT;
    vlt::mStageId = 0;
    vlt::mDifficulty = DIFFICULTY_EASY;
    vlt::mStock = 0;
    vlt::mSpeedLevel = 0;
    vlt::mBombs = 0;
    vlt::mShield = 0;
    vlt::mMaxChain = 0;
    vlt::mItemCycle = 0;
    vlt::mMoveAssist = 0;
    vlt::mStartFrames = 0;
    vlt::mChipsForLevel = 0;
    vlt::mChipValue = 10000;
    vlt::mChipLevel = 0;
    vlt::mMission.mTargets[0] = vlt::mMission.mTargets[1] = vlt::mMission.mTargets[2] = 0;
    // Both streams are moved away from where the recording left them, so equal draws later prove
    // that playback seeded them again.
    SeedRandom1(1);
    SeedRandom2(1);
}

// Drawing advances both streams, so two results can be compared only when both were taken directly
// after seeding. The alternation would also show one stream disturbing the other.
std::vector<uint32_t> Draws() {
    std::vector<uint32_t> d;
    for (int i = 0; i < 4; ++i) {
        const uint32_t a = Random1(1000000);
        const uint32_t b = Random2(1000000);
        d.push_back(a);
        d.push_back(b);
    }
    return d;
}

class ReplayTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        list.Create(16, 1, 4);
        // Starting a recording or a playback sets the force mask of the list behind this pointer,
        // so it has to be in place before either.
        vlt::mTaskList = &list;
        vlt::mReplayPlayback = 0;
        vlt::mInputFrame = 0;
    }
    void TearDown() override {
        // The list is a member of the fixture, and the pointer would dangle once the fixture is
        // gone.
        vlt::mTaskList = nullptr;
        vlt::mReplayPlayback = 0;
        vlt::mInputFrame = 0;
        vlt::mReplayHeader = ReplayHeader{};
        std::memset(gaInputLog, 0, sizeof gaInputLog);
        // This sets the stage id and the game kind too, so the neutral values for those two have
        // to come after it.
        ScramblePlayState();
        vlt::mStageId = -1;
        vlt::mGameKind = GK_NORMAL;
        WorkDirTest::TearDown();
    }

    // Timed frames of play: the pad shows each byte (with the live high byte), the replay step runs, and the
    // low byte that play then sees is collected.
    Bytes RunFrames(const Bytes& live) {
        Bytes seen;
        for (uint8_t b : live) {
            pad.SetLowByte(b);
            // Each step uses one frame of the log and advances vlt::mInputFrame. Nothing here sets
            // it back, so a second call goes on where the first one stopped.
            StepReplayInput(pad);
            seen.push_back(static_cast<uint8_t>(pad.GetLowByte()));
        }
        return seen;
    }

    TaskList list;
    InputPad pad;
};

TEST_F(ReplayTest, RecordedStageSavedLoadedAndPlayedBackRestoresStateStreamsAndInput) {
    SetPlayState();
    BeginReplayRecord();
    // Taken directly after the recording seeded the streams, the same point at which playback is
    // compared below.
    const std::vector<uint32_t> recordedDraws = Draws();
    // The recording has already copied start frames of 0 into the header, so this later value has
    // to reach the header separately.
    SetReplayStartFrames(143);
    const Bytes script = PadLikeBytes(9000, 3);
    EXPECT_EQ(RunFrames(script), script); // recording leaves the pad as it is
    EXPECT_EQ(vlt::mInputFrame, 9000);
    vlt::mScore.SetInt(99999990);
    // Puts the score of this moment into the header as the final score; the start score recorded
    // earlier stays 1234560.
    StoreReplayScore();
    ASSERT_EQ(ReplayData::Save("play.grd"), ReplayData::OK);

    ScramblePlayState();
    std::memset(gaInputLog, 0, sizeof gaInputLog);
    vlt::mReplayHeader = ReplayHeader{};
    // Playback must set the mask to 1, which would prove nothing if it were still 1 from the
    // recording.
    list.SetForceMask(0);
    ASSERT_EQ(ReplayData::Load("play.grd"), ReplayData::OK);
    EXPECT_STREQ(vlt::mReplayHeader.mFinalScore, "        99999990");
    vlt::mReplayPlayback = 1;
    BeginReplayPlayback();

    EXPECT_STREQ(vlt::mScore.ToString(), "         1234560");
    EXPECT_STREQ(vlt::mExtendScore.ToString(), "        20000000");
    EXPECT_EQ(vlt::mGameKind, GK_SCORE_ATTACK);
    EXPECT_EQ(vlt::mStageId, 21);
    EXPECT_EQ(vlt::mDifficulty, DIFFICULTY_HARD);
    EXPECT_EQ(vlt::mStock, 4);
    EXPECT_EQ(vlt::mSpeedLevel, 6);
    EXPECT_EQ(vlt::mBombs, 2);
    EXPECT_EQ(vlt::mShield, 1);
    EXPECT_EQ(vlt::mMaxChain, 321);
    EXPECT_EQ(vlt::mItemCycle, 17);
    EXPECT_EQ(vlt::mMoveAssist, 1);
    EXPECT_EQ(vlt::mStartFrames, 143);
    EXPECT_EQ(vlt::mChipsForLevel, 260);
    EXPECT_EQ(vlt::mChipValue, 10007);
    EXPECT_EQ(vlt::mChipLevel, 14);
    EXPECT_EQ(vlt::mMission.mTargets[0], 3);
    EXPECT_EQ(vlt::mMission.mTargets[1], 2);
    EXPECT_EQ(vlt::mMission.mTargets[2], 14400);
    EXPECT_EQ(list.GetForceMask(), 1u);
    EXPECT_EQ(Draws(), recordedDraws);

    // Playback replaces whatever the live pad holds in its low byte and keeps its high byte.
    vlt::mInputFrame = 0;
    Bytes seen;
    for (size_t i = 0; i < script.size(); ++i) {
        // With all bits inverted, no live byte can equal the recorded one by chance. The cast cuts
        // the int that ~ yields back to a byte.
        pad.SetLowByte(static_cast<uint8_t>(~script[i]));
        StepReplayInput(pad);
        seen.push_back(static_cast<uint8_t>(pad.GetLowByte()));
    }
    EXPECT_EQ(seen, script);
    // After the recorded frames the log holds zeros: the recording cleared it.
    EXPECT_EQ(RunFrames({0x3F, 0x3F}), (Bytes{0, 0}));
}

TEST_F(ReplayTest, RecordingClearsTheLogOfAnEarlierLongerPlay) {
    std::memset(gaInputLog, 0x55, sizeof gaInputLog);
    SetPlayState();
    BeginReplayRecord();
    RunFrames(PadLikeBytes(10, 1));
    EXPECT_EQ(gaInputLog[9], PadLikeBytes(10, 1)[9]);
    for (size_t i = 10; i < kLog; ++i) {
        // ASSERT stops at the first stale byte, where EXPECT could report thousands.
        ASSERT_EQ(gaInputLog[i], 0) << i;
    }
}

TEST_F(ReplayTest, FramesPastTheLogAreNeitherRecordedNorRead) {
    SetPlayState();
    BeginReplayRecord();
    const Bytes script = PadLikeBytes(kLog + 40, 8);
    RunFrames(script);
    // The counter stops at the length of the log, so the 40 extra frames write nothing beyond the
    // array.
    EXPECT_EQ(vlt::mInputFrame, REPLAY_LOG_FRAMES);
    EXPECT_EQ(Bytes(gaInputLog, gaInputLog + kLog), Bytes(script.begin(), script.begin() + kLog));

    vlt::mReplayPlayback = 1;
    vlt::mInputFrame = 0;
    // The live byte is not zero, so it would be noticed in the frames past the log, which must
    // read as 0.
    const Bytes seen = RunFrames(Bytes(kLog + 40, 0x7F));
    EXPECT_EQ(Bytes(seen.begin(), seen.begin() + kLog), Bytes(script.begin(), script.begin() + kLog));
    // The parentheses matter: Bytes(40, 0) is forty zeros, while Bytes{40, 0} would be the two
    // bytes 40 and 0.
    EXPECT_EQ(Bytes(seen.begin() + kLog, seen.end()), Bytes(40, 0)); // the live pad never leaks in
}

TEST_F(ReplayTest, ForceMaskFollowsTheRecordedVersion) {
    struct Case {
        const char* magic;
        uint32_t mask;
    };
    const Case cases[] = {
        {"VLT Replay ver.023\r\n\x1a", 1},
        {"VLT Replay ver.022\r\n\x1a", 0},
    };
    for (const Case& c : cases) {
        vlt::mReplayHeader = testsupport::RecordedHeader();
        std::memcpy(vlt::mReplayHeader.mMagic, c.magic, 21);
        // 7 is neither of the expected masks, so playback has to write the mask for both versions,
        // the 0 included.
        list.SetForceMask(7);
        BeginReplayPlayback();
        EXPECT_EQ(list.GetForceMask(), c.mask) << c.magic;
        list.SetForceMask(0);
        // The header still carries the version of the case, but a recording writes the current
        // magic and so always gets mask 1.
        BeginReplayRecord();
        EXPECT_EQ(list.GetForceMask(), 1u) << c.magic;
    }
}

TEST_F(ReplayTest, RecordingSeedsStreamOneFromTheClockAndKeepsTheSeed) {
    SetPlayState();
    BeginReplayRecord();
    EXPECT_EQ(vlt::mRandomSeed1, vlt::mReplayHeader.mSeed);
    // The second stream starts from a fixed 0, so the header needs to keep only the seed of the
    // first.
    EXPECT_EQ(vlt::mRandomSeed2, 0u);
    EXPECT_EQ(vlt::mReplayHeader.mChipLevel, 14);
    EXPECT_EQ(GetReplayVersion(vlt::mReplayHeader.mMagic), ReplayVersion::V023);
    EXPECT_EQ(CheckReplayHeader(vlt::mReplayHeader), ""); // what a play records loads again
}

TEST_F(ReplayTest, RestoreMissionStartTakesTheHeaderTargets) {
    vlt::mReplayHeader = testsupport::RecordedHeader();
    vlt::mReplayHeader.mTargets[0] = 5;
    vlt::mReplayHeader.mTargets[1] = 1;
    vlt::mReplayHeader.mTargets[2] = 3600;
    // -1 is in none of the header's targets, so a target that is not copied stands out.
    vlt::mMission.mTargets[0] = vlt::mMission.mTargets[1] = vlt::mMission.mTargets[2] = -1;
    RestoreMissionStart();
    EXPECT_EQ(vlt::mMission.mTargets[0], 5);
    EXPECT_EQ(vlt::mMission.mTargets[1], 1);
    EXPECT_EQ(vlt::mMission.mTargets[2], 3600);
}

// The attract demo's play scene on top of the game scene.
int gLeaves = 0;
int UnderScene(int) {
    return 0;
}
// A scene is a plain function that receives messages. This one counts how often it is told to
// leave, which must happen once when playback ends and not at all otherwise.
int PlayOnTop(int message) {
    if (message == SCENE_LEAVE) {
        ++gLeaves;
    }
    return 0;
}

TEST_F(ReplayTest, PlaybackEndsOnAOrAfterTheDemoLengthOutsideMissions) {
    struct Case {
        const char* what;
        bool pressA;
        int32_t frame;
        uint8_t mission;
        bool ends;
        int32_t exit;
    };
    // A ends the playback even in a mission and asks for the title. The length ends it only
    // outside missions and leaves the exit at GE_PLAYING. The frame is compared for equality: 7200
    // ends it and 7201 does not, so the check has to run on every frame.
    const Case cases[] = {
        {"A pressed", true, 10, 0, true, GE_TITLE},
        {"A pressed in a mission", true, 7200, 1, true, GE_TITLE},
        {"demo length", false, 7200, 0, true, GE_PLAYING},
        {"demo length in a mission", false, 7200, 1, false, GE_PLAYING},
        {"one frame before", false, 7199, 0, false, GE_PLAYING},
        {"past the length", false, 7201, 0, false, GE_PLAYING},
    };
    platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    for (const Case& c : cases) {
        auto frame = std::make_unique<CGameFrame>([] {});
        frame->PushScene(UnderScene);
        frame->PushScene(PlayOnTop);
        InputPad realPad;
        // PAD_DOWN stands in for A in the other cases, which shows that another button does not
        // end the playback.
        realPad.SetLowByte(c.pressA ? PAD_A : PAD_DOWN);
        vlt::mPad = &realPad;
        vlt::mGameExit = GE_PLAYING;
        vlt::mInputFrame = c.frame;
        vlt::mMission.mIsMission = c.mission;
        gLeaves = 0;

        EXPECT_EQ(CheckPlaybackEnd(), c.ends) << c.what;
        EXPECT_EQ(vlt::mGameExit, c.exit) << c.what;
        EXPECT_EQ(frame->GetCurrentScene(), c.ends ? UnderScene : PlayOnTop) << c.what;
        EXPECT_EQ(gLeaves, c.ends ? 1 : 0) << c.what;
        // realPad goes out of scope with this pass of the loop, so the global must not keep its
        // address.
        vlt::mPad = nullptr;
    }
    vlt::mMission.mIsMission = 0;
    vlt::mGameExit = GE_PLAYING;
    // The backend is a local of this test and must be unset before it is destroyed.
    platform::SetBackend(nullptr);
}

} // namespace
