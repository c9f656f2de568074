// The boss frame: the one boss that every boss unit runs. It wanders the unclaimed field, grows and shrinks
// with the room around it, turns, winds up and launches the unit's attacks, owns and draws the unit's
// minions, and ends at the stage clear. Where the units differ the frame takes a frame parameter
// (BossFrameParams) or a virtual hook; a unit's CBoss derives from CBossFrame and holds only what it adds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bosses/boss_state.h"
#include "bosses/minion.h"
#include "bosses/unit_state.h"
#include "bosses/work_bound.h"
#include "play/boss_wander.h"
#include "runtime/task_list.h"

class CBossFrame;
class SpriteSet;

// The decision constants every unit shares.
inline constexpr int32_t BOSS_START_TIMER = 60;       // frames of the first BS_MOVE
inline constexpr int32_t BOSS_TURN_FRAMES = 60;       // frames of BS_TURN
inline constexpr int32_t BOSS_ATTACK_CEILING = 14400; // BS_ATTACK ends by itself after this many frames
inline constexpr int32_t BOSS_SCALE_MIN = 0x2000;
inline constexpr int32_t BOSS_SCALE_MAX = 0x10000;
inline constexpr int32_t BOSS_SCALE_STEP = 1024;    // the largest change of one scale step
inline constexpr int32_t BOSS_SCALE_TICKS = 8;      // frames of mismatch per scale step
inline constexpr int32_t BOSS_WANDER_SPEED = 72089; // about 1.1 pixels per frame at scale 1.0
inline constexpr int BOSS_LAYER = 8;                // the boss's layer in the play scene's list
inline constexpr int ATTACK_LAYER = 0;              // attack tasks and end timers
inline constexpr int SHOT_LAYER = 7;
inline constexpr int CHIP_LAYER = 3;
inline constexpr int BLAST_LAYER = 4;
inline constexpr int EMITTER_LAYER = 8;
inline constexpr int MINION_LIMIT = 20; // the kill list's room: no unit has more minions
// The most minions a boss whose count is a field of its block keeps: more than the kill list's room play
// (the list records the first deaths of a frame), and the boss's arrays and its minions' frame stay small.
inline constexpr int MINION_CAPACITY = 1024;
// The minions a block asked for, and those past the capacity left out.
inline CWorkBound gMinionCountBound{"boss minions"};

// How step 7 bends the heading on the way back to BS_MOVE.
enum RetargetSpread : int {
    RETARGET_NARROW, // + Random1(10) + Random1(10) + Random1(10) - 30
    RETARGET_WIDE,   // + Random1(1920) - 960
};

// One attack of a unit: the mask bit that starts it, how it is made, where it goes and what it earns.
struct AttackRow {
    uint32_t mBit;
    std::unique_ptr<CTask> (*mCreate)(CBossFrame& boss, const AttackRow& row);
    int mLayer = ATTACK_LAYER; // used when mLayerParam is below 0
    int mLayerParam = -1;      // the param field of its layer, or -1
    int mEndFramesParam = -1;  // the param field of its end timer's frames (attack end frames), or -1
    uint32_t mEarnBit = 0;     // the bit its end earns (as a rule mBit)
    int mAtFront = 1;          // TaskList::Add's atFront for the attack task
    // The attacks of this row that stand, counted by CAttackBase: kept with the unit's constant rows.
    mutable int32_t mStanding = 0;
};

// An attack that frees its boss before it ends (to move on while its shots, parts or pods work) lets the
// boss choose again beside it; one that data never ends would stand beside the next and the next, each
// moving and drawing its all every frame. While this many of a row stand, the row starts none, and an
// attack none of whose rows started ends at once. Forged data, every attack forced, has at most seven of a
// row standing (vt130 on HARD); with one of its fields at a quarter to four times its forged value, 93 in
// 20,000 frames (vt130 on HARD with a quarter of its wait between attacks, whose orbits then pile up
// through the fight), every other unit at most nine but where such a field never ends the attack (vt10b's
// star). 128 of vt130's orbits cost well under a millisecond a frame; units whose attacks cost more hold
// their rows closer.
inline constexpr int32_t ROW_ATTACKS_MOST = 128;
// The attacks of a row asked to stand at once, and the starts refused.
inline CWorkBound gRowAttacksBound{"boss row attacks"};

