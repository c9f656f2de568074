/*
 * Runs CGameFrame on a headless backend and checks the order of scene messages, presents, error
 * boxes and log lines. Harness resets the shared gScript, installs the backend and builds the
 * frame. ConfigureScripted then makes SceneA the first scene, and Scripted notes each scene
 * message and applies the case's rules by calling back through vlt::mFrame. Since gScript, the
 * backend and the published pointers are global, one Harness must be gone before the next is made.
 * Other tests cover sound held while inactive, display switching and a second copy in a forked
 * process.
 */
#include "runtime/game_frame.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_log.h"
#include "platform/headless/headless_backend.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "tests/support/riff_builder.h"
#include "tests/support/work_dir.h"

namespace {

using platform::WindowEventKind;

// Scripted scenes: three plain scene functions that write what they are told into a trace and act on the
// rules of the running case ("on the n-th message m to scene s, do this").
enum class Act { Jump, Push, Pop, Quit, Post };
struct Action {
    Act act;
    char target = 0;                                // the scene to jump to or push
    WindowEventKind event = WindowEventKind::Close; // the event the window system delivers next (Post)
};
Action Jump(char s) {
    return {Act::Jump, s};
}
Action Push(char s) {
    return {Act::Push, s};
}
Action Pop() {
    return {Act::Pop};
}
Action Quit() {
    return {Act::Quit};
}
Action Post(WindowEventKind e) {
    return {Act::Post, 0, e};
}

struct Rule {
    char scene;
    int message;
    // Counted from 1, separately for each pair of scene and message.
    int nth;
    Action action;
};

struct Script {
    std::vector<Rule> rules;
    std::map<std::pair<char, int>, int> seen;
    std::string trace;
    platform::HeadlessBackend* backend = nullptr;
    // Read when ConfigureScripted runs, which is during start-up, so a case can still set it after
    // its Harness has been built.
    bool quitInConfigure = false;

