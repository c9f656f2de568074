#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "tests/platform/sdl/scoped_env.h"

namespace {

using platform::Backend;
using platform::WindowEvent;
using platform::WindowEventKind;
using platform::sdl::Box;
using platform::sdl::LetterboxBox;

TEST(Letterbox, KeepsTheAspectAndCentres) {
    struct Case {
        int ow, oh;
        Box box;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 1024, {0, 32, 1280, 960}},
        {641, 480, {0, 0, 640, 480}},
        {640, 481, {0, 0, 640, 480}},
        {3840, 2160, {480, 0, 2880, 2160}},
        {320, 100, {93, 0, 133, 100}},
        {1, 1, {0, 0, 1, 0}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Box b = LetterboxBox(c.ow, c.oh, 640, 480);
        EXPECT_EQ(b.x, c.box.x) << c.ow << "x" << c.oh;
        EXPECT_EQ(b.y, c.box.y) << c.ow << "x" << c.oh;
        EXPECT_EQ(b.w, c.box.w) << c.ow << "x" << c.oh;
        EXPECT_EQ(b.h, c.box.h) << c.ow << "x" << c.oh;
    }
}

TEST(ConvertToArgb, MapsThroughThePaletteAndHonoursBothPitches) {
    constexpr int kWidth = 5, kHeight = 3, kPitch = 8, kDstPitch = 7 * 4;
    std::vector<uint8_t> src(kPitch * kHeight, 200); // the pad bytes hold index 200
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            src[y * kPitch + x] = static_cast<uint8_t>(y * kWidth + x);
        }
    }
    platform::Rgb palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x5A)};
    }
    std::vector<uint32_t> dst(7 * kHeight, 0x12345678u);
    platform::sdl::ConvertToArgb(src.data(), kPitch, kWidth, kHeight, palette, dst.data(), kDstPitch);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 7; ++x) {
            const uint32_t got = dst[y * 7 + x];
            if (x >= kWidth) {
                EXPECT_EQ(got, 0x12345678u) << x << "," << y;
                continue;
            }
            const uint32_t i = static_cast<uint32_t>(y * kWidth + x);
            EXPECT_EQ(got, 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i ^ 0x5A)) << x << "," << y;
        }
    }
}

// The backend on SDL's dummy video driver, which needs no display.
class DummyDisplay : public testing::Test {
protected:
    void SetUp() override {
        backend = platform::CreateSdlBackend();
        ASSERT_TRUE(backend);
        if (!backend->CreateWindow("Tessera Rush", false, 640, 480)) {
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        }
    }

    // Every window event that arrives within about a second, until one of the kind comes.
    bool WaitFor(WindowEventKind kind) {
        for (int i = 0; i < 200; ++i) {
            WindowEvent e;
            while (backend->PollEvent(e)) {
                if (e.kind == kind) {
                    return true;
                }
            }
            backend->SleepMicros(5000);
        }
        return false;
    }

    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<Backend> backend;
};

TEST_F(DummyDisplay, PresentsAndClosesOnTerminate) {
    EXPECT_TRUE(backend->HasWindow());
    EXPECT_TRUE(backend->SetWindowTitle("Tessera Rush 2"));
    ASSERT_TRUE(backend->OpenDisplay(640, 480));
    std::vector<uint8_t> picture(660 * 480);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint8_t>(i);
    }
    platform::Rgb palette[256]{};
    backend->Present(picture.data(), 660, 640, 480, palette);
    backend->Present(picture.data(), 660, 320, 240, palette); // another size makes another texture
    backend->SetFullScreen(true);
    backend->SetFullScreen(false);
    backend->ShowCursor(false);

    // SDL turns SIGTERM into its quit event; raising it without SDL's handler would end the test program.
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) {
        GTEST_SKIP() << "SDL installed no SIGTERM handler";
    }
    std::raise(SIGTERM);
    // Reading the keys takes SDL's events; the close must still reach PollEvent.
    backend->OpenKeyboard();
    uint8_t keys[256];
    backend->ReadKeyboard(keys);
    EXPECT_TRUE(WaitFor(WindowEventKind::Close));
    backend->CloseDisplay();
    backend->DestroyWindow();
    EXPECT_FALSE(backend->HasWindow());
}

TEST_F(DummyDisplay, PauseMessageIsDrawnInTheIndexThePauseScreenShowsWhite) {
    platform::SetBackend(backend.get());
    CDirectDraw draw;
    m_lpDraw = &draw;
    draw.SetDisplayMode(false, 640, 480, 8);
    PALETTEENTRY palette[256]{}; // black everywhere, as after a fade
    draw.SetPalette(palette);
    ASSERT_EQ(draw.Initialize(), 0);

    draw.DrawPauseMessage();
    const CSurface& s = *draw.GetSecondary();
    int text = 0, other = 0;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            const uint8_t v = s.Row(y)[x];
            const bool inText = x >= 160 && y >= 230 && y < 230 + 20;
            text += v == CDirectDraw::kPauseTextIndex && inText;
            other +=
                v != CDirectDraw::kPauseBackgroundIndex && !(v == CDirectDraw::kPauseTextIndex && inText);
        }
    }
    EXPECT_GT(text, 200);
    EXPECT_EQ(other, 0);

    draw.Terminate();
    m_lpDraw = nullptr;
    platform::SetBackend(nullptr);
}

TEST(SdlBackend, CreateWindowFailsAndSaysWhyWithoutADisplay) {
    ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
    std::vector<std::string> log;
    CErrorLog::SetListener([&log](const std::string& m) { log.push_back(m); });
    auto backend = platform::CreateSdlBackend();
    ASSERT_TRUE(backend);
    EXPECT_FALSE(backend->CreateWindow("Tessera Rush", true, 640, 480));
    EXPECT_FALSE(backend->HasWindow());
    EXPECT_FALSE(backend->OpenDisplay(640, 480));
    CErrorLog::SetListener(nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("no-such-driver"), std::string::npos) << log.front();
}

TEST(SdlBackend, NoDisplayMeansNoWindowEvenThoughSdlHasOffscreenDrivers) {
    if (std::filesystem::exists("/dev/dri")) {
        GTEST_SKIP() << "a console display may be there";
    }
    ScopedEnv video("SDL_VIDEODRIVER", nullptr);
    ScopedEnv x11("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    CErrorLog::SetEcho(false);
    auto backend = platform::CreateSdlBackend();
    ASSERT_TRUE(backend);
    EXPECT_FALSE(backend->CreateWindow("Tessera Rush", true, 640, 480));
    CErrorLog::SetEcho(true);
}

TEST(SdlBackend, SleepWaitsAtLeastTheTimeAsked) {
    auto backend = platform::CreateSdlBackend();
    ASSERT_TRUE(backend);
    const uint64_t start = backend->NowMicros();
    backend->SleepMicros(16667);
    EXPECT_GE(backend->NowMicros() - start, 16667u);
}

} // namespace
