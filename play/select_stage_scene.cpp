/*
 * Runs the screen where the player picks the next stage from a list of rows. Entering it files the
 * rate of the stage just played, then JudgeSelectRates either sends the game to an ending or
 * places the cursor on an unplayed row. Each frame then steers, draws and steps through three
 * fades in turn: fade-in, decision blink and fade-out, after which GameScene is started.
 * vlt::mRouteNode carries the chosen row out and is read again on the next entry, while the rates
 * live in globals because gSelect is dropped whenever the scene is left.
 */
#include "play/select_stage_scene.h"

#include <cstdio>
#include <memory>

#include "frontend/ending_scenes.h"
#include "platform/direct_draw.h"
#include "play/field_map.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/scene_input.h"
#include "play/stage_table.h"
#include "runtime/fade.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/sound_manager.h"

// Indexed by row, giving the index into gaStageTable: row 3 is stage 6. The last row, stage 20,
// opens only once the first six are complete.
const int32_t gaSelectStageList[SELECT_STAGE_COUNT] = {0, 4, 10, 6, 18, 14, 20};

namespace vlt {
RouteRate gaSelectRates[SELECT_STAGE_COUNT] = {};
int32_t mSelectCursor = 0;
uint8_t mSelectComplete = 0;
} // namespace vlt

namespace {
constexpr int kRows = SELECT_STAGE_COUNT - 1; // the rows open from the start
constexpr int kLastRow = SELECT_STAGE_COUNT - 1;
} // namespace

// A first rate of 0 marks a row as unplayed. With six first rates set but one second rate 0, the
// last row stays closed and the bad ending follows. With all twelve set, complete becomes 1 and
// the last row must be played too; its second rate then decides between the endings.
SelectOutcome JudgeSelectRates(const RouteRate* rates, uint8_t& complete, int32_t& cursor) {
    bool both = true, firsts = true, seconds = true;
    for (int i = 0; i < kRows; ++i) {
        both = both && rates[i].mFirst != 0 && rates[i].mSecond != 0;
        firsts = firsts && rates[i].mFirst != 0;
        seconds = seconds && rates[i].mSecond != 0;
    }
    complete = both ? 1 : 0;
    if (firsts && (!complete || rates[kLastRow].mFirst != 0)) {
        const bool all = seconds && (!complete || rates[kLastRow].mSecond != 0);
        return all ? SelectOutcome::TrueEnding : SelectOutcome::BadEnding;
    }
    // When the last row has just opened, it is the only one with a first rate of 0, so the cursor
    // lands on row 6.
    for (int i = 0; i < SELECT_STAGE_COUNT; ++i) {
        if (rates[i].mFirst == 0) {
            cursor = i;
            break;
        }
    }
    return SelectOutcome::Choose;
}

int32_t MoveSelectCursor(int32_t cursor, int direction, const RouteRate* rates) {
    for (int tries = 0; tries < kRows; ++tries) {
        // Going back adds 5 modulo 6, which avoids a negative remainder: row 0 leads to row 5.
        // Played rows are skipped, and if no other row is unplayed the six tries end where they
        // began.
        cursor = (cursor + (direction < 0 ? kRows - 1 : 1)) % kRows;
        if (rates[cursor].mFirst == 0) {
            break;
        }
    }
    return cursor;
}

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr uint32_t kFadeInTime = 1500;
constexpr uint32_t kDecisionTime = 1000;
constexpr int kDecisionBlinks = 11;
constexpr uint32_t kFadeOutTime = 500;
constexpr int kHurry = 0x50000; // A held runs a fade five times as fast
constexpr int kRepeat = 15;
constexpr int kMoveSound = 52;
constexpr int kDecideSound = 53;
constexpr int kRowTop = 136;
constexpr int kRowPitch = 50;
constexpr int kPlayedMarkSlot = 19;
constexpr int kAlignCentre = 4;
constexpr int kAlignMiddleLeft = 3;

struct Select {
    std::unique_ptr<CFade> fadeIn;
    std::unique_ptr<CFade> decision;
    std::unique_ptr<CFade> fadeOut;
    CPulse pulse;
    int repeat = 1;
};

std::unique_ptr<Select> gSelect;

void Enter() {
    gSelect.reset();
    // A node outside 0..6 means that no stage was chosen here before, so the rates start afresh.
    // Otherwise it is the row whose stage has just been played.
    if (vlt::mRouteNode < 0 || vlt::mRouteNode >= SELECT_STAGE_COUNT) {
        vlt::mRouteNode = -1;
        BeginBetweenStagesGame(vlt::gaSelectRates, SELECT_STAGE_COUNT);
    } else {
        vlt::gaSelectRates[vlt::mRouteNode] = RateOfStage(vlt::mLastStageDone, vlt::mSilhouetteRate);
    }
    gSelect = std::make_unique<Select>();
    gSelect->fadeIn = std::make_unique<CFade>(kFadeInTime, 0, 256);
    ReadPalette(SELECT_STAGE_PALETTE_ENTRY, vlt::gaBasePalette);
    // The palette starts at brightness 0, the value from which the fade-in rises.
    SetPaletteBrightness(0, 0, 256);
    m_lpDraw->SetPalette(vlt::gaPalette);
    m_lpDraw->SetBrightness(256);
    m_lpDraw->Clear();
    switch (JudgeSelectRates(vlt::gaSelectRates, vlt::mSelectComplete, vlt::mSelectCursor)) {
    case SelectOutcome::TrueEnding:
        vlt::mFrame->JumpScene(TrueEndingScene);
        break;
    case SelectOutcome::BadEnding:
        vlt::mFrame->JumpScene(BadEndingScene);
        break;
    case SelectOutcome::Choose:
        break;
    }
}

