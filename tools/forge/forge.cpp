#include "tools/forge/forge.h"

#include <set>
#include <sstream>

#include "tools/forge/archive_builder.h"
#include "tools/forge/atomic_file.h"
#include "tools/forge/forge_error.h"

namespace forge {

namespace {

std::string Where(int archive, uint32_t offset) {
    return std::string(ArchiveFileName(archive)) + " at " + std::to_string(offset);
}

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

} // namespace

void Forge::Require(ArchiveEntry entry, std::string name, Need need) {
    CheckArchive(entry, name);
    if (need.minSize > need.maxSize) {
        throw ForgeError("entry \"" + name + "\" needs at least " + std::to_string(need.minSize) +
                         " bytes but at most " + std::to_string(need.maxSize));
    }
    m_required[{entry.mArchive, entry.mOffset}].push_back({std::move(name), need});
}

void Forge::Recipe(ArchiveEntry entry, std::string name, uint8_t type, Producer make) {
    CheckArchive(entry, name);
    if (type != PACKED_PICTURE && type != PACKED_PALETTE && type != PACKED_EXPLICIT) {
        throw ForgeError("recipe \"" + name + "\" has the unknown type " + std::to_string(type));
    }
    m_recipes[{entry.mArchive, entry.mOffset}].push_back({std::move(name), type, std::move(make)});
}

void Forge::File(std::filesystem::path relative, Producer make) {
    relative = relative.lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        throw ForgeError("the file " + relative.string() + " is not inside the data directory");
    }
    m_files.push_back({std::move(relative), std::move(make)});
}

ForgeSummary Forge::Build(const std::filesystem::path& dir) const {
    std::vector<std::string> problems;
    for (const auto& [key, recipes] : m_recipes) {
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
        if (!m_recipes.count(key)) {
            for (const auto& r : requirements) {
                problems.push_back(Where(key.first, key.second) + " \"" + r.name + "\" has no recipe");
            }
        }
    }
    if (!problems.empty()) {
        Fail("the recipes do not cover what the game reads:", problems);
    }

    std::vector<ArchiveBuilder> builders;
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        builders.emplace_back(ArchiveFileName(i));
    }
    for (const auto& [key, recipes] : m_recipes) {
        const EntryRecipe& recipe = recipes.front();
        std::vector<uint8_t> bytes = recipe.make();
        if (auto it = m_required.find(key); it != m_required.end()) {
            for (const auto& r : it->second) {
                if (bytes.size() < r.need.minSize || bytes.size() > r.need.maxSize) {
                    problems.push_back(Where(key.first, key.second) + " \"" + recipe.name + "\" makes " +
                                       std::to_string(bytes.size()) + " bytes; \"" + r.name + "\" reads " +
                                       std::to_string(r.need.minSize) + " to " +
                                       std::to_string(r.need.maxSize));
                }
            }
        }
        try {
            builders[static_cast<size_t>(key.first)].Add(key.second, recipe.name, recipe.type, bytes);
        } catch (const ForgeError& e) {
            problems.push_back(e.what());
        }
    }
    std::vector<std::vector<uint8_t>> images(ARCHIVE_COUNT);
    for (size_t i = 0; i < builders.size(); ++i) {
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
        files.push_back(f.make());
    }

    MakeFolder(dir);
    ForgeSummary summary;
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        const auto index = static_cast<size_t>(i);
        WriteFileAtomically(dir / ArchiveFileName(i), images[index]);
        summary.entries[index] = builders[index].EntryCount();
        summary.archiveBytes[index] = images[index].size();
    }
    for (size_t i = 0; i < m_files.size(); ++i) {
        std::filesystem::path path = dir / m_files[i].relative;
        MakeFolder(path.parent_path());
        WriteFileAtomically(path, files[i]);
    }
    summary.files = m_files.size();
    return summary;
}

ForgeSummary RunForge(const std::filesystem::path& dir) {
    Forge forge;
    RegisterRecipes(forge);
    return forge.Build(dir);
}

} // namespace forge
