/*
 * Tests the mission rules, the stepping of a mission's event script and the loading of missions
 * from the system archive. The rule tests set the stage id, rates and counters in the vlt globals
 * and then ask a Mission for its verdict, so those globals and gaPixelState are shared between
 * tests and are put back by ResetCounters and TinyField. The script tests feed words to SetScript
 * and run one frame at a time: StepEvent first, then TakeAttackEvent, then TakeAttackList. The
 * load tests forge a system.vt, make its directory current and compare what a load leaves in the
 * Mission and in the global start values.
 */
#include "play/mission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "play/boss_wander.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/play_hooks.h"
#include "play/play_resets.h"
#include "play/replay.h"
#include "play/replay_header.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "tests/support/log_count.h"
#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"
#include "tools/forge/forge.h"
#include "tools/forge/mission_table.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::LogCapture;
using testsupport::CountMessages;

// The bit that EV_MOVE sets and EV_STOP clears in the boss state word; taking a designation also
// leaves the motion with exactly this state.
constexpr uint32_t kMove = 0x01;

// Counters the rules read, back to a fresh play.
void ResetCounters() {
    // The silhouette rate counts thousandths: 850 is 85% and 1000 is the whole field.
    vlt::mSilhouetteRate = 0;
    vlt::mFieldRate = 0;
    vlt::mCaptureCount = 0;
    vlt::mChipsTaken = 0;
    vlt::mMaxChain = 0;
    vlt::mGrazeCount.SetInt(0);
    vlt::mScore.SetInt(0);
    // With no check installed, Judge goes by the rate alone: the M13 case at 850 without a check
    // clears, where a check returning false fails it.
    vlt::mCapturedBossCheck = nullptr;
    vlt::mReplayPlayback = 0;
    // No field at all must read as the target point not being claimed: missions 42 and 59 are
    // judged without one in the rate table and still clear at 1000.
    gaPixelState = nullptr;
}

// A field byte map with its guard band, every pixel enemy area.
class TinyField {
public:
    // 648 by 488 bytes is a 640 by 480 field with 4 more on each side. The row pointers skip 4
    // columns and the table pointer skips 4 rows, so indices from -4 to 643 and from -4 to 483
    // stay inside the buffer. Claim(600, 440), for example, writes byte 648 * 444 + 604.
    TinyField() : m_bytes(648 * 488, PS_ENEMY), m_rows(488) {
        for (int y = 0; y < 488; ++y) {
            m_rows[static_cast<size_t>(y)] = m_bytes.data() + 648 * y + 4;
        }
        gaPixelState = m_rows.data() + 4;
    }
    // gaPixelState points into this object's row table, so it is cleared before the vectors are
    // freed. Two of these alive at once would clash: the first one destroyed takes the pointer
    // away from the other.
    ~TinyField() { gaPixelState = nullptr; }
    void Claim(int x, int y) { gaPixelState[y][x] = PS_SILHOUETTE; }

private:
    // The rows point into these bytes, so neither vector may be resized after construction, and a
    // copy of the object would still write to the first one's bytes.
    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t*> m_rows;
};

// A mission made current without its archive: its id and target.
Mission& MissionAt(Mission& m, int32_t id, int32_t target) {
    // The rules are chosen by this global id, not by anything held in the Mission. The target's y,
    // the target score and the done flag are left as they were, so a test that depends on them
    // sets them itself.
    vlt::mStageId = id;
    m.mIsMission = 1;
    m.mTargetValue = target;
    return m;
}

// ---- Judgement ----------------------------------------------------------------------------------------

