// The system archive's mission entries and parameter blocks: the 28 mission records, the event scripts of
// the scripted missions and a parameter block at every place of gaStageParamOffset and gaMissionParamOffset.
//
// The places and sizes are the game's (play/mission.h); the values come from the mission table
// (mission_table.cpp) and the units' parameter values (param_blocks.h). The table is checked before
// anything is made, so a mission that could not be won or a script the reader would misread fails the
// forge instead of the game.
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "play/mission.h"
#include "play/stage_params.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/mission_table.h"
#include "tools/forge/param_blocks.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

// The replay log's length: a timed play longer than this could not be replayed.
constexpr int32_t kReplayFrames = 14700;
// The field limits are exclusive: a target point may have x from 0 to 639 and y from 0 to 479.
constexpr int32_t kFieldWidth = 640;
constexpr int32_t kFieldHeight = 480;

// Owns one iconv conversion descriptor for its lifetime. Copying is deleted because two owners
// would close the same descriptor twice.
class Cp932Encoder {
public:
    Cp932Encoder() : m_cd(iconv_open("CP932", "UTF-8")) {
        // iconv_open reports failure with the value -1, not null. Throwing here means the
        // destructor does not run, so iconv_close never receives that value.
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw ForgeError("the system has no UTF-8 to CP932 converter");
        }
    }
    ~Cp932Encoder() { iconv_close(m_cd); }
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    std::string Encode(const std::string& utf8) {
        // CP932 needs at most two bytes for a character and UTF-8 at least one, so twice the input
        // size always has room and a failed conversion means the text itself cannot be converted.
        std::string out(utf8.size() * 2 + 8, '\0');
        // iconv takes a non-const source pointer but only advances it; the caller's string is not
        // written.
        char* src = const_cast<char*>(utf8.data());
        size_t srcLeft = utf8.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
            throw ForgeError("caption \"" + utf8 + "\" has no CP932 form");
        }
        // dstLeft is what iconv left unused. Three kana are 9 bytes of UTF-8: the buffer starts at
        // 26, 6 bytes are written, dstLeft ends at 20 and the string is cut to 6.
        out.resize(out.size() - dstLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

// Writes the low byte first whatever the host's byte order; -2 becomes FE FF FF FF. The block is
// not grown, so at + 4 must lie within it.
void PutLe32(Bytes& bytes, uint32_t at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (uint32_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
    }
}

void PutText(Bytes& bytes, uint32_t at, uint32_t room, const std::string& text, const std::string& what) {
    // Equality is refused too, which keeps at least one byte of the room for the terminating zero.
    if (text.size() >= room) {
        throw ForgeError(what + " is " + std::to_string(text.size()) + " bytes, room for " +
                         std::to_string(room - 1));
    }
    // No terminator is copied: the zero after the text is the one the block was filled with, so a
    // field must be written once into a zeroed block.
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

// Takes the mission's position in the table, not its stage id.
std::string MissionName(int index) {
    return "mission " + std::to_string(index) + " (" + kMissions[index].code + ")";
}

// The silhouette rule needs the uncovered share; a target point must lie on the field.
void CheckRecord(int index, std::vector<std::string>& problems) {
    const AuthoredMission& m = kMissions[index];
    // The mission, rule and file tables are indexed by position, while the stage table is indexed
    // by the id found here. Mixing the two would check a mission against another one's stage.
    const int32_t id = gaMissionOrder[index];
    const std::string name = MissionName(index);
    const MissionRule& rule = gaMissionRule[index];
    // Problems are collected instead of thrown, so one run reports everything wrong with the
    // table.
    auto problem = [&](const std::string& text) { problems.push_back(name + ": " + text); };

    if (rule.mId != id) {
        problem("rule row is for id " + std::to_string(rule.mId));
    }
    if (std::strcmp(gaStageTable[id].mCode, m.code) != 0) {
        problem(std::string("the stage table calls id ") + std::to_string(id) + " " + gaStageTable[id].mCode);
    }
    if (m.startStock < 1 || m.startStock > 10) {
        problem("start stock " + std::to_string(m.startStock) + " outside 1..10");
    }
    if (m.startBombs < 0 || m.startBombs > 10) {
        problem("start bombs " + std::to_string(m.startBombs) + " outside 0..10");
    }
    if (m.timeLimit < 60 || m.timeLimit > kReplayFrames) {
        problem("time limit " + std::to_string(m.timeLimit) + " frames outside 60.." +
                std::to_string(kReplayFrames));
    }
    // These rules read targetValue as a count or limit, where 0 is meaningless. MJ_AVOID_POINT is
    // left out because it uses the same field as an x coordinate, for which 0 is valid.
    const bool countsTarget = rule.mCounter == MC_GRAZE || rule.mCounter == MC_CHAIN ||
                              rule.mCounter == MC_CHIPS || rule.mJudge == MJ_CAPTURE_LIMIT ||
                              rule.mJudge == MJ_CAPTURE_PERFECT || rule.mJudge == MJ_FIELD_LIMIT;
    if (countsTarget && m.targetValue < 1) {
        problem("needs a target of at least 1");
    }
    // Together with the check above, this leaves 1..999 for a field-rate limit.
    if (rule.mJudge == MJ_FIELD_LIMIT && m.targetValue >= 1000) {
        problem("a field-rate limit of 1000 or more limits nothing");
    }
    // The upper bound is sixteen nines, the largest value that the record's %016lld text holds
    // without growing to a 17th digit.
    if (rule.mCounter == MC_SCORE && (m.targetScore < 1 || m.targetScore > 9999999999999999LL)) {
        problem("needs a target score of 1 to 16 digits");
    }
    if (rule.mJudge == MJ_AVOID_POINT &&
        (m.targetValue < 0 || m.targetValue >= kFieldWidth || m.targetY < 0 || m.targetY >= kFieldHeight)) {
        problem("target point off the field");
    }
    // The search runs on the UTF-8 text, where the byte of '~' can only be that character. In
    // CP932 the same byte can also be the second half of a two-byte character.
    for (const char* caption : {m.captionJp, m.captionEn}) {
        if (!std::strchr(caption, '~')) {
            problem(std::string("caption \"") + caption + "\" has no end mark '~'");
        }
    }
}

void CheckScript(int index, std::vector<std::string>& problems) {
    const AuthoredMission& m = kMissions[index];
    const MissionFile& file = gaMissionFile[index];
    const std::string name = MissionName(index);
    auto problem = [&](const std::string& text) { problems.push_back(name + ": " + text); };
    if (!m.script) {
        // Having no script is valid only if the file table gives neither a place nor a size for
        // one. Registration relies on this: it makes a script entry wherever mScript is not 0.
        if (file.mScript != 0 || file.mScriptSize != 0) {
            problem("the game expects a script, the table has none");
        }
        return;
    }
    if (file.mScript == 0) {
        problem("has a script the game never reads");
        return;
    }
    const std::vector<ScriptEvent>& script = *m.script;
    // Size is measured on the flattened 32-bit words, the same form ScriptBytes writes, so the
    // entry made later has exactly this length.
    const size_t bytes = ScriptWords(script).size() * 4;
    if (bytes != file.mScriptSize) {
        problem("script of " + std::to_string(bytes) + " bytes, the game reads " +
                std::to_string(file.mScriptSize));
    }
    if (script.size() < 2) {
        problem("a script needs a record after its first, which is never acted on");
    }
    // The unit decides which form an attack record must take: a list for kListUnit, a single mask
    // for the others.
    const int unit = gaStageTable[gaMissionOrder[index]].mBossUnit;
    // Starting at -1 lets the first record be at frame 0. Records may share a frame; only a step
    // backwards is reported.
    int32_t lastFrame = -1;
    for (size_t i = 0; i < script.size(); ++i) {
        const ScriptEvent& e = script[i];
        const std::string at = "record " + std::to_string(i) + " (frame " + std::to_string(e.frame) + ")";
        if (e.frame < lastFrame) {
            problem(at + " comes before the record ahead of it");
        }
        // With a limit of 600 frames, 599 is the last frame accepted.
        if (e.frame >= m.timeLimit) {
            problem(at + " lies beyond the time limit");
        }
        // Updated even after an out-of-order record, so frames 10, 50, 20, 30 give one problem, at
        // 20, and not a second at 30.
        lastFrame = e.frame;
        if (e.code == 0 || e.code < EV_FREE || e.code > 4) {
            problem(at + " has code " + std::to_string(e.code));
            continue;
        }
        // Codes below 1 that passed the range check designate no attacks, so their ids are not
        // examined.
        if (e.code < 1) {
            continue;
        }
        if (unit == kListUnit) {
            // Two arm words, the boss's own word, the end mark.
            const bool list = e.code == 4 && e.ids[0] > 0 && e.ids[0] <= 0xFF && e.ids[1] > 0 &&
                              e.ids[1] <= 0xFF && e.ids[2] > 0 && e.ids[2] <= 0x0F && e.ids[3] == -2;
            if (!list) {
                problem(at + " is not an attack list of two arm words, a boss word and -2");
            }
        } else if (e.code != 1 || e.ids[0] <= 0 ||
                   (static_cast<uint32_t>(e.ids[0]) & ~kUnitAttackMask[unit]) != 0) {
            // Units without a list take code 1 and one non-zero mask whose bits all lie in the
            // unit's own. With a unit mask of 0x0F, 0x05 passes, but 0x12 fails because bit 0x10
            // is left over.
            problem(at + " designates attacks the unit does not have");
        }
    }
}

Bytes MissionRecord(int index) {
    const AuthoredMission& m = kMissions[index];
    Cp932Encoder encoder;
    // The block starts as zeros, which supply the text terminators and the value of any byte no
    // field covers.
    Bytes bytes(MISSION_DATA_SIZE, 0);
    const std::string name = MissionName(index);
    PutText(bytes, MISSION_DATA_CAPTION_JP, MISSION_CAPTION_BYTES, encoder.Encode(m.captionJp),
            name + " caption");
    // The English caption is not converted: its source bytes go into the record as they are.
    PutText(bytes, MISSION_DATA_CAPTION_EN, MISSION_CAPTION_BYTES, m.captionEn, name + " English caption");
    PutLe32(bytes, MISSION_DATA_START_STOCK, m.startStock);
    PutLe32(bytes, MISSION_DATA_START_BOMBS, m.startBombs);
    PutLe32(bytes, MISSION_DATA_TIME_LIMIT, m.timeLimit);
    PutLe32(bytes, MISSION_DATA_SPAWN_AROUND_START, m.spawnAroundStart);
    PutLe32(bytes, MISSION_DATA_TARGET_VALUE, m.targetValue);
    PutLe32(bytes, MISSION_DATA_TARGET_Y, m.targetY);
    char score[32];
    // Pads with leading zeros to 16 digits: 500000 becomes 0000000000500000.
    std::snprintf(score, sizeof score, "%016lld", static_cast<long long>(m.targetScore));
    PutText(bytes, MISSION_DATA_TARGET_SCORE, MISSION_SCORE_TEXT_BYTES, score, name + " target score");
    return bytes;
}

// Requires a mission that has a script, since the pointer is dereferenced without a test. Words
// are written low byte first, as in PutLe32.
Bytes ScriptBytes(int index) {
    Bytes bytes;
    for (int32_t word : ScriptWords(*kMissions[index].script)) {
        const auto u = static_cast<uint32_t>(word);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(u >> shift));
        }
    }
    return bytes;
}

