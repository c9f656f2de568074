/*
 * Converts a replay header between its record and the 168 stored bytes, recognises its version
 * text and checks its ranges. Encoding and decoding walk the same offsets field by field, so the
 * stored form depends on neither struct padding nor the machine's byte order. Decoding takes the
 * bytes as they are; a reader has to ask GetReplayVersion and CheckReplayHeader before it relies
 * on the values. No state is kept between calls.
 */
#include "play/replay_header.h"

#include <cstdio>
#include <cstring>

#include "play/game_state.h"

const char kReplayMagic023[] = "VLT Replay ver.023\r\n\x1a";
const char kReplayMagic022[] = "VLT Replay ver.022\r\n\x1a";
// sizeof counts the closing NUL, so each array is 21 + 1 = 22 bytes. The comparisons and the copy
// below use that size and must stay within the 32-byte field.
static_assert(sizeof(kReplayMagic023) == REPLAY_MAGIC_TEXT_LENGTH + 1);
static_assert(sizeof(kReplayMagic022) == REPLAY_MAGIC_TEXT_LENGTH + 1);

namespace {

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void PutU32(uint8_t* out, size_t offset, uint32_t v) {
    out[offset] = static_cast<uint8_t>(v);
    out[offset + 1] = static_cast<uint8_t>(v >> 8);
    out[offset + 2] = static_cast<uint8_t>(v >> 16);
    out[offset + 3] = static_cast<uint8_t>(v >> 24);
}

// The cast keeps the bit pattern, so -1 is stored as FF FF FF FF and GetI32 turns it back into -1.
void PutI32(uint8_t* out, size_t offset, int32_t v) {
    PutU32(out, offset, static_cast<uint32_t>(v));
}

uint32_t GetU32(const uint8_t* in, size_t offset) {
    // Each byte is widened to unsigned before its shift. As a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(in[offset]) | static_cast<uint32_t>(in[offset + 1]) << 8 |
           static_cast<uint32_t>(in[offset + 2]) << 16 | static_cast<uint32_t>(in[offset + 3]) << 24;
}

int32_t GetI32(const uint8_t* in, size_t offset) {
    return static_cast<int32_t>(GetU32(in, offset));
}

// A stored score: a NUL within the field, and only digits and blanks before it.
bool IsScoreText(const char* text) {
    // The loop ends with the field, so a text without a NUL is not read past its 17 bytes. An
    // empty text passes at once, and blanks may stand anywhere among the digits.
    for (size_t i = 0; i < REPLAY_SCORE_TEXT_SIZE; ++i) {
        if (text[i] == '\0') {
            return true;
        }
        if (text[i] != ' ' && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    return false;
}

// Both bounds are inclusive. The value is an int32_t so that the one-byte fields share the table
// with the wide ones.
struct RangeRule {
    const char* name;
    int32_t value;
    int32_t low;
    int32_t high;
};

std::string Describe(const char* name, int32_t value) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %d", name, value);
    return text;
}

} // namespace

void EncodeReplayHeader(const ReplayHeader& h, uint8_t* out) {
    // Clearing first gives the gaps between fields, such as bytes 49..57 and 130..131, their
    // zeros. The buffer must have room for all 168 bytes.
    std::memset(out, 0, REPLAY_HEADER_SIZE);
    std::memcpy(out + RH_MAGIC, h.mMagic, REPLAY_MAGIC_SIZE);
    std::memcpy(out + RH_FINAL_SCORE, h.mFinalScore, REPLAY_SCORE_TEXT_SIZE);
    std::memcpy(out + RH_START_SCORE, h.mStartScore, REPLAY_SCORE_TEXT_SIZE);
    std::memcpy(out + RH_START_EXTEND, h.mStartExtend, REPLAY_SCORE_TEXT_SIZE);
    PutI32(out, RH_GAME_KIND, h.mGameKind);
    PutI32(out, RH_STAGE_ID, h.mStageId);
    PutI32(out, RH_DIFFICULTY, h.mDifficulty);
    PutI32(out, RH_STOCK, h.mStock);
    PutI32(out, RH_SPEED_LEVEL, h.mSpeedLevel);
    PutI32(out, RH_BOMBS, h.mBombs);
    PutI32(out, RH_SHIELD, h.mShield);
    PutI32(out, RH_MAX_CHAIN, h.mMaxChain);
    PutI32(out, RH_ITEM_CYCLE, h.mItemCycle);
    out[RH_MOVE_ASSIST] = h.mMoveAssist;
    out[RH_CHIP_LEVEL] = h.mChipLevel;
    PutU32(out, RH_SEED, h.mSeed);
    PutI32(out, RH_START_FRAMES, h.mStartFrames);
    PutI32(out, RH_CHIPS_FOR_LEVEL, h.mChipsForLevel);
    PutI32(out, RH_CHIP_VALUE, h.mChipValue);
    for (size_t i = 0; i < 3; ++i) {
        // The three targets land at 148, 152 and 156, right before the packed size at 160.
        PutI32(out, RH_TARGETS + 4 * i, h.mTargets[i]);
    }
    PutU32(out, RH_PACKED_SIZE, h.mPackedSize);
    // The CRC is stored as the record holds it, low byte at 164 and high byte at 165. Nothing is
    // computed here, so the caller fills in mCrc and mPackedSize first.
    out[RH_CRC] = static_cast<uint8_t>(h.mCrc);
    out[RH_CRC + 1] = static_cast<uint8_t>(h.mCrc >> 8);
}

void DecodeReplayHeader(const uint8_t* in, ReplayHeader& h) {
    std::memcpy(h.mMagic, in + RH_MAGIC, REPLAY_MAGIC_SIZE);
    std::memcpy(h.mFinalScore, in + RH_FINAL_SCORE, REPLAY_SCORE_TEXT_SIZE);
    std::memcpy(h.mStartScore, in + RH_START_SCORE, REPLAY_SCORE_TEXT_SIZE);
    std::memcpy(h.mStartExtend, in + RH_START_EXTEND, REPLAY_SCORE_TEXT_SIZE);
    h.mGameKind = GetI32(in, RH_GAME_KIND);
    h.mStageId = GetI32(in, RH_STAGE_ID);
    h.mDifficulty = GetI32(in, RH_DIFFICULTY);
    h.mStock = GetI32(in, RH_STOCK);
    h.mSpeedLevel = GetI32(in, RH_SPEED_LEVEL);
    h.mBombs = GetI32(in, RH_BOMBS);
    h.mShield = GetI32(in, RH_SHIELD);
    h.mMaxChain = GetI32(in, RH_MAX_CHAIN);
    h.mItemCycle = GetI32(in, RH_ITEM_CYCLE);
    h.mMoveAssist = in[RH_MOVE_ASSIST];
    h.mChipLevel = in[RH_CHIP_LEVEL];
    h.mSeed = GetU32(in, RH_SEED);
    h.mStartFrames = GetI32(in, RH_START_FRAMES);
    h.mChipsForLevel = GetI32(in, RH_CHIPS_FOR_LEVEL);
    h.mChipValue = GetI32(in, RH_CHIP_VALUE);
    for (size_t i = 0; i < 3; ++i) {
        h.mTargets[i] = GetI32(in, RH_TARGETS + 4 * i);
    }
    h.mPackedSize = GetU32(in, RH_PACKED_SIZE);
    // The shift binds tighter than the OR, and both bytes are promoted to int, so the result is at
    // most 0xFFFF and the cast loses nothing.
    h.mCrc = static_cast<uint16_t>(in[RH_CRC] | in[RH_CRC + 1] << 8);
}

// Both comparisons cover 22 bytes, so the pointer must lead to at least that many. The two texts
// differ only in their last digit.
ReplayVersion GetReplayVersion(const char* magic) {
    // The text with its NUL: a field without a NUL there matches neither.
    if (std::memcmp(magic, kReplayMagic023, sizeof kReplayMagic023) == 0) {
        return ReplayVersion::V023;
    }
    if (std::memcmp(magic, kReplayMagic022, sizeof kReplayMagic022) == 0) {
        return ReplayVersion::V022;
    }
    return ReplayVersion::Unknown;
}

void SetReplayMagic(ReplayHeader& header) {
    // Bytes 22..31 follow the text and its NUL; clearing keeps an earlier content of the field
    // from being stored there.
    std::memset(header.mMagic, 0, REPLAY_MAGIC_SIZE);
    std::memcpy(header.mMagic, kReplayMagic023, sizeof kReplayMagic023);
}

std::string CheckReplayHeader(const ReplayHeader& h) {
    // The table order decides which field is reported when several are out of range. The seed has
    // no rule because any 32-bit value is accepted.
    const RangeRule rules[] = {
        {"game kind", h.mGameKind, GK_NORMAL, GK_MISSION},
        {"stage id", h.mStageId, 0, REPLAY_LAST_STAGE_ID},
        {"difficulty", h.mDifficulty, DIFFICULTY_EASY, DIFFICULTY_HARD},
        {"stock", h.mStock, 0, REPLAY_MAX_STOCK},
        {"speed level", h.mSpeedLevel, 0, REPLAY_MAX_SPEED_LEVEL},
        {"bombs", h.mBombs, 0, REPLAY_MAX_BOMBS},
        {"shield", h.mShield, 0, 1},
        {"max chain", h.mMaxChain, 0, INT32_MAX},
        {"item cycle", h.mItemCycle, 0, REPLAY_MAX_ITEM_CYCLE},
        {"move assist", h.mMoveAssist, 0, 1},
        {"chip level", h.mChipLevel, 0, REPLAY_MAX_CHIP_LEVEL},
        {"start frames", h.mStartFrames, 0, REPLAY_MAX_START_FRAMES},
        {"chips for level", h.mChipsForLevel, 0, INT32_MAX},
        {"chip value", h.mChipValue, REPLAY_MIN_CHIP_VALUE, INT32_MAX},
        {"start stock", h.mTargets[0], 0, REPLAY_MAX_STOCK},
        {"start bombs", h.mTargets[1], 0, REPLAY_MAX_BOMBS},
        {"time limit", h.mTargets[2], 1, REPLAY_LOG_FRAMES},
    };
    for (const RangeRule& rule : rules) {
        // Both ends pass: a stock of 10 is accepted, while 11 returns "stock 11".
        if (rule.value < rule.low || rule.value > rule.high) {
            return Describe(rule.name, rule.value);
        }
    }
    // The message gives only the field's name, not its text, which may have no NUL to end it.
    if (!IsScoreText(h.mFinalScore)) {
        return "final score";
    }
    if (!IsScoreText(h.mStartScore)) {
        return "start score";
    }
    if (!IsScoreText(h.mStartExtend)) {
        return "start extend score";
    }
    return {};
}
