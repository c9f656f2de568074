/*
 * Builds small archives in memory, writes them to the work directory and reads them back through
 * ReadPackedData and ReadPackedToSurface. An entry goes through PackStream, Entry and
 * TinyArchive::Add, whose returned offset is what the readers take. The tests cover flat and
 * row-wise destinations, surfaces, and the ways an entry can fail together with the log lines
 * expected. Memory that ReadPackedData allocates itself is given back with FreePackedData.
 */
#include "runtime/archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/lzss.h"
#include "tests/support/work_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testing_support::LogCapture;

void PutBigEndian32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back(static_cast<uint8_t>(v >> shift));
    }
}

Bytes PackStream(const Bytes& data) {
    auto codec = std::make_unique<Lzss>();
    // Data that does not compress grows, so the buffer allows an extra eighth and 16 bytes before
    // it is cut to the encoded length.
    Bytes out(data.size() * 9 / 8 + 16);
    int n = codec->Encode(out.data(), out.size(), data.data(), data.size());
    out.resize(static_cast<size_t>(n));
    return out;
}

// One entry as the archives hold it, with leading bytes that are not zeros (nobody reads them).
Bytes Entry(uint8_t type, const Bytes& data, uint32_t explicitSize = 0) {
    Bytes stream = PackStream(data);
    // Layout: type byte, unpacked size for explicit entries only, complemented length, four
    // leading bytes, stream. Numbers are stored high byte first.
    Bytes e = {type};
    if (type == PACKED_EXPLICIT) {
        // An explicitSize of 0 means the true size; any other value lets a test store a wrong one.
        PutBigEndian32(e, explicitSize ? explicitSize : static_cast<uint32_t>(data.size()));
    }
    // The length counts the four leading bytes too and is stored with all bits inverted.
    PutBigEndian32(e, ~static_cast<uint32_t>(stream.size() + 4));
    e.insert(e.end(), {0xA1, 0xB2, 0xC3, 0xD4});
    e.insert(e.end(), stream.begin(), stream.end());
    return e;
}

// An archive file: the header, then entries one after another.
struct TinyArchive {
    Bytes file = Bytes(ARCHIVE_HEADER_SIZE, 'h');
    uint32_t Add(const Bytes& entry) {
        // Taken before the bytes are appended, so it is the offset of this entry from the start of
        // the file.
        auto offset = static_cast<uint32_t>(file.size());
        file.insert(file.end(), entry.begin(), entry.end());
        return offset;
    }
};

Bytes Picture() {
    Bytes p(PACKED_PICTURE_SIZE);
    for (size_t i = 0; i < p.size(); ++i) {
        size_t x = i % 640, y = i / 640;
        // The last column is 200 brighter, so a row that is shifted or cut by one byte does not
        // compare equal.
        p[i] = static_cast<uint8_t>((x / 16 + y / 8) % 7 + (x == 639 ? 200 : 0));
    }
    return p;
}

Bytes Sequence(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        // The second term makes each run of 256 bytes differ from the one before: byte 0 is 0 and
        // byte 256 is 1.
        b[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    return b;
}

class ArchiveTest : public testing_support::WorkDirTest {};

TEST_F(ArchiveTest, PictureIntoAWiderBufferLeavesTheRowEndsAlone) {
    Bytes picture = Picture();
    TinyArchive a;
    // Pushes the picture away from the first entry, so that its offset matters.
    a.Add(Entry(PACKED_PALETTE, Sequence(1024)));
    uint32_t at = a.Add(Entry(PACKED_PICTURE, picture));
    WriteFile(ArchiveFileName(ARC_PORTRAIT), a.file);

    // The filler makes any write into the 8 spare bytes at the end of a row visible.
    Bytes field(648 * 480, 0xCC);
    uint32_t size = 0;
    EXPECT_EQ(ReadPackedData(at, field.data(), 640, 648, ARC_PORTRAIT, field.size(), &size), field.data());
    // The size reported is that of the unpacked data, without the gaps between rows.
    EXPECT_EQ(size, PACKED_PICTURE_SIZE);
    for (size_t y = 0; y < 480; ++y) {
        ASSERT_TRUE(
            std::equal(picture.begin() + y * 640, picture.begin() + (y + 1) * 640, field.begin() + y * 648))
            << "row " << y;
        for (size_t x = 640; x < 648; ++x) {
            ASSERT_EQ(field[y * 648 + x], 0xCC) << "row " << y << " byte " << x;
        }
    }

    // Without a destination the reader allocates one, and a row width of 0 means no rows, just
    // consecutive bytes.
    uint8_t* flat = ReadPackedData(at, nullptr, 0, 0, ARC_PORTRAIT);
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), flat));
    FreePackedData(flat);
}

