/*
 * Measures time on the backend's microsecond clock, taken as 0 while there is no backend. Timers
 * stay linked in one global list while they live, so they can be paused and resumed together. The
 * frame timer sleeps until each frame's deadline and updates its figures about once a second.
 */
#include "platform/timer.h"

#include "platform/backend.h"

CFPSTimer* m_lpFPSTimer = nullptr;

namespace {
uint64_t Now() {
    platform::Backend* b = platform::GetBackend();
    return b ? b->NowMicros() : 0;
}
CTimer* gTimers = nullptr;
} // namespace

uint32_t timeGetTime() {
    return static_cast<uint32_t>(Now() / 1000);
}

CTimer::CTimer() : m_start(Now()) {
    m_next = gTimers;
    if (gTimers) {
        gTimers->m_prev = this;
    }
    gTimers = this;
}

CTimer::~CTimer() {
    if (m_prev) {
        m_prev->m_next = m_next;
    } else {
        gTimers = m_next;
    }
    if (m_next) {
        m_next->m_prev = m_prev;
    }
}

uint64_t CTimer::NowMicros() const {
    return Now();
}

void CTimer::Reset() {
    m_start = NowMicros();
    // Both ends move together, so a paused timer reads 0 until it is restarted.
    if (m_paused) {
        m_pausedAt = m_start;
    }
}

uint32_t CTimer::Get() const {
    const uint64_t end = m_paused ? m_pausedAt : NowMicros();
    return static_cast<uint32_t>((end - m_start) / 1000);
}

void CTimer::Pause() {
    if (!m_paused) {
        m_paused = true;
        m_pausedAt = NowMicros();
    }
}

void CTimer::Restart() {
    if (m_paused) {
        // Shifts the start by the pause's length: started at 1000000, paused at 3000000 and
        // resumed at 8000000, it now starts at 6000000 and still reads 2000 ms.
        m_start += NowMicros() - m_pausedAt;
        m_paused = false;
        m_pausedByAll = false;
    }
}

void CTimer::PauseAll() {
    for (CTimer* t = gTimers; t; t = t->m_next) {
        if (!t->m_paused) {
            t->Pause();
            // Marks just the timers stopped here, so RestartAll leaves those paused earlier alone.
            t->m_pausedByAll = true;
        }
    }
}

void CTimer::RestartAll() {
    for (CTimer* t = gTimers; t; t = t->m_next) {
        if (t->m_pausedByAll) {
            t->Restart();
        }
    }
}

void CFPSTimer::SetFPS(int fps) {
    m_fps = fps > 0 ? fps : 60;
}

void CFPSTimer::WaitFrame() {
    platform::Backend* b = platform::GetBackend();
    if (!b) {
        return;
    }
    const uint64_t period = 1000000 / static_cast<uint64_t>(m_fps);
    uint64_t now = b->NowMicros();
    if (!m_started) {
        m_started = true;
        m_next = now;
        m_windowStart = now;
    }
    // Counted from the last deadline, not from now, so a slightly late frame shortens the next
    // wait and the rate holds.
    m_next += period;
    uint64_t idle = 0;
    if (m_next > now) {
        idle = m_next - now;
        b->SleepMicros(idle);
        now = b->NowMicros();
    } else if (now - m_next > 4 * period) {
        m_next = now; // fell far behind (a stall): start afresh rather than rushing
    }
    ++m_frames;
    ++m_windowFrames;
    m_windowIdle += idle;
    const uint64_t span = now - m_windowStart;
    if (span >= 1000000) {
        // In tenths, rounded: 60 frames in 1010000 microseconds give 594. The idle share is in
        // thousandths and counts the sleep asked for, not the time slept.
        m_measuredFps = static_cast<int>((m_windowFrames * 10000000 + span / 2) / span);
        m_idlePercent = static_cast<int>(m_windowIdle * 1000 / span);
        m_windowStart = now;
        m_windowFrames = 0;
        m_windowIdle = 0;
    }
}
