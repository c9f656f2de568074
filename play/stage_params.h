// The stage parameter blocks: per boss unit and difficulty, or per mission, an array of i32 that the unit
// reads by index (index 0 is in every unit the attack mask override; the rest is each unit's own).
#pragma once

#include <cstdint>

#include "play/stage_table.h"

// Every block has room for this many words; a unit reads at most this many.
inline constexpr int32_t STAGE_PARAM_WORDS = 256;

// The words each unit's blocks must hold (its highest index + 1), by gaBossUnit row. A unit that reads
// fewer may lower its row; the forge writes blocks of exactly this many words.
extern const int32_t gaStageParamWords[BOSS_UNIT_COUNT];

// Reads the block of unit (a gaBossUnit row) for difficulty, or in a mission the mission's block, into a
// new array stored in *block; reserved is 0 in every call. A block that is missing, damaged or shorter
// than the unit reads is logged, the program is asked to quit and *block gets a zeroed block of the
// unit's size, so nothing reads past it. Returns 0.
int32_t LoadStageParams(int32_t** block, int32_t unit, int32_t difficulty, int32_t reserved);
// Frees *block and nulls it.
void FreeStageParams(int32_t** block);
