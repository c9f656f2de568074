// The attract demo: when the title is left alone it plays the replays of the demo folder in turn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/game_frame.h"

// Reads a replay file and restores its header for playback; 0 when it did.
using DemoLoader = int (*)(const char* path);

// The demo files of the folder: every regular file whose name ends in ".grd" in any letter case, in the
// order of their names (byte order), so the turn does not depend on the order the system lists them in. A
// missing or unreadable folder has none.
std::vector<std::filesystem::path> ListDemoFiles(const std::filesystem::path& folder);

// Starts the next demo of the folder: index moves on to the next file (wrapping), which is opened to see
// that it can be read and then loaded as the replay to play back. A file that cannot be opened or that the
// loader refuses is passed over for the one after it, each file at most once. When one loads, the playback
// state is set and the scene to jump to is returned: the stage itself with the INST SKIP setting, else the
// instructions that lead into it. Without any playable file: the opening logo.
SceneFunction StartAttractDemo(const std::filesystem::path& folder, uint32_t& index, DemoLoader load);
