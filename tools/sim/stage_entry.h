// Straight into a stage: what the title's choices and the replay browser set before they enter a stage,
// for runs of tools/sim that skip the opening, the title and the route.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// A new play of the stage in the game kind, with the start stock and bombs of the settings, returning to
// the title afterwards, with the chip level a play carries over from earlier stages. Missions go straight
// to their stage start (not through the board).
void PrepareStagePlay(int32_t stageId, int32_t gameKind, int32_t chipLevel = 0);
// Playback of a replay file; false (with a message) when the file is refused.
bool PrepareReplayPlayback(const std::string& path, std::string& error);

// A scene that enters the stage prepared above at its first frame.
int StageEntryScene(int message);

} // namespace sim
