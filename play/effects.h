// The small effects of play: sparks and blasts, the score and kill popups, and the spinning zoom that marks
// a mission's target point. Positions and speeds are 16.16 screen pixels, angles 0..4095.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

class SpriteSet;

// A velocity or speed argument that was not given: as a motion vector's x it makes the constructor derive
// the vector from angle and speed; as a chip speed it picks the level's default.
inline constexpr int32_t VEL_AUTO = static_cast<int32_t>(0xD8F00000u);

// Slot `slot` of the common sprites, or null while there are none.
SpriteSet* CommonSlot(int slot);
// Plays a sound effect when there is a sound manager.
void PlayEffectSound(int id);

// The motion vector of speed along angle (16.16).
void VectorFromAngle(int angle, int32_t speed, int32_t* vx, int32_t* vy);

// The animated spark and blast shape: moves, runs its cells and dies past its last one.
class CSparkBase : public CTask {
public:
    bool Update() override;
    void Draw() override;

    int32_t mX, mY;
    int32_t mVX, mVY;
    int32_t mAnimStep; // cells per frame, 16.16
    int32_t mFrame;    // 16.16 cell
    // 0: drawn from the update, under everything the draw pass draws; else drawn in the draw pass.
    uint8_t mLateDraw;

protected:
    // The sprite set it draws from (default: its common sprite slot); a boss unit's own particles override
    // it.
    virtual const SpriteSet* Sprites() const;

    // slot: the common sprite slot; lastFrame: the 16.16 frame it dies past (or, with dieAtLast, on).
    CSparkBase(int slot, int32_t lastFrame, bool dieAtLast, int32_t x, int32_t y, int32_t speed,
               int32_t angle, int32_t animStep, uint8_t lateDraw, int32_t vx, int32_t vy);

private:
    int m_slot;
    int32_t m_lastFrame;
    bool m_dieAtLast;
};

class CSpark8 final : public CSparkBase {
public:
    CSpark8(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
            int32_t vx, int32_t vy);
};
class CSpark8B final : public CSparkBase {
public:
    CSpark8B(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
             int32_t vx, int32_t vy);
};
class CSpark16 final : public CSparkBase {
public:
    CSpark16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
             int32_t vx, int32_t vy);
};
// The blasts are always drawn in the draw pass.
class CBlast16 final : public CSparkBase {
public:
    CBlast16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx, int32_t vy);
};
class CBlast32 final : public CSparkBase {
public:
    CBlast32(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx, int32_t vy);
};

inline constexpr int POPUP_MAX_CELLS = 20;
inline constexpr int POPUP_CLASS_COUNT = 14;
// The smallest value x multiplier of each popup size class (class 0: everything below class 1).
extern const int64_t gaPopupThreshold[POPUP_CLASS_COUNT];
// The 16.16 drawing scale of each class > 0 (class 13 is not visible).
extern const int32_t gaPopupScale[POPUP_CLASS_COUNT];

// The size class that value x multiplier reaches.
int PopupSizeClass(int64_t product);

// Points rising from where they were earned: the value and, from a multiplier of 2, "x multiplier".
class CScorePopup : public CTask {
public:
    CScorePopup(int32_t x, int32_t y, int32_t value, int32_t multiplier);
    bool Update() override;
    void Draw() override;

    int32_t mX, mY;
    int32_t mAge = 0;
    int32_t mSizeClass = 0;
    int32_t mCellCount = 0;
    int32_t mCells[POPUP_MAX_CELLS] = {};

protected:
    CScorePopup() = default;
    // Lays the cells out right to left: the multiplier part (closing cell, digits, times cell) when
    // multiplier >= 2 and withClosing says whether the closing cell comes, then the value's digits.
    void BuildCells(int32_t value, int32_t multiplier, bool withClosing, int timesCell, int closingCell);
};

// The bonus of minions destroyed together: the value "x count", always drawn in the large glyphs.
class CKillPopup final : public CScorePopup {
public:
    CKillPopup(int32_t x, int32_t y, int32_t value, int32_t count);
};

// The target point of a mission: a spinning mark that shrinks from 30 times its size to its size.
class CSpinZoom final : public CTask {
public:
    CSpinZoom(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t mX, mY;
    int32_t mAnim = 0;             // 16.16 cell
    int32_t mScale = 30 * 0x10000; // 16.16
    int32_t mFrames = 0;
};
