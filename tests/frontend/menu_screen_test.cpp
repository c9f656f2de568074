// The menu-screen framework run headless on the forged data, with a screen of the test's own.
#include "frontend/menu_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frontend/opening_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "play/field_map.h"
#include "runtime/dik.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "tests/support/log_count.h"
#include "tests/support/menu_session.h"

namespace {

using testing_support::MenuSession;

// An empty scene that the probe names as its next one, so a test can tell by the current scene
// that the fade-out has ended.
int Landing(int) {
    return 0;
}

// What the probe screen saw in each frame it ran.
struct ProbeFrame {
    int slot;    // where it ran
    int lowByte; // the pad's low byte as it saw it
};

// A screen that records its frames and, on a chosen frame with A seen, requests or leaves.
class Probe : public MenuScreen {
public:
    // The log belongs to the fixture and is held by reference, so the recorded frames outlive the
    // probe, which the framework deletes when the menu is left.
    explicit Probe(std::vector<ProbeFrame>& log) : m_log(log) {}
    void Run() override {
        // The probe finds its own place by comparing addresses on each run, because the framework
        // moves it between the slots; -1 would mean that it ran while in none of them.
        int slot = -1;
        for (int i = 0; i < MENU_SLOTS; ++i) {
            slot = vlt::mMenuScreens[i].get() == this ? i : slot;
        }
        m_log.push_back({slot, vlt::mPad->GetLowByte()});
        if (vlt::mPad->IsPressed(PAD_A)) {
            // The requests go out in list order within one frame, which lets a test see which of
            // several wins.
            for (const Request& r : requests) {
                RequestMenuScreen(r.code, r.random, r.duration);
            }
            if (leaveOnA) {
                StartMenuFadeOut();
            }
        }
    }
    SceneFunction nextscene() override { return Landing; }

    struct Request {
        int code;
        bool random;
        uint32_t duration;
    };
    // Empty by default, so A does nothing until a test fills this or sets the flag below.
    std::vector<Request> requests;
    bool leaveOnA = false;

private:
    std::vector<ProbeFrame>& m_log;
};

class MenuFrameworkTest : public testing_support::ForgedDataTest {
protected:
    void SetUp() override {
        ForgedDataTest::SetUp();
        // The plain way into the menu. The test of saving from a game overrides both values before
        // it opens its session.
        vlt::mGameKind = GK_BROWSE;
        vlt::mSaveFromGame = 0;
    }

    // A session on MenuScene with the probe as its first screen.
    Probe* Open(MenuSession& s) {
        (void)s;
        // The slot owns the probe from here on. The returned pointer may be used only while the
        // probe still sits in one of the slots.
        auto probe = std::make_unique<Probe>(m_frames);
        Probe* p = probe.get();
        vlt::mMenuScreens[MENU_INCOMING] = std::move(probe);
        return p;
    }
    // A colour of the menu palette that is not black.
    static int LitColour() {
        // A red above 100 leaves room for a half-faded value that is clearly between black and the
        // full colour; -1 means the palette has no such entry.
        for (int i = 1; i < 256; ++i) {
            if (vlt::gaBasePalette[i].peRed > 100) {
                return i;
            }
        }
        return -1;
    }

    testing_support::MenuStateGuard m_guard;
    // Lives as long as the fixture, so a test that opens several sessions must clear it between
    // them.
    std::vector<ProbeFrame> m_frames;
};

TEST_F(MenuFrameworkTest, TheFirstScreenFadesInInPlaceAndGetsButtonsOnlyAfterTheEntrySlide) {
    MenuSession s(MenuScene);
    Open(s);
    s.backend.SetKey(DIK_LEFT, true); // held through the entry
    // Halfway through the 500 ms fade, so the colour must lie strictly between black and its full
    // value.
    s.RunUntil(250);
    const int c = LitColour();
    ASSERT_GE(c, 0);
    EXPECT_GT(vlt::gaPalette[c].peRed, 0);
    EXPECT_LT(vlt::gaPalette[c].peRed, vlt::gaBasePalette[c].peRed);
    s.RunUntil(600);
    EXPECT_EQ(vlt::gaPalette[c].peRed, vlt::gaBasePalette[c].peRed) << "the fade-in takes 500 ms";
    s.RunUntil(1100);

    ASSERT_FALSE(m_frames.empty());
    int firstSeen = -1;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        EXPECT_EQ(m_frames[i].slot, i == 0 ? MENU_INCOMING : m_frames[i].slot);
        if (firstSeen < 0 && m_frames[i].lowByte != 0) {
            firstSeen = static_cast<int>(i);
        }
    }
    // Stops the test before the index is used: -1 would mean that the held key never reached the
    // screen, and 0 that there was no delay.
    ASSERT_GT(firstSeen, 0);
    EXPECT_EQ(m_frames[firstSeen].slot, MENU_CURRENT);
    EXPECT_EQ(m_frames[firstSeen].lowByte, PAD_LEFT);
    // At 60 frames a second 1,000 ms are 60 frames, and frame numbers start at 0; two frames
    // either way are allowed.
    EXPECT_NEAR(firstSeen, 60, 2) << "buttons reach the screen after the 1,000 ms entry slide";
    for (int i = 0; i < firstSeen; ++i) {
        EXPECT_EQ(m_frames[i].lowByte, 0);
    }
}

