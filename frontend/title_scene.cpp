/*
 * Builds the list of title items, turns a chosen item into shared game state and a scene to jump
 * to, and runs the title picture with its wheel menu. One Title object, made on enter or resume
 * and freed on leave or suspend, holds the visit. A frame first steps the phase and palette, then
 * draws, and reads the buttons last. The phases lead through two fades, a wait, the flash and the
 * menu to the fade-out, which a choice or the idle time begins; Dispatch then leaves the scene.
 */
#include "frontend/title_scene.h"

#include <memory>

#include "frontend/attract_demo.h"
#include "frontend/collection_scene.h"
#include "frontend/config_scene.h"
#include "frontend/key_repeat.h"
#include "frontend/mission_select_scene.h"
#include "frontend/opening_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/score_attack_scene.h"
#include "frontend/title_sparkle.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "platform/timer.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "play/route_scene.h"
#include "play/select_stage_scene.h"
#include "runtime/common_sprites.h"
#include "runtime/fade.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/renderer.h"
#include "runtime/snapshot.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "runtime/trig.h"

const char* const gaTitleItemLabel[TI_COUNT] = {
    "GAME START", "MISSION", "SCORE ATTACK", "RANKING", "REPLAY", "CONFIG", "COLLECTION", "EXIT",
};

// Fills items in menu order and returns how many there are: eight once one of the stages 0 to 36
// is cleared, otherwise seven, without the score attack. The array needs room for TI_COUNT
// entries.
int BuildTitleItems(TitleItem* items) {
    int n = 0;
    items[n++] = TI_GAME_START;
    items[n++] = TI_MISSION;
    for (int id = 0; id <= 36; ++id) {
        if (IsStageCleared(id)) {
            items[n++] = TI_SCORE_ATTACK;
            break;
        }
    }
    for (const TitleItem item : {TI_RANKING, TI_REPLAY, TI_CONFIG, TI_COLLECTION, TI_EXIT}) {
        items[n++] = item;
    }
    return n;
}

// Sets the shared game state the chosen scene starts from and returns that scene, or null for the
// exit, which Dispatch turns into quitting. Values a case does not set keep what they held before.
SceneFunction DispatchTitleItem(TitleItem item) {
    constexpr int32_t kStageTime = 14400; // frames: four minutes
    switch (item) {
    case TI_GAME_START:
        vlt::mReplayPlayback = 0;
        vlt::mAttractMode = 0;
        vlt::mStartStock = static_cast<int32_t>(CFG_REST.Get(vlt::mSystemData.mSettings));
        vlt::mStartBombs = static_cast<int32_t>(CFG_BOMB.Get(vlt::mSystemData.mSettings));
        vlt::mGameKind = GK_NORMAL;
        vlt::mRouteNode = -1;
        vlt::mStageId = -1;
        vlt::mTimeLimit = kStageTime;
        vlt::mReturnScene = RouteScene;
        return RouteScene;
    case TI_MISSION:
        vlt::mReplayPlayback = 0;
        vlt::mAttractMode = 0;
        vlt::mGameKind = GK_NORMAL;
        vlt::mRouteNode = -1;
        vlt::mStageId = -1;
        vlt::mReturnScene = SelectStageScene;
        return MissionSelectScene;
    case TI_SCORE_ATTACK:
        vlt::mReplayPlayback = 0;
        vlt::mAttractMode = 0;
        vlt::mStageId = -1;
        vlt::mGameKind = GK_SCORE_ATTACK;
        vlt::mStartStock = 3;
        vlt::mStartBombs = 3;
        vlt::mTimeLimit = kStageTime;
        return ScoreAttackScene;
    case TI_RANKING:
        vlt::mGameKind = GK_BROWSE;
        vlt::mStageId = -1;
        vlt::mAttractMode = 0;
        return RankingScene;
    case TI_REPLAY:
        vlt::mReplayPlayback = 1;
        vlt::mAttractMode = 0;
        vlt::mGameKind = GK_BROWSE;
        vlt::mStageId = -1;
        return ReplaySelectScene;
    case TI_CONFIG:
        return ConfigScene;
    case TI_COLLECTION:
        vlt::mGameKind = GK_BROWSE;
        vlt::mStageId = -1;
        vlt::mAttractMode = 0;
        return CollectionScene;
    case TI_EXIT:
    case TI_COUNT:
        break;
    }
    return nullptr;
}

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr int kAllButtons = PAD_A | PAD_B | PAD_C | PAD_D | PAD_UP | PAD_LEFT | PAD_DOWN | PAD_RIGHT;
constexpr int kSoundMove = 52;
constexpr int kSoundDecide = 53;
constexpr uint32_t kDecisionTime = 1200; // ms of blinking before the chosen item acts
constexpr uint32_t kBlinkPeriod = 300;
constexpr uint32_t kBlinkShown = 150;
// The circle has 4096 units, so one item is 45 degrees; at 60 units a frame a step takes nine
// frames.
constexpr int kWheelStep = 512; // a turn of the wheel per item
constexpr int kWheelSpeed = 60;
constexpr int32_t kScrollStep = 0x5555; // a third of a pixel per frame
constexpr int kPictureColours = TITLE_LOGO_FIRST_COLOUR;
constexpr uint32_t kSparkleLimit = 2048;

