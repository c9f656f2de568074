/*
 * Paints the play screen's numbers, icons and gauges from the shared vlt state and ticks the stage
 * timer. CHud::Draw works out one offset from the marker position and hands it to its helpers, so
 * the corner display moves as a block; the wide gauge and the mission counter keep fixed places.
 * CMarkerTag reads the same state to label the marker and ends itself after a time. Both draw
 * through DrawCell, which takes whole pixels and skips a sprite set that is not there.
 */
#include "play/hud.h"

#include <cstdio>
#include <cstdlib>

#include "platform/timer.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/common_sprites.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"

namespace {

// The shift runs on the unsigned value because left-shifting a negative signed number is undefined
// before C++20.
constexpr int32_t Fx(int32_t pixels) {
    return static_cast<int32_t>(static_cast<uint32_t>(pixels) << 16);
}

// Common sprite slots and cells of the display.
constexpr int kScoreSlot = 17;
constexpr int kGlyphSlot = 4;
constexpr int kStockSlot = 6;
constexpr int kBombCell = 6;
constexpr int kGaugeLabelSlot = 20;
constexpr int kGaugeSlot = 21;
constexpr int kChainLabelCell = 12;
constexpr int kChainSlashCell = 13;
constexpr int kSlashCell = 11;
constexpr int kPointCell = 14;
constexpr int kTagFrameSlot = 47; // + corner
constexpr int kTagBodySlot = 51;
constexpr int kTagLabelSlot = 52;
constexpr int kTagDigitSlot = 53;

// Null while there are no common sprites, so callers must test the result.
SpriteSet* Slot(int slot) {
    return vlt::mCommonSprites ? vlt::mCommonSprites->GetSet(slot) : nullptr;
}

void DrawCell(int slot, int cell, int32_t x, int32_t y) {
    if (SpriteSet* set = Slot(slot)) {
        set->Draw(cell, Fx(x), Fx(y));
    }
}

// The digits of value from the lowest, the lowest at x and each next one step px further left: at least
// one and at most maxDigits, stopping when the rest is 0.
void DrawDigitsLeftward(int slot, int cellBase, int32_t value, int32_t x, int32_t y, int32_t step,
                        int maxDigits) {
    // A negative value is shown as 0, and the do-while still draws that one digit; with maxDigits
    // 6, 1234567 shows as 234567.
    uint32_t v = value < 0 ? 0u : static_cast<uint32_t>(value);
    int n = 0;
    do {
        DrawCell(slot, cellBase + static_cast<int>(v % 10), x, y);
        v /= 10;
        x -= step;
        ++n;
    } while (v != 0 && n < maxDigits);
}

// A bar of the gauge: the cell's first `width` pixels, drawn where the cell would be drawn.
void DrawBar(int cell, int32_t width, int32_t x, int32_t y) {
    SpriteSet* set = Slot(kGaugeSlot);
    if (!set || !vlt::mRenderer || width <= 0 || cell >= set->Count()) {
        return;
    }
    const RECT& full = set->Cell(cell);
    const RECT src{full.left, full.top, full.left + width, full.bottom};
    // Blt bypasses SpriteSet::Draw, so the offset of the set's draw rectangle is added here;
    // without it the bar would shift against a cell drawn at the same place.
    vlt::mRenderer->Blt(set->Plane(), Fx(x + set->DrawRect().left), Fx(y + set->DrawRect().top), src);
}

} // namespace

std::string FormatFrameSeconds(int32_t frames) {
    // Widened first, so that the lowest int32_t has an absolute value too. f * 100 leaves 0, 2 or
    // 4 when divided by 6, so adding 3 rounds correctly: 100 frames give 10003 / 6 = 1667, shown
    // as 1.667.
    const int64_t f = std::llabs(static_cast<int64_t>(frames));
    const int64_t thousandths = (f * 100 + 3) / 6; // f / 60 s to the nearest thousandth (never a tie)
    char text[32];
    // The sign is printed apart because the whole part of a small negative value is 0 and would
    // lose it: -30 gives -0.500.
    std::snprintf(text, sizeof text, "%s%lld.%03lld", frames < 0 ? "-" : "",
                  static_cast<long long>(thousandths / 1000), static_cast<long long>(thousandths % 1000));
    return text;
}

// ---- CHud ----------------------------------------------------------------------------------------------

CHud::CHud() {
    // Both values are read once here; a later change of the option or the mission does not reach
    // this object.
    mShowFps = static_cast<int32_t>(CFG_FPS_CPU.Get(vlt::mSystemData.mSettings));
    mTargetKind = vlt::mMission.GetTargetKind();
}

bool CHud::Update() {
    TickStageTimer();
    return true;
}

