// The fixed tables of stages and boss units: every stage and mission is one StageRecord, every boss unit one
// row of hooks. Nothing writes them.
#pragma once

#include <cstdint>

#include "runtime/system_data.h"

class TaskList;

// One stage definition.
struct StageRecord {
    uint32_t mPicture;  // offset in archive 1 of the 640x480 stage picture (8-bit indices)
    uint32_t mFieldMap; // offset in archive 1 of the 640x480 initial field map (its PS_SILHOUETTE bits)
    uint32_t mPalette;  // offset in archive 1 of the picture's 256-entry palette (1,024 bytes)
    int32_t mBossUnit;  // row of gaBossUnit (0..15)
    int32_t mMusic;     // music track of the stage (0..20)
    const char* mCode;  // three-letter code, used in replay file names and menus
    int32_t mCharacter; // character 0..20 shared by both halves of a stage and its missions (caption cell)
    int32_t mEx;        // 1 = second ("EX") half of a stage, 0 = first half; missions have 1 except 42 and 56
    int32_t mNext;      // id of the stage that follows a perfect clear (the EX half), or -1
};

// STAGE_COUNT (ids 0..64) comes with the system data, which keeps a cleared bit and a ranking per id.
inline constexpr int FIRST_MISSION_ID = 37; // ids 0..36 are stages, 37..64 missions
inline constexpr int BOSS_UNIT_COUNT = 16;

// Indexed by the stage id vlt::mStageId.
extern const StageRecord gaStageTable[STAGE_COUNT];

// The record of a stage id, or null for an id outside 0..64.
const StageRecord* GetStageRecord(int id);

// For ids 0..64: the record's cleared bit and the music bit of its track.
void MarkStageCleared(int id);

// The entry points of one boss unit.
struct BossUnitHooks {
    // Loads the unit's parameters, sounds, palette entries 192..255, planes and sprite sets.
    void (*Load)();
    // Frees what Load acquired and commits the attacks survived.
    void (*Release)();
    // Creates the unit's boss task in the play scene's list.
    void (*CreateBoss)(TaskList* list);
};

// One row per boss unit: vt010, vt020, ..., vt150, then vt10b.
extern const BossUnitHooks gaBossUnit[BOSS_UNIT_COUNT];
