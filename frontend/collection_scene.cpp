/*
 * Runs a scene as a list of tasks: a backdrop that stays for the whole visit, and one page at a
 * time over it, which draws and reads the pad in its Update. Enter loads the plane and sprites,
 * then adds the backdrop and the menu; a page hands over by adding its successor to the list and
 * returning false. The state lives in gCollection between Enter and Leave. Another scene is
 * reached through SetNextScene, and Frame jumps after updating and drawing. The endings page
 * pushes a scene from inside its Update, so Frame looks at gCollection again.
 */
#include "frontend/collection_scene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "frontend/collection_parts.h"
#include "frontend/ending_scenes.h"
#include "frontend/surface_text.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "play/route_plan.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/fade.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/snapshot.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"

namespace {

constexpr int32_t kFx = 1 << 16;
constexpr int kAlignCentre = 4;
constexpr int kSoundMove = 52;
constexpr int kSoundDecide = 53;

void Play(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

// The sprite sets are built on plane.get(), so the plane is declared before them: members go in
// reverse order, and the sets are gone before the plane they refer to.
struct Collection {
    TaskList tasks;
    // Null until a page asks for a scene; Frame tests it at the end of each pass.
    SceneFunction next = nullptr;
    std::unique_ptr<CPlane> plane;
    std::unique_ptr<SpriteSet> panel;
    std::unique_ptr<SpriteSet> tiles;
    std::unique_ptr<SpriteSet> digits[3];
    CollectionItem items[COLLECTION_MAX_ITEMS];
    int itemCount = 0;
    CCollectionBg* backdrop = nullptr;
};

// Null while the scene is not running. The accessors below and DrawTwoDigits test for that, but
// the pages' own Update methods count on it being set.
std::unique_ptr<Collection> gCollection;

} // namespace

// Indexed by item code, not by place in the menu: ENDING is code 2 but comes fifth in a full list.
const char* const gaCollectionItemLabel[COLLECTION_MAX_ITEMS] = {"GRAPHIC", "MUSIC",    "ENDING",
                                                                 "ATTACK",  "EXCONFIG", "EXIT"};

// The caller provides room for COLLECTION_MAX_ITEMS. Four items are unconditional, so the count is
// never below 4 and the menu can divide by it.
int BuildCollectionItems(CollectionItem* items) {
    int n = 0;
    if (CountClearedStages() > 0) {
        items[n++] = CI_GRAPHIC;
    }
    items[n++] = CI_MUSIC;
    items[n++] = CI_ATTACK;
    items[n++] = CI_EXCONFIG;
    if (vlt::mSystemData.mEndingBits != 0) {
        items[n++] = CI_ENDING;
    }
    // EXIT has to stay last: the menu's B button selects it as itemCount - 1.
    items[n++] = CI_EXIT;
    return n;
}

// Writes up to five numbers. An option keeps its own page number whatever else is granted: with
// only UNLOCK_HIT_DRAW and UNLOCK_LANGUAGE set the list is 0, 2, 4 and the count 3.
int BuildExtraConfigPages(int* pages) {
    const uint32_t u = vlt::mSystemData.mUnlocks;
    int n = 0;
    pages[n++] = 0;
    const uint32_t bits[4] = {UNLOCK_SNAP_SHOT, UNLOCK_HIT_DRAW, UNLOCK_FREE_SHOT, UNLOCK_LANGUAGE};
    for (int k = 0; k < 4; ++k) {
        if (u & bits[k]) {
            pages[n++] = k + 1;
        }
    }
    return n;
}

// Whole seconds are split by division, the rest of a second being dropped: 3725999 ms is 3725 s,
// which gives 01:02:05. The text needs 9 bytes with its terminator; a smaller size cuts it short.
void FormatPlayTime(uint32_t ms, char* out, int size) {
    uint32_t s = ms / 1000;
    uint32_t h = s / 3600;
    uint32_t m = s / 60 % 60;
    s %= 60;
    // Minutes and seconds are pinned together with the hours, so the text keeps its eight
    // characters and does not run on from 99:00:00 again.
    if (h > 99) {
        h = 99;
        m = 59;
        s = 59;
    }
    std::snprintf(out, static_cast<size_t>(size), "%02u:%02u:%02u", h, m, s);
}

int BuildEndingList(int* endings) {
    int n = 0;
    for (int b = 0; b < 3; ++b) {
        // The bit's number is the ending's number, which also indexes kEndingLabel, so the list
        // may have gaps: bits 0 and 2 give 0, 2.
        if (vlt::mSystemData.mEndingBits & (1u << b)) {
            endings[n++] = b;
        }
    }
    return n;
}

void BuildReplayRoute(bool trueEnding, int32_t* route) {
    constexpr int kBadLastStage = 26;
    std::vector<int32_t> cleared;
    for (int id = 0; id < FIRST_MISSION_ID; ++id) {
        if (IsStageCleared(id)) {
            cleared.push_back(id);
        }
    }
    const auto count = static_cast<uint32_t>(cleared.size());
    // Each place is swapped with one drawn from the whole list, which needs Random1(count) to stay
    // below count. With nothing cleared the loop does not run, so Random1 is not asked for a
    // number out of 0.
    for (uint32_t j = 0; j < count; ++j) {
        const uint32_t k = Random1(count);
        std::swap(cleared[j], cleared[k]);
    }
    for (int i = 0; i < ROUTE_LEVELS; ++i) {
        // The index wraps when fewer stages are cleared than the route has levels: 4 and 9 alone
        // give 4, 9, 4, 9, 4, 9. The test for empty also keeps the remainder from dividing by
        // zero.
        route[i] = cleared.empty() ? 0 : cleared[static_cast<size_t>(i) % cleared.size()];
    }
    if (!trueEnding) {
        route[ROUTE_LEVELS - 1] = kBadLastStage;
    }
}

// Left and right run through all the tracks in one line, from the end of a row to the start of the
// next (6 to 7) and from the last track to the first. Up and down stay in the column.
int MoveMusicCursor(int cursor, int move) {
    constexpr int kTracks = MUSIC_TRACK_COUNT;
    switch (move) {
    case 0:
        return cursor + 1 >= kTracks ? 0 : cursor + 1;
    case 1:
        return cursor == 0 ? kTracks - 1 : cursor - 1;
    case 2:
        // Up from the top row lands two rows lower, so 3 becomes 17. The 14 holds only for three
        // full rows of seven.
        return cursor >= 7 ? cursor - 7 : cursor + 14;
    default:
        // Down from the bottom row drops back to the column's top: 17 + 7 is past the end, and 17
        // % 7 is 3.
        return cursor + 7 < kTracks ? cursor + 7 : cursor % 7;
    }
}

bool GridCellExists(int page, int column, int row) {
    if (column < 0 || column > 5 || row < 0 || row > 5 || page < 0 || page > 1) {
        return false;
    }
    // Pages hold 36 cells and the second is not full. On page 1, row 4, column 4 is record 4 + 6 *
    // 10 = 64, the last of 65; column 5 would be 65 and does not exist.
    return column + 6 * (row + 6 * page) < STAGE_COUNT;
}

void MoveGridCursor(int page, int& column, int& row, int move) {
    switch (move) {
    case 0:
        // Seven columns, the seventh being the page arrow. A step right onto a missing cell goes
        // on to the arrow: on page 1, row 4, column 4 leads straight to 6.
        column = (column + 1) % 7;
        if (column < 6 && !GridCellExists(page, column, row)) {
            column = 6;
        }
        break;
    case 1:
        // Adding 6 modulo 7 is one step left, so column 0 wraps to the arrow. From the arrow the
        // cursor lands on 5 and backs up to the row's last cell, 4 in row 4 of page 1. The guard
        // ends the search in a row without cells.
        column = (column + 6) % 7;
        for (int guard = 0; column < 6 && !GridCellExists(page, column, row) && guard < 7; ++guard) {
            column = (column + 5) % 6;
        }
        break;
    default:
        // The arrow belongs to no row, so up and down leave it alone.
        if (column == 6) {
            break;
        }
        // Missing cells are stepped over, with wrapping: on page 1, column 5, down from row 3
        // passes rows 4 and 5 and stops at row 0. Six steps try the whole column.
        for (int guard = 0; guard < 6; ++guard) {
            row = (row + (move == 3 ? 1 : 5)) % 6;
            if (GridCellExists(page, column, row)) {
                break;
            }
        }
        break;
    }
}

int NextClearedRecord(int index, int step) {
    for (int k = 1; k <= STAGE_COUNT; ++k) {
        // The remainder of a negative number is negative in C++, hence the second round: from
        // index 0 with step -1, -1 % 65 is -1, and adding 65 makes it 64. The last try, k =
        // STAGE_COUNT, is index itself.
        const int n = ((index + step * k) % STAGE_COUNT + STAGE_COUNT) % STAGE_COUNT;
        if (IsStageCleared(n)) {
            return n;
        }
    }
    return index;
}

// A number or colour out of range draws nothing. The cells are 16 wide, so a single digit starts 8
// left of x and a pair starts 16 left: 12 puts its 1 at x - 16 and its 2 at x.
void DrawTwoDigits(int n, int colour, int x, int y) {
    if (!gCollection || colour < 0 || colour > 2 || n < 0 || n > 99) {
        return;
    }
    const SpriteSet& d = *gCollection->digits[colour];
    if (n < 10) {
        d.Draw(n, (x - 8) * kFx, y * kFx);
    } else {
        d.Draw(n / 10, (x - 16) * kFx, y * kFx);
        d.Draw(n % 10, x * kFx, y * kFx);
    }
}

// ---- Shared parts --------------------------------------------------------------------------------------

namespace collection {

// The pointers these accessors return belong to gCollection and end with it, so a page should
// fetch them when it needs them and be ready for null.
TaskList* Tasks() {
    return gCollection ? &gCollection->tasks : nullptr;
}
CCollectionBg* Backdrop() {
    return gCollection ? gCollection->backdrop : nullptr;
}
const SpriteSet* Panel() {
    return gCollection ? gCollection->panel.get() : nullptr;
}
const SpriteSet* Tiles() {
    return gCollection ? gCollection->tiles.get() : nullptr;
}
// Only notes the wish. The page asking is still inside its own Update, so the jump waits until
// Frame is done with the tasks.
void SetNextScene(SceneFunction next) {
    if (gCollection) {
        gCollection->next = next;
    }
}
void DrawCaption(const char* text, int y) {
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(320 * kFx, y * kFx, text, kAlignCentre, kFx, kFx, 0);
    }
}
void DrawHeading() {
    DrawCaption("COLLECTION", 50);
}
// True on the frames when the cursor should step. Letting go of the held keys resets the repeat,
// so the next press starts afresh; a new press is passed on to Held as such.
bool RepeatMove(CKeyRepeat& repeat, int pressedMask, int heldMask) {
    if (!vlt::mPad->IsHeld(heldMask)) {
        repeat.Released();
        return false;
    }
    return repeat.Held(vlt::mPad->IsPressed(pressedMask) != 0);
}

} // namespace collection

