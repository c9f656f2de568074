#include "frontend/opening_scene.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/title_scene.h"
#include "platform/headless/headless_backend.h"
#include "runtime/common_sprites.h"
#include "runtime/dik.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"
#include "tests/support/scene_session.h"

namespace {

constexpr int kW = OpeningRipples::kWindow;
constexpr int kX0 = OpeningRipples::kWindowX;
constexpr int kY0 = OpeningRipples::kWindowY;

// ---- The ripples ---------------------------------------------------------------------------------------

class OpeningRipplesTest : public ::testing::Test {
protected:
    // A 640x480 picture of pitch 656 whose pixel holds f(x, y), and a pointer view of it.
    struct Picture {
        int width = 640, height = 480, pitch = 656;
        std::vector<uint8_t> bytes;
        template <typename F> Picture(F f, int w = 640, int h = 480) : width(w), height(h) {
            bytes.assign(static_cast<size_t>(pitch * height), 0);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    bytes[static_cast<size_t>(y * pitch + x)] = f(x, y);
                }
            }
        }
        PixelBuffer View() { return {bytes.data(), pitch, width, height}; }
        uint8_t At(int x, int y) const { return bytes[static_cast<size_t>(y * pitch + x)]; }
    };
};

TEST_F(OpeningRipplesTest, GeometryGivesEachWindowPixelItsDistanceAndTheAngleOfItsOffset) {
    OpeningRipples ripples;
    struct Case {
        int c, r;
        uint32_t distance;
    };
    const Case cases[] = {
        {120, 120, 1},   {121, 121, 1}, // the centre lies between the four middle pixels
        {119, 119, 2},   {0, 0, 170},   // the far corner
        {239, 239, 168}, {120, 0, 121}, {239, 120, 119},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ripples.Geometry(k.c, k.r) & 255, k.distance) << k.c << "," << k.r;
    }
    uint32_t largest = 0, smallest = 255;
    for (int r = 0; r < kW; ++r) {
        for (int c = 0; c < kW; ++c) {
            const uint32_t e = ripples.Geometry(c, r);
            largest = std::max(largest, e & 255);
            smallest = std::min(smallest, e & 255);
            ASSERT_EQ(e >> 8, static_cast<uint32_t>((AngleOf(c - 120, r - 120) - 2048) & 4095))
                << c << "," << r;
        }
    }
    EXPECT_EQ(largest, 170u);
    EXPECT_EQ(smallest, 1u);
}

TEST_F(OpeningRipplesTest, ThirtyTwoSlotsTheFirstFreeTakesANewRippleUntilItPassesTheEdge) {
    OpeningRipples ripples;
    for (int i = 0; i < OpeningRipples::kSlots; ++i) {
        EXPECT_TRUE(ripples.Start()) << i;
    }
    EXPECT_FALSE(ripples.Start()) << "a 33rd ripple while all 32 run";
    EXPECT_EQ(ripples.BusyCount(), 32);

    // A ripple runs 24, 12 and then 8 pixels a frame.
    const int radii[] = {25, 37, 45, 53};
    for (int expected : radii) {
        ripples.Grow();
        EXPECT_EQ(ripples.Radius(0), expected);
    }
    int frames = 4;
    while (ripples.BusyCount() == 32) {
        ripples.Grow();
        ++frames;
    }
    // All started together and so all pass the edge in the same frame, about two seconds on.
    EXPECT_EQ(ripples.BusyCount(), 0);
    EXPECT_GE(frames, 110);
    EXPECT_LE(frames, 130);

    // Freed slots are taken from the lowest.
    ASSERT_TRUE(ripples.Start());
    ASSERT_TRUE(ripples.Start());
    EXPECT_EQ(ripples.Radius(0), 1);
    EXPECT_EQ(ripples.Radius(1), 1);
    EXPECT_EQ(ripples.Radius(2), 0);
}

