// Replacing a stored file safely: the new contents go to a temporary file beside it, which is flushed to the
// disk and renamed over the old one only when it was written whole, and the folder is flushed after the
// rename. So a failed write, a killed program or a power cut leaves the old file or the new one, never a
// mix. A temporary file that a killed save leaves behind is removed at the next start.
//
// A file that is replaced keeps its permission bits. A file that this user may not write (its mode, or a
// file of another user's) is never replaced, even where its folder could take the new one: it is kept and
// nothing is saved. A name that is a symbolic link keeps the link: the file it leads to is replaced in its
// own folder (the temporary beside it), under the same rule; a link that leads nowhere is not followed and
// nothing is saved.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class ReplaceResult {
    Written,      // the file now holds the new contents
    CannotCreate, // the file in place may not be written, or no temporary file could be made; nothing changed
    WriteFailed,  // writing, flushing or renaming failed; the old file (if any) is unchanged
};

// On a failure errno tells why.
ReplaceResult ReplaceFile(const std::string& path, const void* data, size_t size);

// Saves a new file and never replaces one: under the first of nameFor(0), nameFor(1), ... nameFor(tries - 1)
// that no file has, all in one folder (the temporary lies beside nameFor(0)). The name taken goes to
// *written. When every name is taken the result is WriteFailed with errno EEXIST; on other failures errno
// tells why.
ReplaceResult WriteNewFile(const std::function<std::string(int)>& nameFor, int tries, const void* data,
                           size_t size, std::string* written);

// Whether this user may write the file at path (for a link, the file it leads to), as its effective user
// and groups: true when there is no such file. On false errno tells why.
bool MayReplace(const std::string& path);

// The log's line for a save of path that could not be made: the file, the folder that it was to be saved in,
// in full (for a symbolic link the folder of the file it leads to, or would lead to when it leads nowhere)
// and the reason, errno's error.
std::string SaveFailure(const std::string& path, int error);

// The temporary file of a save of "NAME" is "NAME.tmp-" and six letters or digits.
inline constexpr const char* TEMPORARY_FILE_MARK = ".tmp-";
inline constexpr size_t TEMPORARY_FILE_SUFFIX = 6;
// Whether a file name has the form of such a temporary file.
bool IsTemporaryFileName(const std::string& name);
// Removes the ordinary files of that form in the folder (not in its subfolders) whose "NAME" the caller
// saves there (isSaved answers for it); returns how many, and tells onRemoved (when given) the path of each
// one removed. Any other file of that form is left alone.
int RemoveStaleTemporaryFiles(const std::string& folder, const std::function<bool(std::string_view)>& isSaved,
                              const std::function<void(const std::string&)>& onRemoved = nullptr);

// Moves a stored file that cannot be used out of the way, never over another file: to path + mark, or when
// that is taken to path + mark + "-1", "-2" and so on. Returns the name it now has, or an empty string
// when it could not be moved (it is then where it was).
std::string SetAside(const std::string& path, const std::string& mark);

} // namespace platform
