/*
 * Turns a table and a typed name into a replay path and, going the other way, reads folders back
 * into sorted names. ReplayFilePrefix and IsReplayName are the rules shared by saving and listing,
 * so a name MakeReplayPath accepts is also one ListReplayFiles accepts. SaveReplayAs builds its
 * path there before anything reaches ReplayData::Save. Folders are read with error codes, so a
 * missing folder yields no entries instead of an exception.
 */
#include "frontend/replay_files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/error_log.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "play/stage_table.h"

int ReplayTableOfPlay() {
    return vlt::mGameKind == GK_NORMAL ? -1 : vlt::mStageId;
}

int ReplayFilePrefix(int table, char* out) {
    out[0] = '\0';
    if (table == -1) {
        std::memcpy(out, "NML-", REPLAY_PREFIX_LENGTH + 1);
        return REPLAY_PREFIX_LENGTH;
    }
    const StageRecord* record = GetStageRecord(table);
    // The code must be exactly three characters, because the fourth place belongs to the X or -
    // mark and listing cuts names at a fixed offset of four.
    if (!record || !record->mCode || std::strlen(record->mCode) != 3) {
        return 0;
    }
    std::memcpy(out, record->mCode, 3);
    out[3] = record->mEx != 0 && table < FIRST_MISSION_ID ? 'X' : '-';
    out[4] = '\0';
    return REPLAY_PREFIX_LENGTH;
}

bool IsReplayNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ' ';
}

bool IsReplayName(std::string_view name) {
    return name.size() <= static_cast<size_t>(REPLAY_NAME_LENGTH) &&
           std::all_of(name.begin(), name.end(), IsReplayNameChar);
}

std::string MakeReplayPath(int table, const char* name) {
    char prefix[REPLAY_PREFIX_LENGTH + 1];
    // The null test has to come before IsReplayName, whose string_view must not be built from a
    // null pointer.
    if (!name || ReplayFilePrefix(table, prefix) == 0 || !IsReplayName(name)) {
        return {};
    }
    return std::string(REPLAY_TOP_FOLDER) + prefix + name + REPLAY_EXTENSION;
}

int SaveReplayAs(int table, const char* name) {
    const std::string path = MakeReplayPath(table, name);
    if (path.empty()) {
        CErrorLog::OutF("SaveReplayAs 使えないファイル名 (table %d)", table);
        return REPLAY_BAD_NAME;
    }
    return ReplayData::Save(path.c_str());
}

void ListReplayFiles(int table, std::vector<std::string>& list) {
    char prefix[REPLAY_PREFIX_LENGTH + 1];
    if (ReplayFilePrefix(table, prefix) == 0) {
        return;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(REPLAY_TOP_FOLDER, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // The length test comes first: it keeps the subtraction below from wrapping and the prefix
        // from overlapping the extension. At eight characters, NML-.grd is the shortest file name
        // that passes for table -1.
        if (file.size() < static_cast<size_t>(REPLAY_PREFIX_LENGTH + REPLAY_EXTENSION_LENGTH) ||
            file.compare(0, REPLAY_PREFIX_LENGTH, prefix) != 0 ||
            file.compare(file.size() - REPLAY_EXTENSION_LENGTH, REPLAY_EXTENSION_LENGTH, REPLAY_EXTENSION) !=
                0) {
            continue;
        }
        // A separate error code, so a failed type query on one entry does not end the loop through
        // ec.
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            continue;
        }
        const std::string name =
            file.substr(REPLAY_PREFIX_LENGTH, file.size() - REPLAY_PREFIX_LENGTH - REPLAY_EXTENSION_LENGTH);
        if (IsReplayName(name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    list.insert(list.end(), names.begin(), names.end());
}

void ListFolder(const std::string& folder, std::vector<std::string>& list) {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == "." || name == "..") {
            continue;
        }
        std::error_code typeError;
        // An entry whose type cannot be read counts as a file, since is_directory then returns
        // false.
        if (it->is_directory(typeError)) {
            folders.push_back(name + "/");
        } else {
            files.push_back(name);
        }
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    list.insert(list.end(), folders.begin(), folders.end());
    list.insert(list.end(), files.begin(), files.end());
}

std::string ParentReplayFolder(const std::string& folder) {
    // With fewer than two characters, size() - 2 below would wrap around.
    if (folder == REPLAY_TOP_FOLDER || folder.size() < 2) {
        return folder;
    }
    // Starting at size() - 2 skips the closing slash: for replay/a/ the search starts at index 7,
    // finds the slash at 6 and returns replay/.
    const size_t cut = folder.rfind('/', folder.size() - 2);
    return cut == std::string::npos ? folder : folder.substr(0, cut + 1);
}
