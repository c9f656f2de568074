/*
 * Moves straight bullets, tests them against the marker and turns them into chips and blasts while
 * vlt::mEraseState is set. Velocity is fixed at construction; an Update then erases, moves, culls
 * and hit-tests in the order the style picks, and returns false once the shot is done. Hits gather
 * in the shared vlt::mMarkerHit, and effects join vlt::mTaskList or are dropped without it. A shot
 * holds its sprite set by raw pointer and its style by reference, so both must outlive it.
 */
#include "bosses/shot.h"

#include <algorithm>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/unit_motion.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace {
constexpr int32_t kFullScale = 0x10000; // 1.0 in 16.16
} // namespace

// The products need 64 bits: a cosine of 1.0 (0x10000) times a speed of 2.0 (0x20000) is
// 0x200000000, which shifts back to 0x20000.
CShotBase::CShotBase(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set,
                     const ShotStyle& style)
    : m_x(x), m_y(y), m_angle(angle),
      m_vx(static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16)),
      m_vy(static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16)), m_speed(speed),
      m_cell(AngleToDirection(angle, 5)), m_chipSpeed(speed), m_set(set), m_style(style) {}

void SpawnShotChip(int32_t x, int32_t y, int32_t angle, int32_t chipSpeed, bool big) {
    if (!vlt::mTaskList) {
        return;
    }
    AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, x, y, angle, chipSpeed);
    SpawnShotBlast(x, y, chipSpeed, angle, big);
}

void SpawnShotBlast(int32_t x, int32_t y, int32_t speed, int32_t angle, bool big) {
    // Leaving before the draws means a missing list uses up no random numbers; SpawnEraseChip and
    // SpawnEraseSpark draw first and lose the task in AddUnitTask.
    if (!vlt::mTaskList) {
        return;
    }
    const int32_t a = static_cast<int32_t>(Random2(16));
    const int32_t b = static_cast<int32_t>(Random2(16));
    const int32_t step = (a + b + 15) << 10;
    // One branch is converted by hand because pointers to the two blast classes share no common
    // type for the conditional.
    std::unique_ptr<CTask> blast =
        big ? std::unique_ptr<CTask>(std::make_unique<CBlast32>(x, y, speed, angle, step, VEL_AUTO, VEL_AUTO))
            : std::make_unique<CBlast16>(x, y, speed, angle, step, VEL_AUTO, VEL_AUTO);
    vlt::mTaskList->Add(std::move(blast), BLAST_LAYER, 1, 0);
}

void AddUnitTask(std::unique_ptr<CTask> task, int layer, int atFront) {
    if (!vlt::mTaskList) {
        return;
    }
    // The clamp precedes the cast, so layer -1 lands in 0 instead of becoming a huge unsigned
    // number, and 20 lands in 15.
    vlt::mTaskList->Add(std::move(task), static_cast<uint32_t>(std::clamp(layer, 0, 15)), atFront, 0);
}

void SpawnEraseChip(int32_t x, int32_t y) {
    const int32_t speed = static_cast<int32_t>(Random1(50));
    const int32_t angle = static_cast<int32_t>(Random1(4096));
    AddUnitTask(std::make_unique<CScoreChip>(x, y, angle, (speed + 20) << 10), CHIP_LAYER, 1);
}

void SpawnEraseSpark(int32_t x, int32_t y, EraseSparkKind kind, int sparkAtFront) {
    // Each draw has its own statement to fix the order in which random numbers are used; C++
    // leaves the order of function arguments open.
    const int32_t a = static_cast<int32_t>(Random2(16));
    const int32_t b = static_cast<int32_t>(Random2(16));
    const int32_t angle = static_cast<int32_t>(Random2(4096));
    const int32_t speed = (static_cast<int32_t>(Random2(50)) + 20) << 10;
    const int32_t step = (a + b + 15) << 10;
    std::unique_ptr<CTask> spark =
        kind == ERASE_SPARK_16 ? std::unique_ptr<CTask>(std::make_unique<CSpark16>(x, y, speed, angle, step,
                                                                                   1, VEL_AUTO, VEL_AUTO))
                               : std::make_unique<CSpark8B>(x, y, speed, angle, step, 1, VEL_AUTO, VEL_AUTO);
    AddUnitTask(std::move(spark), BLAST_LAYER, sparkAtFront);
}

