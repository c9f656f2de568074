/*
 * Owns the field's pixel states, the picture behind it and the composed screen image. A stage
 * first builds the states and sets the picture, in either order, and then calls ComposeField,
 * which creates the screen buffer, composes all of it and resets the claim counters. After that a
 * change of state shows on screen only once CombineBG has run over its rectangle. The states lie
 * in a larger buffer with a guard band, so code that looks at the neighbours of an edge pixel can
 * use negative rows and columns.
 */
#include "play/field_map.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/error_log.h"
#include "runtime/archive.h"

uint8_t** gaPixelState = nullptr;
uint8_t* mPortBits = nullptr;

namespace vlt {
uint8_t* mPixelBuffer = nullptr;
uint8_t* mScreenBits = nullptr;
int32_t mSilhouette = 0;
int32_t mClaimedPixels = 0;
int32_t mClaimedSilhouette = 0;
int32_t mFieldRate = 0;
int32_t mSilhouetteRate = 0;
// Directions 0 to 3 are up, left, down and right, as y grows downward. Adding 1 modulo 4 turns
// counter-clockwise and adding 2 reverses; the border walks of loop closing rely on this order.
const int32_t gaStepX[4] = {0, -1, 0, 1};
const int32_t gaStepY[4] = {-1, 0, 1, 0};
} // namespace vlt

namespace {

// The owners of the buffers named above; the names are what the game reads.
std::unique_ptr<uint8_t[]> g_portBits;
std::unique_ptr<uint8_t[]> g_pixelBuffer;
std::unique_ptr<uint8_t[]> g_screenBits;

// One pointer per buffer row, each at column 0 of its row; gaPixelState points at the fifth.
uint8_t* gaPixelRows[FIELD_ROWS];

uint8_t* FieldRow(int y) {
    return gaPixelState[y];
}

// The buffer and the row table, the map's bytes still to be written.
void AllocatePixelState() {
    // The buffer is kept from one build to the next and only cleared again.
    if (!vlt::mPixelBuffer) {
        g_pixelBuffer = std::make_unique<uint8_t[]>(FIELD_BUFFER_SIZE);
        vlt::mPixelBuffer = g_pixelBuffer.get();
    }
    // A map entry shorter than the field leaves the rest without silhouette.
    std::memset(vlt::mPixelBuffer, 0, FIELD_BUFFER_SIZE);
    for (int row = 0; row < FIELD_ROWS; ++row) {
        gaPixelRows[row] = vlt::mPixelBuffer + row * FIELD_PITCH + FIELD_GUARD;
    }
    // Must be set before FinishPixelState, which reaches the rows through it; from here on row and
    // column -FIELD_GUARD are valid indices.
    gaPixelState = gaPixelRows + FIELD_GUARD;
}

// Rows 0..479 hold the stored map: only its silhouette bit is kept, the whole field becomes enemy area, and
// the band around it is written.
void FinishPixelState() {
    // Clears the rows above and below in pairs: y = -1 goes with row FIELD_HEIGHT, y = -2 with
    // FIELD_HEIGHT + 1.
    for (int y = -FIELD_GUARD; y < 0; ++y) {
        std::memset(FieldRow(y) - FIELD_GUARD, 0, FIELD_PITCH);
        std::memset(FieldRow(FIELD_HEIGHT - 1 - y) - FIELD_GUARD, 0, FIELD_PITCH);
    }
    // Has to follow the loop above, which also zeroes these two rows. They are filled over the
    // whole pitch, guard columns included.
    std::memset(FieldRow(-1) - FIELD_GUARD, PS_ENEMY, FIELD_PITCH);
    std::memset(FieldRow(FIELD_HEIGHT) - FIELD_GUARD, PS_ENEMY, FIELD_PITCH);
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        uint8_t* row = FieldRow(y);
        // The fixed offsets here and after the field assume a guard of four columns.
        row[-4] = row[-3] = row[-2] = 0;
        row[-1] = PS_ENEMY;
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            // A map is outside data: any other stored bit would make phantom edges and lines.
            row[x] = static_cast<uint8_t>((row[x] & PS_SILHOUETTE) | PS_ENEMY);
        }
        row[FIELD_WIDTH] = PS_ENEMY;
        row[FIELD_WIDTH + 1] = row[FIELD_WIDTH + 2] = row[FIELD_WIDTH + 3] = 0;
    }
}

