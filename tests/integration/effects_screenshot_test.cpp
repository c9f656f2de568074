// A headless field with the effects of play drawn on it from the forged common sprites: score chips of all
// 19 levels, the five items and a dropped speed item, score and kill popups of several sizes, the bomb's
// shock wave, the spinning zoom and the sparks and blasts. Written into the build folder as effects.bmp
// for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/items.h"
#include "play/score_chip.h"
#include "runtime/snapshot.h"
#include "tests/play/play_fixture.h"

namespace {

using testing_support::Fx;
constexpr int32_t kOne = 0x10000;
constexpr uint8_t kFieldA = 38; // two dark blues of the common colours
constexpr uint8_t kFieldB = 37;

class EffectsScreenshotTest : public testing_support::PlayFixture {
protected:
    // A chequered stand-in for the field image.
    void DrawField() {
        static std::vector<uint8_t> image(640 * 480);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                image[y * 640 + x] = ((x / 32 + y / 32) & 1) ? kFieldA : kFieldB;
            }
        }
        renderer.PutScreenImage(image.data());
    }
    // Pixels of the back surface inside the box that are not the field's.
    int Drawn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y) {
            const uint8_t* row = Back().Row(y);
            for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x) {
                n += row[x] != kFieldA && row[x] != kFieldB;
            }
        }
        return n;
    }
    void Label(int x, int y, const char* text) {
        sprites->DrawString(Fx(x), Fx(y), text, 0, kOne / 2, kOne / 2, 1);
    }
};

TEST_F(EffectsScreenshotTest, DrawsEffectsAndChipsOnTheField) {
    vlt::mPlayFlags = 0; // nothing is taken
    vlt::mMarkerX = 620;
    vlt::mMarkerY = 20;

    for (int level = 0; level < SCORE_CHIP_LEVELS; ++level) {
        vlt::mChipLevel = level;
        const int32_t x = level < 11 ? 40 + 56 * level : 50 + 76 * (level - 11);
        const int32_t y = level < 11 ? 70 : 150;
        list.AddBack(new CScoreChip(Fx(x), Fx(y), 0, 0), 3, 0);
    }
    const int32_t itemY = Fx(240);
    list.AddBack(new CSpeedItem(Fx(60), itemY), 3, 0);
    list.AddBack(new CChipItem(Fx(130), itemY), 3, 0);
    list.AddBack(new CBombItem(Fx(200), itemY), 3, 0);
    list.AddBack(new CShieldItem(Fx(270), itemY), 3, 0);
    list.AddBack(new CStockItem(Fx(340), itemY), 3, 0);
    list.AddBack(new CDroppedSpeedItem(Fx(410), itemY, 0), 3, 0);

    list.AddBack(new CScorePopup(Fx(60), Fx(310), 100, 1), 1, 0);
    list.AddBack(new CScorePopup(Fx(150), Fx(310), 1234, 5), 1, 0);
    list.AddBack(new CScorePopup(Fx(270), Fx(310), 200000, 3), 1, 0);
    list.AddBack(new CScorePopup(Fx(400), Fx(310), 1000000, 1), 1, 0);
    list.AddBack(new CKillPopup(Fx(540), Fx(310), 20000, 3), 1, 0);

    list.AddBack(new CSpark8(Fx(430), Fx(420), 0, 0, kOne / 2, 1, 0, 0), 4, 0);
    list.AddBack(new CSpark8B(Fx(460), Fx(420), 0, 0, kOne / 2, 0, 0, 0), 4, 0);
    list.AddBack(new CSpark16(Fx(500), Fx(420), 0, 0, kOne / 2, 1, 0, 0), 4, 0);
    list.AddBack(new CBlast16(Fx(540), Fx(420), 0, 0, kOne / 2, 0, 0), 4, 0);
    list.AddBack(new CBlast32(Fx(590), Fx(420), 0, 0, kOne / 2, 0, 0), 4, 0);
    vlt::mMarkerX = 120;
    vlt::mMarkerY = 410;
    list.AddBack(new CBombShock(), 1, 0);
    vlt::mMarkerX = 620;
    vlt::mMarkerY = 20;
    auto* zoom = new CSpinZoom(Fx(300), Fx(410));
    for (int frame = 0; frame < 42; ++frame) {
        zoom->Update(); // shrunk to its size
    }
    list.AddBack(zoom, 1, 0);
    list.Flush();

    // Let everything run a few frames; the last frame is the one shown.
    for (int frame = 0; frame < 14; ++frame) {
        DrawField();
        list.UpdateAll();
        list.DrawAll();
    }
    Label(16, 16, "SCORE CHIPS 0-18");
    Label(16, 200, "ITEMS");
    Label(16, 270, "POPUPS");
    Label(16, 350, "SHOCK  ZOOM  SPARKS");
    EXPECT_EQ(vlt::mEraseState, ERASE_RUNNING);

    const std::filesystem::path shot = std::filesystem::path(TR_BINARY_DIR) / "effects.bmp";
    std::filesystem::remove(shot);
    ASSERT_EQ(SnapShot(shot.string().c_str(), 0), 0);
    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 308278u);
    std::set<uint8_t> indices(file.begin() + 1078, file.end());
    EXPECT_GE(indices.size(), 10u);

    // Every object left its mark where it stands.
    for (int level = 0; level < SCORE_CHIP_LEVELS; ++level) {
        const int x = level < 11 ? 40 + 56 * level : 50 + 76 * (level - 11);
        const int y = level < 11 ? 70 : 150;
        EXPECT_GT(Drawn(x - 32, y - 32, x + 32, y + 32), 20) << "chip level " << level;
    }
    for (int x : {60, 130, 200, 270, 340}) {
        EXPECT_GT(Drawn(x - 16, 224, x + 16, 256), 20) << "item at " << x;
    }
    EXPECT_GT(Drawn(400, 200, 560, 280), 20) << "dropped speed item";
    EXPECT_GT(Drawn(40, 290, 80, 320), 10) << "small popup";
    EXPECT_GT(Drawn(490, 280, 600, 330), 50) << "kill popup";
    EXPECT_GT(Drawn(60, 350, 180, 470), 200) << "bomb shock";
    EXPECT_GT(Drawn(280, 390, 320, 430), 50) << "spin zoom";
    EXPECT_GT(Drawn(420, 400, 610, 440), 40) << "sparks and blasts";
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