TEST(MissionJudgeTest, EveryMissionAtTheThreeRatesThatMatter) {
    // Each expected value is a verdict as a number: 0 failed, 1 cleared, 2 undecided. Mission 37
    // reads 2, 0, 1: nothing yet at 50%, failed at 85% for stopping short of the whole, cleared at
    // 100%.
    ResetCounters();
    struct Row {
        int32_t id;
        int32_t at500, at850, at1000; // with nothing else against the player
    };
    // clang-format off
    const Row rows[] = {
        {37, 2, 0, 1}, {40, 2, 2, 2}, {38, 2, 1, 1}, {42, 2, 0, 1}, {50, 2, 1, 1}, {52, 2, 2, 1}, {48, 2, 2, 2},
        {56, 2, 2, 2}, {46, 2, 2, 2}, {44, 2, 1, 1}, {54, 2, 2, 2}, {58, 2, 2, 2}, {63, 2, 1, 1}, {41, 2, 1, 1},
        {39, 2, 1, 1}, {53, 2, 2, 2}, {51, 2, 2, 1}, {43, 2, 1, 1}, {49, 2, 2, 2}, {57, 2, 0, 1}, {47, 2, 2, 2},
        {45, 2, 2, 1}, {55, 2, 1, 1}, {59, 2, 0, 1}, {60, 2, 2, 2}, {62, 2, 0, 1}, {64, 2, 1, 1}, {61, 2, 2, 2},
    };
    // clang-format on
    Mission m;
    // A row listed twice adds nothing to the set, so the size check at the end fails if a
    // duplicate has taken a mission's place.
    std::set<int32_t> seen;
    for (const Row& r : rows) {
        seen.insert(r.id);
        // A target of 10 against counters at zero keeps limits on captures or field from deciding;
        // a 2 at rate 1000 therefore marks a mission that the rate does not clear.
        MissionAt(m, r.id, 10);
        const int32_t rates[] = {500, 850, 1000};
        const int32_t expect[] = {r.at500, r.at850, r.at1000};
        for (int i = 0; i < 3; ++i) {
            vlt::mSilhouetteRate = rates[i];
            EXPECT_EQ(m.Judge(), expect[i]) << "id " << r.id << " rate " << rates[i];
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(MISSION_COUNT));
}

// Exercises the order in which the verdicts win over each other, with values on both sides of each
// border.
TEST(MissionJudgeTest, LimitsPointsAndTheCapturedBoss) {
    ResetCounters();
    Mission m;
    struct Case {
        const char* what;
        int32_t id, target, rate, captures, fieldRate;
        bool claimPoint;
        int hook; // -1 none, 0 false, 1 true
        int32_t expect;
    };
    // A capture limit fails as soon as it is reached (6 of 6), but a field limit only once it is
    // passed (601 against 600, not 600). A sufficient rate beats either: M05 clears at 800 with 9
    // captures against a limit of 4, and fails at 799. A claimed target point is stronger still
    // and fails the mission even at 1000.
    const Case cases[] = {
        {"M22 captures at the target, 99%", 45, 6, 990, 6, 0, false, -1, MISSION_FAILED},
        {"M22 one capture less", 45, 6, 990, 5, 0, false, -1, MISSION_UNDECIDED},
        {"M22 perfect on the last capture", 45, 6, 1000, 6, 0, false, -1, MISSION_CLEARED},
        {"M05 over the limit, yet 80%", 50, 4, 800, 9, 0, false, -1, MISSION_CLEARED},
        {"M05 at the limit below 80%", 50, 4, 799, 4, 0, false, -1, MISSION_FAILED},
        {"M15 below the limit", 39, 4, 700, 3, 0, false, -1, MISSION_UNDECIDED},
        {"M06 field over the limit below 80%", 52, 600, 300, 1, 601, false, -1, MISSION_FAILED},
        {"M06 field at the limit", 52, 600, 900, 1, 600, false, -1, MISSION_UNDECIDED},
        {"M17 perfect over the limit", 51, 450, 1000, 1, 900, false, -1, MISSION_CLEARED},
        {"M04 point claimed", 42, 600, 400, 1, 0, true, -1, MISSION_FAILED},
        {"M04 point claimed at 100%", 42, 600, 1000, 1, 0, true, -1, MISSION_FAILED},
        {"M24 point kept at 100%", 59, 600, 1000, 1, 0, false, -1, MISSION_CLEARED},
        {"M13 the unit says captured", 63, 0, 850, 1, 0, false, 1, MISSION_CLEARED},
        {"M13 the unit says escaped", 63, 0, 850, 1, 0, false, 0, MISSION_FAILED},
        {"M13 escaped but below 80%", 63, 0, 700, 1, 0, false, 0, MISSION_UNDECIDED},
        {"M13 without the unit's check", 63, 0, 850, 1, 0, false, -1, MISSION_CLEARED},
    };
    for (const Case& c : cases) {
        // A new field for each case, so that a point claimed in one does not carry over into the
        // next.
        TinyField fresh;
        MissionAt(m, c.id, c.target);
        // For the point missions the target value is the x and this is the y, so with a target of
        // 600 the point is the pixel that Claim(600, 440) takes.
        m.mTargetY = 440;
        vlt::mSilhouetteRate = c.rate;
        vlt::mCaptureCount = c.captures;
        vlt::mFieldRate = c.fieldRate;
        if (c.claimPoint) {
            fresh.Claim(600, 440);
        }
        // The plus signs turn the two lambdas, which have different types, into the same plain
        // function pointer; without them the conditional has no common type. It also means that
        // the lambdas cannot capture anything.
        vlt::mCapturedBossCheck = c.hook < 0 ? nullptr
                                  : c.hook   ? +[] { return true; }
                                             : +[] { return false; };
        EXPECT_EQ(m.Judge(), c.expect) << c.what;
    }
    ResetCounters();
}

TEST(MissionJudgeTest, AnIdThatIsNoMissionIsUndecidedAndLogged) {
    ResetCounters();
    LogCapture log;
    Mission m;
    // 36 and 65 lie just outside the mission ids 37 to 64. The full rate would clear many
    // missions, so an undecided verdict here can come only from the id. One message per call gives
    // the 4.
    for (int32_t id : {-1, 0, 36, 65}) {
        vlt::mStageId = id;
        vlt::mSilhouetteRate = 1000;
        EXPECT_EQ(m.Judge(), MISSION_UNDECIDED) << id;
    }
    EXPECT_EQ(CountMessages(log, "ミッションが見つからないので"), 4);
}

TEST(MissionRulesTest, TimeOverScoreCounterAndPointsByMission) {
    ResetCounters();
    Mission m;
    // Stage ids, each set naming the missions that one rule applies to; for the ids left out, the
    // loop below expects the rule's neutral answer.
    const std::set<int32_t> timeOver = {38, 41, 43, 44, 55, 64};
    const std::set<int32_t> scoreTarget = {48, 58, 61};
    const std::set<int32_t> points = {42, 59};
    const std::map<int32_t, int32_t> kinds = {{39, 3}, {45, 3}, {50, 3}, {40, 0}, {46, 0}, {47, 0}, {49, 4},
                                              {54, 4}, {51, 1}, {52, 1}, {53, 2}, {56, 2}, {60, 2}};
    // Walks the mission ids in full, so a rule that leaks to a mission outside its set is caught
    // as well as one that is missing.
    for (int32_t id = FIRST_MISSION_ID; id < STAGE_COUNT; ++id) {
        MissionAt(m, id, 25);
        m.mTargetY = 30;
        m.mTargetScore.SetInt(1000);
        // One point short and then exactly on the target: reaching the score counts, it need not
        // be exceeded.
        vlt::mScore.SetInt(999);
        EXPECT_EQ(m.IsTimeOverClear(), timeOver.count(id) == 1) << id;
        EXPECT_FALSE(m.IsScoreReached()) << id;
        vlt::mScore.SetInt(1000);
        EXPECT_EQ(m.IsScoreReached(), scoreTarget.count(id) == 1) << id;
        const auto kind = kinds.find(id);
        EXPECT_EQ(m.GetTargetKind(), kind == kinds.end() ? -1 : kind->second) << id;
        int32_t x = 0, y = 0;
        // Points come back in 16.16 fixed point, so the target 25, 30 reads as 1638400, 1966080. A
        // mission without a point gives -1 for both, a value that no whole pixel has.
        m.GetTargetPoint(x, y);
        if (points.count(id)) {
            EXPECT_EQ(x, 25 << 16) << id;
            EXPECT_EQ(y, 30 << 16) << id;
        } else {
            EXPECT_EQ(x, -1) << id;
            EXPECT_EQ(y, -1) << id;
        }
    }
    // Outside a mission nothing applies.
    m.mIsMission = 0;
    // Stage 38 is one that clears on time over, so the false below comes from the mission flag and
    // not from the id.
    vlt::mStageId = 38;
    EXPECT_FALSE(m.IsTimeOverClear());
    EXPECT_EQ(m.GetTargetKind(), -1);
    EXPECT_EQ(m.CheckTarget(), MISSION_UNDECIDED);
    EXPECT_FALSE(m.UpdateTarget());
}

// The order of the calls matters here: CheckTarget is asked both before and after the counter
// reaches its target, and before UpdateTarget has marked the target as done.
TEST(MissionRulesTest, CounterTargetsAreReachedOnceAndTheLastFrameOfBonusTimeStillClears) {
    ResetCounters();
    Mission m;
    struct Case {
        // The counter to raise differs by mission (grazes, longest chain or chips taken), so each
        // row carries a function that brings its own counter to the target of 50.
        int32_t id;
        void (*reach)();
    };
    const Case cases[] = {
        {40, [] { vlt::mGrazeCount.SetInt(50); }}, {47, [] { vlt::mGrazeCount.SetInt(50); }},
        {49, [] { vlt::mMaxChain = 50; }},         {54, [] { vlt::mMaxChain = 50; }},
        {53, [] { vlt::mChipsTaken = 50; }},       {60, [] { vlt::mChipsTaken = 50; }},
    };
    for (const Case& c : cases) {
        ResetCounters();
        MissionAt(m, c.id, 50);
        // The same Mission serves all the rows and the flag stays set once a target has been
        // reported, so it has to be cleared or the next row would never report.
        m.mTargetDone = 0;
        EXPECT_FALSE(m.UpdateTarget()) << c.id;
        EXPECT_EQ(m.CheckTarget(), MISSION_FAILED) << c.id;
        c.reach();
        // The bonus time runs out in the frame the target is reached: its check comes first, and the
        // play scene's test later in the frame must still show the clear.
        EXPECT_EQ(m.CheckTarget(), MISSION_CLEARED) << c.id;
        EXPECT_TRUE(m.UpdateTarget()) << c.id;
        // UpdateTarget answers true on the frame of the change and false from then on, although
        // the counter is still at its target; the caller can treat true as an event.
        EXPECT_FALSE(m.UpdateTarget()) << c.id << ": reported twice";
    }
    // A score mission clears at the frame its score is reached; CheckTarget leaves it to the clear overlay.
    ResetCounters();
    MissionAt(m, 61, 0);
    m.mTargetDone = 0;
    // 5000000000 does not fit in 32 bits, so the scores are set from text and the comparison must
    // work on the full decimal number. The score starts one point below it.
    m.mTargetScore.SetString("5000000000");
    vlt::mScore.SetString("4999999999");
    EXPECT_FALSE(m.UpdateTarget());
    vlt::mScore.SetString("5000000000");
    EXPECT_EQ(m.CheckTarget(), MISSION_UNDECIDED);
    EXPECT_TRUE(m.UpdateTarget());
}

// Covers both ways of choosing a point: the boss position unchanged, or one of eight places around
// the start rectangle.
TEST(MissionRulesTest, SpawnPointsAroundTheStartRectangle) {
    Mission m;
    vlt::mBossX = 123 << 16;
    vlt::mBossY = 45 << 16;
    int32_t x = 0, y = 0;
    SeedRandom1(77);
    m.PickSpawnPoint(x, y);
    EXPECT_EQ(x, 123 << 16);
    EXPECT_EQ(y, 45 << 16);
    // The generator's state must not move when no choice is made; an extra draw would shift the
    // numbers that follow and so the course of a replay.
    EXPECT_EQ(vlt::mRandomSeed1, 77u) << "no draw without spawning around the start";

    m.mSpawnAroundStart = 1;
    m.mStartRect = RECT{200, 100, 400, 300};
    // The places run clockwise from the top left, and the margins differ by side: 100 to the left,
    // 50 above, 120 to the right and 90 below. For the rectangle 200, 100, 400, 300 this gives x
    // of 100, 300 or 520 and y of 50, 200 or 390, the middle values being the centre.
    const int32_t expect[8][2] = {{100, 50},  {300, 50},  {520, 50},  {520, 200},
                                  {520, 390}, {300, 390}, {100, 390}, {100, 200}};
    for (int k = 0; k < 8; ++k) {
        // Looks for a seed whose first draw is k, which avoids writing the generator's own numbers
        // into the test. The loop has no limit and relies on each of the eight values turning up
        // for some seed.
        uint32_t seed = 0;
        for (;; ++seed) {
            SeedRandom1(seed);
            if (Random1(8) == static_cast<uint32_t>(k)) {
                break;
            }
        }
        // The search has already used up the draw, so the seed is set again to let PickSpawnPoint
        // make the same one.
        SeedRandom1(seed);
        m.PickSpawnPoint(x, y);
        EXPECT_EQ(x, expect[k][0] << 16) << "draw " << k;
        EXPECT_EQ(y, expect[k][1] << 16) << "draw " << k;
    }
}

TEST(MissionRulesTest, TheCaptureCoreAsksTheMissionThroughItsHooks) {
    ResetCounters();
    // The hooks are global, so they are saved here and put back at the end; otherwise later tests
    // would run with the mission hooks installed.
    const PlayHooks saved = vlt::mPlayHooks;
    InstallMissionHooks();
    // The hooks take no mission argument and answer for the global one, so this test fills
    // vlt::mMission rather than a local.
    vlt::mMission.mIsMission = 1;
    vlt::mStageId = 37;
    // One rate gives opposite verdicts, failed for 37 and cleared for 38, which shows that the
    // hook looks at the current stage id on each call.
    vlt::mSilhouetteRate = 850;
    EXPECT_TRUE(HookIsMission());
    EXPECT_EQ(vlt::mPlayHooks.missionJudge(), MISSION_FAILED);
    EXPECT_FALSE(vlt::mPlayHooks.missionTimeOverClear());
    vlt::mStageId = 38;
    EXPECT_EQ(vlt::mPlayHooks.missionJudge(), MISSION_CLEARED);
    EXPECT_TRUE(vlt::mPlayHooks.missionTimeOverClear());
    vlt::mMission.mIsMission = 0;
    EXPECT_FALSE(HookIsMission());
    vlt::mPlayHooks = saved;
    ResetCounters();
}

TEST(MissionRulesTest, MissionIndexOfTheStage) {
    LogCapture log;
    for (int i = 0; i < MISSION_COUNT; ++i) {
        vlt::mStageId = gaMissionOrder[i];
        EXPECT_EQ(GetMissionIndex(), i);
        // Codes count from one with two digits: index 0 is M01, index 8 is M09 and index 9 is M10.
        EXPECT_EQ(gaStageTable[gaMissionOrder[i]].mCode,
                  "M" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
    }
    // The order table has an entry of -1 after its last mission, for code that walks it without a
    // count.
    EXPECT_EQ(gaMissionOrder[MISSION_COUNT], -1);
    EXPECT_TRUE(log.Messages().empty());
    // Stage 12 is no mission. The answer is 0, which is also the first mission's valid index, so a
    // caller can tell the two apart only by the log.
    vlt::mStageId = 12;
    EXPECT_EQ(GetMissionIndex(), 0);
    EXPECT_EQ(CountMessages(log, "ありえない！"), 1);
}

// ---- The event reader ---------------------------------------------------------------------------------

class EventReaderTest : public ::testing::Test {
protected:
    // A script is a run of records: the frame, a code, and for a code of 1 or more that many
    // attack ids. Several tests pass a temporary vector that is gone once Use returns, so they
    // depend on SetScript keeping its own copy.
    void Use(const std::vector<int32_t>& words) {
        m.SetScript(words.data(), static_cast<int32_t>(words.size()));
        m.mIsMission = 1;
    }
    // One boss frame: the step with the state word, then whether a designation is there to be taken.
    bool Frame() {
        // The step has to come first: it decides whether a designation is due in this frame, and
        // the next step withdraws one that was not taken.
        state = m.StepEvent(state);
        // State and timer start at values that a taken designation must overwrite, so that the two
        // checks below cannot pass by chance.
        BossMotion motion{};
        motion.m_state = 0x04;
        motion.m_timer = 77;
        const bool due = m.TakeAttackEvent(&motion);
        if (due) {
            EXPECT_EQ(motion.m_state, kMove);
            EXPECT_EQ(motion.m_timer, 0);
        }
        return due;
    }

    LogCapture log;
    Mission m;
    // A bit outside the move bit, there to show that the reader leaves the rest of the state word
    // as it was.
    uint32_t state = 0x40;
};

// Follows three records through five frames: the first is skipped although it names an id, the
// second is due at once, the third at frame 3.
TEST_F(EventReaderTest, TheFirstRecordIsNeverActedOnAndADesignationIsDueAtItsFrameOnce) {
    Use({0, 1, 0x08, /**/ 0, 2, 0x01, 0x02, /**/ 3, 1, 0x04});
    EXPECT_TRUE(Frame()) << "the second record is due at frame 0";
    const int32_t* list = m.TakeAttackList();
    ASSERT_NE(list, nullptr);
    // The returned pointer is to the first id, with the count in the word before it, so the ids
    // run from list[0] to list[list[-1] - 1].
    EXPECT_EQ(list[-1], 2);
    EXPECT_EQ(list[0], 0x01);
    EXPECT_EQ(list[1], 0x02);
    EXPECT_EQ(m.TakeAttackList(), nullptr) << "handed out once";
    EXPECT_EQ(CountMessages(log, "イベントがないのに読み出した"), 1);
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Frame()) << "frame 3";
    EXPECT_FALSE(Frame()) << "due only until the next step";
    ASSERT_NE(m.TakeAttackList(), nullptr) << "a list not taken at once stays until taken";
    EXPECT_EQ(state, 0x40u) << "designations leave the state word alone";
    // The log numbers records from zero, so <1> is the second record; the skipped first one leaves
    // no line.
    EXPECT_EQ(CountMessages(log, "<1>     0:攻撃指定[1]2,"), 1);
    EXPECT_EQ(CountMessages(log, "<2>     3:攻撃指定[4]"), 1);
}

TEST_F(EventReaderTest, MoveStopFreeAndUnknownCodesHoldFromTheirFrameOn) {
    // Codes without ids take two words each. The last one shows that an unknown code does not stop
    // the reader: the move at frame 10 still takes effect.
    Use({0, EV_FREE, /**/ 2, EV_MOVE, /**/ 4, EV_STOP, /**/ 6, EV_FREE, /**/ 7, EV_MOVE, /**/ 8, -9, /**/ 10,
         EV_MOVE});
    struct Step {
        uint32_t in, out;
        int32_t mode;
    };
    // The mode works on each frame it holds, not just on the one where its record falls: at frame
    // 5 the state comes in as 0x41 again and is stopped again. Free passes the word through, 0x43
    // staying 0x43, while move turns 0x42 into 0x43.
    const Step steps[] = {
        {0x40, 0x40, EV_FREE}, {0x40, 0x40, EV_FREE}, {0x40, 0x41, EV_MOVE}, // free, then move
        {0x40, 0x41, EV_MOVE}, {0x41, 0x40, EV_STOP}, {0x41, 0x40, EV_STOP}, // stop
        {0x43, 0x43, EV_FREE}, {0x42, 0x43, EV_MOVE},                        // free, move
        {0x40, 0x40, -9},      {0x42, 0x42, -9},      // an unknown code is the mode: the state is left alone
        {0x40, 0x41, EV_MOVE}, {0x40, 0x41, EV_MOVE}, // move
    };
    for (size_t frame = 0; frame < std::size(steps); ++frame) {
        // The result of the frame before is thrown away and a chosen word put in, which makes each
        // frame a test of the mode alone.
        state = steps[frame].in;
        Frame();
        EXPECT_EQ(state, steps[frame].out) << "frame " << frame;
        EXPECT_EQ(m.mMode, steps[frame].mode) << "frame " << frame;
    }
    EXPECT_EQ(CountMessages(log, "<5>不明なコード[-9]"), 1);
    // Three moves, at frames 2, 7 and 10. Free appears twice in the script but once in the log,
    // because the first record is not acted on.
    EXPECT_EQ(CountMessages(log, ":MOVE"), 3);
    EXPECT_EQ(CountMessages(log, ":STOP"), 1);
    EXPECT_EQ(CountMessages(log, ":FREE"), 1);
}

TEST_F(EventReaderTest, ACodeZeroRecordTriggersNothing) {
    // The zero at frame 1 is a record with no ids, so it takes two words and the record at frame 2
    // must still be found right after it.
    Use({0, EV_FREE, /**/ 1, 0, /**/ 2, 1, 0x10});
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame()) << "frame 1: code 0";
    EXPECT_EQ(m.TakeAttackList(), nullptr);
    EXPECT_TRUE(Frame());
    const int32_t* list = m.TakeAttackList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], 0x10);
}