    void Note(const std::string& token) {
        if (!trace.empty()) {
            trace += ' ';
        }
        trace += token;
    }
} gScript;

const char* MessageName(int message) {
    // Indexed by the message value, so the order here has to follow the SCENE_ constants, with the
    // frame message at 0.
    static const char* const names[] = {"frame", "enter", "leave", "resume", "suspend"};
    return message >= 0 && message < 5 ? names[message] : "?";
}

int Scripted(char scene, int message);
// A scene is a bare function pointer and carries no data, so each letter needs a function of its
// own to tell Scripted who was called.
int SceneA(int m) {
    return Scripted('A', m);
}
int SceneB(int m) {
    return Scripted('B', m);
}
int SceneC(int m) {
    return Scripted('C', m);
}
SceneFunction SceneNamed(char s) {
    return s == 'A' ? SceneA : s == 'B' ? SceneB : SceneC;
}

int Scripted(char scene, int message) {
    // Noted before the rules run, because an action can send further messages from inside this
    // call: a pop in B.frame must read "B.frame B.leave A.resume".
    gScript.Note(std::string(1, scene) + "." + MessageName(message));
    // The count is kept in a local, so nested calls made by an action cannot change which rules
    // match here.
    const int n = ++gScript.seen[{scene, message}];
    for (const Rule& r : gScript.rules) {
        if (r.scene != scene || r.message != message || r.nth != n) {
            continue;
        }
        switch (r.action.act) {
        case Act::Jump:
            vlt::mFrame->JumpScene(SceneNamed(r.action.target));
            break;
        case Act::Push:
            vlt::mFrame->PushScene(SceneNamed(r.action.target));
            break;
        case Act::Pop:
            vlt::mFrame->PopScene();
            break;
        case Act::Quit:
            vlt::mFrame->Quit();
            break;
        case Act::Post:
            // The event is only queued. The frame picks it up after this scene message has
            // returned, unlike the other actions, which call the frame directly.
            gScript.backend->PushEvent(r.action.event);
            break;
        }
    }
    return 0;
}

// Each pass of the loop starts with the idle function: "|" in the trace.
void MarkPass() {
    gScript.Note("|");
}

void ConfigureScripted() {
    m_lpFPSTimer->SetFPS(60);
    vlt::mFrame->SetTitle("Tessera Rush");
    vlt::mFrame->SetIdleFunction(MarkPass);
    // A jump made during configuration only chooses the first scene; SceneA gets its enter message
    // in the first pass.
    vlt::mFrame->JumpScene(SceneA);
    if (gScript.quitInConfigure) {
        // Comes after the jump on purpose: even with a first scene chosen, a quit here must leave
        // the trace empty.
        vlt::mFrame->Quit();
    }
}

// A headless backend, installed for the lifetime of one frame.
struct Harness {
    explicit Harness(std::vector<Rule> rules) {
        // Clears the trace, the counters and the flags of the previous case. It has to come before
        // the rules and the backend pointer are filled in.
        gScript = Script{};
        gScript.rules = std::move(rules);
        gScript.backend = &backend;
        // The backend is in place before the frame is constructed, and the destructor removes it
        // only after the frame is gone.
        platform::SetBackend(&backend);
        CErrorLog::SetEcho(false);
        CErrorLog::SetListener([this](const std::string& m) { log.push_back(m); });
        frame = std::make_unique<CGameFrame>(ConfigureScripted);
    }
    ~Harness() {
        // Destroyed by hand while the backend and the listener are still installed. Left to the
        // member destructors, the frame would go only after both had been removed.
        frame.reset();
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(true);
        platform::SetBackend(nullptr);
    }
    platform::HeadlessBackend backend;
    std::vector<std::string> log;
    std::unique_ptr<CGameFrame> frame;
};

// What a case does between passes.
struct Step {
    // Event puts a window event in the backend's queue for the next pass, while Deliver calls
    // OnWindowEvent at once. Advance takes milliseconds.
    enum Kind { Passes, Event, Deliver, Advance, ReadTimer } kind;
    int value = 0;
    WindowEventKind event = WindowEventKind::Close;
};
Step Passes(int n) {
    return {Step::Passes, n};
}
Step Queue(WindowEventKind e) {
    return {Step::Event, 0, e};
}
Step Deliver(WindowEventKind e) {
    return {Step::Deliver, 0, e};
} // handed to the frame directly
Step AdvanceMs(int ms) {
    return {Step::Advance, ms};
}
Step ReadTimer() {
    return {Step::ReadTimer};
}

// The test notes these names before the event is handled, so whatever the event causes follows its
// name in the trace.
const char* EventName(WindowEventKind e) {
    switch (e) {
    case WindowEventKind::Close:
        return "<close>";
    case WindowEventKind::Activate:
        return "<activate>";
    case WindowEventKind::Deactivate:
        return "<deactivate>";
    case WindowEventKind::Maximize:
        return "<maximize>";
    case WindowEventKind::SwitchDisplay:
        return "<switch>";
    }
    return "?";
}

struct SceneCase {
    const char* name;
    std::vector<Rule> rules;
    std::vector<Step> steps;
    const char* trace;
    // Counts every present of the case, including the pause screen: the deactivation case has two
    // frames, one pause screen and two more frames, which makes 5.
    int presents;
};

TEST(GameFrameTest, SceneStackFollowsTheScriptAndClosesOnce) {
    using enum WindowEventKind;
    // A pass takes its window events before the idle function, so a closing pass adds no "|". Quit
    // does not leave the scenes on the spot: they are left at the start of the next pass, which is
    // why the quit cases run one pass more than they have frames.
    const SceneCase cases[] = {
        {"jump during enter: the new scene is entered and framed in the same pass",
         {{'A', SCENE_ENTER, 1, Jump('B')}},
         {Passes(2), Queue(Close), Passes(1)},
         "| A.enter A.leave B.enter B.frame | B.frame <close> B.leave",
         2},
        {"jump during frame: the new scene is entered next pass",
         {{'A', SCENE_FRAME, 1, Jump('B')}},
         {Passes(2), Queue(Close), Passes(1)},
         "| A.enter A.frame A.leave | B.enter B.frame <close> B.leave",
         2},
        {"push during frame, then pop: suspend at once, resume inside the pop, never a second enter",
         {{'A', SCENE_FRAME, 1, Push('B')}, {'B', SCENE_FRAME, 2, Pop()}},
         {Passes(4), Queue(Close), Passes(1)},
         "| A.enter A.frame A.suspend | B.enter B.frame | B.frame B.leave A.resume | A.frame <close> A.leave",
         4},
        {"quit during frame: no wait, no present; every scene left once, the bottom last",
         {{'A', SCENE_ENTER, 1, Push('B')}, {'B', SCENE_ENTER, 1, Push('C')}, {'C', SCENE_FRAME, 2, Quit()}},
         {Passes(3)},
         "| A.enter A.suspend B.enter B.suspend C.enter C.frame | C.frame C.leave B.leave A.leave",
         1},
        {"quit during enter: no frame message and nothing presented",
         {{'A', SCENE_ENTER, 1, Quit()}},
         {Passes(2)},
         "| A.enter A.leave",
         0},
        {"pop of an empty stack: one leave, then the program closes without leaving it again",
         {{'A', SCENE_FRAME, 2, Pop()}},
         {Passes(3), Queue(Close), Passes(1)},
         "| A.enter A.frame | A.frame A.leave <close>",
         1},
        {"quit and a window close together: handled once",
         {{'A', SCENE_ENTER, 1, Push('B')}, {'B', SCENE_FRAME, 1, Quit()}},
         {Passes(1), Queue(Close), Queue(Close), Passes(1)},
         "| A.enter A.suspend B.enter B.frame <close> <close> B.leave A.leave",
         0},
        {"a second close delivered straight after the first does nothing",
         {{'A', SCENE_ENTER, 1, Push('B')}},
         {Passes(1), Deliver(Close), Deliver(Close), Passes(1)},
         "| A.enter A.suspend B.enter B.frame <close> B.leave A.leave <close>",
         1},
        {"a scene pushed during a frame and closed before its enter is not left",
         {{'A', SCENE_FRAME, 1, Push('B')}},
         {Passes(1), Queue(Close), Passes(1)},
         "| A.enter A.frame A.suspend <close> A.leave",
         1},
        // Frames are 16,666 us; the pacer starts afresh after the five paused seconds, so only the
        // second frame after the reactivation waits: 2 + 1 frames = 49 ms on the timer.
        {"deactivation pauses timers and blocks frames until reactivation",
         {},
         {Passes(2), ReadTimer(), Queue(Deactivate), Passes(1), AdvanceMs(5000), Passes(1), ReadTimer(),
          Queue(Activate), Passes(2), ReadTimer(), Queue(Close), Passes(1)},
         "| A.enter A.frame | A.frame t=33 <deactivate> wait wait t=33 <activate> | A.frame | A.frame t=49 "
         "<close> A.leave",
         5},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.rules);
        // Called whenever the frame blocks for an event. It shows that an inactive pass waits and
        // runs neither the idle function nor a scene.
        h.backend.onIdleWait = [] { gScript.Note("wait"); };
        ASSERT_EQ(h.frame->Initialize(), CGameFrame::StartResult::Running);
        // Started after Initialize and before the first pass, so it measures frames alone: two
        // waits of 16,666 us read as 33 ms, and three, 49,998 us, as 49.
        CTimer fade; // a fade that the deactivation must hold
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::Passes:
                h.frame->RunFrames(s.value);
                break;
            case Step::Event:
                gScript.Note(EventName(s.event));
                h.backend.PushEvent(s.event);
                break;
            case Step::Deliver:
                gScript.Note(EventName(s.event));
                h.frame->OnWindowEvent({s.event});
                break;
            case Step::Advance:
                h.backend.Advance(static_cast<uint64_t>(s.value) * 1000);
                break;
            case Step::ReadTimer:
                gScript.Note("t=" + std::to_string(fade.Get()));
                break;
            }
        }
        EXPECT_TRUE(h.frame->HasEnded());
        // After the close nothing runs: no idle function, no scene, no present.
        const uint64_t presents = h.backend.presentCount;
        // Further passes must be refused after the end. The present count was copied before these
        // calls, so a late present would show up as a difference below.
        EXPECT_EQ(h.frame->StepFrame(), CGameFrame::PassResult::Ended);
        EXPECT_EQ(h.frame->RunFrames(3), 0);
        EXPECT_EQ(gScript.trace, c.trace);
        EXPECT_EQ(presents, static_cast<uint64_t>(c.presents));
        EXPECT_EQ(h.backend.presentCount, presents);
        EXPECT_EQ(h.frame->GetCurrentScene(), nullptr);
        EXPECT_EQ(h.frame->GetStackDepth(), 0u);
        // The close itself shuts the window, the keyboard and the display. The frame object still
        // exists here, so its destructor cannot be what did it.
        EXPECT_FALSE(h.backend.HasWindow());
        EXPECT_FALSE(m_lpKeyInput->IsOpen());
        EXPECT_FALSE(m_lpDraw->IsInitialized());
    }
}

