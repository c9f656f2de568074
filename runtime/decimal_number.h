// Scores and other counts that outgrow 32 bits: sixteen decimal digits, most significant first, with
// digit-wise arithmetic and a fixed-width text form (right-aligned, leading zeros as blanks).
#pragma once

#include <cstdint>

class DecimalNumber {
public:
    static constexpr int kDigits = 16;

    DecimalNumber() = default;
    explicit DecimalNumber(int v) { SetInt(v); }

    // v >= 0 (a negative value counts as 0).
    void SetInt(int v);
    // Right-aligned digits read from the end of the text backward, up to the first non-digit or 16 digits.
    void SetString(const char* text);
    // The 16-character text (leading zeros before the units blank), kept in mText.
    const char* ToString();

    // Add v >= 0 (a negative value adds nothing) or another number; both return the carry out of the top
    // digit (0 or 1) and keep the lower 16 digits.
    int AddInt(int v);
    int Add(const DecimalNumber& other);
    // Multiplies by m >= 0 (a negative value counts as 0); what overflows the 16 digits is dropped.
    void MulInt(int m);

    bool IsGreaterOrEqual(const DecimalNumber& other) const;
    bool IsGreaterOrEqualInt(int v) const { return IsGreaterOrEqual(DecimalNumber(v)); }

    uint8_t mDigit[kDigits]{}; // each 0..9; mDigit[0] is 10^15, mDigit[15] the units
    char mText[kDigits + 1]{}; // the last text made by ToString
};