TEST_F(ArchiveTest, PaletteAndExplicitSizes) {
    Bytes palette = Sequence(1024);
    Bytes block = Sequence(37);
    TinyArchive a;
    uint32_t atPalette = a.Add(Entry(PACKED_PALETTE, palette));
    uint32_t atBlock = a.Add(Entry(PACKED_EXPLICIT, block));
    // An empty entry is a success: the pointer is not null and the size is 0.
    uint32_t atEmpty = a.Add(Entry(PACKED_EXPLICIT, {}));
    WriteFile(ArchiveFileName(ARC_SYSTEM), a.file);

    struct Case {
        const char* name;
        uint32_t offset;
        const Bytes& expect;
    };
    const Bytes none;
    const Case cases[] = {
        {"palette", atPalette, palette}, {"explicit", atBlock, block}, {"empty", atEmpty, none}};
    for (const auto& c : cases) {
        uint32_t size = 99;
        uint8_t* data = ReadPackedData(c.offset, nullptr, 0, 0, ARC_SYSTEM, 0, &size);
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(size, c.expect.size()) << c.name;
        EXPECT_TRUE(std::equal(c.expect.begin(), c.expect.end(), data)) << c.name;
        FreePackedData(data);
    }

    // Into a new buffer as rows: the buffer spans the rows, its gaps zeros.
    uint8_t* rows = ReadPackedData(atBlock, nullptr, 8, 10, ARC_SYSTEM);
    ASSERT_NE(rows, nullptr);
    // 37 bytes in rows of 8 are four full rows and 5 bytes, so the span is 4 x 10 + 5 = 45.
    Bytes expect(UnpackedExtent(37, 8, 10), 0);
    ASSERT_EQ(expect.size(), 4u * 10 + 5);
    for (size_t i = 0; i < block.size(); ++i) {
        // Byte 9, for example, is row 1, column 1 and lands at 11.
        expect[i / 8 * 10 + i % 8] = block[i];
    }
    EXPECT_TRUE(std::equal(expect.begin(), expect.end(), rows));
    FreePackedData(rows);
}

TEST_F(ArchiveTest, IntoASurface) {
    Bytes picture = Picture();
    TinyArchive a;
    uint32_t at = a.Add(Entry(PACKED_PICTURE, picture));
    WriteFile(ArchiveFileName(ARC_GRAPHIC), a.file);

    CSurface screen(640, 480);
    EXPECT_EQ(ReadPackedToSurface(at, &screen, ARC_GRAPHIC), DD_OK);
    EXPECT_FALSE(screen.IsLocked());
    for (int y = 0; y < 480; ++y) {
        ASSERT_TRUE(std::equal(picture.begin() + y * 640, picture.begin() + (y + 1) * 640, screen.Row(y)))
            << y;
        // Rows of the surface are longer than 640 bytes, so this byte belongs to the row but not
        // to the picture.
        ASSERT_EQ(screen.Row(y)[640], 0) << "pitch padding written in row " << y;
    }

    LogCapture log;
    // Half the width needed: the read is refused before anything is written, and the lock is
    // released again.
    CSurface small(320, 480);
    EXPECT_EQ(ReadPackedToSurface(at, &small, ARC_GRAPHIC), DDERR_GENERIC);
    EXPECT_FALSE(small.IsLocked());
    EXPECT_EQ(small.Row(0)[0], 0);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"展開先の大きさが足りない", "データがない！"}));

    log.Clear();
    // Wide enough but one row short.
    CSurface short640(640, 479);
    EXPECT_EQ(ReadPackedToSurface(at, &short640, ARC_GRAPHIC), DDERR_GENERIC);

    // Drops the lines of the refused read above, so that the busy surface can be shown to log
    // nothing.
    log.Clear();
    uint8_t* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(screen.Lock(nullptr, &bits, &pitch, DDLOCK_WAIT), DD_OK);
    EXPECT_EQ(ReadPackedToSurface(at, &screen, ARC_GRAPHIC), DDERR_SURFACEBUSY);
    EXPECT_TRUE(log.Messages().empty());
    screen.Unlock();

    EXPECT_EQ(ReadPackedToSurface(at, nullptr, ARC_GRAPHIC), DDERR_INVALIDPARAMS);
}

