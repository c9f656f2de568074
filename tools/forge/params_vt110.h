// The parameter blocks of boss unit vt110: one per difficulty and one for each of its two missions, from
// the table in params_vt110.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt110Column : int {
    VT110_EASY,
    VT110_NORMAL,
    VT110_HARD,
    VT110_M10, // stage id 44: survive 2 minutes
    VT110_M28, // stage id 61: a score run
    VT110_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt110Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt110ParamValues(int difficulty, int missionIndex);
// Why a column would break a reading rule or be unfair (an attack that cannot end or never fires, an
// animation out of its cells, bullets that never leave); empty when it holds.
std::vector<std::string> Vt110ParamProblems(int column);

} // namespace forge
