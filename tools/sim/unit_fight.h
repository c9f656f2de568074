// A boss unit fought without the scenes around it: the unit's first plain stage of a data directory on the
// headless backend, the marker kept from dying on a start square at the middle of the bottom, the stage
// time held full, and a parameter block of the caller's adopted with the unit's attacks forced. Each frame
// is timed in the thread's processor time, so that other work on the machine does not count. For the
// sweeps and fuzzing of parameter blocks; the tests fight through their own fixtures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_state.h"
#include "play/stage_table.h"

class CBossFrame;
class TaskList;

namespace sim {

// A unit's name ("vt010" ... "vt150", "vt10b"), its rules and its globals, by gaBossUnit row.
struct FightUnit {
    const char* name;
    const ParamSpec& (*params)();
    BossUnitState* state;
};
const FightUnit& FightUnitOf(int row);
// The row of the unit named name, or -1.
int FightUnitRow(const std::string& name);
// The first stage of the unit's row that is not a mission, or -1.
int PlainStageOf(int row);
// The live boss of a unit: the boss frame in list whose state word the unit points at, or null.
CBossFrame* LiveBossOf(TaskList& list, const BossUnitState& unit);
// The play globals of a stage's start with the marker at (x, y) and nothing of an earlier fight left.
void ResetPlay(int32_t x, int32_t y);

class UnitFight {
public:
    // The headless display, the task list and the renderer; the log is collected from now on.
    UnitFight();
    ~UnitFight();
    UnitFight(const UnitFight&) = delete;
    UnitFight& operator=(const UnitFight&) = delete;

    // Into dataDir (the working directory until the fight is dropped) with the unit of row loaded for
    // difficulty on its first plain stage's field. False (with the reason in error) when the directory,
    // the stage or its field is missing.
    bool Enter(const std::string& dataDir, int row, int difficulty, std::string& error);

    // The block the unit loaded from the data directory, before any fight.
    const std::vector<int32_t>& ForgedBlock() const { return m_forged; }
    // The forcing of every attack of the unit written into block's leading fields.
    void ForceAllAttacks(std::vector<int32_t>& block) const;

    // Called after each frame with its number (from 1) and the processor time it took; false stops the
    // fight.
    using FrameObserver = std::function<bool(int64_t frame, double milliseconds)>;
    // A fight of block (adopted by the unit's rules, the refusals logged) from the boss's wind-up for at
    // most frames frames; the frames played. The boss and everything of the fight are gone afterwards.
    int64_t Fight(const std::vector<int32_t>& block, int64_t frames, const FrameObserver& observer);

    // The sprites the play's sprite budget has left unpainted since Enter, and the most of the budget a
    // frame of the fights has spent.
    int64_t UnpaintedSprites() const;
    int64_t MostSpriteCost() const { return m_mostSpriteCost; }
    // The most tasks that stood after a frame of the fights since Enter, and the first frame (of its
    // fight) that had them: a count reached late in a long fight is a pile that may not stop growing.
    uint32_t MostTasks() const { return m_mostTasks; }
    int64_t MostTasksFrame() const { return m_mostTasksFrame; }

    // Every message logged since Enter (the unit's refusals of values among them), and clearing it.
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }

private:
    struct Scene;
    void Leave();

    std::vector<std::string> m_log;
    int64_t m_mostSpriteCost = 0;
    uint32_t m_mostTasks = 0;
    int64_t m_mostTasksFrame = 0;
    std::unique_ptr<Scene> m_scene;
    int m_row = -1;
    std::vector<int32_t> m_forged;
    std::vector<uint32_t> m_attackBits;
};

} // namespace sim
