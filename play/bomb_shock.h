// The bomb's shock wave: two growing rings at the marker, the white flash and the dimming of the picture's
// colours, and the bullet-erase state that turns every enemy bullet into a score chip while it runs.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

// Values of vlt::mEraseState.
enum : int32_t {
    ERASE_OFF = 0,
    ERASE_FIRED = 1,   // the bomb was fired this frame
    ERASE_RUNNING = 2, // bullets are being erased (the bomb's frames 1-59, or for good after a stage clear)
    ERASE_OVER = 3,    // the bomb is over; the marker turns this back into ERASE_OFF
};

namespace vlt {
extern int32_t mEraseState;
} // namespace vlt

// The working palette entries of the flash and of the dimming (from, to exclusive).
inline constexpr int SHOCK_FLASH_FIRST = 64;
inline constexpr int SHOCK_FLASH_END = 191;
inline constexpr int SHOCK_DIM_END = 175;
inline constexpr int32_t SHOCK_FRAMES = 60;

// Made at the marker's position; drawn from its update (it has no draw of its own).
class CBombShock final : public CTask {
public:
    CBombShock();
    bool Update() override;
    void Draw() override {}

    int32_t mX, mY;
    int32_t mFrame = 0;

private:
    // The flash (frames 31..49) and the dimming (51..59) of the working palette, handed to the display.
    void FlashPalette() const;
};
