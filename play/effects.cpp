/*
 * Moves and draws the short-lived effects of play, each a task whose Update returns false once its
 * time is over. Sparks add their velocity and step their animation, and differ only in sprite slot
 * and in where they end. Popups turn their numbers into a row of glyph cells once, in the
 * constructor, and afterwards only rise and age. The spinning zoom never ends by itself. Sprites
 * are looked up at each draw, so without them an effect still moves and ages.
 */
#include "play/effects.h"

#include <algorithm>

#include "runtime/common_sprites.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace {

constexpr int32_t kOne = 0x10000;

constexpr int SLOT_SMALL_GLYPHS = 4;
constexpr int SLOT_LARGE_GLYPHS = 17;
constexpr int SLOT_SPIN_ZOOM = 55;
// Cells of the popups: the small glyphs have "x" at 10 and ")" at 11, the large ones at 40 and 41.
constexpr int SMALL_TIMES_CELL = 10;
constexpr int SMALL_CLOSING_CELL = 11;
constexpr int LARGE_TIMES_CELL = 40;
constexpr int LARGE_CLOSING_CELL = 41;
constexpr int SMALL_GLYPH_WIDTH = 6;
constexpr int LARGE_GLYPH_WIDTH = 8;
// In 16.16 this is 0.15625 pixel per update, about 9 pixels over the whole life.
constexpr int32_t POPUP_RISE = 10240;
constexpr int32_t POPUP_LIFE = 60;

// About 0.34 cell per update, so the 16 cells go round in some 47 updates.
constexpr int32_t SPIN_ZOOM_STEP = 22282;
constexpr int32_t SPIN_ZOOM_CELLS = 16 * kOne;
// A factor of about 0.92 per update: the scale falls from 30 to 1 in about 41 updates.
constexpr int32_t SPIN_ZOOM_SHRINK = 60293;

} // namespace

// Must stay in ascending order, since PopupSizeClass keeps the last threshold reached.
const int64_t gaPopupThreshold[POPUP_CLASS_COUNT] = {
    0,        100000,   500000,   1000000,   2000000,   4000000,   8000000,
    16000000, 32000000, 64000000, 128000000, 256000000, 512000000, 1024000000,
};

// Entry 0 is never read, because class 0 is drawn unscaled in the small glyphs; the 0 of the last
// class makes Draw return early.
const int32_t gaPopupScale[POPUP_CLASS_COUNT] = {
    0, 65536, 72089, 85196, 104857, 131072, 163840, 203161, 249036, 301465, 360448, 425984, 498073, 0,
};

SpriteSet* CommonSlot(int slot) {
    return vlt::mCommonSprites ? vlt::mCommonSprites->GetSet(slot) : nullptr;
}

void PlayEffectSound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

// Both factors are 16.16, so the product needs 64 bits before the shift brings it back to 16.16.
void VectorFromAngle(int angle, int32_t speed, int32_t* vx, int32_t* vy) {
    *vx = static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16);
    *vy = static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16);
}

// ---- sparks and blasts

CSparkBase::CSparkBase(int slot, int32_t lastFrame, bool dieAtLast, int32_t x, int32_t y, int32_t speed,
                       int32_t angle, int32_t animStep, uint8_t lateDraw, int32_t vx, int32_t vy)
    : mX(x), mY(y), mVX(vx), mVY(vy), mAnimStep(animStep), mFrame(0), mLateDraw(lateDraw), m_slot(slot),
      m_lastFrame(lastFrame), m_dieAtLast(dieAtLast) {
    // Only vx is tested: VEL_AUTO there replaces both parts, and any other value keeps vx and vy
    // as given.
    if (vx == VEL_AUTO) {
        VectorFromAngle(angle, speed, &mVX, &mVY);
    }
}

