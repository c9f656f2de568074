// The serpent's parameter blocks: one per difficulty and one for each of its three missions, from the
// table in params_vt030.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt030Column : int {
    VT030_EASY,
    VT030_NORMAL,
    VT030_HARD,
    VT030_M11, // stage id 54: build a chain of 100
    VT030_M20, // stage id 57: uncover the whole silhouette
    VT030_M24, // stage id 59: uncover it all without claiming the mark
    VT030_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt030Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt030ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule (an attack that cannot end, shots that cannot
// hurt, a beam taller than its cell, ...); empty when it holds.
std::vector<std::string> Vt030ParamProblems(int column);

} // namespace forge
