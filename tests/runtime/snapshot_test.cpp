/*
 * Saves the 640 by 480 display as bitmap files in a scratch directory and checks their bytes,
 * their names and what is left behind after success or failure. The fixture adds that directory to
 * DisplayFixture, whose surfaces, backend clock and log the tests drive. Tests paint pixels or
 * palette entries, call SnapShot with a name or null and a source selector, then inspect the
 * results through ReadFile, Names and Field.
 */
#include "runtime/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/timer.h"
#include "runtime/unfinished_saves.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/read_only_folder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so comparisons with expected
// contents fail.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lists one level, subfolders included. Directory order is unspecified, so the names are sorted to
// compare with a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Reads a little-endian number from its highest byte down. Bytes 36 B4 04 00 (hex) build up as 0,
// 4, 4B4, 4B436, which is 308278. A field beyond the end of the file throws through at().
uint32_t Field(const std::vector<uint8_t>& f, size_t offset, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = v << 8 | f.at(offset + static_cast<size_t>(i));
    }
    return v;
}

// Runs each test in a fresh working directory, as the game runs in its data directory.
class SnapShotTest : public DisplayFixture {
protected:
    void SetUp() override {
        // The base sets up first and tears down last, so the display exists for as long as the
        // scratch directory does.
        DisplayFixture::SetUp();
        m_oldDir = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "snapshot_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::current_path(m_dir);
    }
    void TearDown() override {
        fs::current_path(m_oldDir);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        DisplayFixture::TearDown();
    }
    // Changes one colour by copying all 256 entries and setting them again, so the others keep
    // their values.
    void SetPaletteEntry(int i, uint8_t r, uint8_t g, uint8_t b) {
        PALETTEENTRY palette[256];
        std::copy(draw.GetPalette(), draw.GetPalette() + 256, palette);
        palette[i] = PALETTEENTRY{r, g, b, 0};
        draw.SetPalette(palette);
    }

private:
    fs::path m_oldDir, m_dir;
};

// Offset of the first pixel: 14 bytes of file header, 40 of info header and 256 palette entries of
// 4 bytes. With 640 * 480 pixels of one byte each, the file comes to 308278 bytes.
constexpr size_t kPixels = 1078;

TEST_F(SnapShotTest, WritesThe8BitBitmapBottomUp) {
    SetPaletteEntry(5, 10, 20, 30);
    draw.SetBrightness(128); // the file takes the palette without the brightness
    Back().Row(0)[0] = 77;
    Back().Row(1)[0] = 99;
    Back().Row(479)[639] = 88;
    ASSERT_EQ(SnapShot("shot.bmp", 0), 0);
    // The SNAP folder appears even when the shot has a name of its own.
    EXPECT_EQ(Names("."), (std::vector<std::string>{"SNAP", "shot.bmp"})) << "nothing left beside it";
    const std::vector<uint8_t> f = ReadFile("shot.bmp");
    ASSERT_EQ(f.size(), 308278u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    struct HeaderField {
        size_t offset;
        int size;
        uint32_t value;
    };
    // The positive height, 480 at offset 22, is what tells a reader that the rows run bottom-up.
    // Zero colours used, at offset 46, means the full 256 for an 8-bit image.
    const HeaderField fields[] = {
        {2, 4, 308278}, {6, 2, 0},    {8, 2, 0},  {10, 4, 1078}, {14, 4, 40},
        {18, 4, 640},   {22, 4, 480}, {26, 2, 1}, {28, 2, 8},    {30, 4, 0},
        {34, 4, 0},     {38, 4, 0},   {42, 4, 0}, {46, 4, 0},    {50, 4, 0},
    };
    for (const HeaderField& h : fields) {
        EXPECT_EQ(Field(f, h.offset, h.size), h.value) << "offset " << h.offset;
    }
    // The palette starts at byte 54, so entry 5 is at 74. Bitmaps store blue, green, red and a
    // zero, which turns 10, 20, 30 around.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54 + 4 * 5, f.begin() + 54 + 4 * 6),
              (std::vector<uint8_t>{30, 20, 10, 0}));
    EXPECT_EQ(f[kPixels + 479 * 640], 77) << "top-left pixel opens the last row";
    EXPECT_EQ(f[kPixels + 478 * 640], 99) << "rows read at the lock's pitch";
    EXPECT_EQ(f[kPixels + 639], 88) << "bottom-right pixel ends the first row";
}

