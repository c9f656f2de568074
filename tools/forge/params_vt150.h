// The vt150 parameter blocks: one per difficulty and one for each of its missions, from the table in
// params_vt150.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt150Column : int {
    VT150_EASY,
    VT150_NORMAL,
    VT150_HARD,
    VT150_M23, // stage id 55: the arms' and the boss's attacks from the script's lists
    VT150_M12, // stage id 58: a score run
    VT150_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt150Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt150ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule; empty when it holds.
std::vector<std::string> Vt150ParamProblems(int column);

} // namespace forge
