// The menu-screen framework: the front-end screens that are not the title are MenuScreen objects hosted by
// one scene, MenuScene. It keeps up to three screens (leaving, current, arriving), slides a leaving and an
// arriving screen across the display when one hands over to another, fades the menu in on entry and out
// when a screen asks to leave, and then jumps to the scene the current screen names. Small entry scenes
// open it on a given screen.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/key_repeat.h"
#include "runtime/archive.h"
#include "runtime/common_sprites.h"
#include "runtime/fade.h"
#include "runtime/game_frame.h"

// The menu screens ScreenFactory makes.
enum MenuScreenCode : int {
    EMM_REPLAY_SELECT = 1,
    EMM_REPLAY_SAVE = 2,
    EMM_ENTER_FILENAME = 3,
    EMM_RANKING = 4,
    EMM_ENTER_RANKING = 5,
    EMM_SCORE_ATTACK = 6,
    EMM_UNDEFINE = 9, // no request pending
};

// Base of every menu screen.
class MenuScreen {
public:
    virtual ~MenuScreen() = default;
    // One frame: reads the pad, changes state, draws through the renderer (which carries the slide offset)
    // and, when it wants, requests another screen or starts the fade-out.
    virtual void Run() = 0;
    // The scene the framework jumps to once it has faded out with this screen current.
    virtual SceneFunction nextscene() = 0;
};

// The menus' palette, read whole into the base and the working palette at entry.
inline constexpr ArchiveEntry MENU_PALETTE_ENTRY = COMMON_PALETTE_ENTRY;

inline constexpr uint32_t MENU_FADE_IN_TIME = 500;  // ms
inline constexpr uint32_t MENU_FADE_OUT_TIME = 500; // ms
inline constexpr uint32_t MENU_ENTRY_SLIDE = 1000;  // ms the first screen waits for input
inline constexpr int MENU_SLIDE_FULL = 800;         // slide value of a finished hand-over
inline constexpr int MENU_FAST_FADE = 0x50000;      // time scale 5.0 while A is held
inline constexpr int MENU_NO_SLIDE = 8;             // the slide direction that does not move

// The slots of vlt::mMenuScreens.
enum MenuSlot : int { MENU_OUTGOING = 0, MENU_CURRENT = 1, MENU_INCOMING = 2, MENU_SLOTS = 3 };

// A slide direction in unit steps; the offset is the step times the slide value.
struct MenuSlideStep {
    int mDx, mDy;
};
extern const MenuSlideStep gaMenuSlide[9];

namespace vlt {
extern std::unique_ptr<MenuScreen> mMenuScreens[MENU_SLOTS];
extern std::unique_ptr<CFade> mMenuFadeOut; // made by a screen that wants the menu to leave
} // namespace vlt

// A new screen for the code; any other code logs, asks the frame to quit and gives null.
std::unique_ptr<MenuScreen> ScreenFactory(int code);
// The first screen arrives alone and the frame jumps to MenuScene; the request is cleared.
void OpenMenu(int code);
// Hands over to a new screen at the end of this frame, after every screen has run; a later request in
// the same frame replaces an earlier one.
void RequestMenuScreen(int code, bool randomSlide, uint32_t durationMs);
// The one way a screen leaves the menu: a 500 ms fade of the whole palette, then MenuScreen::nextscene.
void StartMenuFadeOut();

// The slide directions of the leaving and the arriving screen (0..8), for the tests.
void GetMenuSlideDirections(int& outgoing, int& incoming);
// The 16.16 renderer offset of a slot for the slide value v (0..800).
void GetMenuSlotOffset(int slot, int direction, int v, int32_t& x, int32_t& y);

// The framework's scene.
int MenuScene(int message);
// Pops back into the scene that pushed the menu (the game, when a replay is saved from inside it).
int ReturnScene(int message);

// Pieces the menu screens share.
//
// A repeat button's move this frame: the first press acts, the hold acts again 20 frames later and then
// every 11; a frame with none of them held changes nothing.
bool MenuRepeat(CKeyRepeat& repeat, int buttons);
void PlayMenuSound(int id);
// A screen's title text at (320, 20), centred on its top edge.
void DrawMenuTitle(const char* text);
// The caption of a ranking table: "NORMAL GAME" for -1, else the stage's caption picture and "EX" for the
// second half of a stage.
void DrawTableCaption(int table);

// A sound effect that a screen holds loaded while it lives (the root scene loads only the common ones).
class CMenuSoundHold {
public:
    explicit CMenuSoundHold(int id);
    ~CMenuSoundHold();
    CMenuSoundHold(const CMenuSoundHold&) = delete;
    CMenuSoundHold& operator=(const CMenuSoundHold&) = delete;

private:
    int m_id;
    bool m_loaded = false;
};

// The menus' sound effects.
inline constexpr int MENU_SOUND_REFUSE = 51;
inline constexpr int MENU_SOUND_MOVE = 52;
inline constexpr int MENU_SOUND_DECIDE = 53;
// A decided row blinks for this long (its value runs 0 .. 11; odd values show it).
inline constexpr uint32_t MENU_BLINK_TIME = 1000;
inline constexpr int MENU_BLINK_STEPS = 11;
