// vt10b's star and figure on the forged data directory, with the unit's own canvas, sets and block: the
// star's first capture fades nothing and every later one fades each member's previous trail once, ten
// captures of phase 4 end it however short its spin frames, and the figure's two palette entries take their
// values frame by frame, in the colour table and on the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bosses/vt10b.h"
#include "bosses/vt10b_attacks.h"
#include "bosses/vt10b_unit.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "runtime/palette.h"
#include "tests/support/unit_forged.h"

namespace {

using namespace vt10b;

CBossFrame* LiveBoss() {
    TaskList* list = vlt::mTaskList;
    for (list->Begin(BOSS_LAYER); !list->IsEnd(); list->Next()) {
        if (auto* boss = dynamic_cast<CBoss*>(list->GetCurrent())) {
            return boss;
        }
    }
    return nullptr;
}
const testing_support::UnitUnderTest kVt10b{Load, Release, CreateBoss, &mUnit, LiveBoss, UNIT_ROW, 32};

class Vt10bForgedAttack : public testing_support::UnitForgedFightTest {
protected:
    Vt10bForgedAttack() : UnitForgedFightTest(kVt10b) {}

    // Stage 32's NORMAL block loaded, and a boss that neither chooses an attack nor idles into one.
    CBossFrame* Begin() {
        StartStage(32, DIFFICULTY_NORMAL);
        CBossFrame* boss = StartBoss();
        if (boss) {
            boss->m_state = BS_ATTACK;
            boss->m_timer = 100000;
        }
        return boss;
    }
    void TearDown() override {
        list.Clear();
        Release();
        UnitForgedFightTest::TearDown();
    }
    template <class T> int Count() {
        int n = 0;
        for (uint32_t layer = 0; layer < list.GetLayerCount(); ++layer) {
            for (list.Begin(layer); !list.IsEnd(); list.Next()) {
                n += dynamic_cast<T*>(list.GetCurrent()) != nullptr;
            }
        }
        return n;
    }
    CAttack4* AddStar(CBossFrame& boss) {
        auto* star = new CAttack4(boss, AttackRows()[2]);
        list.Add(star, static_cast<uint32_t>(Param(P_A4_LAYER)), 0, 0);
        list.Flush();
        return star;
    }
    // Plays until the star's next update is the one at frame `frame` of phase `phase`.
    void PlayStarTo(const CAttack4& star, int phase, int frame) {
        for (int f = 0; f < 2000 && !(star.m_phase == phase && star.m_frame == frame); ++f) {
            Play(1);
        }
        ASSERT_EQ(star.m_phase, phase);
        ASSERT_EQ(star.m_frame, frame);
    }
    static CSurface& Canvas() { return *mPlanes[PLANE_5]->GetSurface(); }
    static std::vector<uint8_t> CanvasPixels() {
        const CSurface& s = Canvas();
        std::vector<uint8_t> all;
        for (int y = 0; y < s.Height(); ++y) {
            all.insert(all.end(), s.Row(y), s.Row(y) + s.Width());
        }
        return all;
    }
};

constexpr uint8_t kGround = 0xF8; // a colour the fade step moves on, painted under the trails

// The first capture of phase 3 stamps each member in the fading ramp and fades nothing; the next fades,
// member by member, the whole groups of four that its previous trail covers, and stamps it anew.
TEST_F(Vt10bForgedAttack, TheStarsFirstCaptureFadesNothingAndTheNextFadesEachTrailOnce) {
    CBossFrame* boss = Begin();
    ASSERT_NE(boss, nullptr);
    CAttack4* star = AddStar(*boss);
    // A phase's first update sees frame 1: the first capture comes a capture period into phase 3.
    ASSERT_NO_FATAL_FAILURE(PlayStarTo(*star, 3, Param(P_A4_CAPTURE_PERIOD)));
    CSurface& canvas = Canvas();
    for (int y = 0; y < canvas.Height(); ++y) {
        std::fill_n(canvas.Row(y), canvas.Width(), kGround);
    }

    Play(1);
    std::array<RECT, STAR_MEMBERS> first{};
    for (int k = 0; k < STAR_MEMBERS; ++k) {
        SCOPED_TRACE(k);
        first[k] = star->m_trailRect[k][1];
        ASSERT_FALSE(IsEmptyRect(first[k]));
        EXPECT_EQ(first[k].right - first[k].left, 48);
        EXPECT_EQ(first[k].bottom - first[k].top, 48);
        for (int slot : {0, 2, 9}) {
            EXPECT_TRUE(IsEmptyRect(star->m_trailRect[k][slot])) << slot;
        }
        const RECT& cell = mTrailSprites[k]->Cell(0);
        EXPECT_EQ(cell.left, first[k].left);
        EXPECT_EQ(cell.top, first[k].top);
    }
    const std::vector<uint8_t> afterFirst = CanvasPixels();
    int inner = 0, outer = 0, ground = 0;
    for (uint8_t v : afterFirst) {
        inner += v == 0xEF;
        outer += v == 0xF0;
        ground += v == kGround;
    }
    EXPECT_GT(inner, 0);
    EXPECT_GT(outer, 0);
    EXPECT_EQ(inner + outer + ground, static_cast<int>(afterFirst.size())); // nothing moved a step

    // The next capture, a capture period later.
    Play(Param(P_A4_CAPTURE_PERIOD));
    const std::vector<uint8_t> afterSecond = CanvasPixels();
    const int width = canvas.Width();
    int faded = 0;
    for (size_t i = 0; i < afterSecond.size(); ++i) {
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        int times = 0;
        for (const RECT& r : first) {
            times += y >= r.top && y < r.bottom && x / 4 >= r.left / 4 && x / 4 < r.right / 4;
        }
        const uint8_t v = afterSecond[i];
        if (afterFirst[i] == kGround && v >= kGround) {
            // Ground that no new stamp covers: faded once by each previous trail over it.
            ASSERT_EQ(v, kGround + times) << x << "," << y;
            faded += times > 0;
        } else {
            // A stamp, old or new; a new one may be faded by the members that come after it.
            ASSERT_TRUE(v >= 0xEF && v <= 0xF0 + times) << x << "," << y << ": " << int{v};
        }
    }
    EXPECT_GT(faded, 48 * 4); // the previous trails' edges at least
    // Far from every trail the ground stays.
    EXPECT_EQ(canvas.Row(470)[630], kGround);
}

// Phase 4 blanks one slot per member per capture and ends on the tenth, the first member's trail emptied and
// the others left as they were. A phase 4 shorter than ten captures passes into phase 5 with what trails
// are left (none when no capture came): the star stands, and the attack holds the boss until its ceiling.
TEST_F(Vt10bForgedAttack, PhaseFourEndsTheStarOnceItsTrailsAreEmptyOrPassesIntoPhaseFive) {
    struct Case {
        const char* what;
        int32_t spinFrames; // 0: the block's own
        int captures;       // of phase 4 before its last frame
        bool ends;
    };
    const Case cases[] = {
        {"the block's spin", 0, 10, true},
        {"a spin of two captures", 12, 2, false},
        {"a spin of one frame, no capture", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBossFrame* boss = Begin();
        ASSERT_NE(boss, nullptr);
        if (c.spinFrames != 0) {
            mUnit.mParamStore[P_A4_SPIN_FRAMES] = c.spinFrames;
        }
        const int32_t period = Param(P_A4_CAPTURE_PERIOD);
        ASSERT_EQ(period, 6);
        CAttack4* star = AddStar(*boss);
        if (c.ends) {
            ASSERT_NO_FATAL_FAILURE(PlayStarTo(*star, 4, c.captures * period));
            ASSERT_EQ(Count<CAttackEndTimer>(), 0);
            const bool stamped = c.captures > 1;
            for (int k = 0; k < STAR_MEMBERS; ++k) {
                EXPECT_EQ(IsEmptyRect(mTrailSprites[k]->Cell(0)), !stamped) << k;
            }
            Play(1); // the last capture
            EXPECT_EQ(Count<CAttack4>(), 0);
            EXPECT_EQ(Count<CAttackEndTimer>(), 1);
            EXPECT_TRUE(IsEmptyRect(mTrailSprites[0]->Cell(0)));
            EXPECT_EQ(IsEmptyRect(mTrailSprites[1]->Cell(0)), !stamped);
        } else {
            ASSERT_NO_FATAL_FAILURE(PlayStarTo(*star, 5, 1));
            std::vector<RECT> trails;
            for (int k = 0; k < STAR_MEMBERS; ++k) {
                ASSERT_EQ(IsEmptyRect(mTrailSprites[k]->Cell(0)), c.captures == 0) << k;
                trails.push_back(mTrailSprites[k]->Cell(0));
            }
            Play(600);
            EXPECT_EQ(Count<CAttack4>(), 1);
            EXPECT_EQ(Count<CAttackEndTimer>(), 0);
            EXPECT_EQ(star->m_phase, 5);
            for (int k = 0; k < STAR_MEMBERS; ++k) {
                EXPECT_EQ(mTrailSprites[k]->Cell(0).left, trails[k].left) << k; // nothing changes any more
                EXPECT_EQ(mTrailSprites[k]->Cell(0).bottom, trails[k].bottom) << k;
            }
        }
        list.Clear();
        Release();
    }
}

// A star wider than the canvas holds (a radius past 200 pixels) stamps what lies on the canvas: each trail is
// cut to the canvas, one wholly off it shows nothing, and the attack goes on.
TEST_F(Vt10bForgedAttack, AStarTooWideForTheCanvasKeepsTheTrailsPartsOnIt) {
    CBossFrame* boss = Begin();
    ASSERT_NE(boss, nullptr);
    mUnit.mParamStore[P_A4_RADIUS] = 400;
    CAttack4* star = AddStar(*boss);
    ASSERT_NO_FATAL_FAILURE(PlayStarTo(*star, 3, 5 * Param(P_A4_CAPTURE_PERIOD) + 1));
    const CSurface& canvas = Canvas();
    int shown = 0, hidden = 0;
    for (int k = 0; k < STAR_MEMBERS; ++k) {
        const RECT& cell = mTrailSprites[k]->Cell(0);
        if (IsEmptyRect(cell)) {
            ++hidden;
            continue;
        }
        ++shown;
        EXPECT_GE(cell.left, 0) << k;
        EXPECT_GE(cell.top, 0) << k;
        EXPECT_LE(cell.right, canvas.Width()) << k;
        EXPECT_LE(cell.bottom, canvas.Height()) << k;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
    EXPECT_EQ(Count<CAttack4>(), 1);
    list.Clear();
    Release();
}

// Entry 232 fades from white toward red and entry 233 to a grey of 40 over the spread's last frames, then
// 232's red pulses between 167 and 0; each change reaches the display.
TEST_F(Vt10bForgedAttack, TheFiguresEntriesFadeThenPulseFrameByFrame) {
    CBossFrame* boss = Begin();
    ASSERT_NE(boss, nullptr);
    auto* figure = new CAttack16(*boss, AttackRows()[4]);
    list.Add(figure, static_cast<uint32_t>(Param(P_A16_LAYER)), 0, 0);
    list.Flush();
    // NORMAL: a spread of 90 frames whose last 30 fade, and a pulse of half period 15.
    ASSERT_EQ(Param(P_A16_SPREAD), 90);
    ASSERT_EQ(Param(P_A16_FADE), 30);
    ASSERT_EQ(Param(P_A16_PULSE), 15);
    struct Case {
        int phase, frame;
        uint8_t red, greenBlue, shade;
    };
    const Case cases[] = {
        {2, 60, 255, 255, 255}, // before the fade: still white
        {2, 61, 254, 247, 248}, // the first fade step: red by 88 over the 60 still frames
        {2, 75, 233, 128, 148}, {2, 90, 211, 0, 40}, // the last: toward red, the shade at 40
        {3, 0, 167, 0, 40},                          // the pulse starts at 167
        {3, 5, 112, 0, 40},                          // and falls
        {3, 15, 0, 0, 40},                           // to 0 at its half period
        {3, 20, 55, 0, 40},                          // then rises
        {3, 29, 155, 0, 40},                         // back toward 167
        {3, 30, 167, 0, 40},                         // and starts again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase * 1000 + c.frame);
        figure->m_phase = c.phase;
        figure->m_frame = c.frame;
        Play(1);
        const PALETTEENTRY& a = vlt::gaPalette[232];
        const PALETTEENTRY& b = vlt::gaPalette[233];
        EXPECT_EQ(a.peRed, c.red);
        EXPECT_EQ(a.peGreen, c.greenBlue);
        EXPECT_EQ(a.peBlue, c.greenBlue);
        EXPECT_EQ(b.peRed, c.shade);
        EXPECT_EQ(b.peGreen, c.shade);
        EXPECT_EQ(b.peBlue, c.shade);
        const PALETTEENTRY* shown = m_lpDraw->GetPalette();
        EXPECT_EQ(shown[232].peRed, c.red);
        EXPECT_EQ(shown[232].peGreen, c.greenBlue);
        EXPECT_EQ(shown[233].peBlue, c.shade);
    }
}

} // namespace
