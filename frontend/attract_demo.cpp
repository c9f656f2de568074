/*
 * Turns a folder of recorded plays into the next scene of the attract loop. The folder is listed
 * afresh at each start, and the caller's index is the one thing carried from one start to the
 * next, so the turn resumes after the file tried last. The scene is chosen after the load, since
 * the INST SKIP setting is read from the settings the load has just restored.
 */
#include "frontend/attract_demo.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "frontend/inst_scene.h"
#include "frontend/opening_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/route_scene.h"
#include "runtime/system_data.h"

namespace {

bool IsDemoName(const std::string& name) {
    static constexpr char kExtension[] = ".grd";
    constexpr size_t kLength = sizeof kExtension - 1;
    // Without this check the unsigned subtraction below would wrap for names shorter than four
    // characters.
    if (name.size() < kLength) {
        return false;
    }
    const std::string tail = name.substr(name.size() - kLength);
    return std::equal(tail.begin(), tail.end(), kExtension, [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

bool CanOpen(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    std::fclose(f);
    return true;
}

} // namespace

std::vector<std::filesystem::path> ListDemoFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // The error-code forms do not throw; a failure while listing ends the loop and keeps the files
    // found so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && IsDemoName(it->path().filename().string())) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

SceneFunction StartAttractDemo(const std::filesystem::path& folder, uint32_t& index, DemoLoader load) {
    const std::vector<std::filesystem::path> files = ListDemoFiles(folder);
    const auto count = static_cast<uint32_t>(files.size());
    for (uint32_t tried = 0; tried < count; ++tried) {
        // The remainder also brings an index left from a longer listing back into range: with 3
        // files, 2 moves to 0 and 7 moves to 2.
        index = (index + 1) % count;
        const std::filesystem::path& path = files[index];
        if (!CanOpen(path)) {
            continue;
        }
        vlt::mReplayPlayback = 1;
        vlt::mAttractMode = 1;
        vlt::mMission.mKeepSelect = 0;
        if (load(path.c_str()) != 0) {
            continue;
        }
        // The loaded header holds the kind of game, the stage and the settings of the recorded play.
        vlt::mRouteNode = -1;
        return CFG_INST_SKIP.Get(vlt::mSystemData.mSettings) ? GameScene : InstScene;
    }
    return OpeningScene;
}
