// The stage parameter blocks of the system archive: one per boss unit and difficulty, one per mission.
//
// The values are each boss unit's own: a unit's forge file gives a function of its authored tables and
// puts it in its row of kUnitParamValues. Until then a unit's blocks are all zero (index 0, the attack mask
// override, 0 means "choose at random").
#pragma once

#include <cstdint>
#include <vector>

#include "play/stage_table.h"

namespace forge {

// The values of one block: for a difficulty 0..2 (missionIndex -1), or for a mission of the unit
// (difficulty -1, its mission index). Fewer values than the block holds are padded with 0.
using ParamValues = std::vector<int32_t> (*)(int difficulty, int missionIndex);

// By gaBossUnit row; null for a unit whose values are not authored yet.
extern const ParamValues kUnitParamValues[BOSS_UNIT_COUNT];

// The bytes of a block: gaStageParamWords[unit] little-endian words. Throws ForgeError when the unit's
// values do not fit.
std::vector<uint8_t> StageParamBlock(int unit, int difficulty);
// The block of a mission, for the unit of its stage record.
std::vector<uint8_t> MissionParamBlock(int missionIndex);

} // namespace forge
