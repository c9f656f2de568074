/*
 * Tests how the route is shown and steered, from the bare camera arithmetic up to the running
 * scene. Node layout, branch choice and tunnel backdrop are first checked alone against worked
 * numbers. The scene tests then forge the data once into a temporary directory, step frames on a
 * headless backend and judge the result by the presented pixels, the current scene and the vlt
 * globals. Those globals have to describe the stage just played before Start pushes the scene,
 * which reads them on entry.
 */
#include "play/route_scene.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/ending_scenes.h"
#include "frontend/inst_scene.h"
#include "frontend/title_scene.h"
#include "platform/headless/headless_backend.h"
#include "play/field_map.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/route_backdrop.h"
#include "runtime/common_sprites.h"
#include "runtime/dik.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace {

// 1.0 in 16.16 fixed point, the format of the scales and screen positions below.
constexpr int32_t kOne = 1 << 16;

// ---- The map as the camera sees it ---------------------------------------------------------------------

std::vector<int> NodesOf(const RouteCamera& camera, std::vector<RouteNodeView>* views = nullptr) {
    // Views are appended to the caller's vector without clearing it, so a caller that reuses one
    // has to empty it first.
    RouteNodeView laid[ROUTE_NODE_COUNT];
    const int count = LayOutRouteNodes(camera, laid);
    std::vector<int> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.push_back(laid[i].mNode);
        if (views) {
            views->push_back(laid[i]);
        }
    }
    return nodes;
}

TEST(RouteMapTest, TheNextLevelIsSeenSmallerAndFartherUpTheVanishingLine) {
    // Back from node 3 (level 2) with the camera arrived: the fly-in ended at -600, the advance added 300,
    // and the map is shifted by the node's own offset.
    const RouteCamera arrived{3, -300, 280, true};
    std::vector<RouteNodeView> views;
    EXPECT_EQ(NodesOf(arrived, &views), (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6}))
        << "the two levels ahead, far first; the node played is behind the camera";
    for (const RouteNodeView& v : views) {
        const RouteNode& n = gaRouteTable[v.mNode];
        // Levels lie 300 apart and the camera's -300 is added: level 3 gives 900 - 300 = 600 and
        // level 4 gives 1200 - 300 = 900.
        const int32_t depth = n.mLevel == 3 ? 600 : 900;
        // The scale is 400 / (depth + 400), so depth 0 is full size and depth 600 gives 400 / 1000
        // = 0.4, or 26214 in 16.16. As it falls towards 0 the position runs to x 600, y 240, the
        // vanishing point.
        const int32_t k = (400 << 16) / (depth + 400);
        SCOPED_TRACE(v.mNode);
        EXPECT_EQ(v.mDepth, depth);
        EXPECT_EQ(v.mScale, k);
        EXPECT_EQ(v.mX, 600 * kOne - 400 * k);
        EXPECT_EQ(v.mY, 240 * kOne + (n.mOffset + 280) * k);
    }
    // The list runs far first, so its last entry is the nearest node, here node 6. Its x is 600 -
    // 400 * 0.4 = 440.
    EXPECT_EQ(views.back().mScale, 26214) << "level 3 at 0.4";
    EXPECT_EQ(views.back().mX >> 16, 440);
    EXPECT_EQ(views.back().mY >> 16, 240 - 56);

    // Before the advance the node played is still in front, at full size.
    const RouteCamera before{3, -600, 280, false};
    views.clear();
    ASSERT_EQ(NodesOf(before, &views).back(), 3);
    EXPECT_EQ(views.back().mScale, kOne);
    EXPECT_EQ(views.back().mX, 200 * kOne);
    EXPECT_EQ(views.back().mY, 240 * kOne);
}

