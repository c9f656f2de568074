/*
 * Runs the instruction demo: a panel types a script while a small field plays from a log of pad
 * bytes, or records one. InstScene builds everything on enter or resume and tears it down on leave
 * or suspend, so a resumed demo starts over. In a running frame the backdrop goes to the screen
 * first; InstController::Update then feeds the input, types and turns drawing onto the demo plane,
 * the tasks run and draw there, and InstController::Draw turns drawing back and copies the field
 * to the screen. The vlt globals carry the mode, log position and end count between the controller
 * and Frame.
 */
#include "frontend/inst_scene.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "frontend/inst_objects.h"
#include "frontend/panel_backdrop.h"
#include "frontend/surface_text.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/replace_file.h"
#include "platform/timer.h"
#include "play/bomb_shock.h"
#include "play/effect_hooks.h"
#include "play/field_map.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/play_resets.h"
#include "play/route_plan.h"
#include "play/score_chip.h"
#include "play/stage_table.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/surface_lock.h"
#include "runtime/system_data.h"
#include "runtime/system_keys.h"
#include "runtime/task_list.h"

namespace vlt {
int32_t mInstMode = 1;
int32_t mInstRecording = 0;
// Index into gaInstLog of the input for the current field frame. It counts frames in which the
// field ran, not screen frames, and stops at INST_LOG_SIZE.
int32_t mInstFrame = 0;
uint8_t gaInstLog[INST_LOG_SIZE];
// Starts at -1 so that the first counted frame brings it to 0; Frame ends the scene when it
// reaches INST_END_FRAMES.
int32_t mInstEndCount = -1;
int32_t mInstClaimedSilhouette = 0;
int32_t mInstSilhouette = 0;
uint32_t* mInstBossState = nullptr;
} // namespace vlt

// Each paragraph: a colour, the lines (each ended by D), then H (wait for D) and I (the field runs on).
const char* const gaInstScript[2] = {
    // ゲーム説明 / 自分の陣地を決定すると、ゲームスタート。 / 方向キーで自分の陣地の中を動けます。 /
    // Ａボタンを押しながら敵の陣地へ動くと、線を引けます。 / 線を自分の陣地まで戻すと、敵のいない側が
    // 自分の陣地になります。 / Ｂボタンはボムです。敵の弾を消してスコアチップに変えます。 /
    // シルエットの８０％を出すとクリアです。
    "@B\x83\x51\x81\x5b\x83\x80\x90\xe0\x96\xbe@D@W@W@I"
    "@C\x8e\xa9\x95\xaa\x82\xcc\x90\x77\x92\x6e\x82\xf0\x8c\x88\x92\xe8\x82\xb7\x82\xe9\x82\xc6\x81\x41@D"
    "\x83\x51\x81\x5b\x83\x80\x83\x58\x83\x5e\x81\x5b\x83\x67\x81\x42@G@D@H@I"
    "@B@F\x95\xfb\x8c\xfc\x83\x4c\x81\x5b\x82\xc5\x8e\xa9\x95\xaa\x82\xcc\x90\x77\x92\x6e\x82\xcc@D"
    "\x92\x86\x82\xf0\x93\xae\x82\xaf\x82\xdc\x82\xb7\x81\x42@G@D@H@I"
    "@C@F\x82\x60\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb5\x82\xc8\x82\xaa\x82\xe7@D"
    "\x93\x47\x82\xcc\x90\x77\x92\x6e\x82\xd6\x93\xae\x82\xad\x82\xc6\x81\x41@D"
    "\x90\xfc\x82\xf0\x88\xf8\x82\xaf\x82\xdc\x82\xb7\x81\x42@G@D@H@I"
    "@B@F\x90\xfc\x82\xf0\x8e\xa9\x95\xaa\x82\xcc\x90\x77\x92\x6e\x82\xdc\x82\xc5@D"
    "\x96\xdf\x82\xb7\x82\xc6\x81\x41\x93\x47\x82\xcc\x82\xa2\x82\xc8\x82\xa2\x91\xa4\x82\xaa@D"
    "\x8e\xa9\x95\xaa\x82\xcc\x90\x77\x92\x6e\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7\x81\x42@G@D@H@I"
    "@C@F\x82\x61\x83\x7b\x83\x5e\x83\x93\x82\xcd\x83\x7b\x83\x80\x82\xc5\x82\xb7\x81\x42@D"
    "\x93\x47\x82\xcc\x92\x65\x82\xf0\x8f\xc1\x82\xb5\x82\xc4@D"
    "\x83\x58\x83\x52\x83\x41\x83\x60\x83\x62\x83\x76\x82\xc9\x95\xcf\x82\xa6\x82\xdc\x82\xb7\x81\x42@G@D@H@I"
    "@B@F\x83\x56\x83\x8b\x83\x47\x83\x62\x83\x67\x82\xcc@J\x82\x57\x82\x4f\x81\x93@W@K@W@J@W@K@W@J@W@K"
    "\x82\xf0@D\x8f\x6f\x82\xb7\x82\xc6\x83\x4e\x83\x8a\x83\x41\x82\xc5\x82\xb7\x81\x42@G@D@H@Z",
    "@BGame Explanation@D@W@W@I"
    "@C@FWhen you decide your@Ddomain, the game starts.@G@D@H@I"
    "@B@FMove inside your domain@Dwith the direction keys.@G@D@H@I"
    "@C@FHold A and move to cut@Da line into the enemy@Ddomain.@G@D@H@I"
    "@B@FBring the line back to@Dyour domain, and the side@Daway from the enemy@Dbecomes yours.@G@D@H@I"
    "@C@FB is the bomb: it turns@Dthe enemy bullets into@Dscore chips.@G@D@H@I"
    "@B@FUncover @J80 percent@W@K@W@J@W@K@W@J@W@K of@Dthe silhouette to clear@Dthe stage.@G@D@H@Z",
};

