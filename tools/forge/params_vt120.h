// The tank's parameter blocks: one per difficulty and one for its mission, from the table in
// params_vt120.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt120Column : int {
    VT120_EASY,
    VT120_NORMAL,
    VT120_HARD,
    VT120_M15, // stage id 39: clear within 8 captures
    VT120_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt120Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt120ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule (an attack that cannot end, a beam that never
// holds, rings that never fade, ...); empty when it holds.
std::vector<std::string> Vt120ParamProblems(int column);

} // namespace forge