// A plane whose entry holds only the rows its readers use: an explicit size shorter than a picture fills
// those rows (the last one may be partial) and leaves the rest of the surface as it was; one longer than
// the surface is refused.
TEST_F(ArchiveTest, ExplicitRowsIntoASurface) {
    // Three full rows and 10 bytes of a fourth.
    const Bytes rows = Sequence(3 * 640 + 10);
    TinyArchive a;
    const uint32_t atRows = a.Add(Entry(PACKED_EXPLICIT, rows));
    // One row more than the surface has. Its bytes are 3 while the surface starts with 0, so a
    // partial write would show.
    const uint32_t atTooLong = a.Add(Entry(PACKED_EXPLICIT, Bytes(PACKED_PICTURE_SIZE + 640, 3)));
    WriteFile(ArchiveFileName(ARC_GRAPHIC), a.file);

    CSurface screen(640, 480);
    screen.ColorFill(nullptr, 0x5A);
    EXPECT_EQ(ReadPackedToSurface(atRows, &screen, ARC_GRAPHIC), DD_OK);
    // Row 3 changes over to the old fill after 10 bytes, and row 4 is untouched.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 640; ++x) {
            const size_t i = static_cast<size_t>(y * 640 + x);
            ASSERT_EQ(screen.Row(y)[x], i < rows.size() ? rows[i] : 0x5A) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.Row(479)[639], 0x5A);

    LogCapture log;
    EXPECT_EQ(ReadPackedToSurface(atTooLong, &screen, ARC_GRAPHIC), DDERR_GENERIC);
    EXPECT_EQ(screen.Row(0)[0], rows[0]) << "a refused entry writes nothing";
    EXPECT_FALSE(screen.IsLocked());
}

