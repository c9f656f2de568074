// The staff roll: the credit script scrolls beside a column of stage thumbnails while the pictures of the
// six stages of the route rise one after another through the column, grow, shrink back and leave; once
// the script's "#stop" is on screen the current picture moves to the middle and the closing line rises.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "frontend/ending_leave.h"
#include "frontend/ending_scenes.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "play/route_plan.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"

namespace {

constexpr int32_t kFx = 1 << 16;
constexpr int32_t kScroll = 0x1A000; // 1.625 pixels per frame
constexpr int kSlots = 8;
constexpr int32_t kSlotPitch = 112 * kFx;
constexpr int32_t kSmall = 0x3347; // 0.2
// kSmall + kGrow is exactly kLarge (0x3347 + 0x3371 = 0x66B8), so the growth in state 3 ends on
// the very scale that state 4 holds.
constexpr int32_t kGrow = 0x3371;
constexpr int32_t kLarge = 0x66B8; // about 0.4
// 0.625: the 640 by 480 picture becomes 400 by 300 and, drawn from x = 120, leaves 120 pixels free
// on either side.
constexpr int32_t kFinalScale = 0xA000;
constexpr int32_t kFinalX = 120 * kFx;
constexpr int32_t kFinalY = 240 * kFx;
constexpr int kScriptLineHeight = 40;
const char kClosingLine[] =
    "\x81\x7c\x96\x6c\x82\xbd\x82\xbf\x81\x41\x97\x46\x92\x42\x82\xbe\x82\xe6\x82\xcb\x81\x48";

// The pictures of the route's stages, p = 0..5; kept across entries, so a replayed roll starts where the
// last one stopped.
int gPicture = 0;

struct StaffRoll {
    // The base palette as found at entry, copied before Enter overwrites it and handed to
    // LeaveEnding at the end.
    PALETTEENTRY savedBase[256];
    // The planes are declared before the sprite sets built on them; members are destroyed in
    // reverse order, so no set outlives its plane.
    std::array<std::unique_ptr<CPlane>, ROUTE_LEVELS> routePlanes;
    std::array<std::unique_ptr<SpriteSet>, ROUTE_LEVELS> routeSets;
    std::unique_ptr<CPlane> thumbPlane;
    std::unique_ptr<CPlane> letterPlane;
    std::unique_ptr<SpriteSet> letters;
    std::unique_ptr<SpriteSet> thumbs;
    int32_t columnY = 0;
    int slots[kSlots];
    CreditScroll script;
    int frame = 0;
    int state = 0;
    // Frames spent in the current state. Frame raises it after drawing, so a state entered through
    // SetState draws its first frame with counter 1.
    int counter = 0;
    int32_t pictureY = 0;
    int32_t secondY = 0;
    int32_t startX = 0, startY = 0, startScale = 0;
};

std::unique_ptr<StaffRoll> gRoll;
StaffRollPicture gShown;

// The stage of a route level; a level the route did not fill shows stage 0.
const StageRecord& RouteStage(int level) {
    const StageRecord* r = GetStageRecord(vlt::mRouteHistory[level]);
    return r ? *r : gaStageTable[0];
}

void Leave() {
    if (!gRoll) {
        return;
    }
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
    gRoll.reset();
}

void Enter() {
    Leave();
    gRoll = std::make_unique<StaffRoll>();
    StaffRoll& s = *gRoll;
    // Brings the kept index into 0..5 before it selects a sprite set; the added term covers
    // negative values too, so -1 becomes 5.
    gPicture = ((gPicture % ROUTE_LEVELS) + ROUTE_LEVELS) % ROUTE_LEVELS;
    std::copy_n(vlt::gaBasePalette, 256, s.savedBase);
    for (int i = 0; i < ROUTE_LEVELS; ++i) {
        s.routePlanes[i] = LoadPlane(ARC_PORTRAIT, RouteStage(i).mPicture);
        s.routeSets[i] = std::make_unique<SpriteSet>(s.routePlanes[i].get(), 1, 0);
        s.routeSets[i]->SetCell(0, 0, 0, 640, 480);
        s.routeSets[i]->SetHotSpot(0, 240);
    }
    s.thumbPlane = LoadPlane(STAFF_ROLL_THUMB_ENTRY.mArchive, STAFF_ROLL_THUMB_ENTRY.mOffset);
    s.letterPlane = LoadPlane(ENDING_LETTER_PLANE_ENTRY.mArchive, ENDING_LETTER_PLANE_ENTRY.mOffset);
    s.letters = std::make_unique<SpriteSet>(s.letterPlane.get(), CREDIT_GLYPHS, 0);
    CutCreditLetters(*s.letters);
    s.thumbs = std::make_unique<SpriteSet>(s.thumbPlane.get(), STAFF_ROLL_THUMBS, 0);
    for (int i = 0; i < STAFF_ROLL_THUMBS; ++i) {
        if (IsStageCleared(i)) {
            s.thumbs->SetCell(i, (i % 6) * STAFF_ROLL_THUMB_W, (i / 6) * STAFF_ROLL_THUMB_H,
                              STAFF_ROLL_THUMB_W, STAFF_ROLL_THUMB_H);
        } else {
            s.thumbs->SetCell(i, 0, STAFF_ROLL_PLACEHOLDER_Y, STAFF_ROLL_THUMB_W, STAFF_ROLL_THUMB_H);
        }
    }
    s.thumbs->SetHotSpot(0, 0);
    // Slots 0 to 4 start empty and the first thumbnail stands at 5 * 112 = 560, below the 480-line
    // screen, so the column rises into view.
    for (int k = 0; k < 5; ++k) {
        s.slots[k] = -1;
    }
    for (int k = 5; k < kSlots; ++k) {
        const uint32_t cell = Random1(STAFF_ROLL_THUMBS);
        s.slots[k] = static_cast<int>(cell);
    }

    m_lpDraw->Clear();
    SetPaletteBrightness(0, 0, 256);
    m_lpDraw->SetBrightness(256);
    ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaBasePalette);
    ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaPalette);
    PALETTEENTRY roll[256];
    // Starts from the common colours and takes just 0..63 and 208..239 from the roll's own
    // palette. Entries 64..175 belong to the stage picture and are filled by Pictures.
    std::copy_n(vlt::gaBasePalette, 256, roll);
    if (ReadPalette(STAFF_ROLL_PALETTE_ENTRY, roll)) {
        std::copy_n(roll, 64, vlt::gaBasePalette);
        std::copy_n(roll + 208, 32, vlt::gaBasePalette + 208);
    }
    SetPaletteBrightness(256, 0, 256);
    m_lpDraw->SetPalette(vlt::gaBasePalette);

    int track = TRUE_ENDING_MUSIC;
    if (!vlt::mTrueEnding) {
        track = OTHER_ENDING_MUSIC;
    }
    vlt::mSystemData.mMusicBits |= 1u << track;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(track);
        vlt::mSoundManager->SetMusicLoop(0);
        vlt::mSoundManager->PlayMusic();
    }
}

