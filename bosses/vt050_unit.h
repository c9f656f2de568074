// Inside boss unit vt050: the unit globals, its planes and sprite sets.
#pragma once

#include <memory>

#include "bosses/unit_state.h"
#include "bosses/vt050.h"
#include "platform/plane.h"
#include "runtime/sprite_set.h"

namespace vt050 {

BOSS_UNIT_GLOBALS

inline std::unique_ptr<CPlane> mPlanes[PLANE_COUNT];
inline std::unique_ptr<SpriteSet> mBossSet;          // P0: 0..7 walk left, 8..15 right, 16 standing
inline std::unique_ptr<SpriteSet> mEyeChargeSet;     // P1: 10 cells
inline std::unique_ptr<SpriteSet> mLaserFlareSet;    // P1: 12 cells
inline std::unique_ptr<SpriteSet> mTargetSet;        // P1: 13 cells
inline std::unique_ptr<SpriteSet> mCannonSet;        // P2: 16 directions
inline std::unique_ptr<SpriteSet> mMinionSet;        // P1: 0..5 face left, 6..11 right
inline std::unique_ptr<SpriteSet> mHomeMarkSet;      // P1: 12 cells
inline std::unique_ptr<SpriteSet> mMinionShotSet;    // P2: 32 directions
inline std::unique_ptr<SpriteSet> mTrailSet;         // P2: 8 frames of 32 directions
inline std::unique_ptr<SpriteSet> mSpraySets[3];     // P1: one cell each
inline std::unique_ptr<SpriteSet> mCannonShotSet;    // P2: 32 directions
inline std::unique_ptr<SpriteSet> mFormationShotSet; // P2: 16 directions
inline std::unique_ptr<SpriteSet> mLaserSet;         // P3: widths 0..7, cell 8 the turned segment
inline std::unique_ptr<SpriteSet> mBlastSet;         // P1: 20 cells

// Field index of the parameter block (0 for an index it lacks).
inline int32_t Param(int index) {
    return UnitParam(mUnit, index);
}

inline constexpr int MINION_COUNT = 8;
inline constexpr int BOSS_CELLS = 8;   // per facing
inline constexpr int MINION_CELLS = 6; // per facing

} // namespace vt050
