// Boss unit vt020's parameter blocks: one per difficulty and one for each of its two missions, from the
// table in params_vt020.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt020Column : int {
    VT020_EASY,
    VT020_NORMAL,
    VT020_HARD,
    VT020_M04, // stage id 42: uncover everything without claiming the mark
    VT020_M08, // stage id 56: take 200 score chips
    VT020_COLUMNS,
};

// The values of a column (as many as the unit reads).
std::vector<int32_t> Vt020Params(int column);
// The block of a difficulty (missionIndex -1) or of a mission index (kUnitParamValues' row); NORMAL for a
// mission that is not the unit's.
std::vector<int32_t> Vt020ParamValues(int difficulty, int missionIndex);
// Why a block would break a rule the reading code relies on or be unfair (phases out of order, an arm
// that cannot be caught, orbs that never line up, a blade removed before it fires, ...); empty when it
// holds.
std::vector<std::string> Vt020ParamProblems(const std::vector<int32_t>& values);

} // namespace forge
