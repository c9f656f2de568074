// The play: the marker and the boss, frame by frame in a fixed order, until a result is set.
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mPlayFrame; // frames of the play (0 at the stage's entry); blinks "DEMO"
} // namespace vlt

int PlayScene(int message);
