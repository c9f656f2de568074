/*
 * Drives the forge from registration to files on disk: needs and recipes are registered, Build
 * checks them against each other, runs the producers, packs their bytes and writes the archives,
 * then the loose files. Faults in the plan must surface before the output directory is created.
 * The later tests build several times into the same "data" folder, where a record kept by the
 * forge tells its own files from the player's. Files made after Build go through WriteLaterFile
 * and then StampLaterFiles, which completes that record.
 */
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/forge_stamp.h"

namespace {

using Bytes = std::vector<uint8_t>;
using forge::Forge;
using forge::Need;

// An empty result means that f ran through. Exceptions other than ForgeError are not caught here
// and fail the test.
template <typename F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const forge::ForgeError& e) {
        return e.what();
    }
    return "";
}

// The size and value are captured by copy, so the producer can run long after this call, and it
// makes its bytes only when called.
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
    // This entry has both a need and a recipe, so the list of missing recipes must not name it.
    EXPECT_EQ(error.find("system palette"), std::string::npos) << error;
    // The check comes before any output: not even the directory is made.
    EXPECT_FALSE(std::filesystem::exists(Dir() / "data"));
}

TEST_F(ForgeTest, WrongSizesDuplicatesAndMisfitsFailTheWholeBuild) {
    Forge f;
    f.Require({ARC_GENERIC, 11}, "block read as 8 to 16 bytes", Need::Between(8, 16));
    f.Recipe({ARC_GENERIC, 11}, "block", PACKED_EXPLICIT, Fill(20, 3));
    f.Recipe({ARC_PORTRAIT, 11}, "face", PACKED_PALETTE, Fill(1024, 4));
    f.Recipe({ARC_PORTRAIT, 11}, "face again", PACKED_PALETTE, Fill(1024, 4));
    f.File("inst.dat", Fill(4, 0));
    // Another spelling of the same path; it must be normalised to count as a duplicate of
    // inst.dat.
    f.File("./inst.dat", Fill(4, 0));
    std::string error = ErrorOf([&] { f.Build(Dir() / "data"); });
    EXPECT_NE(error.find("portrait.vt at 11 has 2 recipes: \"face\", \"face again\""), std::string::npos)
        << error;
    EXPECT_NE(error.find("the file inst.dat has more than one recipe"), std::string::npos) << error;

    // A second forge without duplicates, so that its error is about sizes and room alone. It holds
    // two faults, and one message must report both.
    Forge sizes;
    sizes.Require({ARC_GENERIC, 11}, "block read as 8 to 16 bytes", Need::Between(8, 16));
    sizes.Recipe({ARC_GENERIC, 11}, "block", PACKED_EXPLICIT, Fill(20, 3));
    sizes.Recipe({ARC_GRAPHIC, 11}, "picture", PACKED_PICTURE, Fill(PACKED_PICTURE_SIZE, 9));
    // Leaves the picture 40 - 11 = 29 bytes, too few for 307200 bytes even when they are all
    // equal.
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
    // An entry may have several needs, and its recipe must meet each: 307200 bytes is exactly a
    // picture and also the upper end of this range.
    f.Require({ARC_GRAPHIC, 11}, "the same picture read elsewhere", Need::Between(1, PACKED_PICTURE_SIZE));
    f.Require({ARC_SYSTEM, 2000}, "parameters", Need::Exactly(6));
    f.Recipe({ARC_GRAPHIC, 11}, "picture", PACKED_PICTURE, Fill(PACKED_PICTURE_SIZE, 5));
    f.Recipe({ARC_SYSTEM, 2000}, "parameters", PACKED_EXPLICIT, [] { return Bytes{1, 2, 3, 4, 5, 6}; });
    f.Recipe({ARC_SYSTEM, 11}, "unread extra", PACKED_PALETTE, Fill(1024, 0));
    f.File("wave/demo/a.bin", Fill(3, 8));
    forge::ForgeSummary summary = f.Build("data");
    // Indexed by archive number: one entry in the graphic archive and two in the system archive.
    // The recipe that no need asks for is written and counted too.
    EXPECT_EQ(summary.entries, (std::array<size_t, ARCHIVE_COUNT>{1, 0, 0, 0, 2}));
    EXPECT_EQ(summary.files, 1u);
    EXPECT_EQ(ReadFile("data/wave/demo/a.bin"), Bytes(3, 8));

    // ReadPackedData gets an archive number and no folder, so the archives must be in the working
    // directory.
    std::filesystem::current_path("data");
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        // Covers the three archives without entries as well: they must exist, since file_size
        // throws for a missing file.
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
    // Begins inside the output directory but normalises to "../outside", so looking at the first
    // component alone would let it through.
    EXPECT_NE(ErrorOf([&] { f.File("a/../../outside", Fill(1, 0)); }), "");
    // Archive numbers run from 0 to 4.
    EXPECT_NE(ErrorOf([&] { f.Recipe({7, 11}, "bad archive", PACKED_PALETTE, Fill(1024, 0)); }), "");
    EXPECT_NE(ErrorOf([&] { f.Recipe({ARC_GRAPHIC, 11}, "bad type", 0x10, Fill(1, 0)); }), "");
    EXPECT_NE(ErrorOf([&] { f.Require({-1, 11}, "bad archive", Need::Palette()); }), "");
    // No size is both at least 5 and at most 4, so the need could never be met.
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
        // Every third entry is a full picture, 16 of the 48; the others are noise of 87 to 1789
        // bytes.
        Bytes bytes(i % 3 == 0 ? PACKED_PICTURE_SIZE : 50 + i * 37);
        for (size_t k = 0; k < bytes.size(); ++k) {
            // Picture i has bands of i + 1 rows: the first changes value on every row, while the
            // one at i = 45 holds only the values 0 to 10.
            bytes[k] = i % 3 == 0 ? static_cast<uint8_t>(k / 640 / (i + 1)) : static_cast<uint8_t>(gen());
        }
        made.push_back({11 + i * 40000, i % 3 == 0 ? PACKED_PICTURE : PACKED_EXPLICIT, std::move(bytes)});
    }
    Forge f;
    forge::ArchiveBuilder alone(ArchiveFileName(ARC_GENERIC));
    for (const Made& m : made) {
        const std::string name = "entry at " + std::to_string(m.offset);
        // The producer refers to an element of made, so the vector must stay unchanged until Build
        // has run. It is filled completely before this loop.
        f.Recipe({ARC_GENERIC, m.offset}, name, m.type, [&m] { return m.bytes; });
        alone.Add(m.offset, name, m.type, m.bytes);
    }
    f.Build("data");
    // Compares whole files, so neither the number of threads nor the order they finish in may show
    // in the output.
    EXPECT_EQ(ReadFile(std::filesystem::path("data") / ArchiveFileName(ARC_GENERIC)), alone.Build());
}

