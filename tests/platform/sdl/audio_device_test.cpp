#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sdl/sdl_backend.h"
#include "tests/platform/sdl/scoped_env.h"

namespace {

// The audio device on SDL's dummy audio driver, which calls back like a sound card without one.
TEST(SdlAudio, CallbackFillsStereoFramesAndLockKeepsItOut) {
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    auto backend = platform::CreateSdlBackend();
    ASSERT_TRUE(backend);
    std::atomic<int> calls{0};
    std::atomic<int> badFrames{0};
    const bool open = backend->OpenAudio(44100, [&](int16_t* out, int frames) {
        if (frames <= 0 || frames > 1 << 16) {
            ++badFrames;
        }
        for (int i = 0; i < frames * 2; ++i) {
            out[i] = 1000; // every sample of the buffer is writable
        }
        ++calls;
    });
    if (!open) {
        GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    for (int i = 0; i < 300 && calls.load() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(calls.load(), 2);
    EXPECT_EQ(badFrames.load(), 0);

    backend->LockAudio();
    const int before = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls.load(), before);
    backend->UnlockAudio();

    backend->CloseAudio();
    const int after = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), after); // closed means no more calls
}

} // namespace
