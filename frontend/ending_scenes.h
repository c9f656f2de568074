// The scenes that close a game: the staff roll at the end of the route, the ending after the last mission,
// and the two endings the stage selection leads to (a congratulation screen and a paged presentation).
// The collection plays the staff roll and the mission ending again; they then pop back to it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"
#include "runtime/archive.h"

// The graphic-archive entries of the staff roll: the thumbnail plane (36 stage thumbnails of 64 x 48 at
// ((i mod 6) * 64, (i div 6) * 48) and the placeholder at (0, 288)), the palette whose entries 0..63 and
// 208..239 the roll uses, and the letter plane of the credit letters (shared with the true ending).
inline constexpr ArchiveEntry STAFF_ROLL_THUMB_ENTRY{ARC_GRAPHIC, 4660172};
inline constexpr ArchiveEntry STAFF_ROLL_PALETTE_ENTRY{ARC_GRAPHIC, 4659783};
inline constexpr ArchiveEntry ENDING_LETTER_PLANE_ENTRY{ARC_GRAPHIC, 4759293};
// The true ending's palette and its five picture planes.
inline constexpr ArchiveEntry TRUE_ENDING_PALETTE_ENTRY{ARC_GRAPHIC, 4038249};
inline constexpr int TRUE_ENDING_PICTURES = 5;
inline constexpr ArchiveEntry TRUE_ENDING_PICTURE_ENTRY[TRUE_ENDING_PICTURES] = {
    {ARC_GRAPHIC, 4039128}, {ARC_GRAPHIC, 4116471}, {ARC_GRAPHIC, 4197979},
    {ARC_GRAPHIC, 4282074}, {ARC_GRAPHIC, 4372275},
};

// The thumbnails of the staff roll's column.
inline constexpr int STAFF_ROLL_THUMBS = 36;
inline constexpr int STAFF_ROLL_THUMB_W = 64;
inline constexpr int STAFF_ROLL_THUMB_H = 48;
inline constexpr int STAFF_ROLL_PLACEHOLDER_Y = 288;

// The credit letters on the letter plane: 72 glyphs 32 pixels high, "A".."Z" from (0, 416), "a".."z" from
// (0, 448) and "0".."9" with "-/:;.,!?~@" from (26, 116), each as wide as its width in gaCreditGlyphWidth.
inline constexpr int CREDIT_GLYPHS = 72;
inline constexpr int CREDIT_LETTER_GLYPHS = 52; // "A".."Z", "a".."z"
inline constexpr int CREDIT_GLYPH_HEIGHT = 32;
inline constexpr int CREDIT_BLANK_ADVANCE = 16; // what a character without a glyph advances
extern const uint8_t gaCreditGlyphWidth[CREDIT_GLYPHS];
// Where glyph i lies on the letter plane.
struct CreditGlyphRect {
    int x, y, w;
};
CreditGlyphRect CreditGlyphPlace(int glyph);
// The glyph of a character among the first `glyphs` glyphs, or -1.
int CreditGlyphOf(char c, int glyphs = CREDIT_GLYPHS);

// The true ending's caption and reveal cells on the letter plane: 13 caption cells of 160 x 32 at
// ((i mod 4) * 160, 288 + (i div 4) * 32) (0..4 headings, 5..9 names, 10 the top rule, 11 and 12 the
// bottom and top edges of a role list) and 10 reveal cells of 128 x 64 at ((i mod 5) * 128, 160 +
// (i div 5) * 64) (0 and 1 the music titles, 2..9 the captions of the last page).
inline constexpr int TRUE_CAPTION_CELLS = 13;
inline constexpr int TRUE_CAPTION_W = 160;
inline constexpr int TRUE_CAPTION_H = 32;
inline constexpr int TRUE_CAPTION_Y = 288;
inline constexpr int TRUE_REVEAL_CELLS = 10;
inline constexpr int TRUE_REVEAL_W = 128;
inline constexpr int TRUE_REVEAL_H = 64;
inline constexpr int TRUE_REVEAL_Y = 160;
// The picture parts of the true ending: parts 2k and 2k + 1 the left and right halves of picture k
// (k = 0..3), part 8 the narrow whole picture of plane 4.
inline constexpr int TRUE_PART_COUNT = 9;
inline constexpr int TRUE_LAST_PART_W = 177;
RECT TrueEndingPartRect(int part);

