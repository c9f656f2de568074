// Writing a file so that it appears whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace forge {

// Writes bytes to a new temporary file next to path and renames it over path. The folder must exist.
// Throws ForgeError (the old file, if any, untouched) when any step fails.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Removes the temporary files that WriteFileAtomically left for path when it was cut off: the plain files
// beside it named path's name, ".tmp-" and six letters or digits. Returns the paths it removed. Throws
// ForgeError when one cannot be removed.
std::vector<std::filesystem::path> RemoveUnfinished(const std::filesystem::path& path);

} // namespace forge
