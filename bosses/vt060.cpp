// Boss unit vt060: the rules its parameter block is held to.
#include "bosses/vt060.h"

#include <iterator>

#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"

namespace vt060 {

namespace {

// clang-format off
const ParamRule kRules[] = {
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},
    {P_A0_PERIOD, PARAM_PERIOD},
    {P_A3_PERIOD, PARAM_PERIOD},
    // attack 1 sprays within rand(2s) of its aim
    {P_A1_SPREAD, PARAM_RANDOM},
    // animation steps stay inside their loops
    {P_WALK_ANIM, PARAM_COUNT, (7 << 16) - 1},
    {P_WINDUP_ANIM, PARAM_COUNT, (7 << 16) - 1},
    {P_MINION_ANIM, PARAM_COUNT, (8 << 16) - 1},
    {P_A0_ANIM, PARAM_COUNT, (4 << 16) - 1},
    {P_A1_SHOT_ANIM, PARAM_COUNT, (4 << 16) - 1},
    {P_A2_BOMB_ANIM, PARAM_COUNT, (8 << 16) - 1},
    {P_CROSS_ANIM, PARAM_COUNT, (4 << 16) - 1},
    {P_A3_BLOOM_ANIM, PARAM_COUNT, (10 << 16) - 1},
};
// clang-format on
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

const ParamSpec& Params() {
    return kParams;
}

} // namespace vt060
