// The two endings the stage selection leads to: the congratulation screen of the route's other ending and
// the paged presentation of the true ending, each going on to name entry.
#include <algorithm>
#include <array>
#include <memory>

#include "frontend/ending_leave.h"
#include "frontend/ending_scenes.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "platform/timer.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"

// Even parts are the left half of a picture and odd ones the right half, so part p belongs to
// picture p / 2; part 5 is the right half of picture 2. The last part starts at its picture's left
// edge with its own width. An index out of range gives an empty rectangle.
RECT TrueEndingPartRect(int part) {
    if (part < 0 || part >= TRUE_PART_COUNT) {
        return {0, 0, 0, 0};
    }
    if (part == TRUE_PART_COUNT - 1) {
        return {0, 0, TRUE_LAST_PART_W, 480};
    }
    return part % 2 == 0 ? RECT{0, 0, 320, 480} : RECT{320, 0, 640, 480};
}

namespace {

constexpr int32_t kFx = 1 << 16;

// ---- The congratulation screen -----------------------------------------------------------------------

bool gBadEntered = false;

void StopMusic() {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
}

void PlayTrack(int track) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(track);
        vlt::mSoundManager->PlayMusic();
    }
}

// ---- The true ending ----------------------------------------------------------------------------------

constexpr int kPages = 8;
// Added to the text column's base, 0 on even pages and 340 on odd ones; page 3 therefore rests at
// 340 - 20 = 320.
constexpr int kPageOffset[kPages] = {30, 20, 20, -20, 45, 10, 10, 0};
// Caption cells by page; -1 means the page has no such caption, and DrawPage tests for it before
// drawing.
constexpr int kHeadingCell[kPages] = {0, 1, 2, 0, 1, 3, 4, -1};
constexpr int kNameCell[kPages] = {5, 6, 7, 8, 9, -1, -1, -1};
constexpr int kNameOffset[kPages] = {192, 140, 78, 98, 126, 0, 0, 0};
constexpr const char* kLastPage[4] = {"Thank you for playing.", "You have reached", "the TRUE TESSERA RUSH.",
                                      "See You Next TESSERA RUSH"};

// The sprite sets are built on raw pointers to the planes. Members are destroyed in reverse order,
// so the planes must stay declared before the sets to outlive them. The timer restarts at each
// change of state: 0 is a blank pause, 1 the slide in, 2 the hold and 3 the fade out.
struct TrueEnding {
    std::array<std::unique_ptr<CPlane>, TRUE_ENDING_PICTURES> planes;
    std::unique_ptr<CPlane> letterPlane;
    std::array<std::unique_ptr<SpriteSet>, TRUE_PART_COUNT> parts;
    std::unique_ptr<SpriteSet> captions;
    std::unique_ptr<SpriteSet> reveals;
    std::unique_ptr<SpriteSet> letters;
    CTimer timer;
    int page = 0;
    int state = 0;
    int rolePhase = 0;
    int roleIndex = 0;
};

std::unique_ptr<TrueEnding> gTrue;

// Does nothing when no presentation is running, so calling it again, or from EnterTrue, does not
// stop music that another scene started.
void LeaveTrue() {
    if (!gTrue) {
        return;
    }
    StopMusic();
    gTrue.reset();
}

void EnterTrue() {
    LeaveTrue();
    gTrue = std::make_unique<TrueEnding>();
    TrueEnding& e = *gTrue;
    for (int i = 0; i < TRUE_ENDING_PICTURES; ++i) {
        e.planes[i] = LoadPlane(TRUE_ENDING_PICTURE_ENTRY[i].mArchive, TRUE_ENDING_PICTURE_ENTRY[i].mOffset);
    }
    e.letterPlane = LoadPlane(ENDING_LETTER_PLANE_ENTRY.mArchive, ENDING_LETTER_PLANE_ENTRY.mOffset);
    for (int p = 0; p < TRUE_PART_COUNT; ++p) {
        const RECT r = TrueEndingPartRect(p);
        // Two consecutive parts share one picture, hence p / 2; the rectangle from
        // TrueEndingPartRect picks the half.
        e.parts[p] = std::make_unique<SpriteSet>(e.planes[static_cast<size_t>(p / 2)].get(), 1, 0);
        e.parts[p]->SetCell(0, r.left, r.top, r.right - r.left, r.bottom - r.top);
        e.parts[p]->SetHotSpot(0, 0);
    }
    e.captions = std::make_unique<SpriteSet>(e.letterPlane.get(), TRUE_CAPTION_CELLS, 0);
    for (int i = 0; i < TRUE_CAPTION_CELLS; ++i) {
        // Captions lie four to a row: cell 10 is in column 2 of row 2.
        e.captions->SetCell(i, (i % 4) * TRUE_CAPTION_W, TRUE_CAPTION_Y + (i / 4) * TRUE_CAPTION_H,
                            TRUE_CAPTION_W, TRUE_CAPTION_H);
    }
    e.captions->SetHotSpot(0, 0);
    e.reveals = std::make_unique<SpriteSet>(e.letterPlane.get(), TRUE_REVEAL_CELLS, 0);
    for (int i = 0; i < TRUE_REVEAL_CELLS; ++i) {
        e.reveals->SetCell(i, (i % 5) * TRUE_REVEAL_W, TRUE_REVEAL_Y + (i / 5) * TRUE_REVEAL_H, TRUE_REVEAL_W,
                           TRUE_REVEAL_H);
    }
    e.reveals->SetHotSpot(0, 0);
    e.letters = std::make_unique<SpriteSet>(e.letterPlane.get(), CREDIT_GLYPHS, 0);
    CutCreditLetters(*e.letters);
    e.timer.Reset();
    ReadPalette(TRUE_ENDING_PALETTE_ENTRY, vlt::gaBasePalette);
    ReadPalette(TRUE_ENDING_PALETTE_ENTRY, vlt::gaPalette);
    SetPaletteBrightness(256, 0, 256);
    m_lpDraw->SetPalette(vlt::gaPalette);
    PlayTrack(TRUE_ENDING_MUSIC);
}

