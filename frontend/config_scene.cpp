/*
 * Edits a working copy of the settings word on pages of options. CConfigMenu unpacks the word into
 * its entries when it is built, changes only those entries while it runs, and packs them back when
 * it is destroyed, so nothing else sees a change until the scene is left. Frame calls the menu's
 * Update, which draws the screen and then takes input. B starts a fade, and when that is over
 * Update returns false and Frame jumps to the title.
 */
#include "frontend/config_scene.h"

#include <cstdio>

#include "frontend/panel_backdrop.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/timer.h"
#include "runtime/common_sprites.h"
#include "runtime/fade.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/snapshot.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"

// Indexed by option code, so the rows must keep the order of the codes. The words are indexed by
// value; headings and numbers have none.
const ConfigOptionRecord gaConfigOption[CO_COUNT] = {
    {"GAME SETTING", {}},
    {"DIFFICULTY", {"EASY", "NORMAL", "HARD"}},
    {"REST", {}},
    {"BOMB", {}},
    {"MOVE ASSIST", {"OFF", "ON"}},
    {"INST SKIP", {"OFF", "ON"}},
    {"SOUND SETTING", {}},
    {"MUSIC", {"NONE", "MIDI", "WAVE"}},
    {"MUSIC VOLUME", {}},
    {"SOUND", {"OFF", "ON"}},
    {"SOUND VOLUME", {}},
    {"SOUND MODE", {}},
    {"DISPLAY SETTING", {}},
    {"STATUS", {"FLOATING", "FIXED"}},
    {"RATE GAUGE", {"FLOATING", "CENTER"}},
    {"FPS/CPU", {"OFF", "ON"}},
    {"HIT DISP", {"OFF", "ON"}},
    {"LANGUAGE", {"JAPANESE", "ENGLISH"}},
    {"", {}},
};

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr int kAlignMiddleLeft = 3;
constexpr int kAlignCentre = 4;
constexpr uint32_t kFadeOutTime = 500;
// These are stored values, one below the number on the screen, since ValueText adds 1.
constexpr int kRestLow = 2;  // REST 3 ..
constexpr int kRestHigh = 4; // .. 5
constexpr int kFrameSlot = 54;

// Where an option keeps its value in the settings word; REST is stored as value + 1.
struct OptionField {
    int mCode;
    WordField mField;
    // How many values there are, counted from 0. REST has 0 here because its count comes from the
    // unlock word.
    int mCount;
};
constexpr OptionField kFields[] = {
    {CO_DIFFICULTY, CFG_DIFFICULTY, 3},
    {CO_REST, CFG_REST, 0},
    {CO_MOVE_ASSIST, CFG_MOVE_ASSIST, 2},
    {CO_INST_SKIP, CFG_INST_SKIP, 2},
    {CO_MUSIC, CFG_MUSIC, 3},
    {CO_MUSIC_VOLUME, CFG_MUSIC_VOLUME, 5},
    {CO_SOUND, CFG_SOUND, 2},
    {CO_SOUND_VOLUME, CFG_SOUND_VOLUME, 5},
    {CO_STATUS, CFG_STATUS, 2},
    {CO_RATE_GAUGE, CFG_RATE_GAUGE, 2},
    {CO_FPS_CPU, CFG_FPS_CPU, 2},
    {CO_HIT_DISP, CFG_HIT_DISP, 2},
    {CO_LANGUAGE, CFG_LANGUAGE, 2},
};

// Null for headings and empty rows. Loading and saving both skip such entries, so they never touch
// the settings word.
const OptionField* FieldOf(int code) {
    for (const OptionField& f : kFields) {
        if (f.mCode == code) {
            return &f;
        }
    }
    return nullptr;
}

// These options show their value plus one instead of a word: a volume stored as 0 to 4 reads 1 to
// 5.
bool IsNumber(int code) {
    return code == CO_REST || code == CO_MUSIC_VOLUME || code == CO_SOUND_VOLUME;
}

} // namespace