TEST_F(MenuFrameworkTest, HoldingAFadesInFiveTimesFasterButKeepsTheEntrySlide) {
    MenuSession s(MenuScene);
    Open(s);
    s.backend.SetKey(DIK_Z, true);
    // Past the shortened fade of 100 ms but far from the normal 500 ms, so a full colour here
    // proves the speed-up.
    s.RunUntil(140);
    const int c = LitColour();
    EXPECT_EQ(vlt::gaPalette[c].peRed, vlt::gaBasePalette[c].peRed) << "500 ms / 5 = 100 ms";
    // Still inside the 1,000 ms entry slide, which A does not shorten: the held button must not
    // have reached the screen yet.
    s.RunUntil(900);
    for (const ProbeFrame& f : m_frames) {
        EXPECT_EQ(f.lowByte, 0);
    }
    s.RunUntil(1100);
    EXPECT_EQ(m_frames.back().lowByte, PAD_A);
}

TEST_F(MenuFrameworkTest, SavingFromInsideANormalGameKeepsTheFieldAndItsColoursWithoutWaiting) {
    vlt::mGameKind = GK_NORMAL;
    vlt::mSaveFromGame = 1;
    // Stands in for the game's field with one value that is easy to recognise. The old pointer
    // must be put back before this vector is destroyed.
    std::vector<uint8_t> field(640 * 480, 77);
    uint8_t* oldBits = vlt::mScreenBits;
    vlt::mScreenBits = field.data();
    MenuSession s(MenuScene);
    // Red equals the index, so each entry can be told from the others. The blue of 20 is later
    // looked for in the base palette, which shows that the menu took over the game's colours.
    for (int i = 0; i < 256; ++i) {
        vlt::gaPalette[i] = {static_cast<uint8_t>(i), 10, 20, 0};
    }
    Open(s);
    s.backend.SetKey(DIK_DOWN, true);
    s.Steps(4);
    vlt::mScreenBits = oldBits;
    EXPECT_EQ(s.Shown(5, 5), 77) << "the game's field image stays behind the screen";
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(vlt::gaPalette[i].peRed, i);
        EXPECT_EQ(vlt::gaBasePalette[i].peBlue, 20);
    }
    ASSERT_EQ(m_frames.size(), 4u);
    EXPECT_EQ(m_frames[2].lowByte, PAD_DOWN) << "no entry delay beyond the first frames";
}

TEST_F(MenuFrameworkTest, ARequestActsAfterTheFrameAndTheLastOneOfTheFrameWins) {
    MenuSession s(MenuScene);
    Probe* p = Open(s);
    // Both are sent in the same frame; only the ranking, the later one, may turn up in the
    // incoming slot.
    p->requests = {{EMM_REPLAY_SELECT, false, 300}, {EMM_RANKING, false, 300}};
    s.WaitForInput();
    s.backend.SetKey(DIK_Z, true);
    s.Step();
    s.backend.SetKey(DIK_Z, false);
    // The probe ran as the current screen in that frame, then the hand-over began.
    EXPECT_EQ(m_frames.back().slot, MENU_CURRENT);
    EXPECT_EQ(vlt::mMenuScreens[MENU_OUTGOING].get(), p);
    EXPECT_EQ(vlt::mMenuScreens[MENU_CURRENT], nullptr);
    EXPECT_NE(MenuSession::Screen<Ranking>(MENU_INCOMING), nullptr);
    // Neither direction is expected to be -1, so the checks also show that both were written.
    int out = -1;
    int in = -1;
    GetMenuSlideDirections(out, in);
    EXPECT_EQ(out, MENU_NO_SLIDE);
    EXPECT_EQ(in, MENU_NO_SLIDE);

    // Both keep running while they slide, without buttons; then the new one is current.
    s.backend.SetKey(DIK_LEFT, true);
    // The request lasts 300 ms. After 250 ms, about 15 frames, the old screen must still be
    // running; 100 ms later it must be gone, and the probe's pointer with it.
    const size_t before = m_frames.size();
    s.RunUntil(s.Ms() + 250);
    EXPECT_GT(m_frames.size(), before + 10);
    EXPECT_EQ(m_frames.back().slot, MENU_OUTGOING);
    EXPECT_EQ(m_frames.back().lowByte, 0);
    s.RunUntil(s.Ms() + 100);
    EXPECT_EQ(vlt::mMenuScreens[MENU_OUTGOING], nullptr);
    EXPECT_NE(MenuSession::Screen<Ranking>(), nullptr);
}

