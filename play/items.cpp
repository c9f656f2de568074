/*
 * Creates, animates and hands out the pick-ups that raise speed, bombs, stock, shield and chips.
 * SpawnItem turns the cycle position into one item and puts it in the task list; from then on
 * CItem::Update calls Apply on a touch and otherwise animates and ages the item until it ends. The
 * subclasses supply the age, the cell and the reward. Scattered speed items move by themselves but
 * share Taken and DrawItem, so touch, sound and blinking work alike.
 */
#include "play/items.h"

#include <algorithm>
#include <memory>

#include "play/effects.h"
#include "play/game_state.h"
#include "play/score_chip.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace vlt {
int32_t mItemCycle = 0;
} // namespace vlt

namespace {

constexpr int32_t kOne = 0x10000;

constexpr int SLOT_SPEED = 22;
constexpr int SLOT_BOMB = 24;
constexpr int SLOT_SHIELD = 25;
constexpr int SLOT_STOCK = 26;
constexpr int SLOT_CHIP = 27;
constexpr int SOUND_ITEM = 8;

constexpr int32_t ITEM_BLINK_AGE = 300;
constexpr int32_t ITEM_LIFE = 360;
constexpr int32_t MAX_SPEED_LEVEL = 7;
constexpr int32_t MAX_BOMBS = 10;
constexpr int32_t MAX_STOCK = 10;
constexpr int32_t CHIP_ITEM_VALUE = 100;

constexpr int32_t DROP_START_SPEED = 8 * kOne;
constexpr int32_t DROP_SLOWING = 8192;
constexpr int32_t DROP_MIN_SPEED = 3 * kOne;
constexpr int32_t DROP_BLINK_AGE = 540;
constexpr int32_t DROP_LIFE = 600;
constexpr int32_t FRAMES_PER_CELL = 5;

// Draws an item cell with its hit rectangle, or from blinkAge on every even frame the rectangle alone.
void DrawItem(int slot, int cell, int32_t x, int32_t y, int32_t age, int32_t blinkAge) {
    const SpriteSet* set = CommonSlot(slot);
    if (!set) {
        return;
    }
    if (age < blinkAge || (age & 1)) {
        set->Draw(cell, x, y);
    }
    set->DrawHitRect(x, y, kOne);
}

// Whether the item at (x, y) is taken now; plays its sound when it is.
bool Taken(int slot, int32_t x, int32_t y) {
    const SpriteSet* set = CommonSlot(slot);
    // Without the sprite set there is no rectangle to test: the item cannot be taken but still
    // ages out.
    if (!set || !set->TouchMarker(x, y, kOne)) {
        return false;
    }
    PlayEffectSound(SOUND_ITEM);
    return true;
}

} // namespace

void RaiseSpeedLevel() {
    vlt::mSpeedLevel = std::min(vlt::mSpeedLevel + 1, MAX_SPEED_LEVEL);
}

bool CItem::Update() {
    // Tested before the age, so an item can still be taken in the update that would end it.
    if (Taken(m_slot, mX, mY)) {
        Apply();
        return false;
    }
    Animate();
    // The reference leads to the subclass's own field; 360 updates return true and the 361st
    // false.
    int32_t& age = Age();
    ++age;
    return age <= ITEM_LIFE;
}

void CItem::Draw() {
    DrawItem(m_slot, Cell(), mX, mY, Age(), ITEM_BLINK_AGE);
}

// The step is in 16.16 cells per frame: 8 * 65536 / 27852 makes one loop about 19 frames.
CSpeedItem::CSpeedItem(int32_t x, int32_t y) : CRunningItem(SLOT_SPEED, 27852, 8, x, y) {}
void CSpeedItem::Apply() {
    RaiseSpeedLevel();
}

CBombItem::CBombItem(int32_t x, int32_t y) : CItem(SLOT_BOMB, x, y) {}
void CBombItem::Animate() {
    // Animate runs before the age grows, hence the + 1: the cell changes as the age becomes 5, 10
    // and so on.
    if ((mAge + 1) % FRAMES_PER_CELL == 0) {
        mCell = (mCell + 1) & 7;
    }
}
void CBombItem::Apply() {
    vlt::mBombs = std::min(vlt::mBombs + 1, MAX_BOMBS);
}

