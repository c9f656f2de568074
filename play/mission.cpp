/*
 * Loads a mission's start values, goals and optional boss script by stage id, then runs the script
 * and judges the play against the goals. Load copies the start values into the shared play
 * variables, sets vlt::mStageId and rewinds the reader. StepEvent then walks the script one frame
 * per call and leaves attack events and lists for the Take methods to collect. The judging methods
 * find their rule through vlt::mStageId and compare live play counters with the targets Load
 * stored, so a Load has to come first.
 */
#include "play/mission.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/error_log.h"
#include "play/boss_wander.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/play_hooks.h"
#include "play/replay.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/random.h"

namespace vlt {
Mission mMission;
// While this is null, an MJ_CAPTURED_BOSS mission clears on the silhouette rate alone.
bool (*mCapturedBossCheck)() = nullptr;
} // namespace vlt

// The position in this list is the mission index, and the file and rule tables follow the same
// order: id 40 stands at index 1, and so does its rule. A change of order here must be made in
// those tables too. The -1 ends the search in FindMissionIndex.
const int32_t gaMissionOrder[MISSION_COUNT + 1] = {
    37, 40, 38, 42, 50, 52, 48, 56, 46, 44, 54, 58, 63, 41, 39,
    53, 51, 43, 49, 57, 47, 45, 55, 59, 60, 62, 64, 61, -1,
};

// The system archive opens with the mission records (640 bytes of room each), then the scripts (512 each);
// the parameter blocks lie far beyond the collection's pictures, STAGE_PARAM_ROOM bytes apart.
const MissionFile gaMissionFile[MISSION_COUNT] = {
    // script  size   record      index code
    {0, 0, 16},          // 0 M01
    {0, 0, 656},         // 1 M02
    {17936, 176, 1296},  // 2 M03
    {0, 0, 1936},        // 3 M04
    {0, 0, 2576},        // 4 M05
    {0, 0, 3216},        // 5 M06
    {0, 0, 3856},        // 6 M07
    {0, 0, 4496},        // 7 M08
    {18448, 172, 5136},  // 8 M09
    {18960, 192, 5776},  // 9 M10
    {19472, 160, 6416},  // 10 M11
    {0, 0, 7056},        // 11 M12
    {0, 0, 7696},        // 12 M13
    {19984, 160, 8336},  // 13 M14
    {0, 0, 8976},        // 14 M15
    {0, 0, 9616},        // 15 M16
    {0, 0, 10256},       // 16 M17
    {20496, 196, 10896}, // 17 M18
    {21008, 160, 11536}, // 18 M19
    {0, 0, 12176},       // 19 M20
    {21520, 172, 12816}, // 20 M21
    {0, 0, 13456},       // 21 M22
    {22032, 208, 14096}, // 22 M23
    {0, 0, 14736},       // 23 M24
    {22544, 160, 15376}, // 24 M25
    {0, 0, 16016},       // 25 M26
    {23056, 196, 16656}, // 26 M27
    {23568, 172, 17296}, // 27 M28
};

// The table is flat with three difficulties to a row, so an entry is row * 3 + column: row 2 on
// HARD is entry 8, 1064960.
const uint32_t gaStageParamOffset[STAGE_PARAM_PLACES] = {
    // EASY   NORMAL   HARD       row unit
    1048576, 1050624, 1052672, // 0 vt010
    1054720, 1056768, 1058816, // 1 vt020
    1060864, 1062912, 1064960, // 2 vt030
    1067008, 1069056, 1071104, // 3 vt040
    1073152, 1075200, 1077248, // 4 vt050
    1079296, 1081344, 1083392, // 5 vt060
    1085440, 1087488, 1089536, // 6 vt070
    1091584, 1093632, 1095680, // 7 vt080
    1097728, 1099776, 1101824, // 8 vt090
    1103872, 1105920, 1107968, // 9 vt100
    1110016, 1112064, 1114112, // 10 vt110
    1116160, 1118208, 1120256, // 11 vt120
    1122304, 1124352, 1126400, // 12 vt130
    1128448, 1130496, 1132544, // 13 vt140
    1134592, 1136640, 1138688, // 14 vt150
    1140736, 1142784, 1144832, // 15 vt10b
};

