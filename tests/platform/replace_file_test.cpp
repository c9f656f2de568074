/*
 * Checks that saving a file replaces it whole or leaves it as it was, by running
 * platform::ReplaceFile and its companions on real files in a working folder made for the test. An
 * fsync defined here records what was flushed and what the target held at that moment, which shows
 * the order of flush, rename and folder flush from outside. Further tests cover modes, links,
 * permissions under a second user, the wording of failures, numbered new files and the removal of
 * stale temporary files.
 */
#include "platform/replace_file.h"

#include <cerrno>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/as_player.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/work_dir.h"

namespace fs = std::filesystem;

namespace {

// What fsync was asked to flush while a test listens, and what the target file held at that moment.
struct SyncCall {
    std::string path;
    std::vector<uint8_t> target;
};
// Shared by the fsync below and the tests. A test sets the target before it turns listening on,
// and turns it off right after the save, so that calls holds the flushes of that save alone, in
// order.
struct SyncListener {
    bool on = false;
    fs::path target;
    std::vector<SyncCall> calls;
} gSync;

std::vector<uint8_t> Contents(const fs::path& path) {
    // A file that does not exist reads as empty, which happens when the target is new and the
    // temporary file is flushed first.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Stands in for the C library's fsync in this test program and passes every call on to it.
extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    // RTLD_NEXT finds the next definition after this program's own; a plain lookup by name could
    // come back to this function and recurse without end. The static keeps the address after the
    // first call.
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    if (gSync.on) {
        std::error_code ec;
        // Linux shows each open descriptor as a link to its file, which gives the path behind the
        // bare number. The overload with an error code does not throw when the link cannot be
        // read.
        const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        // Reads the target before the real flush. Old contents here mean that the rename has not
        // happened yet, new contents that it has.
        gSync.calls.push_back({path.string(), Contents(gSync.target)});
    }
    return real(fd);
}

namespace {

using Bytes = std::vector<uint8_t>;

class ReplaceFileTest : public testing_support::WorkDirTest {
protected:
    void TearDown() override {
        // Also runs after a failed ASSERT has left a test early, so listening never carries on
        // into the next test.
        gSync = {};
        WorkDirTest::TearDown();
    }

    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
        // A directory is listed in no set order, so the names are sorted to be compared. The list
        // is complete, and a temporary file left behind makes the comparison fail.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReplaceFileTest, FlushesTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    fs::create_directory("saves");
    // The recorded paths are absolute and free of links, so the expected one has to be canonical
    // as well, although the save itself is given a relative path.
    const fs::path target = fs::canonical("saves") / "VLT.ini";
    WriteFile(target, Bytes{'o', 'l', 'd'});
    gSync.target = target;
    gSync.on = true;
    const Bytes fresh{'n', 'e', 'w', '!'};
    ASSERT_EQ(platform::ReplaceFile("saves/VLT.ini", fresh.data(), fresh.size()),
              platform::ReplaceResult::Written);
    gSync.on = false;

