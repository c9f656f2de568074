/*
 * Runs the stage chooser as a menu screen: each Run draws the list, then either reads the pad or
 * waits out the blink that follows a decision. The state is a cursor over the pairs plus a column,
 * and StageOf turns the two into a stage id for drawing, moving and starting. A decision stores
 * the game kind and stage in the globals and creates mBlink; from then on input is ignored, and
 * nextscene reads the same pointer to tell a started game from a return to the title. The
 * constructor starts the music and the destructor stops it.
 */
#include "frontend/score_attack_scene.h"

#include <cstdio>

#include "frontend/ranking_scene.h"
#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/play_resets.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/fade.h"
#include "runtime/input_pad.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"

// The index is the place on screen, not the stage id: index 10 holds stages 26 and 27. A stage
// without an EX half repeats its id, as 28 does, so it can be reached in both columns.
const ScoreAttackPair gaScoreAttackPair[SCORE_ATTACK_PAIRS] = {
    {0, 1},   {2, 3},   {4, 5},   {6, 7},   {8, 9},   {10, 11}, {12, 13},
    {14, 15}, {16, 17}, {18, 19}, {26, 27}, {22, 23}, {33, 34}, {20, 21},
    {24, 25}, {28, 28}, {29, 29}, {30, 30}, {31, 31}, {32, 32}, {35, 36},
};

namespace {

// One in 16.16 fixed point, the unit of the sprite coordinates and scales here; Fx(320) is 320 *
// 65536.
constexpr int32_t kOne = 1 << 16;
constexpr int kRepeatPeriod = 15;
constexpr uint32_t kBlinkTime = 1000;
constexpr int kBlinkSteps = 11;
constexpr int kAllStages = 65;
constexpr int kDirections = PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN;

int32_t Fx(int v) {
    return v * kOne;
}

} // namespace

int32_t ScoreAttackScreen::StageOf(int pair, int column) {
    const ScoreAttackPair& p = gaScoreAttackPair[pair];
    return column == 0 ? p.mFirst : p.mEx;
}

ScoreAttackScreen::ScoreAttackScreen() {
    vlt::mSystemData.mMusicBits |= 1u << SCORE_ATTACK_MUSIC;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(SCORE_ATTACK_MUSIC);
        vlt::mSoundManager->PlayMusic();
    }
    // The first pair with a cleared first half; when only EX halves are cleared, the first of those.
    bool placed = false;
    for (int column = 0; column < 2 && !placed; ++column) {
        for (int i = 0; i < SCORE_ATTACK_PAIRS; ++i) {
            if (IsStageCleared(StageOf(i, column))) {
                mCursor = i;
                mColumn = column;
                placed = true;
                break;
            }
        }
    }
    // The division drops the fraction, so 64 of 65 stages show 98% and 100% needs all of them.
    std::snprintf(mCompletion, sizeof mCompletion, "%3d%%", CountClearedStages() * 100 / kAllStages);
}

ScoreAttackScreen::~ScoreAttackScreen() {
    mBlink.reset();
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
}

void ScoreAttackScreen::Draw(int blink) {
    const CCommonSprites* sprites = vlt::mCommonSprites;
    if (!sprites) {
        return;
    }
    sprites->DrawString(Fx(320), Fx(10), "SCORE ATTACK", 1, kOne, kOne, 0);
    if (const SpriteSet* banner = sprites->GetBannerSet()) {
        banner->Draw(0, Fx(190), Fx(50));
    }
    sprites->DrawDigits(Fx(375), Fx(50), mCompletion, 0, kOne, kOne, 0);
    const SpriteSet* captions = sprites->GetCaptionSet();
    for (int i = 0; i < SCORE_ATTACK_PAIRS; ++i) {
        const int32_t id = StageOf(i, mColumn);
        const StageRecord* record = GetStageRecord(id);
        // Uncleared stages leave a gap, so the other rows keep their places. During the blink the
        // chosen row is hidden on even fade values; the test of mBlink matters because blink is
        // also 0 when there is no fade.
        if (!record || !IsStageCleared(id) || (mBlink && i == mCursor && blink % 2 == 0)) {
            continue;
        }
        // Eleven rows to a column: pair 12 lands at x 350, y 172. The cursor below uses the same
        // split, 20 to the left and 16 further down.
        const int x = 60 + 290 * (i / 11), y = 140 + 32 * (i % 11);
        if (captions) {
            captions->Draw(record->mCharacter, Fx(x), Fx(y));
        }
        if (record->mEx == 1) {
            sprites->DrawString(Fx(x + 240), Fx(y), "EX", 0, kOne, kOne, 0);
        }
    }
    const int32_t table = StageOf(mCursor, mColumn);
    if (const char* name = GetRankingName(table, 0)) {
        sprites->DrawString(Fx(90), Fx(90), name, 0, kOne, kOne, 0);
    }
    if (const char* score = GetRankingScore(table, 0)) {
        char shown[17];
        BlankLeadingZeros(score, shown);
        sprites->DrawDigits(Fx(530), Fx(90), shown, 2, kOne, kOne, 0);
    }
    sprites->DrawFrameRow(Fx(20), Fx(120), 35, 1);
    sprites->DrawCursor(Fx(40 + 290 * (mCursor / 11)), Fx(156 + 32 * (mCursor % 11)));
}