TEST(GameFrameTest, DeactivationShowsThePauseMessageAtOnce) {
    Harness h({});
    ASSERT_EQ(h.frame->Initialize(), CGameFrame::StartResult::Running);
    h.frame->RunFrames(1);
    // Fills the back surface with a non-zero colour first; otherwise a missing clear would go
    // unnoticed.
    m_lpDraw->GetSecondary()->ColorFill(nullptr, 9);
    // Delivered directly and without another pass, so the second present can only come from the
    // event handler.
    h.frame->OnWindowEvent({WindowEventKind::Deactivate});
    EXPECT_TRUE(h.frame->IsInactive());
    EXPECT_EQ(h.backend.presentCount, 2u);
    for (uint8_t p : h.backend.presentedPixels) {
        ASSERT_EQ(p, 0) << "the pause screen is drawn on a cleared back surface";
    }
    // An activation while active changes nothing; the one after the deactivation clears the flag.
    h.frame->OnWindowEvent({WindowEventKind::Activate});
    EXPECT_FALSE(h.frame->IsInactive());
}

// With MUSIC set to WAVE, no scene refills the stream while the window is inactive: the mix must not play
// the four seconds the buffer holds over and over, and the music goes on where it was at activation.
class GameFrameDirTest : public testing_support::WorkDirTest {};

