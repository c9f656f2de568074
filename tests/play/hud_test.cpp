/*
 * Checks what the play display shows: its place on the screen, the texts of the mission counter
 * and the marker tag, the stage timer, and the pixels drawn for the lives and the gauge bar. The
 * inputs are mostly globals in vlt, which a test sets before it constructs CHud or CMarkerTag,
 * calls Update or Draw, or asks a static function for a text. These globals outlive a test, so
 * several tests put the settings, mission or stage-clear values back at the end. The drawing tests
 * share a fixture that supplies the sprites and counts pixels on the back surface.
 */
#include "play/hud.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/system_data.h"
#include "tests/support/common_data.h"

namespace {

constexpr uint32_t kFloating = 0; // STATUS and RATE GAUGE both FLOATING, FPS/CPU off
const uint32_t kFixed = CFG_STATUS.Set(0, 1);

// The display moves by (458, 384) only while x is at most 300 and y at most 200, both limits
// included: (301, 200) and (300, 201) each break one condition. With the fixed setting the offset
// is zero even inside the region.
TEST(HudTest, TheCornerDisplayFloatsAwayOnlyFromTheTopLeftRegion) {
    struct Case {
        int32_t x, y;
        uint32_t settings;
        int32_t ox, oy;
    };
    const Case cases[] = {
        {0, 0, kFloating, 458, 384}, {300, 200, kFloating, 458, 384}, {301, 200, kFloating, 0, 0},
        {300, 201, kFloating, 0, 0}, {639, 479, kFloating, 0, 0},     {0, 0, kFixed, 0, 0},
        {300, 200, kFixed, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output that Offset leaves unwritten fails the test.
        int32_t ox = -1, oy = -1;
        CHud::Offset(c.x, c.y, c.settings, ox, oy);
        EXPECT_EQ(ox, c.ox) << c.x << "," << c.y;
        EXPECT_EQ(oy, c.oy) << c.x << "," << c.y;
    }
}

TEST(HudTest, MissionCounterTexts) {
    vlt::mGrazeCount.SetInt(1234);
    // The rate is held in tenths of a percent: 457 reads "45.7%".
    vlt::mFieldRate = 457;
    vlt::mChipsTaken = 88;
    vlt::mCaptureCount = 3;
    vlt::mMission.mTargetValue = 12;
    vlt::mMaxChain = 905;
    EXPECT_EQ(CHud::MissionCounterText(MT_GRAZE), "1234");
    EXPECT_EQ(CHud::MissionCounterText(MT_FIELD_RATE), "45.7%");
    EXPECT_EQ(CHud::MissionCounterText(MT_CHIPS), "88");
    EXPECT_EQ(CHud::MissionCounterText(MT_CAPTURES), "3/12");
    EXPECT_EQ(CHud::MissionCounterText(MT_MAX_CHAIN), "905");
    EXPECT_EQ(CHud::MissionCounterText(MT_NONE), "");
    // A count of zero still prints one digit; only MT_NONE gives an empty text.
    vlt::mGrazeCount.SetInt(0);
    EXPECT_EQ(CHud::MissionCounterText(MT_GRAZE), "0");
}

TEST(HudTest, TheHudCountsTheStageTimerDown) {
    // The constructor picks mTargetKind from these globals, so they must be set before hud exists.
    // Outside a mission it is -1.
    vlt::mStageId = 12;
    vlt::mMission.mIsMission = 0;
    CHud hud;
    EXPECT_EQ(hud.mTargetKind, -1);
    // One running update takes 62 frames to 61. The seconds round up, so 61 frames still show as
    // 2, and with the timer off the next update leaves the 61 alone.
    vlt::mTimeFrames = 62;
    vlt::mTimerOn = 1;
    EXPECT_TRUE(hud.Update());
    EXPECT_EQ(vlt::mTimeSeconds, 2);
    vlt::mTimerOn = 0;
    EXPECT_TRUE(hud.Update());
    EXPECT_EQ(vlt::mTimeFrames, 61);

    vlt::mStageId = 45;
    vlt::mMission.mIsMission = 1;
    // The settings word is also read during construction: mShowFps is already 1 without any
    // Update.
    vlt::mSystemData.mSettings = CFG_FPS_CPU.Set(0, 1);
    CHud missionHud;
    EXPECT_EQ(missionHud.mTargetKind, MT_CAPTURES);
    EXPECT_EQ(missionHud.mShowFps, 1);
    vlt::mMission.mIsMission = 0;
    vlt::mSystemData.mSettings = SETTINGS_DEFAULT;
}

TEST(HudTest, SecondsWithThreeDecimalsWhateverTheLocale) {
    const struct {
        int32_t frames;
        const char* text;
    } cases[] = {{1, "0.017"},   {2, "0.033"},   {59, "0.983"},      {60, "1.000"},
                 {180, "3.000"}, {599, "9.983"}, {14399, "239.983"}, {0, "0.000"}};
    // A locale whose decimal point is a comma must not change the tag.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = old ? old : "C";
    // If this locale is not installed, setlocale fails and leaves the current one in place; the
    // comparisons then still hold, but no decimal comma is exercised.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFrameSeconds(c.frames), c.text) << c.frames;
        char printed[32];
        // snprintf follows the locale and may print "0,017" for one frame, so the comma is turned
        // into a point before comparing.
        std::snprintf(printed, sizeof printed, "%.3f", c.frames / 60.0);
        std::string expect = printed;
        for (char& ch : expect) {
            ch = ch == ',' ? '.' : ch;
        }
        EXPECT_EQ(FormatFrameSeconds(c.frames), expect) << "rounds as %.3f does";
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(MarkerTagTest, LivesThreeSecondsUnlessTheStageIsCleared) {
    vlt::mStageClear = 0;
    CMarkerTag tag;
    int frames = 0;
    while (tag.Update()) {
        ++frames;
        // Stops the loop if the tag never expires.
        ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(frames, MARKER_TAG_FRAMES);

    CMarkerTag cleared;
    // Set after construction, which shows that Update looks at the flag itself; the tag then
    // outlives its normal time.
    vlt::mStageClear = 1;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(cleared.Update());
    }
    vlt::mStageClear = 0;
}

TEST(MarkerTagTest, CornerAndNumber) {
    struct Corner {
        int32_t x, y, corner;
    };
    // The corner is a sum of two bits: 1 for x from 538 up, 2 for y up to 22. So (537, 22) gives 2
    // and (538, 22) gives 3.
    for (const Corner& c : {Corner{100, 100, 0}, Corner{538, 23, 1}, Corner{537, 22, 2}, Corner{538, 22, 3},
                            Corner{537, 23, 0}, Corner{639, 0, 3}}) {
        EXPECT_EQ(CMarkerTag::Corner(c.x, c.y), c.corner) << c.x << "," << c.y;
    }
    vlt::mStageClear = 0;
    vlt::mInvincibleTime = 0;
    // These 500 frames count only once the stage is cleared: 500 / 60 gives "8.333". Before that
    // the invincible time is shown, 90 / 60 = "1.500", and it is shown again when a cleared stage
    // has no frames left.
    vlt::mTimeFrames = 500;
    EXPECT_EQ(CMarkerTag::NumberText(), ";:;;;");
    vlt::mInvincibleTime = 90;
    EXPECT_EQ(CMarkerTag::NumberText(), "1.500");
    vlt::mStageClear = 1;
    EXPECT_EQ(CMarkerTag::NumberText(), "8.333");
    vlt::mTimeFrames = 0;
    EXPECT_EQ(CMarkerTag::NumberText(), "1.500");
    vlt::mStageClear = 0;
    vlt::mInvincibleTime = 0;
}

// ---- Drawn on the headless screen ---------------------------------------------------------------------

class HudDrawTest : public testing_support::CommonSpritesFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since sprites is used on the next line.
        CommonSpritesFixture::SetUp();
        vlt::mCommonSprites = sprites.get();
        vlt::mSystemData.mSettings = kFloating;
        vlt::mScore.SetString("1234567890");
        vlt::mStock = 3;
        vlt::mBombs = 2;
        vlt::mTimeSeconds = 123;
        vlt::mChain = 45;
        vlt::mMaxChain = 678;
        vlt::mSilhouetteRate = 1000;
        vlt::mStageId = 12;
        vlt::mMission.mIsMission = 0;
    }
    void TearDown() override {
        // The global is cleared before the base tear-down so that it does not outlast the
        // fixture's sprites.
        vlt::mCommonSprites = nullptr;
        vlt::mSystemData.mSettings = SETTINGS_DEFAULT;
        CommonSpritesFixture::TearDown();
    }
    // Pixels of the rectangle that are not the cleared colour.
    int Drawn(int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                n += Back().Row(y)[x] != 0;
            }
        }
        return n;
    }
};

