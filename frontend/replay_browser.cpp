/*
 * Runs the three replay screens: choosing a file to play, choosing where to save, and typing a new
 * file name. Each Run draws first, then either waits for a blink to finish or reads input; a
 * decision starts the blink, and its end carries the decision out, except that a typed name is
 * saved before its blink starts. ReplaySave can pass control to EnterFilename, which comes back to
 * it if the save is refused. Leaving depends on the game kind: some kinds fade out to the scene
 * named by nextscene, others request another menu screen.
 */
#include "frontend/replay_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/opening_scene.h"
#include "frontend/replay_files.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/surface.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/play_resets.h"
#include "play/replay.h"
#include "play/route_plan.h"
#include "runtime/common_sprites.h"
#include "runtime/input_pad.h"
#include "runtime/sound_manager.h"

namespace vlt {
// Outlives the screen: ReplaySelect starts in this folder and updates it when a file is chosen,
// not while the player is merely browsing.
std::string mReplayFolder = REPLAY_TOP_FOLDER;
} // namespace vlt

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr int kDirections = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT;

void DrawText(int x, int y, const char* text, int align, uint32_t colour = 0) {
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->DrawString(x * kOne, y * kOne, text, align, kOne, kOne, colour);
    }
}

void DrawListCursor(int row) {
    if (!vlt::mCommonSprites) {
        return;
    }
    // The rows above the list have their own position. The entry formula matches ListRowY when
    // entries start at row 2: 90 + 40 * 2 = 170, the y of the first entry.
    if (row < REPLAY_ROW_FIRST_ENTRY) {
        vlt::mCommonSprites->DrawCursor(190 * kOne, (80 + 40 * row) * kOne);
    } else {
        vlt::mCommonSprites->DrawCursor(160 * kOne, (90 + 40 * row) * kOne);
    }
}

int ListRowY(int i) {
    return 170 + 40 * i;
}

// A decided row is hidden on the blink's even values while it runs.
bool RowShows(CFade* blink, int row, int decidedRow) {
    return row != decidedRow || !blink || !blink->IsRunning() || (blink->GetValue() & 1) != 0;
}

// The eight blanks are the field for the name, which the screens draw over the template as a
// separate text.
std::string FileTemplate(int table) {
    char prefix[REPLAY_PREFIX_LENGTH + 1];
    ReplayFilePrefix(table, prefix);
    return std::string(prefix) + "        .GRD";
}

// The screens use the blink as a state as well as an effect: null means input is open, running
// means a decision is waiting, and finished means it is due.
std::unique_ptr<CFade> NewBlink() {
    return std::make_unique<CFade>(MENU_BLINK_TIME, 0, MENU_BLINK_STEPS);
}

// A save that was refused: the refusal sound now, and the caption for the wait that follows.
std::unique_ptr<CFade> RefuseSave() {
    PlayMenuSound(MENU_SOUND_REFUSE);
    return NewBlink();
}

} // namespace