// The second copy of the program, in a process of its own: it waits for the go, then runs as the program
// would and tells through its exit code what it saw (0 only for a quiet end without a window).
[[noreturn]] void RunSecondCopy(const std::string& lockFile, int go) {
    char c = 0;
    // Blocks until the first copy writes its byte. If that process closes the pipe or dies first,
    // read returns 0 and this one ends instead of hanging.
    if (read(go, &c, 1) != 1) {
        _exit(90);
    }
    int code = 92;
    {
        platform::HeadlessBackend backend;
        backend.instanceLockFile = lockFile;
        platform::SetBackend(&backend);
        CErrorLog::SetEcho(false);
        int ran = 0;
        {
            // The unary plus turns the lambda into a plain function pointer. The inner block
            // destroys the frame while its backend is still installed.
            CGameFrame frame(+[] { vlt::mFrame->SetTitle("Tessera Rush"); });
            ran = frame.Run();
        }
        code = ran != 0 ? 91 : backend.presentCount != 0 || !backend.boxes.empty() ? 93 : 0;
        platform::SetBackend(nullptr);
    }
    // Leaves without running exit handlers or static destructors, which the fork copied from the
    // test process, and without going on with the other tests.
    _exit(code);
}

// Waits up to ten seconds for the process to end; its wait status, or -1 when it had to be killed.
int WaitForProcess(pid_t pid) {
    int status = 0;
    // Polls every 10 ms so that a stuck process cannot hang the test run.
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    // Collects the killed process so that no zombie stays behind. The -1 returned next does not
    // pass WIFEXITED, so the caller's assertion fails.
    waitpid(pid, &status, 0);
    return -1;
}

TEST_F(GameFrameDirTest, ASecondCopyBringsTheFirstToTheFrontAndEndsWithZero) {
    const std::string lockFile = (Dir() / "tessera-rush").string();
    WriteFile(lockFile, {0x7F, 'E', 'L', 'F'});
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t second = fork(); // before the first copy has any thread
    ASSERT_GE(second, 0);
    if (second == 0) {
        // The child drops its own copy of the write end; while it held one, read could never see
        // the end of the pipe.
        close(go[1]);
        RunSecondCopy(lockFile, go[0]);
    }
    close(go[0]);

    Harness h({});
    h.backend.instanceLockFile = lockFile;
    ASSERT_EQ(h.frame->Initialize(), CGameFrame::StartResult::Running);
    // Minimizing makes the frame inactive in the next pass, so the request from the second copy
    // finds the first one waiting.
    h.backend.Minimize();
    h.frame->RunFrames(1);
    ASSERT_TRUE(h.frame->IsInactive());

    // Only now may the second copy start: the first has its window and has already gone inactive,
    // so the order does not depend on scheduling.
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    const int status = WaitForProcess(second);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second copy ends quietly with 0";

    // The request can arrive a little after the second process has ended, so it is polled for up
    // to five seconds.
    for (int i = 0; i < 500 && h.backend.PendingSummons() == 0; ++i) {
        usleep(10000);
    }
    EXPECT_EQ(h.backend.PendingSummons(), 1) << "one request from the second copy";
    // The waiting first copy takes the request: restored (so activated) and raised.
    h.frame->RunFrames(1);
    EXPECT_FALSE(h.frame->IsInactive());
    EXPECT_FALSE(h.backend.minimized());
    EXPECT_EQ(h.backend.raiseCount, 1);
}

