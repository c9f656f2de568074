// A pad the test drives without a keyboard: each Frame(buttons) is one pad update with exactly those
// low-byte buttons held, on a headless backend whose clock the test advances.
#pragma once

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "runtime/input_pad.h"

namespace testing_support {

class PadScript {
public:
    PadScript() {
        platform::SetBackend(&backend);
        vlt::mPad = &pad;
    }
    ~PadScript() {
        vlt::mPad = nullptr;
        platform::SetBackend(nullptr);
    }
    PadScript(const PadScript&) = delete;
    PadScript& operator=(const PadScript&) = delete;

    // The pad as it is read at the start of a frame with these buttons held.
    void Frame(int buttons) {
        pad.Update();
        pad.SetLowByte(buttons);
    }
    // Moves the virtual clock on by one 60th of a second.
    void Tick() { backend.SleepMicros(16667); }

    platform::HeadlessBackend backend;
    InputPad pad;
};

} // namespace testing_support
