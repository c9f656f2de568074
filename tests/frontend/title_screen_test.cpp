// The title screen run headless on the forged data.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontend/mission_select_scene.h"
#include "frontend/opening_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/title_scene.h"
#include "play/route_scene.h"
#include "play/select_stage_scene.h"
#include "runtime/dik.h"
#include "runtime/palette.h"
#include "tests/support/scene_session.h"

namespace {

constexpr int kLogoColour = TITLE_LOGO_FIRST_COLOUR + 1; // a light shade of the letters
constexpr int kPictureColour = 80;                       // a colour of the sky

class Title : public testing_support::SceneSession {
public:
    explicit Title(bool skipped) : SceneSession(TitleScene) {
        vlt::mTitleSkipIntro = skipped;
        m_visited.push_back(TitleScene);
    }
    ~Title() { vlt::mTitleSkipIntro = false; }

    void Step() {
        frame->StepFrame();
        if (Current() && Current() != m_visited.back()) {
            m_visited.push_back(Current());
        }
    }
    // Frames until the virtual clock reads ms (or the title is left or the program quits).
    void RunUntil(double ms) {
        while (Ms() < ms && Current() == TitleScene && !frame->IsQuitting()) {
            Step();
        }
    }
    // One frame with the key down, then one with it up.
    void Tap(int key) {
        backend.SetKey(key, true);
        Step();
        backend.SetKey(key, false);
        Step();
    }
    // The first scene after the title, or null.
    SceneFunction Next() const { return m_visited.size() > 1 ? m_visited[1] : nullptr; }

    // Pixels of the index in the presented rows top .. bottom - 1, columns 100 .. 499 (the wheel's clip).
    int Count(int top, int bottom, uint8_t index) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 100; x < 500; ++x) {
                n += Shown(x, y) == index;
            }
        }
        return n;
    }
    // The topmost presented row that shows a logo colour.
    int LogoTop() const {
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (Shown(x, y) >= TITLE_LOGO_FIRST_COLOUR && Shown(x, y) != 255) {
                    return y;
                }
            }
        }
        return -1;
    }

private:
    std::vector<SceneFunction> m_visited;
};

using TitleScreenTest = testing_support::ForgedDataTest;

TEST_F(TitleScreenTest, FadesInThePicturesThenTheLogoAndWhenLeftAloneMovesOn) {
    Title t(false);
    t.RunUntil(1000);
    EXPECT_GT(vlt::gaPalette[kPictureColour].peRed, 0);
    EXPECT_LT(vlt::gaPalette[kPictureColour].peRed, vlt::gaBasePalette[kPictureColour].peRed);
    EXPECT_EQ(vlt::gaPalette[kLogoColour].peRed, 0) << "the logo stays dark while the pictures come up";
    t.RunUntil(2700);
    EXPECT_EQ(vlt::gaPalette[kPictureColour].peRed, vlt::gaBasePalette[kPictureColour].peRed);
    EXPECT_LT(vlt::gaPalette[kLogoColour].peRed, vlt::gaBasePalette[kLogoColour].peRed);
    t.RunUntil(3700);
    EXPECT_EQ(vlt::gaPalette[kLogoColour].peRed, vlt::gaBasePalette[kLogoColour].peRed);
    EXPECT_EQ(t.Count(360, 480, 0), 0) << "no wheel before a button is pressed";

    // 20 s after the logo came up the title fades out; the forged data has no demo yet, so the opening
    // follows.
    t.RunUntil(30000);
    EXPECT_EQ(t.Next(), OpeningScene);
    EXPECT_GT(t.Ms(), 3500 + 20000);
    EXPECT_LT(t.Ms(), 3500 + 20000 + 600);
}