TEST_F(GameFrameDirTest, TheWaveStreamIsHeldWhileTheWindowIsInactive) {
    std::filesystem::create_directory("wave");
    // The value of a sample tells its position, so a skip or a repeat in the music shows directly
    // as a wrong number.
    std::vector<int16_t> ramp; // 16-bit mono at 1,000 Hz: sample k is k + 1, ten seconds of it
    for (int k = 0; k < 10000; ++k) {
        ramp.push_back(static_cast<int16_t>(k + 1));
    }
    WriteFile("wave/01.wav", testsupport::PcmWave(1, 1000, 16, testsupport::Pcm16(ramp)));
    // The settings are global and outlive the test, so the old value is put back at the end.
    const uint32_t savedSettings = vlt::mSystemData.mSettings;
    vlt::mSystemData.mSettings = CFG_MUSIC.Set(SETTINGS_DEFAULT, 2);

    Harness h({});
    ASSERT_EQ(h.frame->Initialize(), CGameFrame::StartResult::Running);
    {
        // Lives in a block of its own so that it is destroyed before the Harness takes down the
        // frame and the backend.
        SoundManager manager;
        vlt::mSoundManager = &manager;
        manager.LoadMusic(0);
        manager.PlayMusic();
        const auto before = h.backend.RenderAudio(platform::kMixRate / 2);
        // The output is interleaved stereo, so size() - 2 is the left sample of the last frame.
        // The tolerance of 2 allows for converting 1,000 Hz to the mix rate.
        ASSERT_NEAR(before[before.size() - 2], 500, 2) << "half a second into the ramp";

        h.frame->OnWindowEvent({WindowEventKind::Deactivate});
        // Ten seconds are more than the stream buffer holds, so a buffer that kept looping would
        // be heard here.
        const auto inactive = h.backend.RenderAudio(10 * platform::kMixRate);
        EXPECT_EQ(std::count(inactive.begin(), inactive.end(), 0), static_cast<ptrdiff_t>(inactive.size()))
            << "ten seconds inactive are silent";

        h.frame->OnWindowEvent({WindowEventKind::Activate});
        EXPECT_FALSE(h.frame->IsInactive());
        const auto after = h.backend.RenderAudio(4);
        EXPECT_NEAR(after[0], before[before.size() - 2], 2) << "the music goes on where it was held";
        manager.StopMusic();
        // Cleared before the manager goes out of scope, so the global pointer does not dangle.
        vlt::mSoundManager = nullptr;
    }
    vlt::mSystemData.mSettings = savedSettings;
}

// The effects that sound when the window goes inactive are held and go on where they were at activation.
TEST(GameFrameTest, EffectsAreHeldWhileTheWindowIsInactive) {
    Harness h({});
    ASSERT_EQ(h.frame->Initialize(), CGameFrame::StartResult::Running);
    ASSERT_TRUE(h.backend.audioOpen());
    std::vector<int16_t> ramp; // at the device rate: sample k is k + 1
    for (int k = 0; k < 20000; ++k) {
        ramp.push_back(static_cast<int16_t>(k + 1));
    }
    const auto wave = testsupport::PcmWave(1, platform::kMixRate, 16, testsupport::Pcm16(ramp));
    // LoadWaveFile is given a unique_ptr, so the bytes are copied into a heap block of their own.
    auto Image = [&wave] {
        auto image = std::make_unique<uint8_t[]>(wave.size());
        std::copy(wave.begin(), wave.end(), image.get());
        return image;
    };
    // Declared after the Harness and therefore destroyed before it, while the frame and the
    // backend still exist.
    CSound held;
    ASSERT_TRUE(held.LoadWaveFile(Image(), wave.size()));
    held.Play();
    const auto before = h.backend.RenderAudio(100);
    // Index 198 is the left sample of the 100th stereo frame, and the ramp holds 100 there. No
    // tolerance is needed, since the wave already has the mix rate.
    ASSERT_EQ(before[198], 100);

    h.frame->OnWindowEvent({WindowEventKind::Deactivate});
    const auto inactive = h.backend.RenderAudio(5000);
    EXPECT_EQ(std::count(inactive.begin(), inactive.end(), 0), static_cast<ptrdiff_t>(inactive.size()))
        << "nothing sounds while inactive";
    EXPECT_TRUE(held.IsPlaying()) << "held, not stopped";

    h.frame->OnWindowEvent({WindowEventKind::Activate});
    const auto after = h.backend.RenderAudio(2);
    // The next value of the ramp: the 5,000 frames rendered while inactive used up none of the
    // effect.
    EXPECT_EQ(after[0], 101) << "the effect goes on where it was held";
    EXPECT_TRUE(held.IsPlaying());
}

