// STAGE START: the player fixes the starting territory, a rectangle at the field centre that changes its
// shape every other frame, then the title zooms in and the play begins.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CFade;

namespace vlt {
extern RECT mStartRect;       // the rectangle being offered, right/bottom exclusive
extern int32_t mStartPulse;   // 0..31
extern int32_t mStartCounter; // frames the chooser has run in this stage start
extern uint8_t mStartReady;   // the cover has faded in far enough for A
extern CFade* mStartCoverFade;
extern CFade* mStartZoomFade;
} // namespace vlt

// The rectangle offered at pulse phase p (even) for a drawn height h: size - h wide and h high around the
// centre, with size = 8p + 64.
RECT StartRectFor(int32_t phase, int32_t height);

// The boss start point (whole pixels) for the draw k of 0..7 around the rectangle.
void BossStartPoint(const RECT& r, int32_t k, int32_t& x, int32_t& y);

int StageStartScene(int message);
