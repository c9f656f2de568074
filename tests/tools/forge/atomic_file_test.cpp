#include "tools/forge/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/support/work_dir.h"
#include "tools/forge/forge_error.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AtomicFileTest : public testing_support::WorkDirTest {
protected:
    size_t FileCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir()), {}));
    }
};

TEST_F(AtomicFileTest, ReplacesTheFileWhole) {
    forge::WriteFileAtomically("a.bin", Bytes(10, 1));
    forge::WriteFileAtomically("a.bin", Bytes{2, 3});
    EXPECT_EQ(ReadFile("a.bin"), (Bytes{2, 3}));
    EXPECT_EQ(FileCount(), 1u) << "a temporary file was left";
    auto perms = std::filesystem::status("a.bin").permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_read, std::filesystem::perms::none);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    forge::WriteFileAtomically("a.bin", Bytes(10, 1));
    // The target is a folder: the rename fails after the data went to the temporary file.
    std::filesystem::create_directory("folder");
    std::string error;
    try {
        forge::WriteFileAtomically("folder", Bytes{4});
    } catch (const forge::ForgeError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory("folder"));
    EXPECT_EQ(FileCount(), 2u) << "a temporary file was left";
    EXPECT_THROW(forge::WriteFileAtomically("missing/a.bin", Bytes{4}), forge::ForgeError);
    EXPECT_EQ(ReadFile("a.bin"), Bytes(10, 1));
}

} // namespace
