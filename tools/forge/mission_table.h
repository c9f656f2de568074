// The authored missions: the rules each mission record holds and the event scripts of the scripted ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/mission.h"

namespace forge {

// One record of an event script: a code n >= 1 designates ids[0 .. n-1]; a negative code is a mode.
struct ScriptEvent {
    int32_t frame;
    int32_t code;
    int32_t ids[4];
};

struct AuthoredMission {
    const char* code;      // "M01" .. "M28", the stage table's code of the mission
    const char* captionJp; // UTF-8; the forge stores it as CP932
    const char* captionEn;
    int32_t startStock;
    int32_t startBombs;
    int32_t timeLimit; // frames
    int32_t spawnAroundStart;
    int32_t targetValue;
    int32_t targetY;
    int64_t targetScore;
    const std::vector<ScriptEvent>* script; // null for a mission without one
};

// By mission index.
extern const AuthoredMission kMissions[MISSION_COUNT];

// The attack mask bits a boss unit has, by gaBossUnit row: what a designation may name.
extern const uint32_t kUnitAttackMask[BOSS_UNIT_COUNT];
// The unit whose designations are attack lists (two arm words, the boss word, then -2) instead of a mask.
inline constexpr int kListUnit = 14;

// What the table breaks of the game's rules and places (recipes_missions.cpp): empty when it holds.
std::vector<std::string> CheckMissionTable();

// The words of a script.
std::vector<int32_t> ScriptWords(const std::vector<ScriptEvent>& script);

} // namespace forge
