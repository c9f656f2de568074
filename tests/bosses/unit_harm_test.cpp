// Every harmful object of every unit hurts: its body and minions, and every shot, beam, laser, blast and
// mine its attacks make. Each attack is forced in turn on the unit's forged stage, and each object is put on
// the marker where it stands, in the frames it lives: resting, cutting, and with the cut line under it
// while the marker is far. It must raise the hit kind it is made with: a body hit on the resting marker, or
// (a body that hurts only the cutting marker) on the cutting one, and a line hit from the line. At the end a
// hittable marker must go down on one of them. The sets made with masks must hold the masks of the mask
// picture at their windows' origins.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/shot.h"
#include "bosses/unit_resources.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/archive.h"
#include "runtime/sprite_set.h"
#include "tests/bosses/unit_harm_rows.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_forced_run.h"

using namespace testing_support;

namespace {

// The probes of one frame: resting on the object, cutting on it (no line there), or the line under it with
// the marker far away.
enum ProbeMode : int { PROBE_REST, PROBE_CUT, PROBE_LINE, PROBE_MODES };

struct RowResult {
    bool seen = false;
    int32_t flags[PROBE_MODES] = {};
};

class UnitHarmTest : public UnitForcedRunTest {
protected:
    void SetUp() override {
        UnitForcedRunTest::SetUp();
        m_rows = HarmRowsOf(m_row);
        m_results.assign(m_rows.size(), {});
    }

    // The row an object belongs to, or -1.
    int RowOf(CTask* task) const {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].matches(task)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The probe of this frame on task: its point chosen by the frame, the marker, the cut state and the
    // line set up for the mode; call(), then everything put back and the flags it raised kept apart.
    template <class Call> void Probe(CTask* task, Call call) {
        std::vector<HarmPoint> points;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].matches(task)) {
                m_rows[i].points(task, static_cast<int>(i), points);
            }
        }
        if (points.empty()) {
            call();
            return;
        }
        const auto mode = static_cast<ProbeMode>(m_frame % PROBE_MODES);
        const HarmPoint& p = points[static_cast<size_t>(m_frame / PROBE_MODES) % points.size()];
        const int32_t savedHit = vlt::mMarkerHit;
        const int32_t savedX = vlt::mMarkerX, savedY = vlt::mMarkerY;
        const int32_t savedCutting = vlt::mCutting;
        const RECT savedCutRect = vlt::mCutRect;
        uint8_t savedLine[7][7] = {};
        const RECT box{std::max(p.x - 3, 0), std::max(p.y - 3, 0), std::min(p.x + 4, FIELD_WIDTH),
                       std::min(p.y + 4, FIELD_HEIGHT)};
        vlt::mMarkerHit = 0;
        vlt::mCutting = mode == PROBE_REST ? 0 : 1;
        vlt::mCutRect = {-100, -100, -99, -99};
        if (mode == PROBE_LINE) {
            vlt::mMarkerX = p.x < 320 ? p.x + 300 : p.x - 300;
            vlt::mMarkerY = p.y < 240 ? p.y + 200 : p.y - 200;
            vlt::mCutRect = box;
            for (int y = box.top; y < box.bottom; ++y) {
                for (int x = box.left; x < box.right; ++x) {
                    savedLine[y - box.top][x - box.left] = gaPixelState[y][x];
                    gaPixelState[y][x] |= PS_LINE;
                }
            }
        } else {
            vlt::mMarkerX = p.x;
            vlt::mMarkerY = p.y;
        }
        call();
        if (p.row >= 0 && p.clean) {
            RowResult& r = m_results[static_cast<size_t>(p.row)];
            r.seen = true;
            r.flags[mode] |= vlt::mMarkerHit;
        }
        if (mode == PROBE_LINE) {
            for (int y = box.top; y < box.bottom; ++y) {
                for (int x = box.left; x < box.right; ++x) {
                    gaPixelState[y][x] = savedLine[y - box.top][x - box.left];
                }
            }
        }
        vlt::mMarkerHit = savedHit;
        vlt::mMarkerX = savedX;
        vlt::mMarkerY = savedY;
        vlt::mCutting = savedCutting;
        vlt::mCutRect = savedCutRect;
    }

    // A frame in the play scene's order with every object probed in its update and its draw.
    void ProbedFrame() {
        vlt::mInvincibleTime = 600;
        for (uint32_t layer = 0; layer < list.GetLayerCount(); ++layer) {
            list.Begin(layer);
            while (!list.IsEnd()) {
                CTask* task = list.GetCurrent();
                bool keep = true;
                Probe(task, [&] { keep = task->Update(); });
                if (keep) {
                    list.Next();
                } else {
                    list.RemoveCurrent();
                }
            }
        }
        rig->Frame(0);
        for (uint32_t layer = list.GetLayerCount(); layer-- > 0;) {
            for (list.Begin(layer); !list.IsEnd(); list.Next()) {
                CTask* task = list.GetCurrent();
                Probe(task, [&] { task->Draw(); });
            }
        }
        list.Flush();
        ++m_frame;
    }

    bool AllSeen() const {
        return std::all_of(m_results.begin(), m_results.end(), [](const RowResult& r) { return r.seen; });
    }

    // The failures of the rows, each row under its name.
    void ExpectEveryRowHurts() {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const HarmRow& row = m_rows[i];
            const RowResult& r = m_results[i];
            SCOPED_TRACE(row.name);
            if (!r.seen) {
                ADD_FAILURE() << "never made";
                continue;
            }
            if (row.kind == HARM_BODY) {
                EXPECT_NE(r.flags[PROBE_REST] & HIT_BODY, 0) << "the resting marker on it is not hit";
            } else if (row.exclusive) {
                EXPECT_EQ(r.flags[PROBE_REST] & HIT_BODY, 0) << "it hurts the resting marker";
            }
            EXPECT_NE(r.flags[PROBE_CUT] & HIT_BODY, 0) << "the cutting marker on it is not hit";
            if (row.line) {
                EXPECT_NE(r.flags[PROBE_LINE] & HIT_LINE, 0) << "the cut line under it is not hit";
            }
        }
    }

    std::vector<HarmRow> m_rows;
    std::vector<RowResult> m_results;
    int m_frame = 0;
};

