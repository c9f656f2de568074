/*
 * Runs one stage as a scene. Entering creates the two task lists, loads the picture, field map,
 * music, palettes and boss unit, and pushes a selection or start scene on top. When control
 * returns, the resume step reads vlt::mGameExit along with the attract, replay and game-kind state
 * to choose the next scene. Replaying a stage or going on to another is a jump back to this same
 * scene with the shared state updated. Leaving releases what entering made, so the vlt list
 * pointers hold only between the two.
 */
#include "play/game_scene.h"

#include <cstdio>
#include <memory>

#include "frontend/ending_scenes.h"
#include "frontend/mission_select_scene.h"
#include "frontend/opening_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/score_attack_scene.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/items.h"
#include "play/mission.h"
#include "play/pause_menu.h"
#include "play/play_resets.h"
#include "play/play_scene.h"
#include "play/replay.h"
#include "play/scene_hooks.h"
#include "play/stage_start_scene.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "runtime/trig.h"

namespace {

// The owners of the two lists vlt names.
std::unique_ptr<TaskList> g_taskList;
std::unique_ptr<TaskList> g_overlayList;

constexpr int kAttractTrack = 17;
constexpr int kStagePictureArchive = ARC_PORTRAIT;
// Must equal COVER_INDEX, which FieldPixelIndex returns for unclaimed silhouette pixels; otherwise
// the colour set in BuildBasePalette lands on another entry.
constexpr uint8_t kSilhouetteCoverEntry = 175;
constexpr uint8_t kHitBoxEntry = 191;
constexpr int kCommonEntries = 64;
constexpr int kLastMissionIndex = MISSION_COUNT - 1;
// A mask, not a bit number: it is ANDed with and ORed into mEndingBits directly.
constexpr uint32_t kMissionEndingBit = 4;

// The boss unit this scene loaded, so leave releases the same one; -1 when none is loaded.
int g_loadedUnit = -1;

// The stage palette is read first and then patched, since the read would overwrite the patches.
// Entries 0 to 63 come from the common palette, which keeps LINE_INDEX (16) the same in each
// stage. Picture index 0 is replaced by 64, the first entry this copy leaves alone.
void BuildBasePalette(const StageRecord& r) {
    ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaPalette);
    ReadPalette(ArchiveEntry{kStagePictureArchive, r.mPalette}, vlt::gaBasePalette);
    vlt::gaBasePalette[kSilhouetteCoverEntry] = PALETTEENTRY{0, 0, 50, 0};
    vlt::gaBasePalette[kHitBoxEntry] = PALETTEENTRY{255, 0, 0, 0};
    for (int i = 0; i < kCommonEntries; ++i) {
        vlt::gaBasePalette[i] = vlt::gaPalette[i];
    }
}

// Score attack and missions start with three speed items around the field centre.
void DropStartItems() {
    for (int i = 0; i < 3; ++i) {
        // One angle per item, drawn from 4096 steps. The centre is 16.16 fixed point: 0x1400000 is
        // 320 and 0xF00000 is 240, the middle of the 640x480 field.
        const int32_t a = static_cast<int32_t>(Random1(4096));
        const int32_t x = 0x1400000 + CosFx(a) * 32;
        const int32_t y = 0xF00000 + SinFx(a) * 32;
        AddTask<CDroppedSpeedItem>(vlt::mTaskList, {3, 1, 0}, x, y, a);
    }
}

