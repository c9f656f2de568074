// Replacing a stored file safely: the new contents go to a temporary file beside it, which is flushed to the
// disk and renamed over the old one only when it was written whole, and the folder is flushed after the
// rename. So a failed write, a killed program or a power cut leaves the old file or the new one, never a
// mix. A temporary file that a killed save leaves behind is removed at the next start.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class ReplaceResult {
    Written,      // the file now holds the new contents
    CannotCreate, // no temporary file could be made; nothing changed
    WriteFailed,  // writing, flushing or renaming failed; the old file (if any) is unchanged
};

ReplaceResult ReplaceFile(const std::string& path, const void* data, size_t size);

// The temporary file of a save of "NAME" is "NAME.tmp-" and six letters or digits.
inline constexpr const char* TEMPORARY_FILE_MARK = ".tmp-";
inline constexpr size_t TEMPORARY_FILE_SUFFIX = 6;
// Whether a file name has the form of such a temporary file.
bool IsTemporaryFileName(const std::string& name);
// Removes the ordinary files of that form in the folder (not in its subfolders) whose "NAME" the caller
// saves there (isSaved answers for it); returns how many. Any other file of that form is left alone.
int RemoveStaleTemporaryFiles(const std::string& folder,
                              const std::function<bool(std::string_view)>& isSaved);

// Moves a stored file that cannot be used out of the way, never over another file: to path + mark, or when
// that is taken to path + mark + "-1", "-2" and so on. Returns the name it now has, or an empty string
// when it could not be moved (it is then where it was).
std::string SetAside(const std::string& path, const std::string& mark);

} // namespace platform