// Moves the column up and recycles it: once a whole pitch has passed, the offset jumps back 112
// pixels and the slots shift by one, which leaves the visible thumbnails where they were. After
// the script's end the slots coming in are empty, so the column runs out.
void Column(StaffRoll& s) {
    s.columnY -= kScroll;
    if (s.columnY < -kSlotPitch) {
        s.columnY += kSlotPitch;
        std::copy(s.slots + 1, s.slots + kSlots, s.slots);
        if (s.script.endFlag) {
            s.slots[kSlots - 1] = -1;
        } else {
            const uint32_t cell = Random1(STAFF_ROLL_THUMBS);
            s.slots[kSlots - 1] = static_cast<int>(cell);
        }
    }
    // 672 is six pitches, so the new picture starts level with slot 6, below the screen, and then
    // rises at the column's speed.
    if (s.state == 0) {
        s.pictureY = s.columnY + 672 * kFx;
        s.state = 1;
        s.counter = 0;
    }
    for (int k = 0; k < kSlots; ++k) {
        if (s.slots[k] >= 0) {
            s.thumbs->DrawScaled(s.slots[k], 0, s.columnY + kSlotPitch * k, 2 * kFx);
        }
    }
}

void Script(StaffRoll& s) {
    ScrollCredits(s.script, gaStaffRollScript, STAFF_ROLL_SCRIPT_LINES, kScroll, kScriptLineHeight,
                  [](int i, int y) { DrawCreditLine(gaStaffRollScript[i], 280, y, 26, 20); });
}

void SetState(StaffRoll& s, int state) {
    s.state = state;
    s.counter = 0;
}

