// The single-instance lock: an advisory lock on a file (the program file itself in the real program), held
// while the object lives. It needs no file in a shared folder, so no other user can take it in advance or
// hijack it. The holder also listens on a local socket named from the file, so that a second copy can ask it
// to come to the front; only a process of the same user is heard.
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
    // second copy reaches onSummon. False when another holder has it: that holder has been asked to come
    // forward. When the file cannot be opened or locked for another reason the lock is not enforced: the
    // reason goes to the log and the answer is true.
    bool Acquire(SummonHandler onSummon = nullptr);
    bool Held() const { return m_fd >= 0; }
    // Whether requests of second copies are being listened for.
    bool Listening() const { return m_listener.joinable(); }

    // The running program's file.
    static std::filesystem::path ProgramFile();
    // The name in the abstract socket namespace where the holder of this file's lock listens: the user and a
    // hash of the file's path, so that copies of one program file meet and nothing else does.
    static std::string SocketName(const std::filesystem::path& lockFile);

private:
    void StartListening(SummonHandler onSummon);
    void Listen(int socket, int wake, const SummonHandler& onSummon);

    std::filesystem::path m_file;
    int m_fd = -1;
    int m_socket = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_listener;
};

} // namespace platform
