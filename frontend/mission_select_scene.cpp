/*
 * Runs the mission board as a scene in one of two forms: a chooser when the stage id is -1, or a
 * briefing over a loaded stage's dimmed picture. Entry builds the planes, sprite sets, palette and
 * board; then each frame updates the board until it returns false, and the frame code picks the
 * next scene. Typed text collects in a separate layer that is drawn as one sprite, so a frame adds
 * at most a glyph. The working palette and the preselected index are shared globals, put back on
 * leaving.
 */
#include "frontend/mission_select_scene.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/panel_backdrop.h"
#include "frontend/presenter.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "platform/timer.h"
#include "play/field_map.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/play_resets.h"
#include "play/stage_start_scene.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/renderer.h"
#include "runtime/snapshot.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"

namespace vlt {
int32_t mMissionSelectIndex = -1;
} // namespace vlt

// Read only by the next board's constructor, where it overrides the current stage. A board resets
// the value when it goes, so set it after the previous board is gone and before entering the
// scene.
void SetMissionSelectIndex(int32_t index) {
    vlt::mMissionSelectIndex = index;
}

int32_t CountSelectableMissions() {
    int32_t n = 1;
    // A negative entry ends the order early. With the first two missions cleared and the third
    // not, n ends at 3; with all cleared it is one too many, hence the limit below.
    for (int i = 0; i < MISSION_COUNT && gaMissionOrder[i] >= 0 && IsStageCleared(gaMissionOrder[i]); ++i) {
        ++n;
    }
    return n < MISSION_COUNT ? n : MISSION_COUNT;
}

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr int kAlignCentre = 4;
constexpr int kSoundMove = 52;
constexpr int kSoundDecide = 53;
// About 0.17 cells a frame, so the eight-cell stock and bomb animations come round in about 47
// frames. The side animation has about half the step over four cells, which gives the same period.
constexpr int32_t kAnimStep = 11141;
constexpr int32_t kSideStep = 5570;
// Typing time added per frame. A glyph is drawn at 1.0, so a one-byte character takes two frames
// and a two-byte one four.
constexpr int32_t kSingleByteStep = kOne / 2;
constexpr int32_t kDoubleByteStep = kOne / 4;
constexpr int32_t kClosingStep = 52429; // 0.8
constexpr int32_t kClosingTime = 10 * kOne;
constexpr int kHeadingFrames = 10;
constexpr int kPlaybackStart = 300; // frames before a played-back briefing starts by itself
constexpr int kStockSlot = 5;
constexpr int kBombSlot = 24;
constexpr uint8_t kSilhouetteCover = 175;
constexpr uint8_t kHalfBright = 0x10;
constexpr int kStageColoursFirst = 64;
constexpr int kStageColoursEnd = 192;

// Full-width "0".."9" and the infinity sign for 10, in CP932.
constexpr const char* kWideNumber[11] = {
    "\x82\x4f", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53", "\x82\x54",
    "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58", "\x81\x87",
};
constexpr const char* kWideX = "\x82\x77";

void PlaySound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

// The stock or bombs line; a count outside 0..10 (a damaged record) is shown within it.
void WideCountLine(int32_t count, char* out, size_t size) {
    // The clamp keeps the index inside the table's 11 entries: -1 shows as 0 and 12 as the
    // infinity sign.
    const int32_t n = count < 0 ? 0 : count > 10 ? 10 : count;
    std::snprintf(out, size, "%s%s", kWideX, kWideNumber[n]);
}

} // namespace

bool CBoardSideAnim::Update() {
    // The phase wraps after four cells, so the fifth is not reached from here.
    mAnim = (mAnim + kSideStep) % (4 * kOne);
    if (m_cells) {
        m_cells->Draw(mAnim >> 16, mX, mY);
    }
    return true;
}

CMissionBoard::CMissionBoard(const MissionBoardArt& art)
    : mTimer(std::make_unique<CTimer>()), mPresenter(std::make_unique<CPresenter>(art.presenter)),
      mSideAnim(std::make_unique<CBoardSideAnim>(art.side)), m_art(art) {
    int32_t index = 0;
    if (vlt::mMissionSelectIndex >= 0) {
        index = vlt::mMissionSelectIndex;
        // Choose and mTiled test this id, so a preselected board pages through missions and shows
        // the tiles.
        vlt::mStageId = -1;
    } else if (FindMissionIndex(vlt::mStageId) >= 0) {
        index = GetMissionIndex();
    }
    if (index < 0 || index >= MISSION_COUNT) {
        index = 0;
    }
    SetMission(index);
    mTiled = vlt::mStageId == -1 ? 1 : 0;
    mSelectable = CountSelectableMissions();
}