void SpawnEraseBurst(int32_t x, int32_t y, int count, EraseSparkKind kind, int sparkAtFront) {
    SpawnEraseChip(x, y);
    for (int i = 0; i < count; ++i) {
        SpawnEraseSpark(x, y, kind, sparkAtFront);
    }
}

bool Erasing() {
    return vlt::mEraseState != 0;
}

void HitTest(const SpriteSet* set, int32_t x, int32_t y) {
    if (set) {
        vlt::mMarkerHit |= set->HitMarker(x, y, kFullScale);
    }
}

void DrawWithOverlay(const SpriteSet* set, int cell, int32_t x, int32_t y) {
    if (set) {
        set->Draw(cell, x, y);
        set->DrawHitRect(x, y, kFullScale);
    }
}

// The shot itself is not removed here: Update must return false on true, or it would leave another
// chip each frame.
bool CShotBase::Erase() {
    if (vlt::mEraseState == 0) {
        return false;
    }
    SpawnShotChip(m_x, m_y, m_angle, m_chipSpeed, m_style.mBigBlast);
    return true;
}

bool CShotBase::Culled() const {
    // The bounds are widened before the shift, since a bound of 32768 or more would not fit 32
    // bits in 16.16.
    const ShotCullBox& box = *m_style.mCull;
    const int64_t left = static_cast<int64_t>(box.left) << 16;
    const int64_t right = static_cast<int64_t>(box.right) << 16;
    const int64_t top = static_cast<int64_t>(box.top) << 16;
    const int64_t bottom = static_cast<int64_t>(box.bottom) << 16;
    return m_x < left || m_x > right || m_y < top || m_y > bottom;
}

int32_t CShotBase::HitTest() {
    if (!m_set) {
        return 0;
    }
    return m_style.mMaskHit ? m_set->HitMarkerMask(m_cell, m_x, m_y) : m_set->HitMarker(m_x, m_y, 0x10000);
}

// With mEraseFirst off, a shot that leaves the box this frame vanishes without a chip, and one
// still inside leaves its chip at the moved position. An erased or culled shot never reaches the
// marker test.
bool CShotBase::Update() {
    if (m_style.mEraseFirst && Erase()) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    if (Culled()) {
        return false;
    }
    if (!m_style.mEraseFirst && Erase()) {
        return false;
    }
    // This is the virtual member, not the free HitTest, so CMaskShot's override takes part.
    vlt::mMarkerHit |= HitTest();
    return true;
}

CMaskShot::CMaskShot(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set,
                     const ShotStyle& style, int directionBits)
    : CShotBase(x, y, angle, speed, set, style) {
    m_cell = AngleToDirection(angle, directionBits);
}

// Tests the mask whatever mMaskHit says.
int32_t CMaskShot::HitTest() {
    return m_set ? m_set->HitMarkerMask(m_cell, m_x, m_y) : 0;
}

void CShotBase::Draw() {
    if (!m_set) {
        return;
    }
    m_set->Draw(m_cell, m_x, m_y);
    if (m_style.mDrawHitRect) {
        m_set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

CLoopingShot::CLoopingShot(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set,
                           const ShotStyle& style, int32_t animStep, int cells, int firstCell)
    : CShotBase(x, y, angle, speed, set, style), m_animStep(animStep), m_loop(cells << 16),
      m_firstCell(firstCell) {}

bool CLoopingShot::Update() {
    if (!CShotBase::Update()) {
        return false;
    }
    // Starting from 0, the accumulator stays below the loop when there is at least one cell: 4
    // cells give 0x40000, so Draw adds 0 to 3 to m_firstCell.
    m_anim = StepLoop(m_anim, m_animStep, m_loop);
    return true;
}

void CLoopingShot::Draw() {
    if (!m_set) {
        return;
    }
    m_set->Draw(m_firstCell + (m_anim >> 16), m_x, m_y);
    if (m_style.mDrawHitRect) {
        m_set->DrawHitRect(m_x, m_y, 0x10000);
    }
}