// ---- The backdrop --------------------------------------------------------------------------------------

void CCollectionBg::ScrollAt(uint32_t t, int32_t& x, int32_t& y) {
    // All in 16.16 pixels. The pattern repeats after (272, 0) and after (104, 74), so whole rows
    // can be taken off y if 104 each comes off x. For t = 3000 the offset is about (-90, 90); one
    // row off gives (-194, 16), and a column added makes it (78, 16).
    constexpr int64_t kRow = 74LL << 16, kShift = 104LL << 16, kColumn = 272LL << 16;
    // 64 bits, as 1966 * t leaves the range of int32_t once t passes about 1.09 million.
    int64_t yy = 1966LL * t;
    int64_t xx = -1966LL * t;
    const int64_t rows = yy / kRow;
    yy -= rows * kRow;
    xx -= rows * kShift;
    xx %= kColumn;
    if (xx < 0) {
        xx += kColumn;
    }
    x = static_cast<int32_t>(xx);
    y = static_cast<int32_t>(yy);
}

namespace {

void TileRect(const RECT& r, uint8_t fill, int cell, int32_t ox, int32_t oy) {
    Renderer& renderer = *vlt::mRenderer;
    // The pattern is laid over the whole screen from the same origin for every rectangle and the
    // clip shows one part of it, so the pieces join without seams.
    renderer.SetClip(&r);
    renderer.FillRect(&r, fill);
    const SpriteSet* tiles = collection::Tiles();
    if (tiles) {
        // The rows start above the screen and a column left of it, so tiles that are half in view
        // are drawn too. Keeping rowX below 272 keeps that first column at or left of x 0.
        int32_t rowX = ox;
        for (int32_t y = oy - 256 * kFx; y < 480 * kFx; y += 74 * kFx) {
            for (int32_t x = rowX - 272 * kFx; x < 640 * kFx; x += 272 * kFx) {
                tiles->Draw(cell, x, y);
            }
            rowX = (rowX + 104 * kFx) % (272 * kFx);
        }
    }
    // The clip belongs to the shared renderer; left in place, it would cut off whatever is drawn
    // next.
    renderer.SetClip(nullptr);
}

} // namespace

