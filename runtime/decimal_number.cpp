/*
 * Keeps a non-negative number as kDigits decimal digits, most significant first, and does
 * arithmetic on them digit by digit from the right. Digits that do not fit on the left are
 * dropped, though Add returns its carry.
 */
#include "runtime/decimal_number.h"

void DecimalNumber::SetInt(int v) {
    for (int i = kDigits - 1; i >= 0; --i) {
        mDigit[i] = v > 0 ? static_cast<uint8_t>(v % 10) : 0;
        v = v > 0 ? v / 10 : 0;
    }
}

void DecimalNumber::SetString(const char* text) {
    for (uint8_t& d : mDigit) {
        d = 0;
    }
    const char* end = text;
    while (*end) {
        ++end;
    }
    // Reads from the end and stops at the first non-digit, so "12a34" gives 34.
    for (int i = kDigits - 1; i >= 0 && end != text; --i) {
        const char c = *--end;
        if (c < '0' || c > '9') {
            break;
        }
        mDigit[i] = static_cast<uint8_t>(c - '0');
    }
}

const char* DecimalNumber::ToString() {
    bool leading = true;
    for (int i = 0; i < kDigits - 1; ++i) {
        leading = leading && mDigit[i] == 0;
        mText[i] = leading ? ' ' : static_cast<char>('0' + mDigit[i]);
    }
    // The last digit is printed even when it is 0, so zero shows as "0" after the padding.
    mText[kDigits - 1] = static_cast<char>('0' + mDigit[kDigits - 1]);
    mText[kDigits] = '\0';
    return mText;
}

int DecimalNumber::Add(const DecimalNumber& other) {
    for (int i = kDigits - 1; i >= 1; --i) {
        mDigit[i] = static_cast<uint8_t>(mDigit[i] + other.mDigit[i]);
        // A digit reaches at most 9 + 9 + 1 = 19, so one subtraction is enough.
        if (mDigit[i] > 9) {
            mDigit[i] = static_cast<uint8_t>(mDigit[i] - 10);
            mDigit[i - 1] = static_cast<uint8_t>(mDigit[i - 1] + 1);
        }
    }
    const int top = mDigit[0] + other.mDigit[0];
    mDigit[0] = static_cast<uint8_t>(top % 10);
    return top / 10;
}

int DecimalNumber::AddInt(int v) {
    return Add(DecimalNumber(v));
}

void DecimalNumber::MulInt(int m) {
    const int64_t factor = m > 0 ? m : 0;
    int64_t carry = 0;
    for (int i = kDigits - 1; i >= 0; --i) {
        // The carry may exceed 9: 25 * 12 gives 60, then 2 * 12 + 6 = 30, then 3.
        const int64_t t = mDigit[i] * factor + carry;
        mDigit[i] = static_cast<uint8_t>(t % 10);
        carry = t / 10;
    }
}

bool DecimalNumber::IsGreaterOrEqual(const DecimalNumber& other) const {
    for (int i = 0; i < kDigits; ++i) {
        if (mDigit[i] != other.mDigit[i]) {
            return mDigit[i] > other.mDigit[i];
        }
    }
    return true;
}