CShieldItem::CShieldItem(int32_t x, int32_t y) : CRunningItem(SLOT_SHIELD, 37137, 16, x, y) {}
void CShieldItem::Apply() {
    // A flag and not a count: a second shield item adds nothing while one is held.
    vlt::mShield = 1;
}

CStockItem::CStockItem(int32_t x, int32_t y) : CRunningItem(SLOT_STOCK, 5120, 8, x, y) {}
void CStockItem::Apply() {
    vlt::mStock = std::min(vlt::mStock + 1, MAX_STOCK);
}

CChipItem::CChipItem(int32_t x, int32_t y) : CRunningItem(SLOT_CHIP, 5120, 8, x, y) {}
void CChipItem::Apply() {
    if (vlt::mChipLevel < CHIP_TOP_LEVEL) {
        ++vlt::mChipLevel;
    } else {
        AddChipValue(CHIP_ITEM_VALUE);
    }
}

void SpawnItem(int32_t x, int32_t y) {
    const int32_t s = std::clamp(vlt::mItemCycle, 0, ITEM_CYCLE_LENGTH - 1);
    std::unique_ptr<CTask> item;
    // Tested before the remainder, since 30 % 6 is 0 and would give a speed item; 29 % 6 is 5, a
    // shield.
    if (s == ITEM_CYCLE_LENGTH - 1) {
        item = std::make_unique<CStockItem>(x, y);
    } else {
        switch (s % 6) {
        case 0:
        case 3:
            item = std::make_unique<CSpeedItem>(x, y);
            break;
        case 1:
        case 4:
            item = std::make_unique<CChipItem>(x, y);
            break;
        case 2:
            item = std::make_unique<CBombItem>(x, y);
            break;
        default:
            item = std::make_unique<CShieldItem>(x, y);
            break;
        }
    }
    if (vlt::mTaskList) {
        vlt::mTaskList->AddFront(std::move(item), 3, 0);
    }
    // The cycle advances even without a task list, in which case the unique_ptr frees the item.
    vlt::mItemCycle = (s + 1) % ITEM_CYCLE_LENGTH;
}

CDroppedSpeedItem::CDroppedSpeedItem(int32_t x, int32_t y, int32_t angle)
    : mX(x), mY(y), mSpeed(DROP_START_SPEED), mAngle(WrapAngle(angle)) {}

bool CDroppedSpeedItem::Update() {
    if (Taken(SLOT_SPEED, mX, mY)) {
        RaiseSpeedLevel();
        return false;
    }
    // An eighth of a pixel less per update: 8 pixels fall to 3 in 40 updates.
    mSpeed = std::max(mSpeed - DROP_SLOWING, DROP_MIN_SPEED);
    int32_t stepX, stepY;
    VectorFromAngle(mAngle, mSpeed, &stepX, &stepY);
    const int64_t nx = static_cast<int64_t>(mX) + stepX;
    const int64_t ny = static_cast<int64_t>(mY) + stepY;
    if (nx < 0 || nx >= 640 * kOne) {
        stepX = -stepX;
        // Half a turn is 2048, so 256 mirrors to 1792 here and to 3840 at the top or bottom edge.
        // The step is reversed along with the angle, so this update already moves away from the
        // edge.
        mAngle = WrapAngle(2048 - mAngle);
    }
    if (ny < 0 || ny >= 480 * kOne) {
        stepY = -stepY;
        mAngle = WrapAngle(-mAngle);
    }
    mX += stepX;
    mY += stepY;
    ++mAge;
    if (mAge == DROP_LIFE) {
        return false;
    }
    if (mAge % FRAMES_PER_CELL == 0) {
        mCell = (mCell + 1) & 7;
    }
    return true;
}

void CDroppedSpeedItem::Draw() {
    DrawItem(SLOT_SPEED, mCell, mX, mY, mAge, DROP_BLINK_AGE);
}
