/*
 * Offers a rectangle around the centre of the 640x480 field that keeps changing shape until it is
 * fixed, then shrinks the title text and jumps to the play scene. Frame has two phases, told apart
 * by mStartZoomFade: while it is null Choose runs, and Fix ends that phase by creating the fade.
 * What Fix derives from the rectangle (claimed counts, boss position, mission record) is left in
 * vlt. Leave has to run before the scene is entered again, because Enter does not clear the zoom
 * fade.
 */
#include "play/stage_start_scene.h"

#include <memory>

#include "platform/direct_draw.h"
#include "play/boss_wander.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/play_scene.h"
#include "play/replay.h"
#include "runtime/common_sprites.h"
#include "runtime/fade.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_keys.h"

namespace vlt {
RECT mStartRect = {};
int32_t mStartPulse = 0;
int32_t mStartCounter = 0;
uint8_t mStartReady = 0;
CFade* mStartCoverFade = nullptr;
CFade* mStartZoomFade = nullptr;
} // namespace vlt

namespace {

// The owners of the two fades vlt names.
std::unique_ptr<CFade> g_coverFade;
std::unique_ptr<CFade> g_zoomFade;

constexpr int kFixSound = 0;
constexpr int kAlignCentre = 4;
constexpr int32_t kMinTitleScale = 0x18000; // 1.5

RECT UnionOf(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The masked bit is added unshifted, so the sum is a pixel count only while PS_SILHOUETTE has the
// value 1.
int32_t SilhouetteIn(const RECT& r) {
    int32_t count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            count += gaPixelState[y][x] & PS_SILHOUETTE;
        }
    }
    return count;
}

void PaletteCover(int value) {
    SetPaletteBrightness(value, 175, 176);
    m_lpDraw->SetPalette(vlt::gaPalette);
}

void Enter() {
    g_coverFade = std::make_unique<CFade>(1000, 0, 256);
    vlt::mStartCoverFade = g_coverFade.get();
    vlt::mStartReady = 0;
    vlt::mStartPulse = 0;
    vlt::mStartCounter = 0;
    vlt::mStartRect = RECT{304, 224, 336, 256};
    ClaimRect(vlt::mStartRect);
    CombineBG(&vlt::mStartRect);
}

// Frame takes a null mStartZoomFade to mean that the choice is still open, so nulling it here lets
// the next stage start offer a rectangle again.
void Leave() {
    g_coverFade.reset();
    vlt::mStartCoverFade = nullptr;
    g_zoomFade.reset();
    vlt::mStartZoomFade = nullptr;
}

void Choose() {
    vlt::mStartPulse = (vlt::mStartPulse + 1) & 31;
    vlt::mStartCounter += 1;
    const int32_t p = vlt::mStartPulse;
    // Odd phases keep the rectangle, so a shape stays for two frames. The old area is reset before
    // the new one is claimed, since the two overlap around the centre.
    if ((p & 1) == 0) {
        ResetRect(vlt::mStartRect);
        const int32_t size = 8 * p + 64;
        int32_t h = 32;
        // Phase 0 draws no random number and gives the 32x32 square that Enter starts with. At
        // phase 8 the size is 128, so h is 25 plus a draw made with the bound 76.
        if (p != 0) {
            const int32_t spread = static_cast<int32_t>(Random1(static_cast<uint32_t>(3 * size / 5)));
            h = size / 5 + spread;
        }
        const RECT old = vlt::mStartRect;
        vlt::mStartRect = StartRectFor(p, h);
        ClaimRect(vlt::mStartRect);
        // The repaint covers the old and the new rectangle, because either can reach beyond the
        // other in width or height.
        const RECT both = UnionOf(old, vlt::mStartRect);
        CombineBG(&both);
    }
    vlt::mRenderer->PutScreenImage(vlt::mScreenBits);
    if (vlt::mStartCoverFade && vlt::mStartCoverFade->IsRunning()) {
        const int value = vlt::mStartCoverFade->GetValue();
        PaletteCover(value);
        if (value > 128) {
            vlt::mStartReady = 1;
        }
    }
}

