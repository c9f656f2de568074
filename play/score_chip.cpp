/*
 * Moves the score chips, pays for those the marker touches and runs the fountains that throw them.
 * A touched chip adds its value to the pending score and counts towards vlt::mChipLevel, which
 * later chips copy when they are made, so a chip in flight keeps its old level. Chips and
 * fountains are tasks that end by returning false from Update.
 */
#include "play/score_chip.h"

#include <algorithm>
#include <memory>

#include "platform/error_log.h"
#include "play/effects.h"
#include "play/score.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t ANIM_STEP = 24576;
// Eight 16.16 cells less one unit: the AND keeps the whole cell within 0..7 and the fraction
// intact.
constexpr int32_t CELLS_8 = 0x7FFFF;
constexpr int32_t CELLS_16 = 0xFFFFF;

constexpr int32_t CHIP_MIN_POS = -64 * kOne;
constexpr int32_t CHIP_MAX_X = 703 * kOne;
constexpr int32_t CHIP_MAX_Y = 543 * kOne;
constexpr int32_t CHIP_BLINK_AGE = 240;
constexpr int32_t CHIP_LIFE = 300;
constexpr int32_t CHIPS_PER_LEVEL = 20;
constexpr int SOUND_CHIP = 13;

constexpr int FOUNTAIN_CHIPS = 10;
constexpr int32_t FOUNTAIN_LIFE[2] = {20, 60};

} // namespace

const ChipLevel gaChipLevel[SCORE_CHIP_LEVELS] = {
    {ANIM_STEP, CELLS_8, 100, kOne},
    {ANIM_STEP, CELLS_16, 200, kOne},
    {ANIM_STEP, CELLS_16, 300, kOne},
    {ANIM_STEP, CELLS_8, 400, kOne},
    {ANIM_STEP, CELLS_8, 500, kOne},
    {ANIM_STEP, CELLS_8, 600, kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 700, kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 800, kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 900, kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 1000, 2 * kOne},
    {ANIM_STEP, CELLS_8, 2000, 2 * kOne},
    {ANIM_STEP, CELLS_8, 3000, 2 * kOne},
    {ANIM_STEP, CELLS_8, 4000, 2 * kOne},
    {ANIM_STEP, CELLS_8, 5000, 2 * kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 6000, 2 * kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 7000, 2 * kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 8000, 2 * kOne + kOne / 2},
    {ANIM_STEP, CELLS_8, 9000, 3 * kOne},
    {ANIM_STEP, CELLS_8, 10000, 3 * kOne},
};

namespace vlt {
int32_t mChipLevel = 0;
int32_t mChipValue = CHIP_TOP_VALUE_RESET;
int32_t mChipsForLevel = 0;
int32_t mChipsTaken = 0;
} // namespace vlt

void AddChipValue(int32_t n) {
    vlt::mChipValue = static_cast<int32_t>(static_cast<uint32_t>(vlt::mChipValue) + static_cast<uint32_t>(n));
}

void CountChipTaken() {
    if (vlt::mChipLevel < CHIP_TOP_LEVEL) {
        // The count is not reset on a level-up, so the thresholds are running totals: the first
        // chip leaves level 0, the 20th in all leaves level 1, the 40th level 2. The + 1 stands
        // for the chip being counted, which is added only below.
        if (static_cast<int64_t>(vlt::mChipsForLevel) + 1 >=
            static_cast<int64_t>(CHIPS_PER_LEVEL) * vlt::mChipLevel) {
            ++vlt::mChipLevel;
        }
    } else if (vlt::mChipValue >= 0) {
        AddChipValue(1);
    }
    vlt::mChipsForLevel = static_cast<int32_t>(static_cast<uint32_t>(vlt::mChipsForLevel) + 1);
    vlt::mChipsTaken = static_cast<int32_t>(static_cast<uint32_t>(vlt::mChipsTaken) + 1);
}