TEST_F(OpeningRipplesTest, ProfileIsATrainBehindTheFrontWeightedByTheSlot) {
    OpeningRipples one;
    ASSERT_TRUE(one.Start());
    for (int i = 0; i < 22; ++i) {
        one.Grow();
    }
    one.BuildProfile();
    const int front = one.Radius(0);
    ASSERT_GT(front, 130);
    ASSERT_LT(front, 255);
    int crossings = 0;
    for (int d = 0; d < OpeningRipples::kProfileSize; ++d) {
        if (d > front || front - d >= 128) {
            EXPECT_EQ(one.Profile(d), 0) << d;
        } else if (d > front - 127 && (one.Profile(d) < 0) != (one.Profile(d - 1) < 0)) {
            ++crossings;
        }
    }
    EXPECT_GE(crossings, 4) << "a wave about 48 pixels long over the 127 pixels behind the front";
    EXPECT_LE(crossings, 6);

    // A second ripple of the same radius in slot 1 adds 31/32 of the first one's profile.
    OpeningRipples two;
    ASSERT_TRUE(two.Start());
    ASSERT_TRUE(two.Start());
    for (int i = 0; i < 22; ++i) {
        two.Grow();
    }
    two.BuildProfile();
    for (int d = 0; d < OpeningRipples::kProfileSize; ++d) {
        EXPECT_NEAR(two.Profile(d), one.Profile(d) * 63 / 32, 2) << d;
    }
}

TEST_F(OpeningRipplesTest, CalmWaterCopiesTheWindowAndNothingElse) {
    Picture src([](int x, int y) { return static_cast<uint8_t>(x * 3 + y * 7); });
    Picture dst([](int, int) { return uint8_t{77}; });
    OpeningRipples ripples;
    ripples.BuildProfile();
    ripples.Displace(src.View(), dst.View());
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= kX0 && x < kX0 + kW && y >= kY0 && y < kY0 + kW;
            ASSERT_EQ(dst.At(x, y), inside ? src.At(x, y) : 77) << x << "," << y;
        }
    }

    // A destination that does not hold the whole window is left alone.
    Picture small([](int, int) { return uint8_t{77}; }, kX0 + kW - 1, 480);
    ripples.Displace(src.View(), small.View());
    EXPECT_EQ(small.At(kX0, kY0), 77);
}

TEST_F(OpeningRipplesTest, RipplesDisplaceAlongTheOffsetFromTheCentreAndOutsideTheSourceIsBlack) {
    OpeningRipples ripples;
    ASSERT_TRUE(ripples.Start());
    for (int i = 0; i < 6; ++i) {
        ripples.Grow();
    }
    ripples.BuildProfile();
    // Sources that read back the column and the row they were sampled at (modulo 256).
    auto seen = [&](auto f) {
        Picture src(f);
        Picture dst([](int, int) { return uint8_t{0}; });
        ripples.Displace(src.View(), dst.View());
        return dst;
    };
    const Picture columns = seen([](int x, int) { return static_cast<uint8_t>(x); });
    const Picture rows = seen([](int, int y) { return static_cast<uint8_t>(y); });
    auto offset = [](uint8_t seenAt, int at) {
        return static_cast<int8_t>(static_cast<uint8_t>(seenAt - at));
    };
    int moved = 0;
    for (int r = 0; r < kW; ++r) {
        for (int c = 0; c < kW; ++c) {
            const int dx = offset(columns.At(kX0 + c, kY0 + r), kX0 + c);
            const int dy = offset(rows.At(kX0 + c, kY0 + r), kY0 + r);
            const int wave = ripples.Profile(static_cast<int>(ripples.Geometry(c, r) & 255));
            // Right and down where the profile is positive, left and up where it is negative, never more
            // than the profile's reach.
            const int reach = std::abs(wave >> 4) / 256 + 1;
            ASSERT_LE(std::abs(dx), reach) << c << "," << r;
            ASSERT_LE(std::abs(dy), reach) << c << "," << r;
            if (c == 120 && r == 120) {
                // The pixel at offset (0, 0) has no direction of its own; it takes AngleOf's.
            } else if (wave > 0) {
                ASSERT_GE(dx, 0) << c << "," << r;
                ASSERT_GE(dy, 0) << c << "," << r;
            } else if (wave < -4096) {
                ASSERT_LE(dx, 0) << c << "," << r;
                ASSERT_LE(dy, 0) << c << "," << r;
            }
            moved += dx != 0 || dy != 0;
        }
    }
    EXPECT_GT(moved, 1000);

    // A source that ends inside the window: where the sample lies beyond its edge the window is index 0.
    const int edge = kX0 + kW / 2 + 40;
    Picture narrow([](int, int) { return uint8_t{9}; }, edge, 480);
    Picture dst([](int, int) { return uint8_t{77}; });
    ripples.Displace(narrow.View(), dst.View());
    for (int r = 0; r < kW; ++r) {
        for (int c = 0; c < kW; ++c) {
            const int sx = kX0 + c + offset(columns.At(kX0 + c, kY0 + r), kX0 + c);
            ASSERT_EQ(dst.At(kX0 + c, kY0 + r), sx < edge ? 9 : 0) << c << "," << r;
        }
    }
}