CConfigMenu::CConfigMenu() : m_timer(std::make_unique<CTimer>()) {
    static constexpr int kPages[CONFIG_PAGES][5] = {
        {CO_GAME_SETTING, CO_DIFFICULTY, CO_REST, CO_MOVE_ASSIST, CO_INST_SKIP},
        {CO_SOUND_SETTING, CO_MUSIC, CO_MUSIC_VOLUME, CO_SOUND, CO_SOUND_VOLUME},
        {CO_DISPLAY_SETTING, CO_STATUS, CO_RATE_GAUGE, CO_FPS_CPU, CO_EMPTY},
    };
    for (int page = 0; page < CONFIG_PAGES; ++page) {
        for (int row = 0; row < 5; ++row) {
            m_entries[page][row].mCode = kPages[page][row];
        }
    }
    const uint32_t unlocks = vlt::mSystemData.mUnlocks;
    // Granted options fill the display page from its first free row without a gap: LANGUAGE alone
    // takes row 4, and row 5 when HIT DISP is there. MoveDown stops at the first empty row, so a
    // gap would cut off what follows.
    int row = 4;
    if (unlocks & UNLOCK_HIT_DRAW) {
        m_entries[2][row++].mCode = CO_HIT_DISP;
    }
    if (unlocks & UNLOCK_LANGUAGE) {
        m_entries[2][row].mCode = CO_LANGUAGE;
    }

    const uint32_t settings = vlt::mSystemData.mSettings;
    for (auto& page : m_entries) {
        for (ConfigEntry& e : page) {
            const OptionField* f = FieldOf(e.mCode);
            if (!f) {
                continue;
            }
            e.mValue = static_cast<int>(f->mField.Get(settings));
            e.mCount = f->mCount;
            // A stored 3 becomes 2 here, is shown as 3 by ValueText and goes back as 3 in the
            // destructor. The two shifts must stay in step.
            if (e.mCode == CO_REST) {
                e.mValue -= 1;
                e.mCount = static_cast<int>(UNLOCK_REST_LIMIT.Get(unlocks));
            }
        }
    }
}

CConfigMenu::~CConfigMenu() {
    m_timer.reset();
    m_fadeOut.reset();
    // Starts from the present word and replaces single fields, so an option that is on no page,
    // such as HIT DISP before it is granted, keeps its bits.
    uint32_t settings = vlt::mSystemData.mSettings;
    for (const auto& page : m_entries) {
        for (const ConfigEntry& e : page) {
            if (const OptionField* f = FieldOf(e.mCode)) {
                const int value = e.mCode == CO_REST ? e.mValue + 1 : e.mValue;
                settings = f->mField.Set(settings, static_cast<uint32_t>(value));
            }
        }
    }
    vlt::mSystemData.mSettings = settings;
}

void CConfigMenu::ValueText(int page, int row, char* out, int size) const {
    if (size <= 0) {
        return;
    }
    // Emptied first, so each return below leaves a valid string. Row 0 is the heading and has no
    // value.
    out[0] = '\0';
    if (page < 0 || page >= CONFIG_PAGES || row < 1 || row >= CONFIG_ROWS) {
        return;
    }
    const ConfigEntry& e = m_entries[page][row];
    if (e.mCode < 0 || e.mCode >= CO_COUNT) {
        return;
    }
    if (IsNumber(e.mCode)) {
        std::snprintf(out, static_cast<size_t>(size), "%d", e.mValue + 1);
        return;
    }
    // A value outside the table (a settings word from elsewhere) shows nothing.
    if (e.mValue >= 0 && e.mValue < 3 && gaConfigOption[e.mCode].mValues[e.mValue]) {
        std::snprintf(out, static_cast<size_t>(size), "%s", gaConfigOption[e.mCode].mValues[e.mValue]);
    }
}

// The lowest row in use, where MoveUp goes from the heading: 3 on the display page with nothing
// granted. A page with only a heading gives 0.
int CConfigMenu::LastRow() const {
    int last = 0;
    for (int row = 1; row < CONFIG_ROWS; ++row) {
        if (m_entries[m_page][row].mCode != CO_EMPTY) {
            last = row;
        }
    }
    return last;
}