TEST(RouteMapTest, WhichNodesAreDrawn) {
    struct Case {
        const char* name;
        RouteCamera camera;
        std::vector<int> nodes;
    };
    // At -1000 level 3 lies at 900 - 1000 = -100 and is still drawn, while level 2 at -400 is not.
    // Node 12 shows 17 only while the table has the finals open, so a test that changes the table
    // has to restore it.
    const Case cases[] = {
        {"the start, far away: only what lies deep enough",
         {-1, -1000, 0, false},
         {14, 13, 12, 11, 10, 9, 8, 7, 6}},
        {"the start, arrived: the forks of levels 0..4",
         {-1, 0, 0, true},
         {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"one way only: just its successor", {12, 0, 0, true}, {17}},
        {"one way only, not yet advanced", {12, -1200, 0, false}, {17}},
        {"a fork at level 4 shows no final", {7, 0, 140, true}, {14, 13, 12, 11, 10}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(NodesOf(k.camera), k.nodes) << k.name;
    }
}

TEST(RouteMapTest, NodesDimWithDepth) {
    // Brightness falls by one for each 7 units of depth: 700 gives 256 - 100 = 156, and 1792,
    // which is 7 * 256, reaches 0. Depths below 0 stay at 256 and larger ones at 0, without going
    // negative.
    const int32_t depths[] = {-199, 0, 7, 700, 1792, 1793, 5000};
    const int brightness[] = {256, 256, 255, 156, 0, 0, 0};
    for (size_t i = 0; i < std::size(depths); ++i) {
        EXPECT_EQ(RouteNodeBrightness(depths[i]), brightness[i]) << depths[i];
    }
}

// ---- The branch choice ---------------------------------------------------------------------------------

class RouteChoiceTest : public ::testing::Test {
protected:
    // The choice times its slide by the backend's clock, so the test moves time on with Advance
    // and does not wait.
    void SetUp() override { platform::SetBackend(&backend); }
    void TearDown() override { platform::SetBackend(nullptr); }
    // Frames of 1/60 s with the pad's newly pressed bits in the first; the shift of the last frame.
    int Run(CRouteChoice& choice, int pressed, int frames, bool* goesOn = nullptr) {
        int shift = 0;
        for (int i = 0; i < frames; ++i) {
            // The shift is read before the input and before the clock moves, so the value returned
            // belongs to the start of the last frame and does not yet show a press made in it.
            shift = choice.Shift();
            const bool on = choice.Input(i == 0 ? pressed : 0);
            // Only the answer of the first frame is kept, as that is the one frame that carries
            // the press.
            if (goesOn && i == 0) {
                *goesOn = on;
            }
            backend.Advance(16667);
        }
        return shift;
    }
    platform::HeadlessBackend backend;
};

TEST_F(RouteChoiceTest, AtAForkAWaitsForUpOrDownWhichSlideTheMap) {
    CRouteChoice choice(true);
    bool on = true;
    EXPECT_EQ(Run(choice, PAD_A, 30, &on), 0);
    EXPECT_FALSE(on) << "A does nothing before a way is chosen";

    // DOWN: 150 ms to the lower way.
    Run(choice, PAD_DOWN, 1);
    EXPECT_TRUE(choice.IsSliding());
    // The fourth read comes about 67 ms after the press, inside the 150 ms slide, so the shift has
    // to lie strictly between 0 and -120.
    const int mid = Run(choice, 0, 4);
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, -120);
    EXPECT_EQ(Run(choice, 0, 10), -120);
    EXPECT_FALSE(choice.IsSliding());
    EXPECT_EQ(choice.Choice(), CRouteChoice::kLower);
    EXPECT_EQ(Run(choice, PAD_DOWN, 10), -120) << "no further down";

    // UP from the lower way: 300 ms across to the upper one, undecided on the way.
    Run(choice, PAD_UP, 1);
    // Leaving the lower way drops the choice at once, so the route cannot go on with the old way
    // while the map is moving.
    EXPECT_EQ(choice.Choice(), CRouteChoice::kUndecided);
    Run(choice, PAD_A, 1, &on);
    EXPECT_FALSE(on) << "A while the slide runs is not taken";
    // Thirty frames are 500 ms, enough for the 300 ms that the 240 units from -120 to 120 take.
    EXPECT_EQ(Run(choice, 0, 30), 120);
    EXPECT_EQ(choice.Choice(), CRouteChoice::kUpper);

    Run(choice, PAD_A, 1, &on);
    EXPECT_TRUE(on);
}

TEST_F(RouteChoiceTest, WithOneWayAGoesOnAtOnceAndTheMapStays) {
    // Without a fork there is nothing to decide, so UP and DOWN leave the shift at 0 and A needs
    // no choice before it.
    CRouteChoice choice(false);
    EXPECT_EQ(Run(choice, PAD_UP, 30), 0);
    EXPECT_EQ(Run(choice, PAD_DOWN, 30), 0);
    bool on = false;
    Run(choice, PAD_A, 1, &on);
    EXPECT_TRUE(on);
}

// ---- The backdrop --------------------------------------------------------------------------------------

TEST(RouteBackdropTest, TheTunnelFillsTheSurfaceInDoubledPixelsOfTheBackdropShadesAndMoves) {
    CRouteBackdrop backdrop;
    for (int row = 0; row < CRouteBackdrop::kGridRows; ++row) {
        for (int column = 0; column < CRouteBackdrop::kGridColumns; ++column) {
            ASSERT_GT(CRouteBackdrop::GridDepth(column, row), 0) << column << "," << row;
        }
    }
    // Grid points carry their own values; between them the raster runs linearly.
    EXPECT_EQ(backdrop.Depth(8, 16), CRouteBackdrop::GridDepth(1, 2) * 16);
    EXPECT_EQ(backdrop.Angle(8, 16), CRouteBackdrop::GridAngle(1, 2) * 16);
    EXPECT_EQ(backdrop.Depth(12, 16),
              (CRouteBackdrop::GridDepth(1, 2) + CRouteBackdrop::GridDepth(2, 2)) * 8);

    // A texture of every shade, from a source whose high bits must be dropped.
    std::vector<uint8_t> source(200 * 130);
    for (int y = 0; y < 130; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Blocks of 8x8 pixels step through the shades 0 to 15 with 0xC0 set on top. Texel
            // (17, 9) lies in block (2, 1) and must come back as 3, without the high bits.
            source[static_cast<size_t>(y * 200 + x)] = static_cast<uint8_t>(0xC0 | ((x / 8 + y / 8) & 15));
        }
    }
    backdrop.TakeTexture({source.data(), 200, 200, 130});
    EXPECT_EQ(backdrop.Texel(17, 9), (17 / 8 + 9 / 8) & 15);

    // The pitch is 60 bytes wider than the 640 visible pixels. The fill value 7 lies outside the
    // shades 192 to 207, so both a write past the row and a visible pixel left undrawn are
    // noticed.
    constexpr int kPitch = 700;
    auto draw = [&](uint32_t t) {
        std::vector<uint8_t> surface(static_cast<size_t>(kPitch * 480), 7);
        backdrop.Draw({surface.data(), kPitch, 640, 480}, t);
        return surface;
    };
    const std::vector<uint8_t> a = draw(0), b = draw(500);
    int moved = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            const uint8_t p = a[static_cast<size_t>(y * kPitch + x)];
            if (x >= 640) {
                ASSERT_EQ(p, 7) << "beyond the row at " << x << "," << y;
                continue;
            }
            ASSERT_GE(p, 192);
            ASSERT_LE(p, 207);
            // Clearing the lowest bit of x and y finds the top left pixel of the 2x2 block, so (5,
            // 3) is compared with (4, 2).
            ASSERT_EQ(p, a[static_cast<size_t>((y & ~1) * kPitch + (x & ~1))]) << x << "," << y;
            ASSERT_EQ(p, backdrop.ColourAt(x / 2, y / 2, 0));
            moved += p != b[static_cast<size_t>(y * kPitch + x)];
        }
    }
    EXPECT_GT(moved, 640 * 480 / 4) << "the tunnel scrolls with the clock";

    // One pixel too narrow is enough for Draw to leave the whole surface untouched.
    std::vector<uint8_t> small(static_cast<size_t>(639 * 480), 7);
    backdrop.Draw({small.data(), 639, 639, 480}, 0);
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t p) { return p == 7; }));
}