TEST_F(MenuFrameworkTest, AShortRequestWithoutRandomSlideSwapsAtOnce) {
    MenuSession s(MenuScene);
    Probe* p = Open(s);
    // 20 ms is longer than one frame of about 16.7 ms and shorter than two, so the swap cannot be
    // finished within a single frame.
    p->requests = {{EMM_RANKING, false, 20}};
    s.WaitForInput();
    s.Tap(DIK_Z);
    s.Steps(1);
    EXPECT_NE(MenuSession::Screen<Ranking>(MENU_INCOMING), nullptr);
    s.Steps(1); // three frames after the press: 20 ms have run out
    EXPECT_NE(MenuSession::Screen<Ranking>(), nullptr);
    EXPECT_EQ(vlt::mMenuScreens[MENU_OUTGOING], nullptr);
}

TEST_F(MenuFrameworkTest, ARandomSlideComesFromAnyDirectionAndLeavesTowardTheOppositeSide) {
    MenuSession s(MenuScene);
    Probe* p = Open(s);
    p->requests = {{EMM_RANKING, true, 1000}};
    s.WaitForInput();
    // Seeded only after the wait, so that the numbers drawn for the slide are the first two of
    // this sequence.
    SeedRandom2(12345);
    uint32_t seed = 12345;
    // Repeats the generator's step in wrapping 32-bit arithmetic. From 12345 the first state is
    // 158874730, which modulo 8 gives direction 2; the second is 154474399, which modulo 3 gives a
    // turn of 1.
    auto draw = [&seed](uint32_t n) {
        seed = seed * 12869u + 6925u;
        return static_cast<int>(seed % n);
    };
    const int in = draw(8);
    const int turn = draw(3);
    s.Tap(DIK_Z);
    int outgoing = -1;
    int incoming = -1;
    GetMenuSlideDirections(outgoing, incoming);
    EXPECT_EQ(incoming, in);
    // A turn of 0 to 2 adds 3 to 5 to the direction, which is the opposite side or a neighbour of
    // it, and the mask wraps the sum into 0 to 7. Here 2 + 3 + 1 gives 6, exactly opposite to 2.
    EXPECT_EQ(outgoing, (in + 3 + turn) & 7);
}

TEST_F(MenuFrameworkTest, SlotOffsetsFollowTheSlideTable) {
    struct Case {
        int slot, direction, v;
        int x, y; // whole pixels
    };
    // An outgoing screen starts at 0 and moves away by v, while an incoming one starts 800 pixels
    // off and arrives at v = 800: direction 1 at v = 200 gives 200 - 800 = -600. The current slot
    // and direction 8 stay in place.
    const Case cases[] = {
        {MENU_OUTGOING, 0, 100, -100, -100}, {MENU_OUTGOING, 3, 800, 0, 800},
        {MENU_INCOMING, 5, 100, 700, 0},     {MENU_INCOMING, 6, 0, 800, -800},
        {MENU_INCOMING, 2, 800, 0, 0},       {MENU_CURRENT, 4, 300, 0, 0},
        {MENU_OUTGOING, 8, 400, 0, 0},       {MENU_INCOMING, 1, 200, -600, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.slot << " " << k.direction << " " << k.v);
        // Starts at 1 because many expected offsets are 0, and an offset left unwritten would
        // otherwise pass.
        int32_t x = 1;
        int32_t y = 1;
        GetMenuSlotOffset(k.slot, k.direction, k.v, x, y);
        // Offsets are fixed-point numbers with 16 fraction bits, so one pixel is 65536.
        EXPECT_EQ(x, k.x * 65536);
        EXPECT_EQ(y, k.y * 65536);
    }
}

