// The name being typed on a character grid: three rows of 13 fields, letters, digits, one punctuation
// mark, a space and the end field "$", with a name of up to eight characters where "_" marks an untyped
// position. The ranking entry and the replay file name share it; they differ in the punctuation mark and
// in whether the grid cursor starts unset.
#pragma once

#include <cstdint>

class CNameGrid {
public:
    static constexpr int kColumns = 13;
    static constexpr int kRows = 3;
    static constexpr int kLength = 8;
    static constexpr int kEndColumn = 12;
    static constexpr int kEndRow = 2;
    static constexpr char kUntyped = '_';

    // punctuation: the character of row 2, column 10. With cursorSet false the grid cursor starts unset.
    CNameGrid(char punctuation, bool cursorSet);

    // The character a field types; 0 for the end field and for a field outside the grid.
    char CharAt(int column, int row) const;
    // The drawn text of a grid row.
    const char* RowText(int row) const { return m_rows[row]; }

    // Every position untyped, the name cursor at 0.
    void Clear();
    // The name becomes text (at most eight characters, cut at the first NUL), the rest untyped; the name
    // cursor goes after it.
    void SetName(const char* text);
    // Types the grid character at the name cursor when it is below 8; at 8 the grid cursor jumps to the
    // end field. False when the name is full.
    bool Type();
    // Steps the name cursor back and unmarks that position; false at 0.
    bool Erase();
    // Every untyped position ends the name.
    void Terminate();

    // The grid cursor. An unset cursor moved up or left goes to the end field, down or right to (0, 0).
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void SetCursor(int column, int row);
    bool IsCursorSet() const { return m_column >= 0 && m_row >= 0; }
    bool IsOnEnd() const { return m_column == kEndColumn && m_row == kEndRow; }

    const char* Name() const { return m_name; }
    int NameCursor() const { return m_cursor; }
    int Column() const { return m_column; }
    int Row() const { return m_row; }

    // The three rows centred at (320, 270 + 40 * row), their window frame and, when set, the cursor on the
    // centre of its field, grown to stand around the character.
    void Draw() const;

private:
    char m_name[kLength + 1];
    int m_cursor = 0;
    int m_column = -1;
    int m_row = -1;
    char m_punctuation;
    char m_rows[kRows][2 * kColumns];
};