TEST_F(ForgeTest, TheFirstFailingProducerInEntryOrderStopsTheBuild) {
    Forge f;
    for (uint32_t i = 0; i < 32; ++i) {
        f.Recipe({ARC_SYSTEM, 11 + 2000 * i}, "block " + std::to_string(i), PACKED_EXPLICIT, [i]() -> Bytes {
            // Entry 20 may fail before entry 9 on another thread; the error reported must still be
            // that of entry 9, so that a failing build gives the same message each time.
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
    // Producers run before anything is written, so a failure in one leaves no folder behind.
    EXPECT_FALSE(std::filesystem::exists("data"));
}

// A small forge whose files all hold `fill`: an archive entry, inst.dat and a wave file.
Forge SmallForge(uint8_t fill) {
    Forge f;
    f.Recipe({ARC_SYSTEM, 11}, "block", PACKED_EXPLICIT, Fill(100, fill));
    f.File("inst.dat", Fill(8, fill));
    f.File("wave/01.pos", Fill(4, fill));
    return f;
}

// No recipe in these tests makes this file. Naming it in WriteRules tells Build that it will be
// written afterwards, so that Build guards a player's copy of it and leaves the record unfinished
// until it is stamped.
const std::filesystem::path kLaterFile = "replay/demo/01.grd";

// An empty result means that the build went through, so a call expected to give "" also rewrites
// "data". Only PlayersFilesError counts as a refusal; other errors are not caught here.
std::string RefusalOf(const Forge& f, const forge::WriteRules& rules = {}) {
    try {
        f.Build("data", rules);
    } catch (const forge::PlayersFilesError& e) {
        return e.what();
    }
    return "";
}

TEST_F(ForgeTest, RefusesADirectoryHoldingADataFileItDidNotWrite) {
    // The player's own file in each place the forge writes to: beside nothing else, beside a forged copy,
    // and one the player changed after the forge wrote it.
    const std::vector<std::filesystem::path> places = {ArchiveFileName(ARC_GRAPHIC), "inst.dat",
                                                       "wave/01.pos", kLaterFile};
    // The first member says whether the player's files may be replaced, the second lists the files
    // that come after Build.
    const forge::WriteRules later{false, {kLaterFile}};
    for (const auto& place : places) {
        for (const bool forgedBefore : {false, true}) {
            SCOPED_TRACE(place.string() + (forgedBefore ? " in a forged directory" : " alone"));
            std::filesystem::remove_all("data");
            if (forgedBefore) {
                // A complete earlier run: Build, then the later file, then its stamp, so that the
                // forge knows all its files before one is overwritten below.
                SmallForge(1).Build("data", later);
                forge::WriteLaterFile("data", kLaterFile, Bytes(5, 1));
                forge::StampLaterFiles("data", {kLaterFile});
            }
            std::filesystem::create_directories(("data" / place).parent_path());
            WriteFile("data" / place, Bytes{'m', 'i', 'n', 'e'});
            const std::string refusal = RefusalOf(SmallForge(2), later);
            // The graphic archive is refused too, although SmallForge has no entry for it, because
            // Build writes all the archives.
            EXPECT_NE(refusal.find("did not write: " + place.generic_string()), std::string::npos) << refusal;
            EXPECT_EQ(ReadFile("data" / place), (Bytes{'m', 'i', 'n', 'e'}));
            if (!forgedBefore) {
                EXPECT_FALSE(std::filesystem::exists("data/system.vt")) << "the forge wrote beside it";
                EXPECT_FALSE(std::filesystem::exists("data/.forged"));
            } else {
                // When inst.dat is itself the player's file it keeps their bytes; otherwise it
                // must still hold the ones of the first forge, not the twos of the refused one.
                const Bytes forged = place == "inst.dat" ? Bytes{'m', 'i', 'n', 'e'} : Bytes(8, 1);
                EXPECT_EQ(ReadFile("data/inst.dat"), forged) << "the forge wrote beside it";
            }

            // Asked to replace them, it writes over them.
            SmallForge(2).Build("data", {true, {kLaterFile}});
            // Build does not write the later file itself, so no new content can be expected there
            // yet.
            if (place != kLaterFile) {
                EXPECT_NE(ReadFile("data" / place), (Bytes{'m', 'i', 'n', 'e'}));
            }
            EXPECT_EQ(ReadFile("data/inst.dat"), Bytes(8, 2));
        }
    }
}

TEST_F(ForgeTest, WritesOverWhatItWroteBeforeAndLeavesTheRest) {
    const forge::WriteRules later{false, {kLaterFile}};
    SmallForge(1).Build("data", later);
    forge::WriteLaterFile("data", kLaterFile, Bytes(5, 1));
    forge::StampLaterFiles("data", {kLaterFile});
    WriteFile("data/VLT.ini", Bytes{'s', 'a', 'v', 'e'}); // the game's file, not one the forge writes

    // This call is the second build itself: the checks below rely on it having written twos.
    EXPECT_EQ(RefusalOf(SmallForge(2), later), "");
    EXPECT_EQ(ReadFile("data/inst.dat"), Bytes(8, 2));
    EXPECT_EQ(ReadFile("data/wave/01.pos"), Bytes(4, 2));
    EXPECT_EQ(ReadFile("data/VLT.ini"), (Bytes{'s', 'a', 'v', 'e'}));
    // The later file was not written this time, and it is still the forge's own.
    EXPECT_EQ(RefusalOf(SmallForge(3), later), "");
    EXPECT_EQ(ReadFile("data/inst.dat"), Bytes(8, 3));
    // Of the three names only VLT.ini is missing from the forge's record; the later file stays in
    // it through two builds that did not write it.
    EXPECT_EQ(forge::PlayersFiles("data", {"inst.dat", kLaterFile, "VLT.ini"}),
              (std::vector<std::filesystem::path>{"VLT.ini"}));
}

TEST_F(ForgeTest, AForgeCutOffWhileWritingStillKnowsItsFiles) {
    SmallForge(1).Build("data");
    // With no later files named, Build finishes the record by itself.
    EXPECT_TRUE(forge::ForgeStamp::Load("data").Finished());
    // A file where the wave folder should be stops the next forge after the archives and inst.dat.
    std::filesystem::remove_all("data/wave");
    WriteFile("data/wave", Bytes{1});
    EXPECT_NE(ErrorOf([] { SmallForge(2).Build("data"); }), "");
    // Makes sure the cut fell in the middle: inst.dat is already new while the wave file could not
    // be written.
    ASSERT_EQ(ReadFile("data/inst.dat"), Bytes(8, 2)) << "the forge did not get as far as inst.dat";
    EXPECT_FALSE(forge::ForgeStamp::Load("data").Finished());

    std::filesystem::remove("data/wave");
    const forge::WriteRules later{false, {kLaterFile}};
    // inst.dat now holds twos, which no finished record covers. The forge must still accept it as
    // its own, or an interrupted run would block the next one.
    EXPECT_EQ(RefusalOf(SmallForge(3), later), "");
    EXPECT_EQ(ReadFile("data/inst.dat"), Bytes(8, 3));
    EXPECT_EQ(ReadFile("data/wave/01.pos"), Bytes(4, 3));
    EXPECT_FALSE(forge::ForgeStamp::Load("data").Finished()) << "the later file is still to come";

    // Cut off after the later file was written, before the record was finished.
    forge::WriteLaterFile("data", kLaterFile, Bytes(5, 3));
    // The later file was written but not stamped, and that alone must be enough for the forge to
    // know it again.
    EXPECT_EQ(RefusalOf(SmallForge(4), later), "");
    forge::WriteLaterFile("data", kLaterFile, Bytes(5, 4));
    // Stamping the last outstanding file is what turns the record to finished.
    forge::StampLaterFiles("data", {kLaterFile});
    EXPECT_TRUE(forge::ForgeStamp::Load("data").Finished());
    EXPECT_EQ(ReadFile("data" / kLaterFile), Bytes(5, 4));
}

TEST_F(ForgeTest, AFileTheGameSavesIsWrittenOnlyWhereItIsMissingOrTheForgesOwn) {
    const Bytes recording{'r', 'e', 'c'};
    struct Case {
        const char* name;
        bool forgedBefore;
        bool recorded; // the game saved its own inst.dat after the forge
        bool replace;
    };
    const Case cases[] = {
        {"an empty folder", false, false, false},
        {"a folder the forge wrote", true, false, false},
        {"the game's recording in a folder the forge wrote", true, true, false},
        {"the game's recording alone", false, true, false},
        {"the game's recording, with the player's files to be replaced", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data");
        if (c.forgedBefore) {
            SmallForge(1).Build("data");
        }
        if (c.recorded) {
            std::filesystem::create_directories("data");
            WriteFile("data/inst.dat", recording);
        }
        Forge f = SmallForge(2);
        // Changes how a foreign inst.dat is treated: instead of refusing the whole build, the
        // forge keeps that file and writes the rest.
        f.SavedByGame("inst.dat");
        forge::ForgeSummary summary;
        EXPECT_EQ(ErrorOf([&] { summary = f.Build("data", {c.replace, {}}); }), "");
        EXPECT_EQ(ReadFile("data/wave/01.pos"), Bytes(4, 2)) << "the rest was not written";
        EXPECT_TRUE(forge::ForgeStamp::Load("data").Finished());
        if (c.recorded) {
            // Holds in the last case as well: permission to replace the player's files does not
            // extend to a file the game saves.
            EXPECT_EQ(ReadFile("data/inst.dat"), recording);
            EXPECT_EQ(summary.kept, (std::vector<std::filesystem::path>{"inst.dat"}));
            // Only the wave file is counted, as the kept file is not written; without a recording
            // both are, which gives 2.
            EXPECT_EQ(summary.files, 1u);
            // The kept file must stay out of the record, or the next forge would take the
            // recording for its own and write over it.
            EXPECT_EQ(forge::PlayersFiles("data", {"inst.dat"}),
                      (std::vector<std::filesystem::path>{"inst.dat"}))
                << "the record took the game's file for the forge's";
        } else {
            EXPECT_EQ(ReadFile("data/inst.dat"), Bytes(8, 2));
            EXPECT_TRUE(summary.kept.empty());
            EXPECT_EQ(summary.files, 2u);
        }
    }
}

TEST_F(ForgeTest, RemovesTheTemporariesOfAForgeCutOffWhileWriting) {
    const forge::WriteRules later{false, {kLaterFile}};
    SmallForge(1).Build("data");
    // Listed in path order, because the removals are compared with it as a sequence. The list
    // covers the record, an archive, both loose files and the later file, which is looked for
    // because the rules name it.
    const std::vector<std::filesystem::path> left = {".forged.tmp-Q1w2E3", "inst.dat.tmp-abc123",
                                                     "replay/demo/01.grd.tmp-000000", "system.vt.tmp-Zz9Zz9",
                                                     "wave/01.pos.tmp-aaaaaa"};
    // The first two belong to names the forge does not write, and the last has three characters
    // after the dash instead of six.
    const std::vector<std::filesystem::path> players = {"VLT.ini.tmp-abc123", "notes.tmp-abc123",
                                                        "system.vt.tmp-abc"};
    std::filesystem::create_directories("data/replay/demo");
    for (const auto& name : left) {
        WriteFile("data" / name, Bytes(3, 9));
    }
    for (const auto& name : players) {
        WriteFile("data" / name, Bytes(3, 8));
    }
    // A refused forge writes nothing, and removes nothing either.
    WriteFile("data/system.vt", Bytes{'m', 'i', 'n', 'e'});
    // The player's files are looked for before the sweep, so a refusal leaves the leftovers where
    // they are.
    EXPECT_NE(RefusalOf(SmallForge(2), later), "");
    EXPECT_TRUE(std::filesystem::exists("data/system.vt.tmp-Zz9Zz9"));

    std::filesystem::remove("data/system.vt");
    // Sweeps the first set of leftovers and leaves an archive of ones, to be told from the twos
    // written below. The leftovers are then planted again.
    SmallForge(1).Build("data", later);
    const Bytes before = ReadFile("data/system.vt");
    for (const auto& name : left) {
        WriteFile("data" / name, Bytes(3, 9));
    }
    // Each removal is told as it happens, before anything is written: a forge stopped after its sweep has
    // said what it removed.
    forge::WriteRules told = later;
    std::vector<std::filesystem::path> removals;
    // Called with a path relative to the output directory, once the file is gone.
    told.removed = [&](const std::filesystem::path& removed) {
        EXPECT_FALSE(std::filesystem::exists("data" / removed)) << removed;
        EXPECT_EQ(ReadFile("data/system.vt"), before) << "told after the archives were written";
        removals.push_back(removed);
    };
    forge::ForgeSummary summary = SmallForge(2).Build("data", told);
    // Shows that the build did change the archive; without this the comparison inside the callback
    // would prove nothing.
    ASSERT_NE(ReadFile("data/system.vt"), before);
    EXPECT_EQ(removals, left);
    EXPECT_EQ(summary.removed, left);
    for (const auto& name : left) {
        EXPECT_FALSE(std::filesystem::exists("data" / name)) << name;
    }
    for (const auto& name : players) {
        EXPECT_EQ(ReadFile("data" / name), Bytes(3, 8)) << name;
    }
}

TEST_F(ForgeTest, TheGamesRecipesMakeFiveArchives) {
    forge::RunForge("data");
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        Bytes file = ReadFile(std::filesystem::path("data") / ArchiveFileName(i));
        // Runs on the game's real recipes and checks only that each archive has at least its
        // header. ReadFile gives no bytes for a missing file, so an absent archive fails here too.
        ASSERT_GE(file.size(), ARCHIVE_HEADER_SIZE) << ArchiveFileName(i);
    }
}

} // namespace