// Returns false only when the file does not exist, which is what lets the constructor start a
// recording. A file that is there but cannot be opened or read gives true with a zeroed log, so a
// recording does not replace it. A short file keeps its bytes, and the rest stays 0 from the
// memset.
bool ReadInstLog(const std::filesystem::path& path, uint8_t* log) {
    std::memset(log, 0, INST_LOG_SIZE);
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) {
        if (errno == ENOENT) {
            return false;
        }
        CErrorLog::OutF("InstController: %s cannot be opened (%s); the demo plays without input",
                        path.string().c_str(), std::strerror(errno));
        return true;
    }
    const size_t got = std::fread(log, 1, INST_LOG_SIZE, f);
    const bool readError = std::ferror(f) != 0;
    // One byte more is tried to tell a longer file from an exact one, as fread stops at
    // INST_LOG_SIZE either way.
    const bool more = !readError && got == INST_LOG_SIZE && std::fgetc(f) != EOF;
    std::fclose(f);
    if (readError) {
        std::memset(log, 0, INST_LOG_SIZE);
        CErrorLog::OutF("InstController: %s cannot be read; the demo plays without input",
                        path.string().c_str());
    } else if (got != INST_LOG_SIZE || more) {
        CErrorLog::OutF("InstController: %s is not %d bytes long; the demo plays what it holds",
                        path.string().c_str(), INST_LOG_SIZE);
    }
    return true;
}

bool WriteInstLog(const std::filesystem::path& path, const uint8_t* log) {
    if (platform::ReplaceFile(path.string(), log, INST_LOG_SIZE) != platform::ReplaceResult::Written) {
        // errno is copied first because building the message may change it.
        const int error = errno;
        CErrorLog::Out("InstController: " + platform::SaveFailure(path.string(), error));
        return false;
    }
    return true;
}

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int kMusicTrack = 17;
constexpr int kSoundShot = 35;
constexpr int kLines = 9;
constexpr int kLineHeight = 24;
constexpr uint8_t kFrameIndex = 16;
constexpr ColorRef kColourB = 0x83D9FF;
constexpr ColorRef kColourC = 0xFFC1CB;

enum ControllerState : int32_t { TYPING = 0, ENDED = 2, PAUSING = 3, WAITING = 4 };

// The first presenter: idle (mode 0), turning to talk (1) and back (2).
struct PresenterA {
    // 16.16: the upper half is the cell. At 11141 a frame a cell lasts about six frames, at 8570
    // about eight.
    int32_t anim = 0;
    int32_t mode = 0;
    void Update() {
        if (mode == 0) {
            anim = (anim + 11141) % (4 * kOne);
        } else if (mode == 1) {
            // Cell 4 goes by at the faster step, then cells 5 to 9 at the slower one. The cap
            // 0x9FFFF is the last value whose upper half is 9, so the talking pose holds there and
            // the index stays within the ten cells.
            anim = (anim >> 16) == 4 ? anim + 11141 : std::min(anim + 8570, 0x9FFFF);
        } else {
            anim -= 8570;
            // Cell 4 is not shown on the way back: from 0x9FFFF it takes 39 steps of 8570 to fall
            // below 5.0, and that frame goes straight to idle cell 0.
            if ((anim >> 16) <= 4) {
                anim = 0;
                mode = 0;
            }
        }
    }
};

struct PresenterB {
    // Loops over cells 0 to 3 at half the first presenter's idle speed, starting from cell 2.
    int32_t anim = 2 * kOne;
    void Update() { anim = (anim + 5570) % (4 * kOne); }
};

