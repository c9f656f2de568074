// The parameter blocks of boss unit vt080: one per difficulty and one for each of its two missions, from
// the table in params_vt080.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt080Column : int {
    VT080_EASY,
    VT080_NORMAL,
    VT080_HARD,
    VT080_M14, // stage id 41: survive 100 seconds
    VT080_M25, // stage id 60: take 600 score chips
    VT080_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt080Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt080ParamValues(int difficulty, int missionIndex);
// Why a column would break a reading rule or be unfair (an attack that cannot end or never fires, an
// animation out of its cells, bullets that never leave); empty when it holds.
std::vector<std::string> Vt080ParamProblems(int column);

} // namespace forge
