#include "platform/instance_lock.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/work_dir.h"

namespace {

using namespace std::chrono_literals;

class InstanceLockTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        file = Dir() / "program";
        WriteFile(file, {1, 2, 3});
    }
    // Waits up to five seconds for the count to reach n.
    static bool WaitFor(const std::atomic<int>& count, int n) {
        for (int i = 0; i < 500 && count.load() < n; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        return count.load() >= n;
    }
    std::filesystem::path file;
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndEverySecondCopyCallsIt) {
    std::atomic<int> summons{0};
    {
        platform::InstanceLock first(file);
        ASSERT_TRUE(first.Acquire([&summons] { ++summons; }));
        EXPECT_TRUE(first.Held());
        EXPECT_TRUE(first.Listening());
        EXPECT_TRUE(first.Acquire()); // asking again keeps it

        for (int copy = 1; copy <= 3; ++copy) {
            platform::InstanceLock second(file);
            EXPECT_FALSE(second.Acquire());
            EXPECT_FALSE(second.HolderSilent()) << "the first copy answered";
            EXPECT_FALSE(second.Held());
            EXPECT_FALSE(second.Listening());
            EXPECT_TRUE(WaitFor(summons, copy)) << "copy " << copy;
        }
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(summons.load(), 3) << "one request a copy";

        // A lock on another file is another program: it is neither refused nor heard here.
        const std::filesystem::path other = Dir() / "other";
        WriteFile(other, {4});
        platform::InstanceLock elsewhere(other);
        EXPECT_TRUE(elsewhere.Acquire([] {}));
    }
    // The holder ended: the lock is free again, and the next holder listens in its place.
    platform::InstanceLock next(file);
    std::atomic<int> nextSummons{0};
    EXPECT_TRUE(next.Acquire([&nextSummons] { ++nextSummons; }));
    platform::InstanceLock late(file);
    EXPECT_FALSE(late.Acquire());
    EXPECT_TRUE(WaitFor(nextSummons, 1));
    EXPECT_EQ(summons.load(), 3);
}

// Connects to the holder's socket and sends the bytes (none: connects and hangs up).
bool SendToHolder(const std::filesystem::path& file, const std::string& bytes) {
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = platform::InstanceLock::SocketName(file);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool ok = connect(s, reinterpret_cast<const sockaddr*>(&addr), length) == 0 &&
                    (bytes.empty() ||
                     send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()));
    close(s);
    return ok;
}

