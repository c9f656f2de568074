// The parameter blocks of boss unit vt050: one per difficulty, from the table in params_vt050.cpp (the
// unit has no missions of its own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt050Column : int {
    VT050_EASY,
    VT050_NORMAL,
    VT050_HARD,
    VT050_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt050Params(int column);
// The block of a difficulty 0..2; the NORMAL column for anything else (a mission block included).
std::vector<int32_t> Vt050ParamValues(int difficulty, int missionIndex);
// Why a column would break a reading rule or be unfair; empty when it holds.
std::vector<std::string> Vt050ParamProblems(int column);

} // namespace forge
