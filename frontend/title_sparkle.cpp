/*
 * Steps each sparkle in 16.16 fixed point: the constructor turns random draws into a constant
 * velocity, and Update adds it once per call until the sparkle is past the bottom. Both Update and
 * Draw end in DrawCell, and m_kind decides which one draws, so a sparkle appears once per frame.
 */
#include "frontend/title_sparkle.h"

#include "runtime/common_sprites.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace {
constexpr int32_t kOne = 1 << 16;
constexpr int32_t kBottom = 496 * kOne;
constexpr int32_t kPhaseStep = 0x4000; // eight cells, four frames each
constexpr int32_t kPhaseMask = 0x7FFFF;
} // namespace

CTitleSparkle::CTitleSparkle() {
    const uint32_t k = Random2(10);
    m_kind = k < 5 ? 0 : k < 8 ? 1 : 2;
    // Each draw has its own statement because operands of one expression have no fixed evaluation
    // order, and the random stream must be consumed in the same sequence.
    const uint32_t speedVariation = Random2(static_cast<uint32_t>(m_kind * 40960 + 1024));
    const uint32_t speedJitter = Random2(61440);
    m_speed =
        102400 + m_kind * 40960 + static_cast<int32_t>(speedVariation) + static_cast<int32_t>(speedJitter);
    const uint32_t angleA = Random2(160);
    const uint32_t angleB = Random2(160);
    m_angle = 672 + static_cast<int>(angleA) + static_cast<int>(angleB);
    const uint32_t x = Random2(800);
    m_x = (static_cast<int32_t>(x) - 200) * kOne;
    m_y = -16 * kOne;
    m_vx = static_cast<int32_t>((static_cast<int64_t>(m_speed) * CosFx(m_angle)) >> 16);
    m_vy = static_cast<int32_t>((static_cast<int64_t>(m_speed) * SinFx(m_angle)) >> 16);
}

bool CTitleSparkle::Update() {
    m_x += m_vx;
    m_y += m_vy;
    // The mask wraps the last cell to the first: 0x7C000 + 0x4000 = 0x80000, which becomes 0.
    m_phase = (m_phase + kPhaseStep) & kPhaseMask;
    if (m_y > kBottom) {
        return false;
    }
    if (m_kind != 2) {
        DrawCell();
    }
    return true;
}

void CTitleSparkle::Draw() {
    if (m_kind == 2) {
        DrawCell();
    }
}

void CTitleSparkle::DrawCell() const {
    if (!vlt::mCommonSprites) {
        return;
    }
    if (const SpriteSet* set = vlt::mCommonSprites->GetSet(m_kind)) {
        set->Draw(m_phase >> 16, m_x, m_y);
    }
}
