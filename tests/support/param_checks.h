// Checks of a unit's authored parameter table: every column keeps the table's own rules, and the game's
// check of a loaded block (ValidateParams) finds nothing to change in it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "tests/support/work_dir.h"

namespace testing_support {

// columns columns of fields fields each; problems(column) lists the rules a column breaks and
// values(column) gives its block.
template <class Problems, class Values>
void ExpectColumnsHoldTheirRules(int columns, int fields, const ParamSpec& spec, const char* unit,
                                 Problems problems, Values values) {
    for (int column = 0; column < columns; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(problems(column), std::vector<std::string>{});
        std::vector<int32_t> block = values(column);
        ASSERT_EQ(static_cast<int>(block.size()), fields);
        const std::vector<int32_t> before = block;
        LogCapture log;
        ValidateParams(spec, block.data(), unit);
        EXPECT_EQ(block, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

} // namespace testing_support
