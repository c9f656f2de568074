// Event scripts: the first input byte picks one of the missions that have a script, the rest is the
// script as it lies unpacked in the system archive (cut or padded to the script's size unless the byte's
// top bit is set). The mission is loaded and its script run for every frame a stage can reach, taking
// each attack designation and its ids as the boss units do.
#include <vector>

#include "play/boss_wander.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<int> ScriptedMissions() {
    std::vector<int> out;
    for (int i = 0; i < MISSION_COUNT; ++i) {
        if (gaMissionFile[i].mScript != 0) {
            out.push_back(i);
        }
    }
    return out;
}

// A record that any mission can start with.
std::vector<uint8_t> PlainRecord() {
    std::vector<uint8_t> record(MISSION_DATA_SIZE, 0);
    const std::vector<uint8_t> values = fuzz::LeWords({3, 3, 3600, 0, 0, 0});
    std::copy(values.begin(), values.end(), record.begin() + MISSION_DATA_START_STOCK);
    record[MISSION_DATA_TARGET_SCORE] = '0';
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static const std::vector<int> missions = ScriptedMissions();
    static const std::vector<uint8_t> record = PlainRecord();
    if (size < 1 || missions.empty()) {
        return 0;
    }
    const int index = missions[(data[0] & 0x7F) % missions.size()];
    std::vector<uint8_t> script(data + 1, data + size);
    if ((data[0] & 0x80) == 0) {
        script.resize(gaMissionFile[index].mScriptSize, 0);
    }
    fuzz::PutArchiveEntries(ARC_SYSTEM,
                            {{gaMissionFile[index].mData, record}, {gaMissionFile[index].mScript, script}});
    vlt::mReplayPlayback = 0;
    Mission& mission = vlt::mMission;
    mission.Load(gaMissionOrder[index]);

    BossMotion motion{};
    uint32_t state = 0;
    for (int32_t frame = 0; frame <= EV_END_FRAME + 1; ++frame) {
        state = mission.StepEvent(state);
        if (mission.TakeAttackEvent(&motion)) {
            if (const int32_t* list = mission.TakeAttackList()) {
                // The ids follow the designation's count; a reader that goes on to the list end (the
                // vt150 unit) finds one before the end of the copy.
                const int32_t count = list[-1];
                fuzz::Touch(reinterpret_cast<const uint8_t*>(list),
                            sizeof(int32_t) * static_cast<size_t>(count));
                size_t ids = 0;
                while (list[ids] != EV_LIST_END) {
                    ++ids;
                }
                fuzz::Touch(reinterpret_cast<const uint8_t*>(list), sizeof(int32_t) * ids);
            }
        }
    }
    return 0;
}
