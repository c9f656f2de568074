#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NearestPaletteIndex, PicksTheClosestLowestAndNeverTheColourKey) {
    PALETTEENTRY palette[256]{};
    palette[255] = {255, 255, 255, 0}; // the only exact white is the colour key
    palette[3] = {200, 200, 200, 0};
    palette[9] = {200, 200, 200, 0}; // as near as 3
    palette[20] = {10, 200, 10, 0};
    palette[30] = {12, 198, 9, 0};

    EXPECT_EQ(platform::NearestPaletteIndex(palette, 255, 255, 255), 3);
    EXPECT_EQ(platform::NearestPaletteIndex(palette, 200, 200, 200), 3);
    EXPECT_EQ(platform::NearestPaletteIndex(palette, 12, 199, 9), 30);
    EXPECT_EQ(platform::NearestPaletteIndex(palette, 0, 0, 0),
              0); // every other entry is black: the first one
}

TEST(NearestPaletteIndex, AnAllWhitePaletteGivesIndexZero) {
    PALETTEENTRY palette[256];
    for (PALETTEENTRY& e : palette) {
        e = {255, 255, 255, 0};
    }
    EXPECT_EQ(platform::NearestPaletteIndex(palette, 255, 255, 255), 0);
}

TEST(Cp932ToUtf8, ConvertsAndMarksBadBytes) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Tessera Rush 1.0\\", "Tessera Rush 1.0\\"},
        {"", ""},
        {"\x82\xA0\x82\xA2", "あい"},
        {"\x8A\xBF\x8E\x9A", "漢字"},
        {"\xB1\xB2", "ｱｲ"}, // half-width kana
        {"\x81\x60", "～"}, // the CP932 wave dash
        {"A\x82\x20"
         "B",
         "A? B"},                          // a lead byte whose trail byte is not one
        {"\x80x\xFFy", "?x?y"},            // bytes that start nothing
        {"OK\x82", "OK?"},                 // a lead byte cut off at the end
        {"\x82\xA0\x80\x8A\xBF", "あ?漢"}, // conversion goes on after a bad byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Cp932ToUtf8(c.in), c.out) << c.in;
    }
}

TEST(Cp932ToUtf8, LongTextIsConvertedWhole) {
    std::string in, out;
    for (int i = 0; i < 500; ++i) {
        in += "\x82\xA0";
        out += "あ";
    }
    EXPECT_EQ(platform::Cp932ToUtf8(in), out);
}

} // namespace
