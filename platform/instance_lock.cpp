#include "platform/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
constexpr int kReadTimeoutMillis = 1000;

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

// Reads the request from a client within the time limit; true when it is the summons.
bool ReadSummons(int client) {
    char message[kSummonLength + 1];
    size_t got = 0;
    while (got < sizeof message) {
        pollfd p{client, POLLIN, 0};
        const int ready = poll(&p, 1, kReadTimeoutMillis);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        const ssize_t n = recv(client, message + got, sizeof message - got, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return got == kSummonLength && std::memcmp(message, kSummon, kSummonLength) == 0;
}

// Asks the holder of the lock to come forward. Quietly nothing when it cannot be reached (it may not listen
// yet, or the name may belong to another user's process).
void SummonHolder(const std::filesystem::path& file) {
    Descriptor s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.Get() < 0) {
        return;
    }
    const Address a = AddressFor(file);
    if (connect(s.Get(), reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0 || !SameUser(s.Get())) {
        return;
    }
    if (send(s.Get(), kSummon, kSummonLength, MSG_NOSIGNAL) < 0) {
        return;
    }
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
    for (int fd : {m_socket, m_wake[0], m_wake[1], m_fd}) {
        if (fd >= 0) {
            close(fd); // closing the file's descriptor releases the lock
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
    if (m_fd >= 0) {
        return true;
    }
    if (m_file.empty()) {
        return true; // ProgramFile has said why
    }
    const int fd = open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        CErrorLog::OutF("二重起動の確認ができない: %s (%s)", m_file.c_str(), std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            SummonHolder(m_file);
            return false;
        }
        CErrorLog::OutF("二重起動の確認ができない: %s (%s)", m_file.c_str(), std::strerror(error));
        return true;
    }
    m_fd = fd;
    if (onSummon) {
        StartListening(std::move(onSummon));
    }
    return true;
}

void InstanceLock::StartListening(SummonHandler onSummon) {
    Descriptor s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const Address a = AddressFor(m_file);
    if (s.Get() < 0 || bind(s.Get(), reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0 ||
        listen(s.Get(), 4) != 0) {
        CErrorLog::OutF("二重起動したコピーからの呼び出しを受けられない (%s)", std::strerror(errno));
        return;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        CErrorLog::OutF("二重起動したコピーからの呼び出しを受けられない (%s)", std::strerror(errno));
        return;
    }
    Descriptor wakeRead(wake[0]), wakeWrite(wake[1]);
    try {
        m_listener = std::thread(&InstanceLock::Listen, this, s.Get(), wake[0], std::move(onSummon));
    } catch (const std::system_error& e) {
        CErrorLog::OutF("二重起動したコピーからの呼び出しを受けられない (%s)", e.what());
        return;
    }
    m_socket = s.Release();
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
        if (SameUser(client.Get()) && ReadSummons(client.Get())) {
            onSummon();
        }
    }
}

} // namespace platform
