// Missions: the 28 stages with rules of their own (start stock, bombs and time, a target, the clear
// judgement made at every capture) and the event scripts that drive the boss of 12 of them; the archive
// places of the mission records, the scripts and every stage parameter block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/types.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/decimal_number.h"

struct BossMotion;

inline constexpr int MISSION_COUNT = 28;
inline constexpr int DIFFICULTY_COUNT = 3;
inline constexpr int STAGE_PARAM_PLACES = BOSS_UNIT_COUNT * DIFFICULTY_COUNT;

// ---- Mission records ------------------------------------------------------------------------------------

// A mission record as stored: two captions, then six little-endian i32 and the target score's text.
inline constexpr uint32_t MISSION_CAPTION_BYTES = 256;
inline constexpr uint32_t MISSION_DATA_CAPTION_JP = 0;
inline constexpr uint32_t MISSION_DATA_CAPTION_EN = 256;
inline constexpr uint32_t MISSION_DATA_START_STOCK = 512;
inline constexpr uint32_t MISSION_DATA_START_BOMBS = 516;
inline constexpr uint32_t MISSION_DATA_TIME_LIMIT = 520;
inline constexpr uint32_t MISSION_DATA_SPAWN_AROUND_START = 524;
inline constexpr uint32_t MISSION_DATA_TARGET_VALUE = 528;
inline constexpr uint32_t MISSION_DATA_TARGET_Y = 532;
inline constexpr uint32_t MISSION_DATA_TARGET_SCORE = 536;
inline constexpr uint32_t MISSION_SCORE_TEXT_BYTES = 17; // 16 digits and a NUL
inline constexpr uint32_t MISSION_DATA_SIZE = 553;

// What a record holds. The captions are CP932 text ('@' breaks a line, '~' ends the caption), always
// NUL-terminated here.
struct MissionData {
    char captionJp[MISSION_CAPTION_BYTES];
    char captionEn[MISSION_CAPTION_BYTES];
    int32_t startStock;
    int32_t startBombs;
    int32_t timeLimit; // frames
    int32_t spawnAroundStart;
    int32_t targetValue; // target count, field-rate limit or target point x (pixels)
    int32_t targetY;     // target point y (pixels)
    char targetScore[MISSION_SCORE_TEXT_BYTES];
};

// Reads mission index's record; false (logged) when it is missing or shorter than a record.
bool ReadMissionData(int index, MissionData& out);
// A record from its stored bytes (size at least MISSION_DATA_SIZE).
void ParseMissionData(const uint8_t* bytes, MissionData& out);

// ---- Event scripts --------------------------------------------------------------------------------------

// Codes of a script record (word 1); a code n >= 1 designates the n attack ids that follow it.
enum : int32_t {
    EV_MOVE = -1, // from this frame on the boss is forced to move
    EV_STOP = -2, // from this frame on its move bit is cleared
    EV_FREE = -3, // the boss's own state is left alone
};
// The word that ends an attack list early; the script's copy is followed by one, so that the ids of its
// last designation are always ended.
inline constexpr int32_t EV_LIST_END = -2;
// The frame an ended script waits for (no stage reaches it).
inline constexpr int32_t EV_END_FRAME = 59940;

// ---- Archive places ------------------------------------------------------------------------------------

// Per mission index: its event script (position 0 when it has none) and its record, in the system archive.
struct MissionFile {
    uint32_t mScript;
    uint32_t mScriptSize; // bytes
    uint32_t mData;
};

// The mission ids in menu order, ended by -1; the position of an id is its mission index.
extern const int32_t gaMissionOrder[MISSION_COUNT + 1];
extern const MissionFile gaMissionFile[MISSION_COUNT];
// Parameter blocks: boss unit x 3 + difficulty, and one per mission index.
extern const uint32_t gaStageParamOffset[STAGE_PARAM_PLACES];
extern const uint32_t gaMissionParamOffset[MISSION_COUNT];

// Room of every entry at these places (the forge packs each entry into its room).
inline constexpr uint32_t MISSION_DATA_ROOM = 640;
inline constexpr uint32_t MISSION_SCRIPT_ROOM = 512;
inline constexpr uint32_t STAGE_PARAM_ROOM = 2048;

// ---- Rules ---------------------------------------------------------------------------------------------

// How a capture is judged.
enum MissionJudge : int32_t {
    MJ_PERFECT,         // 1000 clears, below 800 plays on, else failed
    MJ_ON,              // never decided at a capture
    MJ_SURVIVE,         // 800 clears, else on; time over clears too
    MJ_AVOID_POINT,     // the target point claimed fails, else as MJ_PERFECT
    MJ_CAPTURE_LIMIT,   // 800 clears; else failed once the captures reach the target
    MJ_CAPTURE_PERFECT, // 1000 clears; else failed once the captures reach the target
    MJ_FIELD_LIMIT,     // 1000 clears; a field rate above the target fails; else on
    MJ_CAPTURED_BOSS,   // 800: the boss unit decides (vlt::mCapturedBossCheck); else on
};

