// MISSION SELECT: the mission chooser from the title and the briefing before a mission. From the title
// the player pages through the missions cleared so far and the next one; pushed by the game scene over a
// loaded mission stage it briefs that mission over the stage picture. The board types the caption out,
// then shows the start stock and bombs; A starts the mission, B returns to the title.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/key_repeat.h"
#include "frontend/shadow_text.h"
#include "runtime/archive.h"
#include "runtime/task_list.h"

class CPlane;
class CPresenter;
class CTimer;
class SpriteSet;

// The board's two sheets in the graphic archive (it reads the menu palette, the common palette's entry).
// Sheet A: the presenter's ten cells and the side animation's five; sheet B: the board frame and the two
// backdrop tiles. Each holds only the rows of its cells.
inline constexpr ArchiveEntry MISSION_SHEET_A_ENTRY{ARC_GRAPHIC, 5240000};
inline constexpr ArchiveEntry MISSION_SHEET_B_ENTRY{ARC_GRAPHIC, 5320000};
inline constexpr int MISSION_CELL = 128;
inline constexpr int MISSION_SHEET_A_ROWS = 3 * MISSION_CELL;
inline constexpr int MISSION_SIDE_CELLS = 5;
inline constexpr int MISSION_BOARD_WIDTH = 432;
inline constexpr int MISSION_BOARD_HEIGHT = 288;
inline constexpr int MISSION_TILE_X = 512;
inline constexpr int MISSION_SHEET_B_ROWS = MISSION_BOARD_HEIGHT;

namespace vlt {
// The mission index the board preselects (-1: none); the board puts it back to -1 when it goes.
extern int32_t mMissionSelectIndex;
} // namespace vlt

void SetMissionSelectIndex(int32_t index);

// How many missions the board offers: 1 + the missions of the board order cleared from the first up to
// the first that is not, at most all of them.
int32_t CountSelectableMissions();

// The sprite sets the board draws with (owned by the scene); any may be null.
struct MissionBoardArt {
    const SpriteSet* presenter = nullptr; // 10 cells
    const SpriteSet* side = nullptr;      // 5 cells
    const SpriteSet* tiles = nullptr;     // 2 cells
    const SpriteSet* frame = nullptr;     // the board frame
    const SpriteSet* text = nullptr;      // the text layer's cell
    const SpriteSet* picture = nullptr;   // the prepared stage picture of a briefing
    CPlane* textPlane = nullptr;          // drawn into by swapping it in as the back surface
};

// The side animation at the board's lower left: four cells turning (the draw slot is empty).
class CBoardSideAnim : public CTask {
public:
    explicit CBoardSideAnim(const SpriteSet* cells) : m_cells(cells) {}
    bool Update() override;
    void Draw() override {}

    int32_t mX = 100 << 16;
    int32_t mY = 300 << 16;
    int32_t mAnim = 2 << 16;

private:
    const SpriteSet* m_cells;
};

class CMissionBoard : public CTask {
public:
    explicit CMissionBoard(const MissionBoardArt& art);
    ~CMissionBoard() override;
    CMissionBoard(const CMissionBoard&) = delete;
    CMissionBoard& operator=(const CMissionBoard&) = delete;

    // One frame: the choice, the background, the typing, the decision. False once the board has ended
    // (the frame after A or the replay's timeout, or at B).
    bool Update() override;
    // The presenter's and side animation's draw slots (which draw nothing).
    void Draw() override;
    // Makes mission index i the one shown: the heading, the caption to type, the stock and bombs.
    void SetMission(int32_t i);

    int32_t mScrollX = 0;
    int32_t mScrollY = 0;
    std::unique_ptr<CTimer> mTimer;
    int32_t mTiled = 1;
    int32_t mActive = 1;
    int32_t mTextPos = 0;
    int32_t mColumn = 0;
    int32_t mLine = 0;
    int32_t mTextTime = 0;
    uint32_t mTextColour = 0xFFFFFF;
    std::unique_ptr<CPresenter> mPresenter;
    std::unique_ptr<CBoardSideAnim> mSideAnim;
    int32_t mStockAnim = 0;
    int32_t mBombAnim = 0;
    int32_t mFrames = 0;
    int32_t mSelectable = 1;
    CKeyRepeat mRepeat;
    int32_t mIndex = 0;
    char mCaption[256] = {};
    int32_t mStock = 0;
    int32_t mBombs = 0;
    int32_t mAge = 0;

private:
    void DrawBackground();
    void Choose();
    void Type();
    void DrawHeading();
    void DrawText(const char* text, int x, int y, int height);

    MissionBoardArt m_art;
};

// The scene function of the board.
int MissionSelectScene(int message);
