/*
 * Loads planes from an archive built for each test and compares their surfaces with the picture
 * that went in. The fixture needs its steps in order: work directory, backend, display, then the
 * archive file. The tests go through the normal load, a restore after the surface was overwritten,
 * and the two cases that leave a plane of zeros: offset 0 and a missing archive. The last one
 * draws a hit mask into a plane through SpriteSet while a global setting is switched.
 */
#include "runtime/plane_loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/archive.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"

namespace {

// A display and a fresh working directory holding a graphic archive with one picture at offset 100.
class PlaneLoaderTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        platform::SetBackend(&backend);
        ASSERT_EQ(draw.Initialize(), 0);
        m_lpDraw = &draw;
        picture.assign(PACKED_PICTURE_SIZE, 0);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Blocks of 8x8 pixels, with values from 0 to 79 + 59 = 138. Neighbouring blocks
                // differ by one, so columns 7 and 8 of row 0 hold 0 and 1.
                picture[static_cast<size_t>(y) * 640 + x] = static_cast<uint8_t>((x / 8 + y / 8) % 250);
            }
        }
        forge::ArchiveBuilder builder("graphic.vt");
        builder.Add(100, "test picture", PACKED_PICTURE, picture);
        builder.Write("graphic.vt");
    }
    void TearDown() override {
        // The global pointer is cleared before the display it points to is terminated, and the
        // backend goes last because the display was set up on it.
        m_lpDraw = nullptr;
        draw.Terminate();
        platform::SetBackend(nullptr);
        WorkDirTest::TearDown();
    }

    platform::HeadlessBackend backend;
    CDirectDraw draw;
    std::vector<uint8_t> picture;
};

TEST_F(PlaneLoaderTest, PictureEntryLandsInTheSurfaceRowByRow) {
    std::unique_ptr<CPlane> plane = LoadPlane(ARC_GRAPHIC, 100);
    ASSERT_TRUE(plane && plane->GetSurface());
    const CSurface& s = *plane->GetSurface();
    ASSERT_EQ(s.Width(), 640);
    ASSERT_EQ(s.Height(), 480);
    for (int y : {0, 1, 239, 479}) {
        for (int x : {0, 7, 8, 639}) {
            // The surface is read through Row, so the test does not depend on its pitch, while the
            // picture is packed at 640 bytes a row.
            EXPECT_EQ(s.Row(y)[x], picture[static_cast<size_t>(y) * 640 + x]) << x << "," << y;
        }
    }
}

TEST_F(PlaneLoaderTest, RestoreRefillsTheSurfaceAndOffsetZeroIsBlank) {
    std::unique_ptr<CPlane> plane = LoadPlane(ARC_GRAPHIC, 100);
    ASSERT_TRUE(plane && plane->GetSurface());
    // Overwriting with 9 stands for lost contents. Pixel 8 of the picture is 1, which differs from
    // both the fill and a blank surface, so it can come only from a new read.
    plane->GetSurface()->ColorFill(nullptr, 9);
    plane->Restore();
    EXPECT_EQ(plane->GetSurface()->Row(0)[8], picture[8]);

    std::unique_ptr<CPlane> blank = LoadPlane(ARC_GRAPHIC, 0);
    ASSERT_TRUE(blank && blank->GetSurface());
    EXPECT_EQ(blank->GetSurface()->Row(479)[639], 0);
}

TEST_F(PlaneLoaderTest, MissingEntryLeavesAPlaneOfZerosAndLogs) {
    testing_support::LogCapture log;
    std::unique_ptr<CPlane> plane = LoadPlane(ARC_SYSTEM, 100); // no system.vt here
    // Callers get a plane with a surface even when the load fails; the failure shows only in the
    // log.
    ASSERT_TRUE(plane && plane->GetSurface());
    EXPECT_EQ(plane->GetSurface()->Row(10)[10], 0);
    EXPECT_FALSE(CErrorLog::m_strLastError.empty());
}

TEST_F(PlaneLoaderTest, HitDisplayPaintsTheMaskIntoThePlane) {
    std::vector<uint8_t> mask(32 * 32, 0);
    // The single solid mask pixel is at column 3, row 5. With the cell at (64, 32) it lands on
    // plane pixel (67, 37), and its right neighbour must stay 0.
    mask[5 * 32 + 3] = 1;
    const PictureView view{mask.data(), 32, 32, 32};
    const uint32_t saved = vlt::mSystemData.mSettings;
    for (bool on : {false, true}) {
        vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(saved, on ? 1 : 0);
        std::unique_ptr<CPlane> plane = LoadPlane(ARC_GRAPHIC, 0);
        SpriteSet set(plane.get(), 1, 1);
        set.SetCell(0, 64, 32, 32, 32);
        set.BuildMask(0, view, 0, 0);
        EXPECT_EQ(plane->GetSurface()->Row(32 + 5)[64 + 3], on ? 191 : 0) << "HIT DISP " << on;
        EXPECT_EQ(plane->GetSurface()->Row(32 + 5)[64 + 4], 0);
    }
    // The settings are global, so the old value goes back for the tests that run later.
    vlt::mSystemData.mSettings = saved;
}

} // namespace
