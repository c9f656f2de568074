// The attract demo's replays: real plays of forged stages, recorded by running the game headless on a
// freshly written data directory from scripted inputs (a marker that cuts one loop and claims the stage).
#pragma once

#include <filesystem>
#include <string>

namespace sim {

// Records every demo into dataDir/replay/demo (01.grd, 02.grd, ...), playing in a scratch copy of the
// archives so the data directory gets nothing but the replays. False, with a message, when one fails.
bool RecordDemos(const std::filesystem::path& dataDir, std::string& error);

// How many demos RecordDemos writes.
int DemoCount();

} // namespace sim