// The typed panel, the presenters and the demo's input.
class InstController {
public:
    InstController(CPlane* panelPlane, CPlane* demoPlane);
    ~InstController();
    bool Update();
    void Draw();
    // After the demo's objects ran: notes whether a clear came in a frame whose input the log holds.
    void NoteClear();
    // The attract path found no log: nobody is at the pad, so there is no demo to show.
    bool NothingToShow() const { return !m_found && vlt::mAttractMode; }

    int32_t State() const { return m_state; }
    int32_t Line() const { return m_line; }

private:
    void Type();
    void Command(char letter);
    void DrawChar(const char* text, int bytes);
    void Scroll();

    SpriteSet m_panel;
    SpriteSet m_view;
    CPlane* m_panelPlane;
    CPlane* m_demoPlane;
    // True while drawing is turned onto the demo plane, between Update and Draw. Update can return
    // before the swap, so Draw and the destructor swap back only when this is set.
    bool m_swapped = false;
    bool m_found = false;       // the log was read from the file
    bool m_logged = false;      // this frame's input went into the log being recorded
    bool m_clearSeen = false;   // the demo has been cleared
    bool m_clearLogged = false; // and in a frame that the log holds, so that the log plays to the clear
    int32_t m_state = TYPING;
    int32_t m_pos = 0;
    int32_t m_column = 0;
    int32_t m_line = 0;
    // Has two uses: in TYPING the 16.16 share of the next character, in PAUSING a count of frames.
    // Whoever changes the state must leave it at 0.
    int32_t m_acc = 0;
    ColorRef m_colour = COLOR_WHITE;
    PresenterA m_a;
    PresenterB m_b;
    int32_t m_language = 0;
    const char* m_script = nullptr;
};

// Needs the field already built, since it copies the composed screen image into the demo plane.
// The field therefore shows from the first frame, although mode 1 holds the tasks and nothing is
// drawn there yet.
InstController::InstController(CPlane* panelPlane, CPlane* demoPlane)
    : m_panel(panelPlane, 2, 0), m_view(demoPlane, 1, 0), m_panelPlane(panelPlane), m_demoPlane(demoPlane) {
    m_panel.SetCell(0, 0, 0, INST_PANEL_SIZE, INST_PANEL_SIZE);
    m_panel.SetCell(1, INST_PANEL_SIZE, 0, INST_PANEL_SIZE, INST_PANEL_SIZE);
    m_view.SetCell(0, INST_FIELD_LEFT, INST_FIELD_TOP, INST_FIELD_RIGHT - INST_FIELD_LEFT,
                   INST_FIELD_BOTTOM - INST_FIELD_TOP);
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (CSurface* s = panelPlane->GetSurface(); s && SurfaceLock(s, &bits, &pitch, nullptr, 0) == 0) {
        // Only cell 0, the visible half, is blanked; cell 1 gets its contents from CopyCell before
        // Scroll reads it. Scroll fills the rows it frees with the same 255.
        for (int y = 0; y < INST_PANEL_SIZE; ++y) {
            std::memset(bits + y * pitch, 255, INST_PANEL_SIZE);
        }
        SurfaceUnlock(s, nullptr);
    }
    if (CSurface* s = demoPlane->GetSurface();
        s && vlt::mScreenBits && SurfaceLock(s, &bits, &pitch, nullptr, 0) == 0) {
        // Rows and columns are limited to the smaller of the field and the surface, so the copy
        // stays inside both.
        for (int y = 0; y < FIELD_HEIGHT && y < s->Height(); ++y) {
            std::memcpy(bits + y * pitch, vlt::mScreenBits + y * FIELD_WIDTH,
                        std::min(FIELD_WIDTH, s->Width()));
        }
        SurfaceUnlock(s, nullptr);
    }
    vlt::mInstMode = 1;
    // Without the file a player's input is recorded; the attract demo has nobody at the pad to record, and
    // goes on to its stage (NothingToShow).
    m_found = ReadInstLog(INST_LOG_FILE, vlt::gaInstLog);
    vlt::mInstRecording = !m_found && !vlt::mAttractMode ? 1 : 0;
    vlt::mInstFrame = 0;
    m_language = static_cast<int32_t>(CFG_LANGUAGE.Get(vlt::mSystemData.mSettings));
    m_script = gaInstScript[m_language ? 1 : 0];
}

InstController::~InstController() {
    // A swap still open has to be undone while the plane exists; Leave destroys the controller
    // before the planes.
    if (m_swapped) {
        m_demoPlane->SwapWithSecondary();
    }
    // Only a recording that cleared the demo within the log's frames makes a log that plays the demo to its
    // end; a clear after the log was spent came from input that the log does not hold.
    if (vlt::mInstRecording && m_clearLogged) {
        WriteInstLog(INST_LOG_FILE, vlt::gaInstLog);
    }
}

