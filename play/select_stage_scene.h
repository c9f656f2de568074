// SELECT STAGE: a screen between the stages where the player takes seven stages in a free order, each
// row showing its caption and, once played, its rate. When every stage has been played the game ends in
// the true ending (every second half played too) or in the other ending.
//
// No screen of the game leads here: only the mission item of the title names it as the scene to return
// to, and missions never return through it. It is kept, complete, for whoever opens a way to it.
#pragma once

#include <cstdint>

#include "play/route_plan.h"
#include "runtime/archive.h"
#include "runtime/common_sprites.h"

inline constexpr int SELECT_STAGE_COUNT = 7;
// The stages on offer; the last opens when the first six have both halves played.
extern const int32_t gaSelectStageList[SELECT_STAGE_COUNT];

namespace vlt {
extern RouteRate gaSelectRates[SELECT_STAGE_COUNT];
extern int32_t mSelectCursor;   // 0..6
extern uint8_t mSelectComplete; // all of the first six have both halves played
} // namespace vlt

// The screen shows the common sprites in the menu colours.
inline constexpr ArchiveEntry SELECT_STAGE_PALETTE_ENTRY = COMMON_PALETTE_ENTRY;

// What the screen does next with these rates.
enum class SelectOutcome {
    Choose,     // the player picks the next stage
    TrueEnding, // everything played
    BadEnding,  // every first half played, some second half not
};
// Sets the completion flag; for Choose also the cursor, on the first stage not yet played.
SelectOutcome JudgeSelectRates(const RouteRate* rates, uint8_t& complete, int32_t& cursor);
// The cursor moved one way (-1 up, +1 down) within the first six rows, skipping played stages; it stays
// where no unplayed stage is found.
int32_t MoveSelectCursor(int32_t cursor, int direction, const RouteRate* rates);

// The scene function of SELECT STAGE.
int SelectStageScene(int message);
