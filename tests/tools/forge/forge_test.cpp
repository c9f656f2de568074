#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"
#include "tools/forge/forge_error.h"

namespace {

using Bytes = std::vector<uint8_t>;
using forge::Forge;
using forge::Need;

template <typename F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const forge::ForgeError& e) {
        return e.what();
    }
    return "";
}

forge::Producer Fill(size_t n, uint8_t value) {
    return [n, value] { return Bytes(n, value); };
}

class ForgeTest : public testing_support::WorkDirTest {};

TEST_F(ForgeTest, EveryRequiredEntryWithoutARecipeIsListed) {
    Forge f;
    f.Require({ARC_GRAPHIC, 500}, "title picture", Need::Picture());
    f.Require({ARC_SYSTEM, 11}, "system palette", Need::Palette());
    f.Require({ARC_MUSIC, 90}, "song 3", Need::Between(10, 100));
    f.Recipe({ARC_SYSTEM, 11}, "system palette", PACKED_PALETTE, Fill(1024, 1));
    std::string error = ErrorOf([&] { f.Build(Dir() / "data"); });
    EXPECT_NE(error.find("graphic.vt at 500 \"title picture\" has no recipe"), std::string::npos) << error;
    EXPECT_NE(error.find("music.vt at 90 \"song 3\" has no recipe"), std::string::npos) << error;
    EXPECT_EQ(error.find("system palette"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(Dir() / "data"));
}

TEST_F(ForgeTest, WrongSizesDuplicatesAndMisfitsFailTheWholeBuild) {
    Forge f;
    f.Require({ARC_GENERIC, 11}, "block read as 8 to 16 bytes", Need::Between(8, 16));
    f.Recipe({ARC_GENERIC, 11}, "block", PACKED_EXPLICIT, Fill(20, 3));
    f.Recipe({ARC_PORTRAIT, 11}, "face", PACKED_PALETTE, Fill(1024, 4));
    f.Recipe({ARC_PORTRAIT, 11}, "face again", PACKED_PALETTE, Fill(1024, 4));
    f.File("inst.dat", Fill(4, 0));
    f.File("./inst.dat", Fill(4, 0));
    std::string error = ErrorOf([&] { f.Build(Dir() / "data"); });
    EXPECT_NE(error.find("portrait.vt at 11 has 2 recipes: \"face\", \"face again\""), std::string::npos)
        << error;
    EXPECT_NE(error.find("the file inst.dat has more than one recipe"), std::string::npos) << error;

    Forge sizes;
    sizes.Require({ARC_GENERIC, 11}, "block read as 8 to 16 bytes", Need::Between(8, 16));
    sizes.Recipe({ARC_GENERIC, 11}, "block", PACKED_EXPLICIT, Fill(20, 3));
    sizes.Recipe({ARC_GRAPHIC, 11}, "picture", PACKED_PICTURE, Fill(PACKED_PICTURE_SIZE, 9));
    sizes.Recipe({ARC_GRAPHIC, 40}, "next", PACKED_EXPLICIT, Fill(1, 9));
    error = ErrorOf([&] { sizes.Build(Dir() / "data"); });
    EXPECT_NE(error.find("\"block\" makes 20 bytes; \"block read as 8 to 16 bytes\" reads 8 to 16"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("\"picture\" at 11 packs to"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(Dir() / "data"));
}

TEST_F(ForgeTest, WritesTheArchivesAndFilesItsRecipesMake) {
    Forge f;
    f.Require({ARC_GRAPHIC, 11}, "picture", Need::Picture());
    f.Require({ARC_GRAPHIC, 11}, "the same picture read elsewhere", Need::Between(1, PACKED_PICTURE_SIZE));
    f.Require({ARC_SYSTEM, 2000}, "parameters", Need::Exactly(6));
    f.Recipe({ARC_GRAPHIC, 11}, "picture", PACKED_PICTURE, Fill(PACKED_PICTURE_SIZE, 5));
    f.Recipe({ARC_SYSTEM, 2000}, "parameters", PACKED_EXPLICIT, [] { return Bytes{1, 2, 3, 4, 5, 6}; });
    f.Recipe({ARC_SYSTEM, 11}, "unread extra", PACKED_PALETTE, Fill(1024, 0));
    f.File("wave/demo/a.bin", Fill(3, 8));
    forge::ForgeSummary summary = f.Build("data");
    EXPECT_EQ(summary.entries, (std::array<size_t, ARCHIVE_COUNT>{1, 0, 0, 0, 2}));
    EXPECT_EQ(summary.files, 1u);
    EXPECT_EQ(ReadFile("data/wave/demo/a.bin"), Bytes(3, 8));

    std::filesystem::current_path("data");
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        EXPECT_EQ(std::filesystem::file_size(ArchiveFileName(i)),
                  summary.archiveBytes[static_cast<size_t>(i)]);
    }
    uint8_t* picture = ReadPackedData(11, nullptr, 0, 0, ARC_GRAPHIC);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture[PACKED_PICTURE_SIZE - 1], 5);
    FreePackedData(picture);
    uint32_t size = 0;
    uint8_t* parameters = ReadPackedData(2000, nullptr, 0, 0, ARC_SYSTEM, 0, &size);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(Bytes(parameters, parameters + size), (Bytes{1, 2, 3, 4, 5, 6}));
    FreePackedData(parameters);
}

TEST_F(ForgeTest, RefusesMalformedRegistrations) {
    Forge f;
    EXPECT_NE(ErrorOf([&] { f.File("../outside", Fill(1, 0)); }), "");
    EXPECT_NE(ErrorOf([&] { f.File("/tmp/outside", Fill(1, 0)); }), "");
    EXPECT_NE(ErrorOf([&] { f.File("a/../../outside", Fill(1, 0)); }), "");
    EXPECT_NE(ErrorOf([&] { f.Recipe({7, 11}, "bad archive", PACKED_PALETTE, Fill(1024, 0)); }), "");
    EXPECT_NE(ErrorOf([&] { f.Recipe({ARC_GRAPHIC, 11}, "bad type", 0x10, Fill(1, 0)); }), "");
    EXPECT_NE(ErrorOf([&] { f.Require({-1, 11}, "bad archive", Need::Palette()); }), "");
    EXPECT_NE(ErrorOf([&] { f.Require({ARC_GRAPHIC, 11}, "empty need", Need::Between(5, 4)); }), "");
}

TEST_F(ForgeTest, EntriesPackedOnManyThreadsGiveTheFileOneBuilderGives) {
    // Entries of very different packing times, so the threads finish them out of order.
    struct Made {
        uint32_t offset;
        uint8_t type;
        Bytes bytes;
    };
    std::vector<Made> made;
    std::mt19937 gen(7);
    for (uint32_t i = 0; i < 48; ++i) {
        Bytes bytes(i % 3 == 0 ? PACKED_PICTURE_SIZE : 50 + i * 37);
        for (size_t k = 0; k < bytes.size(); ++k) {
            bytes[k] = i % 3 == 0 ? static_cast<uint8_t>(k / 640 / (i + 1)) : static_cast<uint8_t>(gen());
        }
        made.push_back({11 + i * 40000, i % 3 == 0 ? PACKED_PICTURE : PACKED_EXPLICIT, std::move(bytes)});
    }
    Forge f;
    forge::ArchiveBuilder alone(ArchiveFileName(ARC_GENERIC));
    for (const Made& m : made) {
        const std::string name = "entry at " + std::to_string(m.offset);
        f.Recipe({ARC_GENERIC, m.offset}, name, m.type, [&m] { return m.bytes; });
        alone.Add(m.offset, name, m.type, m.bytes);
    }
    f.Build("data");
    EXPECT_EQ(ReadFile(std::filesystem::path("data") / ArchiveFileName(ARC_GENERIC)), alone.Build());
}

TEST_F(ForgeTest, TheFirstFailingProducerInEntryOrderStopsTheBuild) {
    Forge f;
    for (uint32_t i = 0; i < 32; ++i) {
        f.Recipe({ARC_SYSTEM, 11 + 2000 * i}, "block " + std::to_string(i), PACKED_EXPLICIT, [i]() -> Bytes {
            if (i == 9 || i == 20) {
                throw std::runtime_error("producer " + std::to_string(i) + " failed");
            }
            return Bytes(1000, static_cast<uint8_t>(i));
        });
    }
    try {
        f.Build("data");
        ADD_FAILURE() << "the build went through";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "producer 9 failed");
    }
    EXPECT_FALSE(std::filesystem::exists("data"));
}

TEST_F(ForgeTest, TheGamesRecipesMakeFiveArchives) {
    forge::RunForge("data");
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        Bytes file = ReadFile(std::filesystem::path("data") / ArchiveFileName(i));
        ASSERT_GE(file.size(), ARCHIVE_HEADER_SIZE) << ArchiveFileName(i);
    }
}

} // namespace
