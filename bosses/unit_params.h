// A boss unit's parameter block: loaded for the difficulty (or the mission) and checked once, so that
// nothing read from it later can divide by zero, index past a capacity or name a layer the list lacks.
//
// The rule of the rules: signed arithmetic wraps (the build uses -fwrapv), as the 32-bit sums and products
// the blocks were made for did, so a sum or a product never needs a bound. A field gets one only where
// wrapping cannot help: a divisor (0, and -1 under a dividend of INT32_MIN), a shift count, an index or a
// count past an array or a capacity, a library's precondition (std::clamp's ends, Random1 of less than 1,
// a float converted to an integer), or the work one frame does; the bound is then that edge and nothing
// tighter, with its reason beside it. A mask is tested bit by bit and is never clamped. A long duration is
// fine where the attack ceiling or the stage's clear ends it. Every value the game gives a meaning (0 =
// never, 0 or below = none, a mask bit that names no attack, a negative speed) passes unchanged and plays as
// the game says. A field whose every value is defined says so with PARAM_ANY.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/archive.h"

struct BossUnitState;

// What the reading code needs of a field.
enum ParamKind : int {
    PARAM_COUNT,    // 0 .. mLimit (a count of things held in an array of that capacity)
    PARAM_PERIOD,   // at least 1 (a divisor, or the length of a countdown)
    PARAM_RANDOM,   // at least 1 (a bound of Random1 or Random2)
    PARAM_LAYER,    // a task layer 0 .. 15
    PARAM_AT_LEAST, // at least mLimit (a step a loop needs to end)
    PARAM_RANGE,    // mLimit .. mUpper (a value the unit's arithmetic carries without overflow)
    PARAM_ANY,      // every value is defined (a mask, a value only compared, a count that only ends a loop)
    PARAM_NOT_ZERO, // every value but 0, which becomes 1 (a step of either sign that must move)
};

struct ParamRule {
    int mIndex;
    ParamKind mKind;
    int32_t mLimit = 0; // the capacity of a PARAM_COUNT, the least value of a PARAM_AT_LEAST or PARAM_RANGE
    int32_t mUpper = 0; // the greatest value of a PARAM_RANGE
};

// The fields a unit reads: mFieldCount is one more than its highest index.
struct ParamSpec {
    int mFieldCount;
    const ParamRule* mRules;
    int mRuleCount;
};

inline constexpr int TASK_LAYER_LIMIT = 15;
// The most shots a rate of shots a frame (16.16) gives, the work of a frame: each is a task, and a rate of
// thousands a frame would make and refuse thousands of shots a frame once the task list is full.
inline constexpr int32_t SHOT_RATE_MAX = 4 << 16;

// Applies the rules to values (which holds at least spec.mFieldCount fields), logging each value changed.
void ValidateParams(const ParamSpec& spec, int32_t* values, const char* unitName);

// Takes size bytes of block as the unit's parameters: copied into unit.mParamStore and validated. A block
// shorter than the unit's field count (or none) is refused with a log line; the unit then runs on zeros
// made valid.
void AdoptParams(BossUnitState& unit, const ParamSpec& spec, const int32_t* block, uint32_t size,
                 const char* unitName);
// The unit's block for its gaBossUnit row and vlt::mDifficulty (or the mission's block), adopted.
void LoadUnitParams(BossUnitState& unit, const ParamSpec& spec, const char* unitName);
// A unit with blocks of its own (one per difficulty): the entry of vlt::mDifficulty, adopted.
void LoadOwnParams(BossUnitState& unit, const ParamSpec& spec, const ArchiveEntry (&entries)[3],
                   const char* unitName);
void FreeUnitParams(BossUnitState& unit);
