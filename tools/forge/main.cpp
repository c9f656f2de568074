// tessera-forge DIR: writes the game's data directory DIR.
#include <cstdio>
#include <exception>

#include "runtime/archive.h"
#include "tools/forge/forge.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessera-forge DIR\n");
        return 1;
    }
    try {
        forge::ForgeSummary summary = forge::RunForge(argv[1]);
        std::printf("wrote the data directory %s\n", argv[1]);
        for (int i = 0; i < ARCHIVE_COUNT; ++i) {
            const auto index = static_cast<size_t>(i);
            std::printf("  %-12s %5zu entries %10zu bytes\n", ArchiveFileName(i), summary.entries[index],
                        summary.archiveBytes[index]);
        }
        std::printf("  %zu other files\n", summary.files);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessera-forge: %s\n", e.what());
        std::fprintf(stderr, "tessera-forge: the data directory %s was not written\n", argv[1]);
        return 1;
    }
}