// ---- The scene -----------------------------------------------------------------------------------------

// One run of the program around the opening, noting when it reached the title.
class Session : public testing_support::SceneSession {
public:
    Session() : SceneSession(OpeningScene) { vlt::mTitleSkipIntro = false; }
    ~Session() { vlt::mTitleSkipIntro = false; }

    bool AtTitle() const { return Current() == TitleScene; }
    // One frame; no time passes inside a frame, so the title is reached at the time its frame began.
    void Step() {
        const double began = Ms();
        frame->StepFrame();
        if (AtTitle() && m_leftAt < 0) {
            m_leftAt = began;
        }
    }
    // When the opening jumped to the title (ms), or -1 while it has not.
    double LeftAt() const { return m_leftAt; }
    // Frames until the title is reached (at most limit); LeftAt.
    double RunToTitle(int limit) {
        for (int i = 0; i < limit && !AtTitle(); ++i) {
            Step();
        }
        return LeftAt();
    }

private:
    double m_leftAt = -1;
};

using OpeningSceneTest = testing_support::ForgedDataTest;

TEST_F(OpeningSceneTest, TimelineOnTheHeadlessClock) {
    struct Case {
        const char* name;
        double pressAAt; // ms of the A press, < 0 for none
        double leaveFrom, leaveBy;
        bool skipped;
    };
    const Case cases[] = {
        {"no input: fades in, holds, fades out from 2.5 s", -1, 3400, 3700, false},
        // Six times as fast the fade-out runs out within 11 frames; the jump comes in the frame after.
        {"A at once: almost black, gone at once", 0, 0, 200, true},
        {"A after the automatic fade-out began changes nothing", 2700, 3400, 3700, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Session s;
        int brightest = 0;
        bool pressed = false;
        while (!s.AtTitle() && s.Ms() < 5000) {
            if (k.pressAAt >= 0 && !pressed && s.Ms() >= k.pressAAt) {
                s.backend.SetKey(DIK_Z, true);
                pressed = true;
            }
            s.Step();
            brightest = std::max(brightest, m_lpDraw->GetBrightness());
            if (s.Ms() >= 2100 && s.Ms() < 2400) {
                EXPECT_EQ(m_lpDraw->GetBrightness(), 256) << "faded in at " << s.Ms();
            }
        }
        ASSERT_TRUE(s.AtTitle());
        EXPECT_GE(s.LeftAt(), k.leaveFrom);
        EXPECT_LT(s.LeftAt(), k.leaveBy);
        EXPECT_EQ(vlt::mTitleSkipIntro, k.skipped);
        EXPECT_EQ(m_lpDraw->GetBrightness(), 0);
        if (k.skipped) {
            EXPECT_LT(brightest, 16) << "a skipped logo never lights up";
        }
    }
}

TEST_F(OpeningSceneTest, QuitKeysEndTheProgram) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool quits;
    };
    const Case cases[] = {
        {"Home", {DIK_HOME}, true},
        {"Alt and F4", {DIK_LMENU, DIK_F4}, true},
        {"F4 alone", {DIK_F4}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Session s;
        s.Step();
        for (int key : k.keys) {
            s.backend.SetKey(key, true);
        }
        s.Step();
        EXPECT_EQ(s.frame->IsQuitting(), k.quits);
    }
}

TEST_F(OpeningSceneTest, HoldsItsSoundEffectWhileItRuns) {
    Session s;
    s.Step();
    EXPECT_EQ(s.sound.RefCount(OPENING_SOUND), 1);
    ASSERT_GT(s.RunToTitle(400), 0);
    EXPECT_EQ(s.sound.RefCount(OPENING_SOUND), 0);
}