void ReplaceZeroIndex(uint8_t* picture) {
    // Both ways of setting the picture end here, so index 0 never reaches the compositing.
    std::replace(picture, picture + FIELD_PIXELS, uint8_t{0}, PICTURE_ZERO_INDEX);
}

// The clamped rows and columns of a rectangle; false when nothing of it lies on the field.
bool ClampToField(const RECT& rect, RECT& out) {
    out.left = std::max(rect.left, 0);
    out.top = std::max(rect.top, 0);
    out.right = std::min(rect.right, FIELD_WIDTH);
    out.bottom = std::min(rect.bottom, FIELD_HEIGHT);
    // Empty and inverted rectangles fail this test as well as those wholly outside.
    return out.left < out.right && out.top < out.bottom;
}

#if defined(__SSE2__)
// Sixteen copies of one byte.
inline __m128i Bytes(uint8_t value) {
    return _mm_set1_epi8(static_cast<char>(value));
}

// FieldPixelIndex for sixteen pixels at once.
inline void ComposeSixteen(const uint8_t* state, const uint8_t* picture, uint8_t* out) {
    // Unaligned loads, because a rectangle may start at any column.
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture));
    const __m128i zero = _mm_setzero_si128();
    const __m128i enemyBit = Bytes(PS_ENEMY);
    const __m128i coverBits = Bytes(PS_ENEMY | PS_SILHOUETTE);
    // Comparing the masked byte with the mask itself gives 0xFF where all its bits are set and 0
    // elsewhere, so the results serve as selection masks.
    const __m128i enemy = _mm_cmpeq_epi8(_mm_and_si128(s, enemyBit), enemyBit);
    const __m128i cover = _mm_cmpeq_epi8(_mm_and_si128(s, coverBits), coverBits);
    const __m128i noBorder = _mm_cmpeq_epi8(_mm_and_si128(s, Bytes(PS_BORDER)), zero);
    // A fixed index (175 over unclaimed silhouette, 16 on a border outside the enemy area), or else the
    // picture, with COVERED_BIT over enemy area.
    const __m128i fixed =
        _mm_or_si128(cover, _mm_andnot_si128(_mm_or_si128(enemy, noBorder), _mm_set1_epi8(-1)));
    // Selects by XOR: where cover is set, LINE_INDEX ^ (COVER_INDEX ^ LINE_INDEX) leaves
    // COVER_INDEX; elsewhere LINE_INDEX remains.
    const __m128i index =
        _mm_xor_si128(Bytes(LINE_INDEX), _mm_and_si128(cover, Bytes(COVER_INDEX ^ LINE_INDEX)));
    const __m128i shown = _mm_or_si128(p, _mm_and_si128(enemy, Bytes(COVERED_BIT)));
    // Must give the same bytes as FieldPixelIndex, which handles the columns left over at the end
    // of a row.
    const __m128i result = _mm_or_si128(_mm_and_si128(fixed, index), _mm_andnot_si128(fixed, shown));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
}
#endif

} // namespace

bool BuildPixelState(uint32_t fieldMapOffset, int archive) {
    AllocatePixelState();
    // Unpacks straight into the field's rows, one pitch apart. The target starts FIELD_GUARD rows
    // and columns into the buffer, so the size limit is reduced by that much.
    const bool read = ReadPackedData(fieldMapOffset, gaPixelState[0], FIELD_WIDTH, FIELD_PITCH, archive,
                                     FIELD_BUFFER_SIZE - FIELD_GUARD * FIELD_PITCH - FIELD_GUARD) != nullptr;
    if (!read) {
        CErrorLog::OutF("BuildPixelState: field map %u of archive %d unreadable, no silhouette",
                        fieldMapOffset, archive);
        // Drops whatever a failed read may have left, so no partial silhouette remains.
        std::memset(vlt::mPixelBuffer, 0, FIELD_BUFFER_SIZE);
    }
    // Runs after a failed read too, so the field is playable either way, and after the unpacking,
    // so the guard band ends up with its proper values.
    FinishPixelState();
    return read;
}

