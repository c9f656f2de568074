#include "platform/sdl/instance_lock.h"

#include <gtest/gtest.h>

#include "platform/sdl/sdl_backend.h"

namespace {

// One test only: the lock is on the test program itself, and tests may run in parallel processes.
TEST(InstanceLock, OnlyOneHolderAtATime) {
    auto first = platform::CreateSdlBackend();
    auto second = platform::CreateSdlBackend();
    ASSERT_TRUE(first && second);

    ASSERT_TRUE(first->AcquireInstanceLock());
    EXPECT_TRUE(first->AcquireInstanceLock()); // asking again keeps it
    EXPECT_FALSE(second->AcquireInstanceLock());
    {
        platform::sdl::InstanceLock another; // a second open of the program file
        EXPECT_FALSE(another.Acquire());
        EXPECT_FALSE(another.Held());
    }

    first.reset(); // the holder ends: the lock is free again
    EXPECT_TRUE(second->AcquireInstanceLock());
    platform::sdl::InstanceLock late;
    EXPECT_FALSE(late.Acquire());
}

} // namespace
