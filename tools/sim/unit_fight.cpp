/*
 * Plays one boss unit alone against a marker and measures its sprite cost, task count and CPU
 * time. Enter comes first: it builds a Scene, points the play's globals at it, loads a plain
 * stage's field and the unit, and reads the unit's attack bits. ForceAllAttacks can then switch on
 * those attacks in a parameter block, and Fight plays a block; it can be called repeatedly while
 * the unit stays loaded. Leave, which Enter and the destructor also call, clears the tasks,
 * releases the unit and drops the Scene.
 */
#include "tools/sim/unit_fight.h"

#include <time.h>

#include <algorithm>
#include <system_error>

#include "bosses/boss_frame.h"
#include "bosses/boss_state.h"
#include "bosses/vt010.h"
#include "bosses/vt010_unit.h"
#include "bosses/vt020.h"
#include "bosses/vt020_unit.h"
#include "bosses/vt030.h"
#include "bosses/vt030_unit.h"
#include "bosses/vt040.h"
#include "bosses/vt040_unit.h"
#include "bosses/vt050.h"
#include "bosses/vt050_unit.h"
#include "bosses/vt060.h"
#include "bosses/vt060_unit.h"
#include "bosses/vt070.h"
#include "bosses/vt070_unit.h"
#include "bosses/vt080.h"
#include "bosses/vt080_unit.h"
#include "bosses/vt090.h"
#include "bosses/vt090_unit.h"
#include "bosses/vt100.h"
#include "bosses/vt100_unit.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_unit.h"
#include "bosses/vt110.h"
#include "bosses/vt110_unit.h"
#include "bosses/vt120.h"
#include "bosses/vt120_unit.h"
#include "bosses/vt130.h"
#include "bosses/vt130_unit.h"
#include "bosses/vt140.h"
#include "bosses/vt140_unit.h"
#include "bosses/vt150.h"
#include "bosses/vt150_unit.h"
#include "platform/direct_draw.h"
#include "platform/headless/headless_backend.h"
#include "play/bomb_shock.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/marker.h"
#include "play/mission.h"
#include "play/play_scene.h"
#include "play/scene_hooks.h"
#include "play/score.h"
#include "runtime/input_pad.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/task_list.h"
#include "tools/sim/run_scopes.h"

