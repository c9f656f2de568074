// What each kind of parameter rule does to a loaded value: it changes only the values the kind refuses, and
// every change is logged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bosses/param_bounds.h"
#include "bosses/unit_params.h"
#include "tests/support/work_dir.h"

namespace {

// When loaded equals kept, the case states that its rule accepts the value; when they differ, kept
// is the value the rule puts in its place.
struct KindCase {
    const char* name;
    ParamRule rule;
    int32_t loaded;
    int32_t kept;
};

// The cases sit on both sides of a limit and at the ends of int32_t. With a capacity of 8, for
// instance, a count of 9 comes down to 8 while 8 itself stays.
const KindCase kKindCases[] = {
    {"count_below_none", {0, PARAM_COUNT, 8}, -1, 0},
    {"count_past_capacity", {0, PARAM_COUNT, 8}, 9, 8},
    {"count_at_capacity", {0, PARAM_COUNT, 8}, 8, 8},
    {"period_zero", {0, PARAM_PERIOD}, 0, 1},
    {"period_lowest", {0, PARAM_PERIOD}, INT32_MIN, 1},
    {"random_highest", {0, PARAM_RANDOM}, INT32_MAX, INT32_MAX},
    {"layer_past_last", {0, PARAM_LAYER}, 16, TASK_LAYER_LIMIT},
    {"at_least_below", AtLeastRule(0, 5), 4, 5},
    {"at_least_highest", AtLeastRule(0, 5), INT32_MAX, INT32_MAX},
    {"range_below", RangeRule(0, -3, 7), -4, -3},
    {"range_above", RangeRule(0, -3, 7), 8, 7},
    {"any_lowest", AnyRule(0), INT32_MIN, INT32_MIN},
    {"not_zero_zero", NotZeroRule(0), 0, 1},
    {"not_zero_negative", NotZeroRule(0), -1, -1},
    {"not_zero_lowest", NotZeroRule(0), INT32_MIN, INT32_MIN},
    {"not_zero_highest", NotZeroRule(0), INT32_MAX, INT32_MAX},
};

class ParamKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ParamKinds, ChangeOnlyTheValuesTheyRefuseAndLogEachChange) {
    const KindCase& c = GetParam();
    testing_support::LogCapture log;
    // The spec points at the rule inside the case, which outlives the call.
    const ParamSpec spec{1, &c.rule, 1};
    int32_t value = c.loaded;
    ValidateParams(spec, &value, "unit");
    EXPECT_EQ(value, c.kept);
    // Both sides are booleans, so this fails for a change that goes unlogged and also for a
    // message about a value left alone.
    EXPECT_EQ(log.Messages().empty(), c.loaded == c.kept);
}

INSTANTIATE_TEST_SUITE_P(EachKind, ParamKinds, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             // The case's name becomes part of the test's name, so it must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