// ---- The scene -----------------------------------------------------------------------------------------

// The forged data, made once for the suite.
std::filesystem::path gData;

// One run of the program around the route: a headless frame with what the root scene would have made.
class RouteSession {
public:
    explicit RouteSession(uint32_t settings) {
        platform::SetBackend(&backend);
        frame = std::make_unique<CGameFrame>([] {});
        EXPECT_EQ(frame->Initialize(), CGameFrame::StartResult::Running);
        m_savedSystem = vlt::mSystemData;
        vlt::mSystemData.mSettings = settings;
        vlt::mSystemData.mUnlocks = 0;
        vlt::mPad = &pad;
        vlt::mRenderer = &renderer;
        vlt::mSoundManager = &sound;
        sprites = std::make_unique<CCommonSprites>();
        vlt::mCommonSprites = sprites.get();
        // Entering the route can switch the successors in the global table, so each session keeps
        // a copy and writes it back when it ends.
        m_savedTable = std::vector<RouteNode>(gaRouteTable, gaRouteTable + ROUTE_NODE_COUNT);
    }
    ~RouteSession() {
        // Scenes leave first, while the pad, renderer, sound and sprites they may use still exist.
        // The global pointers are then cleared before the members they point to are destroyed, and
        // the backend goes last.
        frame->LeaveAllScenes();
        vlt::mCommonSprites = nullptr;
        sprites.reset();
        frame.reset();
        vlt::mSoundManager = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mPad = nullptr;
        vlt::mSystemData = m_savedSystem;
        vlt::mRouteNode = -1;
        std::copy(m_savedTable.begin(), m_savedTable.end(), gaRouteTable);
        platform::SetBackend(nullptr);
    }
    // The globals hold addresses of this object's members, so a copy would leave them pointing at
    // the first session and would tear everything down twice.
    RouteSession(const RouteSession&) = delete;
    RouteSession& operator=(const RouteSession&) = delete;

