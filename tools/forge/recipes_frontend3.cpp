// The entries of the endings, the collection and the instructions demo, and the demo's input file.
//
// Everything here is flat art in the common colours (entries 0..63: eight ramps of eight, grey 0 black to
// 7 white), so each picture packs far inside its room: the endings' pictures are bands and discs, the
// thumbnails framed numbers, the letters rendered from the system font.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/collection_scene.h"
#include "frontend/ending_scenes.h"
#include "play/stage_table.h"
#include "runtime/system_data.h"
#include "tools/forge/common_palette.h"
#include "tools/forge/glyph_renderer.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kW = 640;
constexpr int kH = 480;

// Common colour `level` of ramp `hue` (0 grey, 1 red, 2 cyan, 3 gold, 4 blue, 5 green, 6 violet, 7 orange).
constexpr uint8_t Shade(int hue, int level) {
    return static_cast<uint8_t>(hue * 8 + level);
}
constexpr uint8_t kBlack = Shade(0, 0);
constexpr uint8_t kWhite = Shade(0, 7);

std::string Decimal(int n) {
    return std::to_string(n);
}

// ---- Endings -------------------------------------------------------------------------------------------

// The staff roll's palette: the common colours, and in 208..239 the thumbnails' colours, which repeat
// common entries 32..63 so the entry packs inside its small room.
Bytes StaffRollPalette() {
    const Bytes common = MakeCommonPalette();
    Bytes bytes(PACKED_PALETTE_SIZE, 0);
    std::copy_n(common.begin(), 4 * COMMON_COLOURS, bytes.begin());
    std::copy_n(common.begin() + 4 * 32, 4 * 32, bytes.begin() + 4 * 208);
    return bytes;
}

constexpr uint8_t kThumbFirst = 208; // the thumbnails' colours: entry 208 + k shows common colour 32 + k

// 36 stage thumbnails (a framed number on a tinted ground) and the placeholder of a stage not cleared.
Bytes StaffRollThumbs() {
    Canvas canvas(kW, STAFF_ROLL_PLACEHOLDER_Y + STAFF_ROLL_THUMB_H);
    for (int i = 0; i < STAFF_ROLL_THUMBS; ++i) {
        Cell c(canvas, RECT{(i % 6) * STAFF_ROLL_THUMB_W, (i / 6) * STAFF_ROLL_THUMB_H,
                            (i % 6 + 1) * STAFF_ROLL_THUMB_W, (i / 6 + 1) * STAFF_ROLL_THUMB_H});
        c.Fill(0, 0, c.Width(), c.Height(), static_cast<uint8_t>(kThumbFirst + (i % 4) * 8 + 2));
        c.Outline(0, 0, c.Width(), c.Height(), 2, kWhite);
        const std::string n = Decimal(i + 1);
        c.Text((c.Width() - TextWidth(n, BitmapFont::Large, 3)) / 2, 14, n, BitmapFont::Large, kWhite, 3, 0,
               Edge::Shadow, kBlack);
    }
    Cell placeholder(canvas, RECT{0, STAFF_ROLL_PLACEHOLDER_Y, STAFF_ROLL_THUMB_W,
                                  STAFF_ROLL_PLACEHOLDER_Y + STAFF_ROLL_THUMB_H});
    placeholder.Fill(0, 0, STAFF_ROLL_THUMB_W, STAFF_ROLL_THUMB_H, Shade(0, 2));
    placeholder.Outline(0, 0, STAFF_ROLL_THUMB_W, STAFF_ROLL_THUMB_H, 2, Shade(0, 4));
    placeholder.Text(26, 14, "?", BitmapFont::Large, Shade(0, 5), 3);
    return canvas.Bytes();
}

