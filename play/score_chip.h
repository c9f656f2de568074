// Score chips: what every enemy bullet turns into while bullets are erased, and what a destroyed minion or
// a boss at the stage clear throws out in a fountain. A chip taken is worth its level's points and moves the
// chip level up.
#pragma once

#include <cstdint>

#include "runtime/common_sprites.h"
#include "runtime/task_list.h"

class SpriteSet;

inline constexpr int CHIP_TOP_LEVEL = SCORE_CHIP_LEVELS - 1; // 18
inline constexpr int32_t CHIP_TOP_VALUE_RESET = 10000;

// One chip level: its animation and points.
struct ChipLevel {
    int32_t mAnimStep;     // 16.16 cells per frame
    int32_t mAnimMask;     // the animation value wraps through AND with this
    int32_t mValue;        // points of a chip of this level (level 18 takes vlt::mChipValue instead)
    int32_t mDefaultSpeed; // 16.16, the speed of a chip made with VEL_AUTO
};
extern const ChipLevel gaChipLevel[SCORE_CHIP_LEVELS];

namespace vlt {
extern int32_t mChipLevel;     // 0..18: the level new chips take
extern int32_t mChipValue;     // points of a level-18 chip
extern int32_t mChipsForLevel; // chips taken since the last reset
extern int32_t mChipsTaken;    // chips taken since the new game
} // namespace vlt

// Counts one chip taken: the chip level rises, or at the top level the top chip's value grows.
void CountChipTaken();
// Adds to the top chip's value as the game's 32-bit counter does (wrapping).
void AddChipValue(int32_t n);

class CScoreChip final : public CTask {
public:
    // speed in 16.16 or VEL_AUTO for the level's default.
    CScoreChip(int32_t x, int32_t y, int32_t angle, int32_t speed);
    bool Update() override;
    void Draw() override;

    int32_t mX, mY;
    int32_t mVX, mVY;
    int32_t mAnim = 0; // 16.16 cell
    int32_t mLevel;
    int32_t mAge = 0;
    const SpriteSet* mSprites;
};

// Throws ten chips a frame around a point: kind 0 (a destroyed minion) for 20 frames, kind 1 (a boss at the
// stage clear) for 60. Made through AddChipFountain.
class CChipFountain final : public CTask {
public:
    CChipFountain(int32_t x, int32_t y, int32_t kind);
    bool Update() override;
    void Draw() override {}

    int32_t mX, mY;
    int32_t mAge = 0;
    int32_t mKind;
};

// Puts a new CChipFountain into vlt::mTaskList (layer 0, at the front, not forced); without a list it only
// logs.
void AddChipFountain(int32_t x, int32_t y, int32_t kind);
