/*
 * Builds the shared services on entry and takes them down on leaving. Each one is owned by a
 * pointer here and reached elsewhere through its vlt:: pointer, which is valid only between those
 * two messages.
 */
#include "runtime/root_scene.h"

#include <memory>

#include "platform/input_device.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"

namespace {

// The services live here from the enter to the leave; the vlt:: pointers publish them.
std::unique_ptr<InputPad> gPad;
std::unique_ptr<Renderer> gRenderer;
std::unique_ptr<CCommonSprites> gCommonSprites;
std::unique_ptr<SoundManager> gSoundManager;
SceneFunction gFirstScene = nullptr;

void EnterRoot() {
    InitTrigTables(); // and both random streams from the clock
    LoadSystemData();
    if (m_lpJoyStick) {
        m_lpJoyStick->SetButtonMax(ROOT_JOYSTICK_BUTTONS);
    }
    gPad = std::make_unique<InputPad>();
    vlt::mPad = gPad.get();
    gRenderer = std::make_unique<Renderer>();
    vlt::mRenderer = gRenderer.get();
    gCommonSprites = std::make_unique<CCommonSprites>();
    vlt::mCommonSprites = gCommonSprites.get();
    gSoundManager = std::make_unique<SoundManager>();
    vlt::mSoundManager = gSoundManager.get();
    // Loads go through the published pointer, so the manager must be set first.
    for (int id : ROOT_SOUND_LOADS) {
        vlt::mSoundManager->LoadSound(id);
    }
    // Pushed last, so that the first scene finds every service in place.
    if (gFirstScene) {
        vlt::mFrame->PushScene(gFirstScene);
    }
}

void LeaveRoot() {
    // The sounds are given back while their manager still exists; the check covers a leave without
    // an enter.
    if (vlt::mSoundManager) {
        for (int id : ROOT_SOUND_FREES) {
            vlt::mSoundManager->FreeSound(id);
        }
    }
    // Each published pointer is cleared before its object is destroyed, so nothing can reach a
    // half-destroyed service through it.
    vlt::mSoundManager = nullptr;
    gSoundManager.reset();
    vlt::mCommonSprites = nullptr;
    gCommonSprites.reset();
    vlt::mPad = nullptr;
    gPad.reset();
    vlt::mRenderer = nullptr;
    gRenderer.reset();
    SaveSystemData();
}

} // namespace

void SetRootFirstScene(SceneFunction scene) {
    gFirstScene = scene;
}

SceneFunction GetRootFirstScene() {
    return gFirstScene;
}

int RootScene(int message) {
    switch (message) {
    case SCENE_ENTER:
        EnterRoot();
        break;
    case SCENE_LEAVE:
        LeaveRoot();
        break;
    default:
        break;
    }
    return 0;
}