void BuildPixelStateFrom(const uint8_t* map) {
    AllocatePixelState();
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        // A null map gives a field without silhouette.
        if (map) {
            std::memcpy(FieldRow(y), map + y * FIELD_WIDTH, FIELD_WIDTH);
        } else {
            std::memset(FieldRow(y), 0, FIELD_WIDTH);
        }
    }
    FinishPixelState();
}

bool LoadPortBits(uint32_t pictureOffset, int archive) {
    g_portBits = std::make_unique<uint8_t[]>(FIELD_PIXELS);
    // The assignment above frees the previous picture, so the plain pointer has to follow at once.
    mPortBits = g_portBits.get();
    const bool read = ReadPackedData(pictureOffset, mPortBits, 0, 0, archive, FIELD_PIXELS) != nullptr;
    if (!read) {
        CErrorLog::OutF("LoadPortBits: picture %u of archive %d unreadable, shown flat", pictureOffset,
                        archive);
        std::memset(mPortBits, PICTURE_ZERO_INDEX, FIELD_PIXELS);
    }
    ReplaceZeroIndex(mPortBits);
    return read;
}

void SetPortBits(const uint8_t* picture) {
    g_portBits = std::make_unique<uint8_t[]>(FIELD_PIXELS);
    mPortBits = g_portBits.get();
    // Reads FIELD_PIXELS bytes. The picture must not be the current mPortBits, whose buffer is
    // already gone here.
    std::memcpy(mPortBits, picture, FIELD_PIXELS);
    ReplaceZeroIndex(mPortBits);
}

void ComposeField() {
    // Needed before CombineBG, which only logs and returns without a screen buffer.
    if (!vlt::mScreenBits) {
        g_screenBits = std::make_unique<uint8_t[]>(FIELD_PIXELS);
        vlt::mScreenBits = g_screenBits.get();
    }
    CombineBG(nullptr);
    vlt::mClaimedSilhouette = 0;
    vlt::mClaimedPixels = 0;
    int32_t count = 0;
    if (gaPixelState) {
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            const uint8_t* row = FieldRow(y);
            for (int x = 0; x < FIELD_WIDTH; ++x) {
                // Adds the masked bit itself, which counts pixels because PS_SILHOUETTE is 1.
                count += row[x] & PS_SILHOUETTE;
            }
        }
    }
    vlt::mSilhouette = count;
}

void FreeField() {
    g_portBits.reset();
    mPortBits = nullptr;
    g_screenBits.reset();
    vlt::mScreenBits = nullptr;
    // Only the table of this file is dropped; a gaPixelState that points elsewhere is left alone.
    if (gaPixelState == gaPixelRows + FIELD_GUARD) {
        gaPixelState = nullptr;
    }
    g_pixelBuffer.reset();
    vlt::mPixelBuffer = nullptr;
}

// A point beyond the field's guard ring has no run through it (a boss can be pushed that far past an
// edge); the guard ring itself is read as the field's own.
bool InGuardedField(int x, int y) {
    return x >= -FIELD_GUARD && x < FIELD_WIDTH + FIELD_GUARD && y >= -FIELD_GUARD &&
           y < FIELD_HEIGHT + FIELD_GUARD;
}

// Counts the open pixels in column x that join up with y. With rows 3 to 7 open and y = 5, the
// upward walk takes 5, 4 and 3, the downward one 6 and 7, giving 5.
int32_t CountFieldRunV(int x, int y) {
    constexpr uint8_t open = PS_LINE | PS_ENEMY;
    if (!InGuardedField(x, y)) {
        return 0;
    }
    int32_t n = 0;
    for (int row = y; row >= 0 && (gaPixelState[row][x] & open); --row) {
        ++n;
    }
    // Starts one below y so that y is not counted twice, and at row 0 when y lies above the field.
    for (int row = std::max(y + 1, 0); row < FIELD_HEIGHT && (gaPixelState[row][x] & open); ++row) {
        ++n;
    }
    return n;
}

