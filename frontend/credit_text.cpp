// The credit scripts, the credit letters and the outlined text of the endings.
#include <cstring>

#include "frontend/ending_scenes.h"
#include "frontend/surface_text.h"
#include "runtime/sprite_set.h"

namespace vlt {
// LeaveEnding reads this to choose between popping the scene and jumping on, and clears it on the
// pop path so that the next ending is not taken for a replay from the collection.
uint8_t mEndingFromCollection = 0;
} // namespace vlt

// clang-format off
const uint8_t gaCreditGlyphWidth[CREDIT_GLYPHS] = {
    20, 16, 17, 20, 15, 15, 20, 20, 6, 12, 16, 14, 22, 20, 22, 15, 22, 15, 12, 16, 18, 20, 26, 16, 15, 14,
    15, 16, 13, 16, 14, 9, 15, 16, 7, 11, 13, 6, 23, 16, 17, 15, 16, 10, 10, 10, 15, 14, 22, 12, 14, 12,
    24, 23, 24, 24, 24, 24, 23, 23, 24, 23,
    19, 21, 19, 18, 17, 18, 20, 22, 27, 33,
};

// 16 headings, 47 credit lines and 34 empty rows; "#stop" at 90, "#end" at 98.
const char* const gaStaffRollScript[STAFF_ROLL_SCRIPT_LINES] = {
    "@Game Design", "  Hiro Tanemura", "  Aki Morisaki", "", "@Programming", "  Hiro Tanemura", "  Ren Kuroda",
    "  Yuu Shinbashi", "", "@Boss Programming", "  Ren Kuroda", "  Kei Asanuma", "  Daichi Oyama",
    "  Yuu Shinbashi", "", "@Graphics", "  Aki Morisaki", "  Nana Fujisawa", "  Mio Kanzaki", "  Sora Ichinose",
    "", "@Stage Pictures", "  Nana Fujisawa", "  Mio Kanzaki", "  Rika Tomoe", "  Shun Hayama", "", "@Music",
    "  Taku Mizushima", "  Emi Kasahara", "  Noa Sakurai", "", "@Sound Effects", "  Taku Mizushima",
    "  Jun Sekiguchi", "", "@Mission Design", "  Aki Morisaki", "  Kei Asanuma", "  Goro Nishiki", "",
    "@Route Design", "  Yuu Shinbashi", "  Goro Nishiki", "", "@Replay System", "  Ren Kuroda", "  Saki Amano",
    "", "@Testing", "  Saki Amano", "  Jun Sekiguchi", "  Kaoru Minase", "  Tetsu Ogura", "  Yumi Hoshino",
    "  Mari Kudo", "  Ken Arai", "", "@Translation", "  Kaoru Minase", "  Lena Hart", "", "@Special Thanks",
    "  Tetsu Ogura", "  Yumi Hoshino", "  Mari Kudo", "  Rika Tomoe", "  Daichi Oyama", "  Lena Hart",
    "  Every player", "", "@Director and Producer", "  Aki Morisaki", "  Hiro Tanemura", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "#stop", "", "", "", "", "@Thank you for playing", "",
    "@TESSERA RUSH", "#end",
};

