// The parameter blocks of boss unit vt10b: one per difficulty and one for its mission, from the table in
// params_vt10b.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt10bColumn : int {
    VT10B_EASY,
    VT10B_NORMAL,
    VT10B_HARD,
    VT10B_M27, // stage id 64
    VT10B_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt10bParams(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt10bParamValues(int difficulty, int missionIndex);
// Why a column would break a reading rule or be unfair (an attack that cannot end, a divisor of 0, a cell
// past its set, ...); empty when it holds.
std::vector<std::string> Vt10bParamProblems(int column);

} // namespace forge
