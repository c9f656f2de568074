// The claim fill and CombineBG against straightforward pixel-by-pixel references, on the capture shapes
// that the benchmarks time and on seeded random fields; and the loop closing on those shapes against the
// results the pixel-by-pixel fill gave.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/marker.h"
#include "play/score.h"
#include "tests/support/capture_rig.h"
#include "tests/support/capture_shapes.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::CaptureShape;

bool Fillable(uint8_t s) {
    return !(s & PS_TRACE) && (s & (PS_EDGE | PS_LINE | PS_ENEMY));
}

// A pixel-by-pixel fill: the 4-connected fillable pixels joined to the seed (or to its right neighbour
// when the seed itself is not fillable) lose PS_EDGE, PS_LINE and PS_ENEMY; enemy pixels are counted,
// silhouette pixels among them; the rectangle covers the seed and every claimed pixel.
void ReferenceFill(int sx, int sy, FillResult* result) {
    int minX = sx, maxX = sx, minY = sy, maxY = sy;
    const int x0 = Fillable(gaPixelState[sy][sx]) ? sx : sx + 1;
    std::vector<POINT> open;
    auto claim = [&](int x, int y) {
        if (x < -FIELD_GUARD || x >= FIELD_WIDTH + FIELD_GUARD || y < -FIELD_GUARD ||
            y >= FIELD_HEIGHT + FIELD_GUARD) {
            return;
        }
        uint8_t& s = gaPixelState[y][x];
        if (!Fillable(s)) {
            return;
        }
        if (s & PS_ENEMY) {
            result->count += 1;
            result->silhouette += s & PS_SILHOUETTE;
        }
        s &= static_cast<uint8_t>(~(PS_EDGE | PS_LINE | PS_ENEMY));
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        open.push_back({x, y});
    };
    claim(x0, sy);
    while (!open.empty()) {
        const POINT p = open.back();
        open.pop_back();
        claim(p.x - 1, p.y);
        claim(p.x + 1, p.y);
        claim(p.x, p.y - 1);
        claim(p.x, p.y + 1);
    }
    result->rect = {minX, minY, maxX + 1, maxY + 1};
}

std::vector<uint8_t> SaveMap() {
    return {vlt::mPixelBuffer, vlt::mPixelBuffer + FIELD_BUFFER_SIZE};
}
void RestoreMap(const std::vector<uint8_t>& map) {
    std::memcpy(vlt::mPixelBuffer, map.data(), map.size());
}

// The first byte of the buffer where the two maps differ, as "(x, y)", or "" when they are equal.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            const int row = static_cast<int>(i) / FIELD_PITCH;
            const int col = static_cast<int>(i) % FIELD_PITCH;
            return "(" + std::to_string(col - FIELD_GUARD) + ", " + std::to_string(row - FIELD_GUARD) + ")";
        }
    }
    return "";
}

class ClaimFillTest : public ::testing::Test {
protected:
    void TearDown() override { FreeField(); }

    // Fills from the seed with ClaimFill and with the reference on the same map, the result starting at
    // `start`, and expects the same map, counts and rectangle. The map is left as the fill made it.
    void ExpectSameAsReference(POINT seed, const FillResult& start = {}) {
        SCOPED_TRACE("seed (" + std::to_string(seed.x) + ", " + std::to_string(seed.y) + ")");
        const std::vector<uint8_t> before = SaveMap();
        FillResult expected = start;
        ReferenceFill(seed.x, seed.y, &expected);
        const std::vector<uint8_t> reference = SaveMap();
        RestoreMap(before);
        FillResult got = start;
        ClaimFill(seed.x, seed.y, &got);
        EXPECT_EQ(FirstDifference(SaveMap(), reference), "");
        EXPECT_EQ(got.count, expected.count);
        EXPECT_EQ(got.silhouette, expected.silhouette);
        EXPECT_EQ(got.rect.left, expected.rect.left);
        EXPECT_EQ(got.rect.top, expected.rect.top);
        EXPECT_EQ(got.rect.right, expected.rect.right);
        EXPECT_EQ(got.rect.bottom, expected.rect.bottom);
    }
};