TEST_F(HudDrawTest, TheDisplayJumpsToTheBottomRightWhileTheMarkerIsInTheTopLeft) {
    CHud hud;
    // 301 is the first column outside the floating region and 300 the last inside it, so one pixel
    // of marker movement decides the place.
    vlt::mMarkerX = 301;
    vlt::mMarkerY = 100;
    hud.Draw();
    EXPECT_GT(Drawn(0, 0, 170, 100), 200);
    EXPECT_EQ(Drawn(458, 384, 640, 480), 0);

    // Without clearing, the pixels of the first draw would still be counted in the top left.
    Back().ColorFill(nullptr, 0);
    vlt::mMarkerX = 300;
    hud.Draw();
    EXPECT_EQ(Drawn(0, 0, 170, 100), 0);
    EXPECT_GT(Drawn(458, 384, 640, 480), 200);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(HudDrawTest, EveryLifeOfTheStockIsAShapeOfItsOwn) {
    // The lives stand 16 pixels apart in the row of cells centred on y 28: in every frame of their
    // animation, the row shows as many separate shapes (pixels touching at a side or a corner) as lives.
    CHud hud;
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 100;
    vlt::mTimeSeconds = 0; // no clock digits beside the row
    constexpr uint8_t kGround = 254;
    constexpr int kTop = 20, kBottom = 36, kRight = 170;
    // Counts connected shapes by flood fill with an explicit stack. Lives that touch would merge
    // and lower the count; a life broken into pieces would raise it.
    auto shapes = [&] {
        std::vector<std::vector<bool>> seen(kBottom - kTop, std::vector<bool>(kRight, false));
        auto drawn = [&](int x, int y) { return Back().Row(y)[x] != kGround; };
        int n = 0;
        for (int y0 = kTop; y0 < kBottom; ++y0) {
            for (int x0 = 0; x0 < kRight; ++x0) {
                if (!drawn(x0, y0) || seen[y0 - kTop][x0]) {
                    continue;
                }
                ++n;
                std::vector<std::pair<int, int>> open{{x0, y0}};
                // Pixels are marked when pushed, not when popped, so none enters the stack twice.
                seen[y0 - kTop][x0] = true;
                while (!open.empty()) {
                    const auto [x, y] = open.back();
                    open.pop_back();
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            // The bounds are tested first because drawn and seen index without
                            // checks; rows of seen start at kTop.
                            if (nx >= 0 && nx < kRight && ny >= kTop && ny < kBottom && drawn(nx, ny) &&
                                !seen[ny - kTop][nx]) {
                                seen[ny - kTop][nx] = true;
                                open.push_back({nx, ny});
                            }
                        }
                    }
                }
            }
        }
        return n;
    };
    for (int32_t lives = 1; lives <= 10; ++lives) { // ten: a mission's stock
        vlt::mStock = lives;
        for (int frame = 0; frame < 48; ++frame) {
            // Each draw needs fresh ground, or the shapes of earlier animation frames would pile
            // up.
            Back().ColorFill(nullptr, kGround);
            hud.Draw();
            ASSERT_EQ(shapes(), lives) << lives << " lives, draw " << frame;
        }
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(HudDrawTest, TheGaugeBarFollowsTheSilhouetteRate) {
    CHud hud;
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 100;
    // The bar lies on the gauge frame: what it changes against an empty bar are the columns it covers.
    auto shown = [&](int32_t rate) {
        Back().ColorFill(nullptr, 0);
        vlt::mSilhouetteRate = rate;
        hud.Draw();
        std::vector<uint8_t> rows;
        // Only rows 60 to 99 are kept, so the animated lives higher up cannot appear as
        // differences.
        for (int y = 60; y < 100; ++y) {
            rows.insert(rows.end(), Back().Row(y), Back().Row(y) + 640);
        }
        return rows;
    };
    const std::vector<uint8_t> empty = shown(0);
    struct Case {
        int32_t rate;
        int width; // 3 x (rate / 25)
    };
    // The division drops the remainder: 999 / 25 is 39, giving 117, and 24 / 25 is 0, giving no
    // bar at all.
    for (const Case& c : {Case{1000, 120}, Case{999, 117}, Case{499, 57}, Case{25, 3}, Case{24, 0}}) {
        const std::vector<uint8_t> bar = shown(c.rate);
        std::vector<int> columns;
        for (int x = 0; x < 640; ++x) {
            for (int y = 0; y < 40; ++y) {
                if (bar[static_cast<size_t>(y * 640 + x)] != empty[static_cast<size_t>(y * 640 + x)]) {
                    columns.push_back(x);
                    // One changed row is enough, so a column is listed once and in ascending
                    // order.
                    break;
                }
            }
        }
        // The cut starts at the frame's left (x 40); the forged bar's first column is empty.
        std::vector<int> expected;
        // Width 3 expects columns 41 and 42; width 0 expects none.
        for (int x = 41; x < 40 + c.width; ++x) {
            expected.push_back(x);
        }
        EXPECT_EQ(columns, expected) << c.rate;
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
