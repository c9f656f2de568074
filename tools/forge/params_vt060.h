// The walker's parameter blocks: one per difficulty and one for each of its two missions, from the table
// in params_vt060.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt060Column : int {
    VT060_EASY,
    VT060_NORMAL,
    VT060_HARD,
    VT060_M03, // stage id 38
    VT060_M19, // stage id 49
    VT060_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt060Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt060ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule (an attack that cannot end, a firing phase that
// never fires, laser markers that clash, ...); empty when it holds.
std::vector<std::string> Vt060ParamProblems(int column);

} // namespace forge
