/*
 * Checks platform::DecodeAdpcm against blocks put together byte by byte, with one table of inputs
 * it must decode and one it must refuse. MsFormat and ImaFormat build the format record, MsBlock
 * and ImaBlock the data to go with it, and all four write their 16-bit fields through Put16.
 * Record and data have to agree, because the record's block size decides where one block ends and
 * the next begins. The refusal table breaks that agreement or another of the formats' rules.
 */
#include "platform/adpcm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WaveFormat;

// The seven predictor pairs every Microsoft ADPCM encoder writes.
constexpr int16_t kStandardCoefs[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                          {240, 0}, {460, -208}, {392, -232}};

// Low byte first, as RIFF data is stored. Negative values come out in two's complement: -5 is
// written as FB FF.
void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// The extra bytes hold the frames a block, the number of predictor pairs, then the pairs. A mono
// block of 9 bytes has a 7-byte header that carries two samples, then 2 bytes of nibbles: 2 + 4 =
// 6 frames. coefCount must stay within 0 .. 7, as more would read past kStandardCoefs.
WaveFormat MsFormat(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock, int coefCount = 7) {
    WaveFormat f;
    f.formatTag = platform::WAVE_FORMAT_ADPCM;
    f.channels = channels;
    f.samplesPerSec = 8000;
    f.blockAlign = blockAlign;
    f.bitsPerSample = 4;
    Put16(f.extra, samplesPerBlock);
    Put16(f.extra, coefCount);
    for (int i = 0; i < coefCount; ++i) {
        Put16(f.extra, kStandardCoefs[i][0]);
        Put16(f.extra, kStandardCoefs[i][1]);
    }
    return f;
}

// The extra bytes hold just the frames a block. A mono block of 8 bytes has a 4-byte header that
// carries one sample, then 8 nibbles: 1 + 8 = 9 frames. Stereo needs 16 bytes for the same 9.
WaveFormat ImaFormat(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock) {
    WaveFormat f;
    f.formatTag = platform::WAVE_FORMAT_IMA_ADPCM;
    f.channels = channels;
    f.samplesPerSec = 8000;
    f.blockAlign = blockAlign;
    f.bitsPerSample = 4;
    Put16(f.extra, samplesPerBlock);
    return f;
}

// A Microsoft ADPCM block header of one channel per entry: predictor, delta, sample 1, sample 2.
struct MsHeader {
    uint8_t predictor;
    int delta, sample1, sample2;
};
// The header is laid out field by field across the channels, not channel by channel: stereo has
// both predictors, both deltas, both samples 1, then both samples 2, 14 bytes before the first
// nibble.
std::vector<uint8_t> MsBlock(const std::vector<MsHeader>& channels, const std::vector<uint8_t>& nibbles) {
    std::vector<uint8_t> out;
    for (const MsHeader& h : channels) {
        out.push_back(h.predictor);
    }
    for (const MsHeader& h : channels) {
        Put16(out, h.delta);
    }
    for (const MsHeader& h : channels) {
        Put16(out, h.sample1);
    }
    for (const MsHeader& h : channels) {
        Put16(out, h.sample2);
    }
    out.insert(out.end(), nibbles.begin(), nibbles.end());
    return out;
}

// An IMA ADPCM block header of one channel per entry: sample, step index.
std::vector<uint8_t> ImaBlock(const std::vector<std::pair<int, uint8_t>>& channels,
                              const std::vector<uint8_t>& words) {
    std::vector<uint8_t> out;
    for (const auto& [sample, index] : channels) {
        Put16(out, sample);
        out.push_back(index);
        // A filler byte brings each channel's header to four bytes, so the nibbles start on a
        // whole word.
        out.push_back(0);
    }
    out.insert(out.end(), words.begin(), words.end());
    return out;
}