int LoadDemoReplay(const char* path) {
    return ReplayData::Load(path);
}

// The next demo to play; the only state of the title that outlives a visit.
uint32_t sDemoIndex = 0;

// What the title holds while it runs. Sprite sets come after their planes, so they are deleted first.
struct Title {
    std::unique_ptr<CPlane> backgroundA;
    std::unique_ptr<CPlane> backgroundB;
    std::unique_ptr<CPlane> plane;
    std::unique_ptr<SpriteSet> pictureA;
    std::unique_ptr<SpriteSet> pictureB;
    std::unique_ptr<SpriteSet> logo;
    std::unique_ptr<SpriteSet> labels;
    std::unique_ptr<TaskList> sparkles;
    std::unique_ptr<CTimer> idle;
    // Null until A is pressed. Its existence also means that the choice is made: the cursor is
    // frozen and the item blinks.
    std::unique_ptr<CTimer> decision;
    std::unique_ptr<CFade> fade;

    TitleItem items[TI_COUNT] = {};
    int count = 0;
    int phase = TP_FADE_IN;
    int cursor = 0;
    int wheelAngle = 0;
    int wheelSpeed = 0;
    CKeyRepeat repeat;
    bool menuShown = false;
    bool demoFollows = false; // the fade-out began on the idle time, without a choice
    int32_t logoY = 240 * kOne;
    int32_t scroll = 0;
    int parity = 0;
};

std::unique_ptr<Title> gTitle;

std::unique_ptr<SpriteSet> WholePicture(CPlane* plane) {
    auto set = std::make_unique<SpriteSet>(plane, 1, 0);
    set->SetCell(0, 0, 0, 640, 480);
    return set;
}

void Leave() {
    if (!gTitle) {
        return;
    }
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
    gTitle.reset();
    m_lpDraw->Clear();
}

void Enter() {
    // Frees the old visit first; assigning the new one directly would hold two Title objects at
    // once for a moment.
    gTitle.reset();
    gTitle = std::make_unique<Title>();
    Title& t = *gTitle;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(TITLE_MUSIC);
        vlt::mSoundManager->PlayMusic();
    }
    t.backgroundA = LoadPlane(TITLE_BACKGROUND_A_ENTRY.mArchive, TITLE_BACKGROUND_A_ENTRY.mOffset);
    t.backgroundB = LoadPlane(TITLE_BACKGROUND_B_ENTRY.mArchive, TITLE_BACKGROUND_B_ENTRY.mOffset);
    t.plane = LoadPlane(TITLE_PLANE_ENTRY.mArchive, TITLE_PLANE_ENTRY.mOffset);
    ReadPalette(TITLE_PALETTE_ENTRY, vlt::gaBasePalette);
    t.pictureA = WholePicture(t.backgroundA.get());
    t.pictureB = WholePicture(t.backgroundB.get());
    t.logo = std::make_unique<SpriteSet>(t.plane.get(), 1, 0);
    t.logo->SetCell(0, 0, 0, TITLE_LOGO_WIDTH, TITLE_LOGO_HEIGHT);
    t.logo->SetHotSpot(TITLE_LOGO_WIDTH / 2, TITLE_LOGO_HEIGHT / 2);
    t.labels = std::make_unique<SpriteSet>(t.plane.get(), TITLE_LABEL_CELLS, 0);
    for (int i = 0; i < TITLE_LABEL_CELLS; ++i) {
        // Four cells to a column, from row 11 down: cells 0 to 3 are in column 0 and cell 4 is at
        // the top of column 1. RenderLabels places its text by the same formula, so the two have
        // to change together.
        t.labels->SetCell(i, i / 4 * TITLE_LABEL_WIDTH, (i % 4 + 11) * TITLE_LABEL_HEIGHT, TITLE_LABEL_WIDTH,
                          TITLE_LABEL_HEIGHT);
    }
    t.labels->SetHotSpot(TITLE_LABEL_WIDTH / 2, TITLE_LABEL_HEIGHT / 2);
    t.count = BuildTitleItems(t.items);

    m_lpDraw->Clear();
    // The palette starts dark; StepPhase then brings up the picture's colours and after them the
    // logo's.
    SetPaletteBrightness(0, 0, 256);
    m_lpDraw->SetPalette(vlt::gaPalette);
    m_lpDraw->SetBrightness(256);
    t.sparkles = std::make_unique<TaskList>();
    t.sparkles->Create(kSparkleLimit, 1, 0);
    t.idle = std::make_unique<CTimer>();
}

