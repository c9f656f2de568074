#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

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

TEST_F(InstanceLockTest, AFileThatCannotBeOpenedIsNotEnforced) {
    platform::InstanceLock missing(Dir() / "no-such-file");
    testing_support::LogCapture log;
    EXPECT_TRUE(missing.Acquire([] {}));
    EXPECT_FALSE(missing.Held());
    EXPECT_FALSE(missing.Listening());
}

} // namespace
