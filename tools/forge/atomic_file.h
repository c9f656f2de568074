// Writing a file so that it appears whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace forge {

// Writes bytes to a new temporary file next to path and renames it over path. The folder must exist.
// Throws ForgeError (the old file, if any, untouched) when any step fails.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

} // namespace forge
