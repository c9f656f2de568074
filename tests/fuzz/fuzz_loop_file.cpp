// Loop files (.pos): the input is the text beside a small wave file. The stream reads its loop points
// and plays long enough to take the loop jump several times.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/system_data.h"
#include "runtime/wave_stream.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/riff_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static CDirectSound device;
    static const bool open = [] {
        vlt::mSystemData.mSettings = SETTINGS_DEFAULT;
        std::filesystem::create_directory("wave");
        // Ten seconds of 16-bit mono at 2,000 Hz, longer than the stream's buffer of four seconds as every
        // track is: the stream reads it in blocks of two seconds and takes the loop jump before a block
        // only while a whole block is left to read.
        std::vector<int16_t> samples(20000);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(i);
        }
        const std::vector<uint8_t> wave = testsupport::RiffImage(
            {{"fmt ", testsupport::FmtBody(1, 1, 2000, 16)}, {"data", testsupport::Pcm16(samples)}});
        fuzz::WriteFile("wave/02.wav", wave.data(), wave.size());
        return device.Initialize() == 0;
    }();
    if (!open) {
        fuzz::Fail("no sound device on the headless backend");
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseLoopFile(text);
    fuzz::WriteFile(LoopFilePath("wave/02.wav"), data, size);
    WaveStream stream;
    if (!stream.Open("wave/02.wav")) {
        fuzz::Fail("the stream refused a sound wave file");
    }
    stream.Play();
    for (int i = 0; i < 28; ++i) {
        fuzz::Backend().RenderAudio(11025);
        stream.Update();
    }
    return 0;
}
