// The player's marker: it walks its territory, cuts a line into the enemy area while A is held, pulls the
// line back when A is let go, closes loops (combine_loop.cpp), fires bombs, and handles the hits that
// enemies raised in the frame: shield, death with the line rolled back, and the sequence after a miss.
#pragma once

#include <cstdint>

#include "play/field_map.h"
#include "play/game_state.h"
#include "runtime/task_list.h"

// The marker's class tag.
constexpr uint32_t MARKER_TYPE_ID = 0x10000000;
constexpr int MARKER_SPEED_LEVELS = 8;

// Step costs of the movement budget (16.16).
constexpr int32_t MARKER_STEP_COST = 0x10000;
constexpr int32_t MARKER_DIAGONAL_COST = 0x16A09;
constexpr int32_t MARKER_PULL_COST = 6553;

namespace vlt {
// 16.16 pixels per frame and 16.16 animation cells per frame, by speed level.
extern const int32_t gaMarkerSpeed[MARKER_SPEED_LEVELS];
extern const int32_t gaMarkerAnimStep[MARKER_SPEED_LEVELS];
} // namespace vlt

// The rules a marker moves, cuts and claims by. The defaults are the stage's; the instructions demo runs
// the same marker on a small field of its own with its own table, bounds and counting.
struct MarkerRules {
    const int32_t* speed = vlt::gaMarkerSpeed;    // 16.16 px per frame by speed level (8 entries)
    RECT bounds{0, 0, FIELD_WIDTH, FIELD_HEIGHT}; // the pixels the marker may step onto, right/bottom excl.
    bool maskInput = true;                        // the play flags mask the pad's byte, restored after
    bool moveAssist = true;                       // MOVE ASSIST when vlt::mMoveAssist asks for it
    bool bombNeedsStock = true;                   // a bomb needs vlt::mBombs > 0
    void (*addBombShock)() = nullptr;             // null: the play's hook
    int32_t* budget = &vlt::mMoveBudget;          // the movement budget carried between frames
    bool recomposeAll = false;                    // a cut or a claim recomposes the whole field image
    // Null: a closed loop is counted, scored and judged for the stage. Else only this is called, with the
    // silhouette pixels the loop claimed (its line and its fill).
    void (*claimed)(int32_t silhouette) = nullptr;
};

class CMarker : public CTask {
public:
    CMarker();
    uint32_t GetTypeId() override { return MARKER_TYPE_ID; }
    // Input, bomb, pull-back, movement, cutting and closing. Always true.
    bool Update() override;
    // Hits, grazes, the miss sequence and the sprite.
    void Draw() override;

    // Closes the cut line at the territory pixel (x1, y1) the marker has just stepped onto and claims the
    // side away from the boss.
    void CombineLoop(int x1, int y1);

    int32_t m_anim = 0;           // 16.16; the integer part 0..7 is the sprite cell
    int32_t m_lineLength = 0;     // pixels of the open cut line, its start included
    int32_t m_lineSilhouette = 0; // silhouette pixels among them
    int32_t m_fillCount = 0;      // enemy pixels claimed by the current fill
    int32_t m_fillSilhouette = 0; // silhouette pixels among them

protected:
    // A marker of other rules; unlike CMarker() it leaves the marker's standing as it is.
    explicit CMarker(const MarkerRules& rules) : m_rules(rules) {}
    // The death's effects: the line rolled back to its start, the play flags cleared and the bursts, every
    // effect draw from rng.
    void DieBursts(uint32_t (*rng)(uint32_t));
    // One SPARK_16 of the shield at the 16.16 position: animation step, angle, speed drawn from rng.
    static void ShieldSpark(uint32_t (*rng)(uint32_t), int32_t x, int32_t y, uint32_t stepBase,
                            uint32_t speedRange);

    MarkerRules m_rules;

private:
    // The stage's counting, scoring and judging of a closed loop.
    void ScoreClaim();
    // Paints one pixel of the field image by the render rule.
    static void Paint(int x, int y);
    void PullBack(int& x, int& y, int32_t& budget);
    void Die();
};

// The speed level the marker moves at: the level, 3 higher while boosted, within 0..7.
int MarkerSpeedLevel();
