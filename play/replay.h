// Replays (the least of it the mission rules call).
#pragma once

// During playback: the mission start values (stock, bombs, time limit) from the replay header into
// vlt::mMission.mTargets.
void RestoreMissionStart();