// The maker of an attack row whose task takes just the boss and the row.
template <class Attack> std::unique_ptr<CTask> MakeRowAttack(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<Attack>(boss, row);
}

// The frame parameters: everything in which the units' bosses differ from the shared frame, apart from
// their drawing and attacks (the virtual hooks of CBossFrame).
struct BossFrameParams {
    int mCreateBossLayer = BOSS_LAYER;
    bool mTrailRing = false;
    int mMinionCount = 0;       // the fixed count, used when mMinionCountParam is below 0
    int mMinionCountParam = -1; // the param field of the minion count, or -1
    int mTurnStep = 32;         // largest change of m_angle per frame
    int32_t mWanderSpeed = BOSS_WANDER_SPEED;
    uint8_t mTrailEveryStep = 0; // the wander call's trailEveryStep
    uint8_t mWaitForTurn = 0;    // and its waitForTurn
    int mIdleLimitParam = -1;    // the param field m_idle is compared with (-1: never ready by idling)
    RetargetSpread mRetarget = RETARGET_NARROW;
    uint32_t mTurnChanceRange = 6; // turn chance: Random1(range) < below turns, else a wind-up
    uint32_t mTurnChanceBelow = 4;
    int32_t mWindupFrames = 10; // 0: no wind-up, the attack starts at once
    bool mWindupResetsAnim = false;
    bool mWindupFacesMarker = false;
    uint32_t mAttackCount = 1;   // attack choice: 1 << Random1(mAttackCount) unless the unit chooses
    uint32_t mAttackCountEx = 0; // the count on a stage's second half (StageRecord::mEx 1); 0: the same
    const AttackRow* mAttacks = nullptr; // in the order they start
    int mAttackRowCount = 0;
    // Attacks of one row that may stand at once (see ROW_ATTACKS_MOST): a unit whose attacks cost much a
    // frame each holds them closer.
    int32_t mRowAttacksMost = ROW_ATTACKS_MOST;
    bool mMinionResortByState = false; // minion re-sort: UpdateMinions' force is m_state, else 0
    uint32_t mMinionResortBits = 0;    // without that: the force is m_state & these bits
};

// What the boss asks of the mission's event script. The play uses vlt::mMission; tests put a stub in.
class BossMissionLink {
public:
    virtual ~BossMissionLink() = default;
    virtual bool IsActive() = 0;
    virtual uint32_t StepEvent(uint32_t state) = 0;
    virtual bool TakeAttackEvent(BossMotion* motion) = 0;
    virtual const int32_t* TakeAttackList() = 0;
};
// The link in use (never null); SetBossMissionLink(nullptr) restores the one to vlt::mMission.
BossMissionLink& GetBossMissionLink();
void SetBossMissionLink(BossMissionLink* link);

// The target scale of the boss for the shorter straight run of enemy area through it.
int32_t TargetScale(int run);
// One frame of the scale rule's clock: true when a step toward target is due, with the scale to try.
bool TickScale(BossMotion& motion, int32_t target, int32_t* next);
// angle turned toward target the short way by at most limit (both 0..4095; a difference of -2048 turns
// down), wrapped.
int TurnLimited(int angle, int target, int limit);
// Re-spaces a trail ring before the boss grows from s0 to s1 (0 < s0 < s1 <= 1.0), so that body parts
// standing at trail distances that are multiples of the scale keep their places.
void StretchTrail(TrailPoint* ring, int32_t head, int32_t s0, int32_t s1);

class CBossFrame : public CTask, public BossMotion {
public:
    // The BossMotion fields as at the start of a stage (one Random1(4096) draw), the trail ring when the
    // unit has one, and the unit's mBossState. bossSet is the main sprite set (its hit rectangle is the
    // field box); it may be null for a boss without art.
    CBossFrame(BossUnitState& unit, const BossFrameParams& params, const SpriteSet* bossSet);
    ~CBossFrame() override;

    // Makes the minions (new minion i for i = 0 upward) and their pairs in index order. Called once by
    // AddBoss, after the unit's constructor has set its own fields.
    void CreateMinions();

    bool Update() override;
    void Draw() override;

    // Steps 2 to 8 of the update: the mission step, movement, turning, readiness and the decision. A unit
    // whose boss orders these steps its own way overrides it and builds on the helpers below.
    virtual void Think();

