// VLT.ini: the input is the file. The game loads it (defaults for an unusable one), reads what it holds,
// saves it and loads it again: what was loaded once comes back unchanged. A file the load refuses is kept
// whole as "VLT.ini.bad"; one it takes stays in place as it was.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/system_data.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void ReadEverything() {
    fuzz::Touch(reinterpret_cast<const uint8_t*>(GetLastName()), std::strlen(GetLastName()));
    for (int table = -1; table < RANKING_TABLES - 1; ++table) {
        for (int place = 0; place < RANKING_PLACES; ++place) {
            const char* name = GetRankingName(table, place);
            const char* score = GetRankingScore(table, place);
            fuzz::Touch(reinterpret_cast<const uint8_t*>(name), std::strlen(name));
            fuzz::Touch(reinterpret_cast<const uint8_t*>(score), std::strlen(score));
        }
        FindRankPlace(table, "       123456789");
    }
    CountClearedStages();
    CountAttackBits();
    for (int i = 0; i < ATTACK_INDEX_COUNT; ++i) {
        IsAttackCleared(i);
    }
    for (int track = 0; track < 32; ++track) {
        IsMusicUnlocked(track);
    }
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Same(const SystemData& a, const SystemData& b) {
    bool same = std::strncmp(a.mTag, b.mTag, sizeof a.mTag) == 0 &&
                std::memcmp(a.mClearedBits, b.mClearedBits, sizeof a.mClearedBits) == 0 &&
                a.mMusicBits == b.mMusicBits && a.mEndingBits == b.mEndingBits &&
                std::strncmp(a.mLastName, b.mLastName, sizeof a.mLastName) == 0 &&
                a.mSettings == b.mSettings && a.mUnlocks == b.mUnlocks && a.mPlayTime == b.mPlayTime &&
                a.mStartCredits == b.mStartCredits;
    for (int t = 0; same && t < RANKING_TABLES; ++t) {
        for (int p = 0; same && p < RANKING_PLACES; ++p) {
            same = std::strncmp(a.mRanking[t][p].mScore, b.mRanking[t][p].mScore, 17) == 0 &&
                   std::strncmp(a.mRanking[t][p].mName, b.mRanking[t][p].mName, 9) == 0;
        }
    }
    return same;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static bool refused = false;
    static const bool listening = [] {
        CErrorLog::SetListener([](const std::string& m) { refused |= m == "system data read error"; });
        return true;
    }();
    (void)listening;
    fuzz::WriteFile(SYSTEM_DATA_FILE, data, size);
    refused = false;
    LoadSystemData();
    // A bad file is moved aside under a name of its own, whole; the next input starts without it.
    const std::string bad = std::string(SYSTEM_DATA_FILE) + ".bad";
    std::error_code ignored;
    const std::vector<uint8_t> input(data, data + size);
    if (refused) {
        if (std::filesystem::exists(SYSTEM_DATA_FILE, ignored) || ReadWhole(bad) != input) {
            fuzz::Fail("a refused VLT.ini is not kept whole as VLT.ini.bad");
        }
    } else if (std::filesystem::exists(bad, ignored) || ReadWhole(SYSTEM_DATA_FILE) != input) {
        fuzz::Fail("a VLT.ini the load took did not stay in place as it was");
    }
    std::filesystem::remove(bad, ignored);
    ReadEverything();

    SaveSystemData();
    const SystemData saved = vlt::mSystemData;
    const AttackBits savedBits = vlt::mAttackBits;
    LoadSystemData();
    if (!Same(saved, vlt::mSystemData) ||
        std::memcmp(savedBits.mWord, vlt::mAttackBits.mWord, sizeof savedBits.mWord) != 0) {
        fuzz::Fail("VLT.ini saved after a load does not load back to the same records");
    }
    return 0;
}