// These go on where the stage blocks end, at the same spacing of 2048: index 27 lies at 1146880 +
// 27 * 2048 = 1202176.
const uint32_t gaMissionParamOffset[MISSION_COUNT] = {
    1146880, 1148928, 1150976, 1153024, // M01-M04
    1155072, 1157120, 1159168, 1161216, // M05-M08
    1163264, 1165312, 1167360, 1169408, // M09-M12
    1171456, 1173504, 1175552, 1177600, // M13-M16
    1179648, 1181696, 1183744, 1185792, // M17-M20
    1187840, 1189888, 1191936, 1193984, // M21-M24
    1196032, 1198080, 1200128, 1202176, // M25-M28
};

// clang-format off
const MissionRule gaMissionRule[MISSION_COUNT] = {
    {37, MJ_PERFECT, MC_NONE},          // M01
    {40, MJ_ON, MC_GRAZE},              // M02
    {38, MJ_SURVIVE, MC_NONE},          // M03
    {42, MJ_AVOID_POINT, MC_NONE},      // M04
    {50, MJ_CAPTURE_LIMIT, MC_NONE},    // M05
    {52, MJ_FIELD_LIMIT, MC_NONE},      // M06
    {48, MJ_ON, MC_SCORE},              // M07
    {56, MJ_ON, MC_CHIPS},              // M08
    {46, MJ_ON, MC_GRAZE},              // M09
    {44, MJ_SURVIVE, MC_NONE},          // M10
    {54, MJ_ON, MC_CHAIN},              // M11
    {58, MJ_ON, MC_SCORE},              // M12
    {63, MJ_CAPTURED_BOSS, MC_NONE},    // M13
    {41, MJ_SURVIVE, MC_NONE},          // M14
    {39, MJ_CAPTURE_LIMIT, MC_NONE},    // M15
    {53, MJ_ON, MC_CHIPS},              // M16
    {51, MJ_FIELD_LIMIT, MC_NONE},      // M17
    {43, MJ_SURVIVE, MC_NONE},          // M18
    {49, MJ_ON, MC_CHAIN},              // M19
    {57, MJ_PERFECT, MC_NONE},          // M20
    {47, MJ_ON, MC_GRAZE},              // M21
    {45, MJ_CAPTURE_PERFECT, MC_NONE},  // M22
    {55, MJ_SURVIVE, MC_NONE},          // M23
    {59, MJ_AVOID_POINT, MC_NONE},      // M24
    {60, MJ_ON, MC_CHIPS},              // M25
    {62, MJ_PERFECT, MC_NONE},          // M26
    {64, MJ_SURVIVE, MC_NONE},          // M27
    {61, MJ_ON, MC_SCORE},              // M28
};
// clang-format on

namespace {

// The boss's moving bit in its state word.
constexpr uint32_t kBossMoveBit = 0x01;

// Reaching 800 clears the missions that ask for a partial claim; where a perfect claim is asked,
// it is the point from which anything short of 1000 fails.
constexpr int32_t kClearRate = 800;
constexpr int32_t kPerfectRate = 1000;

// Assembling the bytes singly makes the result independent of the host's byte order and of
// alignment. The bytes FE FF FF FF give -2.
int32_t ReadLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// A text field copied whole and terminated within its size.
void CopyText(char* dest, const uint8_t* src, size_t size) {
    std::memcpy(dest, src, size);
    // A text that fills its whole field loses its last byte here; a shorter one keeps its own
    // terminator.
    dest[size - 1] = '\0';
}

// The claim that passes 800 has to land on 1000 at once: 799 leaves the play undecided, 800 and
// 999 fail, 1000 clears.
int32_t Perfect(int32_t rate) {
    if (rate == kPerfectRate) {
        return MISSION_CLEARED;
    }
    return rate < kClearRate ? MISSION_UNDECIDED : MISSION_FAILED;
}

// A start value of the record held within what the play can carry (the replay header keeps the same
// bounds); a change is logged.
int32_t Bounded(int32_t value, int32_t low, int32_t high, const char* field, int index) {
    const int32_t bounded = std::clamp(value, low, high);
    if (bounded != value) {
        CErrorLog::OutF("ReadMissionData ミッション %d の %s を %d から %d に補正", index + 1, field, value,
                        bounded);
    }
    return bounded;
}

} // namespace

