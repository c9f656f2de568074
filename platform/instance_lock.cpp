#include "platform/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/error_log.h"

namespace platform {

namespace {

constexpr char kSummon[] = "raise\n";
constexpr size_t kSummonLength = sizeof kSummon - 1;
constexpr char kAnswer[] = "ok\n";
constexpr size_t kAnswerLength = sizeof kAnswer - 1;
constexpr int kReadTimeoutMillis = 1000;
constexpr int kAnswerTimeoutMillis = 2000;
// A starting copy binds its name and listens straight after: a name that refuses connections for this long
// is held by something else.
constexpr int kRefusedTries = 50;
constexpr int kRefusedWaitMillis = 10;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

struct Address {
    sockaddr_un addr{};
    socklen_t length = 0;
};

Address AddressFor(const std::filesystem::path& file) {
    const std::string name = InstanceLock::SocketName(file);
    Address a;
    a.addr.sun_family = AF_UNIX;
    a.addr.sun_path[0] = '\0'; // the abstract namespace: no file, gone with the socket
    const size_t n = std::min(name.size(), sizeof a.addr.sun_path - 1);
    std::memcpy(a.addr.sun_path + 1, name.data(), n);
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return a;
}

// Whether the process at the other end of a connected socket runs as this one's user.
bool SameUser(int socket) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred &&
           cred.uid == geteuid();
}

// Reads from a socket until `size` bytes, the end of the stream or `timeoutMillis` without data; true when
// exactly the expected bytes came.
bool ReadExactly(int socket, const char* expected, size_t size, int timeoutMillis) {
    char message[16];
    const size_t limit = std::min(size + 1, sizeof message); // one more, to see a longer message
    size_t got = 0;
    while (got < limit) {
        pollfd p{socket, POLLIN, 0};
        const int ready = poll(&p, 1, timeoutMillis);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        const ssize_t n = recv(socket, message + got, limit - got, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return got == size && std::memcmp(message, expected, size) == 0;
}

// What is found at a name that could not be bound.
enum class Holder {
    Answered,  // a process of this user: it heard the request and answered
    Silent,    // a process of this user that did not answer
    OtherUser, // a process of another user
    Refused,   // nothing listens there (the name may have just been freed)
    Unknown,   // a holder that cannot be told (its queue of connections is full, for instance)
};

// Asks the holder of the name to come forward.
Holder AskHolder(const Address& a) {
    Descriptor s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.Get() < 0) {
        return Holder::Unknown;
    }
    if (connect(s.Get(), reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0) {
        return errno == ECONNREFUSED ? Holder::Refused : Holder::Unknown;
    }
    if (!SameUser(s.Get())) {
        return Holder::OtherUser; // told nothing
    }
    if (send(s.Get(), kSummon, kSummonLength, MSG_NOSIGNAL) != static_cast<ssize_t>(kSummonLength) ||
        shutdown(s.Get(), SHUT_WR) != 0) {
        return Holder::Silent;
    }
    return ReadExactly(s.Get(), kAnswer, kAnswerLength, kAnswerTimeoutMillis) ? Holder::Answered
                                                                              : Holder::Silent;
}

} // namespace

InstanceLock::InstanceLock(std::filesystem::path lockFile) : m_file(std::move(lockFile)) {}

InstanceLock::~InstanceLock() {
    if (m_listener.joinable()) {
        const char wake = 0;
        if (write(m_wake[1], &wake, 1) < 0) {
            // A pipe with room for a byte does not fail; if it did, closing the socket below would not wake
            // the thread, so there is nothing better to do than to wait for it.
        }
        m_listener.join();
    }
    for (int fd : {m_socket, m_wake[0], m_wake[1]}) {
        if (fd >= 0) {
            close(fd); // closing the socket frees its name
        }
    }
}

std::string InstanceLock::SocketName(const std::filesystem::path& lockFile) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(lockFile, ec);
    const std::string key = (ec ? lockFile : canonical).string();
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : key) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "tessera-rush.%u.%016llx", static_cast<unsigned>(geteuid()),
                  static_cast<unsigned long long>(hash));
    return name;
}

std::filesystem::path InstanceLock::ProgramFile() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        CErrorLog::OutF("二重起動の確認ができない: /proc/self/exe (%s)", ec.message().c_str());
        return {};
    }
    return program;
}

bool InstanceLock::Acquire(SummonHandler onSummon) {
    if (m_socket >= 0) {
        return true;
    }
    if (m_file.empty()) {
        return true; // ProgramFile has said why
    }
    m_holderSilent = false;
    const Address a = AddressFor(m_file);
    const std::string name = SocketName(m_file);
    for (int tries = 0;; ++tries) {
        Descriptor s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (s.Get() < 0) {
            CErrorLog::OutF("二重起動の確認ができない (%s)", std::strerror(errno));
            return true;
        }
        if (bind(s.Get(), reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0) {
            if (listen(s.Get(), 4) != 0) {
                CErrorLog::OutF("二重起動の確認ができない (%s)", std::strerror(errno));
                return true;
            }
            m_socket = s.Release();
            StartListening(std::move(onSummon));
            return true;
        }
        if (errno != EADDRINUSE) {
            CErrorLog::OutF("二重起動の確認ができない: %s (%s)", name.c_str(), std::strerror(errno));
            return true;
        }
        switch (AskHolder(a)) {
        case Holder::Answered:
            return false;
        case Holder::Silent:
            CErrorLog::Out("このユーザーが先に起動したコピーが動いているが、呼びかけに応えない"
                           "（止まっているのかもしれない）。このコピーは起動しない");
            m_holderSilent = true;
            return false;
        case Holder::OtherUser:
            CErrorLog::OutF("二重起動の確認ができない: %s を別のユーザーのプロセスが使っている",
                            name.c_str());
            return true;
        case Holder::Refused:
            if (tries + 1 < kRefusedTries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kRefusedWaitMillis));
                continue; // freed (bind again) or still starting to listen
            }
            [[fallthrough]];
        case Holder::Unknown:
            CErrorLog::OutF("二重起動の確認ができない: %s を使っているプロセスが確かめられない",
                            name.c_str());
            return true;
        }
    }
}

void InstanceLock::StartListening(SummonHandler onSummon) {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        CErrorLog::OutF("二重起動したコピーからの呼び出しを受けられない (%s)", std::strerror(errno));
        return;
    }
    Descriptor wakeRead(wake[0]), wakeWrite(wake[1]);
    try {
        m_listener = std::thread(&InstanceLock::Listen, this, m_socket, wake[0], std::move(onSummon));
    } catch (const std::system_error& e) {
        CErrorLog::OutF("二重起動したコピーからの呼び出しを受けられない (%s)", e.what());
        return;
    }
    m_wake[0] = wakeRead.Release();
    m_wake[1] = wakeWrite.Release();
}

void InstanceLock::Listen(int socket, int wake, const SummonHandler& onSummon) {
    for (;;) {
        pollfd fds[2] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return;
        }
        if (!(fds[0].revents & POLLIN)) {
            continue;
        }
        Descriptor client(accept4(socket, nullptr, nullptr, SOCK_CLOEXEC));
        if (client.Get() < 0) {
            continue;
        }
        if (SameUser(client.Get()) && ReadExactly(client.Get(), kSummon, kSummonLength, kReadTimeoutMillis)) {
            if (onSummon) {
                onSummon();
            }
            if (send(client.Get(), kAnswer, kAnswerLength, MSG_NOSIGNAL) < 0) {
                // The copy that asked has given up waiting: nothing to do.
            }
        }
    }
}

} // namespace platform