bool ScoreAttackScreen::Step(int direction) {
    for (int k = 1; k < SCORE_ATTACK_PAIRS; ++k) {
        // Adding the pair count keeps the sum positive before the modulo: from pair 0 going up, k
        // = 1 gives 20. The loop stops short of a full turn, so the cursor stays put when no other
        // pair is cleared.
        const int i = (mCursor + direction * k + SCORE_ATTACK_PAIRS) % SCORE_ATTACK_PAIRS;
        if (IsStageCleared(StageOf(i, mColumn))) {
            mCursor = i;
            return true;
        }
    }
    return false;
}

void ScoreAttackScreen::Input() {
    const InputPad& pad = *vlt::mPad;
    // Resting at 1 rather than 0 keeps a fresh press from repeating at once. A held direction
    // reaches 0 on the 14th frame and then every 15th, and acts() fires on those frames as well as
    // on the press itself.
    mRepeat = pad.IsHeld(kDirections) ? (mRepeat + 1) % kRepeatPeriod : 1;
    const auto acts = [&](int button) {
        return pad.IsPressed(button) || (pad.IsHeld(button) && mRepeat == 0);
    };
    // Reached when nothing is cleared and the cursor keeps its default, or after moving left to a
    // first half that is not cleared.
    if (pad.IsPressed(PAD_A) && !IsStageCleared(StageOf(mCursor, mColumn))) {
        PlayMenuSound(MENU_SOUND_REFUSE); // only a cleared stage is played for score
        return;
    }
    if (pad.IsPressed(PAD_A)) {
        PlayMenuSound(MENU_SOUND_DECIDE);
        vlt::mGameKind = GK_SCORE_ATTACK;
        vlt::mStageId = StageOf(mCursor, mColumn);
        mBlink = std::make_unique<CFade>(kBlinkTime, 0, kBlinkSteps);
        return;
    }
    if (pad.IsPressed(PAD_B) && !vlt::mMenuFadeOut) {
        StartMenuFadeOut();
        return;
    }
    if (acts(PAD_UP)) {
        Step(-1);
        PlayMenuSound(MENU_SOUND_MOVE);
    }
    if (acts(PAD_DOWN)) {
        Step(1);
        PlayMenuSound(MENU_SOUND_MOVE);
    }
    if (pad.IsPressed(PAD_LEFT) && mColumn == 1) {
        mColumn = 0;
        PlayMenuSound(MENU_SOUND_MOVE);
    }
    if (pad.IsPressed(PAD_RIGHT) && mColumn == 0) {
        // Starts at k = 0 so the cursor stays on its own pair when that EX half is cleared, else
        // takes the next one down, wrapping round. With none cleared the column does not change.
        for (int k = 0; k < SCORE_ATTACK_PAIRS; ++k) {
            const int i = (mCursor + k) % SCORE_ATTACK_PAIRS;
            if (IsStageCleared(gaScoreAttackPair[i].mEx)) {
                mCursor = i;
                mColumn = 1;
                PlayMenuSound(MENU_SOUND_MOVE);
                break;
            }
        }
    }
}

void ScoreAttackScreen::Run() {
    const int blink = mBlink ? mBlink->GetValue() : 0;
    Draw(blink);
    if (mBlink) {
        // The test of mMenuFadeOut keeps a finished blink from starting the fade-out again on
        // later frames.
        if (!mBlink->IsRunning() && !vlt::mMenuFadeOut) {
            StartMenuFadeOut();
        }
        return;
    }
    if (vlt::mPad) {
        Input();
    }
}

SceneFunction ScoreAttackScreen::nextscene() {
    if (mBlink) {
        ResetForNewGame();
        return GameScene;
    }
    return TitleScene;
}

int ScoreAttackScene(int message) {
    if (message == SCENE_ENTER || message == SCENE_RESUME) {
        OpenMenu(EMM_SCORE_ATTACK);
    }
    return 0;
}
