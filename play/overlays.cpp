#include "play/overlays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/direct_draw.h"
#include "platform/input_device.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hud.h"
#include "play/menu_text.h"
#include "play/mission.h"
#include "play/play_resets.h"
#include "play/score.h"
#include "runtime/fade.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"

namespace {

constexpr int kSaveKey = 0x1F; // S
constexpr int kGameOverTrack = 6;
constexpr uint32_t kMenuFadeMillis = 500;
constexpr int32_t kTierBonus = 50000000;

bool Attract() {
    return vlt::mAttractMode != 0;
}
bool Playback() {
    return vlt::mReplayPlayback != 0;
}
bool Pressed(int mask) {
    return vlt::mPad && vlt::mPad->IsPressed(mask);
}
bool SaveKeyDown() {
    return m_lpKeyInput && (m_lpKeyInput->GetState()[kSaveKey] & 0x80);
}

// Every overlay that ends a stage stops the clock and the pause.
void StopPlayClock() {
    vlt::mTimerOn = 0;
    vlt::mPauseEnabled = 0;
}

// The fade-outs of the result menus start from what is on the screen.
void KeepPaletteAsBase() {
    std::memcpy(vlt::gaBasePalette, vlt::gaPalette, sizeof(vlt::gaPalette));
}

void DimPalette(int value) {
    SetPaletteBrightness(value, 0, 256);
    m_lpDraw->SetPalette(vlt::gaPalette);
}

// Moves a cursor within 0..last without wrapping; true when it moved.
bool StepCursor(int32_t& cursor, int32_t last) {
    const int32_t before = cursor;
    if (Pressed(PAD_DOWN)) {
        cursor = std::min(cursor + 1, last);
    }
    if (Pressed(PAD_UP)) {
        cursor = std::max(cursor - 1, 0);
    }
    return cursor != before || Pressed(PAD_DOWN | PAD_UP);
}

// The result menu of a mission play that is not watched: each item and the exit it gives.
struct ResultItem {
    const char* label;
    int32_t exit;
};

constexpr ResultItem kClearItems[] = {
    {"NEXT MISSION", GE_CLEARED},  {"RETRY MISSION", GE_MISSION_RETRY},
    {"SELECT MISSION", GE_SELECT}, {"SAVE REPLAY", GE_CLEARED},
    {"GO TITLE", GE_TITLE},
};
constexpr int kClearSaveItem = 3;
constexpr int kClearTitleItem = 4;

constexpr ResultItem kFailedItems[] = {
    {"RETRY MISSION", GE_RETRY},
    {"SELECT MISSION", GE_SELECT},
    {"GO TITLE", GE_TITLE},
};

// A watched result (a replay, the demo, or the last mission's first clear) leaves on A or after a while.
void LeaveWatchedResult(int32_t age) {
    const int32_t limit = Attract() ? 420 : 1200;
    if (Pressed(PAD_A) || age >= limit) {
        vlt::mGameExit = GE_CLEARED;
    }
}

} // namespace

void AddOverlay(CTask* overlay) {
    AddOverlay(std::unique_ptr<CTask>(overlay));
}

void AddOverlay(std::unique_ptr<CTask> overlay) {
    if (vlt::mOverlayList) {
        vlt::mOverlayList->Add(std::move(overlay), 0, 1, 0);
    }
}

// ---- Miss -----------------------------------------------------------------------------------------------

CMissTask::CMissTask() {
    vlt::mPlayFlags = 0;
    ResetAfterMiss();
}

bool CMissTask::Update() {
    ++mAge;
    return mAge < 61;
}

void CMissTask::Draw() {
    if (mAge != 60) {
        return;
    }
    vlt::mInvincibleTime = 180;
    vlt::mPlayFlags = PF_PLAYING;
    if (vlt::mStock > 0) {
        --vlt::mStock;
    }
    if (vlt::mTaskList) {
        AddTask<CMarkerTag>(vlt::mTaskList, {0, 1, 0});
    }
}

// ---- Continue -------------------------------------------------------------------------------------------

CContinueTask::CContinueTask() {
    StopPlayClock();
}

CContinueTask::~CContinueTask() = default;