// The second block follows without padding, since block starts are found by counting blockAlign
// bytes.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every expected sample below is worked out by hand from the formats' rules:
// Microsoft: predicted = (sample1 * coef1 + sample2 * coef2) / 256 (truncated towards zero), sample =
// predicted + signed nibble * delta (held to 16 bits), delta = delta * adaptation[nibble] / 256, at least 16;
// each block starts with sample 2 then sample 1, its nibbles high one first, channels taking turns.
// IMA: diff = step/8 (+ step for bit 2, step/2 for bit 1, step/4 for bit 0), bit 3 negates it, the step index
// moves by -1, -1, -1, -1, 2, 4, 6, 8 and stays in 0 .. 88; the header sample comes first, then each
// channel's four-byte words, low nibble first.
TEST(AdpcmTest, BlocksDecodeToTheSamplesTheFormatsRulesGive) {
    // For stereo, pcm alternates left and right. In the Microsoft stereo row the byte 0x12 gives
    // nibble 1 to the left (10 + 1*16 = 26) and nibble 2 to the right (-10 + 2*32 = 54).
    struct Case {
        const char* name;
        WaveFormat format;
        std::vector<uint8_t> data;
        std::vector<int16_t> pcm;
    };
    // In the first row delta goes 100, 100*230/256 = 89, 89*230/256 = 79, then 79*768/256 = 237
    // after nibble 8. Its 17 bytes make a block of 9 and a short one of 8, which still gives 2 + 2
    // = 4 samples. In the first IMA row index 10 means step 19, so nibble 0 adds 19/8 = 2 (102);
    // index 9 means step 17, so nibble 7 adds 2 + 17 + 8 + 4 = 31 (133).
    const Case cases[] = {
        {"Microsoft mono: a whole block, then a short one with a negative prediction",
         MsFormat(1, 9, 6),
         Join(MsBlock({{1, 100, 1000, 900}}, {0x3F, 0x81}), MsBlock({{3, 16, -5, -3}}, {0x07})),
         // 1100+300; 1800-89; 2022-8*79; 1069+237 | (-1152/256 = -4)+0; (-1088/256 = -4)+7*16
         {900, 1000, 1400, 1711, 1390, 1306, -3, -5, -4, 108}},
        {"Microsoft stereo: the high nibble is the left channel's",
         MsFormat(2, 16, 4),
         MsBlock({{0, 16, 10, 0}, {0, 32, -10, 0}}, {0x12, 0x9F}),
         {0, 0, 10, -10, 26, 54, -86, 26}},
        {"Microsoft: a sample beyond 16 bits is held at the limit",
         MsFormat(1, 8, 4),
         MsBlock({{0, 1000, 32000, 0}}, {0x79}),
         // 32000+7000 held; 32767-7*(614*1000/256 = 2398)
         {0, 32000, 32767, 15981}},
        {"IMA mono: the step index walks the table",
         ImaFormat(1, 8, 9),
         ImaBlock({{100, 10}}, {0x70, 0x8F, 0x34, 0x00}),
         {100, 102, 133, 65, 55, 137, 214, 224, 233}},
        {"IMA stereo: a word of each channel in turn, the right one held at the limit",
         ImaFormat(2, 16, 9),
         ImaBlock({{0, 0}, {32760, 88}}, {0x07, 0, 0, 0, 0x07, 0, 0, 0}),
         {0, 32760, 11, 32767, 13, 32767, 14, 32767, 15, 32767, 16, 32767, 17, 32767, 18, 32767, 19, 32767}},
        {"IMA: a block stops at the frames the format says it holds",
         ImaFormat(1, 8, 4),
         ImaBlock({{100, 10}}, {0x70, 0x8F, 0x34, 0x00}),
         {100, 102, 133, 65}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> pcm;
        WaveFormat out;
        std::string error;
        // A failed decode ends the test here, because the checks on pcm and out below would mean
        // nothing.
        ASSERT_TRUE(platform::DecodeAdpcm(c.format, c.data.data(), c.data.size(), pcm, out, error))
            << c.name << ": " << error;
        EXPECT_EQ(pcm, c.pcm) << c.name;
        EXPECT_EQ(out.formatTag, platform::WAVE_FORMAT_PCM) << c.name;
        EXPECT_EQ(out.bitsPerSample, 16) << c.name;
        EXPECT_EQ(out.channels, c.format.channels) << c.name;
        EXPECT_EQ(out.samplesPerSec, 8000u) << c.name;
        EXPECT_TRUE(platform::IsPlayablePcm(out)) << c.name;
    }
}

TEST(AdpcmTest, RecordsAndBlocksTheFormatsDoNotAllowAreRefused) {
    // Both helpers change a copy, so a row can spoil one field of a record that is otherwise
    // accepted.
    auto withBits = [](WaveFormat f, uint16_t bits) {
        f.bitsPerSample = bits;
        return f;
    };
    auto withChannels = [](WaveFormat f, uint16_t channels) {
        f.channels = channels;
        return f;
    };
    struct Case {
        const char* name;
        WaveFormat format;
        std::vector<uint8_t> data;
    };
    // Both blocks decode under their own formats in the test above, so when they are refused here
    // the record is the cause.
    const std::vector<uint8_t> msBlock = MsBlock({{1, 100, 1000, 900}}, {0x3F, 0x81});
    const std::vector<uint8_t> imaBlock = ImaBlock({{100, 10}}, {0x70, 0x8F, 0x34, 0x00});
    // The limits being crossed: a table of one pair allows predictor 0 alone, and the block names
    // 1; 9 bytes hold 6 Microsoft frames, not 7; a mono Microsoft header takes 7 bytes, more than
    // a block of 6; a stereo IMA block of 12 has 8 header bytes and then a word for one channel
    // only; 8 bytes hold 9 mono IMA frames, not 10.
    const Case cases[] = {
        {"Microsoft predictor outside the table", MsFormat(1, 9, 6, 1), msBlock},
        {"Microsoft without a coefficient table", MsFormat(1, 9, 6, 0), msBlock},
        {"Microsoft with more frames a block than it can hold", MsFormat(1, 9, 7), msBlock},
        {"Microsoft block smaller than its header", MsFormat(1, 6, 2), msBlock},
        {"IMA step index above 88", ImaFormat(1, 8, 9), ImaBlock({{100, 89}}, {0, 0, 0, 0})},
        {"IMA stereo block that is not whole words", ImaFormat(2, 12, 5), imaBlock},
        {"IMA with more frames a block than it can hold", ImaFormat(1, 8, 10), imaBlock},
        {"three bits a sample", withBits(ImaFormat(1, 8, 9), 3), imaBlock},
        {"three channels", withChannels(ImaFormat(1, 8, 9), 3), imaBlock},
    };
    for (const Case& c : cases) {
        // Starts with samples in it, so the check for an empty pcm proves that a refusal clears
        // the output and leaves no old sound behind.
        std::vector<int16_t> pcm{1, 2, 3};
        WaveFormat out;
        std::string error;
        EXPECT_FALSE(platform::DecodeAdpcm(c.format, c.data.data(), c.data.size(), pcm, out, error))
            << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(pcm.empty()) << c.name;
    }
}

} // namespace
