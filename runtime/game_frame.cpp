#include "runtime/game_frame.h"

#include "platform/error_log.h"
#include "runtime/game_config.h"
#include "runtime/sound_manager.h"

namespace vlt {
CGameFrame* mFrame = nullptr;
} // namespace vlt

CGameFrame::CGameFrame(ConfigureFunction configure) : m_configure(configure ? configure : ConfigureGame) {
    CTimeResolution::BeginPeriod();
    vlt::mFrame = this;
    m_lpDraw = &m_draw;
    m_lpFPSTimer = &m_fpsTimer;
    m_lpKeyInput = &m_keyboard;
    m_lpJoyStick = &m_joystick;
}

CGameFrame::~CGameFrame() {
    // A start-up that failed half way leaves devices open; a closed frame has nothing left to do.
    TerminateDevices();
    if (m_window) {
        if (platform::Backend* b = platform::GetBackend()) {
            b->DestroyWindow();
        }
        m_window = false;
    }
    if (vlt::mFrame == this) {
        vlt::mFrame = nullptr;
    }
    if (m_lpDraw == &m_draw) {
        m_lpDraw = nullptr;
    }
    if (m_lpFPSTimer == &m_fpsTimer) {
        m_lpFPSTimer = nullptr;
    }
    if (m_lpKeyInput == &m_keyboard) {
        m_lpKeyInput = nullptr;
    }
    if (m_lpJoyStick == &m_joystick) {
        m_lpJoyStick = nullptr;
    }
    CTimeResolution::EndPeriod();
}

int CGameFrame::Run() {
    switch (Initialize()) {
    case StartResult::Failed:
        return 1;
    case StartResult::Ended:
        return 0;
    case StartResult::Running:
        break;
    }
    MessageLoop();
    return 0;
}

CGameFrame::StartResult CGameFrame::Initialize() {
    // Files are opened relative to the working directory, so the loader needs no base directory.
    m_configure();
    if (m_quit) {
        return StartResult::Ended;
    }
    platform::Backend* b = platform::GetBackend();
    // Another copy is running: the lock has asked it to come to the front and this one ends quietly. When
    // that copy did not answer, this one gave up on it (the log says so): a start that did not happen.
    if (b && !b->AcquireInstanceLock()) {
        return b->InstanceHolderSilent() ? StartResult::Failed : StartResult::Ended;
    }
    if (!m_draw.OpenWindow(m_title)) {
        CErrorLog::Out("CGameFrame::CreateWindowに失敗");
        ErrorBox("CreateWindowに失敗", "再起動すればなおるかも？");
        return StartResult::Failed;
    }
    m_window = true;
    static constexpr const char* kSetupCaption = "問題発生";
    static constexpr const char* kSetupText = "DirectX3以降が正常にセットアップされていないのでは？";
    if (m_draw.Initialize() != 0) {
        ErrorBox("DirectDrawの初期化エラー", CErrorLog::m_strLastError);
        ErrorBox(kSetupCaption, kSetupText);
        return StartResult::Failed;
    }
    if (m_keyboard.Initialize() != 0) {
        ErrorBox("DirectInputの初期化エラー", CErrorLog::m_strLastError);
        ErrorBox(kSetupCaption, kSetupText);
        return StartResult::Failed;
    }
    // The game runs without sound, joystick or MIDI when they fail.
    m_sound.Initialize();
    m_joystick.Initialize();
    m_midi.Initialize();
    return StartResult::Running;
}

void CGameFrame::MessageLoop() {
    for (;;) {
        switch (StepFrame()) {
        case PassResult::Ended:
            return;
        case PassResult::Starved:
            // Inactive, and the backend has nothing more to deliver: no activation can ever come, so the
            // program closes instead of waiting for ever.
            Close();
            return;
        case PassResult::Continued:
            break;
        }
    }
}

int CGameFrame::RunFrames(int n) {
    int passes = 0;
    while (passes < n && !m_ended) {
        StepFrame();
        ++passes;
    }
    return passes;
}

CGameFrame::PassResult CGameFrame::StepFrame() {
    if (DispatchWaiting()) {
        return PassResult::Ended;
    }
    platform::Backend* b = platform::GetBackend();
    if (m_inactive) {
        platform::WindowEvent event;
        if (!b || !b->WaitEvent(event)) {
            return PassResult::Starved;
        }
        OnWindowEvent(event);
        return m_ended ? PassResult::Ended : PassResult::Continued;
    }
    if (m_idle) {
        m_idle();
    }
    if (m_scene) {
        if (m_enterPending) {
            m_enterPending = false;
            Send(SCENE_ENTER);
            // A scene that jumped or pushed during its enter: the new one is entered in this same pass.
            while (!m_quit && m_enterPending) {
                m_enterPending = false;
                Send(SCENE_ENTER);
            }
            if (m_quit) {
                return PassResult::Continued;
            }
        }
        Send(SCENE_FRAME);
        if (m_quit) {
            return PassResult::Continued; // no wait, no present
        }
    }
    m_fpsTimer.WaitFrame();
    m_draw.Present();
    return PassResult::Continued;
}

