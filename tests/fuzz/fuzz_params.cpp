// Parameter blocks: the first input byte picks the boss unit, the second the difficulty, the rest is the
// unit's block as it lies unpacked in the system archive. The unit loads it as a stage does; what it then
// holds keeps every rule of the unit (checking it again changes nothing).
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_state.h"
#include "bosses/vt010.h"
#include "bosses/vt020.h"
#include "bosses/vt030.h"
#include "bosses/vt040.h"
#include "bosses/vt050.h"
#include "bosses/vt060.h"
#include "bosses/vt070.h"
#include "bosses/vt080.h"
#include "bosses/vt090.h"
#include "bosses/vt100.h"
#include "bosses/vt10b.h"
#include "bosses/vt110.h"
#include "bosses/vt120.h"
#include "bosses/vt130.h"
#include "bosses/vt140.h"
#include "bosses/vt150.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Unit {
    const char* name;
    const ParamSpec& (*spec)();
};
// In the order of the boss-unit rows.
const Unit kUnits[BOSS_UNIT_COUNT] = {
    {"vt010", vt010::Params}, {"vt020", vt020::Params}, {"vt030", vt030::Params}, {"vt040", vt040::Params},
    {"vt050", vt050::Params}, {"vt060", vt060::Params}, {"vt070", vt070::Params}, {"vt080", vt080::Params},
    {"vt090", vt090::Params}, {"vt100", vt100::Params}, {"vt110", vt110::Params}, {"vt120", vt120::Params},
    {"vt130", vt130::Params}, {"vt140", vt140::Params}, {"vt150", vt150::Params}, {"vt10b", vt10b::Params},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 2) {
        return 0;
    }
    const int row = data[0] % BOSS_UNIT_COUNT;
    const int difficulty = data[1] % DIFFICULTY_COUNT;
    fuzz::PutArchiveEntries(ARC_SYSTEM, {{gaStageParamOffset[row * DIFFICULTY_COUNT + difficulty],
                                          std::vector<uint8_t>(data + 2, data + size)}});
    vlt::mMission.mIsMission = 0;
    vlt::mDifficulty = difficulty;

    const ParamSpec& spec = kUnits[row].spec();
    BossUnitState unit;
    unit.mRow = row;
    LoadUnitParams(unit, spec, kUnits[row].name);
    if (!unit.mParam || static_cast<int>(unit.mParamStore.size()) < spec.mFieldCount) {
        fuzz::Fail("a unit was left without a whole block");
    }
    const std::vector<int32_t> loaded = unit.mParamStore;
    std::vector<int32_t> again = loaded;
    ValidateParams(spec, again.data(), kUnits[row].name);
    if (again != loaded) {
        fuzz::Fail("a loaded block breaks a rule of its unit");
    }
    FreeUnitParams(unit);
    return 0;
}