// The caption in red, a refusal's colour, apart from the white of the headings: drawn in the font's white,
// then every pixel it drew inside its box but its black outline is painted red. Both are common colours,
// which every menu palette starts with in ramps of eight: black 0, red's pure hue 9.
void DrawRefusedCaption() {
    constexpr uint8_t kOutline = 0, kRed = 9;
    CSurface* back = m_lpDraw ? m_lpDraw->GetSecondary() : nullptr;
    uint8_t* bits = nullptr;
    int pitch = 0;
    // If the pixels cannot be reached the caption is still drawn, just without the red.
    if (!back || back->Lock(nullptr, &bits, &pitch, 0) != DD_OK) {
        DrawText(REPLAY_SAVE_REFUSED_X, REPLAY_SAVE_REFUSED_Y, REPLAY_SAVE_REFUSED, 4);
        return;
    }
    // The glyphs are 16 by 32 pixels; the box leaves room for their outline.
    const int halfWidth = static_cast<int>(std::strlen(REPLAY_SAVE_REFUSED)) * 8 + 4;
    // Each character adds 8 to the half width, half of its 16 pixels; ten characters would give
    // 84, a box 168 wide. Clamping to the surface keeps the pixel loops below inside the buffer.
    const int left = std::max(0, REPLAY_SAVE_REFUSED_X - halfWidth);
    const int right = std::min(back->Width(), REPLAY_SAVE_REFUSED_X + halfWidth);
    const int top = std::max(0, REPLAY_SAVE_REFUSED_Y - 20);
    const int bottom = std::min(back->Height(), REPLAY_SAVE_REFUSED_Y + 20);
    // A copy of the box before drawing is what later tells glyph pixels from background. It is
    // packed without the surface's pitch.
    std::vector<uint8_t> before;
    for (int y = top; y < bottom; ++y) {
        before.insert(before.end(), bits + y * pitch + left, bits + y * pitch + right);
    }
    // The lock is released while the font draws on the surface, then taken again; bits and pitch
    // are fetched anew because the address may differ between locks.
    back->Unlock();
    DrawText(REPLAY_SAVE_REFUSED_X, REPLAY_SAVE_REFUSED_Y, REPLAY_SAVE_REFUSED, 4);
    if (back->Lock(nullptr, &bits, &pitch, 0) != DD_OK) {
        return;
    }
    // Walks the packed copy in step with the surface, so both loops must cover the same box in the
    // same row order.
    const uint8_t* was = before.data();
    for (int y = top; y < bottom; ++y) {
        for (uint8_t *p = bits + y * pitch + left, *end = bits + y * pitch + right; p < end; ++p, ++was) {
            // Only pixels changed by the text are candidates, so the background inside the box
            // keeps its colours.
            if (*p != *was && *p != kOutline) {
                *p = kRed;
            }
        }
    }
    back->Unlock();
}

namespace {

// The index of the entry on a list row, or -1.
int EntryAt(int page, int row, size_t count) {
    // Rows above the list and rows past the last entry both give -1, so callers can index with any
    // other result without a further check.
    const int index = page * REPLAY_ROWS_PER_PAGE + row - REPLAY_ROW_FIRST_ENTRY;
    return row >= REPLAY_ROW_FIRST_ENTRY && index >= 0 && static_cast<size_t>(index) < count ? index : -1;
}

// The row below, wrapping to `top` past the last row or the page's last entry.
int RowBelow(int row, int page, int count, int top) {
    ++row;
    // The second test finds the end of a partly filled page. With an empty list it is already true
    // at the first entry row, so the cursor stays on the rows above.
    if (row > REPLAY_ROW_LAST || row + REPLAY_ROWS_PER_PAGE * page >= count + REPLAY_ROW_FIRST_ENTRY) {
        row = top;
    }
    return row;
}

SceneFunction NextSceneAfterSaving(const char* message) {
    if (vlt::mGameKind == GK_NORMAL || vlt::mGameKind == GK_MISSION) {
        // The flag is cleared as it is used, so it sends only this one save back into the game; a
        // later save goes to the opening unless it is set again.
        if (vlt::mSaveFromGame) {
            vlt::mSaveFromGame = 0;
            return ReturnScene;
        }
        return OpeningScene;
    }
    CErrorLog::Out(message);
    return OpeningScene;
}

} // namespace

std::string ReplayPageLine(int page, int count) {
    char text[40];
    // Pages count from 0 inside and from 1 on screen, except that an empty list reads PAGE 0/0.
    // The total rounds up, so one entry more than a full page makes two pages.
    std::snprintf(text, sizeof text, "PAGE %d/%d", count > 0 ? page + 1 : page,
                  (count + REPLAY_ROWS_PER_PAGE - 1) / REPLAY_ROWS_PER_PAGE);
    return text;
}

int LastReplayRow(int page, int count) {
    // Entries left from this page on, turned into a row number. A fuller list is cut to the last
    // visible row, and an empty one falls back to the page row.
    const int last = count - REPLAY_ROWS_PER_PAGE * page + 1;
    return std::clamp(last, REPLAY_ROW_PAGE, REPLAY_ROW_LAST);
}