namespace sim {

namespace {

// In the order of the gaBossUnit rows.
const FightUnit kUnits[BOSS_UNIT_COUNT] = {
    {"vt010", vt010::Params, &vt010::mUnit}, {"vt020", vt020::Params, &vt020::mUnit},
    {"vt030", vt030::Params, &vt030::mUnit}, {"vt040", vt040::Params, &vt040::mUnit},
    {"vt050", vt050::Params, &vt050::mUnit}, {"vt060", vt060::Params, &vt060::mUnit},
    {"vt070", vt070::Params, &vt070::mUnit}, {"vt080", vt080::Params, &vt080::mUnit},
    {"vt090", vt090::Params, &vt090::mUnit}, {"vt100", vt100::Params, &vt100::mUnit},
    {"vt110", vt110::Params, &vt110::mUnit}, {"vt120", vt120::Params, &vt120::mUnit},
    {"vt130", vt130::Params, &vt130::mUnit}, {"vt140", vt140::Params, &vt140::mUnit},
    {"vt150", vt150::Params, &vt150::mUnit}, {"vt10b", vt10b::Params, &vt10b::mUnit},
};

// vt150 starts its attacks through lists of its own, which its first three fields fill (the gun kinds of
// its two arms, then its own attacks); every other unit takes field 0 as the mask of its attack rows.
constexpr int kRowVt150 = 14;
constexpr int32_t kVt150GunKinds = 0xFF;
constexpr int32_t kVt150OwnAttacks = 0x7;

// The marker's start square at the middle of the bottom, and the boss's start up and to the right.
constexpr RECT kStart = {296, 400, 344, 440};
// Boss positions are pixels times 65536, so 400 becomes 26214400, while the marker's are plain
// pixels.
constexpr int32_t kBossStartX = 400 << 16;
constexpr int32_t kBossStartY = 180 << 16;

// CPU time of the calling thread alone, so waiting and other threads' work do not count. 1 s and
// 500000 ns give 1000.5.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

// Gives the lowest stage id that has this boss unit and is not in the mission order, or -1 if
// there is none. If stages 3 and 7 share the unit and 3 is a mission, the result is 7.
int PlainStageOf(int row) {
    for (int id = 0; id < STAGE_COUNT; ++id) {
        if (gaStageTable[id].mBossUnit != row) {
            continue;
        }
        bool mission = false;
        for (int m = 0; m < MISSION_COUNT; ++m) {
            mission = mission || gaMissionOrder[m] == id;
        }
        if (!mission) {
            return id;
        }
    }
    return -1;
}

// Finds the boss by address: the unit's mBossState must point at the m_state inside the task.
// Tasks of other types fail the cast and are passed over. The search moves the list's own cursor,
// so it must not be called in the middle of another walk of that list.
CBossFrame* LiveBossOf(TaskList& list, const BossUnitState& unit) {
    if (!unit.mBossState) {
        return nullptr;
    }
    for (uint32_t layer = 0; layer < list.GetLayerCount(); ++layer) {
        for (list.Begin(layer); !list.IsEnd(); list.Next()) {
            auto* boss = dynamic_cast<CBossFrame*>(list.GetCurrent());
            if (boss && &boss->m_state == unit.mBossState) {
                return boss;
            }
        }
    }
    return nullptr;
}

// Takes the marker's position in plain pixels. The random seeds, the clock, the boss's position
// and the claimed pixel counts are not touched; Enter and Fight set those themselves.
void ResetPlay(int32_t x, int32_t y) {
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mEraseState = 0;
    vlt::mCutting = 0;
    vlt::mCutRect = {};
    vlt::mMarkerX = x;
    vlt::mMarkerY = y;
    vlt::mMarkerLarge = 0;
    vlt::mMarkerHit = 0;
    vlt::mGrazeHits = 0;
    vlt::mGrazePoints = 0;
    vlt::mGrazeCount = DecimalNumber();
    vlt::mPendingScore = DecimalNumber();
    vlt::mChain = 0;
    vlt::mMaxChain = 0;
    vlt::mChainTime = 0;
    vlt::mStageClear = 0;
    vlt::mCaptureCount = 0;
    vlt::mTimerOn = 1;
    vlt::mStock = 2;
    vlt::mBombs = 2;
    vlt::mSpeedLevel = 0;
    vlt::mSpeedBoost = 0;
    vlt::mMoveBudget = 0;
    vlt::mMoveAssist = 0;
    vlt::mShield = 0;
    vlt::mShieldGuardTime = 0;
    vlt::mShieldSparkPhase = 0;
    vlt::mInvincibleTime = 0;
    vlt::mGameKind = GK_NORMAL;
}

// Out-of-range rows are clamped, so -1 yields the first unit, not an error.
const FightUnit& FightUnitOf(int row) {
    return kUnits[std::clamp(row, 0, BOSS_UNIT_COUNT - 1)];
}

// Needs an exact match of the name. The -1 for an unknown name is refused by Enter, but
// FightUnitOf would turn it into row 0.
int FightUnitRow(const std::string& name) {
    for (int row = 0; row < BOSS_UNIT_COUNT; ++row) {
        if (name == kUnits[row].name) {
            return row;
        }
    }
    return -1;
}

// What a fight holds while the unit is loaded, made and dropped in this order.
struct UnitFight::Scene {
    // Members are made in the order they are declared, not the order written here: the backend
    // exists before the scope that makes it current, and both outlive the display, the renderer
    // and the tasks.
    explicit Scene(std::vector<std::string>& log) : backendScope(&backend), collector(log) {}
    // The marker and the tasks go first, while the task list and renderer pointers are still set,
    // so code run by their destruction finds them. The display is terminated last, once m_lpDraw
    // no longer points at it.
    ~Scene() {
        marker.reset();
        vlt::mMarker = nullptr;
        list.Clear();
        FreeField();
        vlt::mTaskList = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mPad = savedPad;
        m_lpDraw = savedDraw;
        draw.Terminate();
    }