// The mission ending's script: "#stop" at 90, "#end" at 100.
const char* const gaMissionCreditScript[MISSION_CREDIT_SCRIPT_LINES] = {
    "@Mission Design", "  Aki Morisaki", "  Kei Asanuma", "  Goro Nishiki", "", "@Mission Scripts",
    "  Kei Asanuma", "  Ren Kuroda", "", "@Programming", "  Hiro Tanemura", "  Ren Kuroda", "  Yuu Shinbashi",
    "", "@Boss Programming", "  Ren Kuroda", "  Kei Asanuma", "  Daichi Oyama", "  Yuu Shinbashi", "",
    "@Graphics", "  Aki Morisaki", "  Nana Fujisawa", "  Mio Kanzaki", "  Sora Ichinose", "", "@Stage Pictures",
    "  Nana Fujisawa", "  Mio Kanzaki", "  Rika Tomoe", "  Shun Hayama", "", "@Music", "  Taku Mizushima",
    "  Emi Kasahara", "  Noa Sakurai", "", "@Sound Effects", "  Taku Mizushima", "  Jun Sekiguchi", "",
    "@Balance", "  Goro Nishiki", "  Saki Amano", "", "@Testing", "  Saki Amano", "  Jun Sekiguchi",
    "  Kaoru Minase", "  Tetsu Ogura", "  Yumi Hoshino", "  Mari Kudo", "  Ken Arai", "", "@Translation",
    "  Kaoru Minase", "  Lena Hart", "", "@Replays", "  Ren Kuroda", "  Saki Amano", "", "@Special Thanks",
    "  Tetsu Ogura", "  Yumi Hoshino", "  Mari Kudo", "  Rika Tomoe", "  Daichi Oyama", "  Lena Hart",
    "  Every player", "", "@Director and Producer", "  Aki Morisaki", "  Hiro Tanemura", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "#stop", "", "", "", "", "@All missions complete", "",
    "@Thank you for playing", "", "", "#end",
};

const char* const gaTrueEndingRoles[5][6] = {
    {"Game Design", "Programming", "Route Design", "Director", "Producer", "Testing"},
    {"Graphics", "Stage Pictures", "Title Art", "Backdrops", "Sprites", "Captions"},
    {"Boss Programming", "Attack Patterns", "Minions", "Serpents", "Lasers", "Formations"},
    {"Music", "Sound Effects", "Wave Streams", "Mixing", "Songs", "Jingles"},
    {"Missions", "Scripts", "Balance", "Replays", "Rankings", "Instructions"},
};
// clang-format on

CreditGlyphRect CreditGlyphPlace(int glyph) {
    // An index outside 0..71 gives an empty rectangle, so the width table is never read out of
    // bounds.
    if (glyph < 0 || glyph >= CREDIT_GLYPHS) {
        return {0, 0, 0};
    }
    // The plane holds three runs of glyphs, and x restarts at the head of each run, so only widths
    // within the glyph's own run are summed. Glyph 54, the "2", starts at 26 + 24 + 23 = 73, on y
    // 116, and is 24 wide.
    int first = 0;
    int x = 0;
    int y = 416;
    if (glyph >= 52) {
        first = 52;
        x = 26;
        y = 116;
    } else if (glyph >= 26) {
        first = 26;
        y = 448;
    }
    for (int g = first; g < glyph; ++g) {
        x += gaCreditGlyphWidth[g];
    }
    return {x, y, gaCreditGlyphWidth[glyph]};
}

// Maps letters and digits by their distance from the start of their run, and signs by their place
// in kSigns: "b" is 26 + 1 = 27 and "@" is 62 + 9 = 71. The order of kSigns must therefore match
// the end of the width table.
int CreditGlyphOf(char c, int glyphs) {
    static const char kSigns[] = "-/:;.,!?~@";
    int g = -1;
    if (c >= 'A' && c <= 'Z') {
        g = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
        g = 26 + (c - 'a');
    } else if (c >= '0' && c <= '9') {
        // The bound of 62 for the signs below follows from this run: 52 letters and then ten
        // digits.
        g = 52 + (c - '0');
    } else if (c != '\0') {
        // strchr also finds the terminating null, which is why the null character is kept away
        // from this search by the test above.
        const char* at = std::strchr(kSigns, c);
        if (at) {
            g = 62 + static_cast<int>(at - kSigns);
        }
    }
    // A smaller glyph count narrows the alphabet: with 52, every digit and sign comes out as -1
    // and is treated as a blank.
    return g < glyphs ? g : -1;
}

void CutCreditLetters(SpriteSet& letters) {
    // The set's own cell count limits the loop too, so a smaller set gets just its first glyphs.
    for (int g = 0; g < CREDIT_GLYPHS && g < letters.Count(); ++g) {
        const CreditGlyphRect r = CreditGlyphPlace(g);
        letters.SetCell(g, r.x, r.y, r.w, CREDIT_GLYPH_HEIGHT);
    }
    letters.SetHotSpot(0, 0);
}

