// Boss unit vt100's parameter blocks: one per difficulty and one for its mission, from the table in
// params_vt100.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt100Column : int {
    VT100_EASY,
    VT100_NORMAL,
    VT100_HARD,
    VT100_M18, // stage id 43: survive 150 seconds
    VT100_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt100Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt100ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule (an attack that cannot end, a serpent that cannot
// swim out of reach within its trail, a pool whose drops never leave, ...); empty when it holds.
std::vector<std::string> Vt100ParamProblems(int column);

} // namespace forge