bool CCollectionBg::Update() {
    int32_t ox = 0, oy = 0;
    ScrollAt(m_timer.Get(), ox, oy);
    const int px = m_panelX >> 16, py = m_panelY >> 16;
    // Four strips around the panel's place. The side strips reach 16 pixels under its edges, and
    // the middle gets no tiles, because the panel is drawn over it when shown.
    const RECT around[4] = {
        {0, 0, 640, py}, {0, py, px + 16, 480}, {px + 416, py, 640, 480}, {px, py + 288, px + 416, 480}};
    for (const RECT& r : around) {
        TileRect(r, 166, 0, ox, oy);
    }
    // The shadow falls to the right and below, with the second tile on the same pattern. It starts
    // 8 and 2 pixels inside the panel's edges, so the panel has to be drawn after it.
    const RECT shadows[2] = {{px + 424, py + 16, px + 448, py + 304},
                             {px + 16, py + 286, px + 432, py + 304}};
    for (const RECT& r : shadows) {
        TileRect(r, 182, 1, ox, oy);
    }
    if (m_showPanel && collection::Panel()) {
        collection::Panel()->Draw(0, m_panelX, m_panelY);
    }
    return true;
}

// ---- The menu ------------------------------------------------------------------------------------------

namespace {

// The MUSIC, EXCONFIG and ENDING pages (below).
std::unique_ptr<CTask> NewMenuPage(CollectionItem item, int returnPosition);

// Works in two phases: until m_decision exists it moves the cursor, and from then on it takes no
// input and waits for the chosen item's delay to pass.
class CCollectionMenu : public CTask {
public:
    explicit CCollectionMenu(int cursor) : m_cursor(cursor) {}
    bool Update() override;
    void Draw() override {}

private:
    // A place in the item list, not an item code. Pages are given it and hand it back through
    // ReturnToMenu.
    int m_cursor;
    std::unique_ptr<CTimer> m_decision;
    std::unique_ptr<CFade> m_fade;
    CKeyRepeat m_repeat;
};

bool CCollectionMenu::Update() {
    Collection& c = *gCollection;
    collection::DrawHeading();
    // The position comes from whoever reopened the menu, so it is brought into the list before it
    // is used as an index.
    m_cursor = std::clamp(m_cursor, 0, c.itemCount - 1);
    for (int k = 0; k < c.itemCount; ++k) {
        // The chosen line blinks with a period of 300: shown at 0 to 150, skipped at 151 to 299.
        // At 500 the remainder is 200, so it is hidden.
        if (m_decision && k == m_cursor && m_decision->Get() % 300 >= 151) {
            continue;
        }
        collection::DrawCaption(gaCollectionItemLabel[c.items[k]], 150 + 40 * k);
    }
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawCursor(220 * kFx, (150 + 40 * m_cursor) * kFx);
    }
    InputPad& pad = *vlt::mPad;
    if (!m_decision) {
        if (pad.IsPressed(PAD_A)) {
            Play(kSoundDecide);
            m_decision = std::make_unique<CTimer>();
        } else if (pad.IsPressed(PAD_B)) {
            m_cursor = c.itemCount - 1;
            m_decision = std::make_unique<CTimer>();
        } else if (collection::RepeatMove(m_repeat, PAD_UP | PAD_DOWN, PAD_UP | PAD_DOWN)) {
            const int step = pad.IsHeld(PAD_DOWN) ? 1 : -1;
            // Adding the count first keeps the sum from going negative: up from 0 in a list of
            // four is (0 - 1 + 4) % 4 = 3.
            m_cursor = (m_cursor + step + c.itemCount) % c.itemCount;
            if (c.itemCount >= 2) {
                Play(kSoundMove);
            }
        }
        return true;
    }
    const CollectionItem item = c.items[m_cursor];
    if (item == CI_EXIT) {
        if (m_decision->Get() <= 500) {
            return true;
        }
        // The fade starts once the delay is over and is made only once; the passes after that read
        // its value until it has run out.
        if (!m_fade) {
            m_fade = std::make_unique<CFade>(800, 256, 0);
        }
        SetPaletteBrightness(m_fade->GetValue(), 0, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
        if (m_fade->IsRunning()) {
            return true;
        }
        collection::SetNextScene(TitleScene);
        m_lpDraw->Clear();
        return false;
    }
    // 1200 is four full blinks. EXIT has left the method above, so only items with a page get
    // here.
    if (m_decision->Get() <= 1200) {
        return true;
    }
    std::unique_ptr<CTask> page;
    switch (item) {
    case CI_GRAPHIC:
        page = NewGraphicGallery(m_cursor);
        break;
    case CI_ATTACK:
        page = NewAttackGallery(m_cursor);
        break;
    default:
        page = NewMenuPage(item, m_cursor);
        break;
    }
    // The successor is added before this task returns false, so the list is not left without a
    // page.
    c.tasks.AddBack(std::move(page), 0, 0);
    return false;
}

} // namespace

