// The drum serpent's parameter blocks: one per difficulty and one for each of its two missions, from the
// table in params_vt010.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt010Column : int {
    VT010_EASY,
    VT010_NORMAL,
    VT010_HARD,
    VT010_M02, // stage id 40: graze bullets
    VT010_M13, // stage id 63: shut the drums inside the territory
    VT010_COLUMNS,
};

// The 91 values of a column.
std::vector<int32_t> Vt010Params(int column);
// The block of a difficulty (missionStageId -1) or of a mission's stage id; NORMAL for any other.
std::vector<int32_t> Vt010ParamValues(int difficulty, int missionStageId);
// The same for the forge's block table: a difficulty (missionIndex -1) or a mission by its index in
// gaMissionOrder (difficulty -1).
std::vector<int32_t> Vt010BlockValues(int difficulty, int missionIndex);
// Why a block would be unfair or break a reading rule (an attack that cannot end, a drum never
// launched, a ring released before it exists, ...); empty when it holds.
std::vector<std::string> Vt010ParamProblems(const std::vector<int32_t>& values);

} // namespace forge