CMissionBoard::~CMissionBoard() {
    vlt::mMissionSelectIndex = -1;
}

// The first swap makes the text layer the drawing target and the second restores the real back
// surface. A return between them would send later drawing into the layer.
void CMissionBoard::DrawText(const char* text, int x, int y, int height) {
    if (!m_art.textPlane) {
        return;
    }
    m_art.textPlane->SwapWithSecondary();
    DrawShadowText(text, x, y, height, 0, mTextColour);
    m_art.textPlane->SwapWithSecondary();
}

void CMissionBoard::DrawHeading() {
    char heading[32];
    std::snprintf(heading, sizeof heading, "MISSION %2d", mIndex + 1);
    DrawText(heading, 140, 20, 32);
}

// mIndex is set first because DrawHeading reads it, and the layer is wiped before the heading goes
// in, or the old caption would stay underneath. mFrames and mAge run on across a page change.
void CMissionBoard::SetMission(int32_t i) {
    mIndex = i;
    if (m_art.textPlane) {
        m_art.textPlane->SwapWithSecondary();
        if (vlt::mRenderer) {
            const RECT layer{0, 0, MISSION_BOARD_WIDTH, MISSION_BOARD_HEIGHT};
            vlt::mRenderer->FillRect(&layer, 255);
        }
        m_art.textPlane->SwapWithSecondary();
    }
    DrawHeading();
    MissionData data{};
    // Zeroed again so that nothing of a failed read is used. The caption is then empty, and
    // without a '~' in it the stock and bombs lines are not drawn.
    if (!ReadMissionData(i, data)) {
        data = MissionData{};
    }
    const bool english = CFG_LANGUAGE.Get(vlt::mSystemData.mSettings) != 0;
    std::memcpy(mCaption, english ? data.captionEn : data.captionJp, sizeof mCaption);
    mCaption[sizeof mCaption - 1] = '\0';
    mTextPos = 0;
    mColumn = 0;
    mLine = 0;
    mTextTime = 0;
    mStock = data.startStock;
    mBombs = data.startBombs;
    mActive = 1;
}

// The lowest layer, so Update calls it before drawing text and sprites. Once a mission is decided,
// mActive is 0 and the frame is left out.
void CMissionBoard::DrawBackground() {
    const BackdropScroll scroll = ComputeBackdropScroll(mTimer->Get());
    mScrollX = scroll.x;
    mScrollY = scroll.y;
    if (mTiled) {
        DrawPanelBackdrop(m_art.tiles, scroll);
    } else if (m_art.picture) {
        m_art.picture->DrawOpaque(0, 0, 0);
    }
    if (mActive && m_art.frame) {
        m_art.frame->Draw(0, 104 * kOne, 96 * kOne);
    }
}

void CMissionBoard::Choose() {
    const InputPad& pad = *vlt::mPad;
    if (vlt::mStageId != -1 || !pad.IsHeld(PAD_RIGHT | PAD_LEFT)) {
        return;
    }
    if (!mRepeat.Held(pad.IsPressed(PAD_RIGHT | PAD_LEFT) != 0)) {
        return;
    }
    int32_t next = mIndex;
    if (pad.IsHeld(PAD_LEFT)) {
        // Both ends wrap: with three selectable missions, left from 0 goes to 2 and right from 2
        // to 0. Left wins when both are held.
        next = mIndex > 0 ? mIndex - 1 : mSelectable - 1;
    } else {
        next = mIndex + 1 < mSelectable ? mIndex + 1 : 0;
    }
    // With a single selectable mission the wrap lands on the same index, and the caption must not
    // start again.
    if (next != mIndex) {
        PlaySound(kSoundMove);
        SetMission(next);
    }
}