void LeaveReplaySaving() {
    // These kinds end the menu, and nextscene then picks the scene; other kinds stay in the menus
    // and go to the score attack screen.
    if (vlt::mGameKind == GK_NORMAL || vlt::mGameKind == GK_MISSION) {
        StartMenuFadeOut();
    } else {
        RequestMenuScreen(EMM_SCORE_ATTACK, true, 1000);
    }
}

// ---- ReplaySelect ----

ReplaySelect::ReplaySelect() : m_folder(vlt::mReplayFolder) {
    ListFolder(m_folder, m_entries);
    m_row = m_entries.empty() ? REPLAY_ROW_FOLDER : REPLAY_ROW_FIRST_ENTRY;
}

// The caller picks the cursor row for an empty and for a filled folder, because entering a folder
// and going back up want different ones. The page returns to 0, as the old one may not exist in
// the new list.
void ReplaySelect::Rebuild(int emptyRow, int fullRow) {
    m_entries.clear();
    ListFolder(m_folder, m_entries);
    m_page = 0;
    m_row = m_entries.empty() ? emptyRow : fullRow;
}

void ReplaySelect::Draw() {
    DrawMenuTitle("REPLAY SELECT");
    const int count = static_cast<int>(m_entries.size());
    DrawText(320, 80, m_folder.c_str(), 4);
    DrawText(320, 120, ReplayPageLine(m_page, count).c_str(), 4);
    for (int i = 0; i < REPLAY_ROWS_PER_PAGE; ++i) {
        const int index = m_page * REPLAY_ROWS_PER_PAGE + i;
        if (index >= count) {
            break;
        }
        if (RowShows(m_blink.get(), i + REPLAY_ROW_FIRST_ENTRY, m_row)) {
            DrawText(200, ListRowY(i), m_entries[static_cast<size_t>(index)].c_str(), 3);
        }
    }
    if (m_entries.empty()) {
        DrawText(264, 170, "NO FILE", 3);
    }
    DrawListCursor(m_row);
}

void ReplaySelect::Run() {
    Draw();
    // Stops a finished blink from acting again in every frame of the fade, and leaves m_blink as
    // it is for nextscene to read.
    if (vlt::mMenuFadeOut) {
        return;
    }
    if (m_blink) {
        m_blink->GetValue();
        if (!m_blink->IsRunning()) {
            Act();
        }
        return;
    }
    Input();
}

void ReplaySelect::Act() {
    const int index = EntryAt(m_page, m_row, m_entries.size());
    if (index < 0) {
        m_blink.reset();
        return;
    }
    // A copy, not a reference: Rebuild clears the list while the name is still in use.
    const std::string entry = m_entries[static_cast<size_t>(index)];
    // A trailing slash marks a folder, which is opened in place; anything else is taken as a
    // replay file.
    if (entry.back() == '/') {
        if (m_folder.size() + entry.size() > REPLAY_FOLDER_PATH_LIMIT) {
            CErrorLog::OutF("ReplaySelect フォルダのパスが長すぎる (%zu)", m_folder.size() + entry.size());
            PlayMenuSound(MENU_SOUND_REFUSE);
        } else {
            m_folder += entry;
            // An empty folder puts the cursor on the page row, since there is no entry to point
            // at.
            Rebuild(REPLAY_ROW_PAGE, REPLAY_ROW_FIRST_ENTRY);
        }
        m_blink.reset();
        return;
    }
    vlt::mReplayFolder = m_folder;
    const std::string path = m_folder + entry;
    bool loaded = false;
    // Opened and closed again only to see that it can be read; if it cannot, the playback flags
    // below are left alone.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        vlt::mReplayPlayback = 1;
        vlt::mAttractMode = 0;
        vlt::mMission.mKeepSelect = 0;
        loaded = ReplayData::Load(path.c_str()) == ReplayData::OK;
    }
    if (loaded) {
        vlt::mRouteNode = -1;
        StartMenuFadeOut(); // the blink stays: nextscene plays the replay
    } else {
        // Dropping the blink reopens input, so the player can pick another file.
        PlayMenuSound(MENU_SOUND_REFUSE);
        m_blink.reset();
    }
}