    void Start() { frame->PushScene(RouteScene); }
    bool InRoute() const { return frame->GetCurrentScene() == RouteScene; }
    // Frames with a key held in the first (none for 0).
    void Run(int frames, int key = 0) {
        // The loop ends as soon as another scene is current, so the frame counts are upper limits
        // and the scene that follows is not stepped any further.
        for (int i = 0; i < frames && InRoute(); ++i) {
            if (key) {
                // The key is down for one frame and up from the next, which gives a single press.
                // The release after the loop covers a run that ends after its first frame.
                backend.SetKey(key, i == 0);
            }
            frame->StepFrame();
        }
        if (key) {
            backend.SetKey(key, false);
        }
    }
    // The bounding box of the presented pixels of palette entries first..last.
    RECT BoxOf(int first, int last) const {
        // The box starts inside out, so that the first matching pixel sets all four sides. If none
        // matches, right stays 0, which serves as the test for a node that is not drawn. Right and
        // bottom are exclusive.
        RECT box{640, 480, 0, 0};
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int p = backend.presentedPixels[static_cast<size_t>(y * 640 + x)];
                if (p >= first && p <= last) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }

    // Being the first member, it is built before the others and destroyed after them, so it also
    // catches what they log at both ends.
    testing_support::LogCapture log; // the forged data has no sounds or music: their loads complain
    platform::HeadlessBackend backend;
    std::unique_ptr<CGameFrame> frame;
    InputPad pad;
    Renderer renderer;
    SoundManager sound;
    std::unique_ptr<CCommonSprites> sprites;

private:
    SystemData m_savedSystem{};
    std::vector<RouteNode> m_savedTable;
};

class RouteSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-route-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own writable buffer, and the pattern is the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        gData = pattern;
        forge::Forge f;
        forge::RegisterCommonRecipes(f);
        forge::RegisterRouteRecipes(f);
        f.Build(gData);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // With an error code the removal does not throw, so a leftover directory cannot fail the
        // suite.
        std::filesystem::remove_all(gData, ignored);
    }
    void SetUp() override {
        m_oldDir = std::filesystem::current_path();
        // The sessions are never given gData; they find the forged files through the working
        // directory alone. It is set back after each test, so the directory is no longer in use
        // when the suite removes it.
        std::filesystem::current_path(gData);
        vlt::mDifficulty = DIFFICULTY_NORMAL;
        vlt::mSystemData.mEndingBits = 0; // the endings seen so far: none, whatever ran before
    }
    void TearDown() override { std::filesystem::current_path(m_oldDir); }

    // Back on the route after the first half of the stage of `node` was cleared at 90%.
    static void ReturnFrom(int node) {
        // With mLastStageDone at 0 the 900 is recorded as a first rate of 90.
        vlt::mRouteNode = node;
        vlt::mStageId = gaRouteTable[node].mStage;
        vlt::mLastStageDone = 0;
        vlt::mSilhouetteRate = 900;
    }

private:
    std::filesystem::path m_oldDir;
};

