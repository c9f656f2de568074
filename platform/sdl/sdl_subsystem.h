// One reference to SDL subsystems: initialised on construction, released on destruction. SDL counts the
// references, so several owners of the same subsystem may live side by side.
#pragma once

#include <SDL.h>

namespace platform::sdl {

class SdlSubsystem {
public:
    SdlSubsystem() = default;
    explicit SdlSubsystem(Uint32 flags) : m_flags(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SdlSubsystem() { Release(); }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    SdlSubsystem(SdlSubsystem&& other) noexcept : m_flags(other.m_flags) { other.m_flags = 0; }
    SdlSubsystem& operator=(SdlSubsystem&& other) noexcept {
        if (this != &other) {
            Release();
            m_flags = other.m_flags;
            other.m_flags = 0;
        }
        return *this;
    }

    explicit operator bool() const { return m_flags != 0; }

    void Release() {
        if (m_flags) {
            SDL_QuitSubSystem(m_flags);
            m_flags = 0;
        }
    }

private:
    Uint32 m_flags = 0;
};

} // namespace platform::sdl
