/*
 * Shows the score tables and takes the player's name for a score that has earned a place.
 * EnterRankingScene picks the screen by testing the score against its table; EnterRanking stores
 * the name and then requests Ranking, which leaves by a fade or goes on to the replay save. The
 * game kind decides the table, the keys that work and the scene that follows. Both screens read
 * vlt::mStageId as the table number, so it has to be set before they are built.
 */
#include "frontend/ranking_scene.h"

#include <cstdio>
#include <cstring>

#include "frontend/opening_scene.h"
#include "frontend/title_scene.h"
#include "platform/error_log.h"
#include "play/game_state.h"
#include "play/score.h"
#include "runtime/common_sprites.h"
#include "runtime/input_pad.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"

namespace {

constexpr int32_t kOne = 1 << 16;

// Place numbers and scores in the large digits, names in the font.
void DrawDigits(int x, int y, const char* text, int align) {
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawDigits(x * kOne, y * kOne, text, align, kOne, kOne, 0);
    }
}

void DrawText(int x, int y, const char* text, int align) {
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(x * kOne, y * kOne, text, align, kOne, kOne, 0);
    }
}

// Without a blink, or once it has ended, the text stays visible; while it runs, only odd values
// show it.
bool BlinkShows(CFade* blink) {
    return !blink || !blink->IsRunning() || (blink->GetValue() & 1) != 0;
}

} // namespace

// Exactly 16 characters are read and 17 written, so out needs room for the terminator. Blanking
// stops at the first other character: thirteen zeros followed by 120 become thirteen spaces and
// 120, and the zero inside the number survives.
void BlankLeadingZeros(const char* score, char* out) {
    std::memcpy(out, score, 16);
    out[16] = '\0';
    for (int i = 0; i < 16 && (out[i] == '0' || out[i] == ' '); ++i) {
        out[i] = ' ';
    }
}

// ---- Ranking ----

Ranking::Ranking() {
    switch (vlt::mGameKind) {
    case GK_NORMAL:
    case GK_BROWSE:
        m_table = -1;
        break;
    case GK_SCORE_ATTACK:
        m_table = vlt::mStageId;
        break;
    default: {
        // The last number drawn, 37, stands for the main table -1; lower ones are stage tables as
        // they are.
        const int drawn = static_cast<int>(Random2(RANKING_SHOWN_TABLES));
        m_table = drawn == RANKING_SHOWN_TABLES - 1 ? -1 : drawn;
        break;
    }
    }
    // Only the attract demo gets a time limit; elsewhere the null pointer means that the table
    // waits for the player.
    if (vlt::mGameKind == GK_ATTRACT) {
        m_attractTimeout = std::make_unique<CFade>(RANKING_ATTRACT_TIME, 0, 1);
    }
}

void Ranking::Run() {
    DrawMenuTitle("SCORE RANKING");
    DrawTableCaption(m_table);
    for (int i = 0; i < RANKING_PLACES; ++i) {
        const int y = 108 + 36 * i;
        char place[8];
        std::snprintf(place, sizeof place, "%2d", i + 1);
        DrawDigits(80, y, place, 0);
        if (const char* name = GetRankingName(m_table, i)) {
            DrawText(144, y, name, 0);
        }
        if (const char* score = GetRankingScore(m_table, i)) {
            char shown[17];
            BlankLeadingZeros(score, shown);
            DrawDigits(560, y, shown, 2);
        }
    }

    const InputPad& pad = *vlt::mPad;
    // After a score attack A leads to the replay save screen instead of fading out, which is why
    // nextscene has no case for that kind.
    if (pad.IsPressed(PAD_A) && vlt::mGameKind == GK_SCORE_ATTACK) {
        RequestMenuScreen(EMM_REPLAY_SAVE, true, 1000);
        return;
    }
    if (pad.IsPressed(PAD_A)) {
        // Run keeps reading input during a fade, so A counts as the player's choice only if it
        // started the fade. Pressing it after the timeout has begun one does not change the
        // destination.
        if (!vlt::mMenuFadeOut) {
            m_leftByPlayer = true;
        }
        StartMenuFadeOut();
    } else if (m_attractTimeout && !vlt::mMenuFadeOut) {
        m_attractTimeout->GetValue();
        if (!m_attractTimeout->IsRunning()) {
            StartMenuFadeOut();
        }
    }
    if (vlt::mGameKind == GK_BROWSE && MenuRepeat(m_repeat, PAD_LEFT | PAD_RIGHT)) {
        // The tables form a ring: left from -1 goes to 36, and right from 36 goes back to -1.
        if (pad.IsHeld(PAD_LEFT)) {
            m_table = m_table == -1 ? RANKING_LAST_STAGE_TABLE : m_table - 1;
        } else {
            m_table = m_table == RANKING_LAST_STAGE_TABLE ? -1 : m_table + 1;
        }
        PlayMenuSound(MENU_SOUND_MOVE);
    }
}

SceneFunction Ranking::nextscene() {
    switch (vlt::mGameKind) {
    case GK_BROWSE:
        return TitleScene;
    case GK_ATTRACT:
        // A takes the player to the title; an expired table carries the demo on to the opening.
        return m_leftByPlayer ? TitleScene : OpeningScene;
    case GK_NORMAL:
        return OpeningScene;
    default:
        break;
    }
    CErrorLog::Out("状態遷移エラー Ranking");
    return OpeningScene;
}

