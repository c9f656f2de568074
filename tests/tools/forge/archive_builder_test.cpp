/*
 * Packs entries with the builder and checks the resulting archive two ways: through the runtime's
 * own reader, and byte by byte against the file layout. The working directory matters to both,
 * because Write puts the archive there and ReadPackedData is given only an archive number to find
 * it by. Faults in one entry are expected as soon as it is added, while faults between entries,
 * such as overlaps, come out when the whole archive is built or written. A refused write must
 * leave the earlier archive as it was.
 */
#include "tools/forge/archive_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/archive.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge_error.h"

namespace {

using Bytes = std::vector<uint8_t>;
using forge::ArchiveBuilder;

// An empty result means f threw nothing, so comparing with "" asserts success. An exception of
// another type passes through and fails the test.
template <typename F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const forge::ForgeError& e) {
        return e.what();
    }
    return "";
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every machine. Noise
// hardly compresses, which keeps packed entries large.
Bytes Noise(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b) {
        x = static_cast<uint8_t>(gen());
    }
    return b;
}

Bytes Stripes() {
    Bytes p(PACKED_PICTURE_SIZE);
    for (size_t i = 0; i < p.size(); ++i) {
        // Bands of 30 rows, with 100 added in the right half: the first pixel is 0, and the last
        // (row 479, column 639) is 15 + 100 = 115.
        p[i] = static_cast<uint8_t>(i / 640 / 30 + (i % 640 < 320 ? 0 : 100));
    }
    return p;
}

class ArchiveBuilderTest : public testing_support::WorkDirTest {};

TEST_F(ArchiveBuilderTest, EntriesReadBackAtTheirOffsetsWithZerosBetween) {
    const Bytes palette(PACKED_PALETTE_SIZE, 7);
    const Bytes picture = Stripes();
    const Bytes block = Noise(300, 1);
    ArchiveBuilder b("generic.vt");
    // Added out of order: the file is laid out by offset.
    b.Add(60000, "block", PACKED_EXPLICIT, block);
    b.Add(11, "palette", PACKED_PALETTE, palette);
    b.Add(1000, "picture", PACKED_PICTURE, picture);
    EXPECT_EQ(b.EntryCount(), 3u);
    b.Write(ArchiveFileName(ARC_GENERIC));

    struct Case {
        const char* name;
        uint32_t offset;
        const Bytes& expect;
    };
    for (const Case& c :
         {Case{"palette", 11, palette}, Case{"picture", 1000, picture}, Case{"block", 60000, block}}) {
        uint32_t size = 0;
        uint8_t* data = ReadPackedData(c.offset, nullptr, 0, 0, ARC_GENERIC, 0, &size);
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(size, c.expect.size()) << c.name;
        EXPECT_TRUE(std::equal(c.expect.begin(), c.expect.end(), data)) << c.name;
        FreePackedData(data);
    }

    Bytes file = ReadFile(ArchiveFileName(ARC_GENERIC));
    // The name fills bytes 0 to 10, so 11 is the first offset an entry can have.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 11), "TesseraRush");
    // Each entry's extent from its packed length; everything from there to the next entry is zero.
    auto entryEnd = [&](uint32_t offset) {
        // The packed length follows the type byte directly, except in an explicit entry, where
        // four more bytes come between them.
        size_t at = offset + (file[offset] == PACKED_EXPLICIT ? 5 : 1);
        uint32_t stored = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
                          uint32_t{file[at + 2]} << 8 | file[at + 3];
        EXPECT_EQ(Bytes(file.begin() + at + 4, file.begin() + at + 8), Bytes(4, 0)) << "leading bytes";
        // The length is stored big-endian with its bits inverted: 300 is stored as 0xFFFFFED3, and
        // ~ gives 300 back. It counts from just after the length field, so it includes the four
        // zero bytes checked above.
        return at + 4 + ~stored;
    };
    for (auto [from, to] : {std::pair<uint32_t, uint32_t>{11, 1000}, {1000, 60000}}) {
        size_t end = entryEnd(from);
        // Must hold before the count below, which would otherwise get a reversed range.
        ASSERT_LE(end, to);
        EXPECT_EQ(std::count(file.begin() + end, file.begin() + to, 0), static_cast<long>(to - end));
    }
    EXPECT_EQ(entryEnd(60000), file.size()) << "the file ends with its last entry";
}