TEST_F(InstanceLockTest, OnlyTheRequestItselfIsHeard) {
    std::atomic<int> summons{0};
    platform::InstanceLock holder(file);
    ASSERT_TRUE(holder.Acquire([&summons] { ++summons; }));
    for (const std::string& other :
         {std::string(), std::string("rais"), std::string("raise\nraise\n"), std::string("hello!")}) {
        EXPECT_TRUE(SendToHolder(file, other)) << other;
    }
    EXPECT_TRUE(SendToHolder(file, "raise\n")); // what a second copy sends: heard after the rest
    ASSERT_TRUE(WaitFor(summons, 1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(summons.load(), 1);
    EXPECT_NE(platform::InstanceLock::SocketName(file), platform::InstanceLock::SocketName(Dir() / "other"));
}

TEST_F(InstanceLockTest, WithoutAProgramPathTheLockIsNotEnforced) {
    platform::InstanceLock nameless{std::filesystem::path()};
    EXPECT_TRUE(nameless.Acquire([] {}));
    EXPECT_FALSE(nameless.Held());
    EXPECT_FALSE(nameless.Listening());
}

// A socket of this test's own bound at the lock's name, listening or not, that never accepts.
class Squatter {
public:
    Squatter(const std::string& name, bool listening) : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + 1, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        m_bound = bind(m_fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0 &&
                  (!listening || listen(m_fd, 4) == 0);
    }
    ~Squatter() { close(m_fd); }
    Squatter(const Squatter&) = delete;
    Squatter& operator=(const Squatter&) = delete;
    bool Bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

bool Contains(const std::vector<std::string>& log, const std::string& text) {
    return std::any_of(log.begin(), log.end(),
                       [&text](const std::string& m) { return m.find(text) != std::string::npos; });
}

TEST_F(InstanceLockTest, AHolderThatDoesNotAnswerStopsTheCopyAndIsReported) {
    // Bound and listening as this user, but never answering: a copy that hangs. Bound without listening: a
    // holder that cannot be told from anything else, which does not stop the program.
    struct Case {
        bool listening;
        bool acquired;
        bool silent; // the copy gave up on the holder
        const char* logged;
    };
    const Case cases[] = {
        {true, false, true, "呼びかけに応えない"},
        {false, true, false, "確かめられない"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listening ? "listening" : "bound only");
        Squatter hung(platform::InstanceLock::SocketName(file), c.listening);
        ASSERT_TRUE(hung.Bound());
        testing_support::LogCapture log;
        platform::InstanceLock second(file);
        EXPECT_EQ(second.Acquire(), c.acquired);
        EXPECT_EQ(second.HolderSilent(), c.silent);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(Contains(log.Messages(), c.logged)) << (log.Messages().empty() ? "" : log.Messages()[0]);
    }
}

// A process of another user (nobody), forked while this process has no thread of its own yet. It drops to
// that user at once, waits for Go, runs its task and ends with the task's result as its exit code; the task
// may tell the test that it is ready and then wait until the test lets it end.
class OtherUser {
public:
    static constexpr uid_t kNobody = 65534;
    using Task = std::function<int(OtherUser&)>;

    explicit OtherUser(const Task& task) {
        if (pipe(m_toChild) != 0 || pipe(m_toParent) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(m_toChild[1]);
            close(m_toParent[0]);
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                _exit(100);
            }
            char c = 0;
            if (read(m_toChild[0], &c, 1) != 1) {
                _exit(101);
            }
            _exit(task(*this));
        }
        close(m_toChild[0]);
        close(m_toParent[1]);
    }
    ~OtherUser() { Finish(); }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    bool Started() const { return m_pid > 0; }
    void Go() { ASSERT_EQ(write(m_toChild[1], "g", 1), 1); }
    // The test waits (up to five seconds) for the task to say it is ready.
    bool WaitReady() {
        pollfd p{m_toParent[0], POLLIN, 0};
        char c = 0;
        return poll(&p, 1, 5000) == 1 && read(m_toParent[0], &c, 1) == 1;
    }
    // In the task: tells the test it is ready, then waits until the test lets it end.
    void ReadyAndHold() {
        if (write(m_toParent[1], "r", 1) != 1) {
            _exit(102);
        }
        char c = 0;
        while (read(m_toChild[0], &c, 1) > 0) {
        }
    }
    // Lets the task end and waits for it (ten seconds at most): its exit code, or -1.
    int Finish() {
        if (m_pid <= 0) {
            return -1;
        }
        close(m_toChild[1]);
        close(m_toParent[0]);
        const pid_t pid = std::exchange(m_pid, 0);
        int status = 0;
        for (int i = 0; i < 1000; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_toChild[2] = {-1, -1};
    int m_toParent[2] = {-1, -1};
};

// Sends a second copy's request to the name and waits for the answer: 1 when answered, 0 when not.
int AskAndWait(const std::string& name) {
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), length) != 0 ||
        send(s, "raise\n", 6, MSG_NOSIGNAL) != 6 || shutdown(s, SHUT_WR) != 0) {
        close(s);
        return 0;
    }
    pollfd p{s, POLLIN, 0};
    char answer[8];
    const bool answered = poll(&p, 1, 2000) == 1 && recv(s, answer, sizeof answer, 0) > 0;
    close(s);
    return answered ? 1 : 0;
}

TEST_F(InstanceLockTest, AnotherUserNeitherSharesTheLockNorIsHeardNorCanHoldItBack) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can run a process as another user";
    }
    ASSERT_EQ(chmod(Dir().c_str(), 0755), 0); // the other user reads the program file as players do
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    const std::string name = platform::InstanceLock::SocketName(file); // this user's name
    const std::filesystem::path program = file;

    enum class Order { HolderFirst, OtherFirst };
    struct Case {
        const char* name;
        Order order;
        OtherUser::Task task;
        int taskResult; // what the other user's task must end with
    };
    const Case cases[] = {
        {"its request to this user's copy is neither heard nor answered", Order::HolderFirst,
         [name](OtherUser&) { return AskAndWait(name); }, 0},
        {"it takes its own lock on the same program while this user holds one", Order::HolderFirst,
         [program](OtherUser&) {
             platform::InstanceLock own(program);
             CErrorLog::SetEcho(false);
             return own.Acquire() && own.Held() ? 0 : 1;
         },
         0},
        {"holding this user's name (and listening) does not stop this user's copy", Order::OtherFirst,
         [name](OtherUser& self) {
             Squatter squat(name, true);
             if (!squat.Bound()) {
                 return 1;
             }
             self.ReadyAndHold();
             return 0;
         },
         0},
        {"holding this user's name without listening does not stop it either", Order::OtherFirst,
         [name](OtherUser& self) {
             Squatter squat(name, false);
             if (!squat.Bound()) {
                 return 1;
             }
             self.ReadyAndHold();
             return 0;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OtherUser other(c.task); // forked before the holder starts its listener
        ASSERT_TRUE(other.Started());
        std::atomic<int> summons{0};
        platform::InstanceLock holder(file);
        testing_support::LogCapture log;
        if (c.order == Order::HolderFirst) {
            ASSERT_TRUE(holder.Acquire([&summons] { ++summons; }));
            other.Go();
            EXPECT_EQ(other.Finish(), c.taskResult);
            EXPECT_EQ(summons.load(), 0);
            // The holder still hears its own user.
            EXPECT_EQ(AskAndWait(name), 1);
            EXPECT_EQ(summons.load(), 1);
        } else {
            other.Go();
            ASSERT_TRUE(other.WaitReady());
            EXPECT_TRUE(holder.Acquire([&summons] { ++summons; })) << "this user's copy starts";
            EXPECT_FALSE(holder.Held());
            EXPECT_EQ(log.Messages().size(), 1u) << "the log says why the lock is not enforced";
            EXPECT_EQ(other.Finish(), c.taskResult);
            EXPECT_EQ(summons.load(), 0);
        }
    }
}

} // namespace