TEST_F(SnapShotTest, ARealImageReaderAcceptsTheFile) {
    if (!fs::exists("/usr/bin/identify")) {
        GTEST_SKIP() << "identify is not installed";
    }
    SetPaletteEntry(77, 200, 100, 50);
    Back().Row(0)[0] = 77;
    ASSERT_EQ(SnapShot("shot.bmp", 0), 0);
    // Error output is merged into the text, so a failing run shows its reason. The pixel asked for
    // is the top-left one, which tests row order and colour order together.
    std::FILE* p = popen("/usr/bin/identify -format '%w %h %m %[pixel:p{0,0}]' shot.bmp 2>&1", "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) {
        out += buffer;
    }
    EXPECT_EQ(pclose(p), 0) << out;
    // Searching backwards from position 0 can match only at the start, so text after BMP is
    // allowed.
    EXPECT_EQ(out.rfind("640 480 BMP", 0), 0u) << out;
    EXPECT_NE(out.find("200,100,50"), std::string::npos) << out;
}

TEST_F(SnapShotTest, AutomaticNameInTheSnapFolder) {
    // The name is worked out before the call, which relies on the clock standing still until
    // Advance moves it.
    const std::string expected = "SNAP/VLT" + std::to_string(timeGetTime()) + ".bmp";
    ASSERT_EQ(SnapShot(nullptr, 0), 0);
    EXPECT_TRUE(fs::is_directory("SNAP"));
    EXPECT_EQ(fs::file_size(expected), 308278u);
    EXPECT_TRUE(IsSavedSnapShotName(fs::path(expected).filename().string()))
        << "an unfinished one is cleaned up at the next start";
    // A later time gives a different name, hence two files in the end.
    backend.Advance(5000);
    ASSERT_EQ(SnapShot(nullptr, 0), 0) << "an existing folder is fine";
    EXPECT_EQ(std::distance(fs::directory_iterator("SNAP"), fs::directory_iterator()), 2);
}

TEST_F(SnapShotTest, AnAutomaticNameThatIsTakenMovesOnToTheNextFreeOne) {
    fs::create_directory("SNAP");
    const uint32_t now = timeGetTime();
    const auto name = [now](int n) {
        return "SNAP/VLT" + std::to_string(now + static_cast<uint32_t>(n)) + ".bmp";
    };
    const std::vector<uint8_t> mine{'m', 'i', 'n', 'e'};
    // Offsets 0, 1 and 3 are taken, so the first shot lands on 2. The second finds 0 to 3 occupied
    // and lands on 4, making five files.
    for (int n : {0, 1, 3}) {
        std::ofstream(name(n), std::ios::binary).write(reinterpret_cast<const char*>(mine.data()), 4);
    }
    ASSERT_EQ(SnapShot(nullptr, 0), 0);
    EXPECT_EQ(fs::file_size(name(2)), 308278u) << "the first free name";
    ASSERT_EQ(SnapShot(nullptr, 0), 0) << "a second shot in the same millisecond";
    EXPECT_EQ(fs::file_size(name(4)), 308278u);
    for (int n : {0, 1, 3}) {
        EXPECT_EQ(ReadFile(name(n)), mine) << "never replaced: " << name(n);
    }
    EXPECT_EQ(Names("SNAP").size(), 5u) << "nothing else left";
    EXPECT_TRUE(log.empty());
}