void Enter() {
    InstallPlayHooks();
    g_taskList = std::make_unique<TaskList>();
    vlt::mTaskList = g_taskList.get();
    vlt::mMission.Load(vlt::mStageId);
    BeginStage();
    vlt::mTaskList->Create(4096, 16, 100);
    g_overlayList = std::make_unique<TaskList>();
    vlt::mOverlayList = g_overlayList.get();
    vlt::mOverlayList->Create(100, 1, 0);

    const StageRecord* r = GetStageRecord(vlt::mStageId);
    // The lists already exist here, but Leave copes with this early exit: g_loadedUnit is still -1
    // and FreeField skips what is not allocated.
    if (!r) {
        CErrorLog::OutF("GameScene: stage id %d has no stage", static_cast<int>(vlt::mStageId));
        vlt::mFrame->JumpScene(TitleScene);
        return;
    }
    // The results can be ignored: a failed picture load leaves a flat picture and a failed map a
    // field without silhouette. Both must be in place before ComposeField, which combines them and
    // counts the silhouette.
    LoadPortBits(r->mPicture, kStagePictureArchive);
    BuildPixelState(r->mFieldMap, kStagePictureArchive);
    if (vlt::mSoundManager) {
        // The attract demo plays its own track whatever the stage record says, and marks that
        // track's bit in mMusicBits.
        if (vlt::mAttractMode) {
            vlt::mSoundManager->LoadMusic(kAttractTrack);
            vlt::mSystemData.mMusicBits |= 1u << kAttractTrack;
        } else {
            vlt::mSoundManager->LoadMusic(r->mMusic);
        }
    }
    vlt::mPlayFrame = 0;
    ComposeField();
    m_lpDraw->Clear();
    BuildBasePalette(*r);
    if (r->mBossUnit >= 0 && r->mBossUnit < BOSS_UNIT_COUNT) {
        g_loadedUnit = r->mBossUnit;
        gaBossUnit[g_loadedUnit].Load();
    }
    // The full range goes first, because the narrower calls adjust parts of it. The cover entry,
    // 175, gets its level of 0 separately, after the 64 to 175 range.
    SetPaletteBrightness(256, 0, 256);
    SetPaletteBrightness(128, 64, 175);
    if (vlt::mGameKind == GK_SCORE_ATTACK || vlt::mGameKind == GK_MISSION) {
        DropStartItems();
    }
    SetPaletteBrightness(0, 175, 176);
    m_lpDraw->SetBrightness(256);
    m_lpDraw->SetPalette(vlt::gaPalette);
    // Reset before a scene is pushed, so that a result left from the previous play cannot steer
    // the next Resume.
    vlt::mGameExit = GE_PLAYING;
    vlt::mSaveFromGame = 0;
    // A mission retry sets mKeepSelect to go straight to the stage start. It is cleared below
    // after this test, so it holds for one entry.
    if (vlt::mMission.mIsMission && vlt::mMission.mKeepSelect == 0) {
        vlt::mFrame->PushScene(MissionSelectScene);
    } else {
        vlt::mFrame->PushScene(StageStartScene);
    }
    vlt::mMission.mKeepSelect = 0;
}

void ResumeNormal(const StageRecord& r) {
    switch (vlt::mGameExit) {
    case GE_CLEARED:
        // This scene resumes with the same exit code after the save scene, so the flag has to be
        // zero by then or the save scene is pushed again.
        if (vlt::mSaveFromGame) {
            vlt::mFrame->PushScene(ReplaySaveScene);
            return;
        }
        if (vlt::mSilhouetteRate == PERFECT_RATE) {
            MarkStageCleared(vlt::mStageId);
        }
        if (r.mNext == -1) {
            vlt::mLastStageDone = 1;
            vlt::mFrame->JumpScene(vlt::mReturnScene ? vlt::mReturnScene : TitleScene);
            return;
        }
        // Going straight on needs a silhouette rate of 1000 per mille, and then depends on the
        // difficulty: easy continues only from stage 26, the others from every stage but 26. A
        // perfect stage 5 on normal leads to mNext, while on easy it leads to the return scene.
        if (vlt::mSilhouetteRate == PERFECT_RATE &&
            ((vlt::mDifficulty == DIFFICULTY_EASY && vlt::mStageId == 26) ||
             (vlt::mDifficulty != DIFFICULTY_EASY && vlt::mStageId != 26))) {
            vlt::mStageId = r.mNext;
            vlt::mFrame->JumpScene(GameScene);
            return;
        }
        vlt::mLastStageDone = 0;
        vlt::mFrame->JumpScene(vlt::mReturnScene ? vlt::mReturnScene : TitleScene);
        return;
    case GE_TIME_OVER:
        ResetAfterMiss();
        vlt::mFrame->JumpScene(GameScene);
        return;
    case GE_CONTINUE:
        ResetForNewGame();
        vlt::mFrame->JumpScene(GameScene);
        return;
    case GE_GAME_OVER:
        vlt::mFrame->JumpScene(EnterRankingScene);
        return;
    case GE_TITLE:
        vlt::mFrame->JumpScene(TitleScene);
        return;
    // GE_PLAYING and the retry and select results change no scene here, unlike in the other two
    // kinds, whose default is the ranking.
    default:
        return;
    }
}

void ResumeScoreAttack() {
    switch (vlt::mGameExit) {
    case GE_TIME_OVER:
    case GE_RETRY:
        ResetForNewGame();
        vlt::mFrame->JumpScene(GameScene);
        return;
    case GE_TITLE:
        vlt::mFrame->JumpScene(TitleScene);
        return;
    case GE_SELECT:
        vlt::mFrame->JumpScene(ScoreAttackScene);
        return;
    default:
        vlt::mFrame->JumpScene(EnterRankingScene);
        return;
    }
}

