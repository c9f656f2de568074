// The collection: one page at a time over a scrolling backdrop, showing what the player has unlocked: the
// pictures of the cleared stages, a music test of the heard tracks, the attacks survived, the extra options
// granted by play time, and the endings seen, which can be played again.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

// The collection's palette and plane (the plane is the configuration's too): the 432 x 288 panel at (0, 0),
// two 128 x 128 backdrop tiles at (512, 0) and (512, 128), and three fonts of ten 16 x 32 digits from
// x 480 at y 384 (normal), 416 (locked) and 448 (highlighted).
inline constexpr ArchiveEntry COLLECTION_PALETTE_ENTRY{ARC_GRAPHIC, 5122246};
inline constexpr ArchiveEntry COLLECTION_PLANE_ENTRY{ARC_GRAPHIC, 5163311};
inline constexpr int COLLECTION_PANEL_W = 432;
inline constexpr int COLLECTION_PANEL_H = 288;
inline constexpr int COLLECTION_TILE_X = 512;
inline constexpr int COLLECTION_TILE_SIZE = 128;
inline constexpr int COLLECTION_DIGIT_X = 480;
inline constexpr int COLLECTION_DIGIT_Y[3] = {384, 416, 448};

// The galleries' entries of the system archive: the picture gallery's palette and plane (65 thumbnails of
// 64 x 48 at (64 (n mod 10), 48 (n div 10)), the locked one at (320, 288), the arrows at (0, 448) and
// (64, 448)), and the attack gallery's palette and two planes (attack i at (64 (i mod 10),
// 48 ((i mod 100) div 10)) of the first plane for i < 100, of the second for the rest; the locked cell at
// (384, 96) and the arrows at (0, 448) and (64, 448) of the second).
inline constexpr ArchiveEntry GALLERY_PALETTE_ENTRY{ARC_SYSTEM, 24862};
inline constexpr ArchiveEntry GALLERY_PLANE_ENTRY{ARC_SYSTEM, 25848};
inline constexpr ArchiveEntry ATTACK_GALLERY_PALETTE_ENTRY{ARC_SYSTEM, 174046};
inline constexpr ArchiveEntry ATTACK_GALLERY_PLANE_ENTRY[2] = {{ARC_SYSTEM, 175028}, {ARC_SYSTEM, 327571}};
inline constexpr int GALLERY_THUMB_W = 64;
inline constexpr int GALLERY_THUMB_H = 48;
inline constexpr int GALLERY_LOCKED_X = 320;
inline constexpr int GALLERY_LOCKED_Y = 288;
inline constexpr int ATTACK_LOCKED_X = 384;
inline constexpr int ATTACK_LOCKED_Y = 96;
inline constexpr int GALLERY_ARROW_Y = 448;
inline constexpr int GALLERY_ARROW_SIZE = 32;

// The menu's item codes, in the order of the list.
enum CollectionItem : int {
    CI_GRAPHIC = 0,
    CI_MUSIC = 1,
    CI_ENDING = 2,
    CI_ATTACK = 3,
    CI_EXCONFIG = 4,
    CI_EXIT = 5,
};
inline constexpr int COLLECTION_MAX_ITEMS = 6;
extern const char* const gaCollectionItemLabel[COLLECTION_MAX_ITEMS]; // by code

// GRAPHIC when a stage record is cleared, MUSIC, ATTACK, EXCONFIG, ENDING when an ending was seen, EXIT.
// Returns the number of items written.
int BuildCollectionItems(CollectionItem* items);

// The EXTRA CONFIG pages: PLAY TIME always, then the options the unlock word grants. Returns the count.
int BuildExtraConfigPages(int* pages);
// The play time as the page shows it, "%02d:%02d:%02d", 99:59:59 above 99 hours.
void FormatPlayTime(uint32_t ms, char* out, int size);

// The ENDING page's list: the endings whose bit is set, in the order 0 true, 1 other, 2 mission.
int BuildEndingList(int* endings);
// The route a replayed TRUE (trueEnding) or BAD ending shows: the cleared stages 0..36 shuffled with
// Random1, the first six; a list with fewer fills up with those it has (stage 0 without any); the BAD
// ending's last level is stage 26.
void BuildReplayRoute(bool trueEnding, int32_t* route);

// The music test's cursor after a move (0 right, 1 left, 2 up, 3 down) over three rows of seven.
int MoveMusicCursor(int cursor, int move);
// Where the music test draws track 0..20's number: the middle of its width and its top; three rows of seven.
inline int MusicTrackX(int track) {
    return 180 + 45 * (track % 7);
}
inline int MusicTrackY(int track) {
    return 190 + 45 * (track / 7);
}
// The picture grid's moves: the column (0..5, 6 for the page arrow) and row after a move (0 right, 1 left,
// 2 up, 3 down) on the page; the cursor never rests on a missing cell.
void MoveGridCursor(int page, int& column, int& row, int move);
bool GridCellExists(int page, int column, int row);
// The next (step +1) or previous (-1) cleared stage record from index, modulo 65; index itself when no
// other is cleared.
int NextClearedRecord(int index, int step);

// Draws 0..99 in the digit font of the colour (0 normal, 1 locked, 2 highlighted) centred on x.
void DrawTwoDigits(int n, int colour, int x, int y);

int CollectionScene(int message);