// The pointer leads into the static table, so the caller must not free it. It is null for an id
// that is no mission, which callers use as the test for an ordinary stage.
const MissionRule* GetMissionRule(int32_t id) {
    const int32_t index = FindMissionIndex(id);
    return index < 0 ? nullptr : &gaMissionRule[index];
}

int32_t FindMissionIndex(int32_t id) {
    for (int32_t i = 0; gaMissionOrder[i] >= 0; ++i) {
        if (gaMissionOrder[i] == id) {
            return i;
        }
    }
    return -1;
}

// Unlike FindMissionIndex this never returns -1: an unknown stage is logged and answered with 0,
// so the result can index the mission tables directly.
int32_t GetMissionIndex() {
    const int32_t index = FindMissionIndex(vlt::mStageId);
    if (index < 0) {
        CErrorLog::Out("ありえない！");
        return 0;
    }
    return index;
}

// The length is not checked here: bytes must hold at least MISSION_DATA_SIZE bytes. The numbers
// are stored as read; ReadMissionData bounds the start values afterwards.
void ParseMissionData(const uint8_t* bytes, MissionData& out) {
    CopyText(out.captionJp, bytes + MISSION_DATA_CAPTION_JP, MISSION_CAPTION_BYTES);
    CopyText(out.captionEn, bytes + MISSION_DATA_CAPTION_EN, MISSION_CAPTION_BYTES);
    out.startStock = ReadLe32(bytes + MISSION_DATA_START_STOCK);
    out.startBombs = ReadLe32(bytes + MISSION_DATA_START_BOMBS);
    out.timeLimit = ReadLe32(bytes + MISSION_DATA_TIME_LIMIT);
    out.spawnAroundStart = ReadLe32(bytes + MISSION_DATA_SPAWN_AROUND_START);
    out.targetValue = ReadLe32(bytes + MISSION_DATA_TARGET_VALUE);
    out.targetY = ReadLe32(bytes + MISSION_DATA_TARGET_Y);
    CopyText(out.targetScore, bytes + MISSION_DATA_TARGET_SCORE, MISSION_SCORE_TEXT_BYTES);
}

// Every failing check comes before the parsing, so on false the caller's out is unchanged.
bool ReadMissionData(int index, MissionData& out) {
    if (index < 0 || index >= MISSION_COUNT) {
        CErrorLog::OutF("ReadMissionData ミッション番号 %d が範囲外", index);
        return false;
    }
    uint32_t size = 0;
    uint8_t* bytes = ReadPackedData(gaMissionFile[index].mData, nullptr, 0, 0, ARC_SYSTEM, 0, &size);
    if (!bytes) {
        CErrorLog::OutF("ReadMissionData ミッション %d のデータが読めない", index + 1);
        return false;
    }
    const bool whole = size >= MISSION_DATA_SIZE;
    if (whole) {
        ParseMissionData(bytes, out);
        // The play starts on the last of its lives at least: its stock counts the lives beside it.
        out.startStock = Bounded(out.startStock, 1, REPLAY_MAX_STOCK, "start stock", index);
        out.startBombs = Bounded(out.startBombs, 0, REPLAY_MAX_BOMBS, "start bombs", index);
        out.timeLimit = Bounded(out.timeLimit, 1, REPLAY_LOG_FRAMES, "time limit", index);
    } else {
        CErrorLog::OutF("ReadMissionData ミッション %d のデータが短い (%u バイト)", index + 1, size);
    }
    // Both the whole and the short record reach this; out holds copies, so nothing refers to the
    // buffer any more.
    FreePackedData(bytes);
    return whole;
}

