/*
 * Runs the map scene between stages: nodes fly in over a tunnel, the player picks a branch, and
 * the chosen stage starts. Entering calls EnterRoute first, then builds a Route object that owns
 * the pictures, fades and choice until the scene is left. Each frame draws the backdrop, places
 * the camera, sets the light, draws the nodes and only then handles input. A confirmed choice
 * starts the leave fades, and when they have run out GoOn stores the next node and stage id and
 * jumps on.
 */
#include "play/route_scene.h"

#include <algorithm>
#include <memory>

#include "frontend/ending_scenes.h"
#include "frontend/inst_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "platform/direct_draw.h"
#include "platform/plane.h"
#include "platform/timer.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/route_backdrop.h"
#include "play/scene_input.h"
#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/surface_lock.h"
#include "runtime/system_data.h"

// ---- The map as the camera sees it ---------------------------------------------------------------------

namespace {

constexpr int32_t kEye = 400;           // the eye's distance from the picture plane
constexpr int32_t kLevelDepth = 300;    // the depth between two levels
constexpr int32_t kNearestShown = -200; // a node at this depth or nearer is not drawn
constexpr int32_t kMapX = 600;          // where the vanishing line lies
constexpr int32_t kMapY = 240;
constexpr int kLastForkNode = 14; // with a fork ahead, nodes 0..14 are candidates

} // namespace

RouteNodeView ViewRouteNode(const RouteCamera& camera, int node) {
    const RouteNode& n = gaRouteTable[node];
    RouteNodeView v{node, camera.mDepth + kLevelDepth * n.mLevel, 0, 0, 0};
    // At or behind the eye the division below would be by zero or change sign, so the view keeps
    // scale and position 0. Callers check the depth before they draw.
    if (v.mDepth + kEye <= 0) {
        return v;
    }
    // The scale has 16 fraction bits: depth 0 gives 65536 (full size) and depth 400 gives 32768
    // (half).
    v.mScale = (kEye << 16) / (v.mDepth + kEye);
    // At depth 0 the node stands at x = 600 - 400 = 200, at depth 400 at x = 400, and farther
    // nodes approach 600. The products are 64-bit because the scale grows steeply near the eye.
    v.mX = static_cast<int32_t>((static_cast<int64_t>(kMapX) << 16) - static_cast<int64_t>(kEye) * v.mScale);
    v.mY = static_cast<int32_t>((static_cast<int64_t>(kMapY) << 16) +
                                static_cast<int64_t>(n.mOffset + camera.mMapOffset) * v.mScale);
    return v;
}

bool IsRouteDepthShown(int32_t depth) {
    // At depth -200 the scale is 400 / 200 = 2, so a shown node stays below double size.
    return depth > kNearestShown;
}

int LayOutRouteNodes(const RouteCamera& camera, RouteNodeView (&views)[ROUTE_NODE_COUNT]) {
    const RouteNode* current = GetRouteNode(camera.mCurrent);
    // A lone successor is the only node shown, without even the current one. At a fork or before
    // the start this is -1, and nodes 0..14 are candidates.
    const int only = current && CountSuccessors(*current) == 1 ? current->mNextA : -1;
    int count = 0;
    // Higher indexes never lie on a nearer level, so counting down lists far nodes first and the
    // nearer ones are painted over them.
    for (int i = ROUTE_NODE_COUNT - 1; i >= 0; --i) {
        if (only >= 0 ? i != only : i > kLastForkNode) {
            continue;
        }
        const RouteNodeView v = ViewRouteNode(camera, i);
        const bool ahead = !current || gaRouteTable[i].mLevel > current->mLevel;
        // The current node disappears as soon as the advance begins; nodes of its own or an
        // earlier level are not shown otherwise.
        const bool here = i == camera.mCurrent && !camera.mAdvanced;
        if (IsRouteDepthShown(v.mDepth) && (ahead || here)) {
            views[count++] = v;
        }
    }
    return count;
}

int RouteNodeBrightness(int32_t depth) {
    // Depth 700 gives 256 - 100 = 156, and from depth 1792 on the node is black. Negative depths
    // are held at 256.
    return std::clamp(256 - depth / 7, 0, 256);
}

// ---- The branch choice ---------------------------------------------------------------------------------

void CRouteChoice::Slide(uint32_t duration, int from, int to) {
    m_slide = std::make_unique<CFade>(duration, from, to);
    // Input judges a finished slide by the last value Shift has read, so this value must be valid
    // before the first read.
    m_slideValue = from;
}