TEST_F(EventReaderTest, TheEndIsLoggedOnceAndTheReaderStopsThere) {
    Use({0, EV_FREE, /**/ 5, EV_MOVE});
    // Runs well past the end frame, so a message repeated on later frames would show in the count.
    // The frame counter keeps going after the end.
    for (int frame = 0; frame < EV_END_FRAME + 200; ++frame) {
        Frame();
    }
    EXPECT_EQ(CountMessages(log, "Event終了"), 1);
    EXPECT_EQ(state, 0x41u) << "the last mode stays";
    EXPECT_EQ(m.mFrame, EV_END_FRAME + 200);
}

TEST_F(EventReaderTest, ATruncatedOrDamagedScriptCountsAsEnded) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        int designations; // taken before the end
    };
    // In the first case the third record promises three ids and holds one, so just the designation
    // at frame 0 is handed out. The huge counts matter for the bounds check: 0x7FFFFFFF added to a
    // position overflows 32 bits, and 0x40000000 words times 4 bytes wraps to 0.
    const Case cases[] = {
        {"a designation with fewer ids than its count", {0, EV_FREE, 0, 1, 0x01, 3, 3, 0x01}, 1},
        {"a frame word without its code", {0, EV_FREE, 0, 1, 0x02, 4}, 1},
        {"a first record cut short", {0, 5, 1}, 0},
        {"a single word", {7}, 0},
        {"a count beyond any script", {0, EV_FREE, 1, 0x7FFFFFFF, 0x01}, 0},
        {"a first record whose count overruns", {0, 0x40000000, 1, 1, 0x01}, 0},
    };
    for (const Case& c : cases) {
        log.Clear();
        state = 0;
        Use(c.words);
        int taken = 0;
        for (int frame = 0; frame < 12; ++frame) {
            // The list is asked for only when a designation is due, since asking with none waiting
            // would add a message of its own.
            if (Frame() && m.TakeAttackList()) {
                ++taken;
            }
        }
        EXPECT_EQ(taken, c.designations) << c.what;
        EXPECT_EQ(CountMessages(log, "Event終了"), 1) << c.what;
    }
}

