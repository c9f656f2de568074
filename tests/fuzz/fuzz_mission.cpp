// Mission records: the first input byte picks the mission, the rest is its record as it lies unpacked in
// the system archive. The mission is loaded as a play starts it, and its rules are asked what a play asks.
#include <vector>

#include "play/game_state.h"
#include "play/mission.h"
#include "play/replay_header.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 1) {
        return 0;
    }
    const int index = data[0] % MISSION_COUNT;
    fuzz::PutArchiveEntries(ARC_SYSTEM,
                            {{gaMissionFile[index].mData, std::vector<uint8_t>(data + 1, data + size)}});
    vlt::mReplayPlayback = 0;
    vlt::mMission.Load(gaMissionOrder[index]);

    if (size - 1 >= MISSION_DATA_SIZE) {
        if (vlt::mStartStock < 0 || vlt::mStartStock > REPLAY_MAX_STOCK || vlt::mStartBombs < 0 ||
            vlt::mStartBombs > REPLAY_MAX_BOMBS || vlt::mTimeLimit < 1 ||
            vlt::mTimeLimit > REPLAY_LOG_FRAMES) {
            fuzz::Fail("a mission starts with values a replay header cannot hold");
        }
    }
    Mission& mission = vlt::mMission;
    int32_t x = 0, y = 0;
    mission.GetTargetPoint(x, y);
    mission.PickSpawnPoint(x, y);
    mission.GetTargetKind();
    mission.Judge();
    mission.IsTimeOverClear();
    mission.IsScoreReached();
    mission.CheckTarget();
    mission.UpdateTarget();
    return 0;
}