TEST_F(SnapShotTest, NoFileBesideTheShotIsWrittenOverOrRemoved) {
    const std::vector<uint8_t> mine{'m', 'i', 'n', 'e'};
    // Names that a temporary file for these shots might plausibly use; their contents must survive
    // both a successful and a failed save.
    for (const char* name : {"shot.bmp.tmp", "shot.bmp.tmp-abc123", "old.bmp.tmp"}) {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(mine.data()), 4);
    }
    ASSERT_EQ(SnapShot("shot.bmp", 0), 0);
    uint8_t* bits = nullptr;
    int pitch = 0;
    // Holding the lock here makes SnapShot's own lock fail, which forces the error path.
    ASSERT_EQ(Back().Lock(nullptr, &bits, &pitch, 0), DD_OK);
    EXPECT_EQ(SnapShot("old.bmp", 0), -1); // a failed one
    Back().Unlock();
    EXPECT_EQ(ReadFile("shot.bmp").size(), 308278u);
    for (const char* name : {"shot.bmp.tmp", "shot.bmp.tmp-abc123", "old.bmp.tmp"}) {
        EXPECT_EQ(ReadFile(name), mine) << name;
    }
}

TEST_F(SnapShotTest, TakesTheCapturedPictureOnRequest) {
    draw.GetCaptureSurface()->ColorFill(nullptr, 42);
    Back().ColorFill(nullptr, 7);
    ASSERT_EQ(SnapShot("captured.bmp", 1), 0);
    ASSERT_EQ(SnapShot("drawn.bmp", 0), 0);
    // Both surfaces are filled with one value, so any pixel tells them apart; offset 1000 is
    // column 360 of the second stored row.
    EXPECT_EQ(ReadFile("captured.bmp").at(kPixels + 1000), 42);
    EXPECT_EQ(ReadFile("drawn.bmp").at(kPixels + 1000), 7);
}

TEST_F(SnapShotTest, FailuresReturnMinusOneAndKeepAnOlderFile) {
    EXPECT_EQ(SnapShot("no_such_folder/shot.bmp", 0), -1);
    ASSERT_EQ(log.size(), 1u);
    // The message gives the folder as an absolute path even though the folder does not exist.
    EXPECT_EQ(log[0], "ファイルが開けない: no_such_folder/shot.bmp cannot be saved in " +
                          (fs::current_path() / "no_such_folder").string() + ": No such file or directory");

    // A screenshot folder that cannot be written: the automatic name, the folder and the reason are said.
    fs::create_directory("SNAP");
    {
        const testing_support::ReadOnlyFolder readOnly("SNAP");
        log.clear();
        const std::string name = "SNAP/VLT" + std::to_string(timeGetTime()) + ".bmp";
        EXPECT_EQ(SnapShot(nullptr, 0), -1);
        // Exactly one message is expected: a refused write ends the attempt and is not treated as
        // a taken name to step past.
        EXPECT_EQ(log, std::vector<std::string>{"ファイルが開けない: " + name + " cannot be saved in " +
                                                fs::canonical("SNAP").string() + ": Permission denied"});
    }
    EXPECT_TRUE(fs::is_empty("SNAP"));

    { std::ofstream("old.bmp") << "old"; }
    uint8_t* bits = nullptr;
    int pitch = 0;
    // The lock fails before the existing file is touched, so its old contents stay and no partial
    // file appears beside it.
    ASSERT_EQ(Back().Lock(nullptr, &bits, &pitch, 0), DD_OK);
    log.clear();
    EXPECT_EQ(SnapShot("old.bmp", 0), -1);
    Back().Unlock();
    EXPECT_TRUE(Logged("SnapShot サーフェスのロックに失敗"));
    EXPECT_EQ(ReadFile("old.bmp"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(Names("."), (std::vector<std::string>{"SNAP", "old.bmp"}));

    // Having no display object is reported like a failed lock: -1, the same message and no file.
    // The pointer is put back straight after the call.
    m_lpDraw = nullptr;
    log.clear();
    EXPECT_EQ(SnapShot("none.bmp", 0), -1);
    m_lpDraw = &draw;
    EXPECT_TRUE(Logged("SnapShot サーフェスのロックに失敗"));
    EXPECT_FALSE(fs::exists("none.bmp"));
}

} // namespace