// A reveal cell shown down to `height` rows.
void DrawReveal(const TrueEnding& e, int cell, int x, int y, int height) {
    // Cuts the cell from its top on the plane itself, so a growing height uncovers it downwards.
    // The clamp keeps the cut from running into the cell below, and a height of zero or less draws
    // nothing.
    const RECT& c = e.reveals->Cell(cell);
    RECT part{c.left, c.top, c.right, c.top + std::clamp(height, 0, TRUE_REVEAL_H)};
    if (part.bottom > part.top) {
        vlt::mRenderer->Blt(e.reveals->Plane(), x * kFx, y * kFx, part);
    }
}

// Rolls six names downwards, counted in calls rather than milliseconds. A line moves 32 pixels in
// 64 calls, then roleIndex advances and the same line continues one slot lower: slot 0 at phase 63
// is at y = 191, and the next call has it in slot 1 at y = 192, without a jump.
void DrawRoleList(TrueEnding& e, int list, int x) {
    for (int k = 0; k < 6; ++k) {
        const int line = e.roleIndex - k;
        // Until six lines have entered, the lower slots have no line yet; skipping them also keeps
        // the remainder below from being negative.
        if (line < 0) {
            continue;
        }
        DrawEndingLetters(e.letters.get(), gaTrueEndingRoles[list][line % 6], x + 20,
                          160 + 32 * k + e.rolePhase / 2);
    }
    // Drawn after the letters, so these two captions lie over the ends of the names' path, at y =
    // 160 and 352.
    e.captions->Draw(12, x * kFx, 160 * kFx);
    e.captions->Draw(11, x * kFx, 352 * kFx);
    if (++e.rolePhase == 64) {
        e.rolePhase = 0;
        ++e.roleIndex;
    }
}

void DrawPage(TrueEnding& e, int x, uint32_t t) {
    const int page = e.page;
    if (page < 7) {
        // The picture stands against the right edge on even pages and the left edge on odd ones,
        // opposite the text. It does not use x, so only the text slides.
        const SpriteSet& part = *e.parts[static_cast<size_t>(page)];
        const int w = part.Cell(0).right - part.Cell(0).left;
        part.Draw(0, (page % 2 == 0 ? 640 - w : 0) * kFx, 0);
    }
    if (page < 6) {
        e.captions->Draw(10, x * kFx, 80 * kFx);
    }
    if (page == 6) {
        e.captions->Draw(10, x * kFx, 30 * kFx);
        e.captions->Draw(kHeadingCell[page], x * kFx, 62 * kFx);
    } else if (kHeadingCell[page] >= 0) {
        e.captions->Draw(kHeadingCell[page], x * kFx, 112 * kFx);
    }
    if (kNameCell[page] >= 0) {
        e.captions->Draw(kNameCell[page], (x + kNameOffset[page]) * kFx, 80 * kFx);
    }
    const bool full = e.state == 3;
    // Reveals grow one row per 25 ms: t = 1000 gives 40 rows. State 3 restarts the timer, so
    // without this test they would shrink back at the start of the fade.
    const int grown = full ? TRUE_REVEAL_H : static_cast<int>(t / 25);
    if (page < 5 && e.state >= 2) {
        DrawRoleList(e, page, x);
    } else if (page == 5 && e.state >= 2) {
        DrawReveal(e, 0, x + 20, 170, grown);
        DrawReveal(e, 1, x + 20, 260, grown);
    } else if (page == 6 && e.state >= 2) {
        for (int k = 0; k < 4; ++k) {
            DrawReveal(e, 2 + k, x + 20 + (k % 2) * 140, 110 + (k / 2) * 80, grown);
        }
        // The second group of four starts 1850 ms after the first: at t = 2850 it has 40 rows
        // while the first has been given 114.
        const int later = full ? TRUE_REVEAL_H : (t > 1850 ? static_cast<int>((t - 1850) / 25) : 0);
        for (int k = 0; k < 4; ++k) {
            DrawReveal(e, 6 + k, x + 20 + (k % 2) * 140, 270 + (k / 2) * 80, later);
        }
    } else if (page == 7) {
        e.parts[8]->Draw(0, 463 * kFx, 0);
        for (int k = 0; k < 4; ++k) {
            DrawEndingLetters(e.letters.get(), kLastPage[k], 100, 100 * (k + 1));
        }
    }
}