// A reader that takes ids up to the list end (the vt150 unit) must find one after the script's last
// designation, even when the script does not hold it: the copy is followed by the list end.
TEST_F(EventReaderTest, TheLastDesignationIsFollowedByTheListEnd) {
    // The script stops at the id 0x04, so list[2] lies one word past what was given and can be the
    // list end only because the reader adds it.
    Use({0, EV_FREE, /**/ 2, 2, 0x01, 0x04});
    int due = 0;
    for (int frame = 0; frame < 4; ++frame) {
        if (Frame()) {
            ++due;
            const int32_t* list = m.TakeAttackList();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list[0], 0x01);
            EXPECT_EQ(list[1], 0x04);
            EXPECT_EQ(list[2], EV_LIST_END);
        }
    }
    EXPECT_EQ(due, 1);
}

TEST_F(EventReaderTest, WithoutAScriptFramesAreCountedAndNothingIsDesignated) {
    // This is the state of a stage without a script: stepping still counts frames, but leaves
    // nothing to take.
    m.SetScript(nullptr, 0);
    m.mIsMission = 0;
    EXPECT_EQ(m.mActive, 0);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(m.mFrame, 1);
    EXPECT_EQ(m.TakeAttackList(), nullptr);
    EXPECT_TRUE(log.Messages().empty()) << "outside a scripted mission asking is no fault";
}

