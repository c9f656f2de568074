// The field byte map: one state byte per pixel of the 640x480 playfield behind the stage picture, with a
// four-pixel guard band around it, the composed field image derived from it, and the capture rates.
//
// The band: rows -1 and 480 and columns -1 and 640 (the ring just outside the field) are enemy area, every
// byte beyond the ring is 0. A walk or fill that leaves the field runs around the ring and stops at the zero
// bytes, so none of them needs a bounds test.
#pragma once

#include <cstdint>

#include "platform/types.h"

// State bits of a field byte.
enum : uint8_t {
    PS_SILHOUETTE = 0x01, // the stage's silhouette (from the field map); never changed during play
    PS_TRACE = 0x02,      // temporary mark of the loop being closed
    PS_EDGE = 0x04,       // edge of the player's territory
    PS_LINE = 0x08,       // the marker's open cut line
    PS_ENEMY = 0x10,      // enemy (unclaimed) area
};
// A border pixel (edge or line) is what the loop closing walks along.
constexpr uint8_t PS_BORDER = PS_EDGE | PS_LINE;

constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 480;
constexpr int FIELD_PIXELS = FIELD_WIDTH * FIELD_HEIGHT;
constexpr int FIELD_GUARD = 4;
constexpr int FIELD_PITCH = FIELD_WIDTH + 2 * FIELD_GUARD;  // 648
constexpr int FIELD_ROWS = FIELD_HEIGHT + 2 * FIELD_GUARD;  // 488
constexpr int FIELD_BUFFER_SIZE = FIELD_PITCH * FIELD_ROWS; // 316,224
// Enemy pixels of the ring just outside the field: two rows of 648 and two columns of 480.
constexpr int FIELD_RING_PIXELS = 2 * FIELD_PITCH + 2 * FIELD_HEIGHT; // 2,256

// Palette indices of the field image.
constexpr uint8_t COVER_INDEX = 175;       // unclaimed silhouette
constexpr uint8_t LINE_INDEX = 16;         // territory edge and cut line
constexpr uint8_t COVERED_BIT = 16;        // an unclaimed picture pixel p shows p | 16
constexpr uint8_t PICTURE_ZERO_INDEX = 64; // index 0 of a stage picture is replaced by this

// gaPixelState[y][x] is the state of field pixel (x, y); y = -4..483 and x = -4..643 are valid. Points into
// the row table of vlt::mPixelBuffer while a field exists; null otherwise.
extern uint8_t** gaPixelState;
// The stage picture, 640x480 palette indices, pitch 640 (no index 0).
extern uint8_t* mPortBits;

namespace vlt {
extern uint8_t* mPixelBuffer; // 648 x 488 bytes
extern uint8_t* mScreenBits;  // the composed field image, 640x480, pitch 640

extern int32_t mSilhouette;        // PS_SILHOUETTE pixels of the field
extern int32_t mClaimedPixels;     // pixels claimed this stage
extern int32_t mClaimedSilhouette; // silhouette pixels claimed this stage
extern int32_t mFieldRate;         // per mille, written only by UpdateCaptureRates
extern int32_t mSilhouetteRate;    // per mille, written only by UpdateCaptureRates

// Steps of every walk over the map: 0 up, 1 left, 2 down, 3 right (+1 turns counter-clockwise on screen).
extern const int32_t gaStepX[4];
extern const int32_t gaStepY[4];
} // namespace vlt

// The silhouette rate at which a capture clears the stage, and a perfect clear.
constexpr int32_t CLEAR_RATE = 800;
constexpr int32_t PERFECT_RATE = 1000;

// The palette index a field pixel shows for its state s and picture index p.
inline uint8_t FieldPixelIndex(uint8_t s, uint8_t p) {
    if ((s & (PS_ENEMY | PS_SILHOUETTE)) == (PS_ENEMY | PS_SILHOUETTE)) {
        return COVER_INDEX;
    }
    if (s & PS_ENEMY) {
        return static_cast<uint8_t>(p | COVERED_BIT);
    }
    if (s & PS_BORDER) {
        return LINE_INDEX;
    }
    return p;
}

// Building the field for a stage, in this order: BuildPixelState (or BuildPixelStateFrom), LoadPortBits,
// ComposeField; FreeField when the stage is left.
//
// Allocates the buffer and the row table, unpacks the field map entry into rows 0..479, keeps only the
// PS_SILHOUETTE bit of each stored byte and writes the guard band; every field pixel starts as enemy area.
// A map that cannot be read is logged and the field gets no silhouette. False in that case.
bool BuildPixelState(uint32_t fieldMapOffset, int archive);
// The same from a 640x480 map in memory (pitch 640); null gives a field without silhouette.
void BuildPixelStateFrom(const uint8_t* map);
// Unpacks the stage picture into mPortBits (allocated) and replaces every index 0 by 64. A picture that
// cannot be read is logged and replaced by a flat one; false in that case.
bool LoadPortBits(uint32_t pictureOffset, int archive);
// Takes a 640x480 picture of pitch 640 into mPortBits (allocated), index 0 replaced as above.
void SetPortBits(const uint8_t* picture);
// Allocates vlt::mScreenBits when missing, composes the whole field, resets the claimed counters and counts
// the silhouette.
void ComposeField();
// Frees the picture, the field image and the map; each is skipped when already freed.
void FreeField();

// The number of pixels with PS_LINE or PS_ENEMY in the vertical run through (x, y): from y upward to row 0
// while they have one, then from y + 1 downward to row 479. The horizontal run along row y likewise.
int32_t CountFieldRunV(int x, int y);
int32_t CountFieldRunH(int x, int y);

// Makes the rectangle (right and bottom exclusive) territory: no PS_ENEMY inside, PS_EDGE on its outline.
// Clamped to the field.
void ClaimRect(const RECT& rect);
// Makes the rectangle enemy area again, whole groups of four columns at a time: every byte keeps only
// PS_SILHOUETTE and gets PS_ENEMY. Clamped to the field.
void ResetRect(const RECT& rect);

// Recomposes the rectangle of vlt::mScreenBits from the map and the picture (null: the whole field).
void CombineBG(const RECT* rect);

// The field and silhouette rates from the claimed counters.
void UpdateCaptureRates();