TEST_F(OpeningSceneTest, ShowsTheLogoOnlyInsideTheWindowAndBStirsIt) {
    // Two runs on the same clock, one with B pressed at frame 20; 40 frames in (before the automatic
    // ripple) they differ inside the window only.
    auto run = [](bool pressB) {
        Session s;
        for (int i = 0; i < 40; ++i) {
            s.backend.SetKey(DIK_X, pressB && i == 20);
            s.Step();
        }
        return s.backend.presentedPixels;
    };
    const std::vector<uint8_t> calm = run(false);
    const std::vector<uint8_t> stirred = run(true);
    ASSERT_EQ(calm.size(), 640u * 480u);
    int logo = 0, differ = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const size_t i = static_cast<size_t>(y * 640 + x);
            const bool inside = x >= kX0 && x < kX0 + kW && y >= kY0 && y < kY0 + kW;
            if (!inside) {
                ASSERT_EQ(calm[i], 0) << x << "," << y;
                ASSERT_EQ(stirred[i], 0) << x << "," << y;
            }
            logo += calm[i] != 0;
            differ += calm[i] != stirred[i];
        }
    }
    EXPECT_GT(logo, 176 * 144 / 8) << "the logo shows";
    EXPECT_GT(differ, 100) << "the extra ripple moves the logo";
}

TEST_F(OpeningSceneTest, DrawsOnlyItsOwnPictureWhateverTheScenesBeforeLeft) {
    // Forty frames with a ripple stirred at frame 20: the pictures and palettes a fresh start shows.
    struct Shown {
        std::vector<uint8_t> pixels;
        std::vector<int> palette;
    };
    auto run = [](const std::function<void(Session&)>& leftOver) {
        Session s;
        leftOver(s);
        std::vector<Shown> shown;
        for (int i = 0; i < 40; ++i) {
            s.backend.SetKey(DIK_X, i == 20);
            s.Step();
            Shown frame{s.backend.presentedPixels, {}};
            for (const platform::Rgb& c : s.backend.presentedPalette) {
                frame.palette.push_back(c.r << 16 | c.g << 8 | c.b);
            }
            shown.push_back(std::move(frame));
        }
        return shown;
    };
    const std::vector<Shown> fresh = run([](Session&) {});
    // What a game, its game over and the ranking may leave behind: a clip and an offset on the renderer, a
    // fill colour, a back surface with a picture on it, a dimmed palette.
    const std::vector<Shown> after = run([](Session& s) {
        const RECT field{100, 200, 300, 260};
        s.renderer.SetClip(&field);
        s.renderer.SetOffset(5 << 16, -3 << 16);
        m_lpDraw->SetFillColor(9);
        m_lpDraw->GetSecondary()->ColorFill(nullptr, 17);
        for (PALETTEENTRY& e : vlt::gaPalette) {
            e = {40, 40, 40, 0};
        }
        m_lpDraw->SetPalette(vlt::gaPalette);
        m_lpDraw->SetBrightness(256);
    });
    ASSERT_EQ(fresh.size(), after.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(fresh[i].pixels == after[i].pixels);
        EXPECT_TRUE(fresh[i].palette == after[i].palette);
    }
}

TEST_F(OpeningSceneTest, ALockThatFailsStillFadesOutAndLeaves) {
    Session s;
    uint8_t* bits = nullptr;
    int pitch = 0;
    CSurface* back = m_lpDraw->GetSecondary();
    ASSERT_EQ(back->Lock(nullptr, &bits, &pitch, DDLOCK_WAIT), DD_OK);
    const std::vector<std::string>& log = s.log.Messages();
    const double left = s.RunToTitle(400);
    back->Unlock();
    EXPECT_GE(left, 3400);
    EXPECT_LT(left, 3700);
    EXPECT_NE(std::find(log.begin(), log.end(), "SurfaceLockでSurfaceのLockに失敗"), log.end());
    // Nothing was drawn into the window.
    for (int y = kY0; y < kY0 + kW; ++y) {
        for (int x = kX0; x < kX0 + kW; ++x) {
            ASSERT_EQ(s.Shown(x, y), 0) << x << "," << y;
        }
    }
}

} // namespace
