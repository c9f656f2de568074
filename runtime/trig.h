// Angles of 4096 steps per turn (0 right, 1024 down) and 16.16 sine and tangent tables.
#pragma once

#include <cstdint>

// Constants (runtime/trig_tables.cpp), the same in every build, so that replays play back everywhere.
extern const int32_t gaSinTable[5120];
extern const int32_t gaTanTable[1025];
// sin (i * pi / 4096) for i = 0..4096, as doubles.
extern const double gaHalfAngleSin[4097];

// Seeds both random streams from the millisecond clock (the tables need no building).
void InitTrigTables();
inline int32_t SinFx(int angle) {
    return gaSinTable[angle & 0xFFF];
}
inline int32_t CosFx(int angle) {
    return gaSinTable[(angle & 0xFFF) + 1024];
}
inline int WrapAngle(int a) {
    return a & 0xFFF;
}

// sin (angle * pi / 4096), the sine of half of an angle of 4096 steps per turn, from gaHalfAngleSin: for
// 0..4096 exactly the table's value, elsewhere by the sine's period (8192) and symmetry.
inline double HalfAngleSin(int angle) {
    const int a = angle & 8191;
    return a <= 4096 ? gaHalfAngleSin[a] : -gaHalfAngleSin[a - 4096];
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
