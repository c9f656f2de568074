// Parameter blocks: the first input byte picks the boss unit (its low four bits) and the mode (bit 4), the
// second the difficulty, the rest is the unit's block as it lies unpacked in the system archive.
// Loading: the unit loads it as a stage does; what it then holds keeps every rule of the unit (checking it
// again changes nothing).
// Fighting: the third byte gives the frames of the fight (kFightFramesLeast and two more for each of its
// steps), the next four (a little-endian word) which of the unit's attacks are forced (the unit's forcing
// masked by the word, each further forcing field by the word's next byte; nothing left forces them all),
// and the rest are words over the unit's forged block from its first field on. The block is fought on the
// unit's first plain stage of the forged data directory beside the target (data/, which scripts/fuzz.sh
// forges; TR_FUZZ_DATA names another) from the boss's wind-up. A frame that takes more than the budget is
// a finding: data must not make a frame's work unbounded. The budget is kBudgetTimes the worst frame of the
// unit's forged block with every attack forced, fought once in the same build (or TR_FUZZ_FRAME_MS
// milliseconds of processor time); a fight ends by itself after kFightMs.
#include <algorithm>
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

constexpr int kFightFramesLeast = 64; // and two more frames for each step of the input's frame byte
// The forged block's own fight, whose worst frame sets the budget: long enough to reach its attacks' peaks.
constexpr int kCalibrationFrames = 1200;
// How much worse than the forged block's worst frame a frame of a fuzzed block may be: data far past the
// forge's (a thousand minions) makes frames ten to twenty times the forged block's, within the frame's
// time; a loop that data makes unbounded goes far above this.
constexpr double kBudgetTimes = 50.0;
// The least budget, for a unit whose forged frames cost next to nothing.
constexpr double kBudgetLeastMs = 2.0;
// A fight of frames each inside the budget ends after this much processor time, well inside the time
// scripts/fuzz.sh gives an input (-timeout=25).
constexpr double kFightMs = 5000.0;

std::string ForgedDataDir() {
    if (const char* dir = std::getenv("TR_FUZZ_DATA"); dir && *dir) {
        return dir;
    }
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("data") : (self.parent_path() / "data").string();
}

double FixedBudgetMs() {
    const char* text = std::getenv("TR_FUZZ_FRAME_MS");
    const double ms = text ? std::atof(text) : 0.0;
    return ms > 0 ? ms : 0.0;
}

// The fight of the last row and difficulty fought, kept loaded for the next input of the same. It holds
// the data directory as its working directory, so it goes before a load writes its archive. The budget of
// each row and difficulty is measured once and kept past it.
struct Fighter {
    std::unique_ptr<sim::UnitFight> fight;
    int row = -1;
    int difficulty = -1;
    double budgetMs[BOSS_UNIT_COUNT][DIFFICULTY_COUNT] = {};
};
Fighter& TheFighter() {
    static Fighter fighter;
    return fighter;
}

int32_t Word(const uint8_t* data) {
    return static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                static_cast<uint32_t>(data[3]) << 24);
}

// The worst frame of the forged block with every attack forced, times kBudgetTimes.
double MeasureBudget(sim::UnitFight& fight) {
    std::vector<int32_t> block = fight.ForgedBlock();
    fight.ForceAllAttacks(block);
    double worst = 0;
    fight.Fight(block, kCalibrationFrames, [&worst](int64_t, double ms) {
        worst = std::max(worst, ms);
        return true;
    });
    fight.ClearLog();
    return std::max(kBudgetLeastMs, worst * kBudgetTimes);
}

void Fight(int row, int difficulty, const uint8_t* data, size_t size) {
    if (size < 5) {
        return;
    }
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
    double& budget = f.budgetMs[row][difficulty];
    if (budget <= 0) {
        budget = FixedBudgetMs() > 0 ? FixedBudgetMs() : MeasureBudget(*f.fight);
    }
    const int64_t frames = kFightFramesLeast + 2 * int64_t{data[0]};
    const uint32_t choice = static_cast<uint32_t>(Word(data + 1));
    data += 5;
    size -= 5;
    std::vector<int32_t> block = f.fight->ForgedBlock();
    for (size_t i = 0; i < block.size() && 4 * i + 3 < size; ++i) {
        block[i] = Word(data + 4 * i);
    }
    // The fields the forcing sets (the attack masks) keep the forced attacks the input chose.
    std::vector<int32_t> forced = block;
    f.fight->ForceAllAttacks(forced);
    std::vector<int32_t> chosen = forced;
    bool any = false;
    int masked = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        if (forced[i] != block[i]) {
            chosen[i] = forced[i] & static_cast<int32_t>(choice >> (8 * std::min(masked++, 3)));
            any = any || chosen[i] != 0;
        }
    }
    const std::vector<int32_t>& fought = any ? chosen : forced;
    double total = 0;
    f.fight->Fight(fought, frames, [budget, &total](int64_t frame, double ms) {
        if (ms > budget) {
            std::fprintf(stderr, "fuzz: frame %lld took %.1f ms (the budget is %.1f ms)\n",
                         static_cast<long long>(frame), ms, budget);
            fuzz::Fail("a frame took longer than the budget");
        }
        total += ms;
        return total < kFightMs;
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
