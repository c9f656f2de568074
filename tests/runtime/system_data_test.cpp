/*
 * Checks how settings, unlocks, rankings, play time and clear records are kept in VLT.ini: which
 * bytes a save writes, what a load accepts, clamps or refuses, and what happens to the player's
 * file when something goes wrong. The tests drive free functions over shared globals, mainly
 * vlt::mSystemData, vlt::mAttackBits and vlt::mPlayStart, so the fixture resets that state and
 * enters a temporary folder before each test. Most tests place a hand-made image on disk, load it,
 * and then look at the globals, the collected log and the folder. Order matters between the calls:
 * a load that had to leave an unusable file in place makes later saves do nothing until another
 * load succeeds.
 */
#include "runtime/system_data.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "platform/backend.h"
#include "platform/error_log.h"
#include "platform/headless/headless_backend.h"
#include "platform/timer.h"
#include "tests/support/as_player.h"
#include "tests/support/read_only_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Milliseconds, the unit of mPlayTime. The headless backend's Advance takes microseconds, hence
// the further factor of 1000 where an hour is handed to it.
constexpr uint32_t HOUR = 3600000;

// A file that cannot be opened reads as an empty vector, because iterators over a failed stream
// are already at the end. Tests that go on to index into the result therefore rely on the file
// being there and long enough.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The parent folder must exist already, and a path that is a symbolic
// link writes to the file behind it.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Assembles the value low byte first, whatever the byte order of the machine, so the tests pin the
// file format and not the host's layout. Bytes 04 03 02 01 give 0x01020304. The caller must make
// sure that off + 3 is inside b.
uint32_t U32At(const Bytes& b, size_t off) {
    return static_cast<uint32_t>(b[off]) | static_cast<uint32_t>(b[off + 1]) << 8 |
           static_cast<uint32_t>(b[off + 2]) << 16 | static_cast<uint32_t>(b[off + 3]) << 24;
}

