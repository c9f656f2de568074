// What a save that never finished leaves behind: the game writes every stored file under a temporary name
// beside it first (platform/replace_file.h). At start those of the game's own files are removed; a file of
// the same form that the game does not save (the player's own "notes.txt.tmp-abc123") is left alone.
#pragma once

#include <string_view>

// The names the game saves: in the working directory "VLT.ini" and "inst.dat"; in "replay" a replay's
// name (a four-character prefix of three letters or digits and "-" or "X", then up to eight of A to Z, 0 to
// 9, "-" and the space, then ".grd"); in "SNAP" a screenshot's ("VLT", its digits, ".bmp").
bool IsSavedSystemName(std::string_view name);
bool IsSavedReplayName(std::string_view name);
bool IsSavedSnapShotName(std::string_view name);

// Removes the temporary files of the game's unfinished saves in the working directory, "replay" and
// "SNAP" (not in their subfolders); returns how many.
int RemoveUnfinishedSaves();
