// The application frame: owns the window, the devices and the frame loop, and runs the game as a stack
// of scene functions.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/direct_draw.h"
#include "platform/input_device.h"
#include "platform/sound_device.h"
#include "platform/timer.h"

// A scene: called with one of the SCENE_ messages; the result is not read.
using SceneFunction = int (*)(int);

enum SceneMessage : int {
    SCENE_FRAME = 0,   // once per frame while the scene is current
    SCENE_ENTER = 1,   // first call after the scene was jumped to or pushed
    SCENE_LEAVE = 2,   // the scene ends (jumped away from, popped, or the program closes)
    SCENE_RESUME = 3,  // current again after the scene above it was popped
    SCENE_SUSPEND = 4, // another scene was pushed on top of it
};

class CGameFrame {
public:
    using IdleFunction = void (*)();
    // The game's configuration, called once during start-up (ConfigureGame unless a test gives another).
    using ConfigureFunction = void (*)();

    explicit CGameFrame(ConfigureFunction configure = nullptr);
    ~CGameFrame();
    CGameFrame(const CGameFrame&) = delete;
    CGameFrame& operator=(const CGameFrame&) = delete;

    // Start-up, then the loop. The exit code: 0 after a normal close, for a quit during configuration and
    // for a second copy; 1 when start-up failed.
    int Run();

    enum class StartResult {
        Running, // window and devices are up: run the loop
        Ended,   // quit during configuration, or another copy is running: end quietly
        Failed,  // window, display or keyboard failed (the boxes have been shown), or another copy holds the
                 // lock and does not answer (the log says so)
    };
    StartResult Initialize();

    // Runs passes until the loop ends.
    void MessageLoop();

    // One pass of the loop: the waiting events, then (while active) the idle function, the current scene,
    // the frame wait and the present. While inactive it waits for one event instead.
    enum class PassResult {
        Continued, // a frame ran, or an event was handled
        Starved,   // inactive, and the wait came back without an event
        Ended,     // the close has been handled: nothing runs any more
    };
    PassResult StepFrame();
    // Up to n passes without blocking beyond the backend's own wait; the passes run.
    int RunFrames(int n);

    // What the window system reports (the frame's window messages).
    void OnWindowEvent(const platform::WindowEvent& event);

    // The scene API.
    void JumpScene(SceneFunction fn);
    void PushScene(SceneFunction fn);
    void PopScene();
    void LeaveAllScenes();
    void Quit();
    void SetIdleFunction(IdleFunction fn) { m_idle = fn; }
    // 0 on success or without a window; 1 when the caption could not be set.
    int SetTitle(const std::string& title);
    void ErrorBox(const std::string& caption, const std::string& text);

    void TerminateDevices();

    const std::string& GetTitle() const { return m_title; }
    bool IsInactive() const { return m_inactive; }
    bool IsQuitting() const { return m_quit; }
    bool HasEnded() const { return m_ended; }
    SceneFunction GetCurrentScene() const { return m_scene; }
    size_t GetStackDepth() const { return m_stack.size(); }

    CDirectDraw& GetDraw() { return m_draw; }
    CFPSTimer& GetFPSTimer() { return m_fpsTimer; }

private:
    void Send(int message);
    // Handles every event that is waiting; true once the loop has ended.
    bool DispatchWaiting();
    // The close: leave every scene, hide the window, terminate the devices, destroy the window. Once.
    void Close();

    CDirectDraw m_draw;
    CDirectSound m_sound;
    DirectInput m_keyboard;
    CMIDIOutput m_midi;
    CJoyStick m_joystick;
    CFPSTimer m_fpsTimer;

    ConfigureFunction m_configure;
    bool m_window = false; // the window exists
    std::string m_title;
    bool m_inactive = false;
    bool m_quit = false;
    bool m_closePending = false; // a close was asked for and waits for the loop
    bool m_closed = false;       // the close has been handled
    bool m_ended = false;        // the loop is over
    SceneFunction m_scene = nullptr;
    IdleFunction m_idle = nullptr;
    bool m_enterPending = true;
    std::vector<SceneFunction> m_stack; // bottom first
};

namespace vlt {
extern CGameFrame* mFrame;
} // namespace vlt
