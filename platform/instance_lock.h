// The single-instance lock of one user: a name in the abstract local socket namespace, made of the user's id
// and a hash of a file's path (the program file in the real program), bound while the object lives. The
// kernel lets one socket at a time hold a name and frees it when the holder ends, however it ends, so there
// is no lock file to leave behind or to take in advance. Copies run by other users hold names of their own
// and never meet this one. Any process may bind any abstract name, so a holder is believed only when the
// kernel reports that it runs as this user: a name held by another user's process does not stop the program
// (the lock is then not enforced, and the log says so). The holder listens on its name, so that a second
// copy can ask it to come to the front; it hears and answers only processes of its own user.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace platform {

class InstanceLock {
public:
    explicit InstanceLock(std::filesystem::path lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Called on the listener's own thread each time a second copy asks the holder to come forward.
    using SummonHandler = std::function<void()>;

    // True when this object holds the lock (again, when it already did); from then on every request of a
    // second copy is answered and reaches onSummon. False when a process of this user holds it: that holder
    // has been asked to come forward, and when it did not answer the log (standard error) says so. When the
    // lock cannot be taken for another reason (no path, no socket, the name held by another user's process)
    // it is not enforced: the reason goes to the log and the answer is true.
    bool Acquire(SummonHandler onSummon = nullptr);
    bool Held() const { return m_socket >= 0; }
    // Whether the last Acquire that answered false found a holder that did not answer: this copy gave up
    // on it, and so did not start.
    bool HolderSilent() const { return m_holderSilent; }
    // Whether requests of second copies are being listened for.
    bool Listening() const { return m_listener.joinable(); }

    // The running program's file.
    static std::filesystem::path ProgramFile();
    // The name in the abstract socket namespace that the holder of this file's lock binds: the user and a
    // hash of the file's path, so that one user's copies of one program file meet and nothing else does.
    static std::string SocketName(const std::filesystem::path& lockFile);

private:
    void StartListening(SummonHandler onSummon);
    void Listen(int socket, int wake, const SummonHandler& onSummon);

    std::filesystem::path m_file;
    int m_socket = -1;
    bool m_holderSilent = false;
    int m_wake[2] = {-1, -1};
    std::thread m_listener;
};

} // namespace platform