void InstController::DrawChar(const char* text, int bytes) {
    char buf[3] = {text[0], bytes > 1 ? text[1] : '\0', '\0'};
    const int x = 8 + (m_language ? 9 : 18) * m_column;
    const int y = 8 + kLineHeight * m_line;
    m_panelPlane->SwapWithSecondary();
    DrawGothicShadowText(buf, x, y, 18, false, m_colour);
    m_panelPlane->SwapWithSecondary();
}

// The old lines slide up while the first character of a new line comes: the snapshot taken when the
// line reached the bottom is copied back shifted up by s pixels.
void InstController::Scroll() {
    // Each step copies from the untouched snapshot in cell 1, so the shifts do not add up. With
    // steps of 0x3333 the shift goes 4, 9, 14, 19, 23 and, at the sixth, 28 cut to 24, one full
    // line.
    const int s =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_acc) * kLineHeight >> 16, kLineHeight));
    uint8_t* bits = nullptr;
    int pitch = 0;
    CSurface* surface = m_panelPlane->GetSurface();
    if (!surface || SurfaceLock(surface, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    for (int y = 0; y < INST_PANEL_SIZE; ++y) {
        uint8_t* out = bits + y * pitch;
        if (y + s < INST_PANEL_SIZE) {
            std::memcpy(out, bits + (y + s) * pitch + INST_PANEL_SIZE, INST_PANEL_SIZE);
        } else {
            std::memset(out, 255, INST_PANEL_SIZE);
        }
    }
    SurfaceUnlock(surface, nullptr);
}

void InstController::Command(char letter) {
    switch (letter) {
    case 'B':
        m_colour = kColourB;
        break;
    case 'C':
        m_colour = kColourC;
        break;
    case 'D':
        m_column = 0;
        m_line += 1;
        // The panel is full: the snapshot is taken now, with the ninth line complete. Scrolling
        // works only while m_line equals kLines, so a script must put a character between two D's
        // here; a second D would carry m_line past it.
        if (m_line == kLines) {
            m_panel.CopyCell(0, 1);
        }
        break;
    case 'E':
        m_a = PresenterA{};
        break;
    // F and G set anim outright, so each turn runs in full from its end cell, wherever the last
    // one had got to.
    case 'F':
        m_a.mode = 1;
        m_a.anim = 4 * kOne;
        break;
    case 'G':
        m_a.mode = 2;
        m_a.anim = 0x9FFFF;
        break;
    // The field keeps running while the text waits, as mode 0 does not hold it.
    case 'H':
        m_state = WAITING;
        vlt::mInstMode = 0;
        break;
    case 'I':
        vlt::mInstMode = 2;
        break;
    case 'J':
    // Recolours a palette entry, so pixels already drawn with COVER_INDEX change without a redraw.
    // The script alternates J and K with W between them, which makes the cover blink.
    case 'K':
        vlt::gaPalette[COVER_INDEX].peRed = letter == 'J' ? 128 : 0;
        vlt::gaPalette[COVER_INDEX].peGreen = 0;
        vlt::gaPalette[COVER_INDEX].peBlue = letter == 'J' ? 0 : 50;
        if (m_lpDraw) {
            m_lpDraw->SetPalette(vlt::gaPalette);
        }
        break;
    case 'W':
        m_state = PAUSING;
        break;
    case 'Z':
        m_state = ENDED;
        break;
    default:
        break;
    }
}

// Runs commands without spending a frame until a character is not yet due or a command stops the
// typing. The step is also added once more after a character is drawn, so the pace is quicker than
// the step suggests: with 0x5555 the first character comes in the fourth frame, then one every
// second frame; with 0x3333 in the sixth, then one every fourth.
void InstController::Type() {
    for (;;) {
        const char c = m_script[m_pos];
        if (c == '\0') { // a script always ends with Z; its end stops the typing all the same
            m_state = ENDED;
            return;
        }
        if (c == '@') {
            const char letter = m_script[m_pos + 1];
            // An @ at the very end moves on by one only, so that the next pass finds the
            // terminator instead of stepping over it.
            m_pos += letter == '\0' ? 1 : 2;
            m_acc = 0;
            Command(letter);
            // These three have changed m_state; going round again would type on in the same frame
            // despite the wait, pause or end.
            if (letter == 'H' || letter == 'W' || letter == 'Z') {
                return;
            }
            continue;
        }
        m_acc += m_language ? 0x5555 : 0x3333;
        if (m_line == kLines) {
            Scroll();
        }
        if (m_acc < kOne) {
            return;
        }
        m_acc -= kOne;
        // The full shift has freed the bottom line, so the character goes there.
        if (m_line == kLines) {
            m_line = kLines - 1;
        }
        // Script 0 is read in pairs, which keeps a second byte that equals '@' from being taken
        // for a command. Its text must therefore be double-byte throughout, digits included. A
        // lone last byte counts as one, so m_pos does not pass the terminator.
        const int bytes = (m_language || m_script[m_pos + 1] == '\0') ? 1 : 2;
        DrawChar(m_script + m_pos, bytes);
        m_pos += bytes;
        m_column += 1;
    }
}

// Returns false only when the player breaks off a playback with PAD_A2. That return comes before
// the swap, so nothing has been turned to the demo plane then.
bool InstController::Update() {
    InputPad* pad = vlt::mPad;
    const bool spent = vlt::mInstFrame >= INST_LOG_SIZE;
    m_logged = vlt::mInstRecording && !spent;
    if (!vlt::mInstRecording) {
        // Tested before the log's byte replaces the low byte, so that it is the player's own press
        // that counts. While recording, the button does not end the demo.
        if (pad->IsPressed(PAD_A2)) {
            return false;
        }
        pad->SetLowByte(spent ? 0 : vlt::gaInstLog[vlt::mInstFrame]);
    } else if (!spent) {
        // While mode 1 holds the field, mInstFrame does not move and this entry is overwritten
        // each frame. What stays is the input of the frame in which the field ran, which playback
        // needs.
        vlt::gaInstLog[vlt::mInstFrame] = static_cast<uint8_t>(pad->GetLowByte());
    }
    if (pad->IsPressed(PAD_D)) {
        vlt::mInstMode = 1;
    }
    switch (m_state) {
    case PAUSING:
        // Type left m_acc at 0 before the W, so a pause lasts 30 frames. It goes back to 0 so that
        // the next character starts its count afresh.
        if (++m_acc >= 30) {
            m_acc = 0;
            m_state = TYPING;
        }
        break;
    case WAITING:
        if (pad->IsPressed(PAD_D)) {
            m_state = TYPING;
        }
        break;
    case TYPING:
        Type();
        break;
    default:
        break;
    }
    // The panel and the presenters must be drawn before the swap below; after it they would land
    // on the demo plane.
    m_panel.Draw(0, INST_PANEL_X * kOne, INST_PANEL_Y * kOne);
    m_a.Update();
    m_b.Update();
    if (InstSprites* sprites = GetInstSprites()) {
        sprites->presenterA->Draw(m_a.anim >> 16, 400 * kOne, 320 * kOne);
        sprites->presenterB->Draw(m_b.anim >> 16, 480 * kOne, 320 * kOne);
    }
    m_demoPlane->SwapWithSecondary();
    m_swapped = true;
    // In mode 1 the plane is left as it was, so Draw goes on showing the last field picture.
    // Otherwise the screen image is put down afresh, clipped to the field, for the tasks to draw
    // over.
    if (vlt::mInstMode != 1) {
        const RECT clip{INST_FIELD_LEFT, INST_FIELD_TOP, INST_FIELD_RIGHT, INST_FIELD_BOTTOM};
        vlt::mRenderer->SetClip(&clip);
        if (vlt::mScreenBits) {
            vlt::mRenderer->PutScreenImage(vlt::mScreenBits);
        }
        if (vlt::mInstFrame < INST_LOG_SIZE) {
            vlt::mInstFrame += 1;
        }
    }
    return true;
}

// Latches the first clear only. m_logged was set by Update in the same frame, before mInstFrame
// moved on, so a clear on the log's last entry still counts as logged.
void InstController::NoteClear() {
    if (vlt::mStageClear && !m_clearSeen) {
        m_clearSeen = true;
        m_clearLogged = m_logged;
    }
}

// Must follow each Update that returned true, or drawing would stay on the demo plane. The clip is
// dropped and the field copied to the same coordinates it has on its plane.
void InstController::Draw() {
    if (m_swapped) {
        m_demoPlane->SwapWithSecondary();
        m_swapped = false;
    }
    vlt::mRenderer->SetClip(nullptr);
    m_view.DrawOpaque(0, INST_FIELD_LEFT * kOne, INST_FIELD_TOP * kOne);
}

// What the scene holds between enter and leave.
struct InstResources {
    // Members are destroyed from last to first, so the controller, list and sprite sets go before
    // the planes they draw from. Keep the planes at the top.
    std::unique_ptr<CPlane> planes[4];
    std::unique_ptr<CPlane> demoPlane;
    std::unique_ptr<CPlane> panelPlane;
    std::unique_ptr<InstSprites> sprites;
    std::unique_ptr<CTimer> timer;
    std::unique_ptr<TaskList> list;
    std::unique_ptr<InstController> controller;
    bool soundLoaded = false;
};
// Null outside the scene; InstScene passes on frame messages only while it is set.
std::unique_ptr<InstResources> gScene;

// Cuts count square cells, perRow to a row, from (x0, y0). For example, cell 7 of the first
// presenter, five a row at size 128, lies at (256, 128).
std::unique_ptr<SpriteSet> CutRow(CPlane* plane, int count, int x0, int y0, int perRow, int size, int hot) {
    auto set = std::make_unique<SpriteSet>(plane, count, 0);
    for (int i = 0; i < count; ++i) {
        set->SetCell(i, x0 + size * (i % perRow), y0 + size * (i / perRow), size, size);
    }
    set->SetHotSpot(hot, hot);
    return set;
}

void CutSprites(InstResources& r) {
    auto sprites = std::make_unique<InstSprites>();
    CPlane* p0 = r.planes[0].get();
    CPlane* p1 = r.planes[1].get();
    CPlane* p2 = r.planes[2].get();
    constexpr int P = INST_PRESENTER_SIZE;
    sprites->presenterA = CutRow(p0, INST_PRESENTER_A_CELLS, 0, 0, 5, P, 0);
    // Replaces the hot spot from CutRow: the point is mid-width and a quarter down, so drawing at
    // (400, 320) puts the top left corner at (336, 288).
    sprites->presenterA->SetHotSpot(P / 2, P / 4);
    sprites->presenterB = CutRow(p0, INST_PRESENTER_B_CELLS, 0, INST_PRESENTER_B_Y, 5, P, 0);
    sprites->presenterB->SetHotSpot(P / 2, P / 4);
    constexpr int S = INST_SMALL_SIZE;
    sprites->marker = CutRow(p0, INST_MARKER_CELLS, 0, INST_MARKER_Y, 8, S, S / 2);
    sprites->shield = CutRow(p0, INST_MARKER_CELLS, 8 * S, INST_MARKER_Y, 8, S, S / 2);
    sprites->tiles = CutRow(p1, 2, 0, 0, 2, INST_TILE_SIZE, 0);
    // hit is half the side of a square centred in the cell: 3 gives a 6 x 6 box at (13, 13), 10
    // gives 20 x 20 at (6, 6), and 0 an empty one.
    auto small = [&](int y, int hit) {
        auto set = std::make_unique<SpriteSet>(p1, INST_ROW_CELLS, 0);
        for (int i = 0; i < INST_ROW_CELLS; ++i) {
            set->SetCell(i, S * i, y, S, S);
        }
        set->SetHitRect(S / 2 - hit, S / 2 - hit, 2 * hit, 2 * hit);
        set->SetHotSpot(S / 2, S / 2);
        return set;
    };
    sprites->shotA = small(INST_SHOT_A_Y, 3);
    sprites->shotB = small(INST_SHOT_B_Y, 3);
    sprites->chip = small(INST_CHIP_Y, 10);
    sprites->blast = small(INST_BLAST_Y, 0);
    constexpr int B = INST_SERPENT_SIZE;
    sprites->head = std::make_unique<SpriteSet>(p2, INST_HEAD_CELLS, 0);
    for (int i = 0; i < INST_HEAD_CELLS; ++i) {
        sprites->head->SetCell(i, B * (i % 6), B * (i / 6), B, B);
    }
    uint32_t size = 0;
    uint8_t* mask =
        ReadPackedData(INST_MASK_ENTRY.mOffset, nullptr, 0, 0, INST_MASK_ENTRY.mArchive, 0, &size);
    // The height comes from the size of the data, so a partial last row is left out; without a
    // mask the view has 0 rows. The mask is freed once the hit boxes are fitted.
    const PictureView view{mask, FIELD_WIDTH, mask ? static_cast<int>(size / FIELD_WIDTH) : 0, FIELD_WIDTH};
    sprites->head->FitHitRect(view, 0, 0);
    FreePackedData(mask);
    sprites->head->SetHotSpot(B / 2, B / 2);
    sprites->body = CutRow(p2, 2, 0, INST_BODY_Y, 2, B, B / 2);
    sprites->tail = CutRow(p2, INST_TAIL_CELLS, 2 * B, INST_BODY_Y, INST_TAIL_CELLS, B, B / 2);
    sprites->spare = std::make_unique<SpriteSet>(r.planes[3].get(), 1, 0);
    sprites->spare->SetCell(0, 0, 0, B, B);
    sprites->spare->SetHitRect(B / 2 - 20, B / 2 - 20, 40, 40);
    sprites->spare->SetHotSpot(B / 2, B / 2);
    r.sprites = std::move(sprites);
    // The global only points at the sets; Leave clears it before they are destroyed.
    SetInstSprites(r.sprites.get());
}

// The demo field: stage 0's picture and silhouette, its area enemy inside a one-pixel edge ring, the rest
// of the map neither enemy nor edge, so that no walk or fill leaves the area.
void BuildDemoField() {
    const StageRecord& stage = gaStageTable[0];
    BuildPixelState(stage.mFieldMap, ARC_PORTRAIT);
    LoadPortBits(stage.mPicture, ARC_PORTRAIT);
    int32_t silhouette = 0;
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        uint8_t* row = gaPixelState[y];
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            uint8_t s = row[x] & PS_SILHOUETTE;
            // These bounds take in one pixel more than the field on each side, and that margin
            // becomes the edge ring.
            if (x >= INST_FIELD_LEFT - 1 && x <= INST_FIELD_RIGHT && y >= INST_FIELD_TOP - 1 &&
                y <= INST_FIELD_BOTTOM) {
                s |= PS_EDGE;
                if (x >= INST_FIELD_LEFT && x < INST_FIELD_RIGHT && y >= INST_FIELD_TOP &&
                    y < INST_FIELD_BOTTOM) {
                    // The edge bit was set just above, so the XOR clears it and sets the enemy bit
                    // in its place.
                    s ^= PS_EDGE | PS_ENEMY;
                    // Adds the bit's own value, so the total is a count of pixels only while
                    // PS_SILHOUETTE is 1.
                    silhouette += s & PS_SILHOUETTE;
                }
            }
            row[x] = s;
        }
    }
    ComposeField();
    vlt::mInstClaimedSilhouette = 0;
    vlt::mInstSilhouette = silhouette;
    if (silhouette == 0) {
        CErrorLog::Out("InstScene: the demo field has no silhouette and cannot be cleared");
    }
    PALETTEENTRY stagePalette[256];
    // Only entries 64 to 191 come from the stage; the others keep the demo palette, which Enter
    // must therefore load first.
    if (ReadPalette(ArchiveEntry{ARC_PORTRAIT, stage.mPalette}, stagePalette)) {
        std::copy(stagePalette + 64, stagePalette + 192, vlt::gaPalette + 64);
    }
    // The base palette keeps full brightness, so it has to be copied before the halving. Entries
    // 64 to 174 are then dimmed, say 200 to 100, while 175 to 191 are left as they are.
    std::copy(vlt::gaPalette, vlt::gaPalette + 256, vlt::gaBasePalette);
    for (int i = 64; i < 175; ++i) {
        vlt::gaPalette[i].peRed >>= 1;
        vlt::gaPalette[i].peGreen >>= 1;
        vlt::gaPalette[i].peBlue >>= 1;
    }
}