// White fading into the palette: v = 0 white, v = 256 the base colours.
void FlashPalette(int v) {
    // At v = 128 a base value of 55 gives 255 - 128 * 200 / 256 = 155.
    auto flash = [v](uint8_t base) { return static_cast<uint8_t>(255 - v * (255 - base) / 256); };
    for (int i = 0; i < 256; ++i) {
        vlt::gaPalette[i].peRed = flash(vlt::gaBasePalette[i].peRed);
        vlt::gaPalette[i].peGreen = flash(vlt::gaBasePalette[i].peGreen);
        vlt::gaPalette[i].peBlue = flash(vlt::gaBasePalette[i].peBlue);
    }
}

// Runs as the flash's fade is made, not on each of its frames: it halves the logo's base colours,
// and a repeat would darken them again. Enter reads the palette afresh.
void StartMenuFlash(Title& t) {
    t.logoY = 200 * kOne;
    SetPaletteBrightness(256, 0, 256);
    // The logo stands back behind the menu.
    for (int i = TITLE_LOGO_FIRST_COLOUR; i < 256; ++i) {
        vlt::gaBasePalette[i].peRed >>= 1;
        vlt::gaBasePalette[i].peGreen >>= 1;
        vlt::gaBasePalette[i].peBlue >>= 1;
    }
}

// Advances the fade of the current phase, if it has one, and moves on to the next phase when the
// fade ends. Waiting and the menu have no fade time and are left through Buttons instead.
void StepPhase(Title& t) {
    struct PhaseFade {
        uint32_t time;
        int from, to;
    };
    static constexpr PhaseFade kFades[] = {
        {2000, 0, 256}, {1500, 0, 256}, {0, 0, 0}, {700, 0, 256}, {0, 0, 0}, {300, 256, 0}, {0, 0, 0},
    };
    const PhaseFade& f = kFades[t.phase];
    if (f.time == 0) {
        return;
    }
    // A missing fade marks the first step of a phase. Code that changes the phase elsewhere
    // therefore has to reset the fade, or the new phase would carry on with the old one's time and
    // range.
    if (!t.fade) {
        t.fade = std::make_unique<CFade>(f.time, f.from, f.to);
        if (t.phase == TP_MENU_FLASH) {
            StartMenuFlash(t);
        }
    }
    const int v = t.fade->GetValue();
    switch (t.phase) {
    case TP_FADE_IN:
        SetPaletteBrightness(v, 0, kPictureColours);
        break;
    case TP_FADE_IN_LOGO:
        SetPaletteBrightness(v, kPictureColours, 256);
        break;
    case TP_MENU_FLASH:
        FlashPalette(v);
        break;
    case TP_FADE_OUT:
        SetPaletteBrightness(v, 0, 256);
        break;
    default:
        break;
    }
    m_lpDraw->SetPalette(vlt::gaPalette);
    if (t.fade->IsRunning()) {
        return;
    }
    t.fade.reset();
    switch (t.phase) {
    case TP_FADE_IN:
        t.phase = TP_FADE_IN_LOGO;
        break;
    case TP_FADE_IN_LOGO:
        t.idle->Reset();
        t.phase = TP_WAIT;
        break;
    case TP_MENU_FLASH:
        t.phase = TP_MENU;
        t.idle->Reset();
        break;
    case TP_FADE_OUT:
        t.phase = TP_DISPATCH;
        break;
    default:
        break;
    }
}

