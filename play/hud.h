// The play screen's status display (score, stock, bombs, time, chain, the silhouette gauge, the frame-rate
// line and the mission counter) with the stage timer, and the tag that follows the marker for a while.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/task_list.h"

// Where the corner display goes while the marker is in the top-left region and the display floats.
inline constexpr int32_t HUD_FLOAT_X = 458;
inline constexpr int32_t HUD_FLOAT_Y = 384;
inline constexpr int32_t HUD_FLOAT_REGION_X = 300; // marker x <= this ...
inline constexpr int32_t HUD_FLOAT_REGION_Y = 200; // ... and y <= this
// The marker tag lives this many frames unless the stage is cleared.
inline constexpr int32_t MARKER_TAG_FRAMES = 180;

class CHud : public CTask {
public:
    CHud();
    bool Update() override;
    void Draw() override;

    // The offset (pixels) of the corner display for the marker position and the STATUS option.
    static void Offset(int32_t markerX, int32_t markerY, uint32_t settings, int32_t& ox, int32_t& oy);
    // The mission counter's text for a counter kind (empty for none).
    static std::string MissionCounterText(int32_t kind);

    int32_t mAnimFrame = 0;
    int32_t mShowFps = 0;
    int32_t mTargetKind = -1;

private:
    void DrawScore(int32_t ox, int32_t oy) const;
    void DrawStockAndBombs(int32_t ox, int32_t oy) const;
    void DrawTime(int32_t ox, int32_t oy) const;
    void DrawChain(int32_t ox, int32_t oy) const;
    void DrawGauge(int32_t ox, int32_t oy, uint32_t settings) const;
    void DrawStatusLine(int32_t ox, int32_t oy) const;
};

class CMarkerTag : public CTask {
public:
    CMarkerTag() = default;
    bool Update() override;
    void Draw() override;

    // The corner the tag takes at a marker position: 0 up-right, 1 up-left, 2 down-right, 3 down-left.
    static int32_t Corner(int32_t markerX, int32_t markerY);
    // The number the tag shows: the time left after a clear, else the invincible time, else a blank.
    static std::string NumberText();

    int32_t mAge = 0;
};

// Seconds of frames (frames / 60) with three decimals, rounded as "%.3f" rounds, the point a '.',
// whatever the locale: 1 gives "0.017", 600 gives "10.000".
std::string FormatFrameSeconds(int32_t frames);