void Fix() {
    const RECT r = vlt::mStartRect;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(kFixSound);
    }
    vlt::mClaimedPixels = (r.right - r.left) * (r.bottom - r.top);
    vlt::mClaimedSilhouette = SilhouetteIn(r);
    UpdateCaptureRates();
    const int32_t k = static_cast<int32_t>(Random1(8));
    int32_t x = 0;
    int32_t y = 0;
    BossStartPoint(r, k, x, y);
    vlt::mBossY = y << 16;
    vlt::mBossX = x << 16;
    // The replay keeps the number of Choose calls, which playback waits for before it comes here.
    vlt::mMission.mStartRect = r;
    SetReplayStartFrames(vlt::mStartCounter);
    // A is accepted once the cover value has passed 128, and Choose, which advances the cover, no
    // longer runs; the palette is therefore set to the fade's end value here.
    PaletteCover(256);
    g_zoomFade = std::make_unique<CFade>(1000, 0, 384);
    vlt::mStartZoomFade = g_zoomFade.get();
}

void Frame() {
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (HandleSystemKeys(pad)) {
        return;
    }
    if (vlt::mAttractMode && pad.IsPressed(PAD_A)) {
        vlt::mGameExit = GE_TITLE;
        vlt::mFrame->PopScene();
        return;
    }
    if (!vlt::mStartZoomFade) {
        // Playback ignores the pad and fixes at the recorded count. The test comes before Choose,
        // so a count of 90 means exactly 90 Choose calls, as in the recorded play.
        const bool fixNow = vlt::mReplayPlayback ? vlt::mStartCounter == vlt::mStartFrames
                                                 : vlt::mStartReady == 1 && pad.IsPressed(PAD_A);
        if (!fixNow) {
            Choose();
            return;
        }
        Fix();
    }
    vlt::mRenderer->PutScreenImage(vlt::mScreenBits);
    const int value = vlt::mStartZoomFade->GetValue();
    if (!vlt::mStartZoomFade->IsRunning()) {
        vlt::mFrame->JumpScene(PlayScene);
        return;
    }
    // The 16.16 scale starts at 5.0 and loses 1/64 per fade step. It reaches 1.5 at value 224 and
    // stays there for the rest of the fade.
    const int32_t scale = std::max(0x50000 - value * 1024, kMinTitleScale);
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(320 << 16, 240 << 16, "STAGE START", kAlignCentre, scale, scale, 0);
    }
}

} // namespace

// Width and height add up to size. Phase 8 with h 50 gives {281, 215, 359, 265}, which is 78 by
// 50; odd lengths stay exact but sit half a pixel off the centre.
RECT StartRectFor(int32_t phase, int32_t h) {
    const int32_t size = 8 * phase + 64;
    return RECT{(h - size + 640) / 2, (480 - h) / 2, (size - h + 640) / 2, (h + 480) / 2};
}

// Each point lies halfway between a rectangle edge and the field edge, or on a centre line,
// clockwise from the top left. For {304, 224, 336, 256}, k = 3 gives (488, 240).
void BossStartPoint(const RECT& r, int32_t k, int32_t& x, int32_t& y) {
    const int32_t left = r.left / 2;
    const int32_t centreX = (r.left + r.right) / 2;
    const int32_t rightX = (r.right + 640) / 2;
    const int32_t top = r.top / 2;
    const int32_t centreY = (r.top + r.bottom) / 2;
    const int32_t bottom = (r.bottom + 480) / 2;
    const int32_t xs[8] = {left, centreX, rightX, rightX, rightX, centreX, left, left};
    const int32_t ys[8] = {top, top, top, centreY, bottom, bottom, bottom, centreY};
    x = xs[k & 7];
    y = ys[k & 7];
}

int StageStartScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        Enter();
        break;
    case SCENE_FRAME:
        Frame();
        break;
    case SCENE_LEAVE:
        Leave();
        break;
    default:
        break;
    }
    return 0;
}
