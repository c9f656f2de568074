/*
 * Checks the two decisions behind the stage selection, both made from a table of seven rows with a
 * rate for the first and second half of each stage. JudgeSelectRates tells whether to choose again
 * or which ending follows, and MoveSelectCursor finds the next row that can be chosen. A rate of 0
 * stands for a half not yet played.
 */
#include "play/select_stage_scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rates of the seven rows from {first, second} pairs.
std::vector<RouteRate> Rates(std::vector<RouteRate> rows) {
    // Rows left out of the list become unplayed ones, so a case names just the rows that matter.
    rows.resize(SELECT_STAGE_COUNT, RouteRate{0, 0});
    return rows;
}

TEST(SelectStageTest, TheRatesDecideBetweenTheNextStageAndTheTwoEndings) {
    struct Case {
        const char* name;
        std::vector<RouteRate> rates;
        SelectOutcome outcome;
        uint8_t complete;
        int32_t cursor; // for Choose
    };
    const RouteRate both{90, 80}, first{90, 0};
    // The seventh row counts once both halves of the first six are done. Before that, six played
    // first halves with one second half missing already give the bad ending.
    const Case cases[] = {
        {"a new start", Rates({}), SelectOutcome::Choose, 0, 0},
        {"the first unplayed row", Rates({first, both, {0, 0}, first}), SelectOutcome::Choose, 0, 2},
        {"every first half, a second missing", Rates({both, both, first, both, both, both}),
         SelectOutcome::BadEnding, 0, -1},
        {"both halves of six: the seventh opens", Rates({both, both, both, both, both, both}),
         SelectOutcome::Choose, 1, 6},
        {"the seventh played alone", Rates({both, both, both, both, both, both, first}),
         SelectOutcome::BadEnding, 1, -1},
        {"everything", Rates({both, both, both, both, both, both, both}), SelectOutcome::TrueEnding, 1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // 9 and -1 are no valid answers: the flag has to be written in every case, and the cursor
        // has to read -1 after an ending.
        uint8_t complete = 9;
        int32_t cursor = -1;
        EXPECT_EQ(JudgeSelectRates(k.rates.data(), complete, cursor), k.outcome);
        EXPECT_EQ(complete, k.complete);
        EXPECT_EQ(cursor, k.cursor);
    }
}

TEST(SelectStageTest, TheCursorWrapsOverTheFirstSixRowsAndSkipsPlayedStages) {
    const std::vector<RouteRate> rates = Rates({{50, 0}, {0, 0}, {70, 0}, {0, 0}, {60, 0}, {0, 0}});
    struct Case {
        int32_t from;
        int direction;
        int32_t to;
    };
    // From 5 forwards the cursor comes to 1: row 6 is unplayed too but lies outside the wrap, and
    // row 0 has been played.
    const Case cases[] = {{1, 1, 3}, {3, 1, 5}, {5, 1, 1}, {1, -1, 5}, {3, -1, 1}};
    for (const Case& k : cases) {
        EXPECT_EQ(MoveSelectCursor(k.from, k.direction, rates.data()), k.to)
            << k.from << " by " << k.direction;
    }
    // With only one row left the cursor comes back to it.
    const std::vector<RouteRate> one = Rates({{50, 0}, {50, 0}, {50, 0}, {0, 0}, {50, 0}, {50, 0}});
    // The search goes all the way round and ends at its start, in both directions.
    EXPECT_EQ(MoveSelectCursor(3, 1, one.data()), 3);
    EXPECT_EQ(MoveSelectCursor(3, -1, one.data()), 3);
}

} // namespace
