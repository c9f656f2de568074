// What the game remembers between runs: cleared stages, heard music, seen endings, the last entered name, the
// settings and unlock words, the play time, the start credits, the rankings and the attacks survived. Both
// records are kept in the file "VLT.ini" in the working directory.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>

// Stage records 0..64 (stages, then missions): the file keeps a cleared bit and a ranking table for each.
inline constexpr int STAGE_COUNT = 65;
// Table -1 (the main NORMAL GAME ranking), then one per stage id.
inline constexpr int RANKING_TABLES = STAGE_COUNT + 1;
inline constexpr int RANKING_PLACES = 10; // place 0 is the best

// One ranking place: the 16-character score text of a DecimalNumber and a name of up to 8 characters.
struct RankingEntry {
    char mScore[17];
    char mName[9];
};

struct SystemData {
    char mTag[8];             // "vlt42d" (or "VLT42d"), kept as read
    uint32_t mClearedBits[3]; // bit n: stage record n cleared (n = 0..64)
    uint32_t mMusicBits;      // bit n: music track n heard
    uint32_t mEndingBits;     // bit 0 true ending, bit 1 the route's other ending, bit 2 mission ending
    char mLastName[9];        // the name last entered in a ranking
    uint32_t mSettings;       // the settings word (CFG_*)
    uint32_t mUnlocks;        // the unlock word (UNLOCK_*)
    uint32_t mPlayTime;       // total play time in milliseconds, saturating at 0x7FFFFFFF
    int32_t mStartCredits;    // credits given at the start of a normal game
    RankingEntry mRanking[RANKING_TABLES][RANKING_PLACES]; // [table + 1][place]
};

// The attacks survived per boss unit: 126 bits in 16 groups over five words (gaAttackGroup).
struct AttackBits {
    uint32_t mWord[5];
};

namespace vlt {
extern SystemData mSystemData;
extern AttackBits mAttackBits;
extern uint32_t mPlayStart; // the play clock: millisecond clock reading at its last start
} // namespace vlt

// A field of the settings or unlock word: `mask` is the value's mask before the shift.
struct WordField {
    int shift;
    uint32_t mask;
    constexpr uint32_t Get(uint32_t word) const { return (word >> shift) & mask; }
    constexpr uint32_t Set(uint32_t word, uint32_t value) const {
        return (word & ~(mask << shift)) | ((value & mask) << shift);
    }
};

// The settings word.
inline constexpr WordField CFG_DIFFICULTY{0, 0x7};    // 0 EASY, 1 NORMAL, 2 HARD
inline constexpr WordField CFG_REST{3, 0xF};          // stock at the start of a game
inline constexpr WordField CFG_BOMB{7, 0xF};          // bombs at the start, 1..3
inline constexpr WordField CFG_MOVE_ASSIST{11, 0x1};  // 0 OFF, 1 ON
inline constexpr WordField CFG_INST_SKIP{12, 0x1};    // 1: the instructions are not shown
inline constexpr WordField CFG_MUSIC{13, 0x3};        // 0 NONE, 1 MIDI, 2 WAVE
inline constexpr WordField CFG_MUSIC_VOLUME{15, 0x7}; // 0..4
inline constexpr WordField CFG_SOUND{18, 0x1};        // 0 OFF, 1 ON
inline constexpr WordField CFG_SOUND_VOLUME{19, 0x7}; // 0..4
inline constexpr WordField CFG_SOUND_MODE{22, 0x1};   // 0 SAFE, 1 ORIGINAL
inline constexpr WordField CFG_STATUS{23, 0x1};       // 0 FLOATING, 1 FIXED
inline constexpr WordField CFG_RATE_GAUGE{24, 0x1};   // 0 FLOATING, 1 CENTER
inline constexpr WordField CFG_FPS_CPU{25, 0x1};      // 0 OFF, 1 ON
inline constexpr WordField CFG_HIT_DISP{26, 0x1};     // 1: hit rectangles are drawn
inline constexpr WordField CFG_LANGUAGE{27, 0x1};     // 0 JAPANESE, 1 ENGLISH

// The unlock word.
inline constexpr uint32_t UNLOCK_SNAP_SHOT = 1u << 0;  // screenshot item in the pause menu
inline constexpr uint32_t UNLOCK_HIT_DRAW = 1u << 1;   // the HIT DISP option is offered
inline constexpr WordField UNLOCK_REST_LIMIT{3, 0xF};  // highest REST choice
inline constexpr WordField UNLOCK_BOMB_LIMIT{7, 0xF};  // highest BOMB value kept at load
inline constexpr uint32_t UNLOCK_FREE_SHOT = 1u << 11; // F11 saves a screenshot in every scene
inline constexpr uint32_t UNLOCK_LANGUAGE = 1u << 12;  // the LANGUAGE option is offered
inline constexpr uint32_t UNLOCK_TAG_UPPER = 1u << 13; // the file was loaded with the tag "VLT42d"