// ---- Loading from the system archive ------------------------------------------------------------------

class MissionLoadTest : public testing_support::WorkDirTest {
protected:
    // The base class sets up the working directory first, as the archive is built under it. Making
    // data current lets the tests that write their own system.vt replace the forged one for the
    // loads that follow. The three start values are known ones, so a load that changes them, or
    // should not, can be told.
    void SetUp() override {
        WorkDirTest::SetUp();
        ResetCounters();
        forge::Forge f;
        forge::RegisterMissionRecipes(f);
        f.Build("data");
        std::filesystem::current_path("data");
        vlt::mStartStock = 4;
        vlt::mStartBombs = 3;
        vlt::mTimeLimit = 14400;
    }
    void TearDown() override {
        // Some tests load into the global mission, which outlives them; loading a stage that is no
        // mission keeps their script from reaching the next test.
        vlt::mMission.Load(-1);
        WorkDirTest::TearDown();
    }
};

TEST_F(MissionLoadTest, EveryMissionLoadsItsRecordAndPlaysItsScriptToTheEnd) {
    for (int index = 0; index < MISSION_COUNT; ++index) {
        // The table the archive was forged from serves as the expectation, so this checks the
        // whole way from authored values through packing to the loaded mission.
        const forge::AuthoredMission& a = forge::kMissions[index];
        LogCapture log;
        Mission m;
        m.LoadByIndex(index);
        EXPECT_EQ(vlt::mStageId, gaMissionOrder[index]) << a.code;
        EXPECT_EQ(m.mIsMission, 1) << a.code;
        // The record's start values go to two places, mTargets in the order stock, bombs, time
        // limit, and the globals from which a new play starts; both must agree.
        EXPECT_EQ(m.mTargets[0], a.startStock) << a.code;
        EXPECT_EQ(m.mTargets[1], a.startBombs) << a.code;
        EXPECT_EQ(m.mTargets[2], a.timeLimit) << a.code;
        EXPECT_EQ(vlt::mStartStock, a.startStock) << a.code;
        EXPECT_EQ(vlt::mStartBombs, a.startBombs) << a.code;
        EXPECT_EQ(vlt::mTimeLimit, a.timeLimit) << a.code;
        EXPECT_EQ(m.mSpawnAroundStart, a.spawnAroundStart != 0) << a.code;
        EXPECT_EQ(m.mTargetValue, a.targetValue) << a.code;
        EXPECT_EQ(m.mTargetY, a.targetY) << a.code;
        DecimalNumber score;
        score.SetString(std::to_string(a.targetScore).c_str());
        // Each is at least the other, which is how equality is shown with the one comparison used
        // on these numbers.
        EXPECT_TRUE(m.mTargetScore.IsGreaterOrEqual(score) && score.IsGreaterOrEqual(m.mTargetScore))
            << a.code;
        EXPECT_EQ(m.mActive, a.script ? 1 : 0) << a.code;

        MissionData data;
        ASSERT_TRUE(ReadMissionData(index, data));
        EXPECT_EQ(platform::Cp932ToUtf8(data.captionJp), a.captionJp) << a.code;
        EXPECT_STREQ(data.captionEn, a.captionEn) << a.code;

        // Every designation after the first record is handed out at its frame, and the script ends.
        std::vector<std::vector<int32_t>> expected;
        if (a.script) {
            // Starts at 1 because the reader skips the first record, whatever it holds.
            for (size_t i = 1; i < a.script->size(); ++i) {
                const forge::ScriptEvent& e = (*a.script)[i];
                if (e.code >= 1) {
                    expected.emplace_back(e.ids, e.ids + e.code);
                }
            }
        }
        std::vector<std::vector<int32_t>> taken;
        uint32_t state = 0;
        BossMotion motion{};
        // The frames stop at the mission's own time limit, so a designation placed too late to be
        // played, or a script that has not ended by then, makes the comparison or the end count
        // fail.
        for (int32_t frame = 0; frame < a.timeLimit; ++frame) {
            state = m.StepEvent(state);
            if (m.mActive && m.TakeAttackEvent(&motion)) {
                const int32_t* list = m.TakeAttackList();
                ASSERT_NE(list, nullptr);
                // The count before the list gives its length; the ids are copied out at once,
                // before the reader steps on.
                taken.emplace_back(list, list + list[-1]);
            }
        }
        EXPECT_EQ(taken, expected) << a.code;
        EXPECT_EQ(CountMessages(log, "Event終了"), a.script ? 1 : 0) << a.code;
        EXPECT_EQ(CountMessages(log, "不明なコード"), 0) << a.code;
        EXPECT_EQ(CountMessages(log, "攻撃指定[]"), 0) << a.code;
    }
}