// The caller must return false from its Update afterwards, or both it and the menu would go on
// drawing and reading the pad.
void collection::ReturnToMenu(int position) {
    if (gCollection) {
        AddTask<CCollectionMenu>(&gCollection->tasks, {0, 0, 0}, position);
    }
}

// ---- The music test ------------------------------------------------------------------------------------

namespace {

// The music test's cursor: the menu cursor grown about the middle of the number it marks until it
// encloses the whole number, one digit or two, with room to spare. So it sits on the panel beside the
// digits and never across them, where a grey number under the red phase would hide it, and two digits
// are marked together.
void DrawMusicCursor(int track) {
    if (!vlt::mCommonSprites) {
        return;
    }
    // The frame's inside spans 12 of the cell's 16 pixels: grown 3.5 times it is 42 pixels, past the 32 of
    // a number's height and of two digits, and short of the 45 to the next number's middle less its half.
    const int32_t wide = track + 1 < 10 ? kFx * 9 / 4 : kFx * 7 / 2;
    vlt::mCommonSprites->DrawCursorScaled(MusicTrackX(track) * kFx, (MusicTrackY(track) + 16) * kFx, wide,
                                          kFx * 7 / 2);
}

class CMusicTest : public CTask {
public:
    explicit CMusicTest(int returnPosition) : m_return(returnPosition) {}
    ~CMusicTest() override { Stop(); }
    bool Update() override;
    void Draw() override {}

private:
    // B calls this and the destructor calls it again, so it has to work with the music already
    // stopped.
    void Stop() {
        if (vlt::mSoundManager) {
            vlt::mSoundManager->StopMusic();
        }
        m_playing = -1;
    }
    int m_return;
    int m_cursor = 0;
    // The track started last, or -1, which matches no number in the drawing loop.
    int m_playing = -1;
    CKeyRepeat m_repeat;
};

bool CMusicTest::Update() {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    collection::DrawHeading();
    collection::DrawCaption("MUSIC TEST", 150);
    for (int k = 0; k < MUSIC_TRACK_COUNT; ++k) {
        // Playing is tested first, so the track being played is highlighted whatever its lock
        // says.
        const int colour = k == m_playing ? 2 : IsMusicUnlocked(k) ? 0 : 1;
        DrawTwoDigits(k + 1, colour, MusicTrackX(k), MusicTrackY(k));
    }
    DrawMusicCursor(m_cursor);
    InputPad& pad = *vlt::mPad;
    // A on a locked track does nothing. On the track already playing it starts it over, as the
    // music is stopped and loaded anew.
    if (pad.IsPressed(PAD_A) && IsMusicUnlocked(m_cursor)) {
        if (vlt::mSoundManager) {
            vlt::mSoundManager->StopMusic();
            vlt::mSoundManager->LoadMusic(m_cursor);
            vlt::mSoundManager->PlayMusic();
        }
        m_playing = m_cursor;
    }
    if (pad.IsPressed(PAD_B)) {
        Stop();
        collection::ReturnToMenu(m_return);
        return false;
    }
    constexpr int kDirections = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT;
    if (collection::RepeatMove(m_repeat, kDirections, kDirections)) {
        // With two directions held the order is right, left, up. Down needs no test, because
        // RepeatMove returned true only with one of the four held.
        const int move = pad.IsHeld(PAD_RIGHT) ? 0 : pad.IsHeld(PAD_LEFT) ? 1 : pad.IsHeld(PAD_UP) ? 2 : 3;
        m_cursor = MoveMusicCursor(m_cursor, move);
        Play(kSoundMove);
    }
    return true;
}

// ---- The extra options ---------------------------------------------------------------------------------

const char* const kExtraTitle[5] = {"PLAY TIME", "SNAP SHOT", "HIT DRAW", "FREE SHOT", "LANGUAGE"};
const char* const kExtraJapanese[5] = {
    "",
    "\x83\x51\x81\x5b\x83\x80\x89\xe6\x96\xca\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xe9",
    "\x93\x96\x82\xbd\x82\xe8\x94\xbb\x92\xe8\x82\xf0\x95\x5c\x8e\xa6\x82\xc5\x82\xab\x82\xe9",
    "F11\x82\xc5\x89\xe6\x96\xca\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xe9",
    "\x95\x5c\x8e\xa6\x8c\xbe\x8c\xea\x82\xf0\x91\x49\x91\xf0\x82\xc5\x82\xab\x82\xe9",
};
const char* const kExtraEnglish[5] = {"", "Save Screen Shot in Game", "Draw Hit-Rect",
                                      "Save Screen Shot with F11", "Select Display Language"};

class CExtraConfig : public CTask {
public:
    explicit CExtraConfig(int returnPosition) : m_return(returnPosition) {
        // The list is made once, so an option granted while the page is open shows up on the next
        // visit.
        m_count = BuildExtraConfigPages(m_pages);
    }
    bool Update() override;
    void Draw() override {}

private:
    int m_return;
    int m_current = 0;
    int m_pages[5] = {};
    int m_count = 0;
};

bool CExtraConfig::Update() {
    collection::DrawHeading();
    collection::DrawCaption("EXTRA CONFIG", 150);
    const int page = m_pages[m_current];
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(140 * kFx, 215 * kFx, kExtraTitle[page], 3, kFx, kFx, 0);
    }
    if (page == 0) {
        // Comes before mPlayTime is read, so the text includes whatever it adds.
        AddPlayTime();
        char text[16];
        FormatPlayTime(vlt::mSystemData.mPlayTime, text, sizeof text);
        DrawGothicShadowText(text, 260, 250, 32, false, COLOR_WHITE);
    } else if (CFG_LANGUAGE.Get(vlt::mSystemData.mSettings) == 1) {
        DrawGothicShadowText(kExtraEnglish[page], 140, 250, 28, false, COLOR_WHITE);
    } else {
        DrawGothicShadowText(kExtraJapanese[page], 140, 250, 32, false, COLOR_WHITE);
    }
    char position[16];
    // Counts the granted pages from 0: with two options granted the last one reads 2/4.
    std::snprintf(position, sizeof position, "%d/4", m_current);
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(490 * kFx, 315 * kFx, position, 5, kFx, kFx, 0);
    }
    InputPad& pad = *vlt::mPad;
    if (pad.IsPressed(PAD_B)) {
        collection::ReturnToMenu(m_return);
        return false;
    }
    // Steps once for each press, without repeat, and stops at both ends.
    if (pad.IsPressed(PAD_LEFT) && m_current > 0) {
        --m_current;
    } else if (pad.IsPressed(PAD_RIGHT) && m_current + 1 < m_count) {
        ++m_current;
    }
    return true;
}