// The letter plane: the credit glyphs, the true ending's caption and reveal cells.
Bytes LetterPlane() {
    Canvas canvas(kW, kH);
    GlyphRenderer font(platform::FontFace::Sans, 22, true);
    for (int g = 0; g < CREDIT_GLYPHS; ++g) {
        const CreditGlyphRect r = CreditGlyphPlace(g);
        static const char kSigns[] = "-/:;.,!?~@";
        const char ch = g < 26   ? static_cast<char>('A' + g)
                        : g < 52 ? static_cast<char>('a' + g - 26)
                        : g < 62 ? static_cast<char>('0' + g - 52)
                                 : kSigns[g - 62];
        Cell c(canvas, RECT{r.x, r.y, r.x + r.w, r.y + CREDIT_GLYPH_HEIGHT});
        c.Mask(0, 0, r.w, CREDIT_GLYPH_HEIGHT,
               font.Render(std::string(1, ch), r.w, CREDIT_GLYPH_HEIGHT, 5, r.w), kWhite);
    }
    static const char* const kCaption[TRUE_CAPTION_CELLS] = {
        "DESIGN",   "GRAPHICS",    "PROGRAM",   "MUSIC", "THANKS", "A MORISAKI", "N FUJISAWA",
        "R KURODA", "T MIZUSHIMA", "K ASANUMA", "",      "",       "",
    };
    for (int i = 0; i < TRUE_CAPTION_CELLS; ++i) {
        Cell c(canvas, RECT{(i % 4) * TRUE_CAPTION_W, TRUE_CAPTION_Y + (i / 4) * TRUE_CAPTION_H,
                            (i % 4 + 1) * TRUE_CAPTION_W, TRUE_CAPTION_Y + (i / 4 + 1) * TRUE_CAPTION_H});
        if (i == 10) {
            c.Fill(0, 14, TRUE_CAPTION_W, 3, Shade(3, 1)); // the rule above a page
        } else if (i == 11 || i == 12) {
            c.Fill(0, 0, TRUE_CAPTION_W, TRUE_CAPTION_H, kBlack); // the list's edges
        } else {
            c.Text(2, 9, kCaption[i], BitmapFont::Large, i < 5 ? Shade(3, 0) : kWhite, 2, 0, Edge::Shadow,
                   kBlack);
        }
    }
    static const char* const kReveal[TRUE_REVEAL_CELLS] = {"FIRST LIGHT", "LAST TILE", "ROUTE",  "MISSIONS",
                                                           "REPLAYS",     "RANKINGS",  "BOSSES", "STAGES",
                                                           "CHIPS",       "THE END"};
    for (int i = 0; i < TRUE_REVEAL_CELLS; ++i) {
        Cell c(canvas, RECT{(i % 5) * TRUE_REVEAL_W, TRUE_REVEAL_Y + (i / 5) * TRUE_REVEAL_H,
                            (i % 5 + 1) * TRUE_REVEAL_W, TRUE_REVEAL_Y + (i / 5 + 1) * TRUE_REVEAL_H});
        c.Outline(0, 0, TRUE_REVEAL_W, TRUE_REVEAL_H, 1, Shade(2, 1));
        c.Text(6, 26, kReveal[i], BitmapFont::Large, kWhite, 1, 0, Edge::Shadow, kBlack);
    }
    return canvas.Bytes();
}

// A true-ending picture: sky bands over a disc and a floor of the picture's own hue.
Bytes TrueEndingPicture(int k) {
    Canvas canvas(kW, kH, Shade(0, 1));
    Cell c(canvas, RECT{0, 0, kW, kH});
    const int hue = 1 + k % 7;
    for (int b = 0; b < 8; ++b) {
        c.Fill(0, b * 40, kW, 40, Shade(hue, 7 - b / 2));
    }
    for (int half = 0; half < 2; ++half) {
        c.Ring(2 * (160 + 320 * half), 2 * 200, 0, 60 + 10 * k, Shade((hue + 2) % 7 + 1, 1));
    }
    c.Fill(0, 320, kW, 160, Shade(hue, 5));
    if (k == TRUE_ENDING_PICTURES - 1) {
        c.Fill(0, 0, TRUE_LAST_PART_W, kH, Shade(hue, 3));
        c.Ring(2 * (TRUE_LAST_PART_W / 2), 2 * 240, 0, 70, Shade(3, 1));
    }
    return canvas.Bytes();
}

void RegisterEndingRecipes(Forge& forge) {
    forge.Require(STAFF_ROLL_PALETTE_ENTRY, "staff roll palette", Need::Palette());
    forge.Recipe(STAFF_ROLL_PALETTE_ENTRY, "staff roll palette", PACKED_PALETTE, StaffRollPalette);
    const uint32_t thumbRows = STAFF_ROLL_PLACEHOLDER_Y + STAFF_ROLL_THUMB_H;
    forge.Require(STAFF_ROLL_THUMB_ENTRY, "staff roll thumbnails",
                  Need::Between(thumbRows * kW, PACKED_PICTURE_SIZE));
    forge.Recipe(STAFF_ROLL_THUMB_ENTRY, "staff roll thumbnails", PACKED_EXPLICIT, StaffRollThumbs);
    forge.Require(ENDING_LETTER_PLANE_ENTRY, "ending letters", Need::Picture());
    forge.Recipe(ENDING_LETTER_PLANE_ENTRY, "ending letters", PACKED_PICTURE, LetterPlane);
    forge.Require(TRUE_ENDING_PALETTE_ENTRY, "true ending palette", Need::Palette());
    forge.Recipe(TRUE_ENDING_PALETTE_ENTRY, "true ending palette", PACKED_PALETTE, MakeCommonPalette);
    for (int k = 0; k < TRUE_ENDING_PICTURES; ++k) {
        const std::string name = "true ending picture " + Decimal(k);
        forge.Require(TRUE_ENDING_PICTURE_ENTRY[k], name, Need::Picture());
        forge.Recipe(TRUE_ENDING_PICTURE_ENTRY[k], name, PACKED_PICTURE,
                     [k] { return TrueEndingPicture(k); });
    }
}

// ---- Collection ----------------------------------------------------------------------------------------

// The galleries' thumbnails use entries 160..175, which the common palette's repetition gives the colours
// of common entries 32..47.
constexpr uint8_t kGalleryFirst = 160;

