/*
 * Checks that a file is replaced as a whole or not at all, and that leftovers of interrupted
 * writes can be swept away. The data goes to a temporary file beside the target, which is then
 * renamed over it, so a failure must leave the old content and no temporary. The sweep is a
 * separate call for one target and goes by both the name and the kind of what it finds.
 */
#include "tools/forge/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/support/work_dir.h"
#include "tools/forge/forge_error.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AtomicFileTest : public testing_support::WorkDirTest {
protected:
    // Counts what lies directly in the test directory, folders included, without going into them.
    size_t FileCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir()), {}));
    }
};

TEST_F(AtomicFileTest, ReplacesTheFileWhole) {
    forge::WriteFileAtomically("a.bin", Bytes(10, 1));
    // Shorter than the first content, so a write into the old file without truncation would leave
    // a tail of ones.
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
    // The two are a.bin and the folder.
    EXPECT_EQ(FileCount(), 2u) << "a temporary file was left";
    EXPECT_THROW(forge::WriteFileAtomically("missing/a.bin", Bytes{4}), forge::ForgeError);
    EXPECT_EQ(ReadFile("a.bin"), Bytes(10, 1));
}

TEST_F(AtomicFileTest, RemovesOnlyTheTemporariesItLeavesForTheFile) {
    std::filesystem::create_directory("wave");
    const std::vector<std::filesystem::path> temporaries = {"a.bin.tmp-000000", "a.bin.tmp-AbC123",
                                                            "wave/01.pos.tmp-zZ9yY8"};
    // Other names, and what mkstemp never makes: a folder or a link of that name.
    const std::vector<std::filesystem::path> others = {"a.bin",
                                                       "a.bin.tmp-abc12",
                                                       "a.bin.tmp-abc1234",
                                                       "a.bin.tmp-ab.123",
                                                       "b.bin.tmp-abc123",
                                                       "xa.bin.tmp-abc123",
                                                       "a.bin.tmp-abc123.bak",
                                                       "wave/a.bin.tmp-abc123"};
    // Each of these is the target's name, ".tmp-" and exactly six letters or digits, the form
    // mkstemp gives.
    for (const auto& name : temporaries) {
        WriteFile(name, Bytes{1});
    }
    for (const auto& name : others) {
        WriteFile(name, Bytes{2});
    }
    // "folder" and "link12" also have six characters, so only the kind of file keeps these two
    // from being removed.
    std::filesystem::create_directory("a.bin.tmp-folder");
    std::filesystem::create_symlink("a.bin", "a.bin.tmp-link12");

    std::vector<std::filesystem::path> removed = forge::RemoveUnfinished("a.bin");
    std::vector<std::filesystem::path> inWave = forge::RemoveUnfinished("wave/01.pos");
    removed.insert(removed.end(), inWave.begin(), inWave.end());
    // Order counts: "000000" comes before "AbC123", whatever order the directory lists them in,
    // and the paths keep their "wave/" prefix.
    EXPECT_EQ(removed, temporaries);
    for (const auto& name : temporaries) {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
    for (const auto& name : others) {
        EXPECT_EQ(ReadFile(name), Bytes{2}) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory("a.bin.tmp-folder"));
    EXPECT_TRUE(std::filesystem::is_symlink("a.bin.tmp-link12"));
    // A folder that does not exist gives an empty list instead of an error.
    EXPECT_TRUE(forge::RemoveUnfinished("missing/a.bin").empty());
}

} // namespace
