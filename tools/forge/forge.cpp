/*
 * Produces the data directory from registered recipes. Require states what must be readable at an
 * archive offset, while Recipe and File supply the producers. Build first refuses to replace files
 * it does not own, then checks coverage, makes and packs everything in memory, and only then
 * changes the directory. A ForgeStamp saved before and after the writes records which contents
 * belong to the forge. Files made after Build go through WriteLaterFile, and StampLaterFiles then
 * completes the record.
 */
#include "tools/forge/forge.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "runtime/lzss.h"
#include "tools/forge/archive_builder.h"
#include "tools/forge/atomic_file.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/forge_stamp.h"

namespace forge {

namespace {

std::string Where(int archive, uint32_t offset) {
    return std::string(ArchiveFileName(archive)) + " at " + std::to_string(offset);
}

// Refusing an unknown index at registration lets Where and the builders make a string from
// ArchiveFileName without testing for null.
void CheckArchive(ArchiveEntry entry, const std::string& name) {
    if (!ArchiveFileName(entry.mArchive)) {
        throw ForgeError("entry \"" + name + "\" names the archive index " + std::to_string(entry.mArchive));
    }
}

[[noreturn]] void Fail(const std::string& heading, const std::vector<std::string>& lines) {
    std::ostringstream message;
    message << heading;
    for (const auto& line : lines) {
        message << "\n  " << line;
    }
    throw ForgeError(message.str());
}

void MakeFolder(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw ForgeError("cannot create " + dir.string() + ": " + error.message());
    }
}

std::string ListOf(const std::vector<std::filesystem::path>& files) {
    std::string list;
    for (const auto& f : files) {
        list += (list.empty() ? "" : ", ") + f.generic_string();
    }
    return list;
}

std::vector<uint8_t> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The check follows the read because a stream that never opened simply yields no bytes. A file
    // that exists but is empty returns an empty vector.
    if (!in.is_open() || in.bad()) {
        throw ForgeError("cannot read " + path.string());
    }
    return bytes;
}

} // namespace

// The base class is initialised before m_files, so the message lists the files before they are
// moved away.
PlayersFilesError::PlayersFilesError(const std::filesystem::path& dir,
                                     std::vector<std::filesystem::path> files)
    : ForgeError(dir.string() + " holds data files that the forge did not write: " + ListOf(files)),
      m_files(std::move(files)) {}

// Several requirements may name the same entry; they are all kept, and Build holds the recipe's
// size against each range. Equal bounds demand an exact size.
void Forge::Require(ArchiveEntry entry, std::string name, Need need) {
    CheckArchive(entry, name);
    if (need.minSize > need.maxSize) {
        throw ForgeError("entry \"" + name + "\" needs at least " + std::to_string(need.minSize) +
                         " bytes but at most " + std::to_string(need.maxSize));
    }
    m_required[{entry.mArchive, entry.mOffset}].push_back({std::move(name), need});
}

// A second recipe for the same entry is accepted here and reported by Build, together with the
// other problems. The producer runs later on one of several threads, at the same time as others,
// so it must not change state shared with them.
void Forge::Recipe(ArchiveEntry entry, std::string name, uint8_t type, Producer make) {
    CheckArchive(entry, name);
    if (type != PACKED_PICTURE && type != PACKED_PALETTE && type != PACKED_EXPLICIT) {
        throw ForgeError("recipe \"" + name + "\" has the unknown type " + std::to_string(type));
    }
    m_recipes[{entry.mArchive, entry.mOffset}].push_back({std::move(name), type, std::move(make)});
}

void Forge::File(std::filesystem::path relative, Producer make) {
    // Normal form gives equal paths one spelling, which the duplicate check and the lookup in
    // m_savedByGame need. It also moves any surplus parent step to the front: a/../b becomes b and
    // passes, while a/../../b becomes ../b and is refused.
    relative = relative.lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        throw ForgeError("the file " + relative.string() + " is not inside the data directory");
    }
    m_files.push_back({std::move(relative), std::move(make)});
}

// Makes and packs every job's entry. The entries are independent, so they are spread over the processor's
// threads, each with its own codec; every result lands in its own job, so the outcome does not depend on
// which thread ran which job.
void Forge::RunPackJobs(std::vector<PackJob>& jobs) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        auto codec = std::make_unique<Lzss>();
        // The atomic increment gives each index to exactly one thread, so the jobs need no lock. A
        // thread stops at the first index past the end.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            PackJob& job = jobs[i];
            try {
                std::vector<uint8_t> bytes = job.recipe->make();
                job.size = bytes.size();
                // A ForgeError from packing becomes text that Build lists with the other problems.
                // Whatever the producer throws, and any other kind of exception, goes to
                // job.failure, since an exception leaving a helper thread would end the program.
                try {
                    job.packed = PackEntry(*codec, ArchiveFileName(job.key.first), job.key.second,
                                           job.recipe->name, job.recipe->type, bytes);
                } catch (const ForgeError& e) {
                    job.problem = e.what();
                }
            } catch (...) {
                job.failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, which counts as one thread. Eight threads and three jobs
    // give three workers: two helpers and the calling thread.
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), jobs.size());
    std::vector<std::jthread> helpers;
    for (size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer helpers; this thread takes what they leave
        }
    }
    // The helpers are joined when their vector is destroyed on return, so the caller finds every
    // job finished. The vector is declared after next and work, and so goes before the things its
    // threads use.
    work();
}