bool CGameFrame::DispatchWaiting() {
    platform::Backend* b = platform::GetBackend();
    for (;;) {
        if (m_closePending) {
            m_closePending = false;
            Close();
        }
        if (m_ended) {
            return true;
        }
        platform::WindowEvent event;
        if (!b || !b->PollEvent(event)) {
            return false;
        }
        OnWindowEvent(event);
    }
}

void CGameFrame::OnWindowEvent(const platform::WindowEvent& event) {
    if (m_ended) {
        return;
    }
    switch (event.kind) {
    case platform::WindowEventKind::Close:
        Close();
        break;
    case platform::WindowEventKind::Deactivate:
        m_inactive = true;
        CSound::PauseAll();
        if (vlt::mSoundManager) {
            vlt::mSoundManager->PauseStream();
        }
        m_midi.Stop();
        CTimer::PauseAll();
        m_draw.DrawPauseMessage();
        break;
    case platform::WindowEventKind::Activate:
        if (m_inactive) {
            m_inactive = false;
            CSound::RestartAll();
            if (vlt::mSoundManager) {
                vlt::mSoundManager->ResumeStream();
            }
            m_midi.Restart();
            CTimer::RestartAll();
        }
        break;
    case platform::WindowEventKind::Maximize:
        m_draw.SetDisplayMode(true, 0, 0, 0);
        break;
    case platform::WindowEventKind::SwitchDisplay:
        m_draw.SetDisplayMode(!m_draw.IsFullScreen(), 0, 0, 0);
        break;
    }
}

void CGameFrame::Close() {
    if (m_closed) {
        return; // the window system may deliver a second close (the window's and a quit)
    }
    m_closed = true;
    m_closePending = false;
    LeaveAllScenes();
    platform::Backend* b = platform::GetBackend();
    if (b && m_window) {
        b->ShowWindow(false);
    }
    TerminateDevices();
    if (b && m_window) {
        b->DestroyWindow();
    }
    m_window = false;
    m_ended = true;
}

void CGameFrame::Send(int message) {
    if (m_scene) {
        m_scene(message);
    }
}

void CGameFrame::JumpScene(SceneFunction fn) {
    Send(SCENE_LEAVE);
    m_scene = fn;
    m_enterPending = true;
}

void CGameFrame::PushScene(SceneFunction fn) {
    if (m_scene) {
        Send(SCENE_SUSPEND);
        m_stack.push_back(m_scene);
    }
    m_scene = fn;
    m_enterPending = true;
}

void CGameFrame::PopScene() {
    Send(SCENE_LEAVE);
    m_enterPending = false;
    if (m_stack.empty()) {
        m_scene = nullptr;
        Quit();
        return;
    }
    m_scene = m_stack.back();
    m_stack.pop_back();
    Send(SCENE_RESUME);
}

void CGameFrame::LeaveAllScenes() {
    // Each scene is taken off before it is told, so it is left exactly once and the stack ends empty. A
    // current scene still waiting for its enter was never entered and is not left: its leave would tear
    // down (and save) what its enter never set up.
    const SceneFunction current = m_enterPending ? nullptr : m_scene;
    m_scene = nullptr;
    m_enterPending = false;
    if (current) {
        current(SCENE_LEAVE);
    }
    while (!m_stack.empty()) {
        const SceneFunction scene = m_stack.back();
        m_stack.pop_back();
        if (scene) {
            scene(SCENE_LEAVE);
        }
    }
}

void CGameFrame::Quit() {
    if (m_window && !m_closed) {
        m_closePending = true;
    }
    m_quit = true;
}

int CGameFrame::SetTitle(const std::string& title) {
    m_title = title;
    if (!m_window) {
        return 0;
    }
    platform::Backend* b = platform::GetBackend();
    return b && b->SetWindowTitle(title) ? 0 : 1;
}

void CGameFrame::ErrorBox(const std::string& caption, const std::string& text) {
    m_draw.FlipToGDISurface();
    m_draw.ShowMouseCursor(true);
    if (platform::Backend* b = platform::GetBackend()) {
        b->MessageBox(caption, text);
    }
}

void CGameFrame::TerminateDevices() {
    m_midi.Terminate();
    m_joystick.Terminate();
    m_sound.Terminate();
    m_keyboard.Terminate();
    m_draw.Terminate();
}
