// The names and folders of stored replays. A replay is "replay/" + a four-character prefix for the table
// it was played on + a typed name of up to eight characters + ".grd". Typed names hold only what the name
// grid offers (A to Z, 0 to 9, "-" and the space), so a name can never reach outside the replay folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int REPLAY_PREFIX_LENGTH = 4;
inline constexpr int REPLAY_NAME_LENGTH = 8;
inline constexpr const char* REPLAY_EXTENSION = ".grd";
inline constexpr int REPLAY_EXTENSION_LENGTH = 4;
// The browser's folders: where it starts, and the longest folder path it enters.
inline constexpr const char* REPLAY_TOP_FOLDER = "replay/";
inline constexpr size_t REPLAY_FOLDER_PATH_LIMIT = 259;

// SaveReplayAs for a name or table that cannot make a file name.
inline constexpr int REPLAY_BAD_NAME = -1;

// The table of the play just ended, as the saving screens take it: -1 for the normal game, else the stage.
int ReplayTableOfPlay();

// Writes the prefix and a NUL into out (room for 5) and returns its length: "NML-" for table -1, else the
// stage's code and "X" for the second half of a stage (ids below 37) or "-". 0 (out empty) for a table
// without a stage record.
int ReplayFilePrefix(int table, char* out);

// A character the name grid types into file names.
bool IsReplayNameChar(char c);
// Up to eight of those.
bool IsReplayName(std::string_view name);

// "replay/" + prefix + name + ".grd"; empty when the table has no prefix or the name is not a replay name.
std::string MakeReplayPath(int table, const char* name);
// Writes the current replay under that name (ReplayData::Save's result, 0 when written); a name or table
// that makes no path is logged and refused.
int SaveReplayAs(int table, const char* name);

// Appends the names of the table's stored replays, sorted: every "replay/<prefix><name>.grd" whose name is
// a replay name.
void ListReplayFiles(int table, std::vector<std::string>& list);
// Appends the entries of a folder (a path relative to the working directory ending in "/"): first its
// folders, each with "/" appended, then every other entry, each group sorted. "." and ".." are skipped;
// a folder that cannot be read gives nothing.
void ListFolder(const std::string& folder, std::vector<std::string>& list);
// The folder one level up: cut after the "/" before the last one. The top folder stays as it is.
std::string ParentReplayFolder(const std::string& folder);