void ReplaySelect::Input() {
    const InputPad& pad = *vlt::mPad;
    // A acts only on entries; on the folder and page rows it does nothing.
    if (pad.IsPressed(PAD_A) && m_row >= REPLAY_ROW_FIRST_ENTRY) {
        PlayMenuSound(MENU_SOUND_DECIDE);
        m_blink = NewBlink();
        return;
    }
    // Leaves with no blink set, which is how nextscene knows that the player backed out.
    if (pad.IsPressed(PAD_B)) {
        StartMenuFadeOut();
        return;
    }
    if (!MenuRepeat(m_repeat, kDirections)) {
        return;
    }
    const int count = static_cast<int>(m_entries.size());
    // Left on the folder row goes up one level and stops at the top folder. The cursor stays on
    // that row, so repeated presses keep climbing.
    if (m_row == REPLAY_ROW_FOLDER && pad.IsHeld(PAD_LEFT)) {
        if (m_folder != REPLAY_TOP_FOLDER) {
            PlayMenuSound(MENU_SOUND_MOVE);
            m_folder = ParentReplayFolder(m_folder);
            Rebuild(REPLAY_ROW_FOLDER, REPLAY_ROW_FOLDER);
        }
    } else if (m_row == REPLAY_ROW_PAGE && pad.IsHeld(PAD_LEFT)) {
        if (m_page >= 1) {
            --m_page;
            PlayMenuSound(MENU_SOUND_MOVE);
        }
    } else if (m_row == REPLAY_ROW_PAGE && pad.IsHeld(PAD_RIGHT)) {
        // True only if an entry exists beyond this page; paging stops at both ends instead of
        // wrapping.
        if ((m_page + 1) * REPLAY_ROWS_PER_PAGE < count) {
            ++m_page;
            PlayMenuSound(MENU_SOUND_MOVE);
        }
    } else if (pad.IsHeld(PAD_UP)) {
        m_row = m_row == REPLAY_ROW_FOLDER ? LastReplayRow(m_page, count) : m_row - 1;
        PlayMenuSound(MENU_SOUND_MOVE);
    } else if (pad.IsHeld(PAD_DOWN)) {
        m_row = RowBelow(m_row, m_page, count, REPLAY_ROW_FOLDER);
        PlayMenuSound(MENU_SOUND_MOVE);
    }
}

SceneFunction ReplaySelect::nextscene() {
    // The blink survives only when a replay was loaded, so null means return to the title.
    // Otherwise the game state is reset before the game scene starts.
    if (!m_blink) {
        return TitleScene;
    }
    ResetForNewGame();
    return GameScene;
}

// ---- ReplaySave ----

ReplaySave::ReplaySave() : m_entries{"CANCEL", "NEW FILE"}, m_table(ReplayTableOfPlay()) {
    // Entries 0 and 1 are the commands, and the files follow from index 2; Draw and Act both
    // depend on that order.
    ListReplayFiles(m_table, m_entries);
    m_template = FileTemplate(m_table);
}

void ReplaySave::Draw() {
    DrawMenuTitle("REPLAY SAVE");
    DrawTableCaption(m_table);
    const int count = static_cast<int>(m_entries.size());
    // The refusal caption takes the place of the page line until its time is up. It does not block
    // input, so the player can choose again while it shows.
    if (m_refusal) {
        m_refusal->GetValue();
        if (!m_refusal->IsRunning()) {
            m_refusal.reset();
        }
    }
    if (m_refusal) {
        DrawRefusedCaption();
    } else {
        DrawText(320, 120, ReplayPageLine(m_page, count).c_str(), 4);
    }
    for (int i = 0; i < REPLAY_ROWS_PER_PAGE; ++i) {
        const int index = m_page * REPLAY_ROWS_PER_PAGE + i;
        if (index >= count) {
            break;
        }
        if (!RowShows(m_blink.get(), i + REPLAY_ROW_FIRST_ENTRY, m_row)) {
            continue;
        }
        const char* text = m_entries[static_cast<size_t>(index)].c_str();
        if (index < 2) {
            DrawText(200, ListRowY(i), text, 3);
        } else {
            // A file is drawn as the shared template with its own text on top, 64 pixels further
            // in, which is four 16-pixel glyphs.
            DrawText(200, ListRowY(i), m_template.c_str(), 3);
            DrawText(264, ListRowY(i), text, 3);
        }
    }
    DrawListCursor(m_row);
}

