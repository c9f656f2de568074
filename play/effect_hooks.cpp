/*
 * Supplies the functions that play code calls through vlt::mPlayHooks to turn game events into
 * effect tasks. Each of them looks up the task list when it is called and does nothing while there
 * is none, so the hooks can be installed before the list exists. The layer constants decide which
 * list layer an effect joins.
 */
#include "play/effect_hooks.h"

#include <memory>

#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/items.h"
#include "play/play_hooks.h"
#include "runtime/task_list.h"

namespace {

constexpr uint32_t LAYER_POPUP = 1;
constexpr uint32_t LAYER_ITEM = 3;
constexpr uint32_t LAYER_SPARK = 4;

void AddSpark(SparkKind kind, int32_t x, int32_t y, int32_t animStep, int32_t angle, int32_t speed) {
    if (!vlt::mTaskList) {
        return;
    }
    std::unique_ptr<CTask> spark;
    switch (kind) {
    case SPARK_8:
        // The 1 is lateDraw, so these sparks are drawn in the draw pass; VEL_AUTO as vx makes the
        // constructor derive both velocity parts from angle and speed.
        spark = std::make_unique<CSpark8>(x, y, speed, angle, animStep, 1, VEL_AUTO, VEL_AUTO);
        break;
    case SPARK_8B:
        spark = std::make_unique<CSpark8B>(x, y, speed, angle, animStep, 1, VEL_AUTO, VEL_AUTO);
        break;
    case SPARK_16:
        spark = std::make_unique<CSpark16>(x, y, speed, angle, animStep, 1, VEL_AUTO, VEL_AUTO);
        break;
    case BLAST_16:
        spark = std::make_unique<CBlast16>(x, y, speed, angle, animStep, VEL_AUTO, VEL_AUTO);
        break;
    default:
        // An unknown kind adds nothing.
        return;
    }
    vlt::mTaskList->AddFront(std::move(spark), LAYER_SPARK, 0);
}

void AddBombShock() {
    if (!vlt::mTaskList) {
        return;
    }
    AddTask<CBombShock>(vlt::mTaskList, {LAYER_POPUP, 1, 1});
    vlt::mTaskList->Flush();
}

void AddDroppedSpeedItem(int32_t x, int32_t y, int32_t angle) {
    if (vlt::mTaskList) {
        AddTask<CDroppedSpeedItem>(vlt::mTaskList, {LAYER_ITEM, 1, 0}, x, y, angle);
    }
}

void AddScorePopup(int32_t x, int32_t y, int32_t value, int32_t multiplier) {
    if (vlt::mTaskList) {
        AddTask<CScorePopup>(vlt::mTaskList, {LAYER_POPUP, 1, 0}, x, y, value, multiplier);
    }
}

} // namespace

void InstallEffectHooks() {
    vlt::mPlayHooks.addSpark = AddSpark;
    vlt::mPlayHooks.addBombShock = AddBombShock;
    vlt::mPlayHooks.addDroppedSpeedItem = AddDroppedSpeedItem;
    vlt::mPlayHooks.addScorePopup = AddScorePopup;
}
