// The collection's two galleries: the stage pictures of the cleared records, browsed on a grid and viewed
// full screen, and the thumbnails of the attacks survived. Both move the panel out, take the palette over
// while they run and give both back before they return to the menu.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "frontend/collection_parts.h"
#include "frontend/collection_scene.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/surface_lock.h"
#include "runtime/system_data.h"

namespace {

// One pixel in 16.16 fixed point; sprite and panel positions are multiplied by it, while
// rectangles stay in whole pixels.
constexpr int32_t kFx = 1 << 16;
constexpr int kSoundMove = 52;
constexpr int kSoundDecide = 53;
constexpr int kArrowSlot = 54; // common sprites: the page arrows
constexpr int kSlot = 66;      // a grid column's slot
constexpr int32_t kPanelHome = 96 * kFx;
constexpr int32_t kPanelAway = 500 * kFx;
// The way between home and away is 404 pixels, so at 20 a frame the panel needs 21 calls in either
// direction.
constexpr int32_t kPanelStep = 20 * kFx;

void Play(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

// Callers edit vlt::gaBasePalette, but the display is given vlt::gaPalette, so an edit has to be
// followed by this call.
void Apply() {
    SetPaletteBrightness(256, 0, 256);
    m_lpDraw->SetPalette(vlt::gaPalette);
}

// A pitch of 72 leaves 6 pixels between slots of 66; column 5 starts at 467 and ends at 533.
int ColumnX(int c) {
    return 107 + 72 * c;
}
// A pitch of 56 leaves 6 pixels between frames of 50; row 5 starts at 409 and ends at 459.
int RowY(int r) {
    return 129 + 56 * r;
}

// What both galleries share: the panel's way out and back, the palette they take over, the grid.
class CGallery : public CTask {
public:
    CGallery(int returnPosition, ArchiveEntry palette) : m_return(returnPosition), m_paletteEntry(palette) {}
    // Both galleries draw from Update, state by state, so nothing is left for this pass.
    void Draw() override {}

protected:
    // The gallery palette with the saved common entries 0..63, applied.
    void LoadGalleryPalette() {
        // The read replaces the base palette first, then the saved common entries go back on top.
        // m_saved must be filled before this runs.
        ReadPalette(m_paletteEntry, vlt::gaBasePalette);
        std::copy_n(m_saved, 64, vlt::gaBasePalette);
        Apply();
    }
    // State 0: the panel moves down and out; then the palette is taken over. True when done.
    bool PanelOut() {
        CCollectionBg* bg = collection::Backdrop();
        // Without a backdrop there is nothing to move, and the palette is taken over on the first
        // call.
        if (bg) {
            bg->m_panelY += kPanelStep;
            if (bg->m_panelY < kPanelAway) {
                return false;
            }
            bg->m_showPanel = false;
        }
        // The copy has to come before LoadGalleryPalette, which overwrites the base palette and
        // takes entries 0..63 from m_saved.
        std::copy_n(vlt::gaBasePalette, 256, m_saved);
        LoadGalleryPalette();
        return true;
    }
    // State 4's end: the panel back below the screen, the whole saved palette restored.
    void PanelBack() {
        CCollectionBg* bg = collection::Backdrop();
        if (bg) {
            bg->m_showPanel = true;
            // The way out overshoots to 516 before the panel is hidden; the way back starts from
            // exactly 500.
            bg->m_panelY = kPanelAway;
        }
        std::copy_n(m_saved, 256, vlt::gaBasePalette);
        Apply();
    }
    // State 5: the panel moves up into place. True when it is home.
    bool PanelHome() {
        CCollectionBg* bg = collection::Backdrop();
        // The step is tested before it is taken, so the panel cannot pass its home: from 100 the
        // next step would give 80, below 96, and it is set to 96 instead.
        if (!bg || bg->m_panelY - kPanelStep < kPanelHome) {
            if (bg) {
                bg->m_panelY = kPanelHome;
            }
            return true;
        }
        bg->m_panelY -= kPanelStep;
        return false;
    }
    // Column c of page `page` with its left edge shifted by dx pixels, clipped to its slot.
    void DrawColumn(int page, int c, int dx, int selected) {
        // The clip spans the six rows of one column, so a sliding column appears and vanishes at
        // the edges of its own slot instead of running over its neighbours.
        const RECT slot{ColumnX(c), RowY(0), ColumnX(c) + kSlot, RowY(5) + 50};
        vlt::mRenderer->SetClip(&slot);
        for (int r = 0; r < 6; ++r) {
            // Indices run along the rows, 36 to a page: column 2, row 3 of page 1 is 2 + 6 * (3 +
            // 6) = 56.
            const int index = c + 6 * (r + 6 * page);
            // The last page may be only partly filled; cells past the end are left blank.
            if (!CellExists(index)) {
                continue;
            }
            const int x = ColumnX(c) + dx, y = RowY(r);
            const RECT frame{x, y, x + kSlot, y + 50};
            // The thumbnail starts one pixel inside this rectangle, so the fill shows as a border,
            // in colour 16 for the selected cell and 0 for the others.
            vlt::mRenderer->FillRect(&frame, index == selected ? 16 : 0);
            DrawThumb(index, x + 1, y + 1);
        }
        // The clip is renderer state and would cut whatever is drawn next if it stayed set.
        vlt::mRenderer->SetClip(nullptr);
    }
    // The offset function gives column c its own shift at frame f, which staggers the columns;
    // sign mirrors the direction of the movement.
    void DrawGrid(int page, int selected, int (*offset)(int c, int f), int f, int sign) {
        for (int c = 0; c < 6; ++c) {
            DrawColumn(page, c, sign * offset(c, f), selected);
        }
    }
    // The page change: the old page leaves and the new one comes, 5 px per frame. True when done.
    bool PageChange(int oldPage, int newPage, int selected) {
        // m_slide adds up over the calls, so the caller must set it to 0 when it starts a change.
        // The 14th call reaches 70, which is capped to the slot's 66 for drawing and ends the
        // change.
        m_slide += 5;
        const int off = std::min(m_slide, kSlot);
        // Going to a later page moves both pages left: at an offset of 5 the old column stands at
        // -5 and the new one at +61, side by side in the slot.
        const int dir = newPage > oldPage ? -1 : 1;
        for (int c = 0; c < 6; ++c) {
            // An index of -1 matches no cell, so the leaving page shows no selection.
            DrawColumn(oldPage, c, dir * off, -1);
            DrawColumn(newPage, c, dir * (off - kSlot), selected);
        }
        return m_slide >= kSlot;
    }
    void DrawCompletion() {
        if (!vlt::mCommonSprites) {
            return;
        }
        if (SpriteSet* banner = vlt::mCommonSprites->GetBannerSet()) {
            banner->Draw(0, 190 * kFx, 80 * kFx);
        }
        vlt::mCommonSprites->DrawDigits(375 * kFx, 80 * kFx, m_completion, 0, kFx, kFx, 0);
    }
    // The page arrows are the common ones (cell 0 left, 1 right), as on the configuration screen.
    static void DrawPageArrow(int cell, int x, int y) {
        if (const SpriteSet* arrows =
                vlt::mCommonSprites ? vlt::mCommonSprites->GetSet(kArrowSlot) : nullptr) {
            arrows->Draw(cell, x * kFx, y * kFx);
        }
    }
    virtual bool CellExists(int index) const = 0;
    virtual void DrawThumb(int index, int x, int y) = 0;

    // Runs from -66 to 0, each column 10 pixels behind the one before. Column 5 gets there at
    // frame 29 (116 - 50 = 66), the last frame the 30-frame states draw.
    static int SlideIn(int c, int f) { return std::min(kSlot, std::max(0, 4 * f - 10 * c)) - kSlot; }
    // Runs from 0 to 66, each column starting 3 frames after the one before. Column 5 starts after
    // frame 15 and is out at frame 29, where 70 is capped to 66.
    static int SlideOut(int c, int f) { return std::min(kSlot, std::max(0, 5 * (f - 3 * c))); }

    int m_return;
    ArchiveEntry m_paletteEntry;
    // The palette found on entry, filled once by PanelOut and kept unchanged until PanelBack
    // restores it.
    PALETTEENTRY m_saved[256]{};
    // Shared steps: 0 panel out, 1 grid in, 2 browsing, 3 page change, 4 grid out, 5 panel home.
    // The picture gallery adds 10 grid out towards a picture, 11 picture wiped in, 12 viewing, 13
    // leaving the view, 14 changing the picture.
    int m_state = 0;
    int m_frame = 0;
    int m_page = 0;
    int m_previousPage = 0;
    int m_slide = 0;
    char m_completion[16] = {};
};

// ---- The picture gallery -------------------------------------------------------------------------------

class CGraphicGallery : public CGallery {
public:
    explicit CGraphicGallery(int returnPosition) : CGallery(returnPosition, GALLERY_PALETTE_ENTRY) {
        m_plane = LoadPlane(GALLERY_PLANE_ENTRY.mArchive, GALLERY_PLANE_ENTRY.mOffset);
        m_thumbs = std::make_unique<SpriteSet>(m_plane.get(), STAGE_COUNT, 0);
        for (int n = 0; n < STAGE_COUNT; ++n) {
            // A cleared stage has its own thumbnail in a sheet ten wide, so 23 lies in column 3 of
            // row 2. The others share one locked picture, which keeps cell numbers equal to stage
            // numbers.
            if (IsStageCleared(n)) {
                m_thumbs->SetCell(n, GALLERY_THUMB_W * (n % 10), GALLERY_THUMB_H * (n / 10), GALLERY_THUMB_W,
                                  GALLERY_THUMB_H);
            } else {
                m_thumbs->SetCell(n, GALLERY_LOCKED_X, GALLERY_LOCKED_Y, GALLERY_THUMB_W, GALLERY_THUMB_H);
            }
        }
        m_arrows = std::make_unique<SpriteSet>(m_plane.get(), 2, 0);
        m_arrows->SetCell(0, 0, GALLERY_ARROW_Y, GALLERY_ARROW_SIZE, GALLERY_ARROW_SIZE);
        m_arrows->SetCell(1, 64, GALLERY_ARROW_Y, GALLERY_ARROW_SIZE, GALLERY_ARROW_SIZE);
        m_digits = std::make_unique<SpriteSet>(m_plane.get(), 10, 0);
        for (int d = 0; d < 10; ++d) {
            m_digits->SetCell(d, 192 + 16 * d, GALLERY_ARROW_Y, 16, 32);
        }
        // Integer division rounds down, so 100% needs the count to reach STAGE_COUNT.
        std::snprintf(m_completion, sizeof m_completion, "%3d%%", CountClearedStages() * 100 / STAGE_COUNT);
    }
    bool Update() override;

private:
    bool CellExists(int index) const override { return index >= 0 && index < STAGE_COUNT; }
    void DrawThumb(int index, int x, int y) override { m_thumbs->Draw(index, x * kFx, y * kFx); }
    // Column 6 is the page arrow beside the grid, which is no record and gives -1.
    int Selected() const { return m_column == 6 ? -1 : m_column + 6 * (m_row + 6 * m_page); }
    void Browse();
    void SetUpPicture(int n);
    void ViewingPalette();
    void View();
    void ChangePicture();
    void LeaveView();
    void DrawPicture(const RECT& part);
    void DrawViewArrow(int cell, int x, int y) { m_arrows->Draw(cell, x * kFx, y * kFx); }

    std::unique_ptr<CPlane> m_plane;
    std::unique_ptr<SpriteSet> m_thumbs;
    std::unique_ptr<SpriteSet> m_arrows; // the view's arrows, on the gallery's plane
    std::unique_ptr<SpriteSet> m_digits;
    std::unique_ptr<CPlane> m_picture;
    std::unique_ptr<CPlane> m_next;
    int m_column = 0;
    int m_row = 0;
    int m_shown = 0;
    int m_chosen = 0;
    int m_direction = 1;
    bool m_info = true;
    CKeyRepeat m_repeat;
};

const StageRecord& Record(int n) {
    const StageRecord* r = GetStageRecord(n);
    // An unknown number falls back to the first record, so callers can use the reference without a
    // check.
    return r ? *r : gaStageTable[0];
}

// Moves every pixel value of `from` and above by `add` (mod 256) in the plane; a failed lock skips it.
void RaisePixels(CPlane* plane, int from, int add, bool nonZeroOnly = false, int below = -1,
                 int belowAdd = 0) {
    // A null plane and a plane without a surface are skipped like a failed lock.
    CSurface* s = plane ? plane->GetSurface() : nullptr;
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (!s || SurfaceLock(s, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    for (int y = 0; y < s->Height(); ++y) {
        // Rows are pitch bytes apart, which may be more than the width; the cast widens the
        // product before the multiplication.
        uint8_t* row = bits + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < s->Width(); ++x) {
            const int v = row[x];
            // Keeps pixels of value 0 at 0 when the caller asks for it, whatever the ranges below
            // would do to them.
            if (nonZeroOnly && v == 0) {
                continue;
            }
            // Values under `below` take their own shift, the rest are tested against `from`. The
            // default of -1 turns this branch off.
            if (below >= 0 && v < below) {
                row[x] = static_cast<uint8_t>(v + belowAdd);
            } else if (v >= from) {
                row[x] = static_cast<uint8_t>(v + add);
            }
        }
    }
    SurfaceUnlock(s, nullptr);
}

// Prepares the wipe while entries 160..175 keep their present colours. The picture's own colours
// for that range go to 176..191 and its pixels follow by 16: pixel 165 becomes 181 and finds
// colour 165 there. Palette and pixels have to move together or the picture shows wrong colours.
void CGraphicGallery::SetUpPicture(int n) {
    PALETTEENTRY p[256];
    std::copy_n(vlt::gaBasePalette, 256, p);
    ReadPalette({ARC_PORTRAIT, Record(n).mPalette}, p);
    std::copy(p + 64, p + 160, vlt::gaBasePalette + 64);
    std::copy(p + 160, p + 176, vlt::gaBasePalette + 176);
    Apply();
    m_picture = LoadPlane(ARC_PORTRAIT, Record(n).mPicture);
    RaisePixels(m_picture.get(), 160, 16);
}

// Undoes the shift of SetUpPicture once the picture fills the screen: the colours at 176..191 are
// copied back to 160..175, and a freshly loaded plane with unshifted pixels replaces the raised
// one. Entries 0..63 change from the saved common colours to the gallery's.
void CGraphicGallery::ViewingPalette() {
    PALETTEENTRY g[256];
    std::copy_n(vlt::gaBasePalette, 256, g);
    ReadPalette(GALLERY_PALETTE_ENTRY, g);
    std::copy_n(g, 64, vlt::gaBasePalette);
    std::copy(vlt::gaBasePalette + 176, vlt::gaBasePalette + 192, vlt::gaBasePalette + 160);
    Apply();
    m_picture = LoadPlane(ARC_PORTRAIT, Record(m_chosen).mPicture);
    m_shown = m_chosen;
}

void CGraphicGallery::DrawPicture(const RECT& part) {
    // The same rectangle serves as source and destination, so a partial draw uncovers the picture
    // in place rather than sliding it. An empty part, as at the end of a wipe, is skipped.
    if (m_picture && part.right > part.left) {
        vlt::mRenderer->BltOpaque(m_picture.get(), part.left * kFx, part.top * kFx, part);
    }
}

// Draws the grid as it stands, then reads the pad, so a change shows from the next frame. A goes
// before B and B before the directions, and one frame acts on one of them.
void CGraphicGallery::Browse() {
    DrawGrid(
        m_page, Selected(), [](int, int) { return 0; }, 0, 1);
    char text[24];
    std::snprintf(text, sizeof text, "%d/2", m_page + 1);
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(630 * kFx, 470 * kFx, text, 8, kFx, kFx, 0);
    }
    if (m_page == 0) {
        DrawPageArrow(1, 580, 290);
    } else {
        DrawPageArrow(0, 60, 290);
    }
    if (vlt::mCommonSprites) {
        // On the arrow column the cursor stands at the arrow of this page, right on page 0 and
        // left on page 1, the same points the arrows are drawn at above.
        const int32_t cx = m_column == 6 ? (m_page == 0 ? 580 : 60) : 158 + 72 * m_column;
        const int32_t cy = m_column == 6 ? 290 : 165 + 56 * m_row;
        vlt::mCommonSprites->DrawCursor(cx * kFx, cy * kFx);
    }
    InputPad& pad = *vlt::mPad;
    if (pad.IsPressed(PAD_A)) {
        if (m_column == 6) {
            m_previousPage = m_page;
            // With two pages the arrow simply switches between 0 and 1.
            m_page = 1 - m_page;
            // The new page may have fewer rows; the row climbs until its first cell exists,
            // stopping at 0 at the latest.
            while (m_row > 0 && !GridCellExists(m_page, 0, m_row)) {
                --m_row;
            }
            Play(kSoundDecide);
            m_state = 3;
            m_slide = 0;
        } else if (IsStageCleared(Selected())) {
            Play(kSoundDecide);
            m_chosen = Selected();
            m_state = 10;
            m_frame = 0;
        }
        // A on a locked cell ends up here too: nothing opens, and no direction is read in that
        // frame.
        return;
    }
    if (pad.IsPressed(PAD_B)) {
        m_state = 4;
        m_frame = 0;
        return;
    }
    constexpr int kDirections = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT;
    if (collection::RepeatMove(m_repeat, kDirections, kDirections)) {
        // The move is coded 0 right, 1 left, 2 up, 3 down. With several held, the first in that
        // order wins.
        const int move = pad.IsHeld(PAD_RIGHT) ? 0 : pad.IsHeld(PAD_LEFT) ? 1 : pad.IsHeld(PAD_UP) ? 2 : 3;
        MoveGridCursor(m_page, m_column, m_row, move);
        Play(kSoundMove);
    }
}

void CGraphicGallery::View() {
    DrawPicture({0, 0, 640, 480});
    if (m_info) {
        DrawViewArrow(0, 500, 440);
        DrawViewArrow(1, 564, 440);
        const int n = m_shown + 1;
        // Numbers are shown from 1, and the tens digit is left out below 10: record 22 draws 2 at
        // 532 and 3 at 548.
        if (n > 9) {
            m_digits->Draw(n / 10, 532 * kFx, 440 * kFx);
        }
        m_digits->Draw(n % 10, 548 * kFx, 440 * kFx);
    }
    InputPad& pad = *vlt::mPad;
    if (pad.IsPressed(PAD_B)) {
        // Puts the colours of 160..175 at 176..191 as well, ready for LeaveView to raise the
        // picture's pixels by 16 on its first frame.
        std::copy(vlt::gaBasePalette + 160, vlt::gaBasePalette + 176, vlt::gaBasePalette + 176);
        Apply();
        m_state = 13;
        m_frame = 0;
    } else if (pad.IsPressed(PAD_A)) {
        m_info = !m_info;
    } else if (pad.IsHeld(PAD_LEFT) || pad.IsHeld(PAD_RIGHT)) {
        // The keys are read as held, and state 14 ignores them, so holding one starts the next
        // change as soon as the last one has ended. Left wins when both are held.
        m_direction = pad.IsHeld(PAD_LEFT) ? -1 : 1;
        m_chosen = NextClearedRecord(m_shown, m_direction);
        Play(kSoundMove);
        m_state = 14;
        m_frame = 0;
    }
}

// Wipes from the shown picture to the chosen one over 16 frames. Both are on screen at once under
// a single palette, so the new one is first shown with shifted pixels and colours, and swapped for
// an unshifted copy when the old one is gone.
void CGraphicGallery::ChangePicture() {
    ++m_frame;
    if (m_frame == 1) {
        PALETTEENTRY p[256];
        std::copy_n(vlt::gaBasePalette, 256, p);
        ReadPalette({ARC_PORTRAIT, Record(m_chosen).mPalette}, p);
        m_next = LoadPlane(ARC_PORTRAIT, Record(m_chosen).mPicture);
        // The old picture still uses 64..175, so the new one is moved around it: 64..95 goes down
        // to 32..63 and 96..174 goes up to 176..254. Pixel 70 becomes 38 and pixel 100 becomes
        // 180; the two copies below move the colours the same way.
        RaisePixels(m_next.get(), 96, 80, true, 96, -32);
        std::copy(p + 64, p + 96, vlt::gaBasePalette + 32);
        std::copy(p + 96, p + 175, vlt::gaBasePalette + 176);
        Apply();
        DrawPicture({0, 0, 640, 480});
        return;
    }
    // The new part is 0 wide at frame 2, 600 at frame 14 and is capped to 640 at frame 15, where
    // the old part becomes empty.
    const int w = std::min(50 * (m_frame - 2), 640);
    // Going forward, the new picture grows from the right edge; going back, from the left.
    const RECT keep = m_direction > 0 ? RECT{0, 0, 640 - w, 480} : RECT{w, 0, 640, 480};
    const RECT come = m_direction > 0 ? RECT{640 - w, 0, 640, 480} : RECT{0, 0, w, 480};
    DrawPicture(keep);
    if (m_next && come.right > come.left) {
        vlt::mRenderer->BltOpaque(m_next.get(), come.left * kFx, 0, come);
    }
    // The old picture is fully covered from this frame on, so its entries 64..175 can take the new
    // colours. The shifted plane on screen does not depend on them.
    if (m_frame == 15) {
        PALETTEENTRY p[256];
        std::copy_n(vlt::gaBasePalette, 256, p);
        ReadPalette({ARC_PORTRAIT, Record(m_chosen).mPalette}, p);
        std::copy(p + 64, p + 176, vlt::gaBasePalette + 64);
        Apply();
    }
    if (m_frame == 16) {
        // The unshifted plane can take over now because its colours were put in place one frame
        // earlier.
        m_picture = LoadPlane(ARC_PORTRAIT, Record(m_chosen).mPicture);
        m_next.reset();
        m_shown = m_chosen;
        // Moves the grid cursor to the new picture, so that leaving the view returns to it: record
        // 40 is page 1, row 0, column 4.
        m_page = m_shown / 36;
        m_row = m_shown % 36 / 6;
        m_column = m_shown % 6;
        m_state = 12;
    }
}

void CGraphicGallery::LeaveView() {
    ++m_frame;
    if (m_frame == 1) {
        // The saved common colours come back first. The pixels from 160 up are then raised by 16
        // onto the copy that View made when B was pressed, so the picture keeps its look.
        std::copy_n(m_saved, 64, vlt::gaBasePalette);
        Apply();
        RaisePixels(m_picture.get(), 160, 16);
    } else if (m_frame == 2) {
        // These entries can be given back only after the pixels were raised on frame 1; before
        // that the picture still drew with them.
        std::copy(m_saved + 160, m_saved + 176, vlt::gaBasePalette + 160);
        Apply();
    }
    // The left edge moves 30 pixels a frame from frame 3 on. Nothing of the picture is left at
    // frame 24 (660, capped to 640), and frame 25 (690) ends the state.
    const int x = 30 * std::max(0, m_frame - 2);
    DrawPicture({std::min(x, 640), 0, 640, 480});
    if (x >= 670) {
        // The picture's colours are replaced as a whole by the gallery's before the grid slides in
        // again from state 1.
        LoadGalleryPalette();
        m_picture.reset();
        m_state = 1;
        m_frame = 0;
    }
}

// Runs one step of the state machine per call and draws it. It returns false once, when the panel
// is home and the menu has been asked for; a new state is first drawn on the next call.
bool CGraphicGallery::Update() {
    collection::DrawHeading();
    if (m_state >= 1 && m_state <= 4) {
        DrawCompletion();
    }
    switch (m_state) {
    case 0:
        if (PanelOut()) {
            m_state = 1;
            m_frame = 0;
        }
        break;
    case 1:
        DrawGrid(m_page, Selected(), SlideIn, m_frame, 1);
        // Frames 0 to 29 are drawn, just enough for column 5 to arrive.
        if (++m_frame >= 30) {
            m_state = 2;
        }
        break;
    case 2:
        Browse();
        break;
    case 3:
        if (PageChange(m_previousPage, m_page, Selected())) {
            m_state = 2;
        }
        break;
    case 4:
        // The negative sign sends the columns out to the left; state 10 uses the same slide to the
        // right when a picture was chosen.
        DrawGrid(m_page, Selected(), SlideOut, m_frame, -1);
        if (++m_frame >= 30) {
            // The saved palette returns only after the last column has left its slot, so no
            // thumbnail is seen in the wrong colours.
            PanelBack();
            m_state = 5;
        }
        break;
    case 5:
        if (PanelHome()) {
            collection::ReturnToMenu(m_return);
            return false;
        }
        break;
    case 10:
        DrawGrid(m_page, Selected(), SlideOut, m_frame, 1);
        if (++m_frame >= 30) {
            // The picture's colours overwrite part of the gallery's, so this waits until the grid
            // is out of its slots.
            SetUpPicture(m_chosen);
            m_state = 11;
            m_frame = 0;
        }
        break;
    case 11:
        ++m_frame;
        // The wipe uncovers 40 pixels a frame from the left and is complete at frame 16, the frame
        // that hands over to viewing.
        DrawPicture({0, 0, std::min(40 * m_frame, 640), 480});
        if (m_frame >= 16) {
            ViewingPalette();
            m_state = 12;
        }
        break;
    case 12:
        DrawCompletion();
        View();
        break;
    case 13:
        LeaveView();
        break;
    case 14:
        ChangePicture();
        break;
    default:
        break;
    }
    return true;
}

// ---- The attack gallery --------------------------------------------------------------------------------

class CAttackGallery : public CGallery {
public:
    explicit CAttackGallery(int returnPosition) : CGallery(returnPosition, ATTACK_GALLERY_PALETTE_ENTRY) {
        for (int k = 0; k < 2; ++k) {
            m_planes[k] =
                LoadPlane(ATTACK_GALLERY_PLANE_ENTRY[k].mArchive, ATTACK_GALLERY_PLANE_ENTRY[k].mOffset);
        }
        for (int i = 0; i < ATTACK_INDEX_COUNT; ++i) {
            const bool cleared = IsAttackCleared(i);
            // Cleared attacks below 100 lie on the first plane, the later ones on the second,
            // which also holds the locked picture. A set draws from one plane, hence one set per
            // attack.
            CPlane* plane = m_planes[cleared && i < 100 ? 0 : 1].get();
            m_thumbs[i] = std::make_unique<SpriteSet>(plane, 1, 0);
            if (cleared) {
                // Each plane starts again at its top row: attack 137 lies on the second plane in
                // column 7, row 37 / 10 = 3.
                m_thumbs[i]->SetCell(0, GALLERY_THUMB_W * (i % 10), GALLERY_THUMB_H * (i % 100 / 10),
                                     GALLERY_THUMB_W, GALLERY_THUMB_H);
            } else {
                m_thumbs[i]->SetCell(0, ATTACK_LOCKED_X, ATTACK_LOCKED_Y, GALLERY_THUMB_W, GALLERY_THUMB_H);
            }
        }
        std::snprintf(m_completion, sizeof m_completion, "%3d%%",
                      CountAttackBits() * 100 / ATTACK_INDEX_COUNT);
    }
    bool Update() override;

private:
    // Four pages of 36 cells reach indices 0 to 143; a larger ATTACK_INDEX_COUNT needs more pages
    // here.
    static constexpr int kPages = 4;
    bool CellExists(int index) const override { return index >= 0 && index < ATTACK_INDEX_COUNT; }
    void DrawThumb(int index, int x, int y) override { m_thumbs[index]->Draw(0, x * kFx, y * kFx); }

    std::unique_ptr<CPlane> m_planes[2];
    std::unique_ptr<SpriteSet> m_thumbs[ATTACK_INDEX_COUNT];
};

// Follows the shared states 0 to 5 without a cursor: the pad turns whole pages, and -1 is passed
// as the selection throughout.
bool CAttackGallery::Update() {
    collection::DrawHeading();
    if (m_state >= 1 && m_state <= 4) {
        DrawCompletion();
    }
    InputPad& pad = *vlt::mPad;
    switch (m_state) {
    case 0:
        if (PanelOut()) {
            m_state = 1;
            m_frame = 0;
        }
        break;
    case 1:
        DrawGrid(m_page, -1, SlideIn, m_frame, 1);
        if (++m_frame >= 30) {
            m_state = 2;
        }
        break;
    case 2: {
        DrawGrid(
            m_page, -1, [](int, int) { return 0; }, 0, 1);
        char text[24];
        std::snprintf(text, sizeof text, "%d/%d", m_page + 1, kPages);
        if (vlt::mCommonSprites) {
            vlt::mCommonSprites->DrawString(630 * kFx, 470 * kFx, text, 8, kFx, kFx, 0);
        }
        if (m_page < kPages - 1) {
            DrawPageArrow(1, 580, 290);
        }
        if (m_page > 0) {
            DrawPageArrow(0, 60, 290);
        }
        // The page limits are part of the test, so m_page stays within 0..3 and a press at either
        // end starts no change.
        const bool left = pad.IsPressed(PAD_LEFT) && m_page > 0;
        const bool right = pad.IsPressed(PAD_RIGHT) && m_page < kPages - 1;
        if (left || right) {
            m_previousPage = m_page;
            // Right wins when both directions count in the same frame.
            m_page += right ? 1 : -1;
            Play(kSoundDecide);
            m_state = 3;
            m_slide = 0;
        } else if (pad.IsPressed(PAD_B)) {
            m_state = 4;
            m_frame = 0;
        }
        break;
    }
    case 3:
        if (PageChange(m_previousPage, m_page, -1)) {
            m_state = 2;
        }
        break;
    case 4:
        DrawGrid(m_page, -1, SlideOut, m_frame, -1);
        if (++m_frame >= 30) {
            PanelBack();
            m_state = 5;
        }
        break;
    case 5:
        if (PanelHome()) {
            collection::ReturnToMenu(m_return);
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace

std::unique_ptr<CTask> NewGraphicGallery(int returnPosition) {
    return std::make_unique<CGraphicGallery>(returnPosition);
}

std::unique_ptr<CTask> NewAttackGallery(int returnPosition) {
    return std::make_unique<CAttackGallery>(returnPosition);
}