void DrawBackground(Title& t) {
    // The two pictures pass as one strip 1280 pixels wide. B fills the screen when scroll nears
    // 640 pixels, about 1920 frames after the start, and the strip then begins again with A.
    t.scroll += kScrollStep;
    if (t.scroll > 640 * kOne) {
        t.scroll = 0;
    }
    t.pictureA->DrawOpaque(0, -t.scroll, 0);
    t.pictureB->DrawOpaque(0, 640 * kOne - t.scroll, 0);
}

void DrawSparklesAndLogo(Title& t) {
    t.sparkles->UpdateAll(); // the small and middle sparkles draw themselves here, behind the logo
    t.logo->Draw(0, 320 * kOne, t.logoY);
    t.sparkles->DrawAll(); // the large ones in front of it
    t.parity = (t.parity + 1) % 2;
    // Parity flips every frame, so a new sparkle is added on every second one.
    if (t.parity == 0) {
        AddTask<CTitleSparkle>(t.sparkles.get(), {0, 1, 0});
    }
    t.sparkles->Flush();
}

// The labels of the five wheel positions around the cursor, drawn into their cells of the title plane.
void RenderLabels(Title& t) {
    // Between the two swaps, drawing goes into the title plane; leaving the function before the
    // second swap would keep later drawing there.
    t.plane->SwapWithSecondary();
    const RECT cells{0, 11 * TITLE_LABEL_HEIGHT, 2 * TITLE_LABEL_WIDTH, 480};
    vlt::mRenderer->FillRect(&cells, 255);
    for (int i = 0; i < TITLE_LABEL_CELLS; ++i) {
        // Cell 2 holds the cursor's item. Positions outside the list stay blank after the fill: at
        // cursor 0 these are cells 0 and 1.
        const int index = t.cursor + i - 2;
        if (index < 0 || index >= t.count || !vlt::mCommonSprites) {
            continue;
        }
        const int32_t x = (TITLE_LABEL_WIDTH / 2 + i / 4 * TITLE_LABEL_WIDTH) * kOne;
        const int32_t y = (i % 4 + 11) * TITLE_LABEL_HEIGHT * kOne;
        vlt::mCommonSprites->DrawString(x, y, gaTitleItemLabel[t.items[index]], 1, kOne, kOne, 0);
    }
    t.plane->SwapWithSecondary();
}

// Lays the labels on a turning cylinder: the cosine of a label's angle squashes its height and the
// sine moves it up or down. At rest cell 2 has angle 0, full height and y = 50 * 8.5 = 425, while
// cell 1 is 45 degrees up, at about 390. Labels whose cosine is zero or less face away and are
// skipped.
void DrawWheel(Title& t) {
    const RECT clip{100, 370, 500, 470};
    vlt::mRenderer->SetClip(&clip);
    const bool blinkOff = t.decision && t.decision->Get() % kBlinkPeriod > kBlinkShown;
    for (int i = 0; i < TITLE_LABEL_CELLS; ++i) {
        if (i == 2 && blinkOff) {
            continue; // the chosen item blinks
        }
        const int a = (1024 - kWheelStep * i + t.wheelAngle) & 4095;
        const int32_t scaleY = CosFx(a);
        if (scaleY <= 0) {
            continue;
        }
        const int32_t y = 50 * (17 * kOne / 2 - SinFx(a));
        t.labels->DrawScaledXY(i, 290 * kOne, y, kOne, scaleY);
    }
    vlt::mRenderer->SetClip(nullptr);
}

void TurnWheel(Title& t) {
    t.wheelAngle += t.wheelSpeed;
    // The last step can run past the rest position, as with -512 + 9 * 60 = 28, so the angle is
    // cut to 0.
    if ((t.wheelSpeed < 0 && t.wheelAngle <= 0) || (t.wheelSpeed >= 0 && t.wheelAngle >= 0)) {
        t.wheelAngle = 0;
        t.wheelSpeed = 0;
    }
}

void MoveCursor(Title& t, int step) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(kSoundMove);
    }
    // A new cursor moves every label by one cell; shifting the angle back by one step hides that
    // jump, and the speed then rolls the wheel to rest. Steps made before it stops add up.
    t.wheelAngle -= step * kWheelStep;
    t.wheelSpeed = step * kWheelSpeed;
    // Adding count keeps the sum from going negative: with 8 items, up from 0 gives 7 and down
    // from 7 gives 0.
    t.cursor = (t.cursor + step + t.count) % t.count;
}

