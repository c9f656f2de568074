// The replay header: the game state at a stage's start and the seed of random stream 1, stored as the first
// 168 bytes of a replay file. In memory it is a plain record; on disk it is written and read field by field,
// little-endian, at fixed offsets, every byte not named here zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t REPLAY_HEADER_SIZE = 168;
constexpr size_t REPLAY_MAGIC_SIZE = 32;
constexpr size_t REPLAY_SCORE_TEXT_SIZE = 17; // 16 characters and a NUL

// Byte offsets of the stored fields.
enum : size_t {
    RH_MAGIC = 0,
    RH_FINAL_SCORE = 32,
    RH_START_SCORE = 58,
    RH_START_EXTEND = 75,
    RH_GAME_KIND = 92,
    RH_STAGE_ID = 96,
    RH_DIFFICULTY = 100,
    RH_STOCK = 104,
    RH_SPEED_LEVEL = 108,
    RH_BOMBS = 112,
    RH_SHIELD = 116,
    RH_MAX_CHAIN = 120,
    RH_ITEM_CYCLE = 124,
    RH_MOVE_ASSIST = 128,
    RH_CHIP_LEVEL = 129, // the first reserved byte; older files hold 0 there
    RH_SEED = 132,
    RH_START_FRAMES = 136,
    RH_CHIPS_FOR_LEVEL = 140,
    RH_CHIP_VALUE = 144,
    RH_TARGETS = 148, // start stock, start bombs, time limit
    RH_PACKED_SIZE = 160,
    RH_CRC = 164,
};

// The magic texts (21 bytes each, followed by a NUL in the field): the version written and the older one
// that is still read.
extern const char kReplayMagic023[];
extern const char kReplayMagic022[];
constexpr size_t REPLAY_MAGIC_TEXT_LENGTH = 21;

// Bounds of the stored fields that a file must respect to be played.
constexpr int32_t REPLAY_LAST_STAGE_ID = 64;
constexpr int32_t REPLAY_MAX_STOCK = 10;
constexpr int32_t REPLAY_MAX_BOMBS = 10;
constexpr int32_t REPLAY_MAX_SPEED_LEVEL = 7;
constexpr int32_t REPLAY_MAX_ITEM_CYCLE = 30;
constexpr int32_t REPLAY_MAX_CHIP_LEVEL = 18;
constexpr int32_t REPLAY_MIN_CHIP_VALUE = 10000; // the value after a reset; it only grows from there
constexpr uint32_t REPLAY_MAX_PACKED_SIZE = 0x10000;
// The input log: one pad byte per timed frame (245 s); a stage's time limit cannot exceed it.
constexpr int32_t REPLAY_LOG_FRAMES = 14700;
// Frames STAGE START may run before its rectangle is fixed: playback waits for that count there, and a
// damaged count would hold it on STAGE START for as long as it says. An hour is far beyond any real wait,
// so a player who lingers there still saves a replay that loads.
constexpr int32_t REPLAY_MAX_START_FRAMES = 60 * 60 * 60;

struct ReplayHeader {
    char mMagic[REPLAY_MAGIC_SIZE] = {};
    char mFinalScore[REPLAY_SCORE_TEXT_SIZE] = {};  // score when the stage play ended
    char mStartScore[REPLAY_SCORE_TEXT_SIZE] = {};  // score at the stage's start
    char mStartExtend[REPLAY_SCORE_TEXT_SIZE] = {}; // next-extend score at the stage's start
    int32_t mGameKind = 0;
    int32_t mStageId = 0;
    int32_t mDifficulty = 0;
    int32_t mStock = 0;
    int32_t mSpeedLevel = 0;
    int32_t mBombs = 0;
    int32_t mShield = 0;
    int32_t mMaxChain = 0;
    int32_t mItemCycle = 0;
    uint8_t mMoveAssist = 0;
    uint8_t mChipLevel = 0;
    uint32_t mSeed = 0; // of random stream 1
    int32_t mStartFrames = 0;
    int32_t mChipsForLevel = 0;
    int32_t mChipValue = 0;
    int32_t mTargets[3] = {}; // start stock, start bombs, time limit in frames
    uint32_t mPackedSize = 0;
    uint16_t mCrc = 0;
};

// The magic versions a file may carry.
enum class ReplayVersion { Unknown, V022, V023 };

// Writes the 168 stored bytes (the reserved ones zero).
void EncodeReplayHeader(const ReplayHeader& header, uint8_t* out);
// Reads the 168 stored bytes; text fields are copied whole (a text without its NUL stays so; see
// CheckReplayHeader).
void DecodeReplayHeader(const uint8_t* in, ReplayHeader& header);
// The version of the magic field: its text and NUL compared within the field, the padding after them
// ignored.
ReplayVersion GetReplayVersion(const char* magic);
// Copies the version-023 magic into the field, zero-filled.
void SetReplayMagic(ReplayHeader& header);
// Empty when every field is within its range, else a short description of the first field that is not
// (for the log). The packed size is checked by the loader, which knows the file.
std::string CheckReplayHeader(const ReplayHeader& header);
