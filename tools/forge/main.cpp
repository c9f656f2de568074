// tessera-forge [--no-demos] [--replace] DIR: writes the game's data directory DIR, then records the attract
// demo's replays by playing the new data headless. It writes over only the files it wrote there before,
// unless --replace is given.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/archive.h"
#include "tools/forge/forge.h"
#include "tools/sim/demo_recordings.h"

namespace {

constexpr const char* kUsage = "usage: tessera-forge [--no-demos] [--replace] DIR\n";

} // namespace

int main(int argc, char** argv) {
    // --no-demos writes the data without the attract demo's replays (the tests' shared copy); --replace
    // writes over data files of DIR that the forge did not write.
    bool demos = true;
    forge::WriteRules rules;
    const char* dir = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-demos") {
            demos = false;
        } else if (arg == "--replace") {
            rules.replacePlayersFiles = true;
        } else if (!dir && !arg.empty() && arg[0] != '-') {
            dir = argv[i];
        } else {
            dir = nullptr;
            break;
        }
    }
    if (!dir) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    if (demos) {
        rules.laterFiles = sim::DemoFiles();
    }
    // Each removal is said as it happens, and flushed, so that it stands even when the forge stops later.
    rules.removed = [](const std::filesystem::path& removed) {
        std::printf("removed %s, left unfinished by an earlier forge\n", removed.c_str());
        std::fflush(stdout);
    };
    try {
        forge::ForgeSummary summary = forge::RunForge(dir, rules);
        std::printf("wrote the data directory %s\n", dir);
        for (int i = 0; i < ARCHIVE_COUNT; ++i) {
            const auto index = static_cast<size_t>(i);
            std::printf("  %-12s %5zu entries %10zu bytes\n", ArchiveFileName(i), summary.entries[index],
                        summary.archiveBytes[index]);
        }
        std::printf("  %zu other files\n", summary.files);
        for (const auto& kept : summary.kept) {
            std::printf("  kept %s: the game saved it there, so it stays as it is\n", kept.c_str());
        }
        std::string error;
        if (!demos) {
            return 0;
        }
        const auto write = [dir](const std::filesystem::path& relative, const std::vector<uint8_t>& bytes,
                                 std::string& message) {
            try {
                forge::WriteLaterFile(dir, relative, bytes);
                return true;
            } catch (const forge::ForgeError& e) {
                message = e.what();
                return false;
            }
        };
        if (!sim::RecordDemos(dir, write, error)) {
            std::fprintf(stderr, "tessera-forge: %s\n", error.c_str());
            return 1;
        }
        forge::StampLaterFiles(dir, rules.laterFiles);
        std::printf("  %d demo replays\n", sim::DemoCount());
        return 0;
    } catch (const forge::PlayersFilesError& e) {
        std::fprintf(stderr, "tessera-forge: %s\n", e.what());
        std::fprintf(
            stderr,
            "tessera-forge: nothing was written; to write over them, run tessera-forge --replace %s\n", dir);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessera-forge: %s\n", e.what());
        std::fprintf(stderr, "tessera-forge: the data directory %s was not written\n", dir);
        return 1;
    }
}