inline constexpr uint32_t MUSIC_BITS_DEFAULT = 0x8048; // tracks 3, 6 and 15
inline constexpr uint32_t SETTINGS_DEFAULT = 0x262199;
inline constexpr uint32_t UNLOCKS_DEFAULT = 0x198;

// The file and its sizes.
inline constexpr const char* SYSTEM_DATA_FILE = "VLT.ini";
inline constexpr int SYSTEM_DATA_BYTES = 17220;
inline constexpr int ATTACK_BITS_BYTES = 20;
inline constexpr int SYSTEM_FILE_BYTES = SYSTEM_DATA_BYTES + ATTACK_BITS_BYTES;

// The replay folder and the attract demo's folder inside it, made at start when missing.
inline constexpr const char* REPLAY_FOLDER = "replay";
inline constexpr const char* DEMO_FOLDER = "replay/demo";

// One boss unit's group of attack bits, in the order of the boss-unit rows.
struct AttackGroup {
    int word;
    int firstBit;
    int count;
};
inline constexpr int ATTACK_INDEX_COUNT = 126;
extern const AttackGroup gaAttackGroup[16];

// Fills both records with the defaults (and forgets a file that the last load kept in place).
void ResetSystemData();
// Start of the program: makes the replay folders, says a data, replay or screenshot folder that cannot be
// written, removes the temporary files of the game's saves that never finished, starts the play clock and
// reads "VLT.ini". The defaults when it is missing; when it cannot be opened (kept as it is, and logged:
// nothing is saved this run); or when it is short or wrongly tagged (logged and moved aside to
// "VLT.ini.bad", or "VLT.ini.bad-1" and so on when that is taken, and the new name logged; for a symbolic
// link the file it leads to is moved so in its own folder and the link stays; one that cannot be moved is
// kept in place like a file that cannot be opened). A file cut inside its attack bits is damaged too: it is
// logged and moved aside the same way, but what it holds before them stays in play. A file that the player
// may not write (its mode, or another user's file a link leads to) is read and kept as it is, and logged:
// nothing is saved over it this run.
void LoadSystemData();
// Adds the play time, then writes "VLT.ini"; a failed write keeps the old file, and a file that the load
// kept in place is not written over.
void SaveSystemData();

// Stage records 0..64 whose cleared bit is set.
int CountClearedStages();
// False for ids outside 0..64.
bool IsStageCleared(int id);
// For ids 0..64: the cleared bit and the music bit of the track (the record's own, which the stage table
// knows; play's MarkStageCleared (id) looks it up).
void MarkStageCleared(int id, int musicTrack);
// False for tracks outside 0..31.
bool IsMusicUnlocked(int track);

// Adds the time since the play clock's start to the play time and restarts the clock; grants at most one
// play-time unlock and returns 1 when it did.
int AddPlayTime();

// Table -1 or 0..64, place 0..9; null for anything else.
const char* GetRankingName(int table, int place);
const char* GetRankingScore(int table, int place);
// The 1-based place the score (its 16-character text) would take, 0 when it does not enter; a tie goes below.
int FindRankPlace(int table, const char* scoreText);
bool IsRankIn(int table, const char* scoreText);
// Enters the score and name (up to 8 characters) at its place and remembers the name.
void InsertRanking(int table, const char* name, const char* scoreText);

// The same for a number that gives its text with ToString (DecimalNumber).
template <class Number>
concept HasScoreText = requires(Number& n) {
    { n.ToString() } -> std::convertible_to<const char*>;
};
template <HasScoreText Number> int FindRankPlace(int table, Number& score) {
    return FindRankPlace(table, score.ToString());
}
template <HasScoreText Number> bool IsRankIn(int table, Number& score) {
    return IsRankIn(table, score.ToString());
}
template <HasScoreText Number> void InsertRanking(int table, const char* name, Number& score) {
    InsertRanking(table, name, score.ToString());
}

const char* GetLastName();

// Set bits over the 16 groups.
int CountAttackBits();
// Global attack index 0..125 by the group table; false for any other index.
bool IsAttackCleared(int index);
// Set bits of a non-negative int; 0 for v < 1.
int CountBits(int v);

// Whether a Japanese gothic font is available. The text layer installs the probe that answers; without one
// the answer is false.
bool HasJapaneseFont();
void SetJapaneseFontProbe(std::function<bool()> probe);
