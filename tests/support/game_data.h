// The whole data directory for tests: forged once per test run with every recipe module into a temporary
// folder, removed when the test program ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/forged_data.h"
#include "tools/forge/forge.h"

namespace testing_support {

inline const std::filesystem::path& GameDataDir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tr-game-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                return;
            }
            path = pattern;
            FillForgedData(path);
        }
        ~Dir() {
            std::error_code ignored;
            if (!path.empty()) {
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static const Dir dir;
    return dir.path;
}

} // namespace testing_support