void FrameTrue() {
    TrueEnding& e = *gTrue;
    vlt::mPad->Update();
    if (EndingSystemKeys()) {
        return;
    }
    if (vlt::mPad->IsPressed(PAD_A)) {
        vlt::mFrame->JumpScene(EnterRankingScene);
        return;
    }
    m_lpDraw->Clear();
    // Read once, so the state change and the drawing in this frame work from the same time even
    // when a case resets the timer.
    const uint32_t t = e.timer.Get();
    const bool even = e.page % 2 == 0;
    int x = (even ? 0 : 340) + kPageOffset[e.page];
    switch (e.state) {
    case 0:
        // Undoes the previous page's fade to black, while the cleared screen has nothing on it to
        // show the jump.
        SetPaletteBrightness(256, 0, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
        if (t >= 2000) {
            e.timer.Reset();
            e.state = 1;
        }
        return; // the picture waits off screen
    case 1: {
        // Dims to about half within the first second, for example 191 at t = 500, then stays at
        // 127 for the rest of the slide; the fade in state 3 starts from that same level.
        SetPaletteBrightness(std::max<int>(255 - static_cast<int>(t) * 128 / 1000, 127), 0, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
        const int slide = static_cast<int>(std::min<uint32_t>(t, 3000));
        // The text enters from its own side: on even pages from -300 to 0, on odd ones from 640 to
        // 340. At t = 1500 these are -150 and 490, before the page's offset. Capping t at 3000
        // stops a late frame from overshooting the resting place.
        x = (even ? -300 + slide * 300 / 3000 : 640 - slide * 300 / 3000) + kPageOffset[e.page];
        if (t >= 3000) {
            e.timer.Reset();
            e.state = 2;
            // Each page's role list starts with its first line at the top.
            e.rolePhase = 0;
            e.roleIndex = 0;
        }
        break;
    }
    case 2:
        // The closing page holds for 10 seconds instead of 3.5.
        if (t >= (e.page == 7 ? 10000u : 3500u)) {
            e.timer.Reset();
            e.state = 3;
        }
        break;
    case 3: {
        // Falls from 127 to 0 in two seconds, 64 at t = 1000. Colours 64 to 95 get twice that
        // level, at most 254, so they stay brighter than the rest until all reach black.
        const int b = std::max(127 - static_cast<int>(t) * 127 / 2000, 0);
        SetPaletteBrightness(b, 0, 64);
        SetPaletteBrightness(2 * b, 64, 96);
        SetPaletteBrightness(b, 96, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
        if (t >= 2000) {
            e.timer.Reset();
            e.state = 0;
            // The return below comes before DrawPage, which must not run with page equal to
            // kPages: the page tables end at 7.
            if (++e.page == kPages) {
                m_lpDraw->Clear();
                vlt::mFrame->JumpScene(EnterRankingScene);
            }
            return;
        }
        break;
    }
    default:
        break;
    }
    DrawPage(e, x, t);
}

} // namespace

int BadEndingScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaBasePalette);
        SetPaletteBrightness(256, 0, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
        PlayTrack(BAD_ENDING_MUSIC);
        gBadEntered = true;
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        // A leave may follow a suspend; the flag lets only the first of them stop the music, so a
        // later message cannot silence another scene's track.
        if (gBadEntered) {
            StopMusic();
            gBadEntered = false;
        }
        break;
    case SCENE_FRAME:
        vlt::mPad->Update();
        if (EndingSystemKeys()) {
            break;
        }
        // Without the common sprites the text is missing, but the button below still leads on.
        if (vlt::mCommonSprites) {
            vlt::mCommonSprites->DrawBackdrop();
            vlt::mCommonSprites->DrawString(320 * kFx, 200 * kFx, "CONGURATULATIONS", 4, kFx, kFx, 0);
            vlt::mCommonSprites->DrawString(320 * kFx, 280 * kFx, "PLEASE TRY TO CLEAR ALL STAGE", 4, kFx,
                                            kFx, 0);
        }
        if (vlt::mPad->IsPressed(PAD_A)) {
            vlt::mFrame->JumpScene(EnterRankingScene);
        }
        break;
    default:
        break;
    }
    return 0;
}

int TrueEndingScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        EnterTrue();
        break;
    case SCENE_LEAVE:
    // Suspending tears everything down just as leaving does; frames are then ignored until the
    // next SCENE_ENTER builds it again.
    case SCENE_SUSPEND:
        LeaveTrue();
        break;
    case SCENE_FRAME:
        if (gTrue) {
            FrameTrue();
        }
        break;
    default:
        break;
    }
    return 0;
}
