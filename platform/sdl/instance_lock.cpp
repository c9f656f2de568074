/*
 * Locks the file the process is running from, found through /proc/self/exe, and keeps its
 * descriptor open to keep the lock. Copies started from different files therefore do not exclude
 * each other.
 */
#include "platform/sdl/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/error_log.h"

namespace platform::sdl {

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) {
        close(m_fd); // closing the descriptor releases the lock
    }
}

bool InstanceLock::Acquire() {
    if (m_fd >= 0) {
        return true;
    }
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        CErrorLog::OutF("二重起動の確認ができない: /proc/self/exe (%s)", ec.message().c_str());
        return true;
    }
    // Close-on-exec keeps the descriptor, and the lock with it, from passing to a program this one
    // executes.
    const int fd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        CErrorLog::OutF("二重起動の確認ができない: %s (%s)", program.c_str(), std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            return false;
        }
        CErrorLog::OutF("二重起動の確認ができない: %s (%s)", program.c_str(), std::strerror(error));
        return true;
    }
    m_fd = fd;
    return true;
}

} // namespace platform::sdl
