/*
 * Runs the bomb's timeline from one frame counter: Update sets the bullet-erase state, draws the
 * two sprites, starts the sounds and lets FlashPalette recolour the working palette. Without a
 * sprite set only the drawing is skipped.
 */
#include "play/bomb_shock.h"

#include "platform/direct_draw.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "runtime/palette.h"
#include "runtime/sprite_set.h"

namespace vlt {
int32_t mEraseState = ERASE_OFF;
} // namespace vlt

namespace {

constexpr int SLOT_SHOCK = 18;
constexpr int CELL_RING = 0;
constexpr int CELL_CORE = 1;
constexpr int SOUND_BOMB = 5;
constexpr int SOUND_SHOCK = 15;

// Sets red, green and blue of the working palette's entries from..to-1 from the base palette's through f.
template <typename Colour> void MapPalette(int from, int to, Colour f) {
    for (int j = from; j < to; ++j) {
        const PALETTEENTRY& base = vlt::gaBasePalette[j];
        PALETTEENTRY& out = vlt::gaPalette[j];
        out.peRed = f(base.peRed);
        out.peGreen = f(base.peGreen);
        out.peBlue = f(base.peBlue);
    }
}

} // namespace

CBombShock::CBombShock() : mX(vlt::mMarkerX * 0x10000), mY(vlt::mMarkerY * 0x10000) {}

bool CBombShock::Update() {
    const int32_t f = mFrame;
    // Frames 0 to 59 return true; the call after them publishes ERASE_OVER and ends the task.
    if (f >= SHOCK_FRAMES) {
        vlt::mEraseState = ERASE_OVER;
        return false;
    }
    vlt::mEraseState = f == 0 ? ERASE_FIRED : ERASE_RUNNING;
    const SpriteSet* set = CommonSlot(SLOT_SHOCK);
    if (set && f < 20) {
        set->DrawScaled(CELL_CORE, mX, mY, f * 30720);
    }
    if (f == 0) {
        PlayEffectSound(SOUND_BOMB);
    } else if (f == 11) {
        PlayEffectSound(SOUND_SHOCK);
    }
    if (set && f > 10 && f < 40) {
        // Starts at 11 * 2048 = 22528 on frame 11 and grows by that much each frame.
        set->DrawScaled(CELL_RING, mX, mY, (11 * f - 110) * 2048);
    }
    // Must come before the increment, since it reads the same mFrame as the drawing above.
    FlashPalette();
    ++mFrame;
    return true;
}

void CBombShock::FlashPalette() const {
    const int32_t f = mFrame;
    if (f > 30 && f < 50) {
        // k grows from 12 to 242, fading from near white back to the base colour: a component of 0
        // becomes 242 on frame 31 and 12 on frame 49.
        const int32_t k = (f - 30) * 255 / 20;
        MapPalette(SHOCK_FLASH_FIRST, SHOCK_FLASH_END,
                   [k](uint8_t c) { return static_cast<uint8_t>(((c - 255) * k + 65025) >> 8); });
    } else if (f > 50) {
        // b falls from 243 on frame 51 to 141 on frame 59, where a component of 200 becomes 110.
        // Working from the base palette keeps the dimming from compounding.
        const int32_t b = 255 - (f - 50) * 127 / 10;
        MapPalette(SHOCK_FLASH_FIRST, SHOCK_DIM_END,
                   [b](uint8_t c) { return static_cast<uint8_t>(c * b >> 8); });
    } else {
        return;
    }
    if (m_lpDraw) {
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}
