// The presenter beside the mission board (and the instructions demo): a figure that idles through four
// cells, turns to the front through cells 4..9 and back again.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

class SpriteSet;

inline constexpr int PRESENTER_CELLS = 10;
inline constexpr int PRESENTER_TURN_FRAMES = 180; // frames before it turns to the front by itself

enum PresenterState : int32_t {
    PRESENTER_IDLE = 0,
    PRESENTER_TURN_FRONT = 1,
    PRESENTER_TURN_BACK = 2,
};

// Drawn from its update (the draw slot is empty), cell floor(mAnim) of the 10-cell set at (mX, mY).
class CPresenter : public CTask {
public:
    explicit CPresenter(const SpriteSet* cells) : m_cells(cells) {}

    bool Update() override;
    void Draw() override {}
    // 1: from cell 4 to the front; 2: from the front back to cell 4; 0: idle from cell 0.
    void SetState(int32_t state);

    int32_t mX = 416 << 16;
    int32_t mY = 300 << 16;
    int32_t mAnim = 0; // 16.16 cell
    int32_t mState = PRESENTER_IDLE;
    int32_t mFrames = 0;

private:
    const SpriteSet* m_cells;
};
