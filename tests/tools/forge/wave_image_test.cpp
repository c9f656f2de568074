#include "tools/forge/wave_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wav_file.h"
#include "tools/forge/forge_error.h"

namespace {

// Every exact size from no room at all to more than a chunk head after the data: the image is that size,
// reads back with all of its sound, and whatever is added after the sound is silence.
TEST(WaveImageTest, AnyExactSizeFromTheDataUpReadsBackWithTheSound) {
    for (uint16_t bits : {8, 16}) {
        const forge::PcmFormat format{22050, 1, bits};
        const size_t frames = 7;
        std::vector<uint8_t> data;
        for (size_t i = 0; i < frames; ++i) {
            forge::AppendSample(data, format, 0.5);
        }
        for (size_t extra = 0; extra <= 12; ++extra) {
            const size_t total = forge::kWaveHeaderSize + data.size() + extra;
            if (bits == 16 && total % 2 == 1) {
                continue; // 16-bit sound comes in even sizes only
            }
            SCOPED_TRACE(std::to_string(bits) + "-bit, " + std::to_string(extra) + " bytes over");
            const std::vector<uint8_t> image = forge::WaveImage(format, data, total);
            ASSERT_EQ(image.size(), total);
            platform::MemorySource source(image.data(), image.size());
            platform::WaveLayout layout;
            std::string error;
            ASSERT_TRUE(platform::ReadWaveLayout(source, layout, error)) << error;
            ASSERT_GE(layout.dataSize, data.size());
            EXPECT_EQ(layout.dataSize % format.BlockAlign(), 0u);
            for (size_t i = 0; i < layout.dataSize; ++i) {
                const uint8_t expected = i < data.size() ? data[i] : forge::SilenceByte(format);
                EXPECT_EQ(image[layout.dataOffset + i], expected) << i;
            }
        }
    }
}

TEST(WaveImageTest, SoundLargerThanTheSizeIsRefused) {
    const forge::PcmFormat format{22050, 1, 8};
    EXPECT_THROW(forge::WaveImage(format, std::vector<uint8_t>(100, 0x80), 100), forge::ForgeError);
}

} // namespace