void ResumeMission() {
    switch (vlt::mGameExit) {
    case GE_CLEARED: {
        if (vlt::mSaveFromGame) {
            vlt::mFrame->PushScene(ReplaySaveScene);
            return;
        }
        const int32_t i = GetMissionIndex();
        if (i == kLastMissionIndex) {
            // The ending is shown the first time the last mission is cleared; after that the bit
            // is set and the selection opens on that mission instead.
            if (!(vlt::mSystemData.mEndingBits & kMissionEndingBit)) {
                vlt::mSystemData.mEndingBits |= kMissionEndingBit;
                vlt::mFrame->JumpScene(MissionEndingScene);
            } else {
                vlt::mFrame->JumpScene(MissionSelectScene);
                SetMissionSelectIndex(i);
                vlt::mStageId = -1;
            }
            return;
        }
        vlt::mFrame->JumpScene(GameScene);
        // The last index was handled above, so i + 1 stays below MISSION_COUNT.
        vlt::mMission.LoadByIndex(i + 1);
        return;
    }
    case GE_RETRY:
    case GE_MISSION_RETRY: {
        ResetForNewGame();
        vlt::mMission.mKeepSelect = 1;
        const int32_t i = GetMissionIndex();
        vlt::mFrame->JumpScene(GameScene);
        vlt::mMission.LoadByIndex(i);
        return;
    }
    case GE_SELECT: {
        // Taken before mStageId becomes -1, so the selection can open on the mission just played.
        const int32_t i = GetMissionIndex();
        vlt::mFrame->JumpScene(MissionSelectScene);
        SetMissionSelectIndex(i);
        vlt::mStageId = -1;
        return;
    }
    case GE_TITLE:
        vlt::mFrame->JumpScene(TitleScene);
        return;
    default:
        vlt::mFrame->JumpScene(EnterRankingScene);
        return;
    }
}

void Resume() {
    StoreReplayScore();
    // Attract and replay are tested before the game kind, so a demo or a replay never reaches the
    // progress, ending or ranking branches below.
    if (vlt::mAttractMode) {
        if (vlt::mGameExit == GE_TITLE) {
            vlt::mFrame->JumpScene(TitleScene);
            return;
        }
        // Flips 0 to 1 and 1 to 0: starting from 0, the first demo leads to the opening, the
        // second to the title.
        vlt::mAttractToggle = 1 - vlt::mAttractToggle;
        vlt::mFrame->JumpScene(vlt::mAttractToggle == 1 ? OpeningScene : TitleScene);
        return;
    }
    if (vlt::mReplayPlayback) {
        switch (vlt::mGameExit) {
        case GE_CLEARED:
        case GE_TIME_OVER:
        case GE_GAME_OVER:
        case GE_SELECT:
            vlt::mFrame->JumpScene(ReplaySelectScene);
            return;
        case GE_RETRY:
            ResetForNewGame();
            vlt::mFrame->JumpScene(GameScene);
            return;
        default:
            vlt::mFrame->JumpScene(TitleScene);
            return;
        }
    }
    const StageRecord* r = GetStageRecord(vlt::mStageId);
    switch (vlt::mGameKind) {
    case GK_NORMAL:
        // Only the normal route needs the record, for mNext; the other kinds work without one.
        if (r) {
            ResumeNormal(*r);
        } else {
            vlt::mFrame->JumpScene(TitleScene);
        }
        return;
    case GK_SCORE_ATTACK:
        ResumeScoreAttack();
        return;
    case GK_MISSION:
        ResumeMission();
        return;
    case GK_ATTRACT:
        vlt::mFrame->JumpScene(OpeningScene);
        return;
    default:
        return;
    }
}

void Leave() {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
    // The lists go first, so anything that runs during their destruction still finds the boss unit
    // and the field.
    g_taskList.reset();
    vlt::mTaskList = nullptr;
    g_overlayList.reset();
    vlt::mOverlayList = nullptr;
    if (g_loadedUnit >= 0) {
        // Cleared before the release, so GameSceneLoadedUnit does not report a unit that is being
        // released.
        const int unit = g_loadedUnit;
        g_loadedUnit = -1;
        gaBossUnit[unit].Release();
    }
    FreeField();
    ClosePauseMenu();
}

} // namespace

int GameSceneLoadedUnit() {
    return g_loadedUnit;
}

int GameScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        Enter();
        break;
    case SCENE_RESUME:
        Resume();
        break;
    case SCENE_LEAVE:
        Leave();
        break;
    default:
        break;
    }
    return 0;
}
