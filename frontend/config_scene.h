// The configuration screen of the title's CONFIG item: the options of the settings word on three pages
// of up to five, changed with the pad and written back into the settings word when the screen is left.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/key_repeat.h"
#include "runtime/archive.h"
#include "runtime/task_list.h"

class CTimer;
class CFade;
class SpriteSet;

// The graphic-archive entries of the screen (the collection shows the same palette and plane): the
// palette and the plane with the panel picture and the two backdrop tiles.
inline constexpr ArchiveEntry CONFIG_PALETTE_ENTRY{ARC_GRAPHIC, 5122246};
inline constexpr ArchiveEntry CONFIG_PLANE_ENTRY{ARC_GRAPHIC, 5163311};
// Where the plane's cells lie: the panel at (0, 0), the tiles at (512, 0) and (512, 128).
inline constexpr int CONFIG_PANEL_WIDTH = 432;
inline constexpr int CONFIG_PANEL_HEIGHT = 288;
inline constexpr int CONFIG_TILE_X = 512;
inline constexpr int CONFIG_TILE_SIZE = 128;

// Option codes; the headings name the pages.
enum ConfigOption : int {
    CO_EMPTY = -1,
    CO_GAME_SETTING = 0,
    CO_DIFFICULTY = 1,
    CO_REST = 2,
    CO_BOMB = 3,
    CO_MOVE_ASSIST = 4,
    CO_INST_SKIP = 5,
    CO_SOUND_SETTING = 6,
    CO_MUSIC = 7,
    CO_MUSIC_VOLUME = 8,
    CO_SOUND = 9,
    CO_SOUND_VOLUME = 10,
    CO_SOUND_MODE = 11,
    CO_DISPLAY_SETTING = 12,
    CO_STATUS = 13,
    CO_RATE_GAUGE = 14,
    CO_FPS_CPU = 15,
    CO_HIT_DISP = 16,
    CO_LANGUAGE = 17,
    CO_COUNT = 19, // the table has room for one more
};

// An option's name and the texts of its values (none for a number shown as value + 1).
struct ConfigOptionRecord {
    const char* mName;
    const char* mValues[3];
};
extern const ConfigOptionRecord gaConfigOption[CO_COUNT];

inline constexpr int CONFIG_PAGES = 3;
inline constexpr int CONFIG_ROWS = 6; // row 0 is the page's heading

// One row of a page.
struct ConfigEntry {
    int mCode = CO_EMPTY;
    int mValue = 0;
    int mCount = 1;
};

// The menu of the screen, driven by the scene directly: each Update draws the screen and reads the pad.
class CConfigMenu : public CTask {
public:
    // Fills the pages from the settings and unlock words.
    CConfigMenu();
    // Writes every listed option back into the settings word.
    ~CConfigMenu() override;
    CConfigMenu(const CConfigMenu&) = delete;
    CConfigMenu& operator=(const CConfigMenu&) = delete;

    // The backdrop and the panel come from the screen's sprite sets; either may be null.
    void SetSprites(const SpriteSet* panel, const SpriteSet* tiles) {
        m_panel = panel;
        m_tiles = tiles;
    }

    // One frame; false once the fade-out after B has ended.
    bool Update() override;
    void Draw() override {}

    int Page() const { return m_page; }
    int Row() const { return m_row; }
    const ConfigEntry& Entry(int page, int row) const { return m_entries[page][row]; }
    // The text shown for a row's value ("" for a heading or an empty row).
    void ValueText(int page, int row, char* out, int size) const;

private:
    void DrawScreen();
    void Input();
    void MoveDown();
    void MoveUp();
    void Turn(bool right);
    void Advance();
    int LastRow() const;

    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
    std::unique_ptr<CTimer> m_timer;
    ConfigEntry m_entries[CONFIG_PAGES][CONFIG_ROWS];
    int m_page = 0;
    int m_row = 0;
    CKeyRepeat m_repeat;
    std::unique_ptr<CFade> m_fadeOut;
    const SpriteSet* m_panel = nullptr;
    const SpriteSet* m_tiles = nullptr;
};

// The scene function of the configuration screen; it leaves to the title.
int ConfigScene(int message);