    // One flush for the file and one for its folder. This has to be an ASSERT, as the lines below
    // index both entries.
    ASSERT_EQ(gSync.calls.size(), 2u);
    const fs::path temp = gSync.calls[0].path;
    EXPECT_EQ(temp.parent_path(), target.parent_path()) << "the temporary file lies beside the target";
    EXPECT_TRUE(platform::IsTemporaryFileName(temp.filename().string())) << temp;
    // rfind from position 0 can only match at the very start, so this tests for a prefix.
    EXPECT_EQ(temp.filename().string().rfind("VLT.ini.tmp-", 0), 0u) << temp;
    EXPECT_EQ(gSync.calls[0].target, (Bytes{'o', 'l', 'd'})) << "flushed before the rename";
    EXPECT_EQ(gSync.calls[1].path, target.parent_path().string()) << "then the folder";
    EXPECT_EQ(gSync.calls[1].target, fresh) << "after the rename";
    EXPECT_EQ(ReadFile(target), fresh);
    EXPECT_EQ(Names("saves"), std::vector<std::string>{"VLT.ini"});
}

TEST_F(ReplaceFileTest, AFileInTheWorkingDirectoryFlushesThatFolder) {
    gSync.target = fs::current_path() / "inst.dat";
    gSync.on = true;
    const Bytes fresh(100, 7);
    ASSERT_EQ(platform::ReplaceFile("inst.dat", fresh.data(), fresh.size()),
              platform::ReplaceResult::Written);
    gSync.on = false;
    ASSERT_EQ(gSync.calls.size(), 2u);
    // "inst.dat" has no folder part and its parent path is empty, yet the folder flushed must be
    // the working directory.
    EXPECT_EQ(gSync.calls[1].path, fs::current_path().string());
    EXPECT_EQ(ReadFile("inst.dat"), fresh);
}

TEST_F(ReplaceFileTest, ANewFileTakesTheModeThatTheUmaskLeaves) {
    // A new file gets 0666 less the bits of the umask: 0666 without 022 is 0644, without 077 it is
    // 0600 and without 002 it is 0664.
    const struct { mode_t umask, mode; } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    const Bytes fresh{1, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        // The umask belongs to the whole process, so it is put back before the ASSERT below, which
        // would return from the test on failure.
        const mode_t saved = ::umask(c.umask);
        const platform::ReplaceResult result = platform::ReplaceFile("saved.bin", fresh.data(), fresh.size());
        ::umask(saved);
        ASSERT_EQ(result, platform::ReplaceResult::Written);
        struct stat info {};
        ASSERT_EQ(::stat("saved.bin", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        // The next case needs the file to be new again, or it would keep the mode of this one.
        fs::remove("saved.bin");
    }
}

TEST_F(ReplaceFileTest, AReplacedFileKeepsItsMode) {
    const mode_t modes[] = {0600, 0640, 0444, 0755};
    const Bytes fresh{4, 5, 6};
    // With this umask a new file would be 0644, and none of the modes above is that, so a match
    // proves that the mode came from the old file.
    const mode_t saved = ::umask(022);
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        WriteFile("VLT.ini", Bytes{1});
        ASSERT_EQ(::chmod("VLT.ini", mode), 0);
        ASSERT_EQ(platform::ReplaceFile("VLT.ini", fresh.data(), fresh.size()),
                  platform::ReplaceResult::Written);
        struct stat info {};
        ASSERT_EQ(::stat("VLT.ini", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(ReadFile("VLT.ini"), fresh);
        fs::remove("VLT.ini");
    }
    ::umask(saved);
}

TEST_F(ReplaceFileTest, ALinkKeepsItsPlaceAndTheFileItLeadsToIsReplacedInItsOwnFolder) {
    fs::create_directories("data");
    fs::create_directories("synced/deeper");
    WriteFile("synced/deeper/VLT.ini", Bytes{'o', 'l', 'd'});
    // Stricter than what a usual umask leaves, so that a mode lost on the way through the links
    // would show.
    ASSERT_EQ(::chmod("synced/deeper/VLT.ini", 0600), 0);
    // A link to a link to the file, one relative and one absolute.
    fs::create_symlink(fs::absolute("synced/deeper/VLT.ini"), "synced/VLT.ini");
    fs::create_symlink("../synced/VLT.ini", "data/VLT.ini");
    const fs::path target = fs::canonical("synced/deeper/VLT.ini");
    gSync.target = target;
    gSync.on = true;
    const Bytes fresh{'n', 'e', 'w'};
    ASSERT_EQ(platform::ReplaceFile("data/VLT.ini", fresh.data(), fresh.size()),
              platform::ReplaceResult::Written);
    gSync.on = false;

    // A rename onto the path as given would put a plain file where the link was. The links have to
    // be followed to their end first, and the rename done there.
    EXPECT_TRUE(fs::is_symlink("data/VLT.ini"));
    EXPECT_EQ(fs::read_symlink("data/VLT.ini"), "../synced/VLT.ini");
    EXPECT_TRUE(fs::is_symlink("synced/VLT.ini"));
    EXPECT_EQ(ReadFile(target), fresh);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(gSync.calls.size(), 2u);
    EXPECT_EQ(fs::path(gSync.calls[0].path).parent_path(), target.parent_path()) << "the temporary beside it";
    EXPECT_EQ(gSync.calls[1].path, target.parent_path().string()) << "and that folder flushed";
    // Neither the folder of the link nor that of the file holds a leftover temporary file.
    EXPECT_EQ(Names("data"), std::vector<std::string>{"VLT.ini"});
    EXPECT_EQ(Names("synced/deeper"), std::vector<std::string>{"VLT.ini"});
}

TEST_F(ReplaceFileTest, ALinkToAFileThatCannotBeWrittenIsKeptAndNothingIsSaved) {
    fs::create_directories("synced");
    WriteFile("synced/VLT.ini", Bytes{'o', 'l', 'd'});
    fs::create_symlink("synced/VLT.ini", "VLT.ini");
    // The folder "gone" does not exist, so this link has no file at its end.
    fs::create_symlink("gone/VLT.ini", "inst.dat");
    const Bytes fresh{'n', 'e', 'w'};
    {
        // Lives for this block only, so the folder refuses new files during this one save and not
        // in the checks after it.
        const testing_support::ReadOnlyFolder readOnly("synced");
        errno = 0;
        EXPECT_EQ(platform::ReplaceFile("VLT.ini", fresh.data(), fresh.size()),
                  platform::ReplaceResult::CannotCreate);
        EXPECT_EQ(errno, EACCES);
    }
    // The message keeps the path as the caller gave it but names the folder the link leads to,
    // since that is where the save was refused.
    EXPECT_EQ(platform::SaveFailure("VLT.ini", EACCES),
              "VLT.ini cannot be saved in " + fs::canonical("synced").string() + ": Permission denied");
    errno = 0;
    EXPECT_EQ(platform::ReplaceFile("inst.dat", fresh.data(), fresh.size()),
              platform::ReplaceResult::CannotCreate)
        << "a link that leads nowhere is not followed";
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_symlink("VLT.ini"));
    EXPECT_TRUE(fs::is_symlink("inst.dat"));
    EXPECT_EQ(ReadFile("synced/VLT.ini"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Names("synced"), std::vector<std::string>{"VLT.ini"});
    // No "gone" folder was made for the link without a file, and no temporary file lies beside the
    // links.
    EXPECT_EQ(Names("."), (std::vector<std::string>{"VLT.ini", "inst.dat", "synced"}));
}

TEST_F(ReplaceFileTest, AFailedSaveSaysWhichFileWhichFolderAndWhy) {
    const fs::path here = fs::current_path();
    // Links that lead nowhere: the folder named is the one the link leads to, in full, each link read from
    // its own folder.
    fs::create_directories("replay");
    fs::create_symlink("gone/linked.bin", "linked.bin");
    fs::create_symlink("../gone/NML-A.grd", "replay/NML-A.grd");
    // Leads on to the next link, so replay/NML-B.grd takes two steps to reach /nowhere/at/all.
    fs::create_symlink("NML-C.grd", "replay/NML-B.grd");
    fs::create_symlink("/nowhere/at/all/NML-C.grd", "replay/NML-C.grd");
    // The error number is passed in, so no save has to fail here. SNAP does not exist and is named
    // all the same. A ".." in the given path stays as written, while one that comes from a link is
    // resolved: "../gone" read from replay becomes "gone" in the test's folder.
    const struct {
        const char* path;
        int error;
        std::string line;
    } cases[] = {
        {"VLT.ini", EACCES, "VLT.ini cannot be saved in " + here.string() + ": Permission denied"},
        {"SNAP/VLT1.bmp", EROFS,
         "SNAP/VLT1.bmp cannot be saved in " + (here / "SNAP").string() + ": Read-only file system"},
        {"replay/../inst.dat", ENOSPC,
         "replay/../inst.dat cannot be saved in " + (here / "replay/..").string() +
             ": No space left on device"},
        {"linked.bin", ENOENT,
         "linked.bin cannot be saved in " + (here / "gone").string() + ": No such file or directory"},
        {"replay/NML-A.grd", ENOENT,
         "replay/NML-A.grd cannot be saved in " + (here / "gone").string() + ": No such file or directory"},
        {"replay/NML-B.grd", ENOENT,
         "replay/NML-B.grd cannot be saved in /nowhere/at/all: No such file or directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SaveFailure(c.path, c.error), c.line);
    }
}

TEST_F(ReplaceFileTest, AFileThisUserMayNotWriteIsNeverReplaced) {
    // The test's folder may be entered by the player; "home" and "shared" are folders the player writes.
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kOwnerWrites = fs::perms::owner_read | fs::perms::owner_write;
    // A rename needs write permission on the folder and not on the file, so in a folder of the
    // player's own the system would let a read-only file be replaced. ReplaceFile has to refuse by
    // looking at the permissions of the file itself, and for a link at those of the file it leads
    // to.
    const struct {
        const char* name;
        const char* file;       // the file in place, from the test's folder
        const char* linkTarget; // what home/saved.bin leads to, or none (then it is the file)
        bool ownedByPlayer;     // else another user's (the test's own)
        fs::perms mode;
        bool replaced;
    } cases[] = {
        {"the player's own, read-only", "home/saved.bin", nullptr, true, kReadOnly, false},
        {"another user's, read-only, in the player's folder", "home/saved.bin", nullptr, false, kReadOnly,
         false},
        {"a link to another user's read-only file in a folder the player writes", "shared/saved.bin",
         "../shared/saved.bin", false, kReadOnly, false},
        {"the player's own", "home/saved.bin", nullptr, true, kOwnerWrites, true},
        {"a link to the player's own file", "shared/saved.bin", "../shared/saved.bin", true, kOwnerWrites,
         true},
        {"another user's that everybody may write", "home/saved.bin", nullptr, false, fs::perms::all, true},
    };
    const Bytes old{'o', 'l', 'd'};
    const Bytes fresh{'n', 'e', 'w'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are made afresh for each case, so no file, link or mode stays from the one
        // before.
        for (const char* folder : {"home", "shared"}) {
            fs::remove_all(folder);
            fs::create_directory(folder);
            testing_support::GiveToPlayer(folder);
        }
        WriteFile(c.file, old);
        if (c.ownedByPlayer) {
            testing_support::GiveToPlayer(c.file);
        }
        fs::permissions(c.file, c.mode);
        if (c.linkTarget != nullptr) {
            fs::create_symlink(c.linkTarget, "home/saved.bin");
        }
        struct stat before {};
        // Taken before the save, to show afterwards that a refused file is still the same one and
        // not a new file with equal contents.
        ASSERT_EQ(::stat(c.file, &before), 0);

        // Exit codes: 0 written; 1 refused with EACCES; 2 refused for another reason; 3 a failed write.
        const testing_support::PlayerRun run = testing_support::RunAsPlayer(Dir() / "home", [&fresh] {
            // Only an exit code comes back from the player's process, so the result and errno are
            // folded into one number. _exit ends that process at once, without the exit handlers
            // and static destructors of the test program.
            const platform::ReplaceResult result =
                platform::ReplaceFile("saved.bin", fresh.data(), fresh.size());
            ::_exit(result == platform::ReplaceResult::Written        ? 0
                    : result == platform::ReplaceResult::CannotCreate ? (errno == EACCES ? 1 : 2)
                                                                      : 3);
        });
        // A refusal must be exactly 1, the code for EACCES; a save that failed for some other
        // reason does not pass as one.
        EXPECT_EQ(run.exitCode, c.replaced ? 0 : 1);
        struct stat after {};
        ASSERT_EQ(::stat(c.file, &after), 0);
        if (c.replaced) {
            EXPECT_EQ(ReadFile(c.file), fresh);
        } else {
            EXPECT_EQ(ReadFile(c.file), old);
            // A rename would have put another inode under this name, even with the same bytes in
            // it.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file, not a copy";
            EXPECT_EQ(after.st_uid, before.st_uid) << "nor its owner";
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        if (c.linkTarget != nullptr) {
            EXPECT_TRUE(fs::is_symlink("home/saved.bin"));
        }
        EXPECT_EQ(Names(fs::path(c.file).parent_path()), std::vector<std::string>{"saved.bin"});
    }
}

TEST_F(ReplaceFileTest, ANewFileTakesTheFirstFreeNameAndNeverReplacesOne) {
    fs::create_directory("SNAP");
    // Number 0 gives VLT100, so the numbers passed to WriteNewFile count candidates from zero.
    const auto name = [](int n) { return "SNAP/VLT" + std::to_string(100 + n) + ".bmp"; };
    const Bytes mine{'m', 'i', 'n', 'e'};
    WriteFile(name(0), mine);
    WriteFile(name(1), mine);
    const Bytes fresh(50, 9);
    std::string written;
    ASSERT_EQ(platform::WriteNewFile(name, 5, fresh.data(), fresh.size(), &written),
              platform::ReplaceResult::Written);
    // Of the five candidates, 0 and 1 are taken, so 2 is the first free one, and its name is
    // handed back to the caller.
    EXPECT_EQ(written, name(2));
    EXPECT_EQ(ReadFile(name(2)), fresh);
    EXPECT_EQ(ReadFile(name(0)), mine);
    EXPECT_EQ(ReadFile(name(1)), mine);

    // Every name taken: nothing written, nothing replaced, nothing left behind.
    errno = 0;
    // With a limit of three, only the numbers 0 to 2 are tried, and the call above has just taken
    // the last of them.
    EXPECT_EQ(platform::WriteNewFile(name, 3, fresh.data(), fresh.size(), &written),
              platform::ReplaceResult::WriteFailed);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Names("SNAP"), (std::vector<std::string>{"VLT100.bmp", "VLT101.bmp", "VLT102.bmp"}));
    EXPECT_EQ(ReadFile(name(1)), mine);

    // A missing folder is reported as CannotCreate with ENOENT, apart from the case of all names
    // taken. The pointer for the written name may be null.
    EXPECT_EQ(platform::WriteNewFile([](int) { return std::string("none/x.bmp"); }, 3, fresh.data(),
                                     fresh.size(), nullptr),
              platform::ReplaceResult::CannotCreate);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(ReplaceFileTest, TemporaryNamesAreRecognisedByTheirWholeForm) {
    // The form is a name that is not empty, then ".tmp-", then exactly six ASCII letters or
    // digits. Five or seven characters, a dot among them or nothing before the suffix all fail.
    // The last case ends in a byte above 127, which is negative where char is signed and which
    // some locales count as a letter.
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"VLT.ini.tmp-a1B2c3", true},     {"NML-ABC.grd.tmp-ZZZZZZ", true},
        {"x.tmp-000000", true},           {".tmp-a1B2c3", false},
        {"VLT.ini.tmp-a1B2c", false},     {"VLT.ini.tmp-a1B2c3d", false},
        {"VLT.ini.tmp-a1B2.3", false},    {"VLT.ini.tmp_a1B2c3", false},
        {"VLT.ini.backup", false},        {"VLT.ini", false},
        {"VLT.ini.tmp-a1B2c\xe9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsTemporaryFileName(c.name), c.temporary) << c.name;
    }
}

TEST_F(ReplaceFileTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
    fs::create_directories("replay/demo");
    fs::create_directory("outside");
    for (const char* name :
         {"replay/A.grd.tmp-abcdef", "replay/B.grd.tmp-123456", "replay/A.grd", "replay/A.grd.old",
          "replay/notes.txt.tmp-abc123", "replay/demo/01.grd.tmp-abcdef", "outside/kept"}) {
        WriteFile(name, Bytes{1});
    }
    // "folder" and "linked" are six letters each, so both names have the full temporary form.
    // These two entries must stay because of what they are, a folder and a link, and not because
    // of their names.
    fs::create_directory("replay/C.grd.tmp-folder");
    fs::create_symlink(fs::absolute("outside/kept"), "replay/D.grd.tmp-linked");

    std::vector<std::string> asked;
    // Notes each name it is asked about and claims just those ending in ".grd", so the temporary
    // file of notes.txt is recognised but left alone.
    const auto isSaved = [&asked](std::string_view name) {
        asked.emplace_back(name);
        return name.ends_with(".grd");
    };
    std::vector<std::string> removed;
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(
                  "replay", isSaved, [&removed](const std::string& path) { removed.push_back(path); }),
              2);
    // Removal follows the order of the directory listing, which is not fixed.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"replay/A.grd.tmp-abcdef", "replay/B.grd.tmp-123456"}))
        << "each removal is told";
    EXPECT_EQ(Names("replay"),
              (std::vector<std::string>{"A.grd", "A.grd.old", "C.grd.tmp-folder", "D.grd.tmp-linked", "demo",
                                        "notes.txt.tmp-abc123"}));
    // C.grd and D.grd are among the names asked although their entries are kept. A.grd comes up
    // once, for its temporary file; neither the plain A.grd nor A.grd.old leads to a question.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"A.grd", "B.grd", "C.grd", "D.grd", "notes.txt"}))
        << "the saver is asked about the name that each temporary file stands for";
    EXPECT_TRUE(fs::exists("replay/demo/01.grd.tmp-abcdef")) << "subfolders are not entered";
    EXPECT_TRUE(fs::exists("outside/kept"));
    // A folder that does not exist counts as nothing to remove, and the callback that reports
    // removals may be left out.
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles("no-such-folder", isSaved), 0);
}

} // namespace
