// The chain boss's parameter blocks: one per difficulty and one for each of its two missions, from the
// table in params_vt130.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt130Column : int {
    VT130_EASY,
    VT130_NORMAL,
    VT130_HARD,
    VT130_M21, // stage id 47
    VT130_M26, // stage id 62
    VT130_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt130Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt130ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule; empty when it holds.
std::vector<std::string> Vt130ParamProblems(int column);

} // namespace forge
