/*
 * Decides by name alone which leftover temporary files belong to the game. Each folder has its own
 * test, passed to the remover as a filter together with a callback that logs the removal. A looser
 * test would delete the player's own files, so a new kind of saved file needs its form added here.
 */
#include "runtime/unfinished_saves.h"

#include <algorithm>
#include <string>

#include "platform/error_log.h"
#include "platform/replace_file.h"
#include "runtime/snapshot.h"
#include "runtime/system_data.h"

namespace {

constexpr std::string_view kReplayExtension = ".grd";
constexpr size_t kReplayPrefix = 4;
constexpr size_t kReplayNameMost = 8;
constexpr std::string_view kShotStart = "VLT";
constexpr std::string_view kShotExtension = ".bmp";

bool IsUpperOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsReplayNameCharacter(char c) {
    return IsUpperOrDigit(c) || c == '-' || c == ' ';
}

} // namespace

bool IsSavedSystemName(std::string_view name) {
    return name == SYSTEM_DATA_FILE || name == "inst.dat";
}

bool IsSavedReplayName(std::string_view name) {
    // Allows 8 to 16 characters, and comes first so that the lengths worked out below cannot go
    // under zero. AB1-.grd passes with nothing typed, AB1XTEST 01.grd passes too, and a lower-case
    // letter before the extension fails.
    if (name.size() < kReplayPrefix + kReplayExtension.size() ||
        name.size() > kReplayPrefix + kReplayNameMost + kReplayExtension.size() ||
        !name.ends_with(kReplayExtension)) {
        return false;
    }
    const std::string_view code = name.substr(0, kReplayPrefix - 1);
    const char half = name[kReplayPrefix - 1];
    const std::string_view typed =
        name.substr(kReplayPrefix, name.size() - kReplayPrefix - kReplayExtension.size());
    return std::all_of(code.begin(), code.end(), IsUpperOrDigit) && (half == '-' || half == 'X') &&
           std::all_of(typed.begin(), typed.end(), IsReplayNameCharacter);
}

bool IsSavedSnapShotName(std::string_view name) {
    // The start and the extension cannot overlap, so a name that passes both has at least 7
    // characters. Exactly 7 is VLT.bmp, which is refused here because all_of is true when there
    // are no digits.
    if (!name.starts_with(kShotStart) || !name.ends_with(kShotExtension) ||
        name.size() == kShotStart.size() + kShotExtension.size()) {
        return false;
    }
    const std::string_view digits =
        name.substr(kShotStart.size(), name.size() - kShotStart.size() - kShotExtension.size());
    return std::all_of(digits.begin(), digits.end(), IsDigit);
}

int RemoveUnfinishedSaves() {
    // A file of the player's that happens to have that form goes too: each removal is said.
    const auto said = [](const std::string& path) {
        CErrorLog::OutF("removed %s, left by a save that did not finish", path.c_str());
    };
    return platform::RemoveStaleTemporaryFiles(".", IsSavedSystemName, said) +
           platform::RemoveStaleTemporaryFiles(REPLAY_FOLDER, IsSavedReplayName, said) +
           platform::RemoveStaleTemporaryFiles(SNAP_FOLDER, IsSavedSnapShotName, said);
}