// Types at most one glyph a frame and keeps its place between calls. '@' breaks the line without
// costing a frame; '~' waits 13 frames (13 * 0.8 passes 10), then shows the stock and bombs.
void CMissionBoard::Type() {
    const auto at = [this](int32_t pos) { return static_cast<unsigned char>(mCaption[pos]); };
    while (mTextPos < static_cast<int32_t>(sizeof mCaption) && at(mTextPos) != 0) {
        const unsigned char c = at(mTextPos);
        if (c == '@') {
            mColumn = 0;
            ++mLine;
            mTextTime = 0;
            ++mTextPos;
            continue;
        }
        if (c == '~') {
            mTextTime += kClosingStep;
            if (mTextTime >= kClosingTime) {
                char line[16];
                WideCountLine(mStock, line, sizeof line);
                DrawText(line, 210, 168, 32);
                WideCountLine(mBombs, line, sizeof line);
                DrawText(line, 210, 216, 32);
                // Jumping to the end skips whatever follows the '~' and keeps the two lines from
                // being drawn again.
                mTextPos = static_cast<int32_t>(std::strlen(mCaption)); // typing ends
            }
            return;
        }
        // A lead byte at the very end counts as a byte of its own.
        const int bytes = c >= 0x80 && at(mTextPos + 1) != 0 ? 2 : 1;
        mTextTime += c >= 0x80 ? kDoubleByteStep : kSingleByteStep;
        if (mTextTime < kOne) {
            return;
        }
        mTextTime -= kOne;
        char glyph[3] = {mCaption[mTextPos], bytes == 2 ? mCaption[mTextPos + 1] : '\0', '\0'};
        // Columns count bytes, 17 pixels each: after one two-byte character mColumn is 2 and the
        // next glyph starts at 17 * 2 + 28 = 62.
        DrawText(glyph, 17 * mColumn + 28, 36 * mLine + 64, 36);
        mColumn += bytes;
        mTextPos += bytes;
        return;
    }
}

// Draws from back to front while updating, so the order of the calls is the layering. The frame of
// the decision still returns true; the next call finds mActive 0, draws the bare background and
// returns false.
bool CMissionBoard::Update() {
    if (!mActive) {
        DrawBackground();
        return false;
    }
    if (vlt::mPad) {
        Choose();
    }
    DrawBackground();
    // Paging does not reset mFrames, so after the board's first ten frames a heading comes from
    // SetMission alone.
    if (mFrames < kHeadingFrames) {
        DrawHeading();
    }
    Type();

    mStockAnim = (mStockAnim + kAnimStep) % (8 * kOne);
    mBombAnim = (mBombAnim + kAnimStep) % (8 * kOne);
    if (m_art.text) {
        m_art.text->Draw(0, 104 * kOne, 96 * kOne);
    }
    if (const CCommonSprites* sprites = vlt::mCommonSprites) {
        if (const SpriteSet* stock = sprites->GetSet(kStockSlot)) {
            // The text layer lies at (104, 96), so the stock line's top is at 168 + 96 = 264 and
            // 280 is the middle of its 32 pixels. The bombs line is 48 lower.
            stock->DrawScaled(mStockAnim >> 16, 284 * kOne, 280 * kOne, 2 * kOne);
        }
        if (const SpriteSet* bomb = sprites->GetSet(kBombSlot)) {
            bomb->DrawScaled(mBombAnim >> 16, 284 * kOne, 328 * kOne, 2 * kOne);
        }
    }
    mPresenter->Update();
    mSideAnim->Update();

    ++mAge;
    const bool pressedA = vlt::mPad && vlt::mPad->IsPressed(PAD_A);
    if (pressedA || (vlt::mReplayPlayback && mAge >= kPlaybackStart)) {
        if (pressedA && !vlt::mReplayPlayback) {
            PlaySound(kSoundDecide);
        }
        // The load must come first, because the start values are read from the loaded mission.
        vlt::mMission.LoadByIndex(mIndex);
        vlt::mStartStock = vlt::mMission.mTargets[0];
        vlt::mStartBombs = vlt::mMission.mTargets[1];
        vlt::mTimeLimit = vlt::mMission.mTargets[2];
        mActive = 0;
    } else if (vlt::mPad && vlt::mPad->IsPressed(PAD_B)) {
        // B ends the board at once, and only when A did not start the mission in this same frame.
        return false;
    }
    ++mFrames;
    return true;
}

void CMissionBoard::Draw() {
    mPresenter->Draw();
    mSideAnim->Draw();
}

