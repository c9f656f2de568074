#include "frontend/opening_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "platform/timer.h"
#include "runtime/fade.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/snapshot.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/surface_lock.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"

namespace vlt {
bool mTitleSkipIntro = false;
} // namespace vlt

// ---- The ripples ---------------------------------------------------------------------------------------

namespace {

constexpr int kHalfWindow = OpeningRipples::kWindow / 2;
constexpr int kLargestDistance = OpeningRipples::kProfileSize - 1;

int IntSqrt(int v) {
    int r = static_cast<int>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) {
        --r;
    }
    while ((r + 1) * (r + 1) <= v) {
        ++r;
    }
    return r;
}

// The distance of pixel (x, y) from the centre between the four middle pixels, rounded:
// trunc(sqrt((x - 0.5)^2 + (y - 0.5)^2) + 0.5). With q = (2x - 1)^2 + (2y - 1)^2 that is the k with
// (2k - 1)^2 <= q < (2k + 1)^2, and q is never an odd square, so k = (isqrt(q) + 1) / 2.
int DistanceOf(int x, int y) {
    const int q = (2 * x - 1) * (2 * x - 1) + (2 * y - 1) * (2 * y - 1);
    return std::min((IntSqrt(q) + 1) / 2, kLargestDistance);
}

} // namespace

OpeningRipples::OpeningRipples() : m_geometry(static_cast<size_t>(kWindow * kWindow)) {
    for (int r = 0; r < kWindow; ++r) {
        const int y = r - kHalfWindow;
        for (int c = 0; c < kWindow; ++c) {
            const int x = c - kHalfWindow;
            const auto angle = static_cast<uint32_t>((AngleOf(x, y) - 2048) & 4095);
            m_geometry[static_cast<size_t>(r * kWindow + c)] =
                static_cast<uint32_t>(DistanceOf(x, y)) | angle << 8;
        }
    }
    Clear();
}

void OpeningRipples::Clear() {
    std::fill(std::begin(m_slots), std::end(m_slots), 0);
    std::fill(std::begin(m_profile), std::end(m_profile), 0);
}

bool OpeningRipples::Start() {
    for (int& radius : m_slots) {
        if (radius == 0) {
            radius = 1;
            return true;
        }
    }
    return false;
}

void OpeningRipples::Grow() {
    for (int& radius : m_slots) {
        if (radius > 0) {
            radius += std::max(8, 24 - radius / 2);
        }
    }
    for (int& radius : m_slots) {
        if (radius > kFreeAbove) {
            radius = 0;
        }
    }
}

int OpeningRipples::BusyCount() const {
    return static_cast<int>(
        std::count_if(std::begin(m_slots), std::end(m_slots), [](int r) { return r > 0; }));
}

void OpeningRipples::BuildProfile() {
    std::fill(std::begin(m_profile), std::end(m_profile), 0);
    for (int k = 0; k < kSlots; ++k) {
        const int radius = m_slots[k];
        if (radius <= 0) {
            continue;
        }
        const int weight = kSlots - k;
        const int last = std::min(radius, kLargestDistance);
        for (int i = 0; i <= last; ++i) {
            const int behind = radius - i;
            const int amp = std::max(0, 255 - 2 * behind);
            // A sine train about 48 pixels long per wave whose front is at the radius; it dies out 127
            // pixels behind the front. The product stays inside 32 bits (65536 * 4 * 32 * 255 < 2^31).
            const int32_t wave = SinFx((85 * behind + 256) & 4095);
            m_profile[i] += static_cast<int32_t>((static_cast<int64_t>(wave) * 4 * weight * amp) >> 15);
        }
    }
}

