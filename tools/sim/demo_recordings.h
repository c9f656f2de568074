// The attract demo's replays: real plays of forged stages, recorded by running the game headless on a
// freshly written data directory from scripted inputs (a marker that cuts one loop and claims the stage).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sim {

// Puts a recorded demo into place: its path relative to the data directory and the replay file's bytes;
// false, with a message, when it cannot be written.
using DemoWriter = std::function<bool(const std::filesystem::path& relative,
                                      const std::vector<uint8_t>& bytes, std::string& error)>;

// Records every demo (DemoFiles), playing in a scratch copy of the archives of dataDir, and hands each to
// write once it is recorded. False, with a message, when one fails.
bool RecordDemos(const std::filesystem::path& dataDir, const DemoWriter& write, std::string& error);
// The same, each demo written into dataDir (the folders made as needed), so that the data directory gets
// nothing but the replays.
bool RecordDemos(const std::filesystem::path& dataDir, std::string& error);

// The input script of the first demo: stage 0 cleared by two loops, the right of the picture first, then
// its upper left, away from the corner the boss starts in; the stage clear's menu is left with A.
const char* StageZeroClearScript();

// How many demos RecordDemos writes.
int DemoCount();
// The files RecordDemos writes, relative to the data directory.
std::vector<std::filesystem::path> DemoFiles();

} // namespace sim
