#include "play/stage_params.h"

#include <algorithm>

#include "platform/error_log.h"
#include "play/mission.h"
#include "runtime/archive.h"
#include "runtime/game_frame.h"

// clang-format off
const int32_t gaStageParamWords[BOSS_UNIT_COUNT] = {
    STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, // vt010 vt020 vt030 vt040
    STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, // vt050 vt060 vt070 vt080
    STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, // vt090 vt100 vt110 vt120
    STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, STAGE_PARAM_WORDS, // vt130 vt140 vt150 vt10b
};
// clang-format on

namespace {

// Copies the block (at most STAGE_PARAM_WORDS of its words) and gives their count, or -1 after a log line
// when it cannot be read or holds fewer than need words.
int32_t CopyBlock(uint32_t offset, int32_t need, int32_t* block) {
    uint32_t size = 0;
    uint8_t* bytes = ReadPackedData(offset, nullptr, 0, 0, ARC_SYSTEM, 0, &size);
    if (!bytes) {
        CErrorLog::OutF("LoadStageParams パラメータが読めない (位置 %u)", offset);
        return -1;
    }
    int32_t words = -1;
    if (size % 4 != 0 || size / 4 < static_cast<uint32_t>(need)) {
        CErrorLog::OutF("LoadStageParams パラメータの大きさが違う (位置 %u, %u バイト, %d 語が必要)", offset,
                        size, need);
    } else {
        words = static_cast<int32_t>(std::min<uint32_t>(size / 4, STAGE_PARAM_WORDS));
        for (int32_t i = 0; i < words; ++i) {
            const uint8_t* p = bytes + 4 * static_cast<size_t>(i);
            block[i] =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        }
    }
    FreePackedData(bytes);
    return words;
}

} // namespace

int32_t LoadStageParams(int32_t** block, int32_t unit, int32_t difficulty, int32_t /*reserved*/) {
    if (!block) {
        return 0;
    }
    const bool unitOk = unit >= 0 && unit < BOSS_UNIT_COUNT;
    const int32_t need =
        unitOk ? std::clamp(gaStageParamWords[unit], 1, STAGE_PARAM_WORDS) : STAGE_PARAM_WORDS;
    // Every block is at least STAGE_PARAM_WORDS long, zero beyond what the unit reads.
    *block = new int32_t[STAGE_PARAM_WORDS]();

    bool loaded = false;
    if (!unitOk || difficulty < 0 || difficulty >= DIFFICULTY_COUNT) {
        CErrorLog::OutF("LoadStageParams ユニット %d 難易度 %d が範囲外", unit, difficulty);
    } else {
        const uint32_t offset = vlt::mMission.mIsMission
                                    ? gaMissionParamOffset[GetMissionIndex()]
                                    : gaStageParamOffset[unit * DIFFICULTY_COUNT + difficulty];
        loaded = CopyBlock(offset, need, *block) >= need;
    }
    if (!loaded && vlt::mFrame) {
        vlt::mFrame->Quit();
    }
    return 0;
}

void FreeStageParams(int32_t** block) {
    if (!block) {
        return;
    }
    delete[] * block;
    *block = nullptr;
}