bool CContinueTask::Update() {
    if (Attract()) {
        vlt::mGameExit = GE_CONTINUE;
        return false;
    }
    ++mAge;
    if (mFade) {
        mFade->GetValue();
        if (mFade->IsRunning()) {
            return true;
        }
        if (mChoice == 0) {
            if (vlt::mGameKind == GK_NORMAL) {
                vlt::mGameExit = GE_CONTINUE;
                if (vlt::mCredit != 0) {
                    --vlt::mCredit;
                }
            } else {
                vlt::mGameExit = GE_RETRY;
            }
        } else {
            AddOverlay(std::make_unique<CGameOverTask>());
        }
        return false;
    }
    if (Pressed(PAD_LEFT)) {
        mChoice = 0;
        mAge = MENU_PULSE_RESTART;
    }
    if (Pressed(PAD_RIGHT)) {
        mChoice = 1;
        mAge = MENU_PULSE_RESTART;
    }
    if (Pressed(PAD_A)) {
        mFade = std::make_unique<CFade>(1000, 0, 11);
    }
    mCountdown = std::max(mCountdown - 1, 0);
    if (mCountdown == 0) {
        AddOverlay(std::make_unique<CGameOverTask>());
        return false;
    }
    return true;
}

void CContinueTask::Draw() {
    DrawMenuText(320, 200, "GAME OVER");
    const bool normal = vlt::mGameKind == GK_NORMAL;
    std::snprintf(mText, sizeof(mText), normal ? "CONTINUE? %2d" : "RETRY? %2d", mCountdown / 60 + 1);
    DrawMenuText(320, 260, mText);
    if (normal) {
        char credit[20];
        const uint32_t shown = std::min<uint32_t>(vlt::mCredit, 99);
        std::snprintf(credit, sizeof(credit), "CREDIT %2u", shown);
        DrawMenuText(320, 380, credit);
    }
    const char* words[2] = {"YES", "NO"};
    const int xs[2] = {280, 360};
    for (int i = 0; i < 2; ++i) {
        if (i != mChoice) {
            DrawMenuText(xs[i], 320, words[i]);
        } else if (!mFade) {
            DrawMenuText(xs[i], 320, words[i], MenuPulseScale(mAge));
        } else if ((mFade->GetValue() & 3) < 2) {
            DrawMenuText(xs[i], 320, words[i], MENU_CHOSEN_SCALE);
        }
    }
}

// ---- Game over ------------------------------------------------------------------------------------------

CGameOverTask::CGameOverTask() {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
        vlt::mSoundManager->LoadMusic(kGameOverTrack);
        vlt::mSoundManager->PlayMusic();
    }
    StopPlayClock();
}

bool CGameOverTask::Update() {
    if (Attract()) {
        vlt::mGameExit = GE_CONTINUE;
        return false;
    }
    if (Pressed(PAD_A) || mAge >= 3600) {
        vlt::mGameExit = GE_GAME_OVER;
        return false;
    }
    ++mAge;
    return true;
}

void CGameOverTask::Draw() {
    DrawMenuText(320, 200, "GAME OVER");
}

// ---- Bonus time -----------------------------------------------------------------------------------------

CBonusTimeTask::CBonusTimeTask() {
    vlt::mPlayFlags = PF_PICKUPS | PF_PRESENT | PF_CONTROL1;
    vlt::mPauseEnabled = 0;
}

bool CBonusTimeTask::Update() {
    if (Attract()) {
        vlt::mGameExit = GE_CONTINUE;
        return false;
    }
    ++mAge;
    vlt::mTimeFrames = std::max(vlt::mTimeFrames - mAge, 0);
    vlt::mTimeSeconds = vlt::mTimeFrames / 60;
    if (vlt::mTimeFrames > 0) {
        return true;
    }
    switch (vlt::mMission.CheckTarget()) {
    case MISSION_FAILED:
        AddOverlay(std::make_unique<CMissionFailedTask>());
        break;
    case MISSION_UNDECIDED:
        AddOverlay(std::make_unique<CStageClearTask>());
        break;
    default:
        break; // the play scene's mission test shows the clear
    }
    vlt::mPlayFlags = 0;
    StopPlayClock();
    return false;
}

