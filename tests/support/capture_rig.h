// A field with no scene around it, for tests and benchmarks of the capture core: the byte map built from
// a map in memory or a stage's forged entry, a starting territory, the marker steered by a scripted pad
// and a test boss that wanders, run frame by frame in the order of the play scene (marker update, boss,
// marker draw). Plain C++: the benchmarks use it too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "play/boss_wander.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/marker.h"
#include "play/score.h"
#include "runtime/input_pad.h"
#include "runtime/trig.h"
#include "tests/support/field_maps.h"
#include "tests/support/play_state.h"

namespace testing_support {

class CaptureRig {
public:
    static constexpr uint8_t kPictureIndex = 100;
    static constexpr int32_t kOne = 0x10000;

    CaptureRig() {
        m_savedPad = vlt::mPad;
        vlt::mPad = &m_pad;
    }
    ~CaptureRig() {
        m_marker.reset();
        vlt::mMarker = nullptr;
        vlt::mPad = m_savedPad;
        FreeField();
    }
    CaptureRig(const CaptureRig&) = delete;
    CaptureRig& operator=(const CaptureRig&) = delete;

    // The field from a 640x480 map (null: no silhouette) over a flat picture, the territory `start`
    // claimed and counted as the stage start does, the marker made and put on the start's top edge.
    void Start(const uint8_t* map, const RECT& start) {
        BuildPixelStateFrom(map);
        std::vector<uint8_t> picture(FIELD_PIXELS, kPictureIndex);
        SetPortBits(picture.data());
        ComposeField();
        Begin(start);
    }
    // The same on a field already built (a forged stage's map and picture).
    void Begin(const RECT& start) {
        ResetPlayState();
        ClaimRect(start);
        CombineBG(&start);
        int32_t silhouette = 0;
        for (int y = start.top; y < start.bottom; ++y) {
            for (int x = start.left; x < start.right; ++x) {
                silhouette += gaPixelState[y][x] & PS_SILHOUETTE;
            }
        }
        vlt::mClaimedPixels = (start.right - start.left) * (start.bottom - start.top);
        vlt::mClaimedSilhouette = silhouette;
        UpdateCaptureRates();
        m_marker = std::make_unique<CMarker>();
        vlt::mMarker = m_marker.get();
        ResetPlayState((start.left + start.right) / 2, start.top);
    }

    // A boss of an 8x8 field box at the pixel (x, y), heading `angle`, moving at `speed` per frame.
    void PlaceBoss(int x, int y, int angle = 0, int32_t speed = 72089) {
        m_boss = BossMotion{};
        m_boss.m_x = x * kOne + 0x8000;
        m_boss.m_y = y * kOne + 0x8000;
        m_boss.m_angle = m_boss.m_targetAngle = angle;
        m_boss.m_fieldBox = {-4, -4, 4, 4};
        m_bossSpeed = speed;
        m_hasBoss = true;
        vlt::mBossX = m_boss.m_x;
        vlt::mBossY = m_boss.m_y;
    }
    void StopBoss() { m_bossSpeed = 0; }

    // One frame with the pad's low byte. With onePixel the marker's budget allows exactly one step.
    void Frame(int pad) {
        if (m_onePixel) {
            vlt::mMoveBudget = kOne - vlt::gaMarkerSpeed[MarkerSpeedLevel()];
        }
        m_pad.SetLowByte(pad);
        m_marker->Update();
        if (m_hasBoss && m_bossSpeed && !vlt::mStageClear) {
            BossWander(&m_boss, m_bossSpeed, 0, 0);
        }
        if (m_hit) {
            vlt::mMarkerHit |= m_hit();
        }
        m_marker->Draw();
        ++m_frames;
    }
    // Frames with the pad until done() holds, at most `limit`; true when it held.
    bool Until(int pad, const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frame(pad);
        }
        return done();
    }
    // Steers the marker to the pixel (x, y), one axis at a time (vertical first), holding `buttons`.
    bool SteerTo(int x, int y, int buttons = 0) {
        const bool onePixel = m_onePixel;
        m_onePixel = true;
        const bool vertical =
            Until(buttons | (y < vlt::mMarkerY ? PAD_UP : PAD_DOWN), [y] { return vlt::mMarkerY == y; });
        const bool horizontal =
            Until(buttons | (x < vlt::mMarkerX ? PAD_LEFT : PAD_RIGHT), [x] { return vlt::mMarkerX == x; });
        m_onePixel = onePixel;
        return vertical && horizontal;
    }
    // Cuts along the corners in turn (each reached straight from the one before) with A held.
    bool Cut(std::initializer_list<POINT> corners) {
        for (const POINT& p : corners) {
            if (!SteerTo(p.x, p.y, PAD_A)) {
                return false;
            }
        }
        return true;
    }

    void SetOnePixelSteps(bool on) { m_onePixel = on; }
    // Called in every frame after the boss moved: hit flags to raise, as an enemy would.
    void SetHitSource(std::function<int32_t()> hit) { m_hit = std::move(hit); }

    CMarker& Marker() { return *m_marker; }
    BossMotion& Boss() { return m_boss; }
    InputPad& Pad() { return m_pad; }
    int Frames() const { return m_frames; }

private:
    InputPad m_pad;
    InputPad* m_savedPad = nullptr;
    std::unique_ptr<CMarker> m_marker;
    BossMotion m_boss;
    int32_t m_bossSpeed = 0;
    bool m_hasBoss = false;
    bool m_onePixel = false;
    std::function<int32_t()> m_hit;
    int m_frames = 0;
};

} // namespace testing_support
