// The data forge: writes a data directory from the recipes of the game's entries.
//
// Two lists meet here. Requirements say what the game reads: every named archive entry constant and every
// table of the game's own (archive, offset, what it unpacks to). Recipes say how the forge makes an entry
// (archive, offset, type, bytes) or a plain file of the directory. A build fails, listing them all, when a
// required entry has no recipe or a recipe makes the wrong size; then each archive is packed, and an
// entry that does not fit before the next one fails it too. Nothing is written unless everything packs.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/archive.h"
#include "tools/forge/archive_builder.h"
#include "tools/forge/forge_error.h"

namespace forge {

// The unpacked sizes the reading code accepts for an entry.
struct Need {
    uint32_t minSize = 0;
    uint32_t maxSize = 0;

    static Need Exactly(uint32_t size) { return {size, size}; }
    static Need Between(uint32_t minSize, uint32_t maxSize) { return {minSize, maxSize}; }
    static Need Picture() { return Exactly(PACKED_PICTURE_SIZE); }
    static Need Palette() { return Exactly(PACKED_PALETTE_SIZE); }
};

// Makes the unpacked bytes of an entry or a file. Entry producers run on several threads at once, so each
// may only read what it shares with others.
using Producer = std::function<std::vector<uint8_t>()>;

// How Build treats the files already in the data directory.
struct WriteRules {
    // Write over data files that the forge did not write (the player's own); without it Build refuses a
    // directory that holds one.
    bool replacePlayersFiles = false;
    // Files the caller writes into the directory after Build (relative paths): checked with Build's own and
    // recorded afterwards with StampLaterFiles.
    std::vector<std::filesystem::path> laterFiles;
    // Told of each temporary file of a cut-off forge as soon as Build has removed it (relative path), so
    // that a forge stopped later still said what it removed.
    std::function<void(const std::filesystem::path&)> removed = nullptr;
};

// Build's refusal of a directory that holds data files the forge did not write.
class PlayersFilesError : public ForgeError {
public:
    PlayersFilesError(const std::filesystem::path& dir, std::vector<std::filesystem::path> files);
    const std::vector<std::filesystem::path>& Files() const { return m_files; }

private:
    std::vector<std::filesystem::path> m_files;
};

struct ForgeSummary {
    std::array<size_t, ARCHIVE_COUNT> entries{};      // per archive index
    std::array<size_t, ARCHIVE_COUNT> archiveBytes{}; // file sizes
    size_t files = 0;                                 // plain files written besides the archives
    // Files the game saves itself that hold something other than what the forge wrote, left as they are.
    std::vector<std::filesystem::path> kept;
    // The temporary files an earlier forge that was cut off left behind, removed (relative paths).
    std::vector<std::filesystem::path> removed;
};

class Forge {
public:
    // An entry the game reads. The same entry may be required by several readers; each need must hold.
    void Require(ArchiveEntry entry, std::string name, Need need);
    // The recipe of one entry: type PACKED_PICTURE, PACKED_PALETTE or PACKED_EXPLICIT and a producer of the
    // unpacked bytes (run at build time).
    void Recipe(ArchiveEntry entry, std::string name, uint8_t type, Producer make);
    // A plain file of the data directory, at a path relative to it (folders are created).
    void File(std::filesystem::path relative, Producer make);
    // Marks a plain file as one the game also saves itself (the instructions demo records the player's
    // input into its file when there is none). Build writes it only where there is none or where it still
    // holds what the forge wrote; otherwise it keeps it and lists it in ForgeSummary::kept, and never
    // refuses the directory for it.
    void SavedByGame(std::filesystem::path relative);

    // The relative paths of every file Build writes: the archives, then the plain files.
    std::vector<std::filesystem::path> Outputs() const;

    // Checks, packs and writes everything into dir (created when missing), and records what it wrote there
    // (forge_stamp.h). Before writing it removes the temporary files that a forge cut off while writing
    // left for the files it writes (later files and its record included). Throws PlayersFilesError, before
    // anything is made, when dir holds a data file the forge did not write and the rules do not allow
    // replacing it; ForgeError; or the first exception (in entry order) a producer threw. The output does not
    // depend on the number of threads.
    ForgeSummary Build(const std::filesystem::path& dir, const WriteRules& rules = {}) const;

private:
    using Key = std::pair<int, uint32_t>; // archive, offset
    struct Requirement {
        std::string name;
        Need need;
    };
    struct EntryRecipe {
        std::string name;
        uint8_t type;
        Producer make;
    };
    struct FileRecipe {
        std::filesystem::path relative;
        Producer make;
    };

    // One entry to make and pack, and what came of it.
    struct PackJob {
        Key key;
        const EntryRecipe* recipe = nullptr;
        size_t size = 0;            // what the producer made
        PackedEntry packed;         // on success
        std::string problem;        // why it could not be packed
        std::exception_ptr failure; // what the producer threw
    };
    static void RunPackJobs(std::vector<PackJob>& jobs);

    std::map<Key, std::vector<Requirement>> m_required;
    std::map<Key, std::vector<EntryRecipe>> m_recipes;
    std::vector<FileRecipe> m_files;
    std::set<std::filesystem::path> m_savedByGame;
};

// Writes one of the later files of a Build (WriteRules::laterFiles) into dir, listed in the forge's record
// before it lands there. Throws ForgeError.
void WriteLaterFile(const std::filesystem::path& dir, const std::filesystem::path& relative,
                    std::span<const uint8_t> bytes);
// Records the later files of a Build as the forge's with what they hold now, and only that, and marks the
// record finished. Throws ForgeError.
void StampLaterFiles(const std::filesystem::path& dir, const std::vector<std::filesystem::path>& laterFiles);

// Registers every recipe module (recipes.cpp) with the forge.
void RegisterRecipes(Forge& forge);
// A forge with every module, built into dir.
ForgeSummary RunForge(const std::filesystem::path& dir, const WriteRules& rules = {});

} // namespace forge