void OpeningRipples::Displace(const PixelBuffer& src, const PixelBuffer& dst) const {
    if (!src.bits || !dst.bits || dst.width < kWindowX + kWindow || dst.height < kWindowY + kWindow) {
        return;
    }
    for (int r = 0; r < kWindow; ++r) {
        uint8_t* out = dst.bits + static_cast<ptrdiff_t>(kWindowY + r) * dst.pitch + kWindowX;
        for (int c = 0; c < kWindow; ++c) {
            const uint32_t entry = m_geometry[static_cast<size_t>(r * kWindow + c)];
            const int distance = static_cast<int>(entry & 255);
            const int a = static_cast<int>(entry >> 8);
            // The angle of (|x|, |y|) in every quadrant: each displacement points right and down, scaled by
            // the pixel's horizontal and vertical distance from the centre.
            int direction;
            if (c <= kHalfWindow) {
                direction = r <= kHalfWindow ? a : -a & 4095;
            } else {
                direction = r <= kHalfWindow ? (-2048 - a) & 4095 : (a - 2048) & 4095;
            }
            const int32_t s = m_profile[distance] >> 4;
            const int sx =
                kWindowX + c + static_cast<int>((static_cast<int64_t>(CosFx(direction) >> 8) * s) >> 16);
            const int sy =
                kWindowY + r + static_cast<int>((static_cast<int64_t>(SinFx(direction) >> 8) * s) >> 16);
            out[c] = sx >= 0 && sx < src.width && sy >= 0 && sy < src.height
                         ? src.bits[static_cast<ptrdiff_t>(sy) * src.pitch + sx]
                         : 0;
        }
    }
}

// ---- The scene -----------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kFadeInTime = 2000;
constexpr uint32_t kFadeOutTime = 1000;
constexpr uint32_t kAutoEndTime = 2500;
constexpr uint32_t kZoomTime = 800;
constexpr int32_t kHalfScale = 0x8000;
constexpr int32_t kFullScale = 0x10000;
constexpr int kSkipTimeScale = 0x60000; // a skipped logo fades out six times as fast
constexpr int32_t kCentreX = 320 << 16;
constexpr int32_t kCentreY = 240 << 16;
constexpr uint32_t kBlack = 0; // the opening palette's black, around and behind the logo

// What the opening holds while it runs; the sprite set is declared after its plane, so it goes first.
struct Opening {
    std::unique_ptr<CTimer> timer;
    std::unique_ptr<CPlane> logoPlane;
    std::unique_ptr<CPlane> scratch; // the logo is drawn here, then seen through the water window
    std::unique_ptr<SpriteSet> logo;
    std::unique_ptr<OpeningRipples> ripples;
    std::unique_ptr<CFade> fadeIn;
    std::unique_ptr<CFade> fadeOut;
};

std::unique_ptr<Opening> gOpening;

void Leave() {
    if (!gOpening) {
        return;
    }
    gOpening.reset();
    if (vlt::mSoundManager) {
        vlt::mSoundManager->ReleaseSound(OPENING_SOUND);
    }
}

void Enter() {
    Leave();
    gOpening = std::make_unique<Opening>();
    Opening& o = *gOpening;
    o.logoPlane = LoadPlane(OPENING_LOGO_ENTRY.mArchive, OPENING_LOGO_ENTRY.mOffset);
    o.scratch = LoadPlane(ARC_GRAPHIC, 0);
    ReadPalette(OPENING_PALETTE_ENTRY, vlt::gaPalette);
    o.logo = std::make_unique<SpriteSet>(o.logoPlane.get(), 1, 0);
    o.logo->SetCell(0, 0, 0, OPENING_LOGO_WIDTH, OPENING_LOGO_HEIGHT);
    o.logo->SetHotSpot(OPENING_LOGO_WIDTH / 2, OPENING_LOGO_HEIGHT / 2);
    o.ripples = std::make_unique<OpeningRipples>();
    m_lpDraw->SetPalette(vlt::gaPalette);
    o.fadeIn = std::make_unique<CFade>(kFadeInTime, 0, 256);
    // Whatever the scenes before left in the drawing state, the opening draws only its own picture: the
    // logo unclipped and in place, on its palette's black.
    if (vlt::mRenderer) {
        vlt::mRenderer->SetClip(nullptr);
        vlt::mRenderer->SetOffset(0, 0);
    }
    m_lpDraw->SetFillColor(kBlack);
    // The screen outside the water window keeps this colour for the whole scene.
    m_lpDraw->Clear();
    o.timer = std::make_unique<CTimer>();
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(OPENING_SOUND);
    }
}