// Runs one frame of the picture's cycle: 1 loads the colours, 2 rises, 3 grows, 4 holds, 5
// shrinks, 6 leaves, and 0 lets Column start the next picture; 10 and 11 are the ending. Each draw
// also records what was shown for GetStaffRollPicture.
void Pictures(StaffRoll& s) {
    const SpriteSet& set = *s.routeSets[static_cast<size_t>(gPicture)];
    gShown = StaffRollPicture{gPicture, s.state, 0, 0, 0, false};
    auto place = [&](int32_t x, int32_t y, int32_t scale) {
        set.DrawScaled(0, x, y, scale);
        gShown = StaffRollPicture{gPicture, s.state, x, y, scale, true};
    };
    // At scale 0.2 the picture is 96 pixels high and its hot spot is at half height, so adding 48
    // puts its top at y.
    auto draw = [&](int32_t y, int32_t scale) { place(0, y + 48 * kFx, scale); };
    if (s.state >= 1 && s.state <= 6) {
        s.pictureY -= kScroll;
    }
    switch (s.state) {
    case 1: {
        PALETTEENTRY stage[256];
        // The new picture's colours go in a frame before it is first drawn. When the read fails,
        // the former entries 64..175 stay.
        if (ReadPalette({ARC_PORTRAIT, RouteStage(gPicture).mPalette}, stage)) {
            std::copy(stage + 64, stage + 176, vlt::gaBasePalette + 64);
        }
        m_lpDraw->SetPalette(vlt::gaBasePalette);
        SetState(s, 2);
        return; // nothing drawn this frame
    }
    case 2:
        draw(s.pictureY, kSmall);
        if (s.pictureY < 350 * kFx) {
            SetState(s, 3);
        }
        break;
    case 3: {
        const int32_t scale = kSmall + s.counter * kGrow / 60;
        draw(s.pictureY, scale);
        if (s.counter == 60) {
            // The end of the script is looked at here alone, with the picture fully grown; a flag
            // raised later in the cycle waits until the next picture has grown as well.
            if (s.script.endFlag) {
                s.startX = 0;
                s.startY = s.pictureY + 48 * kFx;
                s.startScale = scale;
                SetState(s, 10);
            } else {
                SetState(s, 4);
            }
        }
        break;
    }
    case 4:
        draw(s.pictureY, kLarge);
        if (s.counter == 80) {
            // Two pitches below the column's offset: from here the picture follows slot 2 while it
            // shrinks.
            s.secondY = s.columnY + 224 * kFx;
            SetState(s, 5);
        }
        break;
    case 5:
        s.secondY -= kScroll;
        draw(s.secondY, s.counter > 60 ? kSmall : kLarge - s.counter * kGrow / 60);
        if (s.counter == 60) {
            s.pictureY = s.secondY;
            s.state = 6;
            s.counter = 61;
        }
        break;
    case 6:
        draw(s.pictureY, kSmall);
        // 112 is more than the small picture's height of 96, so it is wholly off the top before
        // the next one is chosen.
        if (s.pictureY < -112 * kFx) {
            gPicture = (gPicture + 1) % ROUTE_LEVELS;
            SetState(s, 0);
        }
        break;
    case 10: {
        auto lerp = [&](int32_t from, int32_t to) {
            return from + static_cast<int32_t>(static_cast<int64_t>(to - from) * s.counter / 60);
        };
        // Counter 60 lands exactly on the values state 11 goes on drawing; x, for instance, moves
        // 2 pixels a frame from 0 to 120.
        place(lerp(s.startX, kFinalX), lerp(s.startY, kFinalY), lerp(s.startScale, kFinalScale));
        if (s.counter == 60) {
            SetState(s, 11);
        }
        break;
    }
    case 11:
        place(kFinalX, kFinalY, kFinalScale);
        if (s.counter > 30) {
            // After 30 frames of rest the line rises from 430 to 400 in 60 frames, one pixel every
            // two, and then stays.
            const int t = std::min(s.counter - 30, 60);
            if (vlt::mTrueEnding) {
                DrawCreditLetters(s.letters.get(), "Fin.", 570, 430 - t / 2);
            } else {
                DrawOutlinedText(kClosingLine, 260, 430 - t / 2, 26, false);
            }
            const RECT band{240, 430, 640, 470};
            m_lpDraw->GetSecondary()->ColorFill(&band, 0);
        }
        break;
    default:
        break;
    }
}

void Frame() {
    StaffRoll& s = *gRoll;
    ++s.frame;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    m_lpDraw->Clear();
    Column(s);
    Script(s);
    Pictures(s);
    ++s.counter;

    vlt::mPad->Update();
    if (EndingSystemKeys()) {
        return;
    }
    if ((s.frame > STAFF_ROLL_SKIP_AFTER && vlt::mPad->IsPressed(PAD_A)) ||
        s.frame > STAFF_ROLL_FRAME_LIMIT) {
        LeaveEnding(s.savedBase);
    }
}

} // namespace

StaffRollPicture GetStaffRollPicture() {
    return gShown;
}

int StaffRollScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        Enter();
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        Leave();
        break;
    case SCENE_FRAME:
        // A frame message without a live roll, as after a suspend, does nothing.
        if (gRoll) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