Mission::Mission() = default;

Mission::~Mission() {
    FreeScript();
}

// Only the script and its length go. mActive and the reader's position are left to the callers,
// Load and SetScript, which both settle them afterwards.
void Mission::FreeScript() {
    mScript.reset();
    mScriptLength = 0;
}

void Mission::ResetReader() {
    mPos = 0;
    mEventNo = 0;
    mAttackList = -1;
    mFrame = 0;
    mMode = EV_FREE;
    // Since -1 lies before frame 0, the first StepEvent with a script moves on at once from the
    // record at word 0, and that record's own code is not carried out.
    mNextFrame = -1;
    mEnded = 0;
    mAttackDue = 0;
}

// The index is not checked, so it must come from a successful lookup. False covers both a mission
// without a script and one whose script can't be used; only the latter is logged.
bool Mission::LoadScript(int32_t index) {
    const MissionFile& file = gaMissionFile[index];
    if (file.mScript == 0) {
        return false;
    }
    uint32_t size = 0;
    uint8_t* bytes = ReadPackedData(file.mScript, nullptr, 0, 0, ARC_SYSTEM, 0, &size);
    if (!bytes) {
        CErrorLog::OutF("Mission::Load ミッション %d のイベントが読めない", index + 1);
        return false;
    }
    // The size must match the table exactly and divide into whole words: 176 bytes make 44 words.
    // Otherwise no script is installed.
    const bool sound = size == file.mScriptSize && size % 4 == 0 && size > 0;
    if (sound) {
        std::vector<int32_t> words(size / 4);
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = ReadLe32(bytes + 4 * i);
        }
        // SetScript makes its own copy, so the temporary words may go when this block ends.
        SetScript(words.data(), static_cast<int32_t>(words.size()));
    } else {
        CErrorLog::OutF("Mission::Load ミッション %d のイベントの大きさが違う (%u バイト)", index + 1, size);
    }
    FreePackedData(bytes);
    return sound;
}

// Null words or a length of 0 switch the script off, and StepEvent then just counts frames. The
// old script is freed before the copy, so words must not point into it.
void Mission::SetScript(const int32_t* words, int32_t length) {
    FreeScript();
    if (words && length > 0) {
        // One word of -2 after the script: a reader of the last designation that goes on to its -2 (the
        // list end of vt150) stops there rather than past the copy when the script lacks it.
        mScript = std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(length) + 1);
        std::memcpy(mScript.get(), words, sizeof(int32_t) * static_cast<size_t>(length));
        mScript[length] = EV_LIST_END;
        // The length leaves out the added end word, so RecordWords never takes it for part of a
        // record.
        mScriptLength = length;
    }
    mActive = mScript ? 1 : 0;
    ResetReader();
}

