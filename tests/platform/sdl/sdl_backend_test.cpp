/*
 * Tests the SDL backend from pure picture arithmetic up to a window on a driver without a screen.
 * The first tests call the letterbox and pixel conversion functions directly. The DummyDisplay
 * tests then present pictures, push events onto SDL's queue and compare what comes out of
 * ReadKeyboard and PollEvent, two readers that share that one queue and must not lose each other's
 * events. The last tests cover window creation that has to fail, and the clock. Environment
 * variables that choose the video driver have to be set before the backend is made.
 */
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/sdl/event_feed.h"
#include "tests/platform/sdl/scoped_env.h"

namespace {

using platform::Backend;
using platform::WindowEvent;
using platform::WindowEventKind;
using platform::sdl::Box;
using platform::sdl::KeyChange;
using platform::sdl::LetterboxBox;
using platform::sdl::WindowChange;

TEST(Letterbox, KeepsTheAspectAndCentres) {
    struct Case {
        int ow, oh;
        Box box;
    };
    // The tighter side sets the scale and the spare space is halved. At 1920x1080 the height
    // decides: 1080 * 640 / 480 = 1440 wide, x = (1920 - 1440) / 2 = 240. Fractions are dropped:
    // 320x100 gives 133 wide and x = 93, and 1x1 gives a height of 0. An output without width
    // gives an all-zero box, with y not centred either.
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
    // Both pitches are in bytes and wider than the picture: 3 spare bytes per source row, 2 spare
    // pixels per target row.
    constexpr int kWidth = 5, kHeight = 3, kPitch = 8, kDstPitch = 7 * 4;
    std::vector<uint8_t> src(kPitch * kHeight, 200); // the pad bytes hold index 200
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            src[y * kPitch + x] = static_cast<uint8_t>(y * kWidth + x);
        }
    }
    platform::Rgb palette[256];
    for (int i = 0; i < 256; ++i) {
        // Each channel follows the index differently, so swapped channels show up: index 1 becomes
        // 0xFF01FE5B.
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x5A)};
    }
    std::vector<uint32_t> dst(7 * kHeight, 0x12345678u);
    platform::sdl::ConvertToArgb(src.data(), kPitch, kWidth, kHeight, palette, dst.data(), kDstPitch);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 7; ++x) {
            const uint32_t got = dst[y * 7 + x];
            // The spare pixels at the end of a target row must keep their fill value; a conversion
            // that writes the whole pitch fails here.
            if (x >= kWidth) {
                EXPECT_EQ(got, 0x12345678u) << x << "," << y;
                continue;
            }
            const uint32_t i = static_cast<uint32_t>(y * kWidth + x);
            EXPECT_EQ(got, 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i ^ 0x5A)) << x << "," << y;
        }
    }
}

// The backend on SDL's dummy video driver, which needs no display. Events pushed onto SDL's queue do not
// change SDL's keyboard state, so the keys held on the keyboard are the fixture's own.
class DummyDisplay : public testing::Test {
protected:
    void SetUp() override {
        // The backend asks this function for the held keys, so a test changes them by writing to
        // the array. The span points into the fixture and copies nothing.
        backend = platform::CreateSdlBackend([this] { return std::span<const uint8_t>(held); });
        ASSERT_TRUE(backend);
        if (!backend->CreateWindow("Tessera Rush", false, 640, 480)) {
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        }
    }

    // Every window event that arrives within about a second, until one of the kind comes.
    bool WaitFor(WindowEventKind kind) {
        for (int i = 0; i < 200; ++i) {
            WindowEvent e;
            // Events of other kinds are dropped on the way; those queued behind the match stay for
            // the next PollEvent.
            while (backend->PollEvent(e)) {
                if (e.kind == kind) {
                    return true;
                }
            }
            backend->SleepMicros(5000);
        }
        return false;
    }

    // The order of these members matters. The driver name is in place before SetUp makes the
    // backend, and the backend, declared last, is destroyed first, while the key array and the
    // variable still exist.
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    std::array<uint8_t, 512> held{}; // by SDL scancode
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
    // The pitch stays 660 bytes although just 320 of each row are used, so this shows the top left
    // part of the same buffer.
    backend->Present(picture.data(), 660, 320, 240, palette); // another size makes another texture
    backend->SetFullScreen(true);
    backend->SetFullScreen(false);
    backend->ShowCursor(false);