// The logo at the zoom, drawn into the scratch plane.
void DrawLogo(Opening& o, int32_t zoom) {
    o.scratch->SwapWithSecondary();
    m_lpDraw->Clear();
    o.logo->DrawScaledXY(0, kCentreX, kCentreY, zoom, zoom);
    o.scratch->SwapWithSecondary();
}

// The water window of the back surface, from the scratch plane. A surface that cannot be locked leaves the
// window as it was this frame (the lock has logged why); the next frame tries again.
void DrawWindow(Opening& o) {
    CSurface* back = m_lpDraw->GetSecondary();
    CSurface* scratch = o.scratch->GetSurface();
    PixelBuffer dst, src;
    if (SurfaceLock(back, &dst.bits, &dst.pitch, nullptr, DDLOCK_WRITEONLY) != 0) {
        return;
    }
    if (SurfaceLock(scratch, &src.bits, &src.pitch, nullptr, DDLOCK_READONLY) != 0) {
        SurfaceUnlock(back, nullptr);
        return;
    }
    dst.width = back->Width();
    dst.height = back->Height();
    src.width = scratch->Width();
    src.height = scratch->Height();
    o.ripples->Displace(src, dst);
    SurfaceUnlock(scratch, nullptr);
    SurfaceUnlock(back, nullptr);
}

void Frame() {
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (pad.IsPressed(PAD_QUIT) || (pad.IsHeld(PAD_ALT) && pad.IsHeld(PAD_F4))) {
        vlt::mFrame->Quit();
        return;
    }
    if (pad.IsPressed(PAD_F11) && (vlt::mSystemData.mUnlocks & UNLOCK_FREE_SHOT)) {
        SnapShot(nullptr, 0);
    }
    Opening& o = *gOpening;
    const uint32_t t = o.timer->Get();
    const uint32_t zoom = std::min<uint32_t>(t * 32768u / kZoomTime + kHalfScale, kFullScale);

    o.ripples->BuildProfile();
    DrawLogo(o, static_cast<int32_t>(zoom));
    // A failed lock only costs this frame's picture: the ripples, the fades and the way out go on, so the
    // opening always ends.
    DrawWindow(o);

    if (pad.IsPressed(PAD_B)) {
        o.ripples->Start();
    }
    if (!o.fadeOut) {
        const bool skip = pad.IsPressed(PAD_A) != 0;
        if (skip || t > kAutoEndTime) {
            o.ripples->Start();
            o.fadeOut = std::make_unique<CFade>(kFadeOutTime, o.fadeIn->GetValue(), 0);
            if (skip) {
                o.fadeOut->SetTimeScale(kSkipTimeScale);
                vlt::mTitleSkipIntro = true;
            }
        }
    }
    o.ripples->Grow();

    if (o.fadeIn->IsRunning()) {
        m_lpDraw->SetBrightness(o.fadeIn->GetValue());
    }
    if (o.fadeOut) {
        if (o.fadeOut->IsRunning()) {
            if (vlt::mTitleSkipIntro) {
                o.fadeOut->SetTimeScale(kSkipTimeScale);
            }
            m_lpDraw->SetBrightness(o.fadeOut->GetValue());
        } else {
            m_lpDraw->SetBrightness(0);
            vlt::mFrame->JumpScene(TitleScene);
        }
    }
}

} // namespace

int OpeningScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    case SCENE_RESUME:
        Enter();
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        Leave();
        break;
    case SCENE_FRAME:
        if (gOpening) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