void DigitFont(Canvas& canvas, int x0, int y0, uint8_t colour) {
    GlyphRenderer font(platform::FontFace::Sans, 22, true);
    for (int d = 0; d < 10; ++d) {
        Cell c(canvas, RECT{x0 + 16 * d, y0, x0 + 16 * d + 16, y0 + 32});
        c.Mask(0, 0, 16, 32, font.Render(Decimal(d), 16, 32, 5, 14), colour, Edge::Outline, kBlack);
    }
}

void Thumb(Canvas& canvas, int x, int y, const std::string& label, uint8_t ground) {
    Cell c(canvas, RECT{x, y, x + GALLERY_THUMB_W, y + GALLERY_THUMB_H});
    c.Fill(0, 0, GALLERY_THUMB_W, GALLERY_THUMB_H, ground);
    c.Outline(0, 0, GALLERY_THUMB_W, GALLERY_THUMB_H, 1, kWhite);
    c.Text((GALLERY_THUMB_W - TextWidth(label, BitmapFont::Large, 2)) / 2, 17, label, BitmapFont::Large,
           kWhite, 2, 0, Edge::Shadow, kBlack);
}

void Arrows(Canvas& canvas) {
    for (int k = 0; k < 2; ++k) {
        Cell c(canvas, RECT{64 * k, GALLERY_ARROW_Y, 64 * k + GALLERY_ARROW_SIZE,
                            GALLERY_ARROW_Y + GALLERY_ARROW_SIZE});
        for (int i = 0; i < 14; ++i) {
            const int x = k == 0 ? 6 + i : 25 - i; // cell 0 points left, cell 1 right
            c.Fill(x, 16 - i, 1, 2 * i + 1, Shade(3, 1));
        }
    }
}

void LockedThumb(Canvas& canvas, int x, int y) {
    Thumb(canvas, x, y, "?", Shade(0, 2));
}

// A stage's thumbnail label: its number, or "M" and the mission's number. The label is appended to rather
// than "M" inserted in front: GCC 12 at -O3 takes the insertion for an overlapping copy.
std::string StageLabel(int n) {
    if (n < FIRST_MISSION_ID) {
        return Decimal(n + 1);
    }
    std::string label = "M";
    label += Decimal(n - FIRST_MISSION_ID + 1);
    return label;
}

Bytes GalleryPlane() {
    Canvas canvas(kW, kH);
    for (int n = 0; n < STAGE_COUNT; ++n) {
        Thumb(canvas, GALLERY_THUMB_W * (n % 10), GALLERY_THUMB_H * (n / 10), StageLabel(n),
              static_cast<uint8_t>(kGalleryFirst + (n % 4) * 4 + 1));
    }
    LockedThumb(canvas, GALLERY_LOCKED_X, GALLERY_LOCKED_Y);
    Arrows(canvas);
    DigitFont(canvas, 192, GALLERY_ARROW_Y, kWhite);
    return canvas.Bytes();
}

Bytes AttackPlane(int k) {
    Canvas canvas(kW, kH);
    const int first = 100 * k;
    const int last = std::min(first + 100, ATTACK_INDEX_COUNT);
    for (int i = first; i < last; ++i) {
        Thumb(canvas, GALLERY_THUMB_W * (i % 10), GALLERY_THUMB_H * (i % 100 / 10), Decimal(i + 1),
              static_cast<uint8_t>(kGalleryFirst + 8 + (i % 2) * 4 + 1));
    }
    if (k == 1) {
        LockedThumb(canvas, ATTACK_LOCKED_X, ATTACK_LOCKED_Y);
        Arrows(canvas);
    }
    return canvas.Bytes();
}

void RegisterCollectionRecipes(Forge& forge) {
    // The collection shares the configuration screen's palette and plane (recipes_panels.cpp makes them,
    // the collection's digit fonts included).
    forge.Require(COLLECTION_PALETTE_ENTRY, "collection palette", Need::Palette());
    forge.Require(COLLECTION_PLANE_ENTRY, "collection plane", Need::Picture());
    for (const ArchiveEntry e : {GALLERY_PALETTE_ENTRY, ATTACK_GALLERY_PALETTE_ENTRY}) {
        forge.Require(e, "gallery palette", Need::Palette());
        forge.Recipe(e, "gallery palette", PACKED_PALETTE, MakeCommonPalette);
    }
    forge.Require(GALLERY_PLANE_ENTRY, "picture gallery plane", Need::Picture());
    forge.Recipe(GALLERY_PLANE_ENTRY, "picture gallery plane", PACKED_PICTURE, GalleryPlane);
    for (int k = 0; k < 2; ++k) {
        const std::string name = "attack gallery plane " + Decimal(k);
        forge.Require(ATTACK_GALLERY_PLANE_ENTRY[k], name, Need::Picture());
        forge.Recipe(ATTACK_GALLERY_PLANE_ENTRY[k], name, PACKED_PICTURE, [k] { return AttackPlane(k); });
    }
}

} // namespace

void RegisterFrontend3Recipes(Forge& forge) {
    RegisterEndingRecipes(forge);
    RegisterCollectionRecipes(forge);
}

} // namespace forge