bool CSparkBase::Update() {
    // Added as unsigned, so an overflow wraps instead of being undefined.
    mX = static_cast<int32_t>(static_cast<uint32_t>(mX) + static_cast<uint32_t>(mVX));
    mY = static_cast<int32_t>(static_cast<uint32_t>(mY) + static_cast<uint32_t>(mVY));
    mFrame = static_cast<int32_t>(static_cast<uint32_t>(mFrame) + static_cast<uint32_t>(mAnimStep));
    // With a last frame of 15.0 and a step of 0.5, the 30th update lands exactly on 15.0: a spark
    // with m_dieAtLast ends there, the others are drawn once more and end on the 31st.
    if (m_dieAtLast ? mFrame >= m_lastFrame : mFrame > m_lastFrame) {
        return false;
    }
    if (!mLateDraw) {
        if (const SpriteSet* set = Sprites()) {
            set->Draw(mFrame >> 16, mX, mY);
        }
    }
    return true;
}

const SpriteSet* CSparkBase::Sprites() const {
    return CommonSlot(m_slot);
}

void CSparkBase::Draw() {
    if (mLateDraw) {
        if (const SpriteSet* set = Sprites()) {
            set->Draw(mFrame >> 16, mX, mY);
        }
    }
}

CSpark8::CSpark8(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
                 int32_t vx, int32_t vy)
    : CSparkBase(11, 15 * kOne, false, x, y, speed, angle, animStep, lateDraw, vx, vy) {}

CSpark8B::CSpark8B(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
                   int32_t vx, int32_t vy)
    : CSparkBase(12, 15 * kOne, false, x, y, speed, angle, animStep, lateDraw, vx, vy) {}

CSpark16::CSpark16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
                   int32_t vx, int32_t vy)
    : CSparkBase(15, 15 * kOne, true, x, y, speed, angle, animStep, lateDraw, vx, vy) {}

// Ends on reaching 11.0, so cells 0 to 10 are the ones shown.
CBlast16::CBlast16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx,
                   int32_t vy)
    : CSparkBase(13, 11 * kOne, true, x, y, speed, angle, animStep, 1, vx, vy) {}

CBlast32::CBlast32(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx,
                   int32_t vy)
    : CSparkBase(14, 11 * kOne, true, x, y, speed, angle, animStep, 1, vx, vy) {}

// ---- popups

int PopupSizeClass(int64_t product) {
    int c = 0;
    // A product of 3000000 passes classes 1 to 4 and stays at 4; a negative one stays at 0.
    for (int k = 1; k < POPUP_CLASS_COUNT; ++k) {
        if (product >= gaPopupThreshold[k]) {
            c = k;
        }
    }
    return c;
}

CScorePopup::CScorePopup(int32_t x, int32_t y, int32_t value, int32_t multiplier) : mX(x), mY(y) {
    // Widened before multiplying, since the product can exceed 32 bits.
    mSizeClass = PopupSizeClass(static_cast<int64_t>(value) * multiplier);
    const bool large = mSizeClass > 0;
    BuildCells(value, multiplier, true, large ? LARGE_TIMES_CELL : SMALL_TIMES_CELL,
               large ? LARGE_CLOSING_CELL : SMALL_CLOSING_CELL);
}

void CScorePopup::BuildCells(int32_t value, int32_t multiplier, bool withClosing, int timesCell,
                             int closingCell) {
    // Right to left from the end of the buffer; what would not fit is left out.
    int at = POPUP_MAX_CELLS;
    auto put = [&](int cell) {
        // Two ten-digit numbers and both signs would need 22 cells; the leading digits of the
        // value are the ones dropped, as they are put last.
        if (at > 0) {
            mCells[--at] = cell;
        }
    };
    auto putDigits = [&](int32_t n) {
        // Negative numbers are shown as 0, and the do loop gives 0 its one digit.
        uint32_t v = n > 0 ? static_cast<uint32_t>(n) : 0;
        do {
            put(static_cast<int>(v % 10));
            v /= 10;
        } while (v != 0);
    };
    // For 250 and 12 in small glyphs the cells are put as 11, 2, 1, 10, 0, 5, 2 and so read 2 5 0
    // 10 1 2 11, with at ending at 13.
    if (multiplier >= 2) {
        if (withClosing) {
            put(closingCell);
        }
        putDigits(multiplier);
        put(timesCell);
    }
    putDigits(value);
    mCellCount = POPUP_MAX_CELLS - at;
    // Moves the row to the front of the same array; going upward never overwrites a cell still to
    // be read, as at + i is not below i.
    for (int i = 0; i < mCellCount; ++i) {
        mCells[i] = mCells[at + i];
    }
    for (int i = mCellCount; i < POPUP_MAX_CELLS; ++i) {
        mCells[i] = 0;
    }
}