TEST_F(MissionLoadTest, AStageThatIsNoMissionKeepsTheStartValues) {
    // LoadByIndex takes a position in the mission order, while Load below takes a stage id. The
    // scripted mission goes in first so that the second load has something to clear.
    vlt::mMission.LoadByIndex(2);
    ASSERT_EQ(vlt::mMission.mActive, 1);
    // The mission's load has overwritten the globals, so they are set again; the targets checked
    // below are then seen to be taken from them.
    vlt::mStartStock = 4;
    vlt::mStartBombs = 3;
    vlt::mTimeLimit = 14400;
    vlt::mMission.Load(12);
    EXPECT_EQ(vlt::mStageId, 12);
    EXPECT_EQ(vlt::mMission.mIsMission, 0);
    EXPECT_EQ(vlt::mMission.mActive, 0);
    EXPECT_EQ(vlt::mMission.mScript, nullptr);
    EXPECT_EQ(vlt::mMission.mTargets[0], 4);
    EXPECT_EQ(vlt::mMission.mTargets[1], 3);
    EXPECT_EQ(vlt::mMission.mTargets[2], 14400);
    EXPECT_EQ(vlt::mMission.mNextFrame, -1);
    EXPECT_EQ(vlt::mMission.mMode, EV_FREE);
}