// Every way an entry can fail, each with the log lines it gives.
TEST_F(ArchiveTest, FailuresAreLoggedAndGiveNull) {
    const Bytes data = Sequence(100);
    const Bytes good = Entry(PACKED_EXPLICIT, data);
    const uint32_t entryAt = ARCHIVE_HEADER_SIZE;
    auto archiveWith = [](const Bytes& entry) {
        TinyArchive a;
        a.Add(entry);
        return a.file;
    };
    // Replaces the stored length as it is, without inverting it: passing ~1000u makes the reader
    // see 1000, while passing 5 makes it see a number close to 2^32.
    auto withLength = [&](uint32_t storedLength) {
        Bytes e = good;
        for (int i = 0; i < 4; ++i) {
            // The length starts at byte 5, after the type and the explicit size.
            e[5 + i] = static_cast<uint8_t>(storedLength >> (24 - 8 * i));
        }
        return archiveWith(e);
    };
    Bytes truncatedFile = archiveWith(good);
    truncatedFile.pop_back();
    Bytes withType = good;
    withType[0] = 0x42;
    // Promises 100 bytes but its stream holds 50, so the fault appears only during unpacking,
    // which is why that case expects two log lines.
    Bytes shortStream = Entry(PACKED_EXPLICIT, Sequence(50), 100);
    // Refused for the promised size alone, although the stream is tiny.
    Bytes oversize = Entry(PACKED_EXPLICIT, Bytes(8, 0), PACKED_EXPLICIT_LIMIT + 1);

    const std::string notFound = "ファイルが見つからない！", seek = "ファイルシーク失敗",
                      bad = "データに異常", noData = "データがない！", tooSmall = "展開先の大きさが足りない";
    struct Case {
        const char* name;
        Bytes file; // written as graphic.vt
        int archive;
        uint32_t offset;
        int rowWidth, pitch;
        bool intoDest; // into a 128-byte buffer that claims destSize bytes
        size_t destSize;
        std::vector<std::string> logs;
    };
    // The order of the checks shows in the logs. An offset past the end fails as a seek, while one
    // exactly at the end passes the seek and fails on the entry. A cut header ends after 6 of its
    // 9 bytes, and a length of 3 cannot cover the four leading bytes. For the destinations, 100
    // bytes in rows of 10 with a pitch of 12 need 9 x 12 + 10 = 118, so 117 is refused.
    const Case cases[] = {
        {"missing file", archiveWith(good), ARC_MUSIC, entryAt, 0, 0, false, 0, {notFound}},
        {"archive index 5", archiveWith(good), 5, entryAt, 0, 0, false, 0, {"アーカイブ番号が不正"}},
        {"archive index -1", archiveWith(good), -1, entryAt, 0, 0, false, 0, {"アーカイブ番号が不正"}},
        {"offset past the end", archiveWith(good), ARC_GRAPHIC, 5000, 0, 0, false, 0, {seek}},
        {"file shorter than its header", Bytes(5, 'h'), ARC_GRAPHIC, 0, 0, 0, false, 0, {seek}},
        {"offset at the end",
         archiveWith(good),
         ARC_GRAPHIC,
         static_cast<uint32_t>(archiveWith(good).size()),
         0,
         0,
         false,
         0,
         {bad}},
        {"entry header cut",
         archiveWith(Bytes(good.begin(), good.begin() + 6)),
         ARC_GRAPHIC,
         entryAt,
         0,
         0,
         false,
         0,
         {bad}},
        {"last byte of the block missing", truncatedFile, ARC_GRAPHIC, entryAt, 0, 0, false, 0, {bad}},
        {"length past the end", withLength(~1000u), ARC_GRAPHIC, entryAt, 0, 0, false, 0, {bad}},
        {"length that wraps 32 bits", withLength(5), ARC_GRAPHIC, entryAt, 0, 0, false, 0, {bad}},
        {"length without the leading bytes", withLength(~3u), ARC_GRAPHIC, entryAt, 0, 0, false, 0, {bad}},
        {"stream ends early", archiveWith(shortStream), ARC_GRAPHIC, entryAt, 0, 0, false, 0, {bad, noData}},
        {"unknown type", archiveWith(withType), ARC_GRAPHIC, entryAt, 0, 0, false, 0, {"データの種類が不明"}},
        {"explicit size over the cap",
         archiveWith(oversize),
         ARC_GRAPHIC,
         entryAt,
         0,
         0,
         false,
         0,
         {"展開サイズが大きすぎる"}},
        {"dest one byte too small",
         archiveWith(good),
         ARC_GRAPHIC,
         entryAt,
         0,
         0,
         true,
         99,
         {tooSmall, noData}},
        {"dest rows too small",
         archiveWith(good),
         ARC_GRAPHIC,
         entryAt,
         10,
         12,
         true,
         117,
         {tooSmall, noData}},
        {"dest without a size", archiveWith(good), ARC_GRAPHIC, entryAt, 0, 0, true, 0, {tooSmall, noData}},
        {"pitch narrower than the row",
         archiveWith(good),
         ARC_GRAPHIC,
         entryAt,
         10,
         9,
         false,
         0,
         {tooSmall, noData}},
        {"negative row width", archiveWith(good), ARC_GRAPHIC, entryAt, -1, 0, false, 0, {tooSmall, noData}},
    };
    for (const auto& c : cases) {
        // The file is always graphic.vt, so the case that asks for the music archive finds no
        // file.
        WriteFile(ArchiveFileName(ARC_GRAPHIC), c.file);
        // The buffer is larger than the size claimed for it, so a write beyond the claim is caught
        // below without leaving the buffer.
        Bytes dest(128, 0xEE);
        LogCapture log;
        // The size must stay 77, because a failed read does not touch it.
        uint32_t size = 77;
        uint8_t* result = ReadPackedData(c.offset, c.intoDest ? dest.data() : nullptr, c.rowWidth, c.pitch,
                                         c.archive, c.destSize, &size);
        EXPECT_EQ(result, nullptr) << c.name;
        // Frees a block returned against expectation, so that a failing case does not leak as
        // well.
        if (result && !c.intoDest) {
            FreePackedData(result);
        }
        EXPECT_EQ(log.Messages(), c.logs) << c.name;
        EXPECT_EQ(size, 77u) << c.name;
        EXPECT_EQ(dest, Bytes(128, 0xEE)) << c.name << ": dest written";
    }

    // The same entry reads fine where it fits exactly.
    WriteFile(ArchiveFileName(ARC_GRAPHIC), archiveWith(good));
    // Exactly the 118 bytes that the rows span.
    Bytes dest(118, 0xEE);
    EXPECT_EQ(ReadPackedData(entryAt, dest.data(), 10, 12, ARC_GRAPHIC, dest.size()), dest.data());
    EXPECT_EQ(dest[10], 0xEE);
    // The last byte of the buffer is row 9, column 9, which is byte 99 of the data.
    EXPECT_EQ(dest[117], data[99]);
}

TEST(ArchiveNamesTest, IndexesAndExtents) {
    EXPECT_STREQ(ArchiveFileName(ARC_GRAPHIC), "graphic.vt");
    EXPECT_STREQ(ArchiveFileName(ARC_PORTRAIT), "portrait.vt");
    EXPECT_STREQ(ArchiveFileName(ARC_MUSIC), "music.vt");
    EXPECT_STREQ(ArchiveFileName(ARC_GENERIC), "generic.vt");
    EXPECT_STREQ(ArchiveFileName(ARC_SYSTEM), "system.vt");
    EXPECT_EQ(ArchiveFileName(5), nullptr);
    // The last row counts with its data alone, without the rest of the pitch.
    EXPECT_EQ(UnpackedExtent(PACKED_PICTURE_SIZE, 640, 648), 479u * 648 + 640);
    EXPECT_EQ(UnpackedExtent(100, 0, 0), 100u);
    EXPECT_EQ(UnpackedExtent(100, 10, 12), 9u * 12 + 10);
    // An empty block spans nothing, even when a row width is given.
    EXPECT_EQ(UnpackedExtent(0, 10, 12), 0u);
}

} // namespace