    int MinionCount() const { return static_cast<int>(m_minions.size()); }
    CMinion* Minion(int i) const { return m_minions[static_cast<size_t>(i)].get(); }
    const std::vector<MinionOrder>& SortPairs() const { return m_order; }
    BossUnitState& Unit() const { return m_unit; }
    const BossFrameParams& Params() const { return m_params; }
    int32_t Param(int index) const;

    BossMotion* Motion() { return this; }
    // CMinion::Trigger of every living minion, in array order.
    void TriggerMinions();

    int32_t m_anim = 0; // 16.16; the boss cell is m_anim >> 16

protected:
    // Step 3 with BS_MOVE: the scale rule and the wander call. A unit with a mover of its own overrides it.
    virtual void Move();
    // What a wind-up adds to the frame's (aiming, animation restarts).
    virtual void OnWindup() {}
    // What the unit adds when a turn or an attack has run out and the boss walks again (step 7).
    virtual void OnBackToMove() {}
    // The mask when neither the script nor param[0] gives one.
    virtual uint32_t ChooseRandomMask();
    // What the unit does when an attack starts, after the mission's list is taken and before the mask.
    virtual void OnAttackStart() {}
    // A unit that reads the mission's list its own way starts its attacks here and returns true; the
    // frame's mask is then not used (default: false).
    virtual bool StartOwnAttacks(const int32_t* /*list*/) { return false; }
    // The unit's animation step, every frame before the minions update.
    virtual void Animate() {}
    // What the unit draws after the minions update and before they draw (default: nothing).
    virtual void DrawBeforeMinions() {}
    // What the unit leaves at the stage clear after the boss's chip fountain.
    virtual void OnStageClear() {}
    // Draws the body at m_scale and ORs its hit tests into vlt::mMarkerHit (default: the main set's cell
    // m_anim >> 16 and its body test).
    virtual void DrawBody();
    // The draw pass's overlays (default: the main set's hit rectangle).
    virtual void DrawOverlays();
    // The turn step of step 4 (default: the frame parameter); a unit whose step changes in play overrides it.
    virtual int32_t TurnLimit() const { return m_params.mTurnStep; }
    // Minion i of the unit; null for a unit without minions.
    virtual std::unique_ptr<CMinion> NewMinion(int /*index*/) { return nullptr; }

    // The scale rule alone (step 3.1 to 3.3).
    void ApplyScaleRule();
    // Starts the attacks of mask in the unit's order.
    void StartAttacks(uint32_t mask);
    // Step 4: turns m_angle toward m_targetAngle by at most the turn step.
    void TurnStep();
    // The idle count of step 5 outside a script: true when it has just reached the idle limit (the boss is
    // then made ready: BS_MOVE with its timer at 0).
    bool CountIdle();
    // Steps 7 to 9, when the state timer has run out.
    void Decide(bool ready);

    BossUnitState& m_unit;
    const BossFrameParams& m_params;
    const SpriteSet* m_bossSet;

private:
    void BeginWindup();
    void StartAttack();

    std::unique_ptr<TrailPoint[]> m_trailRing;
    std::vector<std::unique_ptr<CMinion>> m_minions;
    std::vector<MinionOrder> m_order;
    bool m_missingListLogged = false; // a script's attack without a list is logged once
};

// A unit's pointer to its live boss (or to one of the boss's fields), kept by a member of the boss: set when
// the boss is made and cleared when it is deleted (if it still names that boss), so attacks that outlive the
// boss never reach into it.
template <class Boss> class LiveBossLink {
public:
    LiveBossLink(Boss* boss, Boss*& slot) : m_boss(boss), m_slot(slot) { m_slot = boss; }
    ~LiveBossLink() {
        if (m_slot == m_boss) {
            m_slot = nullptr;
        }
    }
    LiveBossLink(const LiveBossLink&) = delete;
    LiveBossLink& operator=(const LiveBossLink&) = delete;

private:
    Boss* m_boss;
    Boss*& m_slot;
};

// How many attacks, since the program started, ran to BOSS_ATTACK_CEILING without ending themselves.
uint32_t BossCeilingEnds();

// Makes the boss's minions and adds the boss to list at its layer (front, not forced). The boss, or null
// when the list refused it (it is then deleted).
CBossFrame* AddBoss(TaskList* list, std::unique_ptr<CBossFrame> boss);
CBossFrame* AddBoss(TaskList* list, CBossFrame* boss);
