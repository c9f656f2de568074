// Each folder builds only on the folders below it: platform/ on nothing of the game, runtime/ on platform/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A folder string is matched as a prefix of the include path, so its closing slash matters:
// "platform/" accepts "platform/timer.h" but not a sibling folder such as "platform_x/".
struct Layer {
    const char* folder;
    std::vector<std::string> allowed; // folders whose headers it may include
};

// The project's own headers a source file includes ("folder/file.h").
std::vector<std::string> ProjectIncludes(const std::filesystem::path& file) {
    std::vector<std::string> includes;
    std::ifstream in(file);
    std::string line;
    const std::string directive = "#include \"";
    while (std::getline(in, line)) {
        const size_t at = line.find(directive);
        // The directive counts only as the first text on its line after blanks or tabs, so an
        // include quoted in a comment or a string is skipped. Angle-bracket includes never match
        // because the searched text ends in a quote.
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) {
            continue;
        }
        const size_t start = at + directive.size();
        const size_t end = line.find('"', start);
        if (end != std::string::npos) {
            includes.push_back(line.substr(start, end - start));
        }
    }
    return includes;
}

TEST(LayeringTest, RuntimeAndPlatformIncludeNothingAboveThem) {
    const std::filesystem::path source = TR_SOURCE_DIR;
    const Layer layers[] = {
        {"platform", {"platform/"}},
        {"runtime", {"platform/", "runtime/"}},
    };
    for (const Layer& layer : layers) {
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / layer.folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            ++files;
            for (const std::string& include : ProjectIncludes(entry.path())) {
                bool fits = false;
                for (const std::string& folder : layer.allowed) {
                    // rfind with start 0 can match only at the beginning, which makes it a prefix
                    // test. For runtime, "runtime/lzss.h" fits, while "tests/x.h" or a bare
                    // "lzss.h" fits no entry and fails.
                    fits = fits || include.rfind(folder, 0) == 0;
                }
                EXPECT_TRUE(fits) << entry.path().lexically_relative(source).string() << " includes "
                                  << include;
            }
        }
        // Without this count, a folder holding no sources would pass with nothing checked.
        EXPECT_GT(files, 0) << layer.folder;
    }
}

} // namespace
