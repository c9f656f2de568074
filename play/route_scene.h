// The route scene: before each stage of the normal game the route is shown as a perspective map over a
// warping tunnel. The camera flies up to the level just played, on to the next one, and where the route
// branches the player slides the map up or down to pick the next stage; A goes on to it. At the end of the
// route the ending is decided and the staff roll follows.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/types.h"
#include "play/route_plan.h"
#include "runtime/archive.h"
#include "runtime/fade.h"

// The graphic-archive entries of the route: six planes of node pictures (the sixth also holds the
// backdrop texture's source) and the palette of entries 64..207.
inline constexpr int ROUTE_PLANE_COUNT = 6;
inline constexpr ArchiveEntry ROUTE_PLANE_ENTRIES[ROUTE_PLANE_COUNT] = {
    {ARC_GRAPHIC, 324000}, {ARC_GRAPHIC, 380000}, {ARC_GRAPHIC, 436000},
    {ARC_GRAPHIC, 492000}, {ARC_GRAPHIC, 548000}, {ARC_GRAPHIC, 604000},
};
inline constexpr ArchiveEntry ROUTE_PALETTE_ENTRY{ARC_GRAPHIC, 320000};
inline constexpr int ROUTE_FIRST_COLOUR = 64; // the route's entries of its palette: 64..207
inline constexpr int ROUTE_COLOUR_END = 208;

// The node pictures: one 256x192 set per stage character, four to a plane.
inline constexpr int ROUTE_PICTURE_SETS = 22;
inline constexpr int ROUTE_PICTURE_WIDTH = 256;
inline constexpr int ROUTE_PICTURE_HEIGHT = 192;
// The plane and the cell of picture set i.
inline constexpr int RoutePicturePlane(int set) {
    return set / 4;
}
inline constexpr RECT RoutePictureCell(int set) {
    const int x = ROUTE_PICTURE_WIDTH * (set & 1), y = ROUTE_PICTURE_HEIGHT * ((set >> 1) & 1);
    return {x, y, x + ROUTE_PICTURE_WIDTH, y + ROUTE_PICTURE_HEIGHT};
}
// The backdrop texture's source: a 256x256 cell of the sixth plane, of which the top-left 128x128 is read.
inline constexpr int ROUTE_TEXTURE_PLANE = 5;
inline constexpr int ROUTE_TEXTURE_X = 320;
inline constexpr int ROUTE_TEXTURE_Y = 0;
inline constexpr int ROUTE_TEXTURE_CELL = 256;
// The rows of each plane the route reads: two rows of pictures, and on the sixth plane the texture cell.
inline constexpr int RoutePlaneRows(int plane) {
    return plane == ROUTE_TEXTURE_PLANE ? ROUTE_TEXTURE_CELL : 2 * ROUTE_PICTURE_HEIGHT;
}

inline constexpr int ROUTE_MUSIC = 19;

// Where the camera is: the node just played (-1 at the start), the camera depth, the map's vertical shift
// and whether the advance past the node just played has begun.
struct RouteCamera {
    int mCurrent;
    int32_t mDepth;
    int32_t mMapOffset;
    bool mAdvanced;
};

// One node as the camera sees it: depth, perspective scale and the position of its picture's centre
// (16.16 scale and pixels).
struct RouteNodeView {
    int mNode;
    int32_t mDepth;
    int32_t mScale;
    int32_t mX;
    int32_t mY;
};

// The node as seen from the camera, whether drawn or not; a node at or behind the eye has scale 0.
RouteNodeView ViewRouteNode(const RouteCamera& camera, int node);
// Whether the camera shows a node at that depth.
bool IsRouteDepthShown(int32_t depth);
// The nodes drawn, in drawing order (from node 24 down to 0); their count.
int LayOutRouteNodes(const RouteCamera& camera, RouteNodeView (&views)[ROUTE_NODE_COUNT]);
// The brightness of a node's palette range at a depth: 256 - depth / 7, within 0..256.
int RouteNodeBrightness(int32_t depth);

// The branch choice where the route forks: 1 undecided, 0 the lower successor, 2 the upper one. UP and
// DOWN slide the map; A goes on once a way is chosen (or at once where there is no fork).
class CRouteChoice {
public:
    static constexpr int kLower = 0;
    static constexpr int kUndecided = 1;
    static constexpr int kUpper = 2;
    static constexpr int kShift = 120; // the map's shift toward the chosen way

    explicit CRouteChoice(bool fork = false) : m_fork(fork) {}

    // The map's shift this frame: the running slide's value, else -120, 0 or +120 for the choice.
    int Shift();
    // One frame of the newly pressed pad bits once the camera has arrived; a slide that has run out
    // settles the choice first. True when the player goes on.
    bool Input(int pressed);

    int Choice() const { return m_choice; }
    bool IsSliding() const { return static_cast<bool>(m_slide); }

private:
    void Slide(uint32_t duration, int from, int to);

    bool m_fork;
    int m_choice = kUndecided;
    std::unique_ptr<CFade> m_slide;
    int m_slideValue = 0;
};

// The scene function of the route.
int RouteScene(int message);