// There are three cases: a mission with a readable record, a mission whose record can't be read,
// and an ordinary stage. The flags cleared first are those that not every case sets, so nothing of
// them survives from the previous stage.
void Mission::Load(int32_t id) {
    mActive = 0;
    mSpawnAroundStart = 0;
    mTargetDone = 0;
    FreeScript();

    const int32_t index = FindMissionIndex(id);
    MissionData data;
    if (index >= 0 && ReadMissionData(index, data)) {
        mTargets[0] = data.startStock;
        mTargets[1] = data.startBombs;
        mTargets[2] = data.timeLimit;
        vlt::mStartStock = data.startStock;
        vlt::mStartBombs = data.startBombs;
        vlt::mTimeLimit = data.timeLimit;
        mSpawnAroundStart = data.spawnAroundStart != 0;
        mTargetValue = data.targetValue;
        mTargetY = data.targetY;
        mTargetScore.SetString(data.targetScore);
        mActive = LoadScript(index) ? 1 : 0;
        mIsMission = 1;
    } else if (index >= 0) {
        // An unreadable record: the mission's own rules with the start values as they are.
        mTargets[0] = vlt::mStartStock;
        mTargets[1] = vlt::mStartBombs;
        mTargets[2] = vlt::mTimeLimit;
        mTargetValue = 0;
        mTargetY = 0;
        mTargetScore.SetInt(0);
        mIsMission = 1;
    } else {
        // The copying runs in opposite directions: in playback mTargets is the source and
        // overwrites the shared start values, otherwise the shared values are noted in mTargets.
        // The goal values keep their old contents for an ordinary stage, as mIsMission and the
        // rule lookup keep the judging away from them.
        if (vlt::mReplayPlayback) {
            RestoreMissionStart();
            vlt::mStartStock = mTargets[0];
            vlt::mStartBombs = mTargets[1];
            vlt::mTimeLimit = mTargets[2];
        } else {
            mTargets[0] = vlt::mStartStock;
            mTargets[1] = vlt::mStartBombs;
            mTargets[2] = vlt::mTimeLimit;
        }
        mIsMission = 0;
    }
    vlt::mStageId = id;
    // SetScript has rewound the reader already when there is a script; the other cases need it
    // here so that mFrame starts at 0 for them as well.
    ResetReader();
}

// An index out of range is logged and leaves the loaded mission as it was.
void Mission::LoadByIndex(int32_t index) {
    if (index < 0 || index >= MISSION_COUNT) {
        CErrorLog::OutF("Mission::LoadByIndex ミッション番号 %d が範囲外", index);
        return;
    }
    Load(gaMissionOrder[index]);
}

// ---- The event reader -----------------------------------------------------------------------------------

int32_t Mission::RecordWords(int32_t pos) const {
    // A record is a frame, a code and, for a code of 1 or more, that many attack numbers: code 3
    // takes 5 words, code 0 or a negative one takes 2. The answer 0 means that no whole record
    // starts at pos. The sums are 64-bit so that a huge code in a damaged script can't overflow
    // and pass the length check.
    if (!mScript || pos < 0 || static_cast<int64_t>(pos) + 2 > mScriptLength) {
        return 0;
    }
    const int32_t code = mScript[pos + 1];
    const int64_t words = code >= 1 ? static_cast<int64_t>(code) + 2 : 2;
    return pos + words <= mScriptLength ? static_cast<int32_t>(words) : 0;
}

// Reads the record at mPos unchecked; AdvanceEvent calls it only after RecordWords has found that
// record whole.
void Mission::LogRecord() const {
    const int32_t frame = mScript[mPos];
    const int32_t code = mScript[mPos + 1];
    char line[64];
    if (code >= 1) {
        std::snprintf(line, sizeof line, "<%d>%6d:攻撃指定[%d]", mEventNo, frame, mScript[mPos + 2]);
        std::string text = line;
        // Starts at 1 because the first number is already in the line. The text grows in a string,
        // since a long list would not fit the 64 bytes.
        for (int32_t i = 1; i < code; ++i) {
            std::snprintf(line, sizeof line, "%d,", mScript[mPos + 2 + i]);
            text += line;
        }
        CErrorLog::Out(text);
    } else if (code == 0) {
        CErrorLog::OutF("<%d>%6d:攻撃指定[]", mEventNo, frame);
    } else if (code == EV_MOVE) {
        CErrorLog::OutF("<%d>%6d:MOVE", mEventNo, frame);
    } else if (code == EV_STOP) {
        CErrorLog::OutF("<%d>%6d:STOP", mEventNo, frame);
    } else if (code == EV_FREE) {
        CErrorLog::OutF("<%d>%6d:FREE", mEventNo, frame);
    } else {
        CErrorLog::OutF("<%d>不明なコード[%d]", mEventNo, code);
    }
}

