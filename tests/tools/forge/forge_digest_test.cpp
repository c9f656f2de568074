// The forge writes the same archives whatever compiler, optimisation or machine builds it: its output is
// held to digests recorded here. When a recipe, a parameter table or the packer changes on purpose, run
// this test and copy the new digests from its failure message into kArchiveDigests. (The bitmap fonts are
// drawn from the system's gothic font, so another version of that font changes them too.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/archive.h"
#include "tests/support/forged_data.h"
#include "tests/support/work_dir.h"

namespace {

struct ArchiveDigest {
    int archive;
    uint64_t size;
    uint64_t fnv1a;
};

constexpr ArchiveDigest kArchiveDigests[] = {
    {ARC_GRAPHIC, 5341841, 0x84c0e0d6d5a53738}, {ARC_PORTRAIT, 9088957, 0x0d762c1330ca4c17},
    {ARC_MUSIC, 2747319, 0xe38362ea9c47592f},   {ARC_GENERIC, 11, 0x4b360e5cbcba9324},
    {ARC_SYSTEM, 1202430, 0x17729550187cab00},
};
constexpr const char* kArchiveNames[] = {"ARC_GRAPHIC", "ARC_PORTRAIT", "ARC_MUSIC", "ARC_GENERIC",
                                         "ARC_SYSTEM"};

// 64-bit FNV-1a of a file's bytes.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325u;
    for (uint8_t b : bytes) {
        h = (h ^ b) * 0x100000001b3u;
    }
    return h;
}

class ForgeDigestTest : public testing_support::WorkDirTest {};

TEST_F(ForgeDigestTest, ForgedArchivesMatchTheirRecordedDigests) {
    testing_support::FillForgedData(Dir());
    std::string table;
    for (const ArchiveDigest& expected : kArchiveDigests) {
        const std::vector<uint8_t> bytes = ReadFile(Dir() / ArchiveFileName(expected.archive));
        const uint64_t digest = Fnv1a(bytes);
        char row[96];
        std::snprintf(row, sizeof row, "    {%s, %zu, 0x%016llx},\n", kArchiveNames[expected.archive],
                      bytes.size(), static_cast<unsigned long long>(digest));
        table += row;
        EXPECT_EQ(bytes.size(), expected.size) << ArchiveFileName(expected.archive);
        EXPECT_EQ(digest, expected.fnv1a) << ArchiveFileName(expected.archive);
    }
    if (HasFailure()) {
        ADD_FAILURE() << "the archives forged now (archive, size, digest):\n" << table;
    }
}

} // namespace