TEST_F(MenuFrameworkTest, TheFadeOutEndsInTheCurrentScreensNextScene) {
    struct Case {
        const char* name;
        bool holdA;
        double after; // ms after the press by which the jump has happened
        double notBefore;
    };
    const Case cases[] = {{"plain", false, 600, 450}, {"A held: five times faster", true, 200, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The fixture's list is shared by both cases, and without this the second would begin with
        // the frames of the first.
        m_frames.clear();
        MenuSession s(MenuScene);
        Probe* p = Open(s);
        p->leaveOnA = true;
        s.WaitForInput();
        s.backend.SetKey(DIK_Z, true);
        s.Step();
        if (!k.holdA) {
            s.backend.SetKey(DIK_Z, false);
        }
        const double start = s.Ms();
        // The time limit ends the loop even if the jump never comes; the scene check below then
        // fails instead of the test hanging.
        while (s.Current() == MenuScene && s.Ms() < start + 1000) {
            s.Step();
        }
        EXPECT_EQ(s.Current(), Landing);
        EXPECT_LT(s.Ms() - start, k.after);
        EXPECT_GE(s.Ms() - start, k.notBefore);
        EXPECT_EQ(vlt::mMenuScreens[MENU_INCOMING], nullptr) << "leaving deletes the screens";
        EXPECT_EQ(vlt::mMenuFadeOut, nullptr);
    }
}

TEST_F(MenuFrameworkTest, AFadeOutWithoutACurrentScreenGoesToTheOpening) {
    MenuSession s(MenuScene);
    Open(s);
    // Two frames are far less than the 1,000 ms entry slide, so the probe has not reached the
    // current slot.
    s.Steps(2);
    StartMenuFadeOut(); // the probe is still arriving: there is no current screen
    s.RunUntil(s.Ms() + 700);
    // Asks whether the opening was visited, which holds even if another scene has followed it by
    // now.
    EXPECT_TRUE(s.Visited(OpeningScene));
}

TEST_F(MenuFrameworkTest, ACodeWithoutAScreenIsLoggedAndQuits) {
    MenuSession s(MenuScene);
    for (const int code : {int{EMM_UNDEFINE}, 0, 7, -1}) {
        // Cleared for each code, so that the count of one belongs to this code alone.
        s.log.Clear();
        EXPECT_EQ(ScreenFactory(code), nullptr);
        EXPECT_EQ(testsupport::CountMessages(s.log, "EMM_UNDEFINEは生成できません"), 1);
    }
    EXPECT_TRUE(s.frame->IsQuitting());
}

TEST_F(MenuFrameworkTest, EntryScenesOpenTheirScreens) {
    struct Case {
        SceneFunction scene;
        const char* name;
        // The screen type is a template argument and cannot be stored in the table, so each case
        // brings a small function that checks for its own type.
        bool (*is)();
    };
    const Case cases[] = {
        {RankingScene, "rankings", [] { return MenuSession::Screen<Ranking>(MENU_INCOMING) != nullptr; }},
        {ReplaySelectScene, "browser",
         [] { return MenuSession::Screen<ReplaySelect>(MENU_INCOMING) != nullptr; }},
        {ReplaySaveScene, "saving", [] { return MenuSession::Screen<ReplaySave>(MENU_INCOMING) != nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MenuSession s(k.scene);
        // One frame is enough for the entry scene to set its screen and jump; the screen is still
        // in the incoming slot then.
        s.Step();
        EXPECT_EQ(s.Current(), MenuScene);
        EXPECT_TRUE(k.is());
    }
}

TEST_F(MenuFrameworkTest, ReturnScenePopsBackIntoTheSceneThatPushedTheMenu) {
    // Static because a scene is a plain function pointer and its lambda cannot capture. It is set
    // to 0 separately, since the initialiser runs only once per process even if the test is
    // repeated.
    static int resumed = 0;
    resumed = 0;
    MenuSession s([](int message) {
        if (message == SCENE_RESUME) {
            ++resumed;
        }
        return 0;
    });
    s.Step();
    s.frame->PushScene(ReturnScene);
    s.Step();
    EXPECT_EQ(resumed, 1);
    // The resumed scene is the bottom one again, with nothing left on the stack beneath it.
    EXPECT_EQ(s.frame->GetStackDepth(), 0u);
}

} // namespace
