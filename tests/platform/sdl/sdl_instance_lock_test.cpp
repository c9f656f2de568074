#include <gtest/gtest.h>

#include <vector>

#include "platform/instance_lock.h"
#include "platform/sdl/event_feed.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/platform/sdl/scoped_env.h"
#include "tests/support/work_dir.h"

namespace {

using platform::WindowEvent;
using platform::WindowEventKind;
using platform::sdl::WindowChange;

// One test only: the SDL backend locks the test program itself, and tests may run in parallel processes.
TEST(SdlInstanceLock, TheProgramFileHasOnlyOneHolderAtATime) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    auto first = platform::CreateSdlBackend();
    auto second = platform::CreateSdlBackend();
    ASSERT_TRUE(first && second);
    const bool window = first->CreateWindow("Tessera Rush", false, 640, 480);

    ASSERT_TRUE(first->AcquireInstanceLock());
    EXPECT_TRUE(first->AcquireInstanceLock()); // asking again keeps it
    {
        // Each second copy's request is answered by the holder's listener and comes to its main thread as an
        // event of the program's own, which the frame does not see: the window's events around it pass as
        // they came.
        platform::sdl::OwnEventCounter requests;
        testing_support::LogCapture log;
        if (window) {
            ASSERT_TRUE(platform::sdl::PushWindowChange(WindowChange::FocusLost));
        }
        EXPECT_FALSE(second->AcquireInstanceLock());
        platform::InstanceLock another(platform::InstanceLock::ProgramFile()); // another lock on the program
        EXPECT_FALSE(another.Acquire());
        EXPECT_FALSE(another.Held());
        EXPECT_TRUE(log.Messages().empty()) << "the holder answered: " << log.Messages().front();
        EXPECT_EQ(requests.Count(), 2);
        if (window) {
            ASSERT_TRUE(platform::sdl::PushWindowChange(WindowChange::FocusGained));
            std::vector<WindowEventKind> messages;
            for (WindowEvent e; first->PollEvent(e);) {
                messages.push_back(e.kind);
            }
            EXPECT_EQ(messages, (std::vector{WindowEventKind::Deactivate, WindowEventKind::Activate}));
        }
    }

    first.reset(); // the holder ends: the lock is free again
    EXPECT_TRUE(second->AcquireInstanceLock());
    platform::InstanceLock late(platform::InstanceLock::ProgramFile());
    EXPECT_FALSE(late.Acquire());
}

} // namespace