void ReplaySave::Run() {
    Draw();
    if (vlt::mMenuFadeOut) {
        return;
    }
    if (m_blink) {
        m_blink->GetValue();
        if (!m_blink->IsRunning()) {
            Act();
        }
        return;
    }
    Input();
}

void ReplaySave::Act() {
    // Both are cleared first: a refused save then returns to open input, and an old caption does
    // not outlast a new decision.
    m_blink.reset();
    m_refusal.reset();
    // The page test matters because the same row on a later page holds a file, not NEW FILE.
    if (m_page == 0 && m_row == REPLAY_ROW_FIRST_ENTRY + 1) {
        RequestMenuScreen(EMM_ENTER_FILENAME, false, 20);
        return;
    }
    const int index = EntryAt(m_page, m_row, m_entries.size());
    // CANCEL, index 0, skips this block and leaves without saving.
    if (index >= 2) {
        // The listed name, up to its first untyped mark.
        std::string name = m_entries[static_cast<size_t>(index)].substr(0, REPLAY_NAME_LENGTH);
        // With no untyped mark, find returns npos and substr keeps the whole name; a name of two
        // letters padded with marks is cut to the two letters.
        name = name.substr(0, name.find(CNameGrid::kUntyped));
        if (SaveReplayAs(m_table, name.c_str()) != ReplayData::OK) {
            // Not saved: the player hears it, reads it for a moment and stays, to choose another entry or
            // cancel.
            m_refusal = RefuseSave();
            return;
        }
    }
    LeaveReplaySaving();
}

void ReplaySave::Input() {
    const InputPad& pad = *vlt::mPad;
    const bool decide = pad.IsPressed(PAD_A) && m_row >= REPLAY_ROW_FIRST_ENTRY;
    if (decide || pad.IsPressed(PAD_B)) {
        m_blink = NewBlink();
        // Tested after the blink is set, so B wins if A is pressed in the same frame. Moving to
        // CANCEL lets Act handle it like an ordinary choice, without the decide sound.
        if (pad.IsPressed(PAD_B)) {
            m_page = 0;
            m_row = REPLAY_ROW_FIRST_ENTRY; // B always means CANCEL
        } else {
            PlayMenuSound(MENU_SOUND_DECIDE);
        }
        return;
    }
    if (!MenuRepeat(m_repeat, kDirections)) {
        return;
    }
    const int count = static_cast<int>(m_entries.size());
    if (m_row == REPLAY_ROW_PAGE && pad.IsHeld(PAD_LEFT)) {
        if (m_page >= 1) {
            --m_page;
        }
    } else if (m_row == REPLAY_ROW_PAGE && pad.IsHeld(PAD_RIGHT)) {
        if ((m_page + 1) * REPLAY_ROWS_PER_PAGE < count) {
            ++m_page;
        }
    } else if (pad.IsHeld(PAD_UP)) {
        m_row = m_row == REPLAY_ROW_PAGE ? LastReplayRow(m_page, count) : m_row - 1;
    } else if (pad.IsHeld(PAD_DOWN)) {
        m_row = RowBelow(m_row, m_page, count, REPLAY_ROW_PAGE);
    } else {
        // Left or right off the page row changes nothing, so it returns before the move sound.
        return;
    }
    PlayMenuSound(MENU_SOUND_MOVE);
}

SceneFunction ReplaySave::nextscene() {
    return NextSceneAfterSaving("replay save のあとのnext sceneにおかしな状態遷移");
}

// ---- EnterFilename ----

EnterFilename::EnterFilename() : m_table(ReplayTableOfPlay()), m_template(FileTemplate(m_table)) {}