TEST_F(MissionLoadTest, StartValuesOfARecordAreBoundedAsAReplayBoundsThemAndTheChangeIsLogged) {
    struct Case {
        int32_t stock, bombs, time;
        int32_t boundedStock, boundedBombs, boundedTime;
        int changes;
    };
    // Stock is held to 1 to 10, bombs to 0 to 10 and time to 1 to 14700 frames. The row 11, 3,
    // 14701 changes two of its values and so logs two lines, while values exactly on a bound pass
    // without a message.
    const Case cases[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX, 10, 10, 14700, 3},
        {-1, INT32_MIN, 0, 1, 0, 1, 3},
        {11, 3, 14701, 10, 3, 14700, 2},
        {10, 0, 14700, 10, 0, 14700, 0},
        {1, 10, 1, 1, 10, 1, 0},
        // A stock of none would start the play below its last life.
        {0, 10, 1, 1, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " " << c.bombs << " " << c.time);
        std::vector<uint8_t> record(MISSION_DATA_SIZE, 0);
        // Writes the value low byte first, as the record stores it: 14701 is 0x396D and becomes 6D
        // 39 00 00. The cast to unsigned keeps the shift free of the sign for the negative cases.
        auto put = [&record](uint32_t at, int32_t v) {
            for (int i = 0; i < 4; ++i) {
                record[at + static_cast<uint32_t>(i)] =
                    static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
            }
        };
        put(MISSION_DATA_START_STOCK, c.stock);
        put(MISSION_DATA_START_BOMBS, c.bombs);
        put(MISSION_DATA_TIME_LIMIT, c.time);
        forge::ArchiveBuilder a("system.vt");
        a.Add(gaMissionFile[1].mData, "record", PACKED_EXPLICIT, record);
        // Replaces the forged archive in the current directory with one that holds this single
        // record, the second mission's, hence the 2 in the message.
        a.Write("system.vt");

        LogCapture log;
        Mission m;
        m.LoadByIndex(1);
        EXPECT_EQ(m.mTargets[0], c.boundedStock);
        EXPECT_EQ(m.mTargets[1], c.boundedBombs);
        EXPECT_EQ(m.mTargets[2], c.boundedTime);
        EXPECT_EQ(vlt::mStartStock, c.boundedStock);
        EXPECT_EQ(vlt::mStartBombs, c.boundedBombs);
        EXPECT_EQ(vlt::mTimeLimit, c.boundedTime);
        EXPECT_EQ(CountMessages(log, "ミッション 2 の"), c.changes);
        // The total equals the number of changes, so nothing else was logged by the load.
        EXPECT_EQ(log.Messages().size(), static_cast<size_t>(c.changes));
        MissionData data;
        // Reading the record directly goes through the same bounding a second time, which is why
        // the messages are counted before it.
        ASSERT_TRUE(ReadMissionData(1, data));
        EXPECT_EQ(data.startBombs, c.boundedBombs) << "the board shows the bounded values too";
    }
}

