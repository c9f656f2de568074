/*
 * Advances a 16.16 cell counter by state on each update and draws the matching cell. SetState
 * places the counter at the start of a state, and Update moves it from there, so the two must
 * agree on the cell ranges.
 */
#include "frontend/presenter.h"

#include "runtime/sprite_set.h"

namespace {

constexpr int32_t kOne = 1 << 16;
constexpr int32_t kIdleStep = 11141;
constexpr int32_t kTurnStep = 8570;
constexpr int32_t kIdleCells = 4 * kOne;
constexpr int32_t kTurnCell = 4;
constexpr int32_t kFront = 0x9FFFF; // the last moment of cell 9

} // namespace

bool CPresenter::Update() {
    switch (mState) {
    case PRESENTER_IDLE:
        mAnim = (mAnim + kIdleStep) % kIdleCells;
        break;
    case PRESENTER_TURN_FRONT:
        // Cell 4 uses the faster idle step and is left after six updates; later cells advance by
        // about 0.13. The cap holds the figure on cell 9, since cell 10 does not exist.
        if (mAnim >> 16 == kTurnCell) {
            mAnim += kIdleStep;
        } else {
            mAnim = mAnim + kTurnStep < kFront ? mAnim + kTurnStep : kFront;
        }
        break;
    case PRESENTER_TURN_BACK:
        mAnim -= kTurnStep;
        // Reaching cell 4 snaps straight to idle cell 0, so cell 5 is the last one drawn on the
        // way back.
        if (mAnim >> 16 <= kTurnCell) {
            mAnim = 0;
            mState = PRESENTER_IDLE;
        }
        break;
    default:
        break;
    }
    ++mFrames;
    // The equality makes this fire once, whatever the current state; SetState does not restart the
    // count.
    if (mFrames == PRESENTER_TURN_FRAMES) {
        SetState(PRESENTER_TURN_FRONT);
    }
    if (m_cells) {
        m_cells->Draw(mAnim >> 16, mX, mY);
    }
    return true;
}

void CPresenter::SetState(int32_t state) {
    if (state == PRESENTER_TURN_FRONT) {
        mAnim = kTurnCell * kOne;
    } else if (state == PRESENTER_TURN_BACK) {
        mAnim = kFront;
    } else if (state == PRESENTER_IDLE) {
        mAnim = 0;
    }
    mState = state;
}
