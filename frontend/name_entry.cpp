/*
 * Keeps two cursors, one on the character grid and one in the name: moving changes the first, and
 * typing copies the grid character under it to the second. The name is padded with '_' while it is
 * edited, so call Terminate before using it as a plain string.
 */
#include "frontend/name_entry.h"

#include <cstring>

#include "runtime/common_sprites.h"

namespace {
constexpr int32_t kOne = 1 << 16;
} // namespace

CNameGrid::CNameGrid(char punctuation, bool cursorSet) : m_punctuation(punctuation) {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const char c = CharAt(column, row);
            // CharAt gives 0 for the end field, which would cut the row's text short, so '$' is
            // stored instead. Each row is 13 characters with spaces between, 25 in all, plus the
            // NUL.
            m_rows[row][2 * column] = column == kEndColumn && row == kEndRow ? '$' : c;
            m_rows[row][2 * column + 1] = ' ';
        }
        m_rows[row][2 * kColumns - 1] = '\0';
    }
    Clear();
    if (cursorSet) {
        SetCursor(0, 0);
    }
}

char CNameGrid::CharAt(int column, int row) const {
    // An unset grid cursor is (-1, -1), so this check also makes Type refuse to type before the
    // cursor is set.
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
        return 0;
    }
    switch (row) {
    case 0:
        return static_cast<char>('A' + column);
    case 1:
        return static_cast<char>('N' + column);
    default:
        break;
    }
    if (column < 10) {
        return static_cast<char>('0' + column);
    }
    if (column == 10) {
        return m_punctuation;
    }
    return column == 11 ? ' ' : 0;
}

void CNameGrid::Clear() {
    std::memset(m_name, kUntyped, kLength);
    m_name[kLength] = '\0';
    m_cursor = 0;
}

void CNameGrid::SetName(const char* text) {
    // Clear overwrites m_name first, so text must not point into it. "ABC" gives "ABC_____" with
    // the name cursor at 3.
    Clear();
    const size_t n = text ? strnlen(text, kLength) : 0;
    std::memcpy(m_name, text, n);
    m_cursor = static_cast<int>(n);
}

bool CNameGrid::Type() {
    const char c = CharAt(m_column, m_row);
    if (m_cursor >= kLength || c == 0) {
        return false;
    }
    m_name[m_cursor++] = c;
    if (m_cursor == kLength) {
        // The eighth character fills the name, so the cursor goes where the entry can be ended.
        SetCursor(kEndColumn, kEndRow);
    }
    return true;
}

bool CNameGrid::Erase() {
    if (m_cursor <= 0) {
        return false;
    }
    m_name[--m_cursor] = kUntyped;
    return true;
}

void CNameGrid::Terminate() {
    for (int i = 0; i < kLength; ++i) {
        if (m_name[i] == kUntyped) {
            m_name[i] = '\0';
        }
    }
}

void CNameGrid::MoveUp() {
    if (!IsCursorSet()) {
        SetCursor(kEndColumn, kEndRow);
    } else {
        // Adding 2 modulo 3 steps back one row without a negative remainder: row 0 goes to 2.
        m_row = (m_row + 2) % kRows;
    }
}

void CNameGrid::MoveDown() {
    if (!IsCursorSet()) {
        SetCursor(0, 0);
    } else {
        m_row = (m_row + 1) % kRows;
    }
}

void CNameGrid::MoveLeft() {
    if (!IsCursorSet()) {
        SetCursor(kEndColumn, kEndRow);
    } else {
        m_column = (m_column + kColumns - 1) % kColumns;
    }
}

void CNameGrid::MoveRight() {
    if (!IsCursorSet()) {
        SetCursor(0, 0);
    } else {
        m_column = (m_column + 1) % kColumns;
    }
}

void CNameGrid::SetCursor(int column, int row) {
    m_column = column;
    m_row = row;
}

void CNameGrid::Draw() const {
    const CCommonSprites* sprites = vlt::mCommonSprites;
    if (!sprites) {
        return;
    }
    for (int row = 0; row < kRows; ++row) {
        sprites->DrawString(320 * kOne, (270 + 40 * row) * kOne, m_rows[row], 4, kOne, kOne, 0);
    }
    sprites->DrawFrame(320 * kOne, 310 * kOne, 26, 8, 1, 4);
    // The cursor stands around its field's character: the frame's inside, 12 of its 16 pixels, grown to 18
    // across and 27 high clears the characters' 14 by 24 pixels with their outline (a "." below the middle,
    // a "Q" reaching lower), and the frame stays inside the 32 by 40 pixels of a field.
    if (IsCursorSet()) {
        // A row's 25 characters of 16 pixels span 120 to 520, so column 0 is centred on 128, which
        // is (0 + 4) * 32.
        sprites->DrawCursorScaled((m_column + 4) * 32 * kOne, (270 + 40 * m_row) * kOne, kOne * 3 / 2,
                                  kOne * 9 / 4);
    }
}
