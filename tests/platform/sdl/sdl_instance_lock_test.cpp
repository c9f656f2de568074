#include <gtest/gtest.h>

#include "platform/instance_lock.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// One test only: the SDL backend locks the test program itself, and tests may run in parallel processes.
TEST(SdlInstanceLock, TheProgramFileHasOnlyOneHolderAtATime) {
    auto first = platform::CreateSdlBackend();
    auto second = platform::CreateSdlBackend();
    ASSERT_TRUE(first && second);

    ASSERT_TRUE(first->AcquireInstanceLock());
    EXPECT_TRUE(first->AcquireInstanceLock()); // asking again keeps it
    EXPECT_FALSE(second->AcquireInstanceLock());
    {
        platform::InstanceLock another(platform::InstanceLock::ProgramFile()); // a second open of the file
        EXPECT_FALSE(another.Acquire());
        EXPECT_FALSE(another.Held());
    }

    first.reset(); // the holder ends: the lock is free again
    EXPECT_TRUE(second->AcquireInstanceLock());
    platform::InstanceLock late(platform::InstanceLock::ProgramFile());
    EXPECT_FALSE(late.Acquire());
}

} // namespace
