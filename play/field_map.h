// The field byte map: one state byte per pixel of the 640x480 field, with a guard band of four pixels.
#pragma once

#include <cstdint>

// State bits of a field byte.
enum : uint8_t {
    PS_SILHOUETTE = 0x01,
    PS_TRACE = 0x02,
    PS_EDGE = 0x04,
    PS_LINE = 0x08,
    PS_ENEMY = 0x10,
};

// gaPixelState[y][x] for y = -4..483 and x = -4..643.
extern uint8_t** gaPixelState;
