// Replacing a stored file safely: the new contents go to a temporary file beside it, which is renamed over
// the old one only when it was written whole, so a failed write never destroys the old file.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class ReplaceResult {
    Written,      // the file now holds the new contents
    CannotCreate, // no temporary file could be made; nothing changed
    WriteFailed,  // writing, flushing or renaming failed; the old file (if any) is unchanged
};

ReplaceResult ReplaceFile(const std::string& path, const void* data, size_t size);

} // namespace platform