namespace {

// What the scene holds from enter to leave. Sprite sets come after their planes, so they go first; the
// board goes before both.
struct MissionSelect {
    PALETTEENTRY savedPalette[256] = {};
    std::unique_ptr<CPlane> sheetA;
    std::unique_ptr<CPlane> sheetB;
    std::unique_ptr<CPlane> textLayer;
    std::unique_ptr<CPlane> picture;
    std::unique_ptr<SpriteSet> presenter;
    std::unique_ptr<SpriteSet> side;
    std::unique_ptr<SpriteSet> tiles;
    std::unique_ptr<SpriteSet> frame;
    std::unique_ptr<SpriteSet> text;
    std::unique_ptr<SpriteSet> pictureSet;
    std::unique_ptr<CMissionBoard> board;
};
std::unique_ptr<MissionSelect> gSelect;

std::unique_ptr<SpriteSet> CutCells(CPlane* plane, int count, int w, int h, int (*x)(int), int (*y)(int)) {
    auto set = std::make_unique<SpriteSet>(plane, count, 0);
    for (int i = 0; i < count; ++i) {
        set->SetCell(i, x(i), y(i), w, h);
    }
    set->SetHotSpot(0, 0);
    return set;
}

// The stage picture of a briefing, dimmed outside the silhouette, with the silhouette a dark-blue shape;
// the stage's colours 64..191 go into the working palette.
void PrepareBriefing(MissionSelect& s, const StageRecord& record) {
    // Read aside so that only colours 64..191 are replaced; a failed read leaves the common
    // palette's.
    PALETTEENTRY stage[256];
    if (ReadPalette(ArchiveEntry{ARC_PORTRAIT, record.mPalette}, stage)) {
        for (int i = kStageColoursFirst; i < kStageColoursEnd; ++i) {
            vlt::gaPalette[i] = stage[i];
        }
    }
    // Index 175 lies in the range just copied, so its colour must be set after the copy.
    vlt::gaPalette[kSilhouetteCover].peRed = 0;
    vlt::gaPalette[kSilhouetteCover].peGreen = 0;
    vlt::gaPalette[kSilhouetteCover].peBlue = 50;
    s.picture = LoadPlane(ARC_PORTRAIT, record.mPicture);
    // A short entry leaves the rest of the map zero: no silhouette there.
    std::vector<uint8_t> map(static_cast<size_t>(640) * 480, 0);
    // Without the map or the lock the picture stays as loaded, neither dimmed nor with a
    // silhouette.
    const bool mapRead =
        ReadPackedData(record.mFieldMap, map.data(), 0, 0, ARC_PORTRAIT, map.size()) != nullptr;
    CSurface* surface = s.picture->GetSurface();
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (mapRead && surface && surface->Lock(nullptr, &bits, &pitch, 0) == DD_OK) {
        for (int y = 0; y < 480 && y < surface->Height(); ++y) {
            for (int x = 0; x < 640 && x < surface->Width(); ++x) {
                uint8_t& pixel = bits[static_cast<ptrdiff_t>(y) * pitch + x];
                // The dimming changes palette indices: setting bit 0x10 turns 0x45 into 0x55 and
                // leaves 0x55 alone. It relies on the palette holding the dimmer shades at those
                // indices.
                pixel = map[static_cast<size_t>(y * 640 + x)] & PS_SILHOUETTE ? kSilhouetteCover
                                                                              : pixel | kHalfBright;
            }
        }
        surface->Unlock();
    }
    s.pictureSet = std::make_unique<SpriteSet>(s.picture.get(), 1, 0);
    s.pictureSet->SetCell(0, 0, 0, 640, 480);
    s.pictureSet->SetHotSpot(0, 0);
}

// The order matters: the palette is saved before it is overwritten, the briefing changes colours
// on top of the common ones, the board comes after the sets it points to, and the display gets the
// finished palette last.
void Enter() {
    gSelect.reset();
    gSelect = std::make_unique<MissionSelect>();
    MissionSelect& s = *gSelect;
    std::memcpy(s.savedPalette, vlt::gaPalette, sizeof s.savedPalette);
    ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaPalette);
    s.sheetA = LoadPlane(MISSION_SHEET_A_ENTRY.mArchive, MISSION_SHEET_A_ENTRY.mOffset);
    s.sheetB = LoadPlane(MISSION_SHEET_B_ENTRY.mArchive, MISSION_SHEET_B_ENTRY.mOffset);
    s.textLayer = LoadPlane(ARC_GRAPHIC, 0);
    if (vlt::mRenderer) {
        s.textLayer->SwapWithSecondary();
        vlt::mRenderer->FillRect(nullptr, 255);
        s.textLayer->SwapWithSecondary();
    }