// Paints from back to front: backdrop, panel, texts, cursor. Without the common sprites it stops
// after the panel.
void CConfigMenu::DrawScreen() {
    const BackdropScroll scroll = ComputeBackdropScroll(m_timer->Get());
    m_scrollX = scroll.x;
    m_scrollY = scroll.y;
    DrawPanelBackdrop(m_tiles, scroll);
    if (m_panel) {
        m_panel->Draw(0, 104 * kOne, 96 * kOne);
    }
    const CCommonSprites* sprites = vlt::mCommonSprites;
    if (!sprites) {
        return;
    }
    sprites->DrawString(320 * kOne, 50 * kOne, "CONFIG", kAlignCentre, kOne, kOne, 0);
    if (const SpriteSet* frame = sprites->GetSet(kFrameSlot)) {
        frame->Draw(0, 180 * kOne, 134 * kOne);
        frame->Draw(1, 460 * kOne, 134 * kOne);
    }
    const int heading = m_entries[m_page][0].mCode;
    if (heading >= 0 && heading < CO_COUNT) {
        sprites->DrawString(320 * kOne, 135 * kOne, gaConfigOption[heading].mName, kAlignCentre, kOne, kOne,
                            0);
    }
    for (int row = 1; row < CONFIG_ROWS; ++row) {
        const int code = m_entries[m_page][row].mCode;
        if (code < 0 || code >= CO_COUNT) {
            continue;
        }
        const int32_t y = (175 + 40 * (row - 1)) * kOne;
        char value[16];
        ValueText(m_page, row, value, sizeof value);
        sprites->DrawString(160 * kOne, y, gaConfigOption[code].mName, kAlignMiddleLeft, kOne, kOne, 0);
        sprites->DrawString(380 * kOne, y, value, kAlignMiddleLeft, kOne, kOne, 0);
    }
    // Matches the text rows, which count from row 1: both formulas give 175 for row 1 and 215 for
    // row 2, while row 0 puts the cursor at the heading, 135.
    sprites->DrawCursor(140 * kOne, (135 + 40 * m_row) * kOne);
}

void CConfigMenu::MoveDown() {
    // The bound is tested before the entry, so the row after the last is never read. Past the last
    // used row the cursor goes back to the heading.
    if (m_row < CONFIG_ROWS - 1 && m_entries[m_page][m_row + 1].mCode != CO_EMPTY) {
        ++m_row;
    } else {
        m_row = 0;
    }
}

void CConfigMenu::MoveUp() {
    m_row = m_row > 0 ? m_row - 1 : LastRow();
}

// On the heading this turns the page, with wrapping: left adds CONFIG_PAGES - 1, so page 0 goes to
// the last one. Values, in contrast, stop at their ends.
void CConfigMenu::Turn(bool right) {
    if (m_row == 0) {
        m_page = (m_page + (right ? 1 : CONFIG_PAGES - 1)) % CONFIG_PAGES;
        return;
    }
    ConfigEntry& e = m_entries[m_page][m_row];
    if (e.mCode == CO_REST) {
        if (right) {
            e.mValue += e.mValue < kRestHigh ? 1 : 0;
        } else {
            e.mValue -= e.mValue > kRestLow ? 1 : 0;
        }
        return;
    }
    if (e.mCount < 2) {
        return;
    }
    if (right) {
        e.mValue += e.mValue < e.mCount - 1 ? 1 : 0;
    } else {
        e.mValue -= e.mValue > 0 ? 1 : 0;
    }
}

// The A button's step goes one way only and wraps, unlike Turn: with three values 2 is followed by
// 0, and REST goes from 5 on the screen back to 3.
void CConfigMenu::Advance() {
    if (m_row == 0) {
        m_page = (m_page + 1) % CONFIG_PAGES;
        return;
    }
    ConfigEntry& e = m_entries[m_page][m_row];
    if (e.mCode == CO_REST) {
        e.mValue = e.mValue == kRestHigh ? kRestLow : e.mValue + 1;
    } else if (e.mCount > 0) {
        e.mValue = (e.mValue + 1) % e.mCount;
    }
}

// One action a frame, down before up before sideways. A counts only while no direction is held.
void CConfigMenu::Input() {
    const InputPad& pad = *vlt::mPad;
    if (pad.IsHeld(PAD_DOWN)) {
        if (m_repeat.Held(pad.IsPressed(PAD_DOWN) != 0)) {
            MoveDown();
        }
    } else if (pad.IsHeld(PAD_UP)) {
        if (m_repeat.Held(pad.IsPressed(PAD_UP) != 0)) {
            MoveUp();
        }
    } else if (pad.IsHeld(PAD_RIGHT | PAD_LEFT)) {
        if (m_repeat.Held(pad.IsPressed(PAD_RIGHT | PAD_LEFT) != 0)) {
            Turn(pad.IsHeld(PAD_RIGHT) != 0);
        }
    } else if (pad.IsPressed(PAD_A)) {
        Advance();
    }
}