void EnterFilename::Draw() {
    DrawMenuTitle("REPLAY SAVE");
    DrawTableCaption(m_table);
    DrawText(320, 160, m_template.c_str(), 4, vlt::mSaveFromGame ? 0 : 1);
    // The typed name blinks after a successful save but stays steady after a refusal, so that it
    // can be read beside the caption.
    if (m_refused || !m_blink || !m_blink->IsRunning() || (m_blink->GetValue() & 1) != 0) {
        // For a four-character prefix the template is 16 glyphs, 256 pixels wide; centred on 320
        // it starts at 192, and the name field begins 64 pixels later, at 256.
        DrawText(256, 160, m_grid.Name(), 3);
    }
    if (m_refused) {
        DrawRefusedCaption(); // until the screen has given way to the save list
    }
    m_grid.Draw();
}

void EnterFilename::Run() {
    Draw();
    if (m_blink) {
        m_blink->GetValue();
        // The same wait serves both outcomes, and m_refused chooses between the save list and
        // leaving. The blink is reset only after the request has been made.
        if (!m_blink->IsRunning() && !vlt::mMenuFadeOut) {
            if (m_refused) {
                RequestMenuScreen(EMM_REPLAY_SAVE, false, 20);
            } else {
                LeaveReplaySaving();
            }
            m_blink.reset();
        }
        return;
    }
    if (vlt::mPad->IsPressed(PAD_A)) {
        if (m_grid.IsOnEnd()) {
            // Copied before Terminate changes the grid's name, so that a refusal can put back what
            // the player typed.
            const std::string typed = m_grid.Name();
            m_grid.Terminate();
            if (SaveReplayAs(m_table, m_grid.Name()) != ReplayData::OK) {
                // Not saved (the folder cannot be written, say): the refusal is heard and its caption shown
                // over the name as typed, then the save list comes back with its cursor on CANCEL, to leave
                // without saving or to try again. A screen that kept refusing would hold a player who saves
                // from inside a game there.
                m_grid.SetName(typed.substr(0, typed.find(CNameGrid::kUntyped)).c_str());
                m_refused = true;
                m_blink = RefuseSave();
                return;
            }
            PlayMenuSound(MENU_SOUND_DECIDE);
            m_blink = NewBlink();
            return;
        }
        // The sound is played only when Type reports success.
        if (m_grid.Type()) {
            PlayMenuSound(MENU_SOUND_DECIDE);
        }
    }
    Repeat();
}

void EnterFilename::Repeat() {
    const InputPad& pad = *vlt::mPad;
    // B erases here instead of cancelling as it does in the save list, and it repeats while held.
    if (!MenuRepeat(m_repeat, kDirections | PAD_B)) {
        return;
    }
    if (pad.IsHeld(PAD_UP)) {
        m_grid.MoveUp();
    } else if (pad.IsHeld(PAD_DOWN)) {
        m_grid.MoveDown();
    } else if (pad.IsHeld(PAD_LEFT)) {
        m_grid.MoveLeft();
    } else if (pad.IsHeld(PAD_RIGHT)) {
        m_grid.MoveRight();
    } else {
        if (m_grid.Erase()) {
            PlayMenuSound(MENU_SOUND_DECIDE);
        }
        return;
    }
    PlayMenuSound(MENU_SOUND_MOVE);
}

SceneFunction EnterFilename::nextscene() {
    // Used after a fade-out; a kind other than normal or mission is logged and sent to the
    // opening.
    return NextSceneAfterSaving("enter filename のあとのnext sceneにおかしな状態遷移");
}

// ---- Entry scenes ----

int ReplaySelectScene(int message) {
    if (message == SCENE_ENTER || message == SCENE_RESUME) {
        OpenMenu(EMM_REPLAY_SELECT);
    }
    return 0;
}

int ReplaySaveScene(int message) {
    // Entering and resuming both open the save list; other messages are ignored.
    if (message == SCENE_ENTER || message == SCENE_RESUME) {
        OpenMenu(EMM_REPLAY_SAVE);
    }
    return 0;
}
