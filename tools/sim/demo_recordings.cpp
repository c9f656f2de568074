#include "tools/sim/demo_recordings.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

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

struct Demo {
    int stage;
    const char* script;
};
constexpr Demo kDemos[] = {{30, kLoopLeft}, {6, kLoopRight}, {36, kLoopLeft}};
constexpr int64_t kDemoFrames = 1100;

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

int DemoCount() {
    return static_cast<int>(std::size(kDemos));
}

bool RecordDemos(const std::filesystem::path& dataDir, std::string& error) {
    std::error_code ec;
    const std::filesystem::path demoDir = std::filesystem::absolute(dataDir, ec) / DEMO_FOLDER;
    std::filesystem::create_directories(demoDir, ec);
    if (ec) {
        error = "cannot make " + demoDir.string() + ": " + ec.message();
        return false;
    }
    int number = 0;
    for (const Demo& demo : kDemos) {
        ++number;
        ScratchDir scratch;
        if (scratch.Path().empty()) {
            error = "cannot make a scratch folder for the demos";
            return false;
        }
        for (int i = 0; i < ARCHIVE_COUNT; ++i) {
            std::filesystem::copy_file(dataDir / ArchiveFileName(i), scratch.Path() / ArchiveFileName(i), ec);
            if (ec) {
                error = std::string("cannot copy ") + ArchiveFileName(i) + ": " + ec.message();
                return false;
            }
        }
        char name[16];
        std::snprintf(name, sizeof(name), "%02d.grd", number);
        SimOptions options;
        options.dataDir = scratch.Path().string();
        options.stageId = demo.stage;
        options.frames = kDemoFrames;
        options.recordPath = (demoDir / name).string();
        if (!options.script.Parse(demo.script, error)) {
            return false;
        }
        const SimResult result = Simulator().Run(options);
        if (result.exitCode != 0) {
            error = "the demo of stage " + std::to_string(demo.stage) + " could not be recorded" +
                    (result.log.empty() ? std::string() : ": " + result.log.back());
            return false;
        }
    }
    return true;
}

} // namespace sim