// Both the current record, for its length, and the one after it must be whole before mPos moves.
// At the end mPos therefore stays on the last good record, and mEnded stops further calls from
// StepEvent.
void Mission::AdvanceEvent() {
    const int32_t words = RecordWords(mPos);
    const int32_t next = mPos + words;
    if (words == 0 || RecordWords(next) == 0) {
        // No whole record follows (the end, or a damaged or cut-off script): the script is over.
        CErrorLog::Out("Event終了");
        mNextFrame = EV_END_FRAME;
        mEnded = 1;
        return;
    }
    mEventNo += 1;
    mPos = next;
    mNextFrame = mScript[mPos];
    LogRecord();
}

// Meant for one call per frame: it takes the boss's state word and returns it with the moving bit
// as the script wants it. mAttackDue is cleared first, so an attack event lasts until the next
// call and TakeAttackEvent has to be asked in between.
uint32_t Mission::StepEvent(uint32_t state) {
    mAttackDue = 0;
    if (!mActive || !mScript) {
        mFrame += 1;
        return state;
    }
    // A record is left only once its frame has passed, and records already in the past are stepped
    // over without effect. The frames of a script must therefore rise strictly: of two records at
    // frame 100 the first is carried out, and at 101 the second is skipped.
    while (!mEnded && mFrame > mNextFrame) {
        AdvanceEvent();
    }
    if (!mEnded && mFrame == mNextFrame) {
        const int32_t code = mScript[mPos + 1];
        if (code < 0) {
            mMode = code; // an unknown negative code holds the boss like EV_FREE
        } else if (code >= 1) {
            // The list starts after the frame and the code. It outlives mAttackDue and waits for
            // TakeAttackList, but a later attack record replaces one not yet taken.
            mAttackList = mPos + 2;
            mAttackDue = 1;
        }
    }
    // The mode is applied on every frame, not just on its record's, so a MOVE or STOP holds until
    // another negative code arrives. Attack records don't change it, and EV_FREE passes the bit
    // through as it came.
    if (mMode == EV_MOVE) {
        state |= kBossMoveBit;
    } else if (mMode == EV_STOP) {
        state &= ~kBossMoveBit;
    }
    mFrame += 1;
    return state;
}

// Asking doesn't use up the event: further calls before the next StepEvent answer true again.
bool Mission::TakeAttackEvent(BossMotion* motion) {
    if (!mAttackDue || !motion) {
        return false;
    }
    // The whole state word is replaced, so other bits set in it are dropped along with the old
    // timer.
    motion->m_state = kBossMoveBit;
    motion->m_timer = 0;
    return true;
}

// Hands out each list once. The pointer leads into the script itself and dies with the next Load
// or SetScript. No count comes with it; the record's code, the word just before the list, holds
// the count.
const int32_t* Mission::TakeAttackList() {
    if (!mScript || mAttackList < 0) {
        // Having no list is normal without a script, so only an active one logs it.
        if (mActive) {
            CErrorLog::Out("イベントがないのに読み出した");
        }
        return nullptr;
    }
    const int32_t* list = mScript.get() + mAttackList;
    mAttackList = -1;
    return list;
}

// ---- Rules ---------------------------------------------------------------------------------------------

bool Mission::TargetPointClaimed() const {
    // A missing field or a point outside 640 by 480 counts as not claimed, so it can't fail the
    // mission. mTargetValue serves as the x here, and the array is indexed by row first.
    if (!gaPixelState || mTargetValue < 0 || mTargetValue >= 640 || mTargetY < 0 || mTargetY >= 480) {
        return false;
    }
    return (gaPixelState[mTargetY][mTargetValue] & PS_ENEMY) == 0;
}

