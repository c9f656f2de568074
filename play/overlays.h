// The overlays that end a stage, and the miss task that brings the marker back. Each lives in the overlay
// list, is added at layer 0 at the front, and ends the stage by writing vlt::mGameExit; the play scene
// pops back to the game scene as soon as that value changes.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/task_list.h"

class CFade;

// The marker is gone for 60 frames and comes back invincible for 180.
class CMissTask : public CTask {
public:
    CMissTask();
    bool Update() override;
    void Draw() override;
    int32_t mAge = 0;
};

// The countdown at the last life: continue (a normal game) or retry (any other kind of play).
class CContinueTask : public CTask {
public:
    CContinueTask();
    ~CContinueTask() override;
    bool Update() override;
    void Draw() override;
    int32_t mAge = 0;
    int32_t mChoice = 0; // 0 YES, 1 NO
    std::unique_ptr<CFade> mFade;
    char mText[20] = {};
    int32_t mCountdown = 600;
};

class CGameOverTask : public CTask {
public:
    CGameOverTask();
    bool Update() override;
    void Draw() override;
    int32_t mAge = 0;
};

// The time left drains ever faster after a clear while bullets keep turning into chips.
class CBonusTimeTask : public CTask {
public:
    CBonusTimeTask();
    bool Update() override;
    void Draw() override;
    int32_t mAge = 0;
};

// Bonus tiers of the stage clear.
int32_t StageClearTier(int32_t silhouetteRate, int32_t fieldRate, int32_t claimedPixels);

class CStageClearTask : public CTask {
public:
    CStageClearTask();
    ~CStageClearTask() override;
    bool Update() override;
    void Draw() override;
    std::unique_ptr<CFade> mFade;
    char mSilhouetteText[256] = {};
    char mFieldText[256] = {};
    int32_t mTier = 0;
    int32_t mBonusLeft = 0;
    int32_t mFrame = 0;
    int32_t mCursor = 0;
    int32_t mItems[2] = {};
    int32_t mItemCount = 0;

private:
    void PayRest();
};

class CMissionClearTask : public CTask {
public:
    CMissionClearTask();
    ~CMissionClearTask() override;
    bool Update() override { return true; }
    void Draw() override;
    int32_t mAge = 0;
    int32_t mCursor = 0;
    std::unique_ptr<CFade> mFade;
    uint8_t mFinal = 0;
};

class CMissionFailedTask : public CTask {
public:
    CMissionFailedTask();
    ~CMissionFailedTask() override;
    bool Update() override;
    void Draw() override;
    int32_t mAge = 0;
    int32_t mCursor = 0;
    std::unique_ptr<CFade> mFade;
};

class CTimeOverTask : public CTask {
public:
    CTimeOverTask();
    bool Update() override;
    void Draw() override;
};

// Adds an overlay to vlt::mOverlayList at layer 0 at the front (the list owns it from then on; without a
// list it is deleted).
void AddOverlay(CTask* overlay);
void AddOverlay(std::unique_ptr<CTask> overlay);