int CRouteChoice::Shift() {
    if (m_slide) {
        m_slideValue = m_slide->GetValue();
        return m_slideValue;
    }
    return (m_choice - kUndecided) * kShift;
}

bool CRouteChoice::Input(int pressed) {
    if (m_slide) {
        // Keys pressed during a slide are dropped, not queued.
        if (m_slide->IsRunning()) {
            return false;
        }
        // A slide ends on one side or the other, so the sign of its last value names the branch.
        // Only here does a new side become the choice.
        m_choice = m_slideValue < 1 ? kLower : kUpper;
        m_slide.reset();
    }
    // With a fork, button A counts only once a side is chosen; without one it confirms at once.
    if ((pressed & PAD_A) && (!m_fork || m_choice != kUndecided)) {
        return true;
    }
    if (!m_fork) {
        return false;
    }
    // Crossing from one side to the other covers twice the distance in twice the time, so both
    // slides move at the same speed.
    constexpr uint32_t kShortSlide = 150, kLongSlide = 300;
    // Down is tested first and wins when both directions are pressed.
    if (pressed & PAD_DOWN) {
        if (m_choice == kUndecided) {
            Slide(kShortSlide, 0, -kShift);
        } else if (m_choice == kUpper) {
            // The choice is open again while the map crosses over, so RouteTarget gives -1 and the
            // banner starts anew for the other stage.
            m_choice = kUndecided;
            Slide(kLongSlide, kShift, -kShift);
        }
    } else if (pressed & PAD_UP) {
        if (m_choice == kUndecided) {
            Slide(kShortSlide, 0, kShift);
        } else if (m_choice == kLower) {
            m_choice = kUndecided;
            Slide(kLongSlide, -kShift, kShift);
        }
    }
    return false;
}

// ---- The scene -----------------------------------------------------------------------------------------

namespace {

// Every fade of the scene but the branch slides runs three times as fast as its nominal duration.
constexpr int kFast = 0x30000;
constexpr uint32_t kFadeInTime = 1500;
constexpr uint32_t kFlyInTime = 2000;
constexpr int32_t kFlyInFrom = -2200;
constexpr uint32_t kStartPause = 1, kPause = 300;
constexpr uint32_t kAdvanceTime = 1000;
constexpr int32_t kAdvanceDepth = 300;
constexpr uint32_t kLeaveTime = 1500;
constexpr int32_t kLeaveDepth = 400;
// The banner moves per frame, not by time: from -800 to -400 in steps of 70 takes six frames, the
// last one cut short.
constexpr int32_t kBannerFrom = -800, kBannerTo = -400, kBannerStep = 70;
constexpr int32_t kBannerX = 600, kBannerY = 300;
constexpr int kCommonEnd = 64;

int Read(CFade& fade) {
    const int value = fade.GetValue();
    // A fade gets the fast scale only when it is read, so one that is merely asked IsRunning would
    // keep its nominal speed. This is why MoveCamera also reads fades whose value it does not use.
    fade.SetTimeScale(kFast);
    return value;
}

// What the route holds while it runs; the sprite sets go before their planes.
struct Route {
    // Members are destroyed in reverse order of declaration, so the planes must stay declared
    // above the sprite sets that point to them.
    std::unique_ptr<CPlane> planes[ROUTE_PLANE_COUNT];
    std::unique_ptr<SpriteSet> pictures[ROUTE_PICTURE_SETS];
    std::unique_ptr<SpriteSet> textureSource;
    std::unique_ptr<CRouteBackdrop> backdrop;
    std::unique_ptr<CTimer> scroll;

    std::unique_ptr<CFade> fadeIn;
    std::unique_ptr<CFade> flyIn;   // the camera depth
    std::unique_ptr<CFade> slideIn; // the map's shift to the node just played
    std::unique_ptr<CFade> pause;
    std::unique_ptr<CFade> advance;  // the camera's move past the node just played
    std::unique_ptr<CFade> nodeFade; // runs beside the advance
    std::unique_ptr<CFade> leaveLight;
    std::unique_ptr<CFade> leaveDepth;

    CRouteChoice choice;
    int current = -1;
    bool start = true;
    int32_t bannerX = kBannerFrom;
    RouteCamera camera{};
};

std::unique_ptr<Route> gRoute;

// Enter calls this too, when gRoute may already be null; resetting an empty pointer does nothing.
void Leave() {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopMusic();
    }
    gRoute.reset();
}