bool CConfigMenu::Update() {
    DrawScreen();
    // Tested before the pad is read, so once the fade has begun no key can change a value or start
    // it again. The screen is still drawn beneath it.
    if (m_fadeOut) {
        SetPaletteBrightness(m_fadeOut->GetValue(), 0, 256);
        if (m_lpDraw) {
            m_lpDraw->SetPalette(vlt::gaPalette);
        }
        if (!m_fadeOut->IsRunning()) {
            if (m_lpDraw) {
                m_lpDraw->Clear();
            }
            // False tells Frame that the menu is finished; it comes only after the fade has run
            // out and the screen is cleared.
            return false;
        }
        return true;
    }
    if (!vlt::mPad) {
        return true;
    }
    if (vlt::mPad->IsPressed(PAD_B)) {
        m_fadeOut = std::make_unique<CFade>(kFadeOutTime, 256, 0);
        return true;
    }
    Input();
    return true;
}

namespace {

// What the scene holds while it runs. The sprite sets come after their plane, so they go first.
struct ConfigResources {
    std::unique_ptr<CPlane> plane;
    std::unique_ptr<SpriteSet> panel;
    std::unique_ptr<SpriteSet> tiles;
    // Borrows panel and tiles through SetSprites. As the last member it is destroyed before them.
    std::unique_ptr<CConfigMenu> menu;
};
std::unique_ptr<ConfigResources> gConfig;

void Enter() {
    // A menu left from before writes its settings back here, ahead of the new one reading them.
    gConfig.reset();
    gConfig = std::make_unique<ConfigResources>();
    ConfigResources& c = *gConfig;
    ReadPalette(CONFIG_PALETTE_ENTRY, vlt::gaBasePalette);
    SetPaletteBrightness(256, 0, 256);
    c.plane = LoadPlane(CONFIG_PLANE_ENTRY.mArchive, CONFIG_PLANE_ENTRY.mOffset);
    c.panel = std::make_unique<SpriteSet>(c.plane.get(), 1, 0);
    c.panel->SetCell(0, 0, 0, CONFIG_PANEL_WIDTH, CONFIG_PANEL_HEIGHT);
    c.panel->SetHotSpot(0, 0);
    c.tiles = std::make_unique<SpriteSet>(c.plane.get(), 2, 0);
    for (int i = 0; i < 2; ++i) {
        c.tiles->SetCell(i, CONFIG_TILE_X, CONFIG_TILE_SIZE * i, CONFIG_TILE_SIZE, CONFIG_TILE_SIZE);
    }
    c.tiles->SetHotSpot(0, 0);
    c.menu = std::make_unique<CConfigMenu>();
    c.menu->SetSprites(c.panel.get(), c.tiles.get());
    if (m_lpDraw) {
        m_lpDraw->Clear();
        m_lpDraw->SetBrightness(256);
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

void Leave() {
    if (!gConfig) {
        return;
    }
    gConfig->menu.reset(); // writes the settings back
    gConfig.reset();
    if (m_lpDraw) {
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

void Frame() {
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (pad.IsPressed(PAD_QUIT) || (pad.IsHeld(PAD_ALT) && pad.IsHeld(PAD_F4))) {
        vlt::mFrame->Quit();
    }
    if (pad.IsPressed(PAD_F11) && (vlt::mSystemData.mUnlocks & UNLOCK_FREE_SHOT)) {
        SnapShot(nullptr, 0);
    }
    if (!gConfig->menu->Update()) {
        vlt::mFrame->JumpScene(TitleScene);
        // Returns at once, since the jump may already have freed the menu that Draw would be
        // called on.
        return;
    }
    gConfig->menu->Draw();
}

} // namespace

// Suspending counts as leaving and resuming as entering: the settings are saved and the sprites
// freed while another scene runs, and the menu is built anew on return.
int ConfigScene(int message) {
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
        if (gConfig && vlt::mPad) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