    // SDL turns SIGTERM into its quit event; raising it without SDL's handler would end the test program.
    struct sigaction current {};
    // A null new action makes this a pure query; the installed handler stays as it is.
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

TEST_F(DummyDisplay, TheWindowIsFirstShownWithItsFirstPicture) {
    EXPECT_FALSE(platform::sdl::OpenWindowShown()) << "made hidden";
    ASSERT_TRUE(backend->OpenDisplay(640, 480));
    EXPECT_FALSE(platform::sdl::OpenWindowShown()) << "the renderer may make the window anew, unseen";
    std::vector<uint8_t> picture(640 * 480, 7);
    platform::Rgb palette[256]{};
    backend->Present(picture.data(), 640, 640, 480, palette);
    EXPECT_TRUE(platform::sdl::OpenWindowShown());
    // Hidden on the way out (the close hides it before the devices end), it stays hidden.
    backend->ShowWindow(false);
    // Just the first picture shows the window. If each Present did so, this one would bring it
    // back during shutdown.
    backend->Present(picture.data(), 640, 640, 480, palette);
    EXPECT_FALSE(platform::sdl::OpenWindowShown());
}

// What the window system sends, in order: a window change, the quit, or a key.
struct Sent {
    enum Kind { Window, OtherWindow, Quit, Key } kind;
    // Read for the two window kinds only, as the key is for Key alone; otherwise the defaults are
    // ignored.
    WindowChange change = WindowChange::Close;
    KeyChange key{};
};
Sent Win(WindowChange c) {
    return {Sent::Window, c};
}
Sent Other(WindowChange c) {
    return {Sent::OtherWindow, c};
}
Sent QuitEvent() {
    return {Sent::Quit};
}
// Alt is a flag on the key event itself, so a case can send Alt+Enter without a separate press of
// Alt.
Sent Down(int scancode, bool alt = false) {
    return {Sent::Key, {}, {scancode, true, alt, false}};
}
Sent Repeat(int scancode, bool alt = false) {
    return {Sent::Key, {}, {scancode, true, alt, true}};
}
Sent Up(int scancode) {
    return {Sent::Key, {}, {scancode, false, false, false}};
}

// SDL scancodes (USB usage numbers) and the DirectInput codes the game reads.
constexpr int kScZ = 29, kScX = 27, kScReturn = 40, kScKeypadEnter = 88, kScLeftAlt = 226;
constexpr int kDikZ = 44, kDikX = 45, kDikReturn = 28, kDikLeftAlt = 56;

TEST_F(DummyDisplay, WindowSystemEventsBecomeTheFramesMessagesAndKeys) {
    using enum WindowEventKind;
    struct Case {
        const char* name;
        std::vector<Sent> sent;
        std::vector<WindowEventKind> messages;
        // Listed in rising code order, because the test collects them by scanning the codes from 0
        // to 255.
        std::vector<int> keys; // down at the next read of the keyboard (and up at the one after)
        bool keyboardOpen = true;
        std::vector<int> held = {}; // scancodes held on the keyboard at that read (let go after it)
    };
    // Each case goes from events sent to messages and keys. In the Alt+Enter case, scancode 226
    // latches code 56, then Return with the Alt flag becomes SwitchDisplay and its code 28 is held
    // back. A key that went down and up before the read still counts once, so a quick tap is not
    // lost.
    const Case cases[] = {
        {"the quit (SIGINT, SIGTERM) and the close box close",
         {QuitEvent(), Win(WindowChange::Close)},
         {Close, Close},
         {}},
        {"focus lost and minimised deactivate",
         {Win(WindowChange::FocusLost), Win(WindowChange::Minimized)},
         {Deactivate, Deactivate},
         {}},
        {"focus gained and restored activate",
         {Win(WindowChange::FocusGained), Win(WindowChange::Restored)},
         {Activate, Activate},
         {}},
        {"maximised", {Win(WindowChange::Maximized)}, {Maximize}, {}},
        {"a move tells the frame nothing", {Win(WindowChange::Moved)}, {}, {}},
        {"another window's events are not this window's",
         {Other(WindowChange::Close), Other(WindowChange::FocusLost), Other(WindowChange::Maximized)},
         {},
         {}},
        {"a key pressed and released between two reads is seen once", {Down(kScZ), Up(kScZ)}, {}, {kDikZ}},
        {"Return alone is a key of the game (B)", {Down(kScReturn), Up(kScReturn)}, {}, {kDikReturn}},
        {"Alt+Enter switches the display, and only Alt reaches the game",
         {Down(kScLeftAlt), Down(kScReturn, true), Up(kScReturn)},
         {SwitchDisplay},
         {kDikLeftAlt}},
        {"held keys are down", {Down(kScZ)}, {}, {kDikZ, kDikLeftAlt}, true, {kScZ, kScLeftAlt}},
        {"while Alt+Enter is held its Enter is not B",
         {Down(kScLeftAlt), Down(kScReturn, true)},
         {SwitchDisplay},
         {kDikLeftAlt},
         true,
         {kScLeftAlt, kScReturn}},
        {"Alt with the keypad's Enter switches too, and its Enter is held back as well",
         {Down(kScKeypadEnter, true)},
         {SwitchDisplay},
         {},
         true,
         {kScKeypadEnter}},
        {"Alt+Enter held switches once",
         {Down(kScReturn, true), Repeat(kScReturn, true), Repeat(kScReturn, true)},
         {SwitchDisplay},
         {}},
        {"Enter pressed again after Alt+Enter is B again",
         {Down(kScReturn, true), Up(kScReturn), Down(kScReturn)},
         {SwitchDisplay},
         {kDikReturn},
         true,
         {kScReturn}},
        {"Alt with another key is that key", {Down(kScX, true)}, {}, {kDikX}},
        {"a repeat is not a press", {Repeat(kScZ)}, {}, {}},
        {"with the keyboard closed no key is latched, and Alt+Enter still switches",
         {Down(kScZ), Down(kScReturn, true)},
         {SwitchDisplay},
         {},
         false},
        {"messages keep their order around the keys",
         {Win(WindowChange::FocusLost), Down(kScZ), Win(WindowChange::FocusGained)},
         {Deactivate, Activate},
         {kDikZ}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one backend, so each sets the keyboard open or closed for itself.
        // Opening it when it is already open must succeed too.
        if (c.keyboardOpen) {
            ASSERT_TRUE(backend->OpenKeyboard());
        } else {
            backend->CloseKeyboard();
        }
        for (const Sent& s : c.sent) {
            switch (s.kind) {
            case Sent::Window:
            case Sent::OtherWindow:
                ASSERT_TRUE(platform::sdl::PushWindowChange(s.change, s.kind == Sent::OtherWindow));
                break;
            case Sent::Quit:
                ASSERT_TRUE(platform::sdl::PushQuit());
                break;
            case Sent::Key:
                ASSERT_TRUE(platform::sdl::PushKey(s.key));
                break;
            }
        }
        for (int scancode : c.held) {
            held[static_cast<size_t>(scancode)] = 1;
        }
        // Reading the keys first takes the window's events too: they must still reach PollEvent.
        uint8_t keys[256];
        backend->ReadKeyboard(keys);
        // Let go before the second read below, so that a key still down there can only be a latch
        // that was not cleared.
        held.fill(0);
        std::vector<int> down;
        for (int i = 0; i < 256; ++i) {
            if (keys[i] & 0x80) {
                down.push_back(i);
            }
        }
        EXPECT_EQ(down, c.keys);
        std::vector<WindowEventKind> messages;
        // Emptying the queue also keeps this case's messages out of the next one.
        for (WindowEvent e; backend->PollEvent(e);) {
            messages.push_back(e.kind);
        }
        EXPECT_EQ(messages, c.messages);
        backend->ReadKeyboard(keys);
        EXPECT_EQ(std::count(keys, keys + 256, 0), 256) << "a latched key is down for one read only";
    }
}

TEST_F(DummyDisplay, PauseMessageIsDrawnInTheIndexThePauseScreenShowsWhite) {
    // The drawing code reaches the backend through this global pointer, while the fixture keeps
    // ownership. It is set before the display is initialised and taken back after Terminate,
    // before the fixture destroys the backend.
    platform::SetBackend(backend.get());
    CDirectDraw draw;
    m_lpDraw = &draw;
    draw.SetDisplayMode(false, 640, 480, 8);
    // With all entries the same colour, the text index cannot be found by matching colours; the
    // drawing has to use the fixed index.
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
            // Counts each pixel that is neither background nor text inside its area (x from 160, y
            // from 230 to 249). Text colour outside that area counts as wrong too.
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
    // The listener holds a reference to the local log, so it is removed below before the log goes
    // out of scope.
    CErrorLog::SetListener([&log](const std::string& m) { log.push_back(m); });
    auto backend = platform::CreateSdlBackend();
    ASSERT_TRUE(backend);
    EXPECT_FALSE(backend->CreateWindow("Tessera Rush", true, 640, 480));
    EXPECT_FALSE(backend->HasWindow());
    EXPECT_FALSE(backend->OpenDisplay(640, 480));
    CErrorLog::SetListener(nullptr);
    // Stops the test here if nothing was logged, since front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("no-such-driver"), std::string::npos) << log.front();
}

TEST(SdlBackend, NoDisplayMeansNoWindowEvenThoughSdlHasOffscreenDrivers) {
    if (std::filesystem::exists("/dev/dri")) {
        GTEST_SKIP() << "a console display may be there";
    }
    // Null removes the variables, so SDL has to choose a driver on its own and finds neither an
    // X11 nor a Wayland display named.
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
    // Only the lower bound is checked, because a busy system may wake the thread later than asked.
    EXPECT_GE(backend->NowMicros() - start, 16667u);
}

} // namespace