void CHud::Offset(int32_t markerX, int32_t markerY, uint32_t settings, int32_t& ox, int32_t& oy) {
    const bool floating = CFG_STATUS.Get(settings) == 0;
    // Both limits are inclusive: a marker at (300, 200) can move the display, one at (301, 200)
    // leaves it in the corner.
    const bool inCorner = markerX <= HUD_FLOAT_REGION_X && markerY <= HUD_FLOAT_REGION_Y;
    ox = floating && inCorner ? HUD_FLOAT_X : 0;
    oy = floating && inCorner ? HUD_FLOAT_Y : 0;
}

std::string CHud::MissionCounterText(int32_t kind) {
    char text[40];
    switch (kind) {
    case MT_GRAZE: {
        const char* s = vlt::mGrazeCount.ToString();
        while (*s == ' ') {
            ++s;
        }
        return s;
    }
    case MT_FIELD_RATE:
        // The rate is in tenths of a percent: 753 gives 75.3%.
        std::snprintf(text, sizeof text, "%d.%d%%", vlt::mFieldRate / 10, vlt::mFieldRate % 10);
        return text;
    case MT_CHIPS:
        std::snprintf(text, sizeof text, "%d", vlt::mChipsTaken);
        return text;
    case MT_CAPTURES:
        std::snprintf(text, sizeof text, "%d/%d", vlt::mCaptureCount, vlt::mMission.mTargetValue);
        return text;
    case MT_MAX_CHAIN:
        std::snprintf(text, sizeof text, "%d", vlt::mMaxChain);
        return text;
    default:
        return {};
    }
}

void CHud::DrawScore(int32_t ox, int32_t oy) const {
    const char* text = vlt::mScore.ToString();
    for (int i = 0; i < DecimalNumber::kDigits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            continue;
        }
        // Characters 0 to 3 use cells 30 to 39, the next four 20 to 29: a 7 at i = 5 is cell 27,
        // drawn at ox + 42. Skipped characters keep their column.
        const int base = 30 - 10 * (i / 4); // the groups of four in their own colours
        DrawCell(kScoreSlot, base + (text[i] - '0'), ox + 2 + 8 * i, oy + 2);
    }
}

void CHud::DrawStockAndBombs(int32_t ox, int32_t oy) const {
    for (int32_t i = 0; i < vlt::mStock; ++i) {
        // mAnimFrame runs 0..47, so this picks cells 0..5 for eight frames each and stays clear of
        // the bomb's cell 6.
        DrawCell(kStockSlot, mAnimFrame / 8, ox + 10 + 16 * i, oy + 28);
    }
    for (int32_t i = 0; i < vlt::mBombs; ++i) {
        DrawCell(kStockSlot, kBombCell, ox + 10 + 16 * i, oy + 44);
    }
}

void CHud::DrawTime(int32_t ox, int32_t oy) const {
    int32_t v = vlt::mTimeSeconds;
    int32_t x = ox + 164;
    // A time of 0 draws nothing; 95 puts 5 at ox + 164 and 9 at ox + 148.
    for (int n = 0; v > 0 && n < 3; ++n) {
        DrawCell(3, FONT_LARGE_DIGIT_CELL + v % 10, x, oy + 14);
        v /= 10;
        x -= 16;
    }
}

void CHud::DrawChain(int32_t ox, int32_t oy) const {
    const int32_t y = oy + 56;
    DrawCell(kGlyphSlot, kChainLabelCell, ox + 2, y);
    // Both numbers are anchored at their lowest digit and grow leftward, so the slash between them
    // can stay put.
    DrawDigitsLeftward(kGlyphSlot, 0, vlt::mMaxChain, ox + 54, y, 6, 6);
    DrawCell(kGlyphSlot, kChainSlashCell, ox + 66, y);
    DrawDigitsLeftward(kGlyphSlot, 0, vlt::mChain, ox + 126, y, 6, 6);
}

void CHud::DrawGauge(int32_t ox, int32_t oy, uint32_t settings) const {
    const int32_t rate = vlt::mSilhouetteRate;
    if (CFG_RATE_GAUGE.Get(settings) == 0) {
        DrawCell(kGaugeLabelSlot, 0, ox, oy + 80);
        DrawCell(kGaugeSlot, 1, ox + 40, oy + 80);
        // Dividing first makes the bar grow in steps of three pixels: a rate of 60 gives 2 * 3 =
        // 6, and one below 25 gives width 0, which DrawBar skips.
        DrawBar(0, 3 * (rate / 25), ox + 40, oy + 80);
    } else {
        DrawCell(kGaugeLabelSlot, 0, 180, 470);
        DrawBar(3, 240, 220, 470);
        // Doubling before the division gives finer steps: a rate of 60 makes 12 pixels, and 1000
        // makes 240, the length of the bar beneath.
        DrawBar(2, 3 * (2 * rate / 25), 220, 470);
    }
}

