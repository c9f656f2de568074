/*
 * Checks a decimal number of 16 digits through its text form. Inputs go in by SetString or as
 * ints, an operation changes the number in place, and ToString gives 16 right-aligned characters
 * to compare. Most tests run a table of cases at the edges: carries through the top digit, dropped
 * digits, int operands of ten digits and negative ints.
 */
#include "runtime/decimal_number.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// ToString returns a pointer into the number itself, here the by-value parameter that dies on
// return, so the text is copied into a std::string.
std::string Text(DecimalNumber n) {
    return n.ToString();
}

DecimalNumber FromText(const char* text) {
    DecimalNumber n;
    n.SetString(text);
    return n;
}

TEST(DecimalNumberTest, TextFormBlanksOnlyLeadingZeros) {
    struct Case {
        const char* digits; // passed through SetString
        const char* text;
    };
    // Zeros after the first non-zero digit stay, as in 100200, and the last digit is kept even
    // when the whole number is zero.
    const Case cases[] = {
        {"0", "               0"},
        {"1234", "            1234"},
        {"1000000000000000", "1000000000000000"},
        {"9999999999999999", "9999999999999999"},
        {"100200", "          100200"},
        {"0000000000000010", "              10"},
    };
    for (const auto& c : cases) {
        DecimalNumber n = FromText(c.digits);
        const char* text = n.ToString();
        EXPECT_STREQ(text, c.text) << c.digits;
        EXPECT_EQ(text, n.mText) << "the text lives in the number";
    }
    EXPECT_EQ(Text(DecimalNumber()), "               0");
    EXPECT_EQ(Text(DecimalNumber(0)), "               0");
    EXPECT_EQ(Text(DecimalNumber(2147483647)), "      2147483647");
}

TEST(DecimalNumberTest, SetStringReadsRightAlignedDigitsFromTheEnd) {
    struct Case {
        const char* input;
        const char* text;
    };
    // Reading starts at the last character and stops at the first non-digit, so "12a45" gives 45
    // and a trailing letter gives 0. Leading blanks end it the same way, which lets a stored text
    // be read back.
    const Case cases[] = {
        {"12345", "           12345"},
        {"  12345", "           12345"},
        {"12a45", "              45"},
        {"", "               0"},
        {"x", "               0"},
        {"00000000000000123", "             123"}, // 17 characters: the last 16 are read
        {"71234567890123456", "1234567890123456"}, // the 17th digit from the end is dropped
        {"               0", "               0"},  // a stored text reads back as itself
        {"   9876543210", "      9876543210"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(FromText(c.input)), c.text) << '"' << c.input << '"';
    }
    // SetString clears what was there before.
    DecimalNumber n(987654);
    n.SetString("12");
    EXPECT_EQ(Text(n), "              12");
}

TEST(DecimalNumberTest, AdditionCarriesAndReportsTheCarryOut) {
    struct Case {
        const char* a;
        const char* b;
        const char* sum;
        int carry;
    };
    // The sum is kept modulo 10^16 and the return value is the digit carried out of the top:
    // 9999999999999999 twice leaves ...98 and returns 1.
    const Case cases[] = {
        {"9999999999999999", "1", "               0", 1},
        {"4000000000000000", "5000000000000000", "9000000000000000", 0},
        {"5000000000000000", "5000000000000000", "               0", 1},
        {"9999999999999999", "9999999999999999", "9999999999999998", 1},
        {"999999", "1", "         1000000", 0},
        {"0999999999999999", "1", "1000000000000000", 0},
        {"123", "877", "            1000", 0},
    };
    for (const auto& c : cases) {
        DecimalNumber n = FromText(c.a);
        EXPECT_EQ(n.Add(FromText(c.b)), c.carry) << c.a << " + " << c.b;
        EXPECT_EQ(Text(n), c.sum) << c.a << " + " << c.b;
    }
}

TEST(DecimalNumberTest, AddIntAddsAllTenDigitsOfAnInt) {
    DecimalNumber n = FromText("9999999999999999");
    EXPECT_EQ(n.AddInt(1), 1);
    EXPECT_EQ(Text(n), "               0");

    // 8999997852516353 + 2147483647 is exactly 9000000000000000, so the carry has to ripple on
    // beyond the int's own ten digits.
    n.SetString("8999997852516353");
    EXPECT_EQ(n.AddInt(2147483647), 0);
    EXPECT_EQ(Text(n), "9000000000000000");

    n.SetInt(0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(n.AddInt(1000000000), 0);
    }
    EXPECT_EQ(Text(n), "     10000000000");
}

TEST(DecimalNumberTest, MulIntDropsWhatOverflows) {
    struct Case {
        const char* a;
        int m;
        const char* product;
    };
    // Just the low 16 digits of a product remain: 1234567890123456 * 100 loses its leading 12.
    // With the largest int, a single digit product is already 9 * 2147483647 = 19,327,352,823, too
    // big for 32 bits.
    const Case cases[] = {
        {"12345", 0, "               0"},
        {"12345", 1, "           12345"},
        {"12345", 10, "          123450"},
        {"99", 99, "            9801"},
        {"1000000000000000", 10, "               0"},
        {"1234567890123456", 100, "3456789012345600"},
        {"9999999999999999", 2147483647, "9999997852516353"}, // 64-bit digit products
        {"5", 2147483647, "     10737418235"},
    };
    for (const auto& c : cases) {
        DecimalNumber n = FromText(c.a);
        n.MulInt(c.m);
        EXPECT_EQ(Text(n), c.product) << c.a << " x " << c.m;
    }
}

TEST(DecimalNumberTest, ComparisonsFromTheTopDigit) {
    struct Case {
        const char* a;
        const char* b;
        bool ge;
    };
    // The highest differing digit decides: in 2000000000000000 against 1999999999999999 the lower
    // nines must not outweigh the leading 2. Equal numbers count as greater or equal.
    const Case cases[] = {
        {"0", "0", true},
        {"1000000000", "1000000000", true},
        {"1000000000", "999999999", true},
        {"999999999", "1000000000", false},
        {"2000000000000000", "1999999999999999", true},
        {"1999999999999999", "2000000000000000", false},
        {"10", "9", true},
        {"9", "10", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromText(c.a).IsGreaterOrEqual(FromText(c.b)), c.ge) << c.a << " >= " << c.b;
    }
    EXPECT_TRUE(FromText("100").IsGreaterOrEqualInt(100));
    EXPECT_TRUE(FromText("10000000000").IsGreaterOrEqualInt(2147483647));
    EXPECT_FALSE(FromText("99").IsGreaterOrEqualInt(100));
}

TEST(DecimalNumberTest, NegativeIntsCountAsZero) {
    DecimalNumber n(-5);
    EXPECT_EQ(Text(n), "               0");
    n.SetInt(42);
    // A negative operand is replaced by 0, not subtracted: adding -7 leaves 42 with no carry,
    // while multiplying by -3 wipes the number to 0.
    EXPECT_EQ(n.AddInt(-7), 0);
    EXPECT_EQ(Text(n), "              42");
    n.MulInt(-3);
    EXPECT_EQ(Text(n), "               0");
}

} // namespace
