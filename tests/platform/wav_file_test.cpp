/*
 * Checks reading a WAV image from chunk walk to playable format. Images are put together byte by
 * byte with the RIFF builders, wrapped in a memory or file source and given to ReadWaveLayout,
 * which reports where the samples lie and what format they have, or fails with an error text. A
 * separate table feeds hand-filled formats straight to IsPlayablePcm, so a layout that reads well
 * is not thereby playable. The file test runs the same walk through a stdio file and then probes
 * the bounds of Read.
 */
#include "platform/wav_file.h"

#include <gtest/gtest.h>

#include "tests/support/riff_builder.h"

namespace {

using testsupport::ChunkDef;
using testsupport::FmtBody;
using testsupport::RiffImage;

std::vector<uint8_t> Bytes(size_t n, uint8_t v = 0x11) {
    return std::vector<uint8_t>(n, v);
}

// One image and the result expected from it. The offset counts from the start of the image to the
// first sample byte, past the data chunk's own header; refused images carry zeros there, which are
// not compared.
struct LayoutCase {
    const char* name;
    std::vector<uint8_t> image;
    bool ok;
    uint64_t dataOffset; // when ok
    uint32_t dataSize;
};

TEST(WavFileTest, ChunkWalkerFindsTheDataOrRefusesTheImage) {
    const auto fmt = FmtBody(1, 2, 44100, 16);
    // Offsets add up from a 12-byte RIFF header, 8 bytes per chunk header and 16 bytes of fmt
    // body: 12 + 24 + 8 = 44 for the plain image. A leading LIST of 5 bytes takes 8 + 5 + 1 pad,
    // which moves the data to 58. A third ChunkDef value is the size the header claims in place of
    // the real one, and a final false leaves the pad out. The RIFF size of 28 covers only "WAVE"
    // and the 24-byte fmt chunk, so the walk must stop before the data chunk that follows.
    const LayoutCase cases[] = {
        {"plain", RiffImage({{"fmt ", fmt}, {"data", Bytes(8)}}), true, 44, 8},
        {"unknown odd chunk first: its pad is skipped",
         RiffImage({{"LIST", Bytes(5)}, {"fmt ", fmt}, {"data", Bytes(8)}}), true, 58, 8},
        {"data before fmt", RiffImage({{"data", Bytes(4)}, {"fmt ", fmt}}), true, 20, 4},
        {"odd final data chunk without its pad", RiffImage({{"fmt ", fmt}, {"data", Bytes(7), {}, false}}),
         true, 44, 7},
        {"data chunk cut short keeps what is there", RiffImage({{"fmt ", fmt}, {"data", Bytes(6), 1000}}),
         true, 44, 6},
        {"RIFF size beyond the file", RiffImage({{"fmt ", fmt}, {"data", Bytes(8)}}, "WAVE", 100000), true,
         44, 8},
        {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0},
        {"not WAVE", RiffImage({{"fmt ", fmt}, {"data", Bytes(8)}}, "AVI "), false, 0, 0},
        {"shorter than the RIFF header", {'R', 'I', 'F', 'F', 4, 0}, false, 0, 0},
        {"empty", {}, false, 0, 0},
        {"fmt chunk of 14 bytes", RiffImage({{"fmt ", Bytes(14)}, {"data", Bytes(8)}}), false, 0, 0},
        {"no fmt chunk", RiffImage({{"data", Bytes(8)}}), false, 0, 0},
        {"no data chunk", RiffImage({{"fmt ", fmt}, {"LIST", Bytes(4)}}), false, 0, 0},
        {"unknown chunk running past the end", RiffImage({{"fmt ", fmt}, {"LIST", Bytes(4), 5000}}), false, 0,
         0},
        {"fmt chunk running past the end", RiffImage({{"fmt ", fmt, 400}}), false, 0, 0},
        {"RIFF size hides the data chunk", RiffImage({{"fmt ", fmt}, {"data", Bytes(8)}}, "WAVE", 28), false,
         0, 0},
        {"trailing junk shorter than a chunk header",
         [&] {
             auto v = RiffImage({{"fmt ", fmt}, {"data", Bytes(8)}});
             // Added after the image is built, so the RIFF size inside it does not count these
             // three bytes.
             v.insert(v.end(), {1, 2, 3});
             return v;
         }(),
         true, 44, 8},
    };
    for (const LayoutCase& c : cases) {
        platform::MemorySource source(c.image.data(), c.image.size());
        platform::WaveLayout layout;
        std::string error;
        const bool ok = platform::ReadWaveLayout(source, layout, error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error;
        // Layout fields are compared only when success was both expected and given; a mismatch has
        // already been reported by the check on ok.
        if (ok && c.ok) {
            EXPECT_EQ(layout.dataOffset, c.dataOffset) << c.name;
            EXPECT_EQ(layout.dataSize, c.dataSize) << c.name;
            EXPECT_EQ(layout.format.channels, 2) << c.name;
        }
        // A refusal must say why, whichever case caused it.
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(WavFileTest, ExtraFormatBytesAreReadOnlyForCompressedFormatsAndWithinTheChunk) {
    auto adpcm = FmtBody(2, 1, 22050, 4, 256);
    testsupport::PutLe(adpcm, 32, 2); // cbSize claims 32 bytes, the chunk holds 4
    adpcm.insert(adpcm.end(), {9, 8, 7, 6});
    auto pcm = FmtBody(1, 1, 22050, 16);
    testsupport::PutLe(pcm, 6, 2); // ignored for PCM
    // The ADPCM body is 16 + 2 + 4 = 22 bytes, so the claimed 32 is cut to the 4 present and the
    // record size is 22. The PCM body ends right after its count of 6, which must yield no extra
    // bytes and a record size of 18.
    for (const auto& [body, extra] : {std::pair{adpcm, size_t{4}}, std::pair{pcm, size_t{0}}}) {
        const auto image = RiffImage({{"fmt ", body}, {"data", Bytes(2)}});
        platform::MemorySource source(image.data(), image.size());
        platform::WaveLayout layout;
        std::string error;
        ASSERT_TRUE(platform::ReadWaveLayout(source, layout, error)) << error;
        EXPECT_EQ(layout.format.extra.size(), extra);
        EXPECT_EQ(layout.format.RecordSize(), 18 + extra);
    }
}

TEST(WavFileTest, PlayableFormatsArePcmOfEightOrSixteenBitsInOneOrTwoChannels) {
    struct Case {
        platform::WaveFormat f;
        bool playable;
    };
    // Builds a format whose derived fields agree unless a delta spoils one. For 2 channels of 16
    // bits at 44100 the block is 4 bytes and the rate 176400 bytes a second. An alignDelta of 2
    // makes the block 6, and the byte rate follows it, so only the alignment is wrong; a rateDelta
    // of 1 gives 176401 with the block intact.
    auto make = [](uint16_t tag, uint16_t ch, uint32_t rate, uint16_t bits, int alignDelta = 0,
                   int rateDelta = 0) {
        platform::WaveFormat f;
        f.formatTag = tag;
        f.channels = ch;
        f.samplesPerSec = rate;
        f.bitsPerSample = bits;
        f.blockAlign = static_cast<uint16_t>(ch * bits / 8 + alignDelta);
        f.avgBytesPerSec = static_cast<uint32_t>(rate * f.blockAlign + rateDelta);
        return f;
    };
    const Case cases[] = {
        {make(1, 1, 8000, 8), true},          {make(1, 2, 44100, 16), true},
        {make(1, 1, 11025, 16), true},        {make(1, 2, 22050, 8), true},
        {make(2, 1, 22050, 16), false},       {make(1, 1, 44100, 24), false},
        {make(1, 3, 44100, 16), false},       {make(1, 0, 44100, 16), false},
        {make(1, 2, 0, 16), false},           {make(1, 2, 44100, 16, 2), false},
        {make(1, 2, 44100, 16, 0, 1), false}, {make(1, 1, 400000, 16), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(platform::IsPlayablePcm(cases[i].f), cases[i].playable) << "case " << i;
    }
}

TEST(WavFileTest, FileSourceReadsAFileAndRefusesReadsPastItsEnd) {
    const std::string path = ::testing::TempDir() + "wav_file_test.wav";
    const auto image = testsupport::PcmWave(1, 8000, 8, Bytes(9));
    ASSERT_TRUE(testsupport::WriteFile(path, image));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    platform::FileSource source(f);
    EXPECT_EQ(source.Size(), image.size());
    platform::WaveLayout layout;
    std::string error;
    EXPECT_TRUE(platform::ReadWaveLayout(source, layout, error)) << error;
    EXPECT_EQ(layout.dataSize, 9u);
    uint8_t byte = 0;
    EXPECT_TRUE(source.Read(image.size() - 1, &byte, 1));
    EXPECT_FALSE(source.Read(image.size(), &byte, 1));
    // An offset at the top of the range: adding the length of 1 wraps to 0, so a bounds check on
    // that sum would let the read through.
    EXPECT_FALSE(source.Read(~uint64_t{0}, &byte, 1));
    // The test closes the file itself, once the last read through the source is done.
    std::fclose(f);
    std::remove(path.c_str());
}

} // namespace
