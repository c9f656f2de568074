// Running a piece of a test as a player meets it. The superuser may write any file whatever its mode, so a
// test of what the game does with a file that the player may not write runs that part in a child process
// that has given up the superuser's identity for an unprivileged user's. Under any other user the child
// keeps the test's own user, who is then the player.
#pragma once

#include <cerrno>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/error_log.h"

namespace testing_support {

// The user and group the child takes when the test runs as the superuser.
inline constexpr uid_t PLAYER_UID = 65534;
inline constexpr gid_t PLAYER_GID = 65534;

// What the child did: its exit code (0 when f returned; 125 when it could not take the player's identity;
// 128 and the signal when one ended it) and every line it gave the error log.
struct PlayerRun {
    int exitCode = -1;
    std::vector<std::string> log;
};

// Makes a file or folder the player's own (under the superuser; it is the test's user's already otherwise).
inline void GiveToPlayer(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        (void)::lchown(path.c_str(), PLAYER_UID, PLAYER_GID);
    }
}

// Runs f in a child process as the player, in the folder given (which the player must be able to enter).
inline PlayerRun RunAsPlayer(const std::filesystem::path& folder, const std::function<void()>& f) {
    PlayerRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const int out = pipeFds[1];
        CErrorLog::SetEcho(false);
        CErrorLog::SetListener([out](const std::string& line) {
            // Each line ends in a NUL, which no log line holds.
            (void)::write(out, line.c_str(), line.size() + 1);
        });
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(PLAYER_GID) != 0 ||
                                 ::setuid(PLAYER_UID) != 0 || ::geteuid() == 0)) {
            ::_exit(125);
        }
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(125);
        }
        f();
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    if (child < 0) {
        ::close(pipeFds[0]);
        return run;
    }
    std::string said;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
        if (n > 0) {
            said.append(chunk, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    for (size_t start = 0, end; (end = said.find('\0', start)) != std::string::npos; start = end + 1) {
        run.log.push_back(said.substr(start, end - start));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) == child) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return run;
}

} // namespace testing_support
