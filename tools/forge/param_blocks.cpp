/*
 * Turns the authored parameter values of a boss unit into the bytes of one archive block. Both
 * public functions go through BlockBytes, which calls the unit's row of kUnitParamValues, checks
 * the count against gaStageParamWords, pads with zeros and writes the words out. The caller's kind
 * of block travels as a pair of arguments where -1 marks the one that does not apply.
 */
#include "tools/forge/param_blocks.h"

#include <string>

#include "play/mission.h"
#include "play/stage_params.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/params_vt010.h"
#include "tools/forge/params_vt020.h"
#include "tools/forge/params_vt030.h"
#include "tools/forge/params_vt040.h"
#include "tools/forge/params_vt050.h"
#include "tools/forge/params_vt060.h"
#include "tools/forge/params_vt070.h"
#include "tools/forge/params_vt080.h"
#include "tools/forge/params_vt090.h"
#include "tools/forge/params_vt100.h"
#include "tools/forge/params_vt10b.h"
#include "tools/forge/params_vt110.h"
#include "tools/forge/params_vt120.h"
#include "tools/forge/params_vt130.h"
#include "tools/forge/params_vt140.h"
#include "tools/forge/params_vt150.h"

namespace forge {

// The row order is gaBossUnit's, so vt10b comes last. vt010 uses its BlockValues function because
// its ParamValues takes a stage id; the signatures match, so the compiler would accept either.
const ParamValues kUnitParamValues[BOSS_UNIT_COUNT] = {
    Vt010BlockValues, // vt010
    Vt020ParamValues, // vt020
    Vt030ParamValues, // vt030
    Vt040ParamValues, // vt040
    Vt050ParamValues, // vt050
    Vt060ParamValues, // vt060
    Vt070ParamValues, // vt070
    Vt080ParamValues, // vt080
    Vt090ParamValues, // vt090
    Vt100ParamValues, // vt100
    Vt110ParamValues, // vt110
    Vt120ParamValues, // vt120
    Vt130ParamValues, // vt130
    Vt140ParamValues, // vt140
    Vt150ParamValues, // vt150
    Vt10bParamValues, // vt10b
};

namespace {

std::vector<uint8_t> BlockBytes(int unit, int difficulty, int missionIndex) {
    if (unit < 0 || unit >= BOSS_UNIT_COUNT) {
        throw ForgeError("parameter block of unit " + std::to_string(unit) + ": no such unit");
    }
    std::vector<int32_t> values;
    if (kUnitParamValues[unit]) {
        values = kUnitParamValues[unit](difficulty, missionIndex);
    }
    const auto words = static_cast<size_t>(gaStageParamWords[unit]);
    if (values.size() > words) {
        throw ForgeError("parameter block of unit " + std::to_string(unit) + " has " +
                         std::to_string(values.size()) + " values, room for " + std::to_string(words));
    }
    // Also gives a unit with a null row a full block of zeros.
    values.resize(words, 0);
    std::vector<uint8_t> bytes;
    bytes.reserve(words * 4);
    for (int32_t v : values) {
        // Lowest byte first on any host: 0.75 in 16.16 is 0xC000 and becomes 00 C0 00 00.
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(u >> shift));
        }
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> StageParamBlock(int unit, int difficulty) {
    return BlockBytes(unit, difficulty, -1);
}

std::vector<uint8_t> MissionParamBlock(int missionIndex) {
    if (missionIndex < 0 || missionIndex >= MISSION_COUNT) {
        throw ForgeError("parameter block of mission index " + std::to_string(missionIndex) +
                         ": no such mission");
    }
    // The index leads to a stage id, and that stage's record names the unit.
    return BlockBytes(gaStageTable[gaMissionOrder[missionIndex]].mBossUnit, -1, missionIndex);
}

} // namespace forge