TEST_F(ClaimFillTest, BenchmarkShapesMatchTheReference) {
    for (CaptureShape shape : {testing_support::kShapeWhole, testing_support::kShapeShortRuns,
                               testing_support::kShapeTypical, testing_support::kShapeSerpentine}) {
        SCOPED_TRACE("shape " + std::to_string(shape));
        const POINT seed = testing_support::BuildFillField(shape);
        ExpectSameAsReference(seed, {{}, 7, 3});
    }
}

// Random fields of blobs, bars and one-pixel lines in every state (with stray high bits, which a claim
// keeps), and seeds anywhere on the field and on the ring, fillable or not; every other fill is made on
// the map the one before left.
TEST_F(ClaimFillTest, RandomFieldsMatchTheReference) {
    const uint8_t kStates[] = {PS_ENEMY,
                               PS_ENEMY | PS_SILHOUETTE,
                               PS_EDGE,
                               PS_LINE,
                               PS_EDGE | PS_TRACE,
                               PS_LINE | PS_TRACE,
                               PS_ENEMY | PS_TRACE,
                               0,
                               PS_SILHOUETTE,
                               PS_ENEMY | 0xE0,
                               PS_EDGE | PS_SILHOUETTE | 0x40,
                               0x20};
    for (uint32_t seedValue : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("random field " + std::to_string(seedValue));
        std::mt19937 random(seedValue);
        auto uniform = [&random](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        std::vector<uint8_t> map(FIELD_PIXELS);
        for (uint8_t& b : map) {
            b = static_cast<uint8_t>(random() & 0xFF);
        }
        BuildPixelStateFrom(map.data());
        const int shapes = uniform(20, 400);
        for (int i = 0; i < shapes; ++i) {
            const uint8_t state = kStates[uniform(0, static_cast<int>(sizeof kStates) - 1)];
            const int kind = uniform(0, 3);
            const int w = kind == 1 ? 1 : uniform(1, kind == 0 ? 200 : 640);
            const int h = kind == 2 ? 1 : uniform(1, kind == 0 ? 200 : 480);
            const int left = uniform(-1, FIELD_WIDTH);
            const int top = uniform(-1, FIELD_HEIGHT);
            for (int y = top; y < std::min(top + h, FIELD_HEIGHT + 1); ++y) {
                for (int x = left; x < std::min(left + w, FIELD_WIDTH + 1); ++x) {
                    gaPixelState[y][x] = state;
                }
            }
        }
        // Speckles and one-pixel combs make the short runs that the fill must join.
        const int speckles = uniform(0, 60000);
        for (int i = 0; i < speckles; ++i) {
            gaPixelState[uniform(0, FIELD_HEIGHT - 1)][uniform(0, FIELD_WIDTH - 1)] =
                kStates[uniform(0, static_cast<int>(sizeof kStates) - 1)];
        }
        const int comb = uniform(0, 200);
        const int combStep = uniform(2, 5);
        for (int x = comb; x < std::min(comb + 300, FIELD_WIDTH); x += combStep) {
            for (int y = 30; y < 450; ++y) {
                gaPixelState[y][x] = 0;
            }
        }
        const std::vector<uint8_t> fresh = SaveMap();
        for (int i = 0; i < 16; ++i) {
            if (i % 2 == 0) {
                RestoreMap(fresh);
            }
            ExpectSameAsReference({uniform(-1, FIELD_WIDTH), uniform(-1, FIELD_HEIGHT)}, {{}, i, 2 * i});
        }
        FreeField();
    }
}

TEST_F(ClaimFillTest, CombineBGMatchesTheRenderRule) {
    std::mt19937 random(7);
    auto uniform = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<uint8_t> map(FIELD_PIXELS), picture(FIELD_PIXELS);
    for (size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<uint8_t>(random() & 0xFF);
        picture[i] = static_cast<uint8_t>(random() & 0xFF);
    }
    BuildPixelStateFrom(map.data());
    SetPortBits(picture.data());
    ComposeField();
    auto expectRendered = [](const RECT& r, const std::vector<uint8_t>& before) {
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            for (int x = 0; x < FIELD_WIDTH; ++x) {
                const size_t i = static_cast<size_t>(y * FIELD_WIDTH + x);
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const uint8_t want = inside ? FieldPixelIndex(gaPixelState[y][x], mPortBits[i]) : before[i];
                if (vlt::mScreenBits[i] != want) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{vlt::mScreenBits[i]}
                                  << ", not " << int{want};
                    return;
                }
            }
        }
    };
    // Every state byte, as the whole field is composed; then rectangles of every width and alignment,
    // some reaching outside the field, over a map that has changed meanwhile.
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            gaPixelState[y][x] = static_cast<uint8_t>(x + 7 * y);
        }
    }
    CombineBG(nullptr);
    expectRendered({0, 0, FIELD_WIDTH, FIELD_HEIGHT}, {});
    for (int i = 0; i < 60; ++i) {
        for (int k = 0; k < 2000; ++k) {
            gaPixelState[uniform(0, FIELD_HEIGHT - 1)][uniform(0, FIELD_WIDTH - 1)] =
                static_cast<uint8_t>(random() & 0xFF);
        }
        const std::vector<uint8_t> before(vlt::mScreenBits, vlt::mScreenBits + FIELD_PIXELS);
        const int left = uniform(-20, FIELD_WIDTH + 5);
        const int top = uniform(-20, FIELD_HEIGHT + 5);
        const RECT r{left, top, left + uniform(0, i < 30 ? 40 : 700), top + uniform(0, 500)};
        CombineBG(&r);
        SCOPED_TRACE("rect " + std::to_string(i));
        expectRendered({std::max(r.left, 0), std::max(r.top, 0), r.right, r.bottom}, before);
    }
}

