// inst.dat: the input is the file. The instructions demo reads it as its log: what the file holds (at
// most a log's length), the rest zero.
#include <algorithm>
#include <cstring>
#include <vector>

#include "frontend/inst_scene.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    fuzz::WriteFile(INST_LOG_FILE, data, size);
    static std::vector<uint8_t> log(INST_LOG_SIZE);
    if (!ReadInstLog(INST_LOG_FILE, log.data())) {
        fuzz::Fail("an existing inst.dat was taken for a missing one");
    }
    const size_t held = std::min<size_t>(size, INST_LOG_SIZE);
    if (std::memcmp(log.data(), data, held) != 0 ||
        std::any_of(log.begin() + static_cast<long>(held), log.end(), [](uint8_t b) { return b != 0; })) {
        fuzz::Fail("the log differs from what inst.dat holds");
    }
    return 0;
}
