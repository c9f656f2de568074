/*
 * Feeds small scripts to the parser and checks which keys are held on a given frame, what message
 * a bad line gives and what an empty script answers. The tests need no game or data directory,
 * only text and frame numbers.
 */
#include "tools/sim/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/dik.h"

namespace {

// Takes a copy, so key lists can be compared without regard to order while a repeated key still
// counts as a difference.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(InputScriptTest, FramesHoldEveryButtonOfTheirLines) {
    sim::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# warm-up\n"
                             "0-59 right\n"
                             "30-40 A RIGHT   # cut while moving\n"
                             "\n"
                             "100 quit\n",
                             error))
        << error;
    struct Case {
        int64_t frame;
        std::vector<int> keys;
    };
    // Both ends of a range count, so 30 and 40 hold A and 41 does not. RIGHT is named by two lines
    // on frame 30 but must be listed once.
    const Case cases[] = {
        {0, {DIK_RIGHT}},
        {29, {DIK_RIGHT}},
        {30, {DIK_Z, DIK_RIGHT}},
        {40, {DIK_Z, DIK_RIGHT}},
        {41, {DIK_RIGHT}},
        {59, {DIK_RIGHT}},
        {60, {}},
        {100, {DIK_HOME}},
        {101, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(script.KeysAt(c.frame)), Sorted(c.keys)) << "frame " << c.frame;
    }
    EXPECT_EQ(script.LastFrame(), 100);
}

TEST(InputScriptTest, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lines count from one. The last number is too large for 64 bits, and only the start of its
    // message is checked.
    const Case cases[] = {
        {"0 LEFT\nten RIGHT\n", "line 2: \"ten\" is not a frame"},
        {"5-2 A\n", "line 1: \"5-2\" is not a frame"},
        {"-3 A\n", "line 1: \"-3\" is not a frame"},
        {"1-\n", "line 1: \"1-\" is not a frame"},
        {"0-9 JUMP\n", "line 1: unknown button \"JUMP\""},
        {"99999999999999999999 A\n", "line 1:"},
    };
    for (const Case& c : cases) {
        sim::InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave " << error;
    }
}

TEST(InputScriptTest, AnEmptyScriptHoldsNothing) {
    sim::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# nothing\n\n", error));
    EXPECT_TRUE(script.KeysAt(0).empty());
    // Frame 0 is a real frame, so -1 stands for no frames at all.
    EXPECT_EQ(script.LastFrame(), -1);
    EXPECT_FALSE(script.Load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace
