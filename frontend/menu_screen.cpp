/*
 * Runs the front-end screens as objects in three slots, with one scene driving them frame by
 * frame. The first screen is put into the incoming slot before the scene starts, and a finished
 * slide moves it to the current slot. A frame reads the pad, draws the backdrop, runs the filled
 * slots at their slide offsets and only then carries out a pending request, which moves the
 * current screen to the outgoing slot and starts a new slide. Once a fade-out made by a screen has
 * run down, the current screen names the scene to jump to.
 */
#include "frontend/menu_screen.h"

#include "frontend/opening_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/score_attack_scene.h"
#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/snapshot.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"

// Entries 0 to 7 go round the compass, so (n + 4) & 7 is the opposite of n: 0 is (-1, -1) and 4 is
// (1, 1). SwitchMenuScreen relies on this order. Entry 8 is MENU_NO_SLIDE.
const MenuSlideStep gaMenuSlide[9] = {
    {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {0, 0},
};

namespace vlt {
std::unique_ptr<MenuScreen> mMenuScreens[MENU_SLOTS];
std::unique_ptr<CFade> mMenuFadeOut;
} // namespace vlt

namespace {

constexpr int32_t kOne = 1 << 16;

// Only mPending decides whether a switch takes place; the other fields are read when it is set.
struct MenuRequest {
    bool mPending = false;
    int mCode = EMM_UNDEFINE;
    bool mRandomSlide = false;
    uint32_t mDuration = 0;
};

// What the framework holds besides the screens and the fade-out.
struct MenuFrame {
    int mOutgoingDirection = MENU_NO_SLIDE;
    int mIncomingDirection = MENU_NO_SLIDE;
    MenuRequest mRequest;
    std::unique_ptr<CFade> mSlide;
    std::unique_ptr<CFade> mFadeIn;
    bool mGameImage = false;
};

MenuFrame gMenu;

void ClearRequest() {
    gMenu.mRequest = MenuRequest{};
}

// The outgoing slot must be filled first, or the current screen would be destroyed by the second
// move. The incoming slot is left empty.
void ShiftSlots() {
    auto& s = vlt::mMenuScreens;
    s[MENU_OUTGOING] = std::move(s[MENU_CURRENT]);
    s[MENU_CURRENT] = std::move(s[MENU_INCOMING]);
}

// During the slide the old screen is in the outgoing slot, the new one in the incoming slot, and
// the current slot is normally empty until Frame shifts the slots again.
void SwitchMenuScreen() {
    auto& s = vlt::mMenuScreens;
    s[MENU_OUTGOING].reset();
    ShiftSlots();
    s[MENU_INCOMING] = ScreenFactory(gMenu.mRequest.mCode);
    if (gMenu.mRequest.mRandomSlide) {
        const int incoming = static_cast<int>(Random2(8));
        const int turn = static_cast<int>(Random2(3));
        gMenu.mIncomingDirection = incoming;
        // A turn of 1 gives incoming + 4, the exact opposite, and 0 or 2 gives a neighbour of it.
        // Incoming 6 with turn 2 gives 11 & 7 = 3, next to the opposite direction 2.
        gMenu.mOutgoingDirection = (incoming + 3 + turn) & 7;
    } else {
        gMenu.mIncomingDirection = MENU_NO_SLIDE;
        gMenu.mOutgoingDirection = MENU_NO_SLIDE;
    }
    // The slide is made even when neither screen moves, since its end is what makes the new screen
    // current; until then the screens get no buttons.
    gMenu.mSlide = std::make_unique<CFade>(gMenu.mRequest.mDuration, 0, MENU_SLIDE_FULL);
    // Without this the next frame would find the request still pending and switch again.
    ClearRequest();
}

// Prepares palette and fades but leaves the slots alone, because OpenMenu has already put the
// first screen into the incoming one.
void Enter() {
    if (vlt::mGameKind == GK_NORMAL && vlt::mSaveFromGame) {
        // Saving in the middle of a game: the game's last picture stays behind the screen, in its colours.
        gMenu.mGameImage = true;
        // Both fades start at their final value and last 1 ms, so the screen appears at full
        // brightness and becomes current almost at once.
        gMenu.mFadeIn = std::make_unique<CFade>(1, 256, 256);
        gMenu.mSlide = std::make_unique<CFade>(1, MENU_SLIDE_FULL, MENU_SLIDE_FULL);
        for (int i = 0; i < 256; ++i) {
            vlt::gaBasePalette[i] = vlt::gaPalette[i];
        }
    } else {
        gMenu.mGameImage = false;
        ReadPalette(MENU_PALETTE_ENTRY, vlt::gaBasePalette);
        ReadPalette(MENU_PALETTE_ENTRY, vlt::gaPalette);
        gMenu.mFadeIn = std::make_unique<CFade>(MENU_FADE_IN_TIME, 0, 256);
        gMenu.mSlide = std::make_unique<CFade>(MENU_ENTRY_SLIDE, 0, MENU_SLIDE_FULL);
    }
    gMenu.mOutgoingDirection = MENU_NO_SLIDE;
    gMenu.mIncomingDirection = MENU_NO_SLIDE;
    m_lpDraw->Clear();
}

// Also called on suspend, so the screens do not outlive either message. The pending request is not
// cleared here; OpenMenu does that.
void Leave() {
    SetPaletteBrightness(0, 0, 256);
    gMenu.mFadeIn.reset();
    vlt::mMenuFadeOut.reset();
    gMenu.mSlide.reset();
    for (auto& screen : vlt::mMenuScreens) {
        screen.reset();
    }
    m_lpDraw->Clear();
}

void RunSlots() {
    // Read once for the whole loop, so the leaving and the arriving screen are placed by the same
    // slide value.
    const int v = gMenu.mSlide ? gMenu.mSlide->GetValue() : MENU_SLIDE_FULL;
    for (int slot = 0; slot < MENU_SLOTS; ++slot) {
        int32_t x = 0;
        int32_t y = 0;
        if (gMenu.mSlide) {
            const int direction = slot == MENU_OUTGOING   ? gMenu.mOutgoingDirection
                                  : slot == MENU_INCOMING ? gMenu.mIncomingDirection
                                                          : MENU_NO_SLIDE;
            GetMenuSlotOffset(slot, direction, v, x, y);
        }
        vlt::mRenderer->SetOffset(x, y);
        if (vlt::mMenuScreens[slot]) {
            vlt::mMenuScreens[slot]->Run();
        }
        // The offset is put back after each slot, so that nothing drawn later is shifted.
        vlt::mRenderer->SetOffset(0, 0);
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
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    if (gMenu.mGameImage && vlt::mScreenBits) {
        vlt::mRenderer->PutScreenImage(vlt::mScreenBits);
    } else if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawBackdrop();
    }

    // The screens see no buttons during the entry fade, a hand-over and the fade-out.
    const int lowByte = pad.GetLowByte();
    // A fade-out counts as soon as it exists, running or finished, so a screen that has asked to
    // leave gets no further input.
    if ((gMenu.mFadeIn && gMenu.mFadeIn->IsRunning()) || (gMenu.mSlide && gMenu.mSlide->IsRunning()) ||
        vlt::mMenuFadeOut) {
        pad.SetLowByte(0);
    }
    // The slide has ended: the old screen is destroyed and the incoming one becomes current before
    // RunSlots, so it runs this frame without an offset.
    if (gMenu.mSlide && !gMenu.mSlide->IsRunning()) {
        gMenu.mSlide.reset();
        vlt::mMenuScreens[MENU_OUTGOING].reset();
        ShiftSlots();
    }
    RunSlots();
    // The real buttons come back here, so the PAD_A tests below can speed up a fade while the
    // screens are kept from seeing them.
    pad.SetLowByte(lowByte);
    // Switching waits until RunSlots is done, as a screen makes its request from inside its own
    // Run and the slots must not change under the loop.
    if (gMenu.mRequest.mPending) {
        SwitchMenuScreen();
    }

    int brightness = -1;
    if (gMenu.mFadeIn && gMenu.mFadeIn->IsRunning()) {
        if (pad.IsHeld(PAD_A)) {
            gMenu.mFadeIn->SetTimeScale(MENU_FAST_FADE);
        }
        brightness = gMenu.mFadeIn->GetValue();
    } else if (vlt::mMenuFadeOut && vlt::mMenuFadeOut->IsRunning()) {
        if (pad.IsHeld(PAD_A)) {
            vlt::mMenuFadeOut->SetTimeScale(MENU_FAST_FADE);
        }
        brightness = vlt::mMenuFadeOut->GetValue();
    } else if (vlt::mMenuFadeOut) {
        m_lpDraw->Clear();
        MenuScreen* current = vlt::mMenuScreens[MENU_CURRENT].get();
        // With an empty current slot the menu falls back to the opening scene.
        const SceneFunction next = current ? current->nextscene() : OpeningScene;
        vlt::mFrame->JumpScene(next); // leaves the menu: nothing of it may be touched after this
        return;
    }
    if (brightness >= 0) {
        SetPaletteBrightness(brightness, 0, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

} // namespace

std::unique_ptr<MenuScreen> ScreenFactory(int code) {
    switch (code) {
    case EMM_REPLAY_SELECT:
        return std::make_unique<ReplaySelect>();
    case EMM_REPLAY_SAVE:
        return std::make_unique<ReplaySave>();
    case EMM_ENTER_FILENAME:
        return std::make_unique<EnterFilename>();
    case EMM_RANKING:
        return std::make_unique<Ranking>();
    case EMM_ENTER_RANKING:
        return std::make_unique<EnterRanking>();
    case EMM_SCORE_ATTACK:
        return std::make_unique<ScoreAttackScreen>();
    default:
        break;
    }
    // The message says that EMM_UNDEFINE cannot be created, but it is logged for any code without
    // a case. The null result is harmless to RunSlots, which skips empty slots.
    CErrorLog::Out("EMM_UNDEFINEは生成できません");
    vlt::mFrame->Quit();
    return nullptr;
}

void OpenMenu(int code) {
    vlt::mMenuScreens[MENU_OUTGOING].reset();
    vlt::mMenuScreens[MENU_CURRENT].reset();
    vlt::mMenuScreens[MENU_INCOMING] = ScreenFactory(code);
    vlt::mFrame->JumpScene(MenuScene);
    // A request left from an earlier visit would otherwise replace the first screen at the end of
    // its first frame.
    ClearRequest();
}

void RequestMenuScreen(int code, bool randomSlide, uint32_t durationMs) {
    gMenu.mRequest = MenuRequest{true, code, randomSlide, durationMs};
}

void StartMenuFadeOut() {
    vlt::mMenuFadeOut = std::make_unique<CFade>(MENU_FADE_OUT_TIME, 256, 0);
}

void GetMenuSlideDirections(int& outgoing, int& incoming) {
    outgoing = gMenu.mOutgoingDirection;
    incoming = gMenu.mIncomingDirection;
}

// The outgoing distance grows from 0 to 800 while the incoming one shrinks from 800 to 0; the
// current slot stays at 0. With direction 5, (1, 0), and v = 200, an outgoing screen is 200 pixels
// to the right and an incoming one 600. A direction outside 0..8 is treated as no slide.
void GetMenuSlotOffset(int slot, int direction, int v, int32_t& x, int32_t& y) {
    const MenuSlideStep& step =
        gaMenuSlide[direction >= 0 && direction <= MENU_NO_SLIDE ? direction : MENU_NO_SLIDE];
    int distance = 0;
    if (slot == MENU_OUTGOING) {
        distance = v;
    } else if (slot == MENU_INCOMING) {
        distance = MENU_SLIDE_FULL - v;
    }
    x = step.mDx * distance * kOne;
    y = step.mDy * distance * kOne;
}

int MenuScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    case SCENE_RESUME:
        Enter();
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        Leave();
        break;
    case SCENE_FRAME:
        Frame();
        break;
    default:
        break;
    }
    return 0;
}

int ReturnScene(int message) {
    if (message == SCENE_ENTER || message == SCENE_RESUME) {
        vlt::mFrame->PopScene();
    }
    return 0;
}

// A press sets the counter to 30, which reaches 10 after 20 held frames and moves again; ten more
// frames bring it to 0 and the next reloads it, hence 11. A button already held with the counter
// at 0 moves at once.
bool MenuRepeat(CKeyRepeat& repeat, int buttons) {
    const InputPad& pad = *vlt::mPad;
    if (!pad.IsHeld(buttons)) {
        return false;
    }
    return repeat.Held(pad.IsPressed(buttons) != 0);
}

// m_loaded records that the load was really requested, so the destructor releases only what this
// object loaded.
CMenuSoundHold::CMenuSoundHold(int id) : m_id(id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadSound(m_id);
        m_loaded = true;
    }
}

CMenuSoundHold::~CMenuSoundHold() {
    if (m_loaded && vlt::mSoundManager) {
        vlt::mSoundManager->ReleaseSound(m_id);
    }
}

void PlayMenuSound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

void DrawMenuTitle(const char* text) {
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(320 * kOne, 20 * kOne, text, 1, kOne, kOne, 0);
    }
}

// Any negative table counts as the normal game; a table without a stage record draws nothing.
void DrawTableCaption(int table) {
    CCommonSprites* sprites = vlt::mCommonSprites;
    if (!sprites) {
        return;
    }
    if (table < 0) {
        sprites->DrawString(320 * kOne, 80 * kOne, "NORMAL GAME", 4, kOne, kOne, 0);
        return;
    }
    const StageRecord* record = GetStageRecord(table);
    if (!record) {
        return;
    }
    if (SpriteSet* captions = sprites->GetCaptionSet()) {
        captions->Draw(record->mCharacter, 210 * kOne, 64 * kOne);
    }
    if (record->mEx == 1) {
        sprites->DrawString(390 * kOne, 80 * kOne, "EX", 3, kOne, kOne, 0);
    }
}