// What a mission counts towards its target.
enum MissionCounter : int32_t {
    MC_NONE,
    MC_GRAZE, // vlt::mGrazeCount
    MC_CHAIN, // vlt::mMaxChain
    MC_CHIPS, // vlt::mChipsTaken
    MC_SCORE, // vlt::mScore against the target score
};

// The HUD counter kinds.
enum : int32_t {
    MT_NONE = -1,
    MT_GRAZE = 0,
    MT_FIELD_RATE = 1,
    MT_CHIPS = 2,
    MT_CAPTURES = 3,
    MT_MAX_CHAIN = 4,
};

// Answers of Mission::Judge and Mission::CheckTarget.
enum : int32_t { MISSION_FAILED = 0, MISSION_CLEARED = 1, MISSION_UNDECIDED = 2 };

struct MissionRule {
    int32_t mId;
    MissionJudge mJudge;
    MissionCounter mCounter;
};
// By mission index.
extern const MissionRule gaMissionRule[MISSION_COUNT];

// The rule of a mission id; null for an id that is not a mission.
const MissionRule* GetMissionRule(int32_t id);
// The position of id in gaMissionOrder, or -1.
int32_t FindMissionIndex(int32_t id);
// The position of vlt::mStageId in gaMissionOrder; 0 after a log line when it is not a mission.
int32_t GetMissionIndex();

// The rules and the event-script reader of the current play.
class Mission {
public:
    Mission();
    ~Mission();
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    // Makes id the current play: a mission's record and script, or (for any other id) the start values kept
    // or, during playback, taken from the replay. Resets the reader.
    void Load(int32_t id);
    void LoadByIndex(int32_t index);

    // Takes a copy of a script of length words (none for length 0), makes it drive the boss and resets the
    // reader. Load does this with the mission's script.
    void SetScript(const int32_t* words, int32_t length);

    // One frame of the script, with the boss's state word; returns the word to keep.
    uint32_t StepEvent(uint32_t state);
    // True when an attack designation became due at the last StepEvent; the boss then starts one at once.
    bool TakeAttackEvent(BossMotion* motion);
    // The designated attack ids (the first is the attack mask; the count is the word before them), handed
    // out once; null when there is none. The ids of the script's last record are followed by EV_LIST_END.
    const int32_t* TakeAttackList();

    // The judgement after a capture: MISSION_FAILED, MISSION_CLEARED or MISSION_UNDECIDED.
    int32_t Judge();
    bool IsTimeOverClear() const;
    bool IsScoreReached() const;
    // When the bonus time runs out: MISSION_FAILED (a counter target missed), MISSION_CLEARED (reached) or
    // MISSION_UNDECIDED (no counter mission).
    int32_t CheckTarget() const;
    // Every frame: true once, at the frame a counter or score target is first reached.
    bool UpdateTarget();
    // The target point (16.16) of a mission that marks one, else (-1, -1).
    void GetTargetPoint(int32_t& x, int32_t& y) const;
    int32_t GetTargetKind() const;
    // Where a minion enters (16.16): the boss, or one of eight points around the start rectangle.
    void PickSpawnPoint(int32_t& x, int32_t& y) const;

    uint8_t mActive = 0;    // an event script drives the boss
    uint8_t mIsMission = 0; // the current play is a mission
    uint8_t mKeepSelect = 0;
    uint8_t mSpawnAroundStart = 0;
    int32_t mTargetValue = 0;
    int32_t mTargetY = 0;
    DecimalNumber mTargetScore;
    int32_t mTargets[3] = {}; // start stock, start bombs, time limit (frames)
    RECT mStartRect{};
    std::unique_ptr<int32_t[]> mScript;
    int32_t mScriptLength = 0; // words
    int32_t mPos = 0;          // the current record's frame word
    int32_t mEventNo = 0;
    int32_t mAttackList = -1; // index of the designated ids, -1 when none
    int32_t mFrame = 0;
    int32_t mMode = EV_FREE;
    int32_t mNextFrame = -1;
    uint8_t mTargetDone = 0;

private:
    void FreeScript();
    void ResetReader();
    bool LoadScript(int32_t index);
    // Moves to the next record, or ends the script when there is no whole record after this one.
    void AdvanceEvent();
    // Words of the record at pos, or 0 when it does not lie whole inside the script.
    int32_t RecordWords(int32_t pos) const;
    void LogRecord() const;
    bool TargetPointClaimed() const;
    bool CounterReached(MissionCounter counter) const;

    uint8_t mEnded = 0;     // the script has ended (logged once)
    uint8_t mAttackDue = 0; // a designation became due at the last step
};

// Puts the mission rules into the capture core's hooks (vlt::mPlayHooks): whether the play is a mission,
// the judgement after a capture and the time-over clear. The play scene calls it before play starts.
void InstallMissionHooks();

namespace vlt {
extern Mission mMission;
// Decides the boss-capture mission once its silhouette is taken: true clears, false fails. The boss unit of
// that mission sets it; while it is null, taking the silhouette clears.
extern bool (*mCapturedBossCheck)();
} // namespace vlt