void LoadPictures(Route& r) {
    for (int i = 0; i < ROUTE_PLANE_COUNT; ++i) {
        r.planes[i] = LoadPlane(ROUTE_PLANE_ENTRIES[i].mArchive, ROUTE_PLANE_ENTRIES[i].mOffset);
    }
    for (int i = 0; i < ROUTE_PICTURE_SETS; ++i) {
        const RECT cell = RoutePictureCell(i);
        r.pictures[i] = std::make_unique<SpriteSet>(r.planes[RoutePicturePlane(i)].get(), 1, 0);
        r.pictures[i]->SetCell(0, cell.left, cell.top, ROUTE_PICTURE_WIDTH, ROUTE_PICTURE_HEIGHT);
        // With the hot spot in the middle, the position from ViewRouteNode is the picture's centre
        // at any scale.
        r.pictures[i]->SetHotSpot(ROUTE_PICTURE_WIDTH / 2, ROUTE_PICTURE_HEIGHT / 2);
    }
    r.textureSource = std::make_unique<SpriteSet>(r.planes[ROUTE_TEXTURE_PLANE].get(), 1, 0);
    r.textureSource->SetCell(0, ROUTE_TEXTURE_X, ROUTE_TEXTURE_Y, ROUTE_TEXTURE_CELL, ROUTE_TEXTURE_CELL);
    // The corner hot spot puts the cell at (0, 0) of the surface, the corner from which the
    // backdrop copies its texels.
    r.textureSource->SetHotSpot(0, 0);
}

// The common colours into the working palette, the route's into the base palette; the route's entries
// join the common ones, and the whole becomes the base that the fades dim.
void LoadPalettes() {
    ReadPalette(COMMON_PALETTE_ENTRY, vlt::gaPalette);
    ReadPalette(ROUTE_PALETTE_ENTRY, vlt::gaBasePalette);
    std::copy(vlt::gaBasePalette + ROUTE_FIRST_COLOUR, vlt::gaBasePalette + ROUTE_COLOUR_END,
              vlt::gaPalette + ROUTE_FIRST_COLOUR);
    std::copy(vlt::gaPalette, vlt::gaPalette + 256, vlt::gaBasePalette);
    // The palette goes to the display dark, so that the fade-in starts from black. The base must
    // be complete before this, since the dimming starts from it.
    SetPaletteBrightness(0, 0, 256);
    m_lpDraw->SetPalette(vlt::gaPalette);
    m_lpDraw->SetBrightness(256);
    m_lpDraw->Clear();
}

// The texture is the source cell as the renderer draws it, read back from the back surface.
void TakeTexture(Route& r) {
    r.textureSource->Draw(0, 0, 0);
    CSurface* back = m_lpDraw->GetSecondary();
    PixelBuffer src;
    // When the lock fails, the texture stays all 0 and the scene goes on. Only a successful lock
    // is unlocked.
    if (SurfaceLock(back, &src.bits, &src.pitch, nullptr, DDLOCK_READONLY) == 0) {
        src.width = back->Width();
        src.height = back->Height();
        r.backdrop->TakeTexture(src);
        SurfaceUnlock(back, nullptr);
    }
    // Wipes the source cell from the back surface so that it is not left in the picture.
    m_lpDraw->Clear();
}

void Enter() {
    Leave();
    vlt::mSystemData.mMusicBits |= 1u << ROUTE_MUSIC;
    if (vlt::mSoundManager) {
        vlt::mSoundManager->LoadMusic(ROUTE_MUSIC);
        vlt::mSoundManager->PlayMusic();
    }
    // Must come before mRouteNode and the successors are read: it may set the node back to -1 and
    // relink nodes 10..14.
    const RouteEntry entry = EnterRoute();

    gRoute = std::make_unique<Route>();
    Route& r = *gRoute;
    r.current = vlt::mRouteNode;
    r.start = r.current < 0;
    const RouteNode* node = GetRouteNode(r.current);
    const int level = node ? node->mLevel : 0;
    const int offset = node ? node->mOffset : 0;
    r.fadeIn = std::make_unique<CFade>(kFadeInTime, 0, 256);
    // All nodes start out of view: even level 5 begins at -2200 + 1500 = -700. The fly-in ends
    // with the current node at depth 0; for level 2 the camera stops at -600.
    r.flyIn = std::make_unique<CFade>(kFlyInTime, kFlyInFrom, -kLevelDepth * level);
    // Shifting the map by the opposite of the node's offset brings that node to y = 240.
    r.slideIn = std::make_unique<CFade>(kFlyInTime, 0, -offset);
    r.choice = CRouteChoice(node && CountSuccessors(*node) == 2);

    LoadPictures(r);
    LoadPalettes();
    // The return leaves the backdrop unset, which keeps RouteScene from running frames until the
    // jump takes effect.
    if (entry == RouteEntry::Ending) {
        vlt::mFrame->JumpScene(StaffRollScene);
        return;
    }
    r.backdrop = std::make_unique<CRouteBackdrop>();
    TakeTexture(r);
    r.scroll = std::make_unique<CTimer>();
}

