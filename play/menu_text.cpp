/*
 * Draws menu words through the common sprites, scaling the chosen item by a sine pulse, or
 * blinking it at a fixed scale after the decision.
 */
#include "play/menu_text.h"

#include "runtime/common_sprites.h"
#include "runtime/trig.h"

namespace {
constexpr int kAlignCentre = 4;
} // namespace

int32_t MenuPulseScale(int32_t frame) {
    // The mask wraps the angle at 4096, so a swing lasts 51.2 frames; frame 38 gives 3040.
    const int angle = static_cast<int>((static_cast<uint32_t>(frame) * 80u) & 0xFFF);
    return MENU_CHOSEN_SCALE + SinFx(angle) / 4;
}

void DrawMenuText(int x, int y, const char* text, int32_t scale) {
    if (!vlt::mCommonSprites) {
        return;
    }
    vlt::mCommonSprites->DrawString(x * MENU_ONE, y * MENU_ONE, text, kAlignCentre, scale, scale, 0);
}

void DrawMenuItem(int x, int y, const char* text, bool chosen, bool decided, int32_t frame) {
    if (!chosen) {
        DrawMenuText(x, y, text);
    } else if (!decided) {
        DrawMenuText(x, y, text, MenuPulseScale(frame));
    } else if ((frame & 3) < 2) {
        DrawMenuText(x, y, text, MENU_CHOSEN_SCALE);
    }
}
