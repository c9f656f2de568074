// The segmented boss's parameter blocks: one per difficulty and one for each of its two missions, from the
// table in params_vt070.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// Columns of the table.
enum Vt070Column : int {
    VT070_EASY,
    VT070_NORMAL,
    VT070_HARD,
    VT070_M09, // stage id 46: graze 500 bullets while the boss follows orders
    VT070_M06, // stage id 52: uncover everything with a field rate of 60% or less
    VT070_COLUMNS,
};

// The values of a column, one per field of the block.
std::vector<int32_t> Vt070Params(int column);
// The block of a difficulty 0..2 (missionIndex -1) or of a mission by its index in gaMissionOrder; the
// NORMAL column for anything else.
std::vector<int32_t> Vt070ParamValues(int difficulty, int missionIndex);
// Why a column would be unfair or break a reading rule (an attack that cannot end, a punch whose return
// cannot meet its base, a blast that hurts longer than it shows, ...); empty when it holds.
std::vector<std::string> Vt070ParamProblems(int column);
// The same for any values of the block's fields.
std::vector<std::string> Vt070ValueProblems(std::vector<int32_t> values);

} // namespace forge