// The order matters: planes before the sprites cut from them, the palette before BuildDemoField
// alters it, the field before the controller copies it. gScene is set last, when everything is
// ready.
void Enter() {
    vlt::mSystemData.mMusicBits |= 1u << kMusicTrack;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(kMusicTrack);
        vlt::mSoundManager->PlayMusic();
    }
    vlt::mInstEndCount = -1;
    vlt::mEraseState = ERASE_OFF;
    vlt::mStageClear = 0;
    vlt::mChipsForLevel = 0;
    vlt::mChipLevel = 0;
    vlt::mChipValue = 10000;
    SeedRandom1(0);
    InstallEffectHooks(); // the sparks of the marker's bursts

    auto r = std::make_unique<InstResources>();
    ReadPalette(INST_PALETTE_ENTRY, vlt::gaPalette);
    for (int i = 0; i < 4; ++i) {
        r->planes[i] = LoadPlane(INST_PLANE_ENTRY[i].mArchive, INST_PLANE_ENTRY[i].mOffset);
    }
    r->demoPlane = LoadPlane(ARC_GRAPHIC, 0);
    r->panelPlane = LoadPlane(ARC_GRAPHIC, 0);
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadSound(kSoundShot);
        r->soundLoaded = true;
    }
    r->timer = std::make_unique<CTimer>();
    BuildDemoField();
    CutSprites(*r);

    r->list = std::make_unique<TaskList>();
    r->list->Create(2048, 16, 0);
    vlt::mTaskList = r->list.get();
    AddTask<CInstStartChooser>(vlt::mTaskList, {0, 1, 0});
    vlt::mTaskList->Flush();

    r->controller = std::make_unique<InstController>(r->panelPlane.get(), r->demoPlane.get());
    if (m_lpDraw) {
        m_lpDraw->Clear();
        m_lpDraw->SetBrightness(256);
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
    gScene = std::move(r);
}