TEST_F(RouteSceneTest, TheNextLevelIsDrawnAtItsPerspectiveScaleOnceTheCameraHasArrived) {
    RouteSession s(0);
    ReturnFrom(3);
    s.Start();
    s.Run(120); // fly-in, pause and advance at three times their nominal speed take about 70 frames
    ASSERT_TRUE(s.InRoute());
    // Level 3 at depth 600 is drawn at 0.4: node 6's 256x192 picture in its own entries 120..127.
    const RouteNode& n = gaRouteTable[6];
    const RECT box = s.BoxOf(n.mPaletteFirst, n.mPaletteLast);
    // The picture at 0.4 is 256 * 0.4 = 102.4 wide and 192 * 0.4 = 76.8 high; the tolerance of 2
    // takes up the rounding to whole pixels.
    EXPECT_NEAR(box.right - box.left, 102, 2);
    EXPECT_NEAR(box.bottom - box.top, 77, 2);
    EXPECT_NEAR((box.left + box.right) / 2, 440, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, 240 + (n.mOffset + 280) * 2 / 5, 2);
    // The node just played is gone, and its level's rate is recorded.
    const RouteNode& played = gaRouteTable[3];
    // A right edge of 0 means that no pixel in the node's palette entries was found.
    EXPECT_EQ(s.BoxOf(played.mPaletteFirst, played.mPaletteLast).right, 0);
    EXPECT_EQ(vlt::gaRouteRates[2].mFirst, 90);
}

TEST_F(RouteSceneTest, AtAForkAIsIgnoredUntilUpOrDownHasChosenAWay) {
    struct Case {
        const char* name;
        int key; // 0: none
        int node;
    };
    const Case cases[] = {
        {"down takes the lower way", DIK_DOWN, 7},
        {"up takes the upper way", DIK_UP, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RouteSession s(0);
        ReturnFrom(3);
        s.Start();
        s.Run(120);
        // Z is the A button here. Had the press been taken, 200 frames would have been more than
        // enough for the 500 ms leave, so still being in the route shows that it was ignored.
        s.Run(200, DIK_Z);
        ASSERT_TRUE(s.InRoute()) << "A before a choice";
        // Thirty frames let the 150 ms slide finish, since A is not taken while the map is still
        // moving.
        s.Run(30, k.key);
        s.Run(200, DIK_Z); // the leave runs 500 ms
        EXPECT_EQ(s.frame->GetCurrentScene(), GameScene);
        EXPECT_EQ(vlt::mRouteNode, k.node);
        EXPECT_EQ(vlt::mStageId, gaRouteTable[k.node].mStage);
    }
}

TEST_F(RouteSceneTest, ANewRouteStartsAtNodeZeroThroughTheInstructionsUnlessTheyAreSkipped) {
    struct Case {
        const char* name;
        uint32_t settings;
        SceneFunction next;
    };
    const Case cases[] = {
        {"instructions", 0, InstScene},
        {"INST SKIP", CFG_INST_SKIP.Set(0, 1), GameScene},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RouteSession s(k.settings);
        vlt::mRouteNode = -1;
        vlt::mStageId = -1;
        s.Start();
        // No UP or DOWN is needed: before the route there is one target, node 0, so A goes on by
        // itself once the camera has arrived.
        s.Run(60);
        s.Run(100, DIK_Z);
        EXPECT_EQ(s.frame->GetCurrentScene(), k.next);
        EXPECT_EQ(vlt::mRouteNode, 0);
        EXPECT_EQ(vlt::mStageId, 0);
        // The bit of the route's music is set although the forged data holds no music to load.
        EXPECT_TRUE(vlt::mSystemData.mMusicBits & (1u << ROUTE_MUSIC));
    }
}

TEST_F(RouteSceneTest, TheEndOfTheRouteGoesToTheStaffRoll) {
    RouteSession s(0);
    ReturnFrom(17);
    // This makes the last level's first rate 100 and its second 90. The earlier levels have no
    // full set of first rates, so the route ends in the bad ending.
    vlt::mLastStageDone = 1;
    s.Start();
    s.frame->StepFrame();
    // The route jumps to the staff roll from its entry.
    EXPECT_EQ(s.frame->GetCurrentScene(), StaffRollScene);
    // Masking with both bits also proves that the true ending was not recorded along with the bad
    // one.
    EXPECT_EQ(vlt::mSystemData.mEndingBits & (ENDING_TRUE_BIT | ENDING_BAD_BIT), ENDING_BAD_BIT);
    EXPECT_EQ(vlt::mRouteHistory[5], gaRouteTable[17].mStage);
}

} // namespace
