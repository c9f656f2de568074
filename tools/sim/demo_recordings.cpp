#include "tools/sim/demo_recordings.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/replace_file.h"
#include "play/field_map.h"
#include "runtime/archive.h"
#include "runtime/system_data.h"
#include "tools/sim/simulator.h"

namespace sim {

namespace {

// Fix the start rectangle, walk to its top edge, then cut one loop around the middle of the field,
// first to the left; the stage clear's menu is left with A.
constexpr const char* kLoopLeft = R"(
60 A
130-170 UP
175-208 A UP
209-290 A LEFT
291-420 A DOWN
421-585 A RIGHT
586-650 A UP
651-700 A LEFT
1000 A
)";
// The same loop mirrored: first to the right.
constexpr const char* kLoopRight = R"(
60 A
130-170 UP
175-208 A UP
209-290 A RIGHT
291-420 A DOWN
421-585 A LEFT
586-650 A UP
651-700 A RIGHT
1000 A
)";

// Stage 0: two loops, the right of the picture first, then its upper left, away from the corner the boss
// starts in; the stage clear's menu is left with A.
constexpr const char* kTwoLoops = R"(
60 A
130-170 UP
175-211 A UP
212-347 A RIGHT
348-480 A DOWN
481-613 A LEFT
614-660 A UP
661-770 UP
771-780 LEFT
781-910 A LEFT
911-984 A DOWN
985-1070 A RIGHT
1400 A
)";

struct Demo {
    int stage;
    const char* script;
};
// The demos' plays. A boss can bring a scripted marker down before its loop closes, so each play is tried
// with up to kSeedsTried seeds (the clock the recording takes its seed from starts later each time) and
// the first that claims the stage is kept; when none does, the last one stays, a real play all the same.
constexpr Demo kDemos[] = {{0, kTwoLoops}, {30, kLoopLeft}, {6, kLoopRight}};
constexpr int kDemoCount = static_cast<int>(std::size(kDemos));
constexpr int kSeedsTried = 6;
constexpr int64_t kDemoFrames = 1500;

// A folder of its own in the temporary directory, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-demo-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            m_path = pattern;
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

const char* StageZeroClearScript() {
    return kTwoLoops;
}

int DemoCount() {
    return kDemoCount;
}

std::vector<std::filesystem::path> DemoFiles() {
    std::vector<std::filesystem::path> files;
    for (int number = 1; number <= kDemoCount; ++number) {
        char name[16];
        std::snprintf(name, sizeof(name), "%02d.grd", number);
        files.push_back(std::filesystem::path(DEMO_FOLDER) / name);
    }
    return files;
}

namespace {

// Records one play of demo in a scratch copy of the archives into bytes (the replay file); whether it
// claimed its stage.
bool RecordDemo(const std::filesystem::path& dataDir, const Demo& demo, uint64_t clockOffset,
                std::vector<uint8_t>& bytes, bool& claimed, std::string& error) {
    ScratchDir scratch;
    if (scratch.Path().empty()) {
        error = "cannot make a scratch folder for the demos";
        return false;
    }
    std::error_code ec;
    for (int i = 0; i < ARCHIVE_COUNT; ++i) {
        std::filesystem::copy_file(dataDir / ArchiveFileName(i), scratch.Path() / ArchiveFileName(i), ec);
        if (ec) {
            error = std::string("cannot copy ") + ArchiveFileName(i) + ": " + ec.message();
            return false;
        }
    }
    SimOptions options;
    options.dataDir = scratch.Path().string();
    options.stageId = demo.stage;
    options.frames = kDemoFrames;
    options.clockOffsetMicros = clockOffset;
    const std::filesystem::path recorded = scratch.Path() / "demo.grd";
    options.recordPath = recorded.string();
    if (!options.script.Parse(demo.script, error)) {
        return false;
    }
    int32_t bestRate = 0;
    const SimResult result = Simulator().Run(
        options, [&bestRate](int64_t, uint64_t) { bestRate = std::max(bestRate, vlt::mSilhouetteRate); });
    if (result.exitCode != 0) {
        error = "the demo of stage " + std::to_string(demo.stage) + " could not be recorded" +
                (result.log.empty() ? std::string() : ": " + result.log.back());
        return false;
    }
    std::ifstream in(recorded, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad() || bytes.empty()) {
        error = "the demo of stage " + std::to_string(demo.stage) + " left no replay file";
        return false;
    }
    claimed = bestRate >= CLEAR_RATE;
    return true;
}

} // namespace

bool RecordDemos(const std::filesystem::path& dataDir, const DemoWriter& write, std::string& error) {
    const std::vector<std::filesystem::path> files = DemoFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        bool claimed = false;
        std::vector<uint8_t> bytes;
        for (int seed = 0; seed < kSeedsTried && !claimed; ++seed) {
            const uint64_t clockOffset = static_cast<uint64_t>(seed) * 7'919'000u;
            if (!RecordDemo(dataDir, kDemos[i], clockOffset, bytes, claimed, error)) {
                return false;
            }
        }
        if (!write(files[i], bytes, error)) {
            return false;
        }
    }
    return true;
}

bool RecordDemos(const std::filesystem::path& dataDir, std::string& error) {
    const auto write = [&dataDir](const std::filesystem::path& relative, const std::vector<uint8_t>& bytes,
                                  std::string& message) {
        const std::filesystem::path path = dataDir / relative;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            message = "cannot make " + path.parent_path().string() + ": " + ec.message();
            return false;
        }
        if (platform::ReplaceFile(path.string(), bytes.data(), bytes.size()) !=
            platform::ReplaceResult::Written) {
            message = "cannot write " + path.string();
            return false;
        }
        return true;
    };
    return RecordDemos(dataDir, write, error);
}

} // namespace sim