    vlt::mMission.mKeepSelect = vlt::mStageId == -1 ? 1 : 0;
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    if (record) {
        PrepareBriefing(s, *record);
    }

    // Five cells to a row, so cell 7 is at (256, 128). The side cells fill the third row, at y
    // 256.
    s.presenter = CutCells(
        s.sheetA.get(), PRESENTER_CELLS, MISSION_CELL, MISSION_CELL,
        [](int i) { return MISSION_CELL * (i % 5); }, [](int i) { return MISSION_CELL * (i / 5); });
    s.side = CutCells(
        s.sheetA.get(), MISSION_SIDE_CELLS, MISSION_CELL, MISSION_CELL,
        [](int i) { return MISSION_CELL * i; }, [](int) { return 2 * MISSION_CELL; });
    s.tiles = CutCells(
        s.sheetB.get(), 2, MISSION_CELL, MISSION_CELL, [](int) { return MISSION_TILE_X; },
        [](int i) { return MISSION_CELL * i; });
    s.frame = CutCells(
        s.sheetB.get(), 1, MISSION_BOARD_WIDTH, MISSION_BOARD_HEIGHT, [](int) { return 0; },
        [](int) { return 0; });
    s.text = CutCells(
        s.textLayer.get(), 1, MISSION_BOARD_WIDTH, MISSION_BOARD_HEIGHT, [](int) { return 0; },
        [](int) { return 0; });

    MissionBoardArt art;
    art.presenter = s.presenter.get();
    art.side = s.side.get();
    art.tiles = s.tiles.get();
    art.frame = s.frame.get();
    art.text = s.text.get();
    art.picture = s.pictureSet.get();
    art.textPlane = s.textLayer.get();
    // The constructor already draws a heading into the text layer, so the layer has to be filled
    // before this.
    s.board = std::make_unique<CMissionBoard>(art);
    if (m_lpDraw) {
        m_lpDraw->Clear();
        m_lpDraw->SetBrightness(256);
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

void Leave() {
    if (!gSelect) {
        return;
    }
    gSelect->board.reset();
    PALETTEENTRY saved[256];
    // Copied out first because savedPalette is freed together with gSelect.
    std::memcpy(saved, gSelect->savedPalette, sizeof saved);
    gSelect.reset();
    std::memcpy(vlt::gaPalette, saved, sizeof saved);
    if (m_lpDraw) {
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

void Frame() {
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (pad.IsPressed(PAD_QUIT) || (pad.IsHeld(PAD_ALT) && pad.IsHeld(PAD_F4))) {
        vlt::mFrame->Quit();
        return;
    }
    if (pad.IsPressed(PAD_F11) && (vlt::mSystemData.mUnlocks & UNLOCK_FREE_SHOT)) {
        SnapShot(nullptr, 0);
    }
    MissionSelect& s = *gSelect;
    if (s.board->Update()) {
        s.board->Draw();
        if (vlt::mCommonSprites) {
            vlt::mCommonSprites->DrawString(320 * kOne, 50 * kOne, "MISSION SELECT", kAlignCentre, kOne, kOne,
                                            0);
        }
        return;
    }
    const bool fromTitle = vlt::mMission.mKeepSelect == 1;
    if (fromTitle && m_lpDraw) {
        m_lpDraw->Clear();
        m_lpDraw->SetBrightness(0);
    }
    // Update returns false for a started mission as well as for B, so the button is tested again
    // to tell them apart.
    if (pad.IsPressed(PAD_B)) {
        if (fromTitle) {
            vlt::mFrame->JumpScene(TitleScene);
        } else {
            // A briefing lies on the stage's GameScene: leave through it, so that it frees the stage.
            vlt::mGameExit = GE_TITLE;
            vlt::mFrame->PopScene();
        }
        return;
    }
    vlt::mGameKind = GK_MISSION;
    ResetForNewGame();
    // A briefing already has its stage loaded and goes on to the stage start; the chooser goes
    // through GameScene.
    vlt::mFrame->JumpScene(fromTitle ? GameScene : StageStartScene);
}

} // namespace

int MissionSelectScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    case SCENE_RESUME:
        // Suspending frees everything, so resuming builds it anew and the caption is typed from
        // the start.
        Enter();
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        Leave();
        break;
    case SCENE_FRAME:
        if (gSelect && vlt::mPad) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