void DrawBackdrop(Route& r) {
    CSurface* back = m_lpDraw->GetSecondary();
    PixelBuffer dst;
    // When the lock fails, the frame goes on without a new backdrop.
    if (SurfaceLock(back, &dst.bits, &dst.pitch, nullptr, DDLOCK_WRITEONLY) != 0) {
        return;
    }
    dst.width = back->Width();
    dst.height = back->Height();
    r.backdrop->Draw(dst, r.scroll->Get() / 3);
    SurfaceUnlock(back, nullptr);
}

// Fly-in, pause, advance and leave: where the camera is this frame.
void MoveCamera(Route& r) {
    int32_t depth = Read(*r.flyIn);
    const int32_t offset = Read(*r.slideIn);
    // Each phase is created once, when the one before it has run out. Finished fades are kept,
    // because their end values are still added to the camera on every later frame.
    if (!r.flyIn->IsRunning() && !r.pause) {
        r.pause = std::make_unique<CFade>(r.start ? kStartPause : kPause, 0, 0);
    }
    if (r.pause) {
        // The value is not needed; the read gives the fade its fast scale.
        Read(*r.pause);
        if (!r.pause->IsRunning() && !r.advance) {
            // At the start there is no node to fly past.
            r.advance = std::make_unique<CFade>(r.start ? 1 : kAdvanceTime, 0, r.start ? 0 : kAdvanceDepth);
            r.nodeFade = std::make_unique<CFade>(r.start ? 1 : kAdvanceTime, 0, 256);
        }
    }
    if (r.advance) {
        depth += Read(*r.advance);
        Read(*r.nodeFade);
    }
    if (r.leaveDepth) {
        depth += Read(*r.leaveDepth);
    }
    // The last field turns true as soon as the advance exists, which takes the current node off
    // the map. The branch slide is added to the offset, so it moves all nodes together.
    r.camera = {r.current, depth, offset + r.choice.Shift(), static_cast<bool>(r.advance)};
}

bool HasArrived(const Route& r) {
    return r.advance && !r.advance->IsRunning() && !r.nodeFade->IsRunning();
}

void SetRangeBrightness(const RouteNode& n, int k) {
    // SetPaletteBrightness takes an end one past the last entry, while the table stores the last
    // entry itself.
    SetPaletteBrightness(k, n.mPaletteFirst, n.mPaletteLast + 1);
}

void Light(Route& r) {
    if (r.fadeIn->IsRunning()) {
        SetPaletteBrightness(Read(*r.fadeIn), 0, 256);
    }
    if (r.leaveLight) {
        const int light = Read(*r.leaveLight);
        for (int i = 0; i < ROUTE_NODE_COUNT; ++i) {
            const RouteNodeView v = ViewRouteNode(r.camera, i);
            // The darker of the two lights wins: at depth 700 the node stays at 156 while the
            // leave light is 200, then follows it down from 156.
            SetRangeBrightness(gaRouteTable[i], std::clamp(std::min(light, 256 - v.mDepth / 7), 0, 256));
        }
        // The nodes' ranges together fill entries 64..191, so these two calls cover the rest of
        // the palette.
        SetPaletteBrightness(light, 0, kCommonEnd);
        SetPaletteBrightness(light, CRouteBackdrop::kFirstColour, 256);
    }
}

