// Stand-ins for the services of play that the boss frame calls and whose own modules are not in yet (the
// mission hooks and stage parameters). Each goes when its module arrives.
#include "play/boss_wander.h"
#include "play/mission.h"
#include "play/stage_params.h"

// ---- Missions and stage parameters ---------------------------------------------------------------------

uint32_t Mission::StepEvent(uint32_t state) {
    return state;
}
bool Mission::TakeAttackEvent(BossMotion*) {
    return false;
}
const int32_t* Mission::TakeAttackList() {
    return nullptr;
}
void Mission::PickSpawnPoint(int32_t& x, int32_t& y) const {
    x = vlt::mBossX;
    y = vlt::mBossY;
}

int32_t LoadStageParams(int32_t** block, int32_t, int32_t, int32_t) {
    *block = new int32_t[STAGE_PARAM_WORDS]();
    return 0;
}
void FreeStageParams(int32_t** block) {
    delete[] * block;
    *block = nullptr;
}
