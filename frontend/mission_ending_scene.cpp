// The ending after the last mission: the title picture fades in from white, opens onto the two-part
// panorama, shrinks into the corner and rises away while the mission credits scroll beside the panorama.
#include <algorithm>
#include <memory>
#include <string_view>

#include "frontend/ending_leave.h"
#include "frontend/ending_scenes.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "platform/timer.h"
#include "runtime/fade.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"

namespace {

constexpr int32_t kFx = 1 << 16;

// The sprite sets are built on raw pointers to the planes. Members are destroyed in reverse order,
// so declaring the planes first keeps them alive until the sets are gone.
struct MissionEnding {
    // The base palette as it was on entry, handed to LeaveEnding when the scene ends.
    PALETTEENTRY savedBase[256];
    std::unique_ptr<CPlane> titlePlane, leftPlane, rightPlane;
    std::unique_ptr<SpriteSet> title, left, right;
    std::unique_ptr<CTimer> timer;
    std::unique_ptr<CFade> fade;
    // 0 waits in black, 1 fades from white, 2 shows the title and brings in the panorama, 3 holds
    // the picture, 4 shrinks the title, 5 leaves everything to the tasks.
    int state = 0;
    int frame = 0;
    TaskList tasks;
};

std::unique_ptr<MissionEnding> gEnding;

// The hot spots are the left picture's bottom right corner and the right picture's bottom left
// one, so x is the seam and y the bottom edge. At (320, 480) the two halves fill the screen.
void DrawPanoramas(int32_t x, int32_t y) {
    gEnding->left->Draw(0, x, y);
    gEnding->right->Draw(0, x, y);
}

void DrawTitle() {
    gEnding->title->Draw(0, 320 * kFx, 240 * kFx);
}

void FullClip() {
    vlt::mRenderer->SetClip(nullptr);
}

// The mission credits: the script moves 3,120 pixels in 83 seconds of its own timer, 30 pixels a line,
// and halts once "#stop" is the top line.
class CCreditScroller : public CTask {
public:
    bool Update() override {
        // Once "#stop" is the top line, m_top and m_y are no longer recalculated, and the text
        // stands still.
        if (std::string_view(gaMissionCreditScript[m_top]) != "#stop") {
            const int t = static_cast<int>(m_timer.Get());
            m_top = 0;
            // The position is worked out afresh from the elapsed time, so the frame rate does not
            // change the pace. At t = 20000 the text has moved 751 pixels and m_y is -301; ten
            // lines are then skipped, leaving m_top = 10 and m_y = -1, unless "#stop" comes
            // sooner. The 64-bit product avoids an overflow after about 688 seconds.
            m_y = 450 - static_cast<int>(static_cast<int64_t>(t) * 3120 / 83000);
            while (m_y <= -30 && m_top + 1 < MISSION_CREDIT_SCRIPT_LINES) {
                ++m_top;
                m_y += 30;
                if (std::string_view(gaMissionCreditScript[m_top]) == "#stop") {
                    break;
                }
            }
        }
        int y = m_y;
        for (int i = m_top; i < MISSION_CREDIT_SCRIPT_LINES && y < 480; ++i, y += 30) {
            const std::string_view line = gaMissionCreditScript[i];
            if (line == "#end") {
                break;
            }
            DrawCreditLine(gaMissionCreditScript[i], 400, y, 22, 18);
        }
        return true;
    }
    void Draw() override {}
    int Top() const { return m_top; }

private:
    int m_top = 0;
    int m_y = 450;
    CTimer m_timer;
};

// The panorama drifting left in the left half; the right half is black, where the credits run.
class CEndingPanorama : public CTask {
public:
    bool Update() override {
        // The seam moves an eighth of a pixel per update from 320 to -320, which takes 5,120
        // updates. Over that whole range one of the two pictures covers the left half.
        m_x = std::max(m_x - m_speed, -320 * kFx);
        const RECT left{0, 0, 320, 480};
        vlt::mRenderer->SetClip(&left);
        DrawPanoramas(m_x, m_y);
        const RECT right{320, 0, 640, 480};
        vlt::mRenderer->SetClip(&right);
        // This fill wipes the right half every frame, so the logo and the credits have to be drawn
        // after this task.
        vlt::mRenderer->FillRect(&right, 0);
        FullClip();
        return true;
    }
    void Draw() override {}

private:
    int32_t m_x = 320 * kFx;
    int32_t m_y = 480 * kFx;
    int32_t m_speed = kFx / 8;
};

// The title picture at half size in the corner; after half a second it rises off the screen.
class CEndingLogo : public CTask {
public:
    // The credits are added together with the logo, so their own timer starts at this point and
    // not at the start of the scene.
    explicit CEndingLogo(TaskList& list) { AddTask<CCreditScroller>(&list, {1, 1, 0}); }
    bool Update() override {
        ++m_counter;
        if (m_counter > 30) {
            // About 0.62 pixel per update in 16.16. From y = 200 it takes 610 steps to pass the
            // limit of about -177.9, so the 640th update returns false.
            m_y -= 40632;
            if (m_y < -11656232) {
                return false;
            }
        }
        gEnding->title->DrawScaled(0, m_x, m_y, m_scale);
        return true;
    }
    void Draw() override {}

private:
    // Position and scale continue the last picture of state 4, where k = 100 gives (500, 200) at
    // half size. Changing one side alone would make the logo jump.
    int32_t m_x = 500 * kFx;
    int32_t m_y = 200 * kFx;
    int32_t m_scale = kFx / 2;
    int m_counter = 0;
};

// Does nothing without a running ending, so Enter can call it first to drop an earlier run, and
// music is stopped only if the ending was set up.
void Leave() {
    if (!gEnding) {
        return;
    }
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
    gEnding.reset();
}

void Enter() {
    Leave();
    gEnding = std::make_unique<MissionEnding>();
    MissionEnding& e = *gEnding;
    // Must come before ReadPalette, which overwrites the base palette.
    std::copy_n(vlt::gaBasePalette, 256, e.savedBase);
    ReadPalette(TITLE_PALETTE_ENTRY, vlt::gaBasePalette);
    e.titlePlane = LoadPlane(TITLE_PLANE_ENTRY.mArchive, TITLE_PLANE_ENTRY.mOffset);
    e.leftPlane = LoadPlane(TITLE_BACKGROUND_A_ENTRY.mArchive, TITLE_BACKGROUND_A_ENTRY.mOffset);
    e.rightPlane = LoadPlane(TITLE_BACKGROUND_B_ENTRY.mArchive, TITLE_BACKGROUND_B_ENTRY.mOffset);
    e.title = std::make_unique<SpriteSet>(e.titlePlane.get(), 1, 0);
    e.title->SetCell(0, 0, 0, TITLE_LOGO_WIDTH, TITLE_LOGO_HEIGHT);
    e.title->SetHotSpot(TITLE_LOGO_WIDTH / 2, TITLE_LOGO_HEIGHT / 2);
    e.left = std::make_unique<SpriteSet>(e.leftPlane.get(), 1, 0);
    e.left->SetCell(0, 0, 0, 640, 480);
    e.left->SetHotSpot(640, 480);
    e.right = std::make_unique<SpriteSet>(e.rightPlane.get(), 1, 0);
    e.right->SetCell(0, 0, 0, 640, 480);
    e.right->SetHotSpot(0, 480);
    // Made after the pictures are loaded, so that their loading time does not use up the scene's
    // schedule.
    e.timer = std::make_unique<CTimer>();
    m_lpDraw->SetBrightness(0);
    SetPaletteBrightness(0, 0, 256);
    m_lpDraw->SetPalette(vlt::gaBasePalette);
    m_lpDraw->Clear();
    // Set outside the sound manager check, so the bit is recorded even when there is no sound.
    vlt::mSystemData.mMusicBits |= 1u << TRUE_ENDING_MUSIC;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(TRUE_ENDING_MUSIC);
        vlt::mSoundManager->SetMusicLoop(0);
        vlt::mSoundManager->PlayMusic();
    }
    e.tasks.Create(200, 16, 0);
}