// FNV-1a over bytes.
uint64_t Digest(const uint8_t* data, size_t size, uint64_t h = 14695981039346656037ull) {
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ data[i]) * 1099511628211ull;
    }
    return h;
}

struct LoopOutcome {
    int32_t claimed, claimedSilhouette, captures, fillCount, fillSilhouette;
    const char* pendingScore;
    uint64_t map, screen;
};

// The loop closing on the benchmark shapes: the map, the field image, the counters and the score, as the
// pixel-by-pixel fill and composition made them.
TEST(CombineLoopShapes, ResultsStayAsThePixelByPixelFillMadeThem) {
    testing_support::LogCapture log;
    const struct {
        CaptureShape shape;
        LoopOutcome want;
    } kCases[] = {
        {testing_support::kShapeWhole,
         {304911, 76800, 1, 256292, 76800, "       333092000", 0xbc9de3d0d7edffb5ull, 0x4762f2957f3f1a35ull}},
        {testing_support::kShapeShortRuns,
         {178596, 26160, 1, 129977, 26160, "        53086580", 0xbc9de3d0d7edffb5ull, 0x4762f2957f3f1a35ull}},
        {testing_support::kShapeTypical,
         {52201, 82, 1, 3540, 40, "           35800", 0x7fc5e973d71fb84dull, 0xa1b617272f12443full}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape));
        testing_support::CaptureRig rig;
        const POINT close = testing_support::BuildClosingField(rig, c.shape);
        const int32_t captures = vlt::mCaptureCount;
        rig.Marker().CombineLoop(close.x, close.y);
        const LoopOutcome got{vlt::mClaimedPixels,
                              vlt::mClaimedSilhouette,
                              vlt::mCaptureCount - captures,
                              rig.Marker().m_fillCount,
                              rig.Marker().m_fillSilhouette,
                              vlt::mPendingScore.ToString(),
                              Digest(vlt::mPixelBuffer, FIELD_BUFFER_SIZE),
                              Digest(vlt::mScreenBits, FIELD_PIXELS)};
        EXPECT_EQ(got.claimed, c.want.claimed);
        EXPECT_EQ(got.claimedSilhouette, c.want.claimedSilhouette);
        EXPECT_EQ(got.captures, c.want.captures);
        EXPECT_EQ(got.fillCount, c.want.fillCount);
        EXPECT_EQ(got.fillSilhouette, c.want.fillSilhouette);
        EXPECT_STREQ(got.pendingScore, c.want.pendingScore);
        EXPECT_EQ(got.map, c.want.map);
        EXPECT_EQ(got.screen, c.want.screen);
        EXPECT_TRUE(log.Messages().empty());
    }
}

} // namespace