// Judges by area and captures only; an id without a rule is logged and stays undecided. The order
// of the tests within a case decides what wins when a clear and a failure fall together.
int32_t Mission::Judge() {
    const MissionRule* rule = GetMissionRule(vlt::mStageId);
    if (!rule) {
        CErrorLog::Out("ミッションが見つからないのでクリアしているかもわかりません");
        return MISSION_UNDECIDED;
    }
    const int32_t rate = vlt::mSilhouetteRate;
    switch (rule->mJudge) {
    case MJ_PERFECT:
        return Perfect(rate);
    // The goal of these missions is a counter, so no claimed area decides them here; CheckTarget
    // and IsScoreReached answer for them.
    case MJ_ON:
        return MISSION_UNDECIDED;
    case MJ_SURVIVE:
        return rate >= kClearRate ? MISSION_CLEARED : MISSION_UNDECIDED;
    case MJ_AVOID_POINT:
        // The point goes first: claiming it fails the mission even when the same claim brings the
        // rate to 1000.
        return TargetPointClaimed() ? MISSION_FAILED : Perfect(rate);
    case MJ_CAPTURE_LIMIT:
        // Here the clear goes first. With a limit of 5, a fifth capture that brings the rate to
        // 800 clears, while one that leaves it at 799 fails.
        if (rate >= kClearRate) {
            return MISSION_CLEARED;
        }
        return vlt::mCaptureCount >= mTargetValue ? MISSION_FAILED : MISSION_UNDECIDED;
    case MJ_CAPTURE_PERFECT:
        if (rate == kPerfectRate) {
            return MISSION_CLEARED;
        }
        return vlt::mCaptureCount >= mTargetValue ? MISSION_FAILED : MISSION_UNDECIDED;
    case MJ_FIELD_LIMIT:
        if (rate == kPerfectRate) {
            return MISSION_CLEARED;
        }
        // Unlike the capture limit, a field rate equal to the target is still allowed; only going
        // above it fails.
        return vlt::mFieldRate > mTargetValue ? MISSION_FAILED : MISSION_UNDECIDED;
    case MJ_CAPTURED_BOSS:
        if (rate < kClearRate) {
            return MISSION_UNDECIDED;
        }
        return !vlt::mCapturedBossCheck || vlt::mCapturedBossCheck() ? MISSION_CLEARED : MISSION_FAILED;
    }
    return MISSION_UNDECIDED;
}

// Missions judged by MJ_SURVIVE have this second way to clear beside the rate of 800 in Judge.
bool Mission::IsTimeOverClear() const {
    const MissionRule* rule = GetMissionRule(vlt::mStageId);
    return mIsMission && rule && rule->mJudge == MJ_SURVIVE;
}

// Reaching the target exactly is enough for each counter. The score is compared with mTargetScore,
// the others with mTargetValue. MC_NONE is never reached, so UpdateTarget stays false for missions
// without a counter.
bool Mission::CounterReached(MissionCounter counter) const {
    switch (counter) {
    case MC_GRAZE:
        return vlt::mGrazeCount.IsGreaterOrEqualInt(mTargetValue);
    case MC_CHAIN:
        return vlt::mMaxChain >= mTargetValue;
    case MC_CHIPS:
        return vlt::mChipsTaken >= mTargetValue;
    case MC_SCORE:
        return vlt::mScore.IsGreaterOrEqual(mTargetScore);
    case MC_NONE:
        break;
    }
    return false;
}

// Score missions are answered here because CheckTarget leaves them undecided.
bool Mission::IsScoreReached() const {
    const MissionRule* rule = GetMissionRule(vlt::mStageId);
    return mIsMission && rule && rule->mCounter == MC_SCORE && CounterReached(MC_SCORE);
}

// A target not yet reached counts as failed, so this is a final verdict and not a report of
// progress. Missions without a counter come back undecided.
int32_t Mission::CheckTarget() const {
    const MissionRule* rule = GetMissionRule(vlt::mStageId);
    if (!mIsMission || !rule || rule->mCounter == MC_NONE || rule->mCounter == MC_SCORE) {
        return MISSION_UNDECIDED;
    }
    // The answer is not latched here: when the target is first reached in this very frame, UpdateTarget
    // still reports it later in the frame and the mission clear is shown.
    return CounterReached(rule->mCounter) ? MISSION_CLEARED : MISSION_FAILED;
}

