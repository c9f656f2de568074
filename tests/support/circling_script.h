// An input script for whole-stage fights through tools/sim: fix the start rectangle, step onto its top
// edge, then walk round its border (no cut, so a boss body cannot touch the marker there) from frame 141
// until `until`, one lap every 360 frames, so that aimed shots fall behind.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace testing_support {

inline std::string CirclingScript(int64_t until) {
    std::string script = "60 A\n100-140 UP\n";
    static const struct {
        const char* key;
        int64_t frames;
    } kLap[] = {{"RIGHT", 110}, {"DOWN", 70}, {"LEFT", 110}, {"UP", 70}};
    for (int64_t f = 141; f < until;) {
        for (const auto& leg : kLap) {
            const int64_t last = std::min(f + leg.frames - 1, until - 1);
            if (f <= last) {
                script += std::to_string(f) + "-" + std::to_string(last) + " " + leg.key + "\n";
            }
            f += leg.frames;
        }
    }
    return script;
}

} // namespace testing_support