namespace {

// Walks the text with a pen position in whole pixels and returns where it ends. A null set still
// advances the pen, so the same call measures a text without drawing it; a null text returns x
// unchanged.
int DrawLetters(const SpriteSet* letters, const char* text, int x, int y, int glyphs) {
    if (!text) {
        return x;
    }
    for (const char* p = text; *p; ++p) {
        const int g = CreditGlyphOf(*p, glyphs);
        if (g < 0) {
            x += CREDIT_BLANK_ADVANCE;
            continue;
        }
        if (letters) {
            // Sprites are placed in 16.16 fixed point, hence the shift of the whole-pixel pen.
            letters->Draw(g, x << 16, y << 16);
        }
        x += gaCreditGlyphWidth[g];
    }
    return x;
}

} // namespace

int DrawCreditLetters(const SpriteSet* letters, const char* text, int x, int y) {
    return DrawLetters(letters, text, x, y, CREDIT_GLYPHS);
}

// Digits and signs become blanks of 16 pixels here: "A2" advances 20 + 16 = 36, against 20 + 24 =
// 44 in DrawCreditLetters.
int DrawEndingLetters(const SpriteSet* letters, const char* text, int x, int y) {
    return DrawLetters(letters, text, x, y, CREDIT_LETTER_GLYPHS);
}

void DrawOutlinedText(const char* text, int x, int y, int height, bool italic) {
    constexpr ColorRef kOutline = 0x444444;
    // The white pass must stay last, because it covers the middle of the four grey copies. The
    // count handed to DrawSurfaceText has to match this list.
    const TextPass passes[] = {
        {1, 0, kOutline}, {-1, 0, kOutline}, {0, 1, kOutline}, {0, -1, kOutline}, {0, 0, COLOR_WHITE},
    };
    const platform::TextStyle style{platform::FontFace::PGothic, height, false, italic};
    DrawSurfaceText(text, x, y, style, passes, 5);
}

void ScrollCredits(CreditScroll& s, const char* const* script, int lines, int32_t step, int lineHeight,
                   const std::function<void(int, int)>& draw) {
    if (!script || lines <= 0) {
        return;
    }
    // The range test comes first, so a top index outside the script is never used to read it.
    auto isStop = [&](int i) { return i >= 0 && i < lines && std::strcmp(script[i], "#stop") == 0; };
    // The scroll halts when "#stop" is the top line, not when it first comes into view, so the
    // rows behind it have moved up onto the screen by then.
    if (!isStop(s.top)) {
        s.y -= step;
    }
    // Adding one line height while stepping to the next line keeps the picture steady: with
    // 32-pixel lines, -32.5 becomes -0.5 and the next line stays where it was. At most one line is
    // passed in a call, so the step should not exceed the line height.
    if (s.y < -(lineHeight << 16)) {
        s.y += lineHeight << 16;
        if (!isStop(s.top) && s.top + 1 < lines) {
            ++s.top;
        }
    }
    int y = s.y >> 16;
    for (int i = s.top; i < lines && y < 480; ++i, y += lineHeight) {
        if (std::strcmp(script[i], "#end") == 0) {
            break;
        }
        // The end flag rises as soon as "#stop" is above the bottom edge, while the scroll may
        // still be moving. The marker itself is not handed to draw but still takes up one row.
        if (isStop(i)) {
            s.endFlag = true;
            continue;
        }
        if (draw) {
            draw(i, y);
        }
    }
}

void DrawCreditLine(const char* line, int x, int y, int headingHeight, int lineHeight) {
    if (!line || !*line || line[0] == '#') {
        return;
    }
    if (line[0] == '@') {
        DrawOutlinedText(line + 1, x, y, headingHeight, false);
    } else {
        // The two leading spaces of a credit line are kept and indent it under its heading, whose
        // "@" is skipped.
        DrawOutlinedText(line, x, y, lineHeight, true);
    }
}