TEST(GameFrameTest, MaximizingReturnsToFullScreen) {
    Harness h({});
    ASSERT_EQ(h.frame->Initialize(), CGameFrame::StartResult::Running);
    // Puts the backend into a window first, so that the return to full screen can be seen.
    h.backend.SetFullScreen(false);
    h.backend.PushEvent(WindowEventKind::Maximize);
    h.frame->RunFrames(1);
    EXPECT_TRUE(h.backend.fullScreen());
    EXPECT_TRUE(m_lpDraw->IsFullScreen());
}

TEST(GameFrameTest, AltEnterSwitchesBetweenFullScreenAndAWindow) {
    Harness h({});
    ASSERT_EQ(h.frame->Initialize(), CGameFrame::StartResult::Running);
    ASSERT_TRUE(h.backend.fullScreen());
    struct Step {
        WindowEventKind event;
        bool fullScreen;
    };
    // The Maximize in the middle goes to full screen outside the toggle. The SwitchDisplay after
    // it must still give a window, so switching has to follow the real display state.
    const Step steps[] = {
        {WindowEventKind::SwitchDisplay, false}, {WindowEventKind::SwitchDisplay, true},
        {WindowEventKind::SwitchDisplay, false}, {WindowEventKind::Maximize, true},
        {WindowEventKind::SwitchDisplay, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        h.backend.PushEvent(s.event);
        h.frame->RunFrames(1);
        EXPECT_EQ(h.backend.fullScreen(), s.fullScreen) << "after step " << n;
        EXPECT_EQ(m_lpDraw->IsFullScreen(), s.fullScreen) << "after step " << n;
        ++n;
    }
    // Five steps of one pass each, so every pass that handled a switch also presented its frame.
    EXPECT_EQ(h.backend.presentCount, 5u) << "the game goes on through every switch";
}

// Whole runs through CGameFrame::Run: start-up failures, a second copy and the ways a run ends.
struct RunCase {
    const char* name;
    // May be null. As a plain function pointer it cannot capture anything, so a case reaches the
    // script through gScript.
    void (*setUp)(platform::HeadlessBackend&);
    std::vector<Rule> rules;
    bool activateOnWait; // the window system reactivates the program while it waits
    int exitCode;
    // Compared as a whole: the number of boxes, their order and their texts must match, and an
    // empty list means that no box may appear.
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<std::string> log; // these lines, in this order, within the log
    const char* trace;
};

TEST(GameFrameTest, RunReportsStartUpFailuresAndEndsCleanly) {
    using enum WindowEventKind;
    // A failed display or keyboard shows this box second, after the one that names the device; a
    // failed window shows only its own box.
    const std::pair<std::string, std::string> setupBox{
        "問題発生", "DirectX3以降が正常にセットアップされていないのでは？"};
    const RunCase cases[] = {
        {"no window",
         [](platform::HeadlessBackend& b) { b.failWindow = true; },
         {},
         false,
         1,
         {{"CreateWindowに失敗", "再起動すればなおるかも？"}},
         {"CGameWindowでCreateWindowに失敗。", "CGameFrame::CreateWindowに失敗"},
         ""},
        {"no display",
         [](platform::HeadlessBackend& b) { b.failDisplay = true; },
         {},
         false,
         1,
         {{"DirectDrawの初期化エラー", "CDirectDraw::Initialize 画面を開けない"}, setupBox},
         {"CDirectDraw::Initialize 画面を開けない"},
         ""},
        {"no keyboard",
         [](platform::HeadlessBackend& b) { b.failKeyboard = true; },
         {},
         false,
         1,
         {{"DirectInputの初期化エラー", "DirectInput::Initialize キーボードを開けない"}, setupBox},
         {"DirectInput::Initialize キーボードを開けない"},
         ""},
        {"a second copy ends quietly",
         [](platform::HeadlessBackend& b) { b.instanceTaken = true; },
         {},
         false,
         0,
         {},
         {},
         ""},
        {"a second copy that gives up on a first one that does not answer did not start",
         [](platform::HeadlessBackend& b) {
             b.instanceTaken = true;
             b.instanceHolderSilent = true;
         },
         {},
         false,
         1,
         {},
         {},
         ""},
        {"quit during configuration ends before any scene",
         [](platform::HeadlessBackend&) { gScript.quitInConfigure = true; },
         {},
         false,
         0,
         {},
         {},
         ""},
        {"no sound and no joystick: the game runs anyway",
         [](platform::HeadlessBackend& b) {
             // Neither failure may stop the start: the scene runs, no box is shown and the exit
             // code stays 0.
             b.failAudio = true;
             b.failJoystick = true;
         },
         {{'A', SCENE_FRAME, 1, Quit()}},
         false,
         0,
         {},
         {},
         "| A.enter A.frame A.leave"},
        {"the close box ends the run",
         nullptr,
         {{'A', SCENE_FRAME, 2, Post(Close)}},
         false,
         0,
         {},
         {},
         "| A.enter A.frame | A.frame A.leave"},
        {"reactivated from the wait",
         nullptr,
         {{'A', SCENE_FRAME, 1, Post(Deactivate)}, {'A', SCENE_FRAME, 2, Quit()}},
         true,
         0,
         {},
         {},
         "| A.enter A.frame wait | A.frame A.leave"},
        {"inactive with nothing more to come: closes instead of waiting for ever",
         nullptr,
         {{'A', SCENE_FRAME, 1, Post(Deactivate)}},
         false,
         0,
         {},
         {},
         "| A.enter A.frame wait A.leave"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.rules);
        if (c.setUp) {
            c.setUp(h.backend);
        }
        const bool activate = c.activateOnWait;
        // Stands in for the window system during a wait. With activate set, the queued event wakes
        // the frame and A gets a second frame; otherwise the wait ends with nothing queued and Run
        // closes, leaving A.
        h.backend.onIdleWait = [&h, activate] {
            gScript.Note("wait");
            if (activate) {
                h.backend.PushEvent(WindowEventKind::Activate);
            }
        };
        EXPECT_EQ(h.frame->Run(), c.exitCode);
        EXPECT_EQ(gScript.trace, c.trace);
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const auto& b : h.backend.boxes) {
            boxes.emplace_back(b.caption, b.text);
        }
        EXPECT_EQ(boxes, c.boxes);
        if (!c.boxes.empty()) {
            EXPECT_TRUE(h.backend.cursorVisible()) << "an error box shows the mouse cursor";
        }
        // Looks for the expected lines in order and skips others in between. The index moves on
        // only at the next expected line, so a swapped pair leaves it short, and an empty list
        // passes.
        size_t at = 0;
        for (const std::string& line : h.log) {
            if (at < c.log.size() && line == c.log[at]) {
                ++at;
            }
        }
        EXPECT_EQ(at, c.log.size()) << "log lines missing or out of order";
        // Destroys the frame ahead of the Harness, so that the backend can still be asked about
        // the window.
        h.frame.reset();
        EXPECT_FALSE(h.backend.HasWindow()) << "the window outlived the frame";
    }
}

TEST(GameFrameTest, PublishesItsDevicesForItsLifetime) {
    {
        Harness h({});
        EXPECT_EQ(vlt::mFrame, h.frame.get());
        EXPECT_EQ(m_lpDraw, &h.frame->GetDraw());
        EXPECT_EQ(m_lpFPSTimer, &h.frame->GetFPSTimer());
        EXPECT_NE(m_lpKeyInput, nullptr);
        EXPECT_NE(m_lpJoyStick, nullptr);
    }
    // The inner block has destroyed the frame, and the globals must be null again so that nothing
    // reaches its devices through them.
    EXPECT_EQ(vlt::mFrame, nullptr);
    EXPECT_EQ(m_lpDraw, nullptr);
    EXPECT_EQ(m_lpFPSTimer, nullptr);
    EXPECT_EQ(m_lpKeyInput, nullptr);
    EXPECT_EQ(m_lpJoyStick, nullptr);
}

} // namespace