int32_t CountFieldRunH(int x, int y) {
    constexpr uint8_t open = PS_LINE | PS_ENEMY;
    if (!InGuardedField(x, y)) {
        return 0;
    }
    const uint8_t* row = gaPixelState[y];
    int32_t n = 0;
    for (int col = x; col >= 0 && (row[col] & open); --col) {
        ++n;
    }
    for (int col = std::max(x + 1, 0); col < FIELD_WIDTH && (row[col] & open); ++col) {
        ++n;
    }
    return n;
}

// Takes a rectangle out of the enemy area and outlines it with edge pixels. Silhouette bits stay,
// and neither the claim counters nor the screen are updated here.
void ClaimRect(const RECT& rect) {
    RECT r;
    if (!ClampToField(rect, r)) {
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* row = FieldRow(y);
        for (int x = r.left; x < r.right; ++x) {
            row[x] &= static_cast<uint8_t>(~PS_ENEMY);
        }
        row[r.left] |= PS_EDGE;
        // The right side is exclusive, so a rectangle from 4 to 10 gets its edges in columns 4 and
        // 9.
        row[r.right - 1] |= PS_EDGE;
    }
    uint8_t* top = FieldRow(r.top);
    uint8_t* bottom = FieldRow(r.bottom - 1);
    // The corners already have their edge bit from the row loop.
    for (int x = r.left + 1; x < r.right - 1; ++x) {
        top[x] |= PS_EDGE;
        bottom[x] |= PS_EDGE;
    }
}

void ResetRect(const RECT& rect) {
    // Columns are widened outward to multiples of four: 5 to 9 becomes 4 to 12. Rows are taken
    // exactly.
    const int left = rect.left < 0 ? 0 : (rect.left & ~3);
    const int right = rect.right < FIELD_WIDTH + 1 ? ((rect.right + 3) & ~3) : FIELD_WIDTH;
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, FIELD_HEIGHT);
    if (left >= right) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        uint8_t* row = FieldRow(y);
        for (int x = left; x < right; ++x) {
            // The same state a fresh field starts with: edges, lines and trace marks go, the
            // silhouette stays.
            row[x] = static_cast<uint8_t>((row[x] & PS_SILHOUETTE) | PS_ENEMY);
        }
    }
}

void CombineBG(const RECT* rect) {
    RECT r{0, 0, FIELD_WIDTH, FIELD_HEIGHT};
    // A rectangle that is empty after clamping composes nothing, as the loops below do not run.
    if (rect) {
        r.left = std::max(rect->left, 0);
        r.top = std::max(rect->top, 0);
        r.right = std::min(rect->right, FIELD_WIDTH);
        r.bottom = std::min(rect->bottom, FIELD_HEIGHT);
    }
    if (!mPortBits || !gaPixelState || !gaPixelState[0] || !vlt::mScreenBits) {
        CErrorLog::Out("CombineBG::ありゃ、mPortBits/gaPixelStateが無効");
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* state = FieldRow(y);
        const uint8_t* picture = mPortBits + y * FIELD_WIDTH;
        uint8_t* out = vlt::mScreenBits + y * FIELD_WIDTH;
        int x = r.left;
#if defined(__SSE2__)
        // Whole blocks of sixteen only, so nothing right of the rectangle is written: a width of
        // 20 takes one block and leaves four pixels to the loop below.
        for (; x + 16 <= r.right; x += 16) {
            ComposeSixteen(state + x, picture + x, out + x);
        }
#endif
        for (; x < r.right; ++x) {
            out[x] = FieldPixelIndex(state[x], picture[x]);
        }
    }
}

void UpdateCaptureRates() {
    // Rates are thousandths, rounded down: a quarter of the field gives 250.
    vlt::mFieldRate = static_cast<int32_t>(static_cast<uint32_t>(vlt::mClaimedPixels) * 1000u /
                                           static_cast<uint32_t>(FIELD_PIXELS));
    if (vlt::mSilhouette == 0) {
        CErrorLog::Out("vlt::mSilhouette == 0");
        // Keeps the division below defined; the 1 is stored, so the message is not repeated until
        // the silhouette is counted anew.
        vlt::mSilhouette = 1;
    }
    vlt::mSilhouetteRate = static_cast<int32_t>(static_cast<uint32_t>(vlt::mClaimedSilhouette) * 1000u /
                                                static_cast<uint32_t>(vlt::mSilhouette));
}
