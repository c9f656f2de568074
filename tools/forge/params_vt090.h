// The parameter blocks of boss unit vt090: one per difficulty and one for its mission, from the table in
// params_vt090.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt090Column : int {
    VT090_EASY,
    VT090_NORMAL,
    VT090_HARD,
    VT090_M16, // stage id 53
    VT090_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt090Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt090ParamValues(int difficulty, int missionIndex);
// Why a column would break a reading rule or be unfair (an attack that cannot end, bullets that live for
// ever, a ring that never leaves); empty when it holds.
std::vector<std::string> Vt090ParamProblems(int column);

} // namespace forge
