// Replay files: the input is the file. A file the loader takes starts a playback, and saved again it
// loads again to the same log.
#include <cstring>
#include <vector>

#include "play/replay.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    fuzz::WriteFile("fuzz.rpy", data, size);
    if (ReplayData::Load("fuzz.rpy") != ReplayData::OK) {
        return 0;
    }
    if (!CheckReplayHeader(vlt::mReplayHeader).empty()) {
        fuzz::Fail("a replay was loaded with a header out of its bounds");
    }
    BeginReplayPlayback();
    RestoreMissionStart();

    const std::vector<uint8_t> log(gaInputLog, gaInputLog + REPLAY_LOG_FRAMES);
    if (ReplayData::Save("again.rpy") != ReplayData::OK || ReplayData::Load("again.rpy") != ReplayData::OK ||
        std::memcmp(log.data(), gaInputLog, log.size()) != 0) {
        fuzz::Fail("a loaded replay, saved again, does not load to the same log");
    }
    return 0;
}
