// The forge's record of what it wrote into a data directory: the file ".forged" there lists every file the
// forge wrote with the size and digest of the bytes it wrote. A file of the directory that the record does
// not hold with its present bytes is the player's, and the forge keeps it unless told to replace it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace forge {

inline constexpr const char* FORGE_STAMP_FILE = ".forged";

class ForgeStamp {
public:
    // The record of dir; empty when it has none (or none that can be read). Lines that cannot be read are
    // left out, so the files they named count as the player's.
    static ForgeStamp Load(const std::filesystem::path& dir);

    // Whether the last forge that wrote this record finished (play.sh forges again when it did not).
    bool Finished() const { return m_finished; }
    // Whether dir/relative exists and holds bytes this record lists for it.
    bool Wrote(const std::filesystem::path& dir, const std::filesystem::path& relative) const;

    // Lists bytes for relative, besides what is listed for it already.
    void Add(const std::filesystem::path& relative, std::span<const uint8_t> bytes);
    // Drops everything listed for relative.
    void Forget(const std::filesystem::path& relative);
    // The files listed.
    std::vector<std::filesystem::path> Files() const;
    // Writes the record into dir (atomically). Throws ForgeError.
    void Save(const std::filesystem::path& dir, bool finished) const;

private:
    using Digest = std::pair<uint64_t, uint64_t>; // size, 64-bit FNV-1a
    std::map<std::filesystem::path, std::set<Digest>> m_files;
    bool m_finished = false;
};

// The files among relatives that exist in dir although the forge's record there does not hold them with
// their present bytes: the player's own.
std::vector<std::filesystem::path> PlayersFiles(const std::filesystem::path& dir,
                                                const std::vector<std::filesystem::path>& relatives);

} // namespace forge
