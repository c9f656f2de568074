// The title screen, which the opening logo leads to and every front-end screen returns to: two pictures
// scrolling sideways, falling sparkles, the title logo and, once a button is pressed, a wheel of up to
// eight items. Left alone for 20 seconds it plays the next replay of the demo folder.
#pragma once

#include <cstdint>

#include "runtime/archive.h"
#include "runtime/game_frame.h"

// The graphic-archive entries of the title: its palette (1,024 bytes into the base palette), the two
// background pictures and the title plane, which holds the logo cell and room for the five label cells.
inline constexpr ArchiveEntry TITLE_PALETTE_ENTRY{ARC_GRAPHIC, 39342};
inline constexpr ArchiveEntry TITLE_BACKGROUND_A_ENTRY{ARC_GRAPHIC, 40424};
inline constexpr ArchiveEntry TITLE_BACKGROUND_B_ENTRY{ARC_GRAPHIC, 125981};
inline constexpr ArchiveEntry TITLE_PLANE_ENTRY{ARC_GRAPHIC, 208698};

// The logo cell at the title plane's top-left, drawn about its centre.
inline constexpr int TITLE_LOGO_WIDTH = 528;
inline constexpr int TITLE_LOGO_HEIGHT = 352;
// The label cells in the plane's free area below the logo: cell i at ((i / 4) * 200, (i % 4 + 11) * 32).
inline constexpr int TITLE_LABEL_CELLS = 5;
inline constexpr int TITLE_LABEL_WIDTH = 200;
inline constexpr int TITLE_LABEL_HEIGHT = 32;
// The logo's colours: the title fades them in after the pictures' and dims them when the menu shows.
inline constexpr int TITLE_LOGO_FIRST_COLOUR = 224;

inline constexpr int TITLE_MUSIC = 15;
inline constexpr int TITLE_IDLE_LIMIT = 20000; // ms without a button before the attract demo

enum TitleItem : int {
    TI_GAME_START = 0,
    TI_MISSION = 1,
    TI_SCORE_ATTACK = 2,
    TI_RANKING = 3,
    TI_REPLAY = 4,
    TI_CONFIG = 5,
    TI_COLLECTION = 6,
    TI_EXIT = 7,
    TI_COUNT = 8,
};

enum TitlePhase : int {
    TP_FADE_IN = 0,      // the pictures' colours
    TP_FADE_IN_LOGO = 1, // the logo's colours
    TP_WAIT = 2,
    TP_MENU_FLASH = 3,
    TP_MENU = 4,
    TP_FADE_OUT = 5,
    TP_DISPATCH = 6,
};

// The items' labels, by code.
extern const char* const gaTitleItemLabel[TI_COUNT];

// The wheel's items: SCORE ATTACK only once any stage (ids 0..36) is cleared. Writes up to TI_COUNT codes
// and returns their number, 7 or 8.
int BuildTitleItems(TitleItem* items);

// What choosing an item does: sets the state the chosen mode expects and returns the scene to jump to;
// null for EXIT, which quits.
SceneFunction DispatchTitleItem(TitleItem item);

// The scene function of the title screen.
int TitleScene(int message);