// The clamp keeps the level valid as an index of gaChipLevel and as an offset of the sprite slot.
// mLevel must stay declared before mSprites, whose initialiser reads it.
CScoreChip::CScoreChip(int32_t x, int32_t y, int32_t angle, int32_t speed)
    : mX(x), mY(y), mLevel(std::clamp(vlt::mChipLevel, 0, CHIP_TOP_LEVEL)),
      mSprites(CommonSlot(FIRST_SCORE_CHIP_SLOT + mLevel)) {
    if (speed == VEL_AUTO) {
        speed = gaChipLevel[mLevel].mDefaultSpeed;
    }
    VectorFromAngle(angle, speed, &mVX, &mVY);
}

bool CScoreChip::Update() {
    mX = static_cast<int32_t>(static_cast<uint32_t>(mX) + static_cast<uint32_t>(mVX));
    mY = static_cast<int32_t>(static_cast<uint32_t>(mY) + static_cast<uint32_t>(mVY));
    if (mX < CHIP_MIN_POS || mX > CHIP_MAX_X || mY < CHIP_MIN_POS || mY > CHIP_MAX_Y) {
        return false;
    }
    // The touch test comes before the drawing, so a chip is not drawn in the frame that takes it.
    // An untouched one blinks from age 240, drawn on odd ages only, and ends when its age reaches
    // 300.
    if (!mSprites || !mSprites->TouchMarker(mX, mY, kOne)) {
        if (mSprites && (mAge < CHIP_BLINK_AGE || (mAge & 1))) {
            mSprites->Draw(mAnim >> 16, mX, mY);
        }
        const ChipLevel& level = gaChipLevel[mLevel];
        mAnim = (mAnim + level.mAnimStep) & level.mAnimMask;
        ++mAge;
        return mAge < CHIP_LIFE;
    }
    PlayEffectSound(SOUND_CHIP);
    // The value is read before CountChipTaken, which may raise mChipValue: a top-level chip taken
    // at 10000 pays 10000 and the next one 10001.
    const int32_t value = mLevel < CHIP_TOP_LEVEL ? gaChipLevel[mLevel].mValue : vlt::mChipValue;
    CountChipTaken();
    if (vlt::mTaskList) {
        AddTask<CScorePopup>(vlt::mTaskList, {1, 1, 0}, mX, mY, value, 1);
    }
    AddPendingPoints(value);
    return false;
}

// Only the hit rectangle is drawn here; the chip's picture is drawn in Update.
void CScoreChip::Draw() {
    if (mSprites) {
        mSprites->DrawHitRect(mX, mY, kOne);
    }
}

// Any nonzero kind becomes 1, which keeps mKind a valid index of FOUNTAIN_LIFE.
CChipFountain::CChipFountain(int32_t x, int32_t y, int32_t kind) : mX(x), mY(y), mKind(kind != 0 ? 1 : 0) {}

void AddChipFountain(int32_t x, int32_t y, int32_t kind) {
    if (!vlt::mTaskList) {
        CErrorLog::Out("CChipFountain: no task list");
        return;
    }
    AddTask<CChipFountain>(vlt::mTaskList, {0, 1, 0}, x, y, kind);
}

bool CChipFountain::Update() {
    if (mAge == FOUNTAIN_LIFE[mKind]) {
        return false;
    }
    for (int i = 0; i < FOUNTAIN_CHIPS; ++i) {
        // Each offset is the difference of two draws, which spreads the chips evenly to both sides
        // of the point. Separate statements fix the order of the draws, and they are made even
        // without a task list, so the random sequence advances alike.
        const int32_t dx1 = static_cast<int32_t>(Random1(16));
        const int32_t dx2 = static_cast<int32_t>(Random1(16));
        const int32_t dy1 = static_cast<int32_t>(Random1(16));
        const int32_t dy2 = static_cast<int32_t>(Random1(16));
        const int32_t angle = static_cast<int32_t>(Random1(4096));
        const int32_t x = mX + (dx1 - dx2) * kOne;
        const int32_t y = mY + (dy1 - dy2) * kOne;
        if (vlt::mTaskList) {
            AddTask<CScoreChip>(vlt::mTaskList, {3, 0, 0}, x, y, angle, VEL_AUTO);
        }
    }
    ++mAge;
    return true;
}
