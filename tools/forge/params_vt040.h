// The segmented boss's parameter blocks: one per difficulty and one for each of its two missions, from the
// table in params_vt040.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt040Column : int {
    VT040_EASY,
    VT040_NORMAL,
    VT040_HARD,
    VT040_M01, // stage id 37
    VT040_M07, // stage id 48
    VT040_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt040Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt040ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule; empty when it holds.
std::vector<std::string> Vt040ParamProblems(int column);

} // namespace forge