TEST_P(UnitHarmTest, EveryHarmfulObjectHitsTheMarker) {
    // The first half of the unit's stage and, while some object was never made, the second (some come only
    // there), each with free play first (the minions and their shots) and then every attack: the first half
    // from a small start square, the second from a wide territory along the bottom, whose edge things that
    // land on walls can reach.
    const int halves[2] = {m_stage, gaStageTable[m_stage].mNext};
    const RECT starts[2] = {{296, 400, 344, 440}, {40, 330, 600, 440}};
    for (int half = 0; half < 2; ++half) {
        if (halves[half] < 0 || (half == 1 && AllSeen())) {
            continue;
        }
        SCOPED_TRACE(halves[half]);
        ASSERT_NE(StartUnit(halves[half], starts[half]), nullptr);
        for (int f = 0; f < 600; ++f) {
            ProbedFrame();
        }
        // An attack may choose among kinds of its own at random: while an object is still unmade, the
        // attacks are forced again.
        for (int round = 0; round < 4 && (round == 0 || !AllSeen()); ++round) {
            for (uint32_t bit : AttacksToForce()) {
                SCOPED_TRACE(bit);
                ASSERT_TRUE(ForceAttack(bit, [&] { ProbedFrame(); }));
                RunAttack(1500, [&] { ProbedFrame(); });
                SetForcedAttack(0);
            }
        }
        for (int f = 0; f < 300; ++f) {
            ProbedFrame();
        }
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ExpectEveryRowHurts();
}

// A marker that can be hit goes down when the first harmful object of the unit's free play (a minion's shot
// as a rule, or any object that hurts the resting marker) stands on it.
TEST_P(UnitHarmTest, HittableMarkerGoesDownOnAnObject) {
    HookRecorder hooks;
    ASSERT_NE(StartUnit(), nullptr);
    MakeMarkerHittable();
    int f = 0;
    for (; f < 3000 && hooks.overlays.empty(); ++f) {
        for (uint32_t layer = 0; layer < list.GetLayerCount() && hooks.overlays.empty(); ++layer) {
            for (list.Begin(layer); !list.IsEnd(); list.Next()) {
                CTask* task = list.GetCurrent();
                const int row = RowOf(task);
                if (row < 0 || m_rows[static_cast<size_t>(row)].kind != HARM_BODY) {
                    continue;
                }
                std::vector<HarmPoint> points;
                m_rows[static_cast<size_t>(row)].points(task, row, points);
                // The marker only ever stands on the field: an object beyond its edge is passed over.
                const auto on = std::find_if(points.begin(), points.end(), [](const HarmPoint& p) {
                    return p.x >= 0 && p.x < FIELD_WIDTH && p.y >= 0 && p.y < FIELD_HEIGHT;
                });
                if (on != points.end()) {
                    vlt::mMarkerX = on->x;
                    vlt::mMarkerY = on->y;
                    break;
                }
            }
        }
        Frame();
    }
    EXPECT_FALSE(hooks.overlays.empty()) << "still up after " << f << " frames";
}

// The sets the unit makes with masks are exactly those of its table below, and each cell's mask is the
// one its window of the mask picture gives.
TEST_P(UnitHarmTest, MaskedSetsTakeTheirWindows) {
    ASSERT_NE(StartUnit(), nullptr);
    const UnitResources& r = UnitResourcesOf(m_row);
    const std::vector<MaskRow> expected = MaskRowsOf(m_row);
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        const auto it = std::find_if(expected.begin(), expected.end(),
                                     [&](const MaskRow& m) { return m.set == row.mSet; });
        const std::string name = it == expected.end() ? "set " + std::to_string(s) : "mask " + it->name;
        SCOPED_TRACE(name);
        const SpriteSet* set = row.mSet->get();
        ASSERT_NE(set, nullptr);
        if (it == expected.end()) {
            EXPECT_EQ(set->Mask(0), nullptr) << "made with masks";
            continue;
        }
        uint32_t size = 0;
        const ArchiveEntry& picture = row.mMaskPicture ? r.mMask2 : r.mMask;
        uint8_t* pixels = ReadPackedData(picture.mOffset, nullptr, 0, 0, picture.mArchive, 0, &size);
        ASSERT_NE(pixels, nullptr);
        const PictureView view{pixels, UNIT_MASK_PITCH, static_cast<int>(size / UNIT_MASK_PITCH),
                               UNIT_MASK_PITCH};
        for (int i = 0; i < set->Count(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(set->Mask(i), nullptr) << "made without masks";
            SpriteSet reference(nullptr, 1, 1);
            reference.SetCell(0, 0, 0, row.mW, row.mH);
            const POINT at = it->origin(i);
            reference.BuildMask(0, view, at.x, at.y);
            EXPECT_EQ(*set->Mask(i), *reference.Mask(0));
            EXPECT_NE(*set->Mask(i), SpriteSet::MaskBlock{}) << "an empty mask";
        }
        FreePackedData(pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, UnitHarmTest, ::testing::ValuesIn(kEveryUnit), UnitCaseName);

} // namespace