void CBonusTimeTask::Draw() {
    DrawMenuText(320, 200, "STAGE CLEAR!!");
    DrawMenuText(320, 300, "BONUS TIME!!");
}

// ---- Stage clear ----------------------------------------------------------------------------------------

int32_t StageClearTier(int32_t silhouetteRate, int32_t fieldRate, int32_t claimedPixels) {
    if (silhouetteRate == PERFECT_RATE) {
        const int64_t claimed = static_cast<int64_t>(claimedPixels) * 10000 / FIELD_PIXELS;
        return claimed >= 9995 ? 3 : 2;
    }
    return fieldRate >= 995 ? 2 : 0;
}

CStageClearTask::CStageClearTask() {
    vlt::mPlayFlags = PF_PRESENT;
    StopPlayClock();
    std::snprintf(mSilhouetteText, sizeof(mSilhouetteText), "SILHOUETTE RATE %3d.%1d%%",
                  vlt::mSilhouetteRate / 10, vlt::mSilhouetteRate % 10);
    std::snprintf(mFieldText, sizeof(mFieldText), "  FIELD    RATE %3d.%1d%%", vlt::mFieldRate / 10,
                  vlt::mFieldRate % 10);
    mTier = StageClearTier(vlt::mSilhouetteRate, vlt::mFieldRate, vlt::mClaimedPixels);
    mBonusLeft = mTier * kTierBonus;
    mItems[mItemCount++] = 0; // CONTINUE
    if (vlt::mGameKind == GK_NORMAL && !Playback()) {
        mItems[mItemCount++] = 1; // REPLAY SAVE
    }
    KeepPaletteAsBase();
}

CStageClearTask::~CStageClearTask() = default;

void CStageClearTask::PayRest() {
    if (mBonusLeft > 0) {
        vlt::mPendingScore.AddInt(mBonusLeft);
        mBonusLeft = 0;
    }
}

bool CStageClearTask::Update() {
    if (Attract()) {
        vlt::mGameExit = GE_CONTINUE;
        return false;
    }
    if (!vlt::mMission.mIsMission || mBonusLeft > 0) {
        return true;
    }
    if (!vlt::mMission.IsScoreReached()) {
        AddOverlay(std::make_unique<CMissionFailedTask>());
    }
    return false; // a reached score shows the mission clear through the play scene
}

void CStageClearTask::Draw() {
    if (mFade) {
        const int value = mFade->GetValue();
        if (!mFade->IsRunning()) {
            PayRest();
            vlt::mGameExit = GE_CLEARED;
        } else if (!vlt::mSaveFromGame) {
            DimPalette(value);
        }
    }
    if (mBonusLeft > 0) {
        const int64_t frame = mFrame;
        const int64_t step = std::min<int64_t>(frame * frame * frame / 1000 + 10, mBonusLeft);
        ++mFrame;
        vlt::mPendingScore.AddInt(static_cast<int>(step));
        mBonusLeft -= static_cast<int32_t>(step);
    }
    DrawMenuText(320, 200, "STAGE CLEAR!!");
    DrawMenuText(320, 240, mSilhouetteText);
    DrawMenuText(320, 280, mFieldText);
    if (mTier == 3) {
        DrawMenuText(320, 320, "BONUS 150000000");
    } else if (mTier == 2) {
        DrawMenuText(320, 320, "BONUS 100000000");
    }
    if (!vlt::mMission.mIsMission) {
        static const char* const kLabels[2] = {"CONTINUE", "REPLAY SAVE"};
        for (int i = 0; i < mItemCount; ++i) {
            DrawMenuItem(320, 360 + 40 * i, kLabels[mItems[i]], i == mCursor, mFade != nullptr, mFrame);
        }
    }
    ++mFrame;
    if (!mFade && Pressed(PAD_A2)) {
        PayRest();
        if (mItems[mCursor] == 1) {
            vlt::mSaveFromGame = 1;
        }
        mFade = std::make_unique<CFade>(kMenuFadeMillis, 256, 0);
    }
    if (!mFade && !Playback() && SaveKeyDown()) {
        vlt::mSaveFromGame = 1;
        mFade = std::make_unique<CFade>(kMenuFadeMillis, 256, 0);
    }
    if (Pressed(PAD_UP)) {
        mCursor = 0;
        mFrame = MENU_PULSE_RESTART;
    }
    if (Pressed(PAD_DOWN)) {
        mCursor = mItemCount - 1;
        mFrame = MENU_PULSE_RESTART;
    }
}