// Blends entries 0 to 223 from white to their base colour. With base 55, k = 0 gives 255, k = 128
// gives 155 and k = 256 gives 55. The first call only clears the screen and starts the fade.
void WhiteFade(MissionEnding& e) {
    m_lpDraw->Clear();
    if (!e.fade) {
        e.fade = std::make_unique<CFade>(2000, 0, 256);
        return;
    }
    const int k = e.fade->GetValue();
    for (int i = 0; i < 224; ++i) {
        auto mix = [k](uint8_t base) { return static_cast<uint8_t>(255 + (base - 255) * k / 256); };
        vlt::gaPalette[i].peRed = mix(vlt::gaBasePalette[i].peRed);
        vlt::gaPalette[i].peGreen = mix(vlt::gaBasePalette[i].peGreen);
        vlt::gaPalette[i].peBlue = mix(vlt::gaBasePalette[i].peBlue);
    }
    m_lpDraw->SetPalette(vlt::gaPalette);
    if (!e.fade->IsRunning()) {
        e.fade.reset();
        e.state = 2;
    }
    DrawTitle();
}

void Frame() {
    vlt::mPad->Update();
    if (EndingSystemKeys()) {
        return;
    }
    MissionEnding& e = *gEnding;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    ++e.frame;
    // The thresholds on t count from entry, while the fades run on their own: 500 ms black, 2,000
    // ms from white, the title alone until 3,500, 3,000 ms for the panorama, a hold until 9,500
    // and 4,000 ms of shrinking.
    const uint32_t t = e.timer->Get();
    switch (e.state) {
    case 0:
        m_lpDraw->Clear();
        if (t < 500) {
            break;
        }
        m_lpDraw->SetBrightness(256);
        SetPaletteBrightness(256, 0, 256);
        // With every entry white the screen shows white whatever indices it holds, which is where
        // WhiteFade starts.
        for (PALETTEENTRY& p : vlt::gaPalette) {
            p.peRed = p.peGreen = p.peBlue = 255;
        }
        m_lpDraw->SetPalette(vlt::gaPalette);
        e.state = 1;
        WhiteFade(e);
        break;
    case 1:
        WhiteFade(e);
        break;
    case 2:
        if (!e.fade) {
            if (e.frame < 3 || t < 3500) {
                // Entries 224 to 255, left white by state 0 and untouched by WhiteFade, are held
                // at brightness 0 until the second fade raises them along with the panorama.
                SetPaletteBrightness(0, 224, 256);
                m_lpDraw->SetPalette(vlt::gaPalette);
                DrawTitle();
                break;
            }
            e.fade = std::make_unique<CFade>(3000, 0, 256);
            DrawTitle();
            break;
        }
        SetPaletteBrightness(e.fade->GetValue(), 224, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
        DrawPanoramas(320 * kFx, 480 * kFx);
        DrawTitle();
        if (!e.fade->IsRunning()) {
            e.fade.reset();
            e.state = 3;
        }
        break;
    case 3:
        if (t > 9499) {
            e.state = 4;
        }
        DrawPanoramas(320 * kFx, 480 * kFx);
        DrawTitle();
        break;
    case 4: {
        m_lpDraw->Clear();
        if (!e.fade) {
            e.fade = std::make_unique<CFade>(4000, 0, 100);
        }
        // Kept in a local because the fade may be destroyed just below, while the last picture
        // still needs its value.
        const int k = e.fade->GetValue();
        if (!e.fade->IsRunning()) {
            e.fade.reset();
            e.state = 5;
            AddTask<CEndingPanorama>(&e.tasks, {0, 1, 0});
            AddTask<CEndingLogo>(&e.tasks, {1, 1, 0}, e.tasks);
            e.tasks.Flush();
        }
        // The panorama's right edge moves from 640 to 320 as the title shrinks towards the corner.
        // At k = 50 the edge is at 480 and the title at (410, 220) with scale 0.75.
        const RECT clip{0, 0, 640 - k * 320 / 100, 480};
        vlt::mRenderer->SetClip(&clip);
        DrawPanoramas(320 * kFx, 480 * kFx);
        FullClip();
        e.title->DrawScaled(0, (320 + k * 180 / 100) * kFx, (240 - k * 40 / 100) * kFx,
                            kFx - static_cast<int32_t>(k * 32768 / 100));
        break;
    }
    case 5:
        e.tasks.UpdateAll();
        e.tasks.DrawAll();
        e.tasks.Flush();
        break;
    default:
        break;
    }
    // Tested after the state's drawing and in any state, so the time limit ends the scene wherever
    // it stands. e lives inside gEnding, so nothing should use it after LeaveEnding.
    if ((t > MISSION_ENDING_SKIP_AFTER && vlt::mPad->IsPressed(PAD_A)) || t > MISSION_ENDING_TIME_LIMIT) {
        LeaveEnding(e.savedBase);
    }
}

} // namespace

int MissionEndingScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        Enter();
        break;
    // Suspending frees the ending just as leaving does, and the check under SCENE_FRAME keeps
    // Frame from using an empty gEnding.
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        Leave();
        break;
    case SCENE_FRAME:
        if (gEnding) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