void PlaySound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

void Steer(Select& s, InputPad& pad) {
    // The counter starts at 1, so a held direction first repeats on its 14th frame and then every
    // 15 frames. Letting go sets it back to 1.
    s.repeat = pad.IsHeld(PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT) ? (s.repeat + 1) % kRepeat : 1;
    auto acts = [&](int bit) { return pad.IsPressed(bit) || (pad.IsHeld(bit) && s.repeat == 0); };
    const bool up = acts(PAD_UP), down = acts(PAD_DOWN);
    // Once the list is complete the cursor is fixed on the last row, which MoveSelectCursor could
    // not handle as it wraps over six rows only. With both directions given, up wins.
    if ((up || down) && !vlt::mSelectComplete) {
        vlt::mSelectCursor = MoveSelectCursor(vlt::mSelectCursor, up ? -1 : 1, vlt::gaSelectRates);
        PlaySound(kMoveSound);
        s.pulse.Reset();
    }
    if (pad.IsPressed(PAD_A) && !s.decision) {
        PlaySound(kDecideSound);
        s.decision = std::make_unique<CFade>(kDecisionTime, 0, kDecisionBlinks);
    }
}

void DrawRows(Select& s, int decisionValue) {
    CCommonSprites& sprites = *vlt::mCommonSprites;
    sprites.DrawString(320 * kOne, 70 * kOne, "SELECT STAGE", kAlignCentre, kOne, kOne, 0);
    sprites.DrawCursor(200 * kOne, (kRowTop + kRowPitch * vlt::mSelectCursor) * kOne);
    SpriteSet* captions = sprites.GetCaptionSet();
    SpriteSet* played = sprites.GetSet(kPlayedMarkSlot);
    const int32_t p = s.pulse.Step();
    const int rows = vlt::mSelectComplete ? SELECT_STAGE_COUNT : kRows;
    for (int i = 0; i < rows; ++i) {
        const int y = kRowTop + kRowPitch * i;
        const int character = gaStageTable[gaSelectStageList[i]].mCharacter;
        if (i == vlt::mSelectCursor) {
            if (!s.decision) {
                // The caption is scaled about the point (290, y): at p = 1.0 the corner is (240, y
                // - 16), the same place as the unscaled captions.
                captions->DrawScaled(character, 290 * kOne - 50 * p, y * kOne - 16 * p, p);
            } else if (decisionValue & 1) {
                captions->Draw(character, 240 * kOne, (y - 16) * kOne);
            }
            // The row under the cursor needs no mark or rate, because the cursor rests only on
            // unplayed rows.
            continue;
        }
        captions->Draw(character, 240 * kOne, (y - 16) * kOne);
        if (vlt::gaSelectRates[i].mFirst != 0) {
            played->Draw(0, 300 * kOne, y * kOne);
            char text[16];
            std::snprintf(text, sizeof text, "%3d%%", vlt::gaSelectRates[i].mFirst);
            sprites.DrawString(320 * kOne, y * kOne, text, kAlignMiddleLeft, kOne, kOne, 0);
        }
    }
}

void Light(int k) {
    SetPaletteBrightness(k, 0, 256);
    m_lpDraw->SetPalette(vlt::gaPalette);
}

void Frame() {
    if (!ReadBetweenStagesInput()) {
        return;
    }
    Select& s = *gSelect;
    InputPad& pad = *vlt::mPad;
    // The live copy of A still speaks while the fades mute the pad.
    const bool hurry = pad.IsHeld(PAD_A2) != 0;
    const bool skip = pad.IsPressed(PAD_A2) != 0;
    // This must come before Steer, so that neither a move nor a second decision gets through
    // during a fade. The A2 states were read above for the same reason.
    if (s.fadeIn || s.decision || s.fadeOut) {
        pad.SetLowByte(0);
    }
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawBackdrop();
    }
    Steer(s, pad);
    const int decisionValue = s.decision ? s.decision->GetValue() : 0;
    if (vlt::mCommonSprites) {
        DrawRows(s, decisionValue);
    }

    if (s.fadeIn) {
        if (hurry) {
            s.fadeIn->SetTimeScale(kHurry);
        }
        const int k = s.fadeIn->GetValue();
        // A new press of A ends the fade-in at once, and the palette is then set to full
        // brightness whatever value the fade had reached.
        if (skip || !s.fadeIn->IsRunning()) {
            s.fadeIn.reset();
            Light(256);
        } else {
            Light(k);
        }
    }
    // The decision object is kept after it has run out: it holds the pad muted and the chosen row
    // out of its pulse, while the test of fadeOut stops a second fade-out from being made. The
    // blink itself is not shortened by A.
    if (s.decision && !s.decision->IsRunning() && !s.fadeOut) {
        s.fadeOut = std::make_unique<CFade>(kFadeOutTime, 256, 0);
        return;
    }
    if (s.fadeOut) {
        if (hurry) {
            s.fadeOut->SetTimeScale(kHurry);
        }
        Light(s.fadeOut->GetValue());
        if (!s.fadeOut->IsRunning() || skip) {
            m_lpDraw->Clear();
            // The row goes into mRouteNode, where Enter uses it to file the rate, and the stage
            // behind that row into mStageId. Both are set before the jump.
            vlt::mRouteNode = vlt::mSelectCursor;
            vlt::mStageId = gaSelectStageList[vlt::mSelectCursor];
            vlt::mFrame->JumpScene(GameScene);
        }
    }
}

} // namespace

int SelectStageScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    // Resuming runs the whole entry again, since suspending has freed gSelect.
    case SCENE_RESUME:
        Enter();
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        gSelect.reset();
        break;
    case SCENE_FRAME:
        if (gSelect) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