// ---- The endings ---------------------------------------------------------------------------------------

const char* const kEndingLabel[3] = {"TRUE ENDING   ", "BAD ENDING    ", "MISSION ENDING"};

class CEndingMenu : public CTask {
public:
    explicit CEndingMenu(int returnPosition) : m_return(returnPosition) {
        m_count = BuildEndingList(m_endings);
    }
    bool Update() override;
    void Draw() override {}

private:
    int m_return;
    int m_cursor = 0;
    CKeyRepeat m_repeat;
    int m_endings[3] = {};
    int m_count = 0;
    std::unique_ptr<CTimer> m_decision;
};

bool CEndingMenu::Update() {
    collection::DrawHeading();
    collection::DrawCaption("ENDING", 150);
    for (int k = 0; k < m_count; ++k) {
        if (m_decision && k == m_cursor && m_decision->Get() % 300 >= 151) {
            continue;
        }
        if (vlt::mCommonSprites) {
            // The labels are padded to 14 characters each, so centring them gives all of them the
            // same left edge.
            vlt::mCommonSprites->DrawString(340 * kFx, (215 + 40 * k) * kFx, kEndingLabel[m_endings[k]],
                                            kAlignCentre, kFx, kFx, 0);
        }
    }
    if (vlt::mCommonSprites && m_count > 0) {
        vlt::mCommonSprites->DrawCursor(200 * kFx, (215 + 40 * m_cursor) * kFx);
    }
    InputPad& pad = *vlt::mPad;
    if (!m_decision) {
        if (pad.IsPressed(PAD_A) && m_count > 0) {
            Play(kSoundDecide);
            m_decision = std::make_unique<CTimer>();
        } else if (pad.IsPressed(PAD_B)) {
            collection::ReturnToMenu(m_return);
            return false;
        } else if (m_count > 0 && collection::RepeatMove(m_repeat, PAD_UP | PAD_DOWN, PAD_UP | PAD_DOWN)) {
            const int step = pad.IsHeld(PAD_DOWN) ? 1 : -1;
            m_cursor = (m_cursor + step + m_count) % m_count;
            Play(kSoundMove);
        }
        return true;
    }
    if (m_decision->Get() < 1201) {
        return true;
    }
    // The timer is cleared and the ending copied out before the push, because the collection may
    // be gone when PushScene returns; after it no member is touched.
    m_decision.reset();
    const int ending = m_endings[m_cursor];
    vlt::mEndingFromCollection = 1;
    if (ending == 2) {
        vlt::mFrame->PushScene(MissionEndingScene);
    } else {
        // Route and flags are set before the push, so they are in place when the staff roll
        // starts. Ending 0 is the true one; 1 gets the bad ending's last level.
        BuildReplayRoute(ending == 0, vlt::mRouteHistory);
        vlt::mTrueEnding = ending == 0 ? 1 : 0;
        vlt::mFrame->PushScene(StaffRollScene);
    }
    return true;
}

