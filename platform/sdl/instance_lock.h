// The single-instance lock: an advisory lock on the program file itself, held while the object lives. It
// needs no file in a shared folder, so no other user can take it in advance or hijack it.
#pragma once

namespace platform::sdl {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock (again, when it already did); false when another holder has it.
    // When the program file cannot be opened or locked for another reason the lock is not enforced: the
    // reason goes to the log and the answer is true.
    bool Acquire();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform::sdl
