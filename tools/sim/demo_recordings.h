// The attract demo's replays: real plays of forged stages, recorded by running the game headless on a
// freshly written data directory from scripted inputs (a marker that cuts one loop and claims the stage).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

// Records every demo into dataDir/replay/demo (01.grd, 02.grd, ...), playing in a scratch copy of the
// archives so the data directory gets nothing but the replays. False, with a message, when one fails.
bool RecordDemos(const std::filesystem::path& dataDir, std::string& error);

// The input script of the first demo: stage 0 cleared by two loops, the right of the picture first, then
// its upper left, away from the corner the boss starts in; the stage clear's menu is left with A.
const char* StageZeroClearScript();

// How many demos RecordDemos writes.
int DemoCount();
// The files RecordDemos writes, relative to the data directory.
std::vector<std::filesystem::path> DemoFiles();

} // namespace sim