// Has an effect only for a path that is also registered with File; Build may then leave the copy
// in the directory alone.
void Forge::SavedByGame(std::filesystem::path relative) {
    m_savedByGame.insert(relative.lexically_normal());
}

// Archives come first in index order, then the files in the order they were registered. Build
// turns a position in this list back into an image or a file, so the order must not change.
std::vector<std::filesystem::path> Forge::Outputs() const {
    std::vector<std::filesystem::path> outputs;
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        outputs.emplace_back(ArchiveFileName(i));
    }
    for (const auto& f : m_files) {
        outputs.push_back(f.relative);
    }
    return outputs;
}

ForgeSummary Forge::Build(const std::filesystem::path& dir, const WriteRules& rules) const {
    const std::vector<std::filesystem::path> outputs = Outputs();
    // The game's own saves there are kept, whatever the rules.
    std::vector<std::filesystem::path> savedByGame;
    for (const auto& f : m_files) {
        if (m_savedByGame.count(f.relative)) {
            savedByGame.push_back(f.relative);
        }
    }
    // These paths are neither written nor recorded as the forge's own further down.
    const std::vector<std::filesystem::path> kept = PlayersFiles(dir, savedByGame);
    const auto isKept = [&kept](const std::filesystem::path& relative) {
        return std::find(kept.begin(), kept.end(), relative) != kept.end();
    };
    if (!rules.replacePlayersFiles) {
        std::vector<std::filesystem::path> checked;
        for (const auto& relative : outputs) {
            // Outputs the game saves itself are left out here because the kept list already deals
            // with them; otherwise a saved game would block the whole forge.
            if (!m_savedByGame.count(relative)) {
                checked.push_back(relative);
            }
        }
        // Later files are checked now, so that a refusal comes before anything in the directory
        // has changed.
        checked.insert(checked.end(), rules.laterFiles.begin(), rules.laterFiles.end());
        if (std::vector<std::filesystem::path> players = PlayersFiles(dir, checked); !players.empty()) {
            throw PlayersFilesError(dir, std::move(players));
        }
    }

    std::vector<std::string> problems;
    for (const auto& [key, recipes] : m_recipes) {
        // The jobs below take the front recipe of each entry, which is right only because a second
        // one stops the build here.
        if (recipes.size() > 1) {
            std::string names;
            for (const auto& r : recipes) {
                names += (names.empty() ? "\"" : ", \"") + r.name + "\"";
            }
            problems.push_back(Where(key.first, key.second) + " has " + std::to_string(recipes.size()) +
                               " recipes: " + names);
        }
    }
    std::set<std::filesystem::path> paths;
    for (const auto& f : m_files) {
        if (!paths.insert(f.relative).second) {
            problems.push_back("the file " + f.relative.string() + " has more than one recipe");
        }
    }
    for (const auto& [key, requirements] : m_required) {
        // Each requirement without a recipe gets its own line. A recipe that nothing requires is
        // no problem.
        if (!m_recipes.count(key)) {
            for (const auto& r : requirements) {
                problems.push_back(Where(key.first, key.second) + " \"" + r.name + "\" has no recipe");
            }
        }
    }
    // Stops before the costly producers run, with all the coverage problems in one message.
    if (!problems.empty()) {
        Fail("the recipes do not cover what the game reads:", problems);
    }

    std::vector<PackJob> jobs;
    for (const auto& [key, recipes] : m_recipes) {
        // The reference is good only until the next emplace_back, which may move the jobs, so both
        // fields are filled at once.
        PackJob& job = jobs.emplace_back();
        job.key = key;
        job.recipe = &recipes.front();
    }
    RunPackJobs(jobs);

    std::vector<ArchiveBuilder> builders;
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        builders.emplace_back(ArchiveFileName(i));
    }
    for (PackJob& job : jobs) {
        // Rethrown in job order, so when several producers fail, the error that surfaces does not
        // depend on thread timing.
        if (job.failure) {
            std::rethrow_exception(job.failure);
        }
        if (auto it = m_required.find(job.key); it != m_required.end()) {
            for (const auto& r : it->second) {
                // Both bounds are allowed sizes. The size is set before packing, so an entry that
                // could not be packed can be reported for its length too.
                if (job.size < r.need.minSize || job.size > r.need.maxSize) {
                    problems.push_back(Where(job.key.first, job.key.second) + " \"" + job.recipe->name +
                                       "\" makes " + std::to_string(job.size) + " bytes; \"" + r.name +
                                       "\" reads " + std::to_string(r.need.minSize) + " to " +
                                       std::to_string(r.need.maxSize));
                }
            }
        }
        if (!job.problem.empty()) {
            problems.push_back(job.problem);
        } else {
            // Only packed entries are added. The others are already in problems, which stops the
            // build before an incomplete image could be written.
            builders[static_cast<size_t>(job.key.first)].Add(std::move(job.packed));
        }
    }
    std::vector<std::vector<uint8_t>> images(ARCHIVE_COUNT);
    for (size_t i = 0; i < builders.size(); ++i) {
        // Caught for each archive, so that one misfit does not hide those in the other archives.
        try {
            images[i] = builders[i].Build();
        } catch (const ForgeError& e) {
            problems.push_back(e.what());
        }
    }
    if (!problems.empty()) {
        Fail("the entries cannot be packed:", problems);
    }
    std::vector<std::vector<uint8_t>> files;
    for (const auto& f : m_files) {
        // Kept files are made as well, so that files and m_files share their indices. Running the
        // producers here means that one that throws leaves the directory as it was.
        files.push_back(f.make());
    }

    MakeFolder(dir);
    ForgeSummary summary;
    summary.kept = kept;
    {
        // The set has each name searched once, even if it is both an output and a later file. The
        // record's own file is included because its save may have been cut off too.
        std::set<std::filesystem::path> names(outputs.begin(), outputs.end());
        names.insert(rules.laterFiles.begin(), rules.laterFiles.end());
        names.insert(FORGE_STAMP_FILE);
        for (const auto& relative : names) {
            for (const auto& removed : RemoveUnfinished(dir / relative)) {
                summary.removed.push_back(removed.lexically_relative(dir));
                if (rules.removed) {
                    rules.removed(summary.removed.back());
                }
            }
        }
    }
    // While the files are written the record lists both what each held (when the forge wrote that) and
    // what it gets, so that a forge cut off halfway still knows every file as its own.
    ForgeStamp stamp = ForgeStamp::Load(dir);
    for (const auto& relative : stamp.Files()) {
        // A record that no longer matches its file is dropped, so that contents changed by someone
        // else are not claimed as the forge's.
        if (!stamp.Wrote(dir, relative)) {
            stamp.Forget(relative);
        }
    }
    // From here stamp gathers old and new contents, while written ends with just the new ones. An
    // output that held A and gets B is listed as A and B in stamp, but as B alone in written.
    ForgeStamp written = stamp;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (isKept(outputs[i])) {
            // Taken out of both records, so that a later forge still sees the file as the
            // player's.
            stamp.Forget(outputs[i]);
            written.Forget(outputs[i]);
            continue;
        }
        // Positions past the images belong to the files: with as many images as archives, the
        // first position after them is files[0].
        const std::vector<uint8_t>& bytes = i < images.size() ? images[i] : files[i - images.size()];
        stamp.Add(outputs[i], bytes);
        written.Forget(outputs[i]);
        written.Add(outputs[i], bytes);
    }
    // Must be on disk before the first write below. If the process stops between two files, each
    // one holds either its old or its new contents, and this record knows both.
    stamp.Save(dir, false);

    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        const auto index = static_cast<size_t>(i);
        WriteFileAtomically(dir / ArchiveFileName(i), images[index]);
        summary.entries[index] = builders[index].EntryCount();
        summary.archiveBytes[index] = images[index].size();
    }
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (isKept(m_files[i].relative)) {
            continue;
        }
        std::filesystem::path path = dir / m_files[i].relative;
        MakeFolder(path.parent_path());
        WriteFileAtomically(path, files[i]);
        ++summary.files;
    }
    // Replaces the double record once the writes are done. The flag is true only when no later
    // files are still to come; otherwise StampLaterFiles saves it as true.
    written.Save(dir, rules.laterFiles.empty());
    return summary;
}

void WriteLaterFile(const std::filesystem::path& dir, const std::filesystem::path& relative,
                    std::span<const uint8_t> bytes) {
    ForgeStamp stamp = ForgeStamp::Load(dir);
    // Added without Forget and saved before the write, as in Build, so the file is recognised
    // whether the write happens or not.
    stamp.Add(relative, bytes);
    stamp.Save(dir, false);
    const std::filesystem::path path = dir / relative;
    MakeFolder(path.parent_path());
    WriteFileAtomically(path, bytes);
}

void StampLaterFiles(const std::filesystem::path& dir, const std::vector<std::filesystem::path>& laterFiles) {
    ForgeStamp stamp = ForgeStamp::Load(dir);
    for (const auto& relative : laterFiles) {
        // Drops the old contents along with the new, then records what the file holds now. If a
        // file cannot be read, the exception comes before Save and the record on disk stays as it
        // was.
        stamp.Forget(relative);
        stamp.Add(relative, ReadWhole(dir / relative));
    }
    stamp.Save(dir, true);
}

ForgeSummary RunForge(const std::filesystem::path& dir, const WriteRules& rules) {
    Forge forge;
    RegisterRecipes(forge);
    return forge.Build(dir, rules);
}

} // namespace forge
