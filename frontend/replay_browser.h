// The replay screens: ReplaySelect browses the replay folder and its subfolders and plays a chosen file;
// ReplaySave, after a play, cancels, goes on to a new name or overwrites one of the stage's replays;
// EnterFilename types the new name, and goes back to ReplaySave when the save is refused. All three are menu
// screens; files are read and written only through ReplayData. A refused save is heard (the refusal sound)
// and seen: the refusal caption stands in the screen's font at the caption's place for the refusal's wait.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/key_repeat.h"
#include "frontend/menu_screen.h"
#include "frontend/name_entry.h"
#include "runtime/fade.h"

inline constexpr int REPLAY_ROWS_PER_PAGE = 8;
// Cursor rows of the list screens: the folder line, the page line, then the eight list rows.
inline constexpr int REPLAY_ROW_FOLDER = 0;
inline constexpr int REPLAY_ROW_PAGE = 1;
inline constexpr int REPLAY_ROW_FIRST_ENTRY = 2;
inline constexpr int REPLAY_ROW_LAST = 9;
// The caption of a refused save, centred at this place (on the list it takes the page line's place).
inline constexpr const char* REPLAY_SAVE_REFUSED = "NOT SAVED";
inline constexpr int REPLAY_SAVE_REFUSED_X = 320;
inline constexpr int REPLAY_SAVE_REFUSED_Y = 120;
// Draws REPLAY_SAVE_REFUSED at its place, in the menus' red.
void DrawRefusedCaption();

namespace vlt {
// The folder of the last replay started from the browser; a new browser opens there.
extern std::string mReplayFolder;
} // namespace vlt

// The page line: "PAGE <page + 1>/<pages>", or "PAGE 0/0" for an empty list.
std::string ReplayPageLine(int page, int count);
// The last cursor row that holds an entry of the page (row 1 on an empty page).
int LastReplayRow(int page, int count);

class ReplaySelect : public MenuScreen {
public:
    ReplaySelect();
    void Run() override;
    SceneFunction nextscene() override;

    const std::vector<std::string>& Entries() const { return m_entries; }
    const std::string& Folder() const { return m_folder; }
    int Row() const { return m_row; }
    int Page() const { return m_page; }

private:
    void Draw();
    void Act();
    void Input();
    void Rebuild(int emptyRow, int fullRow);

    std::vector<std::string> m_entries;
    int m_row = REPLAY_ROW_FOLDER;
    int m_page = 0;
    std::unique_ptr<CFade> m_blink;
    CKeyRepeat m_repeat;
    std::string m_folder;
    CMenuSoundHold m_refuse{MENU_SOUND_REFUSE};
};

class ReplaySave : public MenuScreen {
public:
    ReplaySave();
    void Run() override;
    SceneFunction nextscene() override;

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Row() const { return m_row; }
    int Page() const { return m_page; }
    int Table() const { return m_table; }

private:
    void Draw();
    void Act();
    void Input();

    std::vector<std::string> m_entries;
    int m_row = REPLAY_ROW_FIRST_ENTRY;
    int m_page = 0;
    int m_table;
    std::string m_template;
    std::unique_ptr<CFade> m_blink;
    std::unique_ptr<CFade> m_refusal; // while it runs the refusal caption shows; the list takes input
    CKeyRepeat m_repeat;
    CMenuSoundHold m_refuse{MENU_SOUND_REFUSE};
};

class EnterFilename : public MenuScreen {
public:
    EnterFilename();
    void Run() override;
    SceneFunction nextscene() override;

    const CNameGrid& Grid() const { return m_grid; }
    int Table() const { return m_table; }

private:
    void Draw();
    void Repeat();

    CNameGrid m_grid{'-', true};
    int m_table;
    std::string m_template;
    std::unique_ptr<CFade> m_blink;
    bool m_refused = false; // the save was refused: after the wait the save list comes back
    CKeyRepeat m_repeat;
    CMenuSoundHold m_refuse{MENU_SOUND_REFUSE};
};

// Leaving a saving screen: the fade-out after a normal game or a mission, else on to the score attack list.
void LeaveReplaySaving();

// Entry scenes: the browser (from the title, and again after a replay it started), and the saving screen.
int ReplaySelectScene(int message);
int ReplaySaveScene(int message);