// A new game of the mission starts on the record's last life at least, and the replay it records loads
// again: a stock below that would count down from -1 for good and every replay of it would be refused.
TEST_F(MissionLoadTest, ANewGameOfAMissionHasALifeAndItsReplayLoadsAgain) {
    for (int32_t stock : {INT32_MIN, -1, 0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << "start stock " << stock);
        std::vector<uint8_t> record(MISSION_DATA_SIZE, 0);
        for (int i = 0; i < 4; ++i) {
            record[MISSION_DATA_START_STOCK + static_cast<uint32_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(stock) >> (8 * i));
        }
        // Just the lowest of the four bytes is set, which makes the limit 100 frames, within its
        // bounds; the stock is then the one value in doubt.
        record[MISSION_DATA_TIME_LIMIT] = 100;
        forge::ArchiveBuilder a("system.vt");
        a.Add(gaMissionFile[1].mData, "record", PACKED_EXPLICIT, record);
        a.Write("system.vt");

        LogCapture log;
        vlt::mMission.LoadByIndex(1);
        ResetForNewGame();
        // The stock counts the lives left after the one in play: a start of 3 gives 2, while 0 and
        // the negative values are raised to 1 and give 0.
        EXPECT_EQ(vlt::mStock, std::max(stock, 1) - 1);
        // Recording begins after the reset, so that the header describes the new game and not what
        // the round before left behind.
        BeginReplayRecord();
        EXPECT_EQ(CheckReplayHeader(vlt::mReplayHeader), "");
    }
}

TEST_F(MissionLoadTest, ShortRecordsAndMisSizedScriptsAreRefused) {
    // An archive of our own: M01's record cut short, M03's record whole but its script a word too long,
    // M09's script not a whole number of words.
    forge::ArchiveBuilder a("system.vt");
    std::vector<uint8_t> record(MISSION_DATA_SIZE, 0);
    // 7 differs from the 4 set before each test, which shows whether a record's values were
    // applied.
    record[MISSION_DATA_START_STOCK] = 7;
    record[MISSION_DATA_TIME_LIMIT] = 100;
    // One byte short and filled with ones: had any of it been used as a start value, the 4
    // expected below would be gone.
    a.Add(gaMissionFile[0].mData, "short record", PACKED_EXPLICIT,
          std::vector<uint8_t>(MISSION_DATA_SIZE - 1, 1));
    a.Add(gaMissionFile[2].mData, "record", PACKED_EXPLICIT, record);
    a.Add(gaMissionFile[2].mScript, "long script", PACKED_EXPLICIT,
          std::vector<uint8_t>(gaMissionFile[2].mScriptSize + 4, 0));
    a.Add(gaMissionFile[8].mData, "record", PACKED_EXPLICIT, record);
    a.Add(gaMissionFile[8].mScript, "ragged script", PACKED_EXPLICIT,
          std::vector<uint8_t>(gaMissionFile[8].mScriptSize - 2, 0));
    a.Write("system.vt");

    LogCapture log;
    Mission m;
    m.LoadByIndex(0);
    EXPECT_EQ(m.mIsMission, 1);
    EXPECT_EQ(vlt::mStartStock, 4) << "the start values stay";
    EXPECT_EQ(m.mTargets[0], 4);
    EXPECT_EQ(CountMessages(log, "データが短い"), 1);

    // The script is refused on its own: the record's start values still apply, the mission plays
    // without events, and nothing of an earlier script is left to take.
    for (int index : {2, 8}) {
        m.LoadByIndex(index);
        EXPECT_EQ(m.mIsMission, 1) << index;
        EXPECT_EQ(m.mTargets[0], 7) << index;
        EXPECT_EQ(m.mActive, 0) << index;
        EXPECT_EQ(m.mScript, nullptr) << index;
        EXPECT_EQ(m.TakeAttackList(), nullptr) << index;
    }
    EXPECT_EQ(CountMessages(log, "イベントの大きさが違う"), 2);

    // A record missing altogether (and a replay that plays back a stage keeps what the replay says).
    m.LoadByIndex(5);
    // A record that cannot be read does not undo the choice of mission; the stage still counts as
    // one and is played with the start values already set.
    EXPECT_EQ(m.mIsMission, 1);
    EXPECT_EQ(CountMessages(log, "データが読めない"), 1);
    // 28 is one past the last index, so this is refused by its range and gets a different message
    // from a record that could not be read.
    m.LoadByIndex(28);
    EXPECT_EQ(CountMessages(log, "範囲外"), 1);
}

} // namespace
