// Time: the millisecond clock, stopwatches that stop while the application is inactive, and the pacer.
#pragma once

#include <cstdint>

// Milliseconds on the backend's monotonic clock (wrapping at 2^32, as the game expects).
uint32_t timeGetTime();

// A millisecond stopwatch. Every live timer is paused by PauseAll and resumed by RestartAll.
class CTimer {
public:
    CTimer();
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // Starts again from 0 (keeps a pause in force).
    void Reset();
    // Milliseconds counted since the last Reset, without the time spent paused.
    uint32_t Get() const;
    void Pause();
    void Restart();
    bool IsPaused() const { return m_paused; }

    static void PauseAll();
    static void RestartAll();

private:
    uint64_t NowMicros() const;
    uint64_t m_start = 0;    // clock reading at Reset, moved on by the pauses
    uint64_t m_pausedAt = 0; // clock reading when paused
    bool m_paused = false;
    bool m_pausedByAll = false; // paused by PauseAll (and so resumed by RestartAll)
    CTimer* m_prev = nullptr;
    CTimer* m_next = nullptr;
};

// The frame pacer: WaitFrame waits out the rest of the frame; the rates are measured over the last second.
class CFPSTimer {
public:
    void SetFPS(int fps);
    int GetFPSSetting() const { return m_fps; }
    // Waits until the next frame time. A pacer that falls behind by more than a few frames catches up at once
    // instead of running frames back to back.
    void WaitFrame();
    // The measured frame rate in tenths of a frame per second (600 = 60.0) and the share of the frame time
    // spent waiting, in tenths of a percent.
    int GetFPS() const { return m_measuredFps; }
    int GetIdlePercent() const { return m_idlePercent; }
    // Frames paced so far.
    uint64_t FrameCount() const { return m_frames; }

private:
    int m_fps = 60;
    uint64_t m_next = 0; // microseconds of the next frame's start
    bool m_started = false;
    uint64_t m_frames = 0;
    uint64_t m_windowStart = 0;
    uint64_t m_windowFrames = 0;
    uint64_t m_windowIdle = 0;
    int m_measuredFps = 0;
    int m_idlePercent = 0;
};

// The frame pacer the frame publishes.
extern CFPSTimer* m_lpFPSTimer;

// The kit raised the system timer resolution for the frame's lifetime; nothing to do on this platform.
struct CTimeResolution {
    static void BeginPeriod() {}
    static void EndPeriod() {}
};
