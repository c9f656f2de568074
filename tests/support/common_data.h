// The common sprites' data for tests: their graphic-archive entries forged once per test run into a
// temporary data directory, and a fixture that runs a test there on the headless display with the
// renderer, the common palette and a CCommonSprites.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "runtime/archive.h"
#include "runtime/common_sprites.h"
#include "runtime/renderer.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/recipe_data.h"

namespace testing_support {

// The data directory, forged on first use and removed when the test program ends.
inline const std::filesystem::path& CommonDataDir() {
    return RecipeDataDir("common", {forge::RegisterCommonRecipes});
}

// A test in the common data directory with the common sprites made and the common palette shown.
class CommonSpritesFixture : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(CommonDataDir().empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(CommonDataDir());
        vlt::mRenderer = &renderer;
        PALETTEENTRY palette[256];
        ASSERT_NE(ReadPackedData(COMMON_PALETTE_ENTRY.mOffset, reinterpret_cast<uint8_t*>(palette), 0, 0,
                                 COMMON_PALETTE_ENTRY.mArchive, sizeof palette),
                  nullptr);
        draw.SetPalette(palette);
        sprites = std::make_unique<CCommonSprites>();
    }
    void TearDown() override {
        sprites.reset();
        vlt::mRenderer = nullptr;
        std::filesystem::current_path(m_oldDir);
        DisplayFixture::TearDown();
    }

    Renderer renderer;
    std::unique_ptr<CCommonSprites> sprites;

private:
    std::filesystem::path m_oldDir;
};

} // namespace testing_support