// Undoes Enter and does nothing when the scene is not up. The tasks go first, while the sprite
// sets and the field still exist.
void Leave() {
    if (!gScene) {
        return;
    }
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
    gScene->list->Clear();
    // The pointer is cleared only if it still names this scene's list, so a list set by someone
    // else is left alone.
    if (vlt::mTaskList == gScene->list.get()) {
        vlt::mTaskList = nullptr;
    }
    gScene->list.reset();
    gScene->controller.reset(); // writes the log when a recording cleared the demo
    SetInstSprites(nullptr);
    gScene->sprites.reset();
    FreeField();
    // The flag makes sure that only a sound Enter asked for is released.
    if (gScene->soundLoaded && vlt::mSoundManager) {
        vlt::mSoundManager->ReleaseSound(kSoundShot);
    }
    gScene.reset();
    vlt::mInstBossState = nullptr;
    ResetForNewGame();
}

// The backdrop around the demo field and the panel, in the common drifting pattern: regions in colour 38
// with tile 0, then the strips beside the field and the panel's inside in colour 54 with tile 1.
constexpr BackdropRegion kBackdropRegions[] = {
    {{0, 0, 352, 16}, 38, 0},     {{0, 16, 16, 448}, 38, 0},    {{0, 448, 32, 480}, 38, 0},
    {{32, 464, 352, 480}, 38, 0}, {{336, 0, 384, 32}, 38, 0},   {{384, 0, 640, 48}, 38, 0},
    {{352, 32, 384, 288}, 38, 0}, {{624, 48, 640, 288}, 38, 0}, {{352, 288, 640, 480}, 38, 0},
    {{336, 32, 352, 464}, 54, 1}, {{32, 448, 336, 464}, 54, 1}, {{384, 48, 624, 288}, 54, 1},
};