TEST_F(ArchiveBuilderTest, AnEntryThatDoesNotFitIsRefusedWithItsSizeAndRoom) {
    const Bytes noise = Noise(PACKED_PALETTE_SIZE, 2);
    ArchiveBuilder alone("system.vt");
    alone.Add(100, "noisy palette", PACKED_PALETTE, noise);
    // The file ends with its last entry, so its size less the offset is the packed size.
    const size_t packedSize = alone.Build().size() - 100;
    ASSERT_GT(packedSize, 1024u);

    ArchiveBuilder b("system.vt");
    b.Add(100, "noisy palette", PACKED_PALETTE, noise);
    // Starts on the last byte the palette needs: if it packs to 1040, this entry is at 1139 and
    // leaves room for 1039.
    b.Add(static_cast<uint32_t>(100 + packedSize - 1), "next", PACKED_EXPLICIT, {1, 2, 3});
    std::string error = ErrorOf([&] { b.Build(); });
    EXPECT_NE(error.find("\"noisy palette\""), std::string::npos) << error;
    EXPECT_NE(error.find("packs to " + std::to_string(packedSize)), std::string::npos) << error;
    EXPECT_NE(error.find("room for " + std::to_string(packedSize - 1)), std::string::npos) << error;

    // One byte more room and it fits exactly, with no gap.
    ArchiveBuilder exact("system.vt");
    exact.Add(100, "noisy palette", PACKED_PALETTE, noise);
    exact.Add(static_cast<uint32_t>(100 + packedSize), "next", PACKED_EXPLICIT, {1, 2, 3});
    EXPECT_EQ(ErrorOf([&] { exact.Build(); }), "");
}

TEST_F(ArchiveBuilderTest, RefusesBadEntriesAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        uint32_t offset;
        uint8_t type;
        Bytes bytes;
        const char* expect; // part of the message
    };
    const Case atAdd[] = {
        {"short picture", 11, PACKED_PICTURE, Bytes(640), "its type holds 307200"},
        {"long palette", 11, PACKED_PALETTE, Bytes(1025), "its type holds 1024"},
        {"unknown type", 11, 0x42, Bytes(4), "unknown type"},
    };
    // Only Add is called here, so the refusal cannot wait for Build.
    for (const auto& c : atAdd) {
        ArchiveBuilder b("graphic.vt");
        std::string error = ErrorOf([&] { b.Add(c.offset, c.name, c.type, c.bytes); });
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }

    ArchiveBuilder good("graphic.vt");
    good.Add(11, "first", PACKED_EXPLICIT, {1});
    good.Write("graphic.vt");
    const Bytes before = ReadFile("graphic.vt");

    struct Layout {
        const char* name;
        uint32_t first, second;
        const char* expect;
    };
    for (const Layout& l : {Layout{"same offset", 50, 50, "shares its offset"},
                            Layout{"inside the header", 4, 50, "overlaps the file header"}}) {
        ArchiveBuilder b("graphic.vt");
        b.Add(l.first, "one", PACKED_EXPLICIT, {1});
        b.Add(l.second, "two", PACKED_EXPLICIT, {2});
        // Both Add calls stand outside ErrorOf and must succeed; the clash is found only by Write.
        std::string error = ErrorOf([&] { b.Write("graphic.vt"); });
        EXPECT_NE(error.find(l.expect), std::string::npos) << l.name << ": " << error;
        EXPECT_EQ(ReadFile("graphic.vt"), before) << l.name;
    }
    // One directory entry, graphic.vt itself, may remain after the refused writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()), {}), 1) << "temporary files left";
}

} // namespace