void CursorInput(Title& t, const InputPad& pad) {
    if (pad.IsHeld(PAD_DOWN)) {
        if (t.repeat.Held(pad.IsPressed(PAD_DOWN) != 0)) {
            MoveCursor(t, 1);
        }
    } else if (pad.IsHeld(PAD_UP)) {
        if (t.repeat.Held(pad.IsPressed(PAD_UP) != 0)) {
            MoveCursor(t, -1);
        }
    } else {
        t.repeat.Released();
    }
}

void Buttons(Title& t, const InputPad& pad) {
    if (pad.IsHeld(PAD_UP | PAD_DOWN)) {
        t.idle->Reset();
    }
    // A button pressed before the fade-out counts as a player at the pad too, so a choice made just before
    // the idle limit still acts instead of giving way to the demo.
    if (pad.IsPressed(kAllButtons) && t.phase < TP_FADE_OUT) {
        t.idle->Reset();
    }
    // The idle limit can cut short any phase before the fade-out. With a decision pending,
    // demoFollows stays false and the fade-out still leads to the chosen item.
    if (t.idle->Get() > TITLE_IDLE_LIMIT && t.phase != TP_FADE_OUT && t.phase != TP_DISPATCH) {
        t.phase = TP_FADE_OUT;
        t.fade.reset();
        t.demoFollows = !t.decision;
    }
    if (!t.menuShown) {
        // The first press just opens the menu, and it even calls off a fade-out towards the demo.
        // The return keeps that same press from also choosing an item.
        if (pad.IsPressed(kAllButtons)) {
            t.menuShown = true;
            t.phase = TP_MENU_FLASH;
            t.idle->Reset();
            t.fade.reset();
            t.demoFollows = false;
        }
        return;
    }
    if (pad.IsPressed(PAD_A) && !t.decision && !t.demoFollows) {
        if (vlt::mSoundManager) {
            vlt::mSoundManager->PlaySound(kSoundDecide);
        }
        t.decision = std::make_unique<CTimer>();
    }
    // A choice made while the menu still flashes waits for TP_MENU, even when its blinking time is
    // already over.
    if (t.decision && t.decision->Get() > kDecisionTime && t.phase == TP_MENU) {
        t.phase = TP_FADE_OUT;
        t.fade.reset();
    }
}

// The end of the title: the attract demo once the idle time began the fade-out, else the chosen item. A
// choice once made is kept even when the idle time ran out meanwhile; a key held during the fade-out
// towards the demo changes neither.
void Dispatch(Title& t) {
    SceneFunction next;
    if (t.demoFollows) {
        next = StartAttractDemo(DEMO_FOLDER, sDemoIndex, LoadDemoReplay);
    } else {
        next = DispatchTitleItem(t.items[t.cursor]);
    }
    if (next) {
        vlt::mFrame->JumpScene(next);
    } else {
        vlt::mFrame->Quit();
    }
}

void Frame() {
    Title& t = *gTitle;
    // The request is used up here, so the intro is skipped once; the flash itself begins in
    // StepPhase below.
    if (vlt::mTitleSkipIntro) {
        t.menuShown = true;
        t.phase = TP_MENU_FLASH;
        t.fade.reset();
        vlt::mTitleSkipIntro = false;
    }
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (pad.IsPressed(PAD_QUIT) || (pad.IsHeld(PAD_ALT) && pad.IsHeld(PAD_F4))) {
        vlt::mFrame->Quit();
        return;
    }
    if (pad.IsPressed(PAD_F11) && (vlt::mSystemData.mUnlocks & UNLOCK_FREE_SHOT)) {
        SnapShot(nullptr, 0);
    }
    StepPhase(t);
    DrawBackground(t);
    DrawSparklesAndLogo(t);
    if (t.menuShown) {
        // Labels, wheel and turn come before the cursor input, so a new cursor and its shifted
        // angle first show together in the next frame. Input between RenderLabels and DrawWheel
        // would show the old labels at the new angle.
        RenderLabels(t);
        DrawWheel(t);
        TurnWheel(t);
        if (t.phase == TP_MENU && !t.decision) {
            CursorInput(t, pad);
        }
    }
    Buttons(t, pad);
    if (t.phase == TP_DISPATCH) {
        Dispatch(t); // leaves the scene: nothing of it may be touched after this
    }
}

} // namespace

int TitleScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    // Suspending frees the whole title, so a resume has to build it anew and starts again with the
    // fade-in.
    case SCENE_RESUME:
        Enter();
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        Leave();
        break;
    case SCENE_FRAME:
        if (gTitle) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