TEST_F(TitleScreenTest, ASkippedOpeningEntersWithTheMenuFlashingInAroundTheFirstItem) {
    std::vector<uint8_t> forged(PACKED_PALETTE_SIZE);
    ASSERT_TRUE(ReadPalette(TITLE_PALETTE_ENTRY, reinterpret_cast<PALETTEENTRY*>(forged.data())));
    Title plain(false);
    plain.RunUntil(900);
    const int plainTop = plain.LogoTop();

    Title t(true);
    t.Step();
    EXPECT_FALSE(vlt::mTitleSkipIntro);
    EXPECT_GT(vlt::gaPalette[kPictureColour].peRed, 240) << "the flash starts from white";
    t.RunUntil(900);
    // The flash has run into the colours, with the logo's at half strength.
    EXPECT_EQ(vlt::gaPalette[kPictureColour].peGreen, forged[4 * kPictureColour + 1]);
    EXPECT_EQ(vlt::gaPalette[kLogoColour].peGreen, forged[4 * kLogoColour + 1] / 2);
    EXPECT_EQ(plain.LogoTop() - t.LogoTop(), 40) << "the logo moves up from y 240 to 200";
    ASSERT_GT(plainTop, 0);

    // The labels' dark outline marks them: nothing above the first item, the first in the middle, the
    // second below it.
    EXPECT_EQ(t.Count(370, 404, 0), 0);
    EXPECT_GT(t.Count(410, 441, 0), 100);
    EXPECT_GT(t.Count(450, 470, 0), 50);
}

TEST_F(TitleScreenTest, TheWheelChoosesTheItemThatActs) {
    struct Case {
        const char* name;
        int key;    // moves the cursor before A (0: none)
        int frames; // held for this many frames
        SceneFunction next;
    };
    const Case cases[] = {
        {"GAME START", 0, 0, RouteScene},
        {"down once: MISSION", DIK_DOWN, 1, MissionSelectScene},
        {"down held for 21 frames moves twice: RANKING", DIK_DOWN, 21, RankingScene},
        {"down and up together move down", -1, 1, MissionSelectScene},
        {"up from the first item: EXIT", DIK_UP, 1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Title t(true);
        t.RunUntil(900);
        for (int f = 0; f < k.frames; ++f) {
            t.backend.SetKey(DIK_DOWN, k.key == DIK_DOWN || k.key < 0);
            t.backend.SetKey(DIK_UP, k.key == DIK_UP || k.key < 0);
            t.Step();
        }
        t.backend.SetKey(DIK_DOWN, false);
        t.backend.SetKey(DIK_UP, false);
        t.RunUntil(t.Ms() + 300); // the wheel comes to rest
        t.Tap(DIK_Z);
        t.RunUntil(t.Ms() + 1200 + 300 + 200);
        EXPECT_EQ(t.Next(), k.next);
        EXPECT_EQ(t.frame->IsQuitting(), k.next == nullptr);
    }
}

TEST_F(TitleScreenTest, AChoiceMadeJustBeforeTheIdleLimitActs) {
    Title t(true);
    t.RunUntil(700 + 19800); // the idle time counts from the end of the flash
    t.Tap(DIK_Z);
    t.RunUntil(25000);
    EXPECT_EQ(t.Next(), RouteScene);
}

TEST_F(TitleScreenTest, APressDuringTheFadeOutTowardsTheDemoBringsTheMenuInstead) {
    Title t(false);
    t.RunUntil(3500 + 20000 + 100);
    ASSERT_LT(vlt::gaPalette[kPictureColour].peRed, vlt::gaBasePalette[kPictureColour].peRed) << "fading out";
    t.Tap(DIK_C);
    t.RunUntil(3500 + 20000 + 2000);
    EXPECT_EQ(t.Current(), TitleScene);
    EXPECT_GT(t.Count(410, 441, 0), 100) << "the menu is shown";
    // With the menu shown the title waits another 20 s before the demo.
    t.RunUntil(3500 + 20000 + 25000);
    EXPECT_EQ(t.Next(), OpeningScene);
    EXPECT_GT(t.Ms(), 3500 + 20000 + 20000);
}

TEST_F(TitleScreenTest, OnceTheFadeOutTowardsTheDemoHasBegunTheDemoFollows) {
    struct Case {
        const char* name;
        int key;
        int frames; // held for this many frames
    };
    const Case cases[] = {
        {"DOWN tapped", DIK_DOWN, 1},
        {"UP held to the end", DIK_UP, 30},
        {"A tapped", DIK_Z, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Title t(true);
        t.RunUntil(700 + 20000 + 100); // the menu is up and has been left alone
        ASSERT_LT(vlt::gaPalette[kPictureColour].peRed, vlt::gaBasePalette[kPictureColour].peRed)
            << "fading out";
        t.backend.SetKey(k.key, true);
        for (int f = 0; f < k.frames; ++f) {
            t.Step();
        }
        t.backend.SetKey(k.key, false);
        t.RunUntil(700 + 20000 + 2000);
        EXPECT_EQ(t.Next(), OpeningScene)
            << "the demo, which the forged data does not have, gives way to the opening";
    }
}

} // namespace
