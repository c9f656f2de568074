// The text layer on SDL_ttf, with the fonts found through fontconfig.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/error_log.h"
#include "platform/text.h"

namespace platform {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The font file fontconfig matches for a pattern, with the family it chose.
std::optional<std::pair<std::string, std::string>> MatchFont(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern, &result));
    if (!match || result != FcResultMatch) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
        return std::nullopt;
    }
    return std::make_pair(std::string(reinterpret_cast<const char*>(file)),
                          std::string(reinterpret_cast<const char*>(family)));
}

// The file of exactly this family (fontconfig otherwise offers a substitute of another name).
std::string FindFamily(const char* family) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return {};
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    const auto found = MatchFont(pattern.get());
    if (!found || FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(found->second.c_str()),
                                     reinterpret_cast<const FcChar8*>(family)) != 0) {
        return {};
    }
    return found->first;
}

// Any font that covers Japanese, of the generic family given ("monospace", "sans-serif").
std::string FindJapanese(const char* generic) {
    PatternPtr pattern(FcPatternCreate());
    FcLangSet* langs = FcLangSetCreate();
    if (!pattern || !langs) {
        if (langs) {
            FcLangSetDestroy(langs);
        }
        return {};
    }
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) {
        return {};
    }
    FcLangSet* has = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &has) != FcResultMatch ||
        FcLangSetHasLang(has, reinterpret_cast<const FcChar8*>("ja")) != FcLangEqual ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return {};
    }
    return reinterpret_cast<const char*>(file);
}

struct FaceRecipe {
    std::array<const char*, 5> families; // tried in order; null ends the list
    const char* japaneseGeneric;         // then any Japanese font of this kind (null: none)
};

FaceRecipe RecipeOf(FontFace face) {
    switch (face) {
    case FontFace::Gothic:
        return {{"IPAGothic", "IPAexGothic", "TakaoGothic", "VL Gothic", "Noto Sans Mono CJK JP"},
                "monospace"};
    case FontFace::PGothic:
        return {{"IPAPGothic", "IPAexGothic", "TakaoPGothic", "VL PGothic", "Noto Sans CJK JP"},
                "sans-serif"};
    case FontFace::Sans:
        break;
    }
    return {{"DejaVu Sans", nullptr, nullptr, nullptr, nullptr}, nullptr};
}

// The font file for a face; empty when the system has none.
std::string FindFontFile(FontFace face) {
    const FaceRecipe recipe = RecipeOf(face);
    for (const char* family : recipe.families) {
        if (!family) {
            break;
        }
        if (std::string file = FindFamily(family); !file.empty()) {
            return file;
        }
    }
    return recipe.japaneseGeneric ? FindJapanese(recipe.japaneseGeneric) : std::string{};
}

// SDL_ttf's start-up count and FreeType's library are shared by every raster, so rasters on several threads
// (the forge's producers) open and close fonts, start and stop the library one at a time. Drawing with a
// font of one's own needs no lock.
std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

