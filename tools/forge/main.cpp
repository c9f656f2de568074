// tessera-forge [--no-demos] DIR: writes the game's data directory DIR, then records the attract demo's
// replays by playing the new data headless.
#include <cstdio>
#include <exception>
#include <string>

#include "runtime/archive.h"
#include "tools/forge/forge.h"
#include "tools/sim/demo_recordings.h"

int main(int argc, char** argv) {
    // --no-demos writes the data without the attract demo's replays (the tests' shared copy).
    const bool demos = !(argc == 3 && std::string(argv[1]) == "--no-demos");
    if (argc != 2 && demos) {
        std::fprintf(stderr, "usage: tessera-forge [--no-demos] DIR\n");
        return 1;
    }
    const char* dir = argv[argc - 1];
    try {
        forge::ForgeSummary summary = forge::RunForge(dir);
        std::printf("wrote the data directory %s\n", dir);
        for (int i = 0; i < ARCHIVE_COUNT; ++i) {
            const auto index = static_cast<size_t>(i);
            std::printf("  %-12s %5zu entries %10zu bytes\n", ArchiveFileName(i), summary.entries[index],
                        summary.archiveBytes[index]);
        }
        std::printf("  %zu other files\n", summary.files);
        std::string error;
        if (!demos) {
            return 0;
        }
        if (!sim::RecordDemos(dir, error)) {
            std::fprintf(stderr, "tessera-forge: %s\n", error.c_str());
            return 1;
        }
        std::printf("  %d demo replays\n", sim::DemoCount());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessera-forge: %s\n", e.what());
        std::fprintf(stderr, "tessera-forge: the data directory %s was not written\n", dir);
        return 1;
    }
}