// Indexed by difficulty number, so the order must match that of the parameter offsets.
const char* kDifficultyName[DIFFICULTY_COUNT] = {"EASY", "NORMAL", "HARD"};

} // namespace

// Returns the problems in table order; an empty list means the table holds.
std::vector<std::string> CheckMissionTable() {
    std::vector<std::string> problems;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        CheckRecord(index, problems);
        CheckScript(index, problems);
    }
    return problems;
}

// The table check comes first because the recipes below depend on what it proves. Each entry then
// gets a Require with the size its reader needs and a Recipe that makes its bytes.
void RegisterMissionRecipes(Forge& forge) {
    const std::vector<std::string> problems = CheckMissionTable();
    if (!problems.empty()) {
        std::string text = "the mission table does not hold:";
        for (const std::string& p : problems) {
            text += "\n  " + p;
        }
        throw ForgeError(text);
    }

    for (int index = 0; index < MISSION_COUNT; ++index) {
        const MissionFile& file = gaMissionFile[index];
        const std::string name = MissionName(index);
        const ArchiveEntry record{ARC_SYSTEM, file.mData};
        forge.Require(record, name + " record", Need::Between(MISSION_DATA_SIZE, MISSION_DATA_ROOM));
        // The index is captured by value, so the recipe keeps its own mission however late it
        // runs.
        forge.Recipe(record, name + " record", PACKED_EXPLICIT, [index] { return MissionRecord(index); });
        if (file.mScript != 0) {
            const ArchiveEntry script{ARC_SYSTEM, file.mScript};
            forge.Require(script, name + " event script", Need::Exactly(file.mScriptSize));
            forge.Recipe(script, name + " event script", PACKED_EXPLICIT,
                         [index] { return ScriptBytes(index); });
        }
        const ArchiveEntry params{ARC_SYSTEM, gaMissionParamOffset[index]};
        const int unit = gaStageTable[gaMissionOrder[index]].mBossUnit;
        const auto words = static_cast<uint32_t>(gaStageParamWords[unit]);
        // The minimum is the word count of this mission's boss unit, in bytes; the maximum is the
        // full parameter block.
        forge.Require(params, name + " parameters", Need::Between(words * 4, STAGE_PARAM_WORDS * 4));
        forge.Recipe(params, name + " parameters", PACKED_EXPLICIT,
                     [index] { return MissionParamBlock(index); });
    }

    for (int unit = 0; unit < BOSS_UNIT_COUNT; ++unit) {
        const auto words = static_cast<uint32_t>(gaStageParamWords[unit]);
        for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
            // Offsets are grouped by unit, then difficulty: with three difficulties, unit 2 on
            // HARD (2) is at 2 * 3 + 2 = 8.
            const ArchiveEntry entry{ARC_SYSTEM, gaStageParamOffset[unit * DIFFICULTY_COUNT + difficulty]};
            const std::string name =
                "unit " + std::to_string(unit) + " " + kDifficultyName[difficulty] + " parameters";
            forge.Require(entry, name, Need::Between(words * 4, STAGE_PARAM_WORDS * 4));
            forge.Recipe(entry, name, PACKED_EXPLICIT,
                         [unit, difficulty] { return StageParamBlock(unit, difficulty); });
        }
    }
}

} // namespace forge
