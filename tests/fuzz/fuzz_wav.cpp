// WAV files: the input is a wave image. The game takes it as a sound effect (from memory) and as a
// streamed music track (from the wave folder); either plays for a while through the mixer.
#include <filesystem>
#include <memory>

#include "platform/sound_device.h"
#include "runtime/system_data.h"
#include "runtime/wave_stream.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static CDirectSound device;
    static const bool open = [] {
        vlt::mSystemData.mSettings = SETTINGS_DEFAULT;
        std::filesystem::create_directory("wave");
        return device.Initialize() == 0;
    }();
    if (!open) {
        fuzz::Fail("no sound device on the headless backend");
    }

    {
        auto image = std::make_unique<uint8_t[]>(size > 0 ? size : 1);
        std::copy(data, data + size, image.get());
        CSound sound;
        if (sound.LoadWaveFile(std::move(image), size)) {
            sound.Play();
            fuzz::Backend().RenderAudio(4096);
        }
    }

    fuzz::WriteFile("wave/01.wav", data, size);
    WaveStream stream;
    if (stream.Open("wave/01.wav")) {
        stream.Play();
        for (int i = 0; i < 6; ++i) {
            fuzz::Backend().RenderAudio(22050);
            stream.Update();
        }
        stream.Stop();
    }
    return 0;
}
