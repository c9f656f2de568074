// The snake's parameter blocks: one per difficulty and one for its mission, from the table in
// params_vt140.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt140Column : int {
    VT140_EASY,
    VT140_NORMAL,
    VT140_HARD,
    VT140_M22, // stage id 45: reach 100% within 15 captures
    VT140_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt140Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt140ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule (an attack that cannot end, a beam that never
// holds, a bar that never ends, ...); empty when it holds.
std::vector<std::string> Vt140ParamProblems(int column);

} // namespace forge
