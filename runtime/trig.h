// Angles of 4096 steps per turn (0 right, 1024 down) and 16.16 sine and tangent tables.
#pragma once

#include <cstdint>

extern int32_t gaSinTable[5120];
extern int32_t gaTanTable[1025];

// Fills both tables, then seeds both random streams from the millisecond clock.
void InitTrigTables();
// Fills the tables only (tests and tools that must not touch the random streams).
void BuildTrigTables();

inline int32_t SinFx(int angle) {
    return gaSinTable[angle & 0xFFF];
}
inline int32_t CosFx(int angle) {
    return gaSinTable[(angle & 0xFFF) + 1024];
}
inline int WrapAngle(int a) {
    return a & 0xFFF;
}

// The angle 0..4095 of the vector (dx, dy) by a search of the tangent table.
int AngleOf(int32_t dx, int32_t dy);

// The nearest of 2^bits headings (0 right, counting toward down); bits is 1..11.
inline int AngleToDirection(int angle, int bits) {
    return ((angle + (1 << (11 - bits))) & 0xFFF) >> (12 - bits);
}
// As AngleToDirection, with opposite headings sharing an index.
inline int AngleToHalfDirection(int angle, int bits) {
    return AngleToDirection(angle, bits) & ((1 << (bits - 1)) - 1);
}
// value when the angle faces right (dx >= 0), else 0; and the reverse.
inline int IfFacingRight(int angle, int value) {
    return ((angle >> 11) & 1) == ((angle >> 10) & 1) ? value : 0;
}
inline int IfFacingLeft(int angle, int value) {
    return ((angle >> 11) & 1) != ((angle >> 10) & 1) ? value : 0;
}