// ---- Mission clear --------------------------------------------------------------------------------------

CMissionClearTask::CMissionClearTask() {
    vlt::mPlayFlags = PF_PRESENT;
    StopPlayClock();
    KeepPaletteAsBase();
    if (!Attract() && !Playback()) {
        MarkStageCleared(vlt::mStageId);
    }
    if (!(vlt::mSystemData.mEndingBits & 4) && GetMissionIndex() == MISSION_COUNT - 1) {
        mFinal = 1;
        vlt::mSaveFromGame = 0;
    }
}

CMissionClearTask::~CMissionClearTask() = default;

void CMissionClearTask::Draw() {
    ++mAge;
    DrawMenuText(320, 200, "MISSION CLEAR!");
    if (Playback() || mFinal) {
        LeaveWatchedResult(mAge);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if (i == mCursor && vlt::mSaveFromGame) {
            continue;
        }
        DrawMenuItem(320, 280 + 40 * i, kClearItems[i].label, i == mCursor, mFade != nullptr, mAge);
    }
    if (mFade) {
        const int value = mFade->GetValue();
        if (mFade->IsRunning()) {
            if (!vlt::mSaveFromGame) {
                DimPalette(value);
            }
            return;
        }
        if (mCursor == kClearSaveItem) {
            vlt::mSaveFromGame = 1;
        }
        vlt::mGameExit = kClearItems[mCursor].exit;
        return;
    }
    if (Pressed(PAD_A2)) {
        mFade = std::make_unique<CFade>(kMenuFadeMillis, 256, 0);
        if (mCursor == kClearTitleItem) {
            vlt::mSaveFromGame = 1;
        }
        return;
    }
    if (StepCursor(mCursor, 4)) {
        mAge = MENU_PULSE_RESTART;
    }
}

// ---- Mission failed -------------------------------------------------------------------------------------

CMissionFailedTask::CMissionFailedTask() {
    vlt::mPlayFlags = 0;
    StopPlayClock();
    KeepPaletteAsBase();
}

CMissionFailedTask::~CMissionFailedTask() = default;

bool CMissionFailedTask::Update() {
    if (Attract()) {
        vlt::mGameExit = GE_CONTINUE;
        return false;
    }
    return true;
}

void CMissionFailedTask::Draw() {
    ++mAge;
    DrawMenuText(320, 200, "MISSION FAILED");
    if (Playback()) {
        LeaveWatchedResult(mAge);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        DrawMenuItem(320, 280 + 40 * i, kFailedItems[i].label, i == mCursor, mFade != nullptr, mAge);
    }
    if (mFade) {
        const int value = mFade->GetValue();
        if (!mFade->IsRunning()) {
            vlt::mGameExit = kFailedItems[mCursor].exit;
        } else if (!vlt::mSaveFromGame) {
            DimPalette(value);
        }
        return;
    }
    if (Pressed(PAD_A2)) {
        mFade = std::make_unique<CFade>(kMenuFadeMillis, 256, 0);
    } else if (!Playback() && SaveKeyDown()) {
        vlt::mSaveFromGame = 1;
        mFade = std::make_unique<CFade>(kMenuFadeMillis, 256, 0);
    } else if (StepCursor(mCursor, 2)) {
        mAge = MENU_PULSE_RESTART;
    }
}

// ---- Time over ------------------------------------------------------------------------------------------

CTimeOverTask::CTimeOverTask() {
    ResetAfterMiss();
    StopPlayClock();
}

bool CTimeOverTask::Update() {
    if (Attract()) {
        vlt::mGameExit = GE_CONTINUE;
        return false;
    }
    if (!Pressed(PAD_A)) {
        return true;
    }
    if (vlt::mMission.mIsMission) {
        AddOverlay(std::make_unique<CMissionFailedTask>());
    } else {
        vlt::mGameExit = GE_TIME_OVER;
    }
    return false;
}

void CTimeOverTask::Draw() {
    DrawMenuText(320, 200, "TIME OVER");
}