// The credit scripts: "#stop" where the scroll halts, "#end" the end, "@text" a heading, "" an empty row,
// anything else a credit line.
inline constexpr int STAFF_ROLL_SCRIPT_LINES = 99;
inline constexpr int MISSION_CREDIT_SCRIPT_LINES = 101;
extern const char* const gaStaffRollScript[STAFF_ROLL_SCRIPT_LINES];
extern const char* const gaMissionCreditScript[MISSION_CREDIT_SCRIPT_LINES];
// The role lists of the true ending: five lists of six lines.
extern const char* const gaTrueEndingRoles[5][6];

// The music of the endings.
inline constexpr int TRUE_ENDING_MUSIC = 5;
inline constexpr int OTHER_ENDING_MUSIC = 18;
inline constexpr int BAD_ENDING_MUSIC = 6;
// The staff roll leaves by itself after this many frames; A is ignored for the first 100.
inline constexpr int STAFF_ROLL_FRAME_LIMIT = 36000;
inline constexpr int STAFF_ROLL_SKIP_AFTER = 100;
// The mission ending ignores A for 3 s and leaves by itself after 120 s.
inline constexpr uint32_t MISSION_ENDING_SKIP_AFTER = 3000;
inline constexpr uint32_t MISSION_ENDING_TIME_LIMIT = 120000;

namespace vlt {
// The ending was started from the collection: the staff roll and the mission ending pop back to it.
extern uint8_t mEndingFromCollection;
} // namespace vlt

// GDI-style text in the back surface: grey at the four neighbours, then white, in the proportional gothic.
void DrawOutlinedText(const char* text, int x, int y, int height, bool italic);
// The credit letters at (x, y), whole pixels; a character without a glyph advances 16. Draws nothing
// without a set. Returns the x after the text.
class SpriteSet;
int DrawCreditLetters(const SpriteSet* letters, const char* text, int x, int y);
// The same with the 52 letter glyphs only.
int DrawEndingLetters(const SpriteSet* letters, const char* text, int x, int y);
// Cuts the 72 credit glyphs (hot spot at each glyph's top-left) into the set, which holds 72 cells.
void CutCreditLetters(SpriteSet& letters);

// The staff roll's picture show as the last frame drew it: the route level shown, the show's state, and
// the picture's place and scale (16.16); drawn is false on a frame that drew no picture.
struct StaffRollPicture {
    int level = 0;
    int state = 0;
    int32_t x = 0, y = 0, scale = 0;
    bool drawn = false;
};
StaffRollPicture GetStaffRollPicture();

int StaffRollScene(int message);
int MissionEndingScene(int message);
int BadEndingScene(int message);
int TrueEndingScene(int message);

// The staff roll's credit scroll: the top line and its y.
struct CreditScroll {
    int top = 0;           // the top line's index
    int32_t y = 480 << 16; // the top line's y (16.16)
    bool endFlag = false;  // "#stop" has been drawn
};
// One frame of the staff roll's scroll: unless the top line is "#stop" the script moves up by `step`
// (16.16) and a line that has left the screen (y < -lineHeight) makes the next the top one. Then every
// visible line from the top one to "#end" (or the screen's bottom) is handed to draw (index, whole-pixel
// y); reaching "#stop" sets the end flag. A script without "#end" stops at its last line.
void ScrollCredits(CreditScroll& s, const char* const* script, int lines, int32_t step, int lineHeight,
                   const std::function<void(int, int)>& draw);
// Draws a script line as the credit scrolls do: a heading upright in the larger size, any other line
// italic in the smaller; "", "#stop" and "#end" draw nothing.
void DrawCreditLine(const char* line, int x, int y, int headingHeight, int lineHeight);