void CHud::DrawStatusLine(int32_t ox, int32_t oy) const {
    if (!m_lpFPSTimer) {
        return;
    }
    const int32_t y = oy + 84;
    // A number in tenths: the lowest digit, the point, then the rest leftward; at most four digits.
    auto tenths = [&](int32_t value, int32_t x) {
        uint32_t v = value < 0 ? 0u : static_cast<uint32_t>(value);
        // 598 puts 8 at x, the point at x - 3, 9 at x - 9 and 5 at x - 15.
        for (int n = 0; n < 4; ++n) {
            DrawCell(kGlyphSlot, static_cast<int>(v % 10), x, y);
            v /= 10;
            if (n == 0) {
                x -= 3;
                DrawCell(kGlyphSlot, kPointCell, x, y);
            }
            x -= 6;
            if (v == 0) {
                break;
            }
        }
    };
    tenths(m_lpFPSTimer->GetFPS(), ox + 54);
    DrawCell(kGlyphSlot, kSlashCell, ox + 104, y);
    tenths(m_lpFPSTimer->GetIdlePercent(), ox + 98);
}

void CHud::Draw() {
    const SpriteBudgetPause always(vlt::mRenderer); // a crowded frame still shows the HUD
    const uint32_t settings = vlt::mSystemData.mSettings;
    int32_t ox = 0;
    int32_t oy = 0;
    Offset(vlt::mMarkerX, vlt::mMarkerY, settings, ox, oy);

    DrawScore(ox, oy);
    mAnimFrame = (mAnimFrame + 1) % 48;
    DrawStockAndBombs(ox, oy);
    DrawTime(ox, oy);
    DrawChain(ox, oy);
    DrawGauge(ox, oy, settings);
    if (mShowFps) {
        DrawStatusLine(ox, oy);
    }
    if (mTargetKind >= MT_GRAZE && mTargetKind <= MT_MAX_CHAIN && vlt::mCommonSprites) {
        const std::string text = MissionCounterText(mTargetKind);
        vlt::mCommonSprites->DrawString(Fx(320), Fx(40), text.c_str(), 4, 0x10000, 0x10000, 0);
    }
}

// ---- CMarkerTag ----------------------------------------------------------------------------------------

bool CMarkerTag::Update() {
    // Tested before the ageing, so 180 updates pass and the next one ends the tag. During a stage
    // clear the age runs on without ending it.
    if (!vlt::mStageClear && mAge == MARKER_TAG_FRAMES) {
        return false;
    }
    mAge += 1;
    return true;
}

int32_t CMarkerTag::Corner(int32_t markerX, int32_t markerY) {
    // The tag goes left of a marker near the right edge and below one near the top: (600, 100)
    // gives 1, (600, 10) gives 3.
    if (markerX >= 538) {
        return markerY >= 23 ? 1 : 3;
    }
    return markerY < 23 ? 2 : 0;
}

std::string CMarkerTag::NumberText() {
    if (vlt::mStageClear && vlt::mTimeFrames > 0) {
        return FormatFrameSeconds(vlt::mTimeFrames);
    }
    if (vlt::mInvincibleTime < 1) {
        return ";:;;;";
    }
    return FormatFrameSeconds(vlt::mInvincibleTime);
}

void CMarkerTag::Draw() {
    static constexpr int32_t kDx[4] = {22, -103, 22, -103};
    static constexpr int32_t kDy[4] = {-54, -54, -13, -13};
    const int32_t mx = vlt::mMarkerX;
    const int32_t my = vlt::mMarkerY;
    const int32_t c = Corner(mx, my);
    const int32_t x = mx + kDx[c];
    const int32_t y = my + kDy[c];

    // Slots 47 to 50 hold one frame per corner, drawn at the marker itself; the other cells hang
    // on the offset position.
    DrawCell(kTagFrameSlot + c, 0, mx, my);
    DrawCell(kTagBodySlot, 0, x, y);
    DrawCell(kTagLabelSlot, vlt::mStageClear ? 1 : 0, x + 54, y);
    DrawCell(kTagLabelSlot, vlt::mShield ? 2 : 3, x + 54, y + 8);
    DrawCell(kTagDigitSlot, vlt::mSpeedLevel + 1, x + 54, y + 24);

    std::string text = NumberText();
    if (const size_t point = text.find('.'); point != std::string::npos) {
        // ':' follows '9' in ASCII, so the point becomes cell 10 by the same subtraction as the
        // digits; a minus sign gives -3 and is skipped, though it keeps its column.
        text[point] = ':';
    }
    for (size_t i = 0; i < text.size() && i < 10; ++i) {
        const int cell = text[i] - '0';
        if (cell >= 0 && cell <= 11) {
            DrawCell(kTagDigitSlot, cell, x + 54 + 5 * static_cast<int32_t>(i), y + 16);
        }
    }
}