// The inverse of U32At: byte i receives bits 8*i to 8*i+7, so 0x40000 is stored as 00 00 04 00.
void PutU32At(Bytes& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[off + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Takes n bytes as they are, NULs included, so that terminators and padding can be compared too.
std::string TextAt(const Bytes& b, size_t off, size_t n) {
    return std::string(b.begin() + off, b.begin() + off + n);
}

// A hand-made file image: tag, a few marked fields, the rest zero (zero score texts read as 0).
Bytes Image(const char* tag, size_t size = 17240) {
    // Built at full length first, so that the writes near the end stay inside the buffer even for
    // an image of 100 bytes. The resize at the end then cuts it or pads it with zeros.
    Bytes b(17240, 0);
    // The tag is copied without its NUL, and the zero fill supplies one. An eight-character tag
    // such as "vlt42dxx" leaves no room for it, which is how the unterminated case is made.
    std::memcpy(b.data(), tag, std::strlen(tag));
    // This value differs from the default music bits, so reading it back after a load proves that
    // the file was used, and reading MUSIC_BITS_DEFAULT proves that it was not.
    PutU32At(b, 20, 0x00ABCDEF);       // music bits
    PutU32At(b, 44, SETTINGS_DEFAULT); // settings
    PutU32At(b, 48, UNLOCKS_DEFAULT);  // unlocks
    PutU32At(b, 17220, 0x11);          // attack word 0
    // The last attack word; its bit 18 is attack index 125, the highest one in use.
    PutU32At(b, 17236, 0x40000);       // attack word 4, bit 18
    b.resize(size);
    return b;
}

std::string Score(int v) {
    // Right-aligns the number in 16 characters, so 10000 becomes eleven spaces and five digits.
    // With its NUL the text fills the 17-byte score field exactly, which is why callers copy 17
    // bytes.
    std::string digits = std::to_string(v);
    return std::string(16 - digits.size(), ' ') + digits;
}

// Every test runs in a fresh temporary working directory, with the headless clock and a collected log.
// Runs f with the process's soft limit of resource lowered to value, and puts the limit back after.
void WithLimit(int resource, rlim_t value, void (*f)()) {
    // Lowering just the soft limit matters: a process may raise it again up to its hard limit
    // without special rights. A failed ASSERT leaves this helper and not the calling test, and f
    // is then not run.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(resource, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = value;
    ASSERT_EQ(::setrlimit(resource, &lowered), 0);
    f();
    ::setrlimit(resource, &saved);
}

// Gives each test its own folder, clock and log. The relative paths used in the tests depend on
// SetUp having made the temporary folder the working directory.
class SystemDataTest : public ::testing::Test {
protected:
    // The backend must be in place before the clock is read for mPlayStart, and the font probe
    // must be cleared before the reset, because the default language depends on it.
    void SetUp() override {
        m_oldDir = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "sysdata-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so pattern holds the real
        // folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::current_path(m_dir);
        platform::SetBackend(&m_backend);
        CErrorLog::SetEcho(false);
        // The listener captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        CErrorLog::SetListener([this](const std::string& m) { m_log.push_back(m); });
        SetJapaneseFontProbe(nullptr);
        ResetSystemData();
        // Starts the play time at the present reading of the headless clock, so a save adds no
        // time unless the test moves the clock.
        vlt::mPlayStart = timeGetTime();
    }
    // Undoes SetUp: the listener and the backend both refer to members of this fixture and must be
    // let go before those members are destroyed.
    void TearDown() override {
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(true);
        SetJapaneseFontProbe(nullptr);
        platform::SetBackend(nullptr);
        // Leaves the temporary folder before it is deleted, so the process is not left with a
        // working directory that no longer exists.
        fs::current_path(m_oldDir);
        std::error_code ec;
        // The error_code form keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(m_dir, ec);
    }

    // Files in the working directory other than the ones named.
    std::vector<std::string> StrayFiles() const {
        // VLT.ini and the replay folder, which a load creates, are expected in many tests. What
        // remains would be a temporary file, a moved-aside copy or something the test made itself.
        std::vector<std::string> stray;
        for (const auto& e : fs::directory_iterator(".")) {
            std::string name = e.path().filename().string();
            if (name != "VLT.ini" && name != "replay") {
                stray.push_back(name);
            }
        }
        return stray;
    }

    // The line that a save of VLT.ini which could not be made logs.
    static std::string WriteError(int error) {
        // Holds for a plain VLT.ini in the working directory. When VLT.ini is a link the message
        // names the folder of the file behind it, so those tests spell the line out themselves.
        return "system data write error: VLT.ini cannot be saved in " + fs::current_path().string() + ": " +
               std::strerror(error);
    }
    platform::HeadlessBackend m_backend;
    // Lines in the order they were logged. Tests that load more than once clear it in between.
    std::vector<std::string> m_log;
    fs::path m_oldDir, m_dir;
};

// Pins the file layout: a header up to byte 60, then 66 tables of 10 entries of 26 bytes (17 for
// the score, 9 for the name), then five attack words. 60 + 66 * 10 * 26 = 17220, and 20 more bytes
// make 17240.
TEST_F(SystemDataTest, SavedFileHasEveryFieldAtItsOffset) {
    SystemData& d = vlt::mSystemData;
    // The four bytes of each value differ, so a wrong byte order or two swapped words would show
    // in the comparison.
    d.mClearedBits[0] = 0x01020304;
    d.mClearedBits[1] = 0x05060708;
    d.mClearedBits[2] = 0x00000001;
    d.mMusicBits = 0x0A0B0C0D;
    d.mEndingBits = 0x00000005;
    std::memcpy(d.mLastName, "NAME.8CH", 9);
    d.mSettings = 0x4E95C922; // every field within its load clamp, and unused bit 30
    d.mUnlocks = 0x00001FFF;  // every unlock granted, so saving grants nothing more
    d.mPlayTime = 0x00123456;
    d.mStartCredits = 0x01020304;
    std::memcpy(d.mRanking[0][0].mScore, Score(123456789).c_str(), 17);
    std::memcpy(d.mRanking[0][9].mName, "LASTMAIN", 9);
    // mRanking[0] is the main table, which the functions call table -1, so stage table n is kept
    // in mRanking[n + 1] and mRanking[65] is table 64.
    std::memcpy(d.mRanking[1][0].mName, "STAGE0", 7);
    std::memcpy(d.mRanking[65][9].mScore, Score(7).c_str(), 17);
    std::memcpy(d.mRanking[65][9].mName, "END", 4);
    for (int i = 0; i < 5; ++i) {
        vlt::mAttackBits.mWord[i] = 0xA0000001u + static_cast<uint32_t>(i);
    }
    SaveSystemData();
    EXPECT_TRUE(m_log.empty());

    const Bytes b = ReadFile("VLT.ini");
    ASSERT_EQ(b.size(), 17240u);
    // The length is given because the text contains NULs, at which a plain literal would be cut.
    EXPECT_EQ(TextAt(b, 0, 8), std::string("vlt42d\0\0", 8));
    EXPECT_EQ(U32At(b, 8), 0x01020304u);
    EXPECT_EQ(U32At(b, 12), 0x05060708u);
    EXPECT_EQ(U32At(b, 16), 0x00000001u);
    EXPECT_EQ(U32At(b, 20), 0x0A0B0C0Du);
    EXPECT_EQ(U32At(b, 24), 0x00000005u);
    EXPECT_EQ(U32At(b, 28), 0u) << "reserved word";
    EXPECT_EQ(TextAt(b, 32, 9), std::string("NAME.8CH\0", 9));
    EXPECT_EQ(TextAt(b, 41, 3), std::string(3, '\0')) << "padding";
    EXPECT_EQ(U32At(b, 44), 0x4E95C922u);
    EXPECT_EQ(U32At(b, 48), 0x00001FFFu);
    // The play time comes back as it was set because the headless clock has not moved since SetUp.
    EXPECT_EQ(U32At(b, 52), 0x00123456u);
    EXPECT_EQ(U32At(b, 56), 0x01020304u);
    EXPECT_EQ(TextAt(b, 60, 17), Score(123456789) + '\0') << "main table, place 0";
    // The name of this entry was not set above, so it shows the default one, with zeros up to the
    // end of the field.
    EXPECT_EQ(TextAt(b, 77, 9), std::string("ALPHA\0\0\0\0", 9));
    // Place 9 begins at 60 + 9 * 26 = 294 and its name 17 bytes later, at 311.
    EXPECT_EQ(TextAt(b, 60 + 9 * 26 + 17, 9), std::string("LASTMAIN\0", 9)) << "main table, place 9";
    EXPECT_EQ(TextAt(b, 320, 17), Score(10000) + '\0') << "table 0, place 0";
    EXPECT_EQ(TextAt(b, 337, 9), std::string("STAGE0\0\0\0", 9));
    // Table 64 is the 66th table, so its last entry begins at 60 + (65 * 10 + 9) * 26 = 17194.
    EXPECT_EQ(TextAt(b, 17194, 17), Score(7) + '\0') << "table 64, place 9";
    EXPECT_EQ(TextAt(b, 17211, 9), std::string("END\0\0\0\0\0\0", 9));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(U32At(b, 17220 + 4 * i), 0xA0000001u + static_cast<uint32_t>(i)) << "attack word " << i;
    }

    // Read back and written again, the file is the same byte for byte.
    ResetSystemData();
    // The reset just before puts the defaults back, so the values checked from here on must have
    // come from the file.
    LoadSystemData();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(vlt::mSystemData.mStartCredits, 0x01020304);
    SaveSystemData();
    EXPECT_EQ(ReadFile("VLT.ini"), b);
}

// Without a Japanese font the language setting defaults to 1, with one to 0. The probe is asked
// when the defaults are set, so it has to be installed before the reset.
TEST_F(SystemDataTest, DefaultsFollowTheFontProbe) {
    const struct {
        bool font;
        uint32_t language;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        SetJapaneseFontProbe([font = c.font] { return font; });
        ResetSystemData();
        const SystemData& d = vlt::mSystemData;
        EXPECT_EQ(CFG_LANGUAGE.Get(d.mSettings), c.language);
        // Masks out bit 27, the one settings bit that may differ with the font. The rest must
        // equal SETTINGS_DEFAULT in both cases.
        EXPECT_EQ(d.mSettings & ~(1u << 27), SETTINGS_DEFAULT);
        EXPECT_EQ(d.mUnlocks, UNLOCKS_DEFAULT);
        EXPECT_EQ(d.mMusicBits, 0x8048u);
        EXPECT_EQ(d.mStartCredits, 5);
        EXPECT_STREQ(d.mTag, "vlt42d");
    }
    EXPECT_EQ(GetRankingScore(-1, 0), Score(100000));
    EXPECT_EQ(GetRankingScore(-1, 9), Score(10000));
    EXPECT_EQ(GetRankingScore(0, 0), Score(10000));
    EXPECT_EQ(GetRankingScore(64, 9), Score(1000));
    // Default names depend on the place and not on the table; place 3 stands for the others here.
    EXPECT_STREQ(GetRankingName(-1, 3), GetRankingName(64, 3));
    EXPECT_LE(std::strlen(GetRankingName(-1, 3)), 8u);
}

// Fields of the settings word as the load leaves them.
struct SettingsSeen {
    uint32_t difficulty, rest, bomb, music, musicVolume, soundVolume, soundMode, tagUpper;
};

// One file, or the lack of one, with the outcome expected of the load. A missing file also gives
// the defaults but is not an error, so it has rejected false.
struct LoadCase {
    const char* name;
    bool present;  // a file is there at all
    Bytes bytes;   // its contents
    bool rejected; // logged, moved aside and replaced by the defaults
    uint32_t attackWord4;
};

// The shortest accepted file is 17220 bytes, which ends just before the attack bits; those then
// read as zero. One byte less is refused, and bytes past 17240 are ignored. The tag must match a
// known spelling in full, with its NUL.
TEST_F(SystemDataTest, LoadAcceptsOnlyWholeFilesWithAKnownTag) {
    const LoadCase cases[] = {
        {"missing", false, {}, false, 0},
        {"empty", true, {}, true, 0},
        {"short", true, Image("vlt42d", 100), true, 0},
        {"one byte short", true, Image("vlt42d", 17219), true, 0},
        {"unknown tag", true, Image("vlt42e"), true, 0},
        {"mixed-case tag", true, Image("Vlt42d"), true, 0},
        {"tag without its NUL", true, Image("vlt42dxx"), true, 0},
        {"no attack bits", true, Image("vlt42d", 17220), false, 0},
        {"whole, lower-case tag", true, Image("vlt42d"), false, 0x40000},
        {"whole, upper-case tag", true, Image("VLT42d"), false, 0x40000},
        {"longer than needed", true, Image("vlt42d", 17300), false, 0x40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        // Clears what the previous case left, including the replay folder, so that each load has
        // to create replay/demo anew.
        fs::remove_all("VLT.ini");
        fs::remove_all("replay");
        if (c.present) {
            WriteFile("VLT.ini", c.bytes);
        }
        // Both globals are set to values that no case expects, so a load that left them untouched
        // would fail the checks.
        vlt::mSystemData.mMusicBits = 0;
        vlt::mAttackBits.mWord[4] = 0xFFFFFFFF;
        LoadSystemData();
        EXPECT_TRUE(fs::is_directory("replay/demo"));
        if (c.rejected || !c.present) {
            EXPECT_EQ(vlt::mSystemData.mMusicBits, MUSIC_BITS_DEFAULT);
        } else {
            EXPECT_EQ(vlt::mSystemData.mMusicBits, 0x00ABCDEFu);
        }
        EXPECT_EQ(vlt::mAttackBits.mWord[4], c.attackWord4);
        if (c.rejected) {
            // The second line says that the unreadable VLT.ini was kept as VLT.ini.bad. The
            // comparison covers both the order and the number of lines.
            EXPECT_EQ(m_log, (std::vector<std::string>{"system data read error",
                                                       "読めない VLT.ini を VLT.ini.bad として残した"}));
            EXPECT_FALSE(fs::exists("VLT.ini"));
            EXPECT_EQ(ReadFile("VLT.ini.bad"), c.bytes) << "kept whole";
            // Frees the plain name again; otherwise the next rejected file would be moved to
            // VLT.ini.bad-1.
            fs::remove("VLT.ini.bad");
        } else {
            EXPECT_TRUE(m_log.empty());
            EXPECT_EQ(fs::exists("VLT.ini"), c.present);
        }
    }
    // Reads the state left by the last case, whose attack word 4 is 0x40000. Bit 18 of that word
    // is index 125, and 126 is past the end, so the last row must stay one that has attack bits.
    EXPECT_TRUE(IsAttackCleared(125));
    EXPECT_FALSE(IsAttackCleared(126));
}

// A directory can be neither read as the file nor moved aside, so the load falls back to the
// defaults and turns saving off. The second log line says that VLT.ini cannot be moved and that
// settings and rankings are not saved this time.
TEST_F(SystemDataTest, LoadOfADirectoryNamedLikeTheFileLeavesItAlone) {
    fs::create_directory("VLT.ini");
    LoadSystemData();
    EXPECT_EQ(m_log, (std::vector<std::string>{"system data read error",
                                               "VLT.ini を移せない: 今回は設定とランキングを保存しない"}));
    EXPECT_TRUE(fs::is_directory("VLT.ini"));
    EXPECT_EQ(vlt::mSystemData.mMusicBits, MUSIC_BITS_DEFAULT);
    SaveSystemData();
    EXPECT_TRUE(fs::is_directory("VLT.ini"));
    // A save that was tried would have logged an EISDIR write error as a third line, as it does
    // when no load came before it.
    EXPECT_EQ(m_log.size(), 2u) << "no save is tried";
}

// Walks through three backup names: VLT.ini.bad is taken beforehand, so the first damaged file
// goes to VLT.ini.bad-1 and the second to VLT.ini.bad-2. In each case the two damaged files
// differ, so a mix-up between the backups would be noticed.
TEST_F(SystemDataTest, ADamagedFileIsMovedAsideNeverOverAnEarlierOne) {
    Bytes wrongBit = Image("vlt42d");
    wrongBit[2] ^= 0x04; // "vlp42d"
    const struct {
        const char* name;
        Bytes first, second;
    } cases[] = {
        {"one wrong bit in the tag", wrongBit, Image("VLT42e")},
        {"one byte short", Image("vlt42d", 17219), Image("VLT42d", 17000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes players = {'m', 'i', 'n', 'e'};
        WriteFile("VLT.ini.bad", players); // an earlier one, or the player's own
        WriteFile("VLT.ini", c.first);
        m_log.clear();
        LoadSystemData();
        EXPECT_EQ(vlt::mSystemData.mMusicBits, MUSIC_BITS_DEFAULT) << "the defaults";
        EXPECT_EQ(ReadFile("VLT.ini.bad-1"), c.first);
        ASSERT_EQ(m_log.size(), 2u);
        EXPECT_EQ(m_log[1], "読めない VLT.ini を VLT.ini.bad-1 として残した");
        // Moving the damaged file away succeeded, so saving stays on and the path is free for a
        // new file.
        SaveSystemData();
        EXPECT_EQ(ReadFile("VLT.ini").size(), 17240u) << "the defaults are saved in its place";

        // The next start finds another bad one.
        WriteFile("VLT.ini", c.second);
        m_log.clear();
        LoadSystemData();
        ASSERT_EQ(m_log.size(), 2u);
        EXPECT_EQ(m_log[1], "読めない VLT.ini を VLT.ini.bad-2 として残した");
        EXPECT_EQ(ReadFile("VLT.ini.bad-2"), c.second);
        EXPECT_EQ(ReadFile("VLT.ini.bad-1"), c.first) << "both kept";
        EXPECT_EQ(ReadFile("VLT.ini.bad"), players);
        EXPECT_FALSE(fs::exists("VLT.ini"));
        // The next case expects the numbering to begin again at -1.
        for (const char* name : {"VLT.ini.bad", "VLT.ini.bad-1", "VLT.ini.bad-2"}) {
            fs::remove(name);
        }
    }
}

// The folder's own notice comes first, then the read error, then the failed move. The refusal to
// save is decided during the load and outlives the read-only folder, so making the folder writable
// again does not let the defaults replace the player's file.
TEST_F(SystemDataTest, ADamagedFileThatCannotBeMovedIsKeptAndNotWrittenOver) {
    const Bytes bad = Image("vlt42d", 17219);
    WriteFile("VLT.ini", bad);
    {
        // Holds the folder read-only until the end of this block.
        const testing_support::ReadOnlyFolder readOnly(".");
        LoadSystemData();
        EXPECT_EQ(m_log,
                  (std::vector<std::string>{"the data folder " + fs::current_path().string() +
                                                " cannot be written (Permission denied): nothing of "
                                                "this run will be saved",
                                            "system data read error",
                                            "VLT.ini を移せない: 今回は設定とランキングを保存しない"}));
        EXPECT_EQ(vlt::mSystemData.mMusicBits, MUSIC_BITS_DEFAULT);
    }
    SaveSystemData(); // the folder can be written again: still nothing over the file
    EXPECT_EQ(ReadFile("VLT.ini"), bad);
    // Neither a backup nor a temporary file may be left over from the attempts.
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

// An unopenable file may be perfectly good, so it is not moved aside as a damaged one would be.
// The load takes the defaults and saves are held back until a later load can read the file.
TEST_F(SystemDataTest, AFileThatCannotBeOpenedIsKeptAndNotWrittenOver) {
    const Bytes old = Image("vlt42d");
    WriteFile("VLT.ini", old);
    // No file descriptor left: the open fails as it would for a file without read permission (which the
    // tests' user may not lack, as the superuser reads anything).
    vlt::mSystemData.mMusicBits = 0;
    // With a limit of 0 no new descriptor can be given out, while those already open keep working.
    WithLimit(RLIMIT_NOFILE, 0, LoadSystemData);

    ASSERT_EQ(m_log.size(), 1u) << "the player is told once";
    // rfind with position 0 matches at the very start only, which makes it a prefix test. The
    // reason in the brackets is left unchecked; the text around it says that VLT.ini cannot be
    // opened and that settings and rankings are not saved this time.
    EXPECT_EQ(m_log[0].rfind("VLT.ini が開けない (", 0), 0u) << m_log[0];
    EXPECT_TRUE(m_log[0].ends_with("): 今回は設定とランキングを保存しない")) << m_log[0];
    EXPECT_EQ(vlt::mSystemData.mMusicBits, MUSIC_BITS_DEFAULT) << "the defaults";
    EXPECT_EQ(ReadFile("VLT.ini"), old) << "the file is kept";
    SaveSystemData();
    EXPECT_EQ(ReadFile("VLT.ini"), old) << "the defaults are not saved over it";
    EXPECT_EQ(m_log.size(), 1u);
    m_log.clear();

    // Once it can be read again, it loads and saves as ever.
    LoadSystemData();
    EXPECT_EQ(vlt::mSystemData.mMusicBits, 0x00ABCDEFu);
    vlt::mSystemData.mEndingBits = 3;
    SaveSystemData();
    EXPECT_EQ(U32At(ReadFile("VLT.ini"), 24), 3u);
}

// Negative credits become 0. There is no upper bound: the largest int32_t comes through unchanged,
// and none of these corrections is logged.
TEST_F(SystemDataTest, LoadBoundsTheStartCredits) {
    const struct {
        int32_t stored, loaded;
    } cases[] = {
        {-1, 0},
        {std::numeric_limits<int32_t>::min(), 0},
        {0, 0},
        {5, 5},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        Bytes b = Image("vlt42d");
        // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF and read back as a signed
        // value.
        PutU32At(b, 56, static_cast<uint32_t>(c.stored));
        WriteFile("VLT.ini", b);
        LoadSystemData();
        EXPECT_EQ(vlt::mSystemData.mStartCredits, c.loaded) << c.stored;
    }
    EXPECT_TRUE(m_log.empty());
}

// A leftover is recognised by two things together: a name the game itself gives to a file, and a
// suffix of .tmp- with exactly six letters or digits. Each entry in kept breaks one of these
// rules, lies in a folder that is not searched, or is a directory.
TEST_F(SystemDataTest, LoadRemovesTheTemporaryFilesOfUnfinishedSavesAndNothingElse) {
    fs::create_directories("replay/demo");
    fs::create_directory("SNAP");
    const char* stale[] = {
        "VLT.ini.tmp-a1B2c3",
        "inst.dat.tmp-ZZZZZZ",
        "replay/NML-ABC.grd.tmp-000000",
        "replay/NML-.grd.tmp-q1w2e3",         // nothing typed
        "replay/AKRXA B-9 ZZ.grd.tmp-abcdef", // second half, eight characters
        "replay/M01-0.grd.tmp-Zz9Zz9",
        "SNAP/VLT123456.bmp.tmp-abcdef",
    };
    const char* kept[] = {
        "notes.txt.tmp-abc123", // the player's own, of the same form
        "draft.tmp-XYZ789",
        "VLT.ini.backup",                      // not of the temporary form
        "VLT.ini.tmp-abc",                     // too short
        "VLT.ini.tmp-abc.de",                  // not letters and digits
        "replay/notes.txt.tmp-abc123",         // not a replay's name
        "replay/mine.grd.tmp-abc123",          // lower case: not a name the game gives
        "replay/NML-ABCDEFGHI.grd.tmp-abc123", // nine characters
        "replay/NML_ABC.grd.tmp-abc123",       // no such prefix
        "replay/NML-ABC.GRD.tmp-abc123",
        "replay/demo/01.grd.tmp-abcdef", // in a folder below
        "SNAP/holiday.bmp.tmp-abcdef",
        "SNAP/VLT.bmp.tmp-abcdef", // no digits
        "SNAP/VLT12a.bmp.tmp-abcdef",
        "SNAP.tmp-abcdef", // a folder, not a file
    };
    for (const char* name : stale) {
        WriteFile(name, Bytes(3, 1));
    }
    for (const char* name : kept) {
        // The dot in the prefix matters: it picks out SNAP.tmp-abcdef, which is to be a folder,
        // and not the files inside SNAP/.
        if (std::string(name).rfind("SNAP.", 0) == 0) {
            fs::create_directory(name);
        } else {
            WriteFile(name, Bytes(3, 1));
        }
    }
    WriteFile("VLT.ini", Image("vlt42d"));
    LoadSystemData();
    for (const char* name : stale) {
        EXPECT_FALSE(fs::exists(name)) << name;
    }
    for (const char* name : kept) {
        EXPECT_TRUE(fs::exists(name)) << name;
    }
    EXPECT_EQ(vlt::mSystemData.mMusicBits, 0x00ABCDEFu);
    // Each removal is said, by the name it had (a player's file of that form would go as well).
    std::vector<std::string> said;
    for (const char* name : stale) {
        // Files in the working directory are reported with a leading ./ while those in replay and
        // SNAP keep the path written here.
        const std::string path =
            std::string(name).find('/') == std::string::npos ? std::string("./") + name : std::string(name);
        said.push_back("removed " + path + ", left by a save that did not finish");
    }
    // A directory is listed in no fixed order, so both lists are sorted before they are compared.
    std::sort(said.begin(), said.end());
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, said);
}

// Fields are cut to their upper limits one by one: difficulty 2, music 2, both volumes 4, bombs 3.
// The limit for REST comes from the unlock word, so a stored 5 becomes 3 by default and stays 5
// once the limit has been raised to 5. SOUND MODE survives only with the upper-case tag.
TEST_F(SystemDataTest, LoadClampsTheSettingsWord) {
    struct Case {
        const char* name;
        const char* tag;
        uint32_t settings, unlocks;
        SettingsSeen seen;
        uint32_t otherSettingsBits; // bits outside the clamped fields, unchanged
    };
    auto word = [](uint32_t diff, uint32_t rest, uint32_t bomb, uint32_t music, uint32_t mv, uint32_t sv,
                   uint32_t mode) {
        // Starts from zero, so a case holds just the fields named and the two extra bits.
        uint32_t s = 0;
        s = CFG_DIFFICULTY.Set(s, diff);
        s = CFG_REST.Set(s, rest);
        s = CFG_BOMB.Set(s, bomb);
        s = CFG_MUSIC.Set(s, music);
        s = CFG_MUSIC_VOLUME.Set(s, mv);
        s = CFG_SOUND_VOLUME.Set(s, sv);
        s = CFG_SOUND_MODE.Set(s, mode);
        return s | (1u << 26) | (1u << 12); // HIT DISP and INST SKIP ride along
    };
    const Case cases[] = {
        {"everything too high",
         "vlt42d",
         word(7, 5, 9, 3, 7, 7, 0),
         UNLOCKS_DEFAULT,
         {2, 3, 3, 2, 4, 4, 0, 0},
         0},
        {"within limits", "vlt42d", word(1, 3, 2, 1, 4, 3, 0), UNLOCKS_DEFAULT, {1, 3, 2, 1, 4, 3, 0, 0}, 0},
        {"raised REST limit",
         "vlt42d",
         word(0, 5, 3, 0, 0, 0, 0),
         UNLOCK_REST_LIMIT.Set(UNLOCKS_DEFAULT, 5),
         {0, 5, 3, 0, 0, 0, 0, 0},
         0},
        {"SOUND MODE lost with the lower-case tag",
         "vlt42d",
         word(1, 3, 3, 1, 4, 4, 1),
         UNLOCKS_DEFAULT | UNLOCK_TAG_UPPER,
         {1, 3, 3, 1, 4, 4, 0, 0},
         0},
        {"SOUND MODE kept with the upper-case tag",
         "VLT42d",
         word(1, 3, 3, 1, 4, 4, 1),
         UNLOCKS_DEFAULT,
         {1, 3, 3, 1, 4, 4, 1, 1},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Image(c.tag);
        PutU32At(b, 44, c.settings);
        PutU32At(b, 48, c.unlocks);
        WriteFile("VLT.ini", b);
        LoadSystemData();
        const uint32_t s = vlt::mSystemData.mSettings;
        EXPECT_EQ(CFG_DIFFICULTY.Get(s), c.seen.difficulty);
        EXPECT_EQ(CFG_REST.Get(s), c.seen.rest);
        EXPECT_EQ(CFG_BOMB.Get(s), c.seen.bomb);
        EXPECT_EQ(CFG_MUSIC.Get(s), c.seen.music);
        EXPECT_EQ(CFG_MUSIC_VOLUME.Get(s), c.seen.musicVolume);
        EXPECT_EQ(CFG_SOUND_VOLUME.Get(s), c.seen.soundVolume);
        EXPECT_EQ(CFG_SOUND_MODE.Get(s), c.seen.soundMode);
        // The unlock bit follows the tag of the file. One case stores the bit under a lower-case
        // tag and expects it to be gone after the load.
        EXPECT_EQ((vlt::mSystemData.mUnlocks & UNLOCK_TAG_UPPER) != 0, c.seen.tagUpper != 0);
        // The two bits that word() always adds, 26 and 12, must come through the clamping
        // unchanged.
        EXPECT_EQ(CFG_HIT_DISP.Get(s), 1u);
        EXPECT_EQ(CFG_INST_SKIP.Get(s), 1u);
    }
}

// The first round loads the hand-made image, the second the file that the first round saved. A
// save that wrote the lower-case tag would lose SOUND MODE in the second round.
TEST_F(SystemDataTest, UpperCaseTagIsWrittenBackAndKeepsSoundModeAcrossLoads) {
    Bytes b = Image("VLT42d");
    PutU32At(b, 44, CFG_SOUND_MODE.Set(SETTINGS_DEFAULT, 1));
    WriteFile("VLT.ini", b);
    for (int round = 0; round < 2; ++round) {
        LoadSystemData();
        EXPECT_EQ(CFG_SOUND_MODE.Get(vlt::mSystemData.mSettings), 1u);
        SaveSystemData();
        EXPECT_EQ(TextAt(ReadFile("VLT.ini"), 0, 7), std::string("VLT42d\0", 7));
    }
}

// Puts unterminated and undrawable text in the file. Such text is repaired entry by entry and
// neither rejects the file nor logs anything.
TEST_F(SystemDataTest, TextFieldsAreTerminatedAndKeptToWhatCanBeShown) {
    Bytes b = Image("vlt42d");
    std::memset(b.data() + 32, 'Q', 9); // last name without its NUL
    // Entries are 26 bytes apart. Table 64 comes after the main table and 64 stage tables, which
    // is 65 * 10 = 650 entries.
    const size_t main0 = 60, main1 = 86, main2 = 112, main3 = 138, stage64 = 60 + 650 * 26;
    std::memset(b.data() + main0, '9', 17); // score without its NUL
    std::memset(b.data() + main0 + 17, 'z', 9);
    // Expected to load as 45: the digits in front of the stray letter do not count.
    std::memcpy(b.data() + main1, "12a45", 5);
    std::memcpy(b.data() + main1 + 17, "ab?_\xff.9 ", 8);
    // Leading zeros are not kept. The number is written again in the usual form, with spaces on
    // the left.
    std::memcpy(b.data() + main2, "0000000000000042", 16);
    // Seven characters and the literal's own NUL. 0x7F stays, and the other six each become a
    // space.
    std::memcpy(b.data() + main3 + 17, "\x01\x7f\x80\x82\xa0(\t", 8);
    std::memset(b.data() + stage64, ' ', 17);
    WriteFile("VLT.ini", b);
    LoadSystemData();
    EXPECT_TRUE(m_log.empty());

    const struct {
        int table, place;
        std::string score, name;
    } cases[] = {
        {-1, 0, "9999999999999999", "zzzzzzzz"}, // bounded to eight, lower case kept: the font draws it
        {-1, 1, Score(45), "ab _ .9 "},          // only what has no glyph becomes a space
        {-1, 2, Score(42), ""},
        {-1, 3, Score(0),
         std::string(" \x7f") + std::string(5, ' ')}, // 0x7F has a glyph; control, high bytes not
        {64, 0, Score(0), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetRankingScore(c.table, c.place), c.score) << c.table << " " << c.place;
        EXPECT_EQ(GetRankingName(c.table, c.place), c.name) << c.table << " " << c.place;
    }
    EXPECT_STREQ(GetLastName(), "QQQQQQQQ");
    EXPECT_EQ(vlt::mSystemData.mLastName[8], '\0');
}

// Loading must not alter a name that can be drawn, so a load and a save in a row have to give back
// the same bytes, mixed case, punctuation and an empty name included.
TEST_F(SystemDataTest, ASoundFileWithEveryDrawableNameCharacterIsWrittenBackUnchanged) {
    ResetSystemData();
    const char* names[] = {"Kim.Lee", "a-b/c%d", "$#!_ok 9", "MiXeD", "x\x7f", "", "z", "ZZZZZZZZ"};
    int place = 0;
    for (const char* name : names) {
        // Scores fall by one for each name and all lie above the default best of 100000, so
        // names[i] lands in place i of the main table.
        InsertRanking(-1, name, Score(900000 - place).c_str());
        ++place;
    }
    // Set after the insertions, since each of them stores its own name as the last one. The eight
    // characters and the NUL fill the field.
    std::strcpy(vlt::mSystemData.mLastName, "last.one");
    SaveSystemData();
    const Bytes before = ReadFile("VLT.ini");

    ResetSystemData();
    LoadSystemData();
    EXPECT_STREQ(GetRankingName(-1, 0), "Kim.Lee");
    EXPECT_STREQ(GetRankingName(-1, 3), "MiXeD");
    EXPECT_STREQ(GetLastName(), "last.one");
    SaveSystemData();
    EXPECT_EQ(ReadFile("VLT.ini"), before);
}

// One call grants at most one unlock, even when the time played would pay for all six. The first
// call adds the whole time; the later ones add nothing but find the next unlock still due.
TEST_F(SystemDataTest, PlayTimeGrantsOneUnlockPerCallInOrder) {
    // Twenty hours and one second. In microseconds that is 72,001,000,000, too large for 32 bits,
    // so the product is computed in 64.
    m_backend.Advance((uint64_t{20} * HOUR + 1000) * 1000);
    const struct {
        uint32_t restLimit;
        uint32_t bits;
    } steps[] = {
        {4, 0},
        {5, 0},
        {5, UNLOCK_SNAP_SHOT},
        {5, UNLOCK_SNAP_SHOT | UNLOCK_HIT_DRAW},
        {5, UNLOCK_SNAP_SHOT | UNLOCK_HIT_DRAW | UNLOCK_FREE_SHOT},
        {5, UNLOCK_SNAP_SHOT | UNLOCK_HIT_DRAW | UNLOCK_FREE_SHOT | UNLOCK_LANGUAGE},
    };
    const uint32_t flags = UNLOCK_SNAP_SHOT | UNLOCK_HIT_DRAW | UNLOCK_FREE_SHOT | UNLOCK_LANGUAGE;
    for (const auto& s : steps) {
        EXPECT_EQ(AddPlayTime(), 1);
        EXPECT_EQ(UNLOCK_REST_LIMIT.Get(vlt::mSystemData.mUnlocks), s.restLimit);
        EXPECT_EQ(vlt::mSystemData.mUnlocks & flags, s.bits);
    }
    EXPECT_EQ(AddPlayTime(), 0);
    EXPECT_EQ(UNLOCK_BOMB_LIMIT.Get(vlt::mSystemData.mUnlocks), 3u) << "never raised";
    // The time was counted once and not once per call, because each call moves mPlayStart up to
    // the present.
    EXPECT_EQ(vlt::mSystemData.mPlayTime, 20 * HOUR + 1000);
}

// At exactly 7,200,000 ms nothing is granted. Another 1000 microseconds make it 7,200,001 ms, and
// the REST limit rises to 4.
TEST_F(SystemDataTest, PlayTimeThresholdsAreStrict) {
    m_backend.Advance(uint64_t{2} * HOUR * 1000);
    EXPECT_EQ(AddPlayTime(), 0) << "exactly two hours";
    m_backend.Advance(1000);
    EXPECT_EQ(AddPlayTime(), 1);
    EXPECT_EQ(UNLOCK_REST_LIMIT.Get(vlt::mSystemData.mUnlocks), 4u);
}

// Play time stops at 0x7FFFFFFF. Elapsed time is now minus start in unsigned 32-bit arithmetic,
// which stays right across a wrap of the clock, and each call leaves mPlayStart at the present.
TEST_F(SystemDataTest, PlayTimeSaturatesAndSurvivesTheClockWrap) {
    vlt::mSystemData.mUnlocks = 0x1FFF; // nothing left to grant
    const struct {
        const char* name;
        uint32_t playTime;
        uint32_t startBehindNow; // now - mPlayStart, wrapping
        uint32_t expect;
    } cases[] = {
        {"at the ceiling", 0x7FFFFFFF, 5000, 0x7FFFFFFF},
        {"sum reaches the top bit", 0x7FFFF000, 0x2000, 0x7FFFFFFF},
        {"elapsed with the top bit set", 10, 0x80000000, 0x7FFFFFFF},
        {"start before the clock wrapped", 100, 1256, 1356},
        {"stored time with the top bit set", 0xFFFFFFF0, 0x20, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        vlt::mSystemData.mPlayTime = c.playTime;
        // May wrap below zero, as intended: a start 1256 ms back still gives an elapsed time of
        // 1256, and 100 + 1256 = 1356.
        vlt::mPlayStart = timeGetTime() - c.startBehindNow;
        AddPlayTime();
        // In the last case a plain 32-bit sum of 0xFFFFFFF0 and 0x20 would wrap round to 0x10 and
        // wipe out the player's time; the ceiling is expected instead.
        EXPECT_EQ(vlt::mSystemData.mPlayTime, c.expect) << c.name;
        EXPECT_EQ(vlt::mPlayStart, timeGetTime()) << c.name;
    }
}

// FindRankPlace counts from 1 and returns 0 for a score that does not enter, whereas
// GetRankingScore and GetRankingName count from 0. A score of 8000 equals the third entry and so
// gets place 4, while 1000 equals the last entry and stays out.
TEST_F(SystemDataTest, RankingInsertionPutsTiesBelowAndDropsTheLast) {
    // Table 0 holds 10,000, 9,000, ..., 1,000.
    const struct {
        int score;
        int place;
    } finds[] = {{20000, 1}, {10000, 2}, {8001, 3}, {8000, 4}, {1001, 10}, {1000, 0}, {0, 0}};
    for (const auto& f : finds) {
        EXPECT_EQ(FindRankPlace(0, Score(f.score).c_str()), f.place) << f.score;
        EXPECT_EQ(IsRankIn(0, Score(f.score).c_str()), f.place != 0) << f.score;
    }
    // Copied into a string, because the insertion shifts the entries that the returned pointer
    // leads into.
    const std::string thirdName = GetRankingName(0, 2);
    InsertRanking(0, "NEW", Score(8000).c_str());
    // The old 8000 stays in front of the new one, the entries below move down by one and the old
    // 1000 drops off.
    const int expected[10] = {10000, 9000, 8000, 8000, 7000, 6000, 5000, 4000, 3000, 2000};
    for (int place = 0; place < 10; ++place) {
        EXPECT_EQ(GetRankingScore(0, place), Score(expected[place])) << place;
    }
    EXPECT_EQ(GetRankingName(0, 2), thirdName);
    EXPECT_STREQ(GetRankingName(0, 3), "NEW");
    EXPECT_STREQ(GetLastName(), "NEW");
    EXPECT_EQ(GetRankingScore(1, 0), Score(10000)) << "other tables untouched";

    // The last score is now 2000, so 500 finds no place, and the last name is left alone as well.
    InsertRanking(0, "LATE", Score(500).c_str());
    EXPECT_STREQ(GetLastName(), "NEW") << "a score that does not enter changes nothing";
    EXPECT_EQ(GetRankingScore(0, 9), Score(2000));
}

// A long name keeps its first eight characters, both in the table and as the last name.
TEST_F(SystemDataTest, RankingNamesAreCutToEightCharacters) {
    InsertRanking(-1, "ABCDEFGHIJKL", Score(999999).c_str());
    EXPECT_STREQ(GetRankingName(-1, 0), "ABCDEFGH");
    EXPECT_STREQ(GetLastName(), "ABCDEFGH");
    // An array of just three bytes: the copy has to stop at the NUL, as reading eight characters
    // here would run past its end.
    const char shortName[3] = {'X', 'Y', '\0'};
    InsertRanking(-1, shortName, Score(999998).c_str());
    EXPECT_STREQ(GetRankingName(-1, 1), "XY");
}

// Tables run from -1 to 64 and places from 0 to 9. Outside them the getters return nullptr, the
// search returns 0 and an insertion changes nothing, not even the last name.
TEST_F(SystemDataTest, RankingQueriesOutsideTheTablesAreRefused) {
    const struct {
        int table, place;
    } outside[] = {{-2, 0}, {65, 0}, {1000, 0}, {-1, -1}, {-1, 10}, {64, 10}};
    for (const auto& o : outside) {
        EXPECT_EQ(GetRankingName(o.table, o.place), nullptr) << o.table << " " << o.place;
        EXPECT_EQ(GetRankingScore(o.table, o.place), nullptr) << o.table << " " << o.place;
    }
    EXPECT_EQ(FindRankPlace(65, Score(999999).c_str()), 0);
    EXPECT_EQ(FindRankPlace(-2, Score(999999).c_str()), 0);
    InsertRanking(65, "OUT", Score(999999).c_str());
    InsertRanking(-2, "OUT", Score(999999).c_str());
    EXPECT_STRNE(GetLastName(), "OUT");
    ASSERT_NE(GetRankingScore(64, 9), nullptr);
}

// Anything with a ToString giving the 16-character text ranks like the text itself.
struct FakeNumber {
    // Owns the characters that ToString points to, so the pointer is good only while this object
    // lives and its text is unchanged.
    std::string text;
    const char* ToString() { return text.c_str(); }
};

TEST_F(SystemDataTest, NumbersRankByTheirText) {
    FakeNumber n{Score(9500)};
    // 9500 falls between 10000 and 9000, so it takes place 2, which is index 1 in the check below.
    EXPECT_EQ(FindRankPlace(0, n), 2);
    InsertRanking(0, "NUM", n);
    EXPECT_EQ(GetRankingScore(0, 1), Score(9500));
}

// Record n is bit n % 32 of word n / 32, so record 64 is bit 0 of word 2. A record outside 0 to 64
// is ignored together with the music number passed along with it: bits 7 and 8 stay clear.
TEST_F(SystemDataTest, ClearedAndMusicBitsStayInsideTheStageRecords) {
    // The default music bits are not empty, so they are cleared to let the exact comparison below
    // hold.
    vlt::mSystemData.mMusicBits = 0;
    MarkStageCleared(27, 20);
    MarkStageCleared(64, 4);
    MarkStageCleared(-1, 7);
    MarkStageCleared(65, 8);
    EXPECT_EQ(vlt::mSystemData.mClearedBits[0], 1u << 27);
    EXPECT_EQ(vlt::mSystemData.mClearedBits[2], 1u);
    EXPECT_EQ(vlt::mSystemData.mMusicBits, (1u << 20) | (1u << 4));
    EXPECT_TRUE(IsStageCleared(64));
    EXPECT_FALSE(IsStageCleared(-1));
    EXPECT_FALSE(IsStageCleared(65));
    EXPECT_EQ(CountClearedStages(), 2);
    // Of this word bit 0 alone belongs to a record, so filling it must not change the count of 2.
    vlt::mSystemData.mClearedBits[2] = 0xFFFFFFFF; // bits past record 64, as a file may hold
    EXPECT_EQ(CountClearedStages(), 2);
    EXPECT_FALSE(IsStageCleared(65));
    EXPECT_TRUE(IsMusicUnlocked(20));
    EXPECT_FALSE(IsMusicUnlocked(21));
    EXPECT_FALSE(IsMusicUnlocked(-1));
    EXPECT_FALSE(IsMusicUnlocked(32));
}

// The five words hold 26, 26, 29, 26 and 19 indexes, 126 in all, so an index cannot be split by
// dividing by 32. Index 80, for example, is 80 - 52 = bit 28 of word 2, and 81 opens word 3.
TEST_F(SystemDataTest, AttackIndexesFollowTheGroupTable) {
    const struct {
        int index, word, bit;
    } cases[] = {{0, 0, 0},   {25, 0, 25}, {26, 1, 0},   {51, 1, 25}, {52, 2, 0},
                 {80, 2, 28}, {81, 3, 0},  {106, 3, 25}, {107, 4, 0}, {125, 4, 18}};
    for (const auto& c : cases) {
        vlt::mAttackBits = AttackBits{};
        vlt::mAttackBits.mWord[c.word] = 1u << c.bit;
        // Runs one step past each end, so indexes just outside the range are shown to read as not
        // cleared.
        for (int i = -1; i <= ATTACK_INDEX_COUNT; ++i) {
            EXPECT_EQ(IsAttackCleared(i), i == c.index) << "bit of " << c.index << " seen at " << i;
        }
        EXPECT_EQ(CountAttackBits(), 1);
    }
    for (uint32_t& w : vlt::mAttackBits.mWord) {
        w = 0xFFFFFFFF;
    }
    EXPECT_EQ(CountAttackBits(), 126) << "unused bits do not count";
    EXPECT_EQ(CountBits(0), 0);
    // A negative argument counts as 0, although all 32 of its bits are set.
    EXPECT_EQ(CountBits(-1), 0);
    EXPECT_EQ(CountBits(0x7FFFFFFF), 31);
}

// No load has run in this test, so nothing holds the save back and the unreadable content is
// simply replaced.
TEST_F(SystemDataTest, SaveReplacesTheFileAndLeavesNothingBehind) {
    WriteFile("VLT.ini", Bytes(5, 0xAA));
    SaveSystemData();
    EXPECT_EQ(ReadFile("VLT.ini").size(), 17240u);
    EXPECT_TRUE(StrayFiles().empty());
    EXPECT_TRUE(m_log.empty());
}

// Without a load before it the save is really tried, and its failure is reported; the temporary
// file it needed must be gone as well.
TEST_F(SystemDataTest, SaveOverADirectoryFailsAndLeavesIt) {
    fs::create_directory("VLT.ini");
    SaveSystemData();
    EXPECT_EQ(m_log, std::vector<std::string>{WriteError(EISDIR)});
    EXPECT_TRUE(fs::is_directory("VLT.ini"));
    EXPECT_TRUE(StrayFiles().empty());
}

TEST_F(SystemDataTest, FailedWriteKeepsTheOldFile) {
    const Bytes old = Image("vlt42d");
    WriteFile("VLT.ini", old);
    // Files may grow to 4 KiB only: the write of the new file stops short.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored around this call because its default action would end the test program.
    // With it ignored, writing past 4096 of the 17240 bytes fails with EFBIG instead.
    WithLimit(RLIMIT_FSIZE, 4096, SaveSystemData);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(m_log, std::vector<std::string>{WriteError(EFBIG)});
    // The old file can be intact only if the new content was written somewhere else first.
    EXPECT_EQ(ReadFile("VLT.ini"), old);
    EXPECT_TRUE(StrayFiles().empty());
}

// The same promise as for a short write, but the failure comes earlier, when the new file is to be
// opened. Saving was not turned off, so the reason is logged as EMFILE.
TEST_F(SystemDataTest, SaveThatCannotCreateItsFileChangesNothing) {
    const Bytes old = Image("vlt42d");
    WriteFile("VLT.ini", old);
    // No file descriptor left for the new file.
    WithLimit(RLIMIT_NOFILE, 0, SaveSystemData);

    EXPECT_EQ(m_log, std::vector<std::string>{WriteError(EMFILE)}) << "the player is told";
    EXPECT_EQ(ReadFile("VLT.ini"), old);
    EXPECT_TRUE(StrayFiles().empty());
}

// A read-only folder does not stop a good file from loading and does not turn saving off: each
// save is tried and reports its own EACCES. The early notice also has to reach standard error, so
// the echo is turned on for that one load.
TEST_F(SystemDataTest, ADataFolderThatCannotBeWrittenIsSaidAtTheStartAndAtEverySave) {
    WriteFile("VLT.ini", Image("vlt42d"));
    const std::string folder = fs::current_path().string();
    {
        const testing_support::ReadOnlyFolder readOnly(".");
        CErrorLog::SetEcho(true);
        // Capturing begins before the load and ends right after it, so err holds that call's
        // output alone.
        testing::internal::CaptureStderr();
        LoadSystemData();
        const std::string err = testing::internal::GetCapturedStderr();
        CErrorLog::SetEcho(false);
        const std::string said = "the data folder " + folder +
                                 " cannot be written (Permission denied): nothing of this run will be saved";
        EXPECT_EQ(m_log, std::vector<std::string>{said}) << "said once, before play";
        EXPECT_EQ(err, said + "\n") << "on standard error";
        EXPECT_EQ(vlt::mSystemData.mMusicBits, 0x00ABCDEFu) << "the file still loads";
        m_log.clear();
        SaveSystemData();
        EXPECT_EQ(m_log, std::vector<std::string>{WriteError(EACCES)});
    }
    m_log.clear();
    LoadSystemData();
    EXPECT_TRUE(m_log.empty()) << "a folder that can be written is not mentioned";
}

// Saving must replace the file behind the link and not the link itself, and must keep that file's
// permissions. The new file is made in the folder of the target.
TEST_F(SystemDataTest, ALinkedFileIsSavedThroughItsLinkWhichStays) {
    fs::create_directories("synced");
    WriteFile("synced/VLT.ini", Image("vlt42d"));
    fs::permissions("synced/VLT.ini", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("synced/VLT.ini", "VLT.ini");
    LoadSystemData();
    EXPECT_EQ(vlt::mSystemData.mMusicBits, 0x00ABCDEFu);
    vlt::mSystemData.mEndingBits = 5;
    SaveSystemData();
    EXPECT_TRUE(m_log.empty()) << m_log.front();
    ASSERT_TRUE(fs::is_symlink("VLT.ini")) << "the link stays";
    EXPECT_EQ(fs::read_symlink("VLT.ini"), "synced/VLT.ini");
    EXPECT_EQ(U32At(ReadFile("synced/VLT.ini"), 24), 5u) << "the file it leads to is saved";
    EXPECT_EQ(fs::status("synced/VLT.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // One entry, VLT.ini itself, so no temporary file was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("synced"), fs::directory_iterator()), 1);

    // Where the file it leads to cannot be written, the link and that file are kept and the save is said.
    const Bytes saved = ReadFile("synced/VLT.ini");
    vlt::mSystemData.mEndingBits = 6;
    {
        // The file keeps its own write permission and only its folder is closed, so the save fails
        // because it cannot create or rename anything there.
        const testing_support::ReadOnlyFolder readOnly("synced");
        SaveSystemData();
    }
    // The message names the folder the link leads to, since that is where the player has to look.
    EXPECT_EQ(m_log, std::vector<std::string>{"system data write error: VLT.ini cannot be saved in " +
                                              fs::canonical("synced").string() + ": Permission denied"});
    EXPECT_TRUE(fs::is_symlink("VLT.ini"));
    EXPECT_EQ(ReadFile("synced/VLT.ini"), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator("synced"), fs::directory_iterator()), 1);
}

// A link to nothing counts as a missing file for the load. The save does not create the missing
// folder; it reports where the link points and leaves the link alone.
TEST_F(SystemDataTest, ASaveThroughALinkThatLeadsNowhereNamesTheFolderItLeadsTo) {
    fs::create_symlink("gone/VLT.ini", "VLT.ini");
    LoadSystemData();
    EXPECT_TRUE(m_log.empty()) << "a file that is not there is not said";
    SaveSystemData();
    EXPECT_EQ(m_log, std::vector<std::string>{"system data write error: VLT.ini cannot be saved in " +
                                              (fs::current_path() / "gone").string() +
                                              ": No such file or directory"});
    EXPECT_TRUE(fs::is_symlink("VLT.ini"));
    EXPECT_FALSE(fs::exists("gone"));
}

// Between 17220 and 17240 bytes the settings and rankings are complete, so they are kept, but none
// of the attack bits are. At 17224 bytes word 0 is whole and holds 0x11, and it still reads as 0.
TEST_F(SystemDataTest, AFileCutInsideItsAttackBitsKeepsWhatComesBeforeAndIsKeptAsItWas) {
    for (const size_t size : {17221u, 17224u, 17239u}) {
        SCOPED_TRACE(size);
        const Bytes cut = Image("vlt42d", size);
        WriteFile("VLT.ini", cut);
        m_log.clear();
        // Filled beforehand, so the zero checked below must have been written by the load.
        vlt::mAttackBits.mWord[0] = 0xFFFFFFFF;
        LoadSystemData();
        EXPECT_EQ(m_log,
                  (std::vector<std::string>{
                      "VLT.ini is damaged: " + std::to_string(size) +
                          " bytes, its attack records cut short; its settings and rankings are kept, its "
                          "attack records start again",
                      "読めない VLT.ini を VLT.ini.bad として残した"}));
        EXPECT_EQ(vlt::mSystemData.mMusicBits, 0x00ABCDEFu) << "what comes before the attack bits stays";
        EXPECT_EQ(vlt::mAttackBits.mWord[0], 0u) << "no attack bit is taken from a cut file";
        EXPECT_EQ(ReadFile("VLT.ini.bad"), cut) << "kept whole";
        EXPECT_FALSE(fs::exists("VLT.ini"));
        SaveSystemData();
        const Bytes saved = ReadFile("VLT.ini");
        ASSERT_EQ(saved.size(), 17240u);
        EXPECT_EQ(U32At(saved, 20), 0x00ABCDEFu);
        // The saved file is whole again, with empty attack words; the cut ones survive in the
        // backup.
        EXPECT_EQ(U32At(saved, 17220), 0u);
        fs::remove("VLT.ini.bad");
    }

    // One that cannot be moved aside is not written over, so that the attack bits in it are not lost.
    const Bytes cut = Image("vlt42d", 17230);
    WriteFile("VLT.ini", cut);
    m_log.clear();
    {
        const testing_support::ReadOnlyFolder readOnly(".");
        LoadSystemData();
    }
    // The notice about the folder, the damage line, and the line saying that VLT.ini cannot be
    // moved and that nothing is saved this time.
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_EQ(m_log[2], "VLT.ini を移せない: 今回は設定とランキングを保存しない");
    EXPECT_EQ(vlt::mSystemData.mMusicBits, 0x00ABCDEFu);
    SaveSystemData();
    EXPECT_EQ(ReadFile("VLT.ini"), cut);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

// With a link the damaged file is renamed next to the real file, numbered by what is already in
// that folder, and the link is left dangling until the next save creates a new file at its target.
TEST_F(SystemDataTest, ADamagedFileBehindALinkIsMovedAsideInItsOwnFolderAndTheLinkStays) {
    const struct {
        const char* name;
        Bytes damaged;
        std::string said; // the line before the one that says where it went
        uint32_t musicBits;
    } cases[] = {
        {"short", Image("vlt42d", 17000), "system data read error", MUSIC_BITS_DEFAULT},
        {"cut inside its attack bits", Image("vlt42d", 17230),
         "VLT.ini is damaged: 17230 bytes, its attack records cut short; its settings and rankings are kept, "
         "its attack records start again",
         0x00ABCDEFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("synced");
        // Removes the link and not what it leads to, which went with the folder on the line
        // before.
        fs::remove_all("VLT.ini");
        fs::create_directories("synced");
        const Bytes earlier = {'o', 'l', 'd'};
        WriteFile("synced/VLT.ini.bad", earlier);
        WriteFile("synced/VLT.ini", c.damaged);
        fs::create_symlink("synced/VLT.ini", "VLT.ini");
        // Resolved before the load: afterwards the file has been moved away and canonical would
        // throw.
        const std::string target = fs::canonical("synced/VLT.ini").string();
        m_log.clear();
        LoadSystemData();
        EXPECT_EQ(m_log,
                  (std::vector<std::string>{c.said, "読めない VLT.ini (" + target + " へのリンク) を " +
                                                        target + ".bad-1 として残した"}));
        EXPECT_EQ(vlt::mSystemData.mMusicBits, c.musicBits);
        EXPECT_EQ(ReadFile("synced/VLT.ini.bad-1"), c.damaged);
        EXPECT_EQ(ReadFile("synced/VLT.ini.bad"), earlier) << "never over an earlier one";
        ASSERT_TRUE(fs::is_symlink("VLT.ini")) << "the link stays";

        SaveSystemData();
        EXPECT_TRUE(fs::is_symlink("VLT.ini"));
        EXPECT_EQ(fs::read_symlink("VLT.ini"), "synced/VLT.ini");
        const Bytes saved = ReadFile("synced/VLT.ini");
        ASSERT_EQ(saved.size(), 17240u) << "the link leads to the new file";
        EXPECT_EQ(U32At(saved, 20), c.musicBits);
        // Still the two lines from the load, so the save had nothing to report.
        EXPECT_EQ(m_log.size(), 2u);
        EXPECT_EQ(StrayFiles(), std::vector<std::string>{"synced"});
    }
}

// The load tries both folders in advance, so the player hears before play that replays or
// screenshots would be lost. The reason in brackets tells a lack of permission from a file
// standing in the folder's place.
TEST_F(SystemDataTest, AReplayOrScreenshotFolderThatCannotBeWrittenIsSaidAtTheStart) {
    const std::string here = fs::current_path().string();
    const struct {
        const char* name;
        const char* readOnly; // a folder made read-only, or none
        bool snapIsAFile;
        std::vector<std::string> said;
    } cases[] = {
        {"both can be written", nullptr, false, {}},
        {"replays",
         "replay",
         false,
         {"the replay folder " + here +
          "/replay cannot be written (Permission denied): no replay will be saved"}},
        {"screenshots",
         "SNAP",
         false,
         {"the screenshot folder " + here +
          "/SNAP cannot be written (Permission denied): no screenshot will be saved"}},
        {"screenshots, a file in the folder's place",
         nullptr,
         true,
         {"the screenshot folder " + here +
          "/SNAP cannot be written (Not a directory): no screenshot will be "
          "saved"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left SNAP as a folder or as a plain file; remove_all takes
        // either.
        fs::remove_all("SNAP");
        fs::create_directories("replay/demo");
        if (c.snapIsAFile) {
            WriteFile("SNAP", {1});
        } else {
            fs::create_directory("SNAP");
        }
        m_log.clear();
        {
            // Held by pointer because some cases close no folder. It is released at the end of
            // this block, before the next case deletes and rebuilds the folders.
            std::unique_ptr<testing_support::ReadOnlyFolder> readOnly;
            if (c.readOnly != nullptr) {
                readOnly = std::make_unique<testing_support::ReadOnlyFolder>(c.readOnly);
            }
            LoadSystemData();
        }
        EXPECT_EQ(m_log, c.said);
    }
    // A screenshot folder that is not there yet is made when a shot is taken: nothing to say.
    fs::remove_all("SNAP");
    m_log.clear();
    LoadSystemData();
    EXPECT_TRUE(m_log.empty());
}

// The player's files for a run as the player: the test's folder may be entered by the player, and "home"
// is the player's own data folder.
class SystemDataPlayerTest : public SystemDataTest {
protected:
    // The base class has to run first, as it creates and enters the folder changed here. mkdtemp
    // makes a folder that only its owner may enter, so it is opened for others to read and pass
    // through, but not to write.
    void SetUp() override {
        SystemDataTest::SetUp();
        fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories("home");
        testing_support::GiveToPlayer("home");
    }
    // Loads and saves as the player, who has changed the ending bits in between. Exit code 3: the file did
    // not load.
    testing_support::PlayerRun LoadAndSave() {
        // The changes to the globals are made in the player's run, so the test judges it by the
        // exit code, the returned log and the files on disk.
        return testing_support::RunAsPlayer(m_dir / "home", [] {
            LoadSystemData();
            // The marked value from Image; the defaults have a different one, so this tells a real
            // load from a fallback.
            if (vlt::mSystemData.mMusicBits != 0x00ABCDEFu) {
                ::_exit(3);
            }
            vlt::mSystemData.mEndingBits = 5;
            SaveSystemData();
        });
    }
};

// Replacing a file by renaming needs write access to the folder and not to the file, so a save
// could swap out a file the player may not write. The load must notice this, say it once, and turn
// saving off. The expected line says that VLT.ini cannot be written to and that settings and
// rankings are not saved this time.
TEST_F(SystemDataPlayerTest, AFileThePlayerMayNotWriteIsReadAndNeverReplaced) {
    const std::string kept = "VLT.ini に書き込めない (Permission denied): 今回は設定とランキングを保存しない";
    const struct {
        const char* name;
        const char* saved;      // the file a save writes, from the test's folder
        const char* linkTarget; // what home/VLT.ini leads to, or none
        bool ownedByPlayer;     // else another user's (the test's own)
        fs::perms mode;
        bool replaced;
    } cases[] = {
        {"the player's own, read-only", "home/VLT.ini", nullptr, true, fs::perms::owner_read, false},
        {"a link to another user's read-only file in a folder the player writes", "shared/VLT.ini",
         "../shared/VLT.ini", false, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         false},
        {"a link to the player's own file", "shared/VLT.ini", "../shared/VLT.ini", true,
         fs::perms::owner_read | fs::perms::owner_write, true},
        {"the player's own", "home/VLT.ini", nullptr, true, fs::perms::owner_read | fs::perms::owner_write,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("shared");
        fs::remove_all("home/VLT.ini");
        fs::create_directories("shared");
        // The player may write in this folder in every case, so only the file's own mode and owner
        // decide whether it is replaced.
        testing_support::GiveToPlayer("shared");
        const Bytes old = Image("vlt42d");
        WriteFile(c.saved, old);
        if (c.ownedByPlayer) {
            testing_support::GiveToPlayer(c.saved);
        }
        // Set after the file has been written and handed over, since a read-only mode would get in
        // the way of those steps.
        fs::permissions(c.saved, c.mode);
        if (c.linkTarget != nullptr) {
            fs::create_symlink(c.linkTarget, "home/VLT.ini");
            testing_support::GiveToPlayer("home/VLT.ini");
        }
        struct stat before {};
        // Taken once the owner and mode are final, so any difference later comes from the player's
        // run.
        ASSERT_EQ(::stat(c.saved, &before), 0);

        const testing_support::PlayerRun run = LoadAndSave();
        ASSERT_EQ(run.exitCode, 0) << "the file loads all the same";
        if (c.linkTarget != nullptr) {
            ASSERT_TRUE(fs::is_symlink("home/VLT.ini")) << "the link stays";
            EXPECT_EQ(fs::read_symlink("home/VLT.ini"), c.linkTarget);
        }
        struct stat after {};
        ASSERT_EQ(::stat(c.saved, &after), 0);
        // Applies to both outcomes: a file that is replaced must keep its permissions too.
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (c.replaced) {
            EXPECT_TRUE(run.log.empty()) << run.log.front();
            // Offset 24 holds the ending bits, which LoadAndSave set to 5.
            EXPECT_EQ(U32At(ReadFile(c.saved), 24), 5u);
        } else {
            EXPECT_EQ(run.log, std::vector<std::string>{kept}) << "said once, at the start";
            EXPECT_EQ(ReadFile(c.saved), old);
            // The same inode shows that the file was left in place. It is compared in this branch
            // only, since a replaced file may well have a new one.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file, not a copy";
            EXPECT_EQ(after.st_uid, before.st_uid) << "nor its owner";
        }
        // Where a link is used, shared holds its target and nothing more; otherwise it stays
        // empty. A larger number would mean a temporary file left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()),
                  c.linkTarget != nullptr ? 1 : 0);
    }
}

} // namespace
