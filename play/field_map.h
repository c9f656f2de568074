// The field byte map: one state byte per pixel of the 640x480 field, reached through row pointers.
#pragma once

#include <cstdint>

enum : uint8_t {
    PS_SILHOUETTE = 0x01,
    PS_TRACE = 0x02,
    PS_EDGE = 0x04,
    PS_LINE = 0x08,
    PS_ENEMY = 0x10,
};

inline constexpr int FIELD_WIDTH = 640;
inline constexpr int FIELD_HEIGHT = 480;

// Row y (0..479) of the field; rows -1 and 480 and a few beyond are the guard band.
extern uint8_t* gaPixelState[FIELD_HEIGHT];

// Pixels of the column x (row y) with PS_LINE or PS_ENEMY, counted both ways from (x, y).
int CountFieldRunV(int x, int y);
int CountFieldRunH(int x, int y);