std::unique_ptr<CTask> NewMenuPage(CollectionItem item, int returnPosition) {
    switch (item) {
    case CI_MUSIC:
        return std::make_unique<CMusicTest>(returnPosition);
    case CI_EXCONFIG:
        return std::make_unique<CExtraConfig>(returnPosition);
    // The menu deals with GRAPHIC, ATTACK and EXIT itself, which leaves ENDING for this case.
    default:
        return std::make_unique<CEndingMenu>(returnPosition);
    }
}

// ---- The scene -----------------------------------------------------------------------------------------

void Leave() {
    if (!gCollection) {
        return;
    }
    // Done by hand before the reset: tasks is the first member and would otherwise be destroyed
    // last, after the sprites and the plane.
    gCollection->tasks.Destroy(); // the pages' destructors stop the music test's track
    gCollection.reset();
    m_lpDraw->SetPalette(vlt::gaPalette);
}

void Enter() {
    // Entering while a collection exists tears the old one down first.
    Leave();
    gCollection = std::make_unique<Collection>();
    Collection& c = *gCollection;
    c.tasks.Create(10, 1, 0);
    ReadPalette(COLLECTION_PALETTE_ENTRY, vlt::gaBasePalette);
    // 256 is the value the menu's fade starts from, so this undoes the darkness a fade may have
    // left.
    SetPaletteBrightness(256, 0, 256);
    c.plane = LoadPlane(COLLECTION_PLANE_ENTRY.mArchive, COLLECTION_PLANE_ENTRY.mOffset);
    c.panel = std::make_unique<SpriteSet>(c.plane.get(), 1, 0);
    c.panel->SetCell(0, 0, 0, COLLECTION_PANEL_W, COLLECTION_PANEL_H);
    c.tiles = std::make_unique<SpriteSet>(c.plane.get(), 2, 0);
    for (int k = 0; k < 2; ++k) {
        c.tiles->SetCell(k, COLLECTION_TILE_X, COLLECTION_TILE_SIZE * k, COLLECTION_TILE_SIZE,
                         COLLECTION_TILE_SIZE);
    }
    for (int colour = 0; colour < 3; ++colour) {
        c.digits[colour] = std::make_unique<SpriteSet>(c.plane.get(), 10, 0);
        for (int d = 0; d < 10; ++d) {
            // A digit's cell number is the digit itself: 9 lies at 480 + 16 * 9 = 624 and ends at
            // the plane column 640.
            c.digits[colour]->SetCell(d, COLLECTION_DIGIT_X + 16 * d, COLLECTION_DIGIT_Y[colour], 16, 32);
        }
    }
    c.itemCount = BuildCollectionItems(c.items);
    // Added before the menu because both draw in Update: the panel has to be down before the
    // page's text goes on it.
    c.backdrop = AddTask<CCollectionBg>(&c.tasks, {0, 0, 0});
    AddTask<CCollectionMenu>(&c.tasks, {0, 0, 0}, 0);
    c.tasks.Flush();
    m_lpDraw->Clear();
    m_lpDraw->SetBrightness(256);
    m_lpDraw->SetPalette(vlt::gaPalette);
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
    Collection& c = *gCollection;
    c.tasks.UpdateAll();
    // Asks the global and not c, which would refer to a freed object if the collection was torn
    // down during the update.
    if (!gCollection) {
        return; // an ending was pushed and the frame has moved on
    }
    c.tasks.DrawAll();
    c.tasks.Flush();
    // Last, because a jump can end this scene and take the collection with it.
    if (c.next) {
        vlt::mFrame->JumpScene(c.next);
    }
}

} // namespace

int CollectionScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        Enter();
        break;
    case SCENE_LEAVE:
        Leave();
        break;
    case SCENE_FRAME:
        if (gCollection) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