// ---- EnterRanking ----

EnterRanking::EnterRanking() {
    // A wrong game kind, like a place of 0 below, is only logged and the screen still opens.
    if (vlt::mGameKind != GK_NORMAL && vlt::mGameKind != GK_SCORE_ATTACK) {
        CErrorLog::Out("EnterRankingの状態遷移エラー");
    }
    vlt::mSystemData.mMusicBits |= 1u << RANKING_MUSIC;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(RANKING_MUSIC);
        vlt::mSoundManager->PlayMusic();
    }
    m_place = FindRankPlace(vlt::mStageId, vlt::mScore);
    if (m_place == 0) {
        CErrorLog::Out("ランクインしてないのにEnterRanking");
    }
    // The grid starts with the remembered name. While m_fresh is set that name counts as a whole:
    // the first character typed replaces it, and B removes it at once.
    m_grid.SetName(GetLastName());
    std::snprintf(m_placeText, sizeof m_placeText, "%2d", m_place);
    std::snprintf(m_scoreText, sizeof m_scoreText, "%s", vlt::mScore.ToString());
    m_fresh = true;
    m_table = vlt::mGameKind == GK_NORMAL ? -1 : vlt::mStageId;
}

void EnterRanking::Draw() {
    DrawMenuTitle("ENTER YOUR NAME");
    DrawTableCaption(m_table);
    DrawDigits(80, 160, m_placeText, 3);
    DrawDigits(560, 160, m_scoreText, 5);
    if (BlinkShows(m_blink.get())) {
        DrawText(144, 160, m_grid.Name(), 3);
    }
    m_grid.Draw();
}

void EnterRanking::Run() {
    Draw();
    // An existing blink means the name is already stored. All input is ignored until it ends, so
    // the score cannot be inserted twice.
    if (m_blink) {
        m_blink->GetValue();
        if (!m_blink->IsRunning() && !vlt::mMenuFadeOut) {
            if (vlt::mSoundManager) {
                vlt::mSoundManager->StopMusic();
            }
            RequestMenuScreen(EMM_RANKING, true, 1000);
            m_blink.reset();
        }
        return;
    }
    if (vlt::mPad->IsPressed(PAD_A) && m_grid.IsCursorSet()) {
        if (m_grid.IsOnEnd()) {
            PlayMenuSound(MENU_SOUND_DECIDE);
            // The name is terminated before it is handed to the table, so the order of these two
            // calls matters.
            m_grid.Terminate();
            InsertRanking(vlt::mStageId, m_grid.Name(), vlt::mScore);
            m_blink = std::make_unique<CFade>(MENU_BLINK_TIME, 0, MENU_BLINK_STEPS);
            return;
        }
        Decide();
    }
    Repeat();
}

void EnterRanking::Decide() {
    // Clearing has to come before Type, or the new character would be lost with the old name.
    if (m_fresh) {
        PlayMenuSound(MENU_SOUND_DECIDE);
        m_grid.Clear();
        m_fresh = false;
    }
    if (m_grid.Type()) {
        PlayMenuSound(MENU_SOUND_DECIDE);
    }
}

void EnterRanking::Repeat() {
    const InputPad& pad = *vlt::mPad;
    // B shares the directions' repeat, so holding it goes on erasing. If several keys are held,
    // the first match in the order up, down, left, right, B wins.
    if (!MenuRepeat(m_repeat, PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT | PAD_B)) {
        return;
    }
    if (pad.IsHeld(PAD_UP)) {
        m_grid.MoveUp();
    } else if (pad.IsHeld(PAD_DOWN)) {
        m_grid.MoveDown();
    } else if (pad.IsHeld(PAD_LEFT)) {
        m_grid.MoveLeft();
    } else if (pad.IsHeld(PAD_RIGHT)) {
        m_grid.MoveRight();
    } else {
        // B erases: the remembered name goes at once, else the last typed character.
        if (m_fresh) {
            // A needs a cursor before it does anything, so erasing the remembered name also places
            // one for typing to start.
            if (!m_grid.IsCursorSet()) {
                m_grid.SetCursor(0, 0);
            }
            m_grid.Clear();
            m_fresh = false;
        } else if (m_grid.Erase()) {
            PlayMenuSound(MENU_SOUND_DECIDE);
        }
        return;
    }
    PlayMenuSound(MENU_SOUND_MOVE);
}

SceneFunction EnterRanking::nextscene() {
    // This screen leaves by requesting the ranking screen, so coming here is logged as an error.
    CErrorLog::Out("EnterRanking::nextsceneはこないんだってば！");
    return OpeningScene;
}

// ---- Entry scenes ----

int RankingScene(int message) {
    if (message == SCENE_ENTER || message == SCENE_RESUME) {
        OpenMenu(EMM_RANKING);
    }
    return 0;
}

int EnterRankingScene(int message) {
    if (message == SCENE_ENTER || message == SCENE_RESUME) {
        // The main table is number -1. It must be set before IsRankIn, and the screen opened next
        // reads the same value.
        if (vlt::mGameKind == GK_NORMAL) {
            vlt::mStageId = -1;
        }
        OpenMenu(IsRankIn(vlt::mStageId, vlt::mScore) ? EMM_ENTER_RANKING : EMM_RANKING);
    }
    return 0;
}