// True in just one call, the one that first finds the target reached; mTargetDone then keeps it
// false until the next Load.
bool Mission::UpdateTarget() {
    if (!mIsMission || mTargetDone) {
        return false;
    }
    const MissionRule* rule = GetMissionRule(vlt::mStageId);
    mTargetDone = rule && CounterReached(rule->mCounter) ? 1 : 0;
    return mTargetDone != 0;
}

void Mission::GetTargetPoint(int32_t& x, int32_t& y) const {
    const MissionRule* rule = GetMissionRule(vlt::mStageId);
    if (!mIsMission || !rule || rule->mJudge != MJ_AVOID_POINT) {
        // No point is marked by a plain -1 in both, not shifted to 16.16 like a real one.
        x = -1;
        y = -1;
        return;
    }
    // Whole pixels become 16.16: 320 gives 20971520.
    x = static_cast<int32_t>(static_cast<uint32_t>(mTargetValue) << 16);
    y = static_cast<int32_t>(static_cast<uint32_t>(mTargetY) << 16);
}

// The counter is looked at before the judge. A score mission falls through to its judge, and as
// those are MJ_ON in the rule table it ends as MT_NONE.
int32_t Mission::GetTargetKind() const {
    const MissionRule* rule = GetMissionRule(vlt::mStageId);
    if (!mIsMission || !rule) {
        return MT_NONE;
    }
    switch (rule->mCounter) {
    case MC_GRAZE:
        return MT_GRAZE;
    case MC_CHAIN:
        return MT_MAX_CHAIN;
    case MC_CHIPS:
        return MT_CHIPS;
    default:
        break;
    }
    switch (rule->mJudge) {
    case MJ_CAPTURE_LIMIT:
    case MJ_CAPTURE_PERFECT:
        return MT_CAPTURES;
    case MJ_FIELD_LIMIT:
        return MT_FIELD_RATE;
    default:
        return MT_NONE;
    }
}

// Without the record's flag the boss's own position is returned. With it, one of eight points
// around the start rectangle is drawn, each halfway between the rectangle and the field's edges or
// level with its middle, so mStartRect must be filled beforehand.
void Mission::PickSpawnPoint(int32_t& x, int32_t& y) const {
    if (!mSpawnAroundStart) {
        x = vlt::mBossX;
        y = vlt::mBossY;
        return;
    }
    const int32_t l = mStartRect.left;
    const int32_t t = mStartRect.top;
    const int32_t r = mStartRect.right;
    const int32_t b = mStartRect.bottom;
    // A start rectangle of (300, 220, 340, 260) gives x values 150, 320 and 490 and y values 110,
    // 240 and 370.
    const int32_t left = l / 2;
    const int32_t middleX = (l + r) / 2;
    const int32_t right = (r + 640) / 2;
    const int32_t top = t / 2;
    const int32_t middleY = (t + b) / 2;
    const int32_t bottom = (b + 480) / 2;
    // The two arrays are read as pairs, clockwise from the top left corner, so they must be
    // changed together: index 3 is the right side at middle height, (490, 240) in the example.
    const int32_t xs[8] = {left, middleX, right, right, right, middleX, left, left};
    const int32_t ys[8] = {top, top, top, middleY, bottom, bottom, bottom, middleY};
    const uint32_t point = Random1(8);
    x = static_cast<int32_t>(static_cast<uint32_t>(xs[point]) << 16);
    y = static_cast<int32_t>(static_cast<uint32_t>(ys[point]) << 16);
}

// The hooks read vlt::mMission when they are called, so they may be installed before a mission is
// loaded and need no renewal after a Load.
void InstallMissionHooks() {
    vlt::mPlayHooks.isMission = [] { return vlt::mMission.mIsMission != 0; };
    vlt::mPlayHooks.missionJudge = [] { return vlt::mMission.Judge(); };
    vlt::mPlayHooks.missionTimeOverClear = [] { return vlt::mMission.IsTimeOverClear(); };
}