    platform::HeadlessBackend backend;
    BackendScope backendScope;
    LogCollector collector;
    CDirectDraw draw;
    CDirectDraw* savedDraw = nullptr;
    Renderer renderer;
    TaskList list;
    InputPad pad;
    InputPad* savedPad = nullptr;
    std::unique_ptr<WorkingDirectory> cwd;
    std::unique_ptr<CMarker> marker;
    // Turns true only after the unit's Load, so Leave does not release a unit that Enter never got
    // to load.
    bool loaded = false;
};

// Defined here because Scene is complete only in this file, and the code that destroys m_scene
// needs the full type.
UnitFight::UnitFight() = default;

UnitFight::~UnitFight() {
    Leave();
}

void UnitFight::Leave() {
    // The tasks must go before the release, so that no boss outlives its unit's data. A second
    // call finds no scene and does nothing.
    if (m_scene && m_scene->loaded) {
        m_scene->list.Clear();
        gaBossUnit[m_row].Release();
    }
    m_scene.reset();
    m_row = -1;
}

bool UnitFight::Enter(const std::string& dataDir, int row, int difficulty, std::string& error) {
    // This also restores the earlier working directory, so a relative dataDir is not resolved
    // inside the previous data directory. A refused row therefore still ends the fight that was
    // loaded.
    Leave();
    // The peaks are reset here and not in Fight, so they cover every Fight since the last Enter.
    m_mostSpriteCost = 0;
    m_mostTasks = 0;
    m_mostTasksFrame = 0;
    if (row < 0 || row >= BOSS_UNIT_COUNT) {
        error = "no boss unit of row " + std::to_string(row);
        return false;
    }
    const int stageId = PlainStageOf(row);
    if (stageId < 0) {
        error = std::string("no plain stage of ") + kUnits[row].name;
        return false;
    }
    m_scene = std::make_unique<Scene>(m_log);
    Scene& s = *m_scene;
    std::error_code ec;
    s.cwd = std::make_unique<WorkingDirectory>(dataDir, ec);
    if (ec) {
        error = "cannot enter the data directory " + dataDir + ": " + ec.message();
        m_scene.reset();
        return false;
    }
    if (s.draw.Initialize() != 0) {
        error = "no headless display";
        m_scene.reset();
        return false;
    }
    s.savedDraw = m_lpDraw;
    m_lpDraw = &s.draw;
    s.savedPad = vlt::mPad;
    vlt::mPad = &s.pad;
    s.list.Create(4096, 16, 64);
    vlt::mTaskList = &s.list;
    vlt::mRenderer = &s.renderer;
    InstallPlayHooks();

    vlt::mMission.Load(stageId); // a plain stage
    vlt::mStageId = stageId;
    vlt::mDifficulty = difficulty;
    vlt::mAttractMode = 0;
    vlt::mReplayPlayback = 0;
    vlt::mAttackBits = {};
    SetBossMissionLink(nullptr);
    // Fixed seeds make the set-up draw the same random numbers each time; Fight seeds both streams
    // again.
    SeedRandom1(4242);
    SeedRandom2(99);
    const StageRecord& stage = gaStageTable[stageId];
    if (!BuildPixelState(stage.mFieldMap, ARC_PORTRAIT) || !LoadPortBits(stage.mPicture, ARC_PORTRAIT)) {
        error = "the field of stage " + std::to_string(stageId) + " does not load";
        m_scene.reset();
        return false;
    }
    ComposeField();
    ResetPlay(0, 0);
    ClaimRect(kStart);
    CombineBG(&kStart);
    int32_t silhouette = 0;
    for (int y = kStart.top; y < kStart.bottom; ++y) {
        for (int x = kStart.left; x < kStart.right; ++x) {
            silhouette += gaPixelState[y][x] & PS_SILHOUETTE;
        }
    }
    // The start square is entered in the counts by hand: 48 by 40 pixels give 1920, with the right
    // and bottom edges excluded. Both counts must be in place before UpdateCaptureRates.
    vlt::mClaimedPixels = (kStart.right - kStart.left) * (kStart.bottom - kStart.top);
    vlt::mClaimedSilhouette = silhouette;
    UpdateCaptureRates();
    s.marker = std::make_unique<CMarker>();
    vlt::mMarker = s.marker.get();
    // The second reset wipes whatever the claim and the marker's constructor left in these
    // globals, and puts the marker at (320, 400), the middle of the square's top edge.
    ResetPlay((kStart.left + kStart.right) / 2, kStart.top);

    m_row = row;
    vlt::mTimeFrames = vlt::mTimeLimit;
    vlt::mBossX = kBossStartX;
    vlt::mBossY = kBossStartY;
    gaBossUnit[row].Load();
    s.loaded = true;
    m_forged = kUnits[row].state->mParamStore;

    // The attack bits of the unit's rows, read from a boss of the forged block.
    m_attackBits.clear();
    // This boss is made only to read its attack rows and is cleared again below. If none is found,
    // m_attackBits stays empty and ForceAllAttacks writes a mask of 0.
    gaBossUnit[row].CreateBoss(&s.list);
    s.list.Flush();
    if (const CBossFrame* boss = LiveBossOf(s.list, *kUnits[row].state)) {
        for (int i = 0; i < boss->Params().mAttackRowCount; ++i) {
            m_attackBits.push_back(boss->Params().mAttacks[i].mBit);
        }
    }
    s.list.Clear();
    return true;
}

// Changes only the mask words and leaves the rest of the block alone. For most units the bits are
// joined into word 0, so rows with bits 1, 2 and 8 give 11. An empty block, or one under three
// words for vt150, is left as it is.
void UnitFight::ForceAllAttacks(std::vector<int32_t>& block) const {
    if (m_row == kRowVt150) {
        if (block.size() >= 3) {
            block[0] = block[1] = kVt150GunKinds;
            block[2] = kVt150OwnAttacks;
        }
        return;
    }
    uint32_t mask = 0;
    for (uint32_t bit : m_attackBits) {
        mask |= bit;
    }
    if (!block.empty()) {
        block[0] = static_cast<int32_t>(mask);
    }
}

// The count belongs to the scene's renderer, so it is lost on Leave and reads 0 without a scene.
int64_t UnitFight::UnpaintedSprites() const {
    return m_scene ? m_scene->renderer.UnpaintedSprites() : 0;
}

// Returns the number of frames played, which is 0 when no unit is loaded or no boss appears. Each
// call starts from the same seeds, clock and boss position, so that blocks can be compared.
int64_t UnitFight::Fight(const std::vector<int32_t>& block, int64_t frames, const FrameObserver& observer) {
    if (!m_scene || !m_scene->loaded) {
        return 0;
    }
    Scene& s = *m_scene;
    const FightUnit& unit = kUnits[m_row];
    const ParamSpec& spec = unit.params();
    std::vector<int32_t> words = block;
    // A short block is padded with zeros to the length of the unit's own, and a longer one keeps
    // all its words: 10 words against 12 become 12, passed on as 48 bytes.
    words.resize(std::max(words.size(), m_forged.size()));
    SeedRandom1(4242);
    SeedRandom2(0);
    vlt::mTimeFrames = vlt::mTimeLimit;
    vlt::mBossX = kBossStartX;
    vlt::mBossY = kBossStartY;
    // Must come before CreateBoss, so that the new boss starts from these words.
    AdoptParams(*unit.state, spec, words.data(), static_cast<uint32_t>(words.size() * 4), unit.name);
    gaBossUnit[m_row].CreateBoss(&s.list);
    s.list.Flush();
    CBossFrame* boss = LiveBossOf(s.list, *unit.state);
    if (!boss) {
        m_log.push_back(std::string(unit.name) + " made no boss");
        s.list.Clear();
        return 0;
    }
    // The attacks start when the wind-up ends.
    boss->m_state = BS_WINDUP;
    boss->m_timer = 1;
    int64_t played = 0;
    while (played < frames) {
        const double start = ThreadMilliseconds();
        vlt::mMarkerHit = 0;
        vlt::mInvincibleTime = 600; // the marker survives every attack
        // The list paints within the play's sprite budget, the marker outside it, as in the play.
        Renderer& renderer = *vlt::mRenderer;
        // Filled again every frame, so the cost measured below is that of one frame.
        renderer.SetSpriteBudget(kPlaySpritePixels);
        s.list.UpdateAll();
        s.pad.SetLowByte(0);
        s.marker->Update();
        {
            // The pause ends with this inner block, before DrawAll, whose sprites must count
            // against the budget.
            const SpriteBudgetPause always(&renderer);
            s.marker->Draw();
        }
        s.list.DrawAll();
        // The cost is what is missing from the budget: with 1000 to spend and 250 left, it is 750.
        // It has to be read before the budget is lifted on the next line.
        m_mostSpriteCost = std::max(m_mostSpriteCost, kPlaySpritePixels - renderer.SpriteBudget());
        renderer.SetSpriteBudget(Renderer::kNoSpriteBudget);
        s.list.Flush();
        // The clock is put back to full every frame, so a long fight does not run out of time.
        vlt::mTimeFrames = vlt::mTimeLimit;
        const double took = ThreadMilliseconds() - start;
        ++played;
        // Only a higher count replaces the peak, so the frame kept is the first to reach it.
        // Frames count from 1 within a call.
        if (s.list.GetCount() > m_mostTasks) {
            m_mostTasks = s.list.GetCount();
            m_mostTasksFrame = played;
        }
        // An observer that returns false ends the fight, with the current frame already counted.
        // Its own time is not part of the measurement.
        if (observer && !observer(played, took)) {
            break;
        }
    }
    // Removes the boss and its tasks but keeps the unit loaded, ready for the next call.
    s.list.Clear();
    return played;
}

} // namespace sim
