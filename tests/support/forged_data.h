// A forged data directory for a test process. The test run forges one shared copy first (the
// forge_test_data step of CTest, into the build folder's test-data); each process copies it, since tests
// write into their data (VLT.ini, replays). Without the shared copy (the test program started by hand)
// the process forges its own.
#pragma once

#include <filesystem>
#include <system_error>

#include "tools/forge/forge.h"

namespace testing_support {

inline std::filesystem::path SharedForgedData() {
#ifdef TR_BINARY_DIR
    return std::filesystem::path(TR_BINARY_DIR) / "test-data";
#else
    return {};
#endif
}

// Fills dir (which exists) with the whole data directory.
inline void FillForgedData(const std::filesystem::path& dir) {
    const std::filesystem::path shared = SharedForgedData();
    std::error_code ec;
    if (!shared.empty() && std::filesystem::exists(shared / "system.vt", ec)) {
        std::filesystem::copy(
            shared, dir,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) {
            return;
        }
    }
    forge::RunForge(dir);
}

} // namespace testing_support
