/*
 * Tells the files of a data directory that still hold the forge's bytes from all others. A record
 * maps each normalised relative path to a set of size and digest pairs: Load fills it from the
 * text file, Add and Forget change it in memory, and Save puts it back on disk. Wrote compares a
 * file's present bytes with that set, and PlayersFiles lists the existing files that fail the
 * comparison.
 */
#include "tools/forge/forge_stamp.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "tools/forge/atomic_file.h"

namespace forge {

namespace {

constexpr const char* kFinishedLine = "# tessera-forge wrote these files (size, FNV-1a digest, path):";
constexpr const char* kUnfinishedLine = "# tessera-forge is writing these files (size, FNV-1a digest, path):";

// Relies on unsigned arithmetic wrapping at 64 bits. Saved records hold these values, so changing
// the function would make untouched files count as the player's.
uint64_t Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 0xcbf29ce484222325u;
    for (uint8_t b : bytes) {
        h = (h ^ b) * 0x100000001b3u;
    }
    return h;
}

} // namespace

ForgeStamp ForgeStamp::Load(const std::filesystem::path& dir) {
    ForgeStamp stamp;
    std::ifstream in(dir / FORGE_STAMP_FILE);
    std::string line;
    if (!std::getline(in, line)) {
        return stamp;
    }
    // Any other first line means unfinished, but the entries below it are still read.
    stamp.m_finished = line == kFinishedLine;
    while (std::getline(in, line)) {
        unsigned long long size = 0, digest = 0;
        int pathAt = 0;
        // sscanf does not count %n, hence the 2. The path is taken from pathAt on, so it may
        // contain spaces: in "12 ab my file" pathAt is 6. With nothing after the digest it points
        // at the terminator and the line is skipped.
        if (std::sscanf(line.c_str(), "%llu %llx %n", &size, &digest, &pathAt) != 2 || pathAt == 0 ||
            line[static_cast<size_t>(pathAt)] == '\0') {
            continue;
        }
        const std::filesystem::path relative =
            std::filesystem::path(line.substr(static_cast<size_t>(pathAt)));
        stamp.m_files[relative.lexically_normal()].insert({size, digest});
    }
    return stamp;
}

bool ForgeStamp::Wrote(const std::filesystem::path& dir, const std::filesystem::path& relative) const {
    const auto it = m_files.find(relative.lexically_normal());
    std::error_code ec;
    if (it == m_files.end() || !std::filesystem::is_regular_file(dir / relative, ec)) {
        return false;
    }
    std::ifstream in(dir / relative, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // One matching pair is enough. A read error may have cut the bytes short, so it counts as no
    // match.
    return !in.bad() && it->second.count({bytes.size(), Fnv1a(bytes)}) != 0;
}

void ForgeStamp::Add(const std::filesystem::path& relative, std::span<const uint8_t> bytes) {
    m_files[relative.lexically_normal()].insert({bytes.size(), Fnv1a(bytes)});
}

void ForgeStamp::Forget(const std::filesystem::path& relative) {
    m_files.erase(relative.lexically_normal());
}

std::vector<std::filesystem::path> ForgeStamp::Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& [relative, digests] : m_files) {
        files.push_back(relative);
    }
    return files;
}

void ForgeStamp::Save(const std::filesystem::path& dir, bool finished) const {
    std::ostringstream text;
    text << (finished ? kFinishedLine : kUnfinishedLine) << '\n';
    for (const auto& [relative, digests] : m_files) {
        for (const auto& [size, digest] : digests) {
            char fields[48];
            std::snprintf(fields, sizeof fields, "%" PRIu64 " %016" PRIx64 " ", size, digest);
            text << fields << relative.generic_string() << '\n';
        }
    }
    const std::string bytes = text.str();
    WriteFileAtomically(dir / FORGE_STAMP_FILE,
                        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::filesystem::path> PlayersFiles(const std::filesystem::path& dir,
                                                const std::vector<std::filesystem::path>& relatives) {
    const ForgeStamp stamp = ForgeStamp::Load(dir);
    std::vector<std::filesystem::path> players;
    for (const auto& relative : relatives) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as present; Wrote does
        // follow it, finds no regular file, and the link is listed.
        const bool present = std::filesystem::symlink_status(dir / relative, ec).type() !=
                             std::filesystem::file_type::not_found;
        if (present && !stamp.Wrote(dir, relative)) {
            players.push_back(relative);
        }
    }
    return players;
}

} // namespace forge