struct FontDeleter {
    void operator()(TTF_Font* f) const {
        std::lock_guard<std::mutex> hold(LibraryLock());
        TTF_CloseFont(f);
    }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class TtfTextRaster : public TextRaster {
public:
    TtfTextRaster() : m_ttf(StartLibrary()) {
        if (!m_ttf) {
            CErrorLog::OutF("SDL_ttf を初期化できない: %s", TTF_GetError());
        }
    }
    ~TtfTextRaster() override {
        m_fonts.clear();
        if (m_ttf) {
            std::lock_guard<std::mutex> hold(LibraryLock());
            TTF_Quit();
        }
    }
    TtfTextRaster(const TtfTextRaster&) = delete;
    TtfTextRaster& operator=(const TtfTextRaster&) = delete;

    bool HasFace(FontFace face) override { return !FileOf(face).empty(); }

    int Draw(uint8_t* bits, int pitch, int width, int height, int x, int y, const std::string& utf8,
             const TextStyle& style, uint8_t index) override {
        TTF_Font* font = FontFor(style);
        if (!font) {
            return -1;
        }
        const int advance = AdvanceOf(font, utf8);
        if (utf8.empty() || !bits || width <= 0 || height <= 0 || pitch < width) {
            return advance;
        }
        SurfacePtr glyphs(TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!glyphs || glyphs->format->BytesPerPixel != 1) {
            return advance;
        }
        if (SDL_MUSTLOCK(glyphs.get()) && SDL_LockSurface(glyphs.get()) != 0) {
            return advance;
        }
        // Solid rendering gives index 0 for the background and a non-zero index for the ink.
        const int x0 = std::max(0, -x), x1 = std::min(glyphs->w, width - x);
        const int y0 = std::max(0, -y), y1 = std::min(glyphs->h, height - y);
        for (int sy = y0; sy < y1; ++sy) {
            const uint8_t* src =
                static_cast<const uint8_t*>(glyphs->pixels) + static_cast<ptrdiff_t>(sy) * glyphs->pitch;
            uint8_t* dst = bits + static_cast<ptrdiff_t>(y + sy) * pitch + x;
            for (int sx = x0; sx < x1; ++sx) {
                if (src[sx]) {
                    dst[sx] = index;
                }
            }
        }
        if (SDL_MUSTLOCK(glyphs.get())) {
            SDL_UnlockSurface(glyphs.get());
        }
        return advance;
    }

    int Measure(const std::string& utf8, const TextStyle& style) override {
        TTF_Font* font = FontFor(style);
        return font ? AdvanceOf(font, utf8) : -1;
    }

private:
    static bool StartLibrary() {
        std::lock_guard<std::mutex> hold(LibraryLock());
        return TTF_Init() == 0;
    }

    static int AdvanceOf(TTF_Font* font, const std::string& utf8) {
        int w = 0, h = 0;
        if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) {
            return 0;
        }
        return w;
    }

    const std::string& FileOf(FontFace face) {
        auto it = m_files.find(face);
        if (it == m_files.end()) {
            it = m_files.emplace(face, FindFontFile(face)).first;
        }
        return it->second;
    }

    // The font of the face at a size whose line box is the style's pixel height, with the style's
    // emboldening and slant; null when the face has no font.
    TTF_Font* FontFor(const TextStyle& style) {
        if (!m_ttf) {
            return nullptr;
        }
        const std::string& file = FileOf(style.face);
        if (file.empty()) {
            return nullptr;
        }
        const int pixelHeight = std::clamp(style.pixelHeight, 1, kMaxPixelHeight);
        const int look = (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
        const FontKey key{style.face, pixelHeight, look};
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            it = m_fonts.emplace(key, Open(file, pixelHeight, look)).first;
        }
        return it->second.get();
    }

    static FontPtr Open(const std::string& file, int pixelHeight, int look) {
        // No font may be destroyed while the lock is held (its deleter takes it): only a null one is here.
        std::lock_guard<std::mutex> hold(LibraryLock());
        FontPtr font(TTF_OpenFont(file.c_str(), pixelHeight));
        if (!font) {
            CErrorLog::OutF("フォントを開けない: %s (%s)", file.c_str(), TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(font.get(), TTF_HINTING_MONO);
        // The point size sets the em; the line box (ascent and descent) is usually taller, so shrink the
        // size until the line box fits the pixel height.
        const int natural = TTF_FontHeight(font.get());
        if (natural > pixelHeight) {
            int size = std::max(1, pixelHeight * pixelHeight / natural);
            TTF_SetFontSize(font.get(), size);
            while (size > 1 && TTF_FontHeight(font.get()) > pixelHeight) {
                TTF_SetFontSize(font.get(), --size);
            }
        }
        TTF_SetFontStyle(font.get(), look);
        return font;
    }

    static constexpr int kMaxPixelHeight = 1024;
    using FontKey = std::tuple<FontFace, int, int>; // face, pixel height, TTF style bits

    bool m_ttf;
    std::map<FontFace, std::string> m_files;
    std::map<FontKey, FontPtr> m_fonts;
};

} // namespace

} // namespace platform

// Fontconfig loses a few bytes while it parses its configuration, once per run; the leak checker of
// sanitised builds is told so (the hook does nothing in other builds).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace platform {

std::unique_ptr<TextRaster> CreateTextRaster() {
    return std::make_unique<TtfTextRaster>();
}

bool HasJapaneseFont() {
    return !FindFontFile(FontFace::Gothic).empty();
}

} // namespace platform
