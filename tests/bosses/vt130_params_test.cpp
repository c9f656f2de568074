// Unit vt130's forged parameter columns keep the reading rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/vt130.h"
#include "tools/forge/params_vt130.h"

namespace {

TEST(Vt130Params, EveryColumnKeepsTheReadingRules) {
    for (int column = 0; column < forge::VT130_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        const std::vector<std::string> problems = forge::Vt130ParamProblems(column);
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(forge::Vt130Params(column).size(), static_cast<size_t>(vt130::P_FIELDS));
    }
}

} // namespace
