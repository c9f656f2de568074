// Parameter blocks: the first input byte picks the boss unit (its low four bits) and the mode (bit 4), the
// second the difficulty, the rest is the unit's block as it lies unpacked in the system archive.
// Loading: the unit loads it as a stage does; what it then holds keeps every rule of the unit (checking it
// again changes nothing).
// Fighting: the block's words, over the unit's forged block from its first field on, are fought on the
// unit's first plain stage of the forged data directory beside the target (data/, which scripts/fuzz.sh
// forges; TR_FUZZ_DATA names another) with every attack forced, for kFightFrames frames. A frame that takes
// more than the budget (TR_FUZZ_FRAME_MS milliseconds of processor time, by default kFrameBudgetMs) is a
// finding: data must not make a frame's work unbounded.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_state.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/sim/unit_fight.h"

namespace {

constexpr int kFightFrames = 2000;
// Far above what a frame of the forged blocks costs in the instrumented build, far below the frames of a
// loop that data makes unbounded.
constexpr double kFrameBudgetMs = 50.0;

std::string ForgedDataDir() {
    if (const char* dir = std::getenv("TR_FUZZ_DATA"); dir && *dir) {
        return dir;
    }
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("data") : (self.parent_path() / "data").string();
}

double FrameBudgetMs() {
    const char* text = std::getenv("TR_FUZZ_FRAME_MS");
    const double ms = text ? std::atof(text) : 0.0;
    return ms > 0 ? ms : kFrameBudgetMs;
}

// The fight of the last row and difficulty fought, kept loaded for the next input of the same. It holds
// the data directory as its working directory, so it goes before a load writes its archive.
struct Fighter {
    std::unique_ptr<sim::UnitFight> fight;
    int row = -1;
    int difficulty = -1;
};
Fighter& TheFighter() {
    static Fighter fighter;
    return fighter;
}

void Fight(int row, int difficulty, const uint8_t* data, size_t size) {
    Fighter& f = TheFighter();
    if (!f.fight || f.row != row || f.difficulty != difficulty) {
        f.fight.reset();
        f.fight = std::make_unique<sim::UnitFight>();
        std::string error;
        if (!f.fight->Enter(ForgedDataDir(), row, difficulty, error)) {
            std::fprintf(stderr, "fuzz: %s\n", error.c_str());
            fuzz::Fail("no forged data directory to fight on (scripts/fuzz.sh forges it beside the target)");
        }
        f.row = row;
        f.difficulty = difficulty;
    }
    std::vector<int32_t> block = f.fight->ForgedBlock();
    for (size_t i = 0; i < block.size() && 4 * i + 3 < size; ++i) {
        block[i] = static_cast<int32_t>(data[4 * i] | data[4 * i + 1] << 8 | data[4 * i + 2] << 16 |
                                        static_cast<uint32_t>(data[4 * i + 3]) << 24);
    }
    f.fight->ForceAllAttacks(block);
    const double budget = FrameBudgetMs();
    f.fight->Fight(block, kFightFrames, [budget](int64_t frame, double ms) {
        if (ms > budget) {
            std::fprintf(stderr, "fuzz: frame %lld took %.1f ms\n", static_cast<long long>(frame), ms);
            fuzz::Fail("a frame took longer than the budget");
        }
        return true;
    });
    f.fight->ClearLog();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    if (size < 2) {
        return 0;
    }
    const int row = data[0] % BOSS_UNIT_COUNT;
    const int difficulty = data[1] % DIFFICULTY_COUNT;
    if (data[0] & 0x10) {
        Fight(row, difficulty, data + 2, size - 2);
        return 0;
    }
    TheFighter().fight.reset(); // out of the data directory before the archive is written
    fuzz::PutArchiveEntries(ARC_SYSTEM, {{gaStageParamOffset[row * DIFFICULTY_COUNT + difficulty],
                                          std::vector<uint8_t>(data + 2, data + size)}});
    vlt::mMission.mIsMission = 0;
    vlt::mDifficulty = difficulty;

    const sim::FightUnit& unitOfRow = sim::FightUnitOf(row);
    const ParamSpec& spec = unitOfRow.params();
    BossUnitState unit;
    unit.mRow = row;
    LoadUnitParams(unit, spec, unitOfRow.name);
    if (!unit.mParam || static_cast<int>(unit.mParamStore.size()) < spec.mFieldCount) {
        fuzz::Fail("a unit was left without a whole block");
    }
    const std::vector<int32_t> loaded = unit.mParamStore;
    std::vector<int32_t> again = loaded;
    ValidateParams(spec, again.data(), unitOfRow.name);
    if (again != loaded) {
        fuzz::Fail("a loaded block breaks a rule of its unit");
    }
    FreeUnitParams(unit);
    return 0;
}