// Draws to the screen's secondary surface, so it has to run before Update swaps in the demo plane.
void DrawBackdrop() {
    DrawBackdropRegions(gScene->sprites->tiles.get(), ComputeBackdropScroll(gScene->timer->Get()),
                        kBackdropRegions, static_cast<int>(std::size(kBackdropRegions)));
    vlt::mRenderer->SetClip(nullptr);
    CSurface* back = m_lpDraw ? m_lpDraw->GetSecondary() : nullptr;
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (!back || SurfaceLock(back, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    static constexpr int kFrameLines[8][4] = {{15, 15, 336, 15},   {15, 15, 15, 448},   {336, 15, 336, 448},
                                              {15, 448, 336, 448}, {384, 47, 623, 47},  {383, 48, 383, 287},
                                              {624, 48, 624, 287}, {384, 288, 623, 288}};
    // The lines run one pixel outside the areas they frame: 383 and 624 around the panel's 384 to
    // 623, for instance. DrawLine gets its coordinates in 16.16.
    for (const auto& l : kFrameLines) {
        DrawLine(bits, pitch, l[0] * kOne, l[1] * kOne, l[2] * kOne, l[3] * kOne, kFrameIndex);
    }
    SurfaceUnlock(back, nullptr);
}

// A skipped demo returns to the title only when mRouteNode is -1; otherwise, and after a demo that
// ran out, the game scene follows.
void EndScene(bool skipped) {
    if (m_lpDraw) {
        m_lpDraw->Clear();
        m_lpDraw->SetBrightness(0);
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
    vlt::mFrame->JumpScene(skipped && vlt::mRouteNode == -1 ? TitleScene : GameScene);
}

void Frame() {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (HandleSystemKeys(pad)) {
        return;
    }
    if (gScene->controller->NothingToShow()) {
        EndScene(false); // on to the stage of the attract demo
        return;
    }
    DrawBackdrop();
    // The demo is over 300 frames after its clear, or (without a clear) after its log is spent.
    if (vlt::mStageClear || vlt::mInstFrame >= INST_LOG_SIZE) {
        vlt::mInstEndCount += 1;
    }
    const bool r = gScene->controller->Update();
    // On the frame that reaches the limit the tasks no longer run, but Update may already have
    // swapped, which is why Draw is still called below.
    if (r && vlt::mInstEndCount < INST_END_FRAMES) {
        if (vlt::mInstMode != 1) {
            vlt::mTaskList->UpdateAll();
            vlt::mTaskList->DrawAll();
            gScene->controller->NoteClear();
        }
        gScene->controller->Draw();
        vlt::mTaskList->Flush();
        return;
    }
    gScene->controller->Draw(); // the drawing goes back to the screen
    EndScene(!r);
}

} // namespace

int InstScene(int message) {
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
        if (gScene) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