void DrawNodes(Route& r) {
    RouteNodeView views[ROUTE_NODE_COUNT];
    const int count = LayOutRouteNodes(r.camera, views);
    for (int i = 0; i < count; ++i) {
        const RouteNodeView& v = views[i];
        const RouteNode& n = gaRouteTable[v.mNode];
        const StageRecord* stage = GetStageRecord(n.mStage);
        // A stage without a record, or whose character has no picture, is left out of the drawing.
        if (!stage || stage->mCharacter < 0 || stage->mCharacter >= ROUTE_PICTURE_SETS) {
            continue;
        }
        r.pictures[stage->mCharacter]->DrawScaled(0, v.mX, v.mY, v.mScale);
        // Light has already set these entries while leaving, and setting them again would undo the
        // fade. Before that, the depth dimming replaces the fade-in for the nodes shown.
        if (!r.leaveLight) {
            SetRangeBrightness(n, RouteNodeBrightness(v.mDepth));
        }
    }
}

// The caption of the stage the route goes to next slides in beside its node.
void DrawBanner(Route& r) {
    const int target = RouteTarget(r.current, r.choice.Choice());
    if (target < 0) {
        // With no target the banner goes back to its start, so it slides in again for the next
        // choice.
        r.bannerX = kBannerFrom;
        return;
    }
    const RouteNodeView v = ViewRouteNode(r.camera, target);
    const StageRecord* stage = GetStageRecord(gaRouteTable[target].mStage);
    SpriteSet* captions = vlt::mCommonSprites ? vlt::mCommonSprites->GetCaptionSet() : nullptr;
    // The banner keeps to the node's own perspective, so it waits until the node is in view.
    if (captions && stage && IsRouteDepthShown(v.mDepth)) {
        // At rest the banner is at -400, the same distance as the eye, so its x equals the node's:
        // at scale 0.4 both are 600 - 160 = 440. Its y is 60 pixels below the node's.
        const int64_t k = v.mScale;
        const int64_t along = static_cast<int64_t>(gaRouteTable[target].mOffset) + r.camera.mMapOffset;
        captions->Draw(stage->mCharacter, static_cast<int32_t>((int64_t{kBannerX} << 16) + r.bannerX * k),
                       static_cast<int32_t>((int64_t{kBannerY} << 16) + along * k));
    }
    r.bannerX = std::min(r.bannerX + kBannerStep, kBannerTo);
}

void GoOn(Route& r) {
    const int target = RouteTarget(r.current, r.choice.Choice());
    const RouteNode* node = GetRouteNode(target);
    if (!node) {
        return;
    }
    // The node is stored only on leaving, so the next EnterRoute finds the stage that was played
    // in between.
    vlt::mRouteNode = target;
    vlt::mStageId = node->mStage;
    // The instructions can appear only before the first stage of the route, and a setting turns
    // them off.
    const bool instructions = target == 0 && !CFG_INST_SKIP.Get(vlt::mSystemData.mSettings);
    vlt::mFrame->JumpScene(instructions ? InstScene : GameScene);
}

void Frame() {
    if (!ReadBetweenStagesInput()) {
        return;
    }
    Route& r = *gRoute;
    // The backdrop covers the whole picture and so comes first. The camera must be placed before
    // the light and the nodes, which both read it.
    DrawBackdrop(r);
    MoveCamera(r);
    Light(r);
    DrawNodes(r);
    // Once the leave fades exist, no more keys reach the choice, so the target cannot change under
    // the fade.
    if (HasArrived(r) && !r.choice.IsSliding() && !r.leaveLight) {
        if (r.choice.Input(vlt::mPad->IsPressed(0xFF))) {
            r.leaveLight = std::make_unique<CFade>(kLeaveTime, 256, 0);
            r.leaveDepth = std::make_unique<CFade>(kLeaveTime, 0, kLeaveDepth);
        }
    } else if (r.choice.IsSliding()) {
        r.choice.Input(0); // a slide that has run out settles the choice
    }
    DrawBanner(r);
    // Light and DrawNodes change the palette in pieces; it is handed to the display once, when
    // both are done.
    m_lpDraw->SetPalette(vlt::gaPalette);
    if (r.leaveLight && !r.leaveLight->IsRunning()) {
        GoOn(r);
    }
}

} // namespace

int RouteScene(int message) {
    switch (message) {
    case SCENE_ENTER:
    // Resuming builds the scene anew, since suspending has released everything it held.
    case SCENE_RESUME:
        Enter();
        break;
    case SCENE_LEAVE:
    case SCENE_SUSPEND:
        Leave();
        break;
    case SCENE_FRAME:
        // There is no backdrop when the route has ended and the staff roll is due, so Frame can
        // rely on it being there.
        if (gRoute && gRoute->backdrop) {
            Frame();
        }
        break;
    default:
        break;
    }
    return 0;
}
