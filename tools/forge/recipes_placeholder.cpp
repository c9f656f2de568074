// The placeholder boss unit's entries: a plain shape for its boss (an octagon in a few shades of the unit
// palette range 192..255, with a light rim), the hit-mask picture of the same shape, the palette block and
// its three parameter blocks, one per difficulty.
//
// The parameters: the placeholder never pauses by idling (limit 0), and a pause that a mission's script asks
// for lasts a second on EASY, half a second on NORMAL and a quarter second on HARD.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bosses/placeholder_unit.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kPitch = 640;
constexpr int kCell = placeholder::CELL_SIZE;
constexpr uint8_t kClear = 255;
constexpr uint8_t kBody = 192; // 192..195: the body, darker toward the rim
constexpr int kShades = 4;
constexpr uint8_t kRim = 196;
constexpr uint8_t kEye = 197;

// The octagon's distance measure from the cell centre: inside when below the radius.
int Reach(int x, int y) {
    const int dx = std::abs(2 * x + 1 - kCell);
    const int dy = std::abs(2 * y + 1 - kCell);
    return std::max(std::max(dx, dy), (dx + dy) * 3 / 4); // in half pixels
}

uint8_t ShapeAt(int x, int y) {
    const int r = Reach(x, y);
    const int outer = kCell - 4;
    if (r >= outer) {
        return kClear;
    }
    if (r >= outer - 6) {
        return kRim;
    }
    const int eyeX = std::abs(2 * x + 1 - kCell);
    if (y >= kCell / 2 - 8 && y < kCell / 2 - 2 && eyeX >= 10 && eyeX < 22) {
        return kEye;
    }
    return static_cast<uint8_t>(kBody + r * kShades / (outer - 6));
}

// The cell's rows of the plane: the shape at the top-left, everything else clear.
Bytes PlaneRows() {
    Bytes rows(static_cast<size_t>(kPitch * kCell), kClear);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            rows[static_cast<size_t>(y * kPitch + x)] = ShapeAt(x, y);
        }
    }
    return rows;
}

// The mask: 1 where the shape is, 0 elsewhere.
Bytes MaskRows() {
    Bytes rows(static_cast<size_t>(kPitch * kCell), 0);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            rows[static_cast<size_t>(y * kPitch + x)] = ShapeAt(x, y) == kClear ? 0 : 1;
        }
    }
    return rows;
}

struct Rgb {
    uint8_t r, g, b;
};

Bytes Palette() {
    std::array<Rgb, 256> e{};
    const std::array<Rgb, kShades> body = {{{150, 160, 180}, {120, 130, 155}, {95, 105, 130}, {70, 78, 105}}};
    for (int i = 0; i < kShades; ++i) {
        e[static_cast<size_t>(kBody + i)] = body[static_cast<size_t>(i)];
    }
    e[kRim] = {225, 230, 240};
    e[kEye] = {250, 210, 70};
    Bytes bytes;
    bytes.reserve(PACKED_PALETTE_SIZE);
    for (const Rgb& c : e) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, 0});
    }
    return bytes;
}

Bytes Words(std::initializer_list<int32_t> values) {
    Bytes bytes;
    for (int32_t v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        bytes.insert(bytes.end(), {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                   static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)});
    }
    return bytes;
}

// Per difficulty: attack mask override, idle limit, pause frames.
const std::array<Bytes (*)(), 3> kParamBlocks = {
    [] {
        return Words({0, 0, 60});
    },
    [] {
        return Words({0, 0, 30});
    },
    [] {
        return Words({0, 0, 15});
    },
};

} // namespace

void RegisterPlaceholderRecipes(Forge& forge) {
    constexpr uint32_t kRows = static_cast<uint32_t>(kPitch * kCell);
    forge.Require(placeholder::PALETTE_ENTRY, "placeholder palette", Need::Palette());
    forge.Recipe(placeholder::PALETTE_ENTRY, "placeholder palette", PACKED_PALETTE, Palette);
    forge.Require(placeholder::MASK_ENTRY, "placeholder mask", Need::Between(kRows, PACKED_PICTURE_SIZE));
    forge.Recipe(placeholder::MASK_ENTRY, "placeholder mask", PACKED_EXPLICIT, MaskRows);
    forge.Require(placeholder::PLANE_ENTRY, "placeholder plane", Need::Between(kRows, PACKED_PICTURE_SIZE));
    forge.Recipe(placeholder::PLANE_ENTRY, "placeholder plane", PACKED_EXPLICIT, PlaneRows);
    constexpr uint32_t kParamBytes = placeholder::PARAM_FIELDS * 4;
    for (size_t d = 0; d < 3; ++d) {
        forge.Require(placeholder::PARAM_ENTRIES[d], "placeholder parameters",
                      Need::Between(kParamBytes, 4096));
        forge.Recipe(placeholder::PARAM_ENTRIES[d], "placeholder parameters", PACKED_EXPLICIT,
                     kParamBlocks[d]);
    }
}

} // namespace forge