bool CScorePopup::Update() {
    ++mAge;
    mY = static_cast<int32_t>(static_cast<uint32_t>(mY) - POPUP_RISE);
    return mAge < POPUP_LIFE;
}

void CScorePopup::Draw() {
    if (mSizeClass == 0) {
        const SpriteSet* set = CommonSlot(SLOT_SMALL_GLYPHS);
        if (!set) {
            return;
        }
        // Centres the row on mX: 7 cells of 6 pixels start 21 pixels to its left.
        const int64_t left =
            static_cast<int64_t>(mX) - static_cast<int64_t>(mCellCount * SMALL_GLYPH_WIDTH / 2) * kOne;
        for (int i = 0; i < mCellCount; ++i) {
            set->Draw(mCells[i],
                      static_cast<int32_t>(left + static_cast<int64_t>(i) * SMALL_GLYPH_WIDTH * kOne), mY);
        }
        return;
    }
    const int32_t scale = gaPopupScale[mSizeClass];
    const SpriteSet* set = CommonSlot(SLOT_LARGE_GLYPHS);
    if (!set || scale <= 0) {
        return;
    }
    // The scale already carries the 16 fraction bits, so this is 16.16 as it stands: class 4 gives
    // 8 x 1.6 = 12.8 pixels per cell.
    const int64_t step = static_cast<int64_t>(LARGE_GLYPH_WIDTH) * scale;
    const int64_t left =
        static_cast<int64_t>(mX) - static_cast<int64_t>(mCellCount * LARGE_GLYPH_WIDTH / 2) * scale;
    for (int i = 0; i < mCellCount; ++i) {
        set->DrawScaledXY(mCells[i], static_cast<int32_t>(left + i * step), mY, scale, scale);
    }
}

// Uses the default base constructor, so the size follows the count and not the product: two kills
// give class 4.
CKillPopup::CKillPopup(int32_t x, int32_t y, int32_t value, int32_t count) {
    mX = x;
    mY = y;
    // Twelve kills and more would pass the table; they keep its last class.
    mSizeClass =
        static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(count) + 2, 0, POPUP_CLASS_COUNT - 1));
    BuildCells(value, count, false, LARGE_TIMES_CELL, LARGE_CLOSING_CELL);
}

// ---- the spinning zoom

CSpinZoom::CSpinZoom(int32_t x, int32_t y) : mX(x), mY(y) {}

bool CSpinZoom::Update() {
    mAnim = (mAnim + SPIN_ZOOM_STEP) % SPIN_ZOOM_CELLS;
    if (mScale != kOne) {
        // The first products need more than 32 bits. Stopping at kOne keeps the mark from
        // shrinking below its own size.
        const int64_t next = (static_cast<int64_t>(mScale) * SPIN_ZOOM_SHRINK) >> 16;
        mScale = next <= kOne ? kOne : static_cast<int32_t>(next);
    }
    ++mFrames;
    return true;
}

void CSpinZoom::Draw() {
    // Drawn on every second frame only, which makes the mark flicker.
    if (mFrames % 2 != 0) {
        return;
    }
    if (const SpriteSet* set = CommonSlot(SLOT_SPIN_ZOOM)) {
        set->DrawScaled(mAnim >> 16, mX, mY, mScale);
    }
}
