/*
 * Checks a name-entry grid first as plain state, then as pixels on the secondary surface of a
 * running ranking scene. The cursor picks a field, Type appends that field's character to an
 * eight-place name padded with underscores, and Terminate cuts the padding. The drawing test
 * compares one picture without a cursor against a picture for each field.
 */
#include "frontend/name_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/menu_screen.h"
#include "frontend/ranking_scene.h"
#include "platform/direct_draw.h"
#include "platform/surface.h"
#include "tests/support/menu_session.h"

namespace {

TEST(NameGridTest, FieldsTypeTheirCharactersAndTheRowsReadAsDrawn) {
    const CNameGrid ranking('.', false);
    const CNameGrid file('-', true);
    struct Case {
        int column, row;
        char ranking, file;
    };
    // CharAt gives 0 both for the end field and for positions off the grid, so the value alone
    // does not tell them apart.
    const Case cases[] = {
        {0, 0, 'A', 'A'}, {12, 0, 'M', 'M'}, {0, 1, 'N', 'N'},  {12, 1, 'Z', 'Z'}, {0, 2, '0', '0'},
        {9, 2, '9', '9'}, {10, 2, '.', '-'}, {11, 2, ' ', ' '}, {12, 2, 0, 0}, // the end field types nothing
        {13, 0, 0, 0},    {-1, 0, 0, 0},     {0, 3, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.column << "," << k.row);
        EXPECT_EQ(ranking.CharAt(k.column, k.row), k.ranking);
        EXPECT_EQ(file.CharAt(k.column, k.row), k.file);
    }
    EXPECT_STREQ(ranking.RowText(0), "A B C D E F G H I J K L M");
    EXPECT_STREQ(ranking.RowText(1), "N O P Q R S T U V W X Y Z");
    // Column c sits at index 2 * c: '.' at 20, the space field at 22, and at 24 a '$' for the end
    // field, whose CharAt is 0.
    EXPECT_STREQ(ranking.RowText(2), "0 1 2 3 4 5 6 7 8 9 .   $");
    EXPECT_STREQ(file.RowText(2), "0 1 2 3 4 5 6 7 8 9 -   $");
}

TEST(NameGridTest, AnUnsetCursorGoesToTheEndOrTheFirstFieldAndASetOneWraps) {
    struct Case {
        const char* name;
        void (CNameGrid::*move)();
        bool set; // start from (0, 0) instead of unset
        int column, row;
    };
    // Left from unset lands on (12, 2), but from (0, 0) it wraps within its own row to (12, 0).
    const Case cases[] = {
        {"unset up", &CNameGrid::MoveUp, false, 12, 2},
        {"unset left", &CNameGrid::MoveLeft, false, 12, 2},
        {"unset down", &CNameGrid::MoveDown, false, 0, 0},
        {"unset right", &CNameGrid::MoveRight, false, 0, 0},
        {"up wraps to the last row", &CNameGrid::MoveUp, true, 0, 2},
        {"left wraps to the end column", &CNameGrid::MoveLeft, true, 12, 0},
        {"down", &CNameGrid::MoveDown, true, 0, 1},
        {"right", &CNameGrid::MoveRight, true, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CNameGrid grid('.', k.set);
        EXPECT_EQ(grid.IsCursorSet(), k.set);
        (grid.*k.move)();
        EXPECT_EQ(grid.Column(), k.column);
        EXPECT_EQ(grid.Row(), k.row);
    }
}

TEST(NameGridTest, ARememberedNameKeepsItsLettersAndOnlyTheUntypedTailIsCut) {
    CNameGrid grid('.', false);
    grid.SetName("ACE");
    EXPECT_STREQ(grid.Name(), "ACE_____");
    EXPECT_EQ(grid.NameCursor(), 3);
    grid.SetName("TOOLONGNAME");
    EXPECT_STREQ(grid.Name(), "TOOLONGN");
    EXPECT_EQ(grid.NameCursor(), 8);
    EXPECT_FALSE(grid.Type()) << "a full name takes nothing more";
    grid.SetName("");
    EXPECT_STREQ(grid.Name(), "________");

    // A space typed in the middle stays; the untyped tail ends the name.
    grid.SetCursor(0, 0);
    EXPECT_TRUE(grid.Type());
    // Field (11, 2) is the space and counts as typed, so Terminate later cuts just the five
    // underscores after B.
    grid.SetCursor(11, 2);
    EXPECT_TRUE(grid.Type());
    grid.SetCursor(1, 0);
    EXPECT_TRUE(grid.Type());
    EXPECT_STREQ(grid.Name(), "A B_____");
    grid.Terminate();
    EXPECT_EQ(std::string(grid.Name()), "A B");

    // Passing true starts the cursor on (0, 0), so both Type calls add 'A' without a SetCursor.
    CNameGrid erase('-', true);
    EXPECT_FALSE(erase.Erase());
    erase.Type();
    erase.Type();
    EXPECT_TRUE(erase.Erase());
    EXPECT_STREQ(erase.Name(), "A_______");
    EXPECT_EQ(erase.NameCursor(), 1);
}

// The grid drawn alone: with the cursor on any field, every pixel of that field's character is as it is
// without the cursor (the "." keeps its top row), and the cursor shows around it.
using NameGridDrawTest = testing_support::ForgedDataTest;

TEST_F(NameGridDrawTest, EveryCharacterStaysWholeUnderTheCursorAndTheCursorShows) {
    testing_support::MenuStateGuard guard;
    vlt::mGameKind = GK_NORMAL;
    testing_support::MenuSession s(EnterRankingScene);
    CDirectDraw& draw = s.frame->GetDraw();
    const auto picture = [&draw](const CNameGrid& grid) {
        draw.Clear();
        grid.Draw();
        uint8_t* bits = nullptr;
        int pitch = 0;
        std::vector<uint8_t> pixels;
        // EXPECT, because a fatal assertion returns no value and this lambda must return a vector.
        EXPECT_EQ(draw.GetSecondary()->Lock(nullptr, &bits, &pitch, 0), DD_OK);
        // Rows lie pitch bytes apart, which may exceed 640; copying them singly packs pixel (x, y)
        // at y * 640 + x.
        for (int y = 0; y < 480; ++y) {
            pixels.insert(pixels.end(), bits + y * pitch, bits + y * pitch + 640);
        }
        draw.GetSecondary()->Unlock();
        return pixels;
    };
    const std::vector<uint8_t> bare = picture(CNameGrid('.', false));
    // The top left corner lies outside the field cells, which start at (112, 250), so it serves as
    // the background colour.
    const uint8_t fill = bare[0];
    for (int row = 0; row < CNameGrid::kRows; ++row) {
        for (int column = 0; column < CNameGrid::kColumns; ++column) {
            SCOPED_TRACE(testing::Message() << "field " << column << "," << row);
            CNameGrid grid('.', false);
            grid.SetCursor(column, row);
            const std::vector<uint8_t> shown = picture(grid);
            int cut = 0, cursor = 0;
            // Cells are 32 by 40 and do not overlap: field (0, 0) is centred on (128, 270), field
            // (12, 2) on (512, 350).
            const int cx = (column + 4) * 32, cy = 270 + 40 * row;
            for (int y = cy - 20; y < cy + 20; ++y) {
                for (int x = cx - 16; x < cx + 16; ++x) {
                    const size_t i = static_cast<size_t>(y * 640 + x);
                    cut += bare[i] != fill && shown[i] != bare[i];
                    // Counts every changed pixel, character or background; with cut at 0, all of
                    // them are background.
                    cursor += shown[i] != bare[i];
                }
            }
            EXPECT_EQ(cut, 0) << "pixels of the character the cursor covers";
            EXPECT_GT(cursor, 20) << "the cursor hardly shows";
        }
    }
}

} // namespace
