/*
 * Tests the configuration menu twice over: as a bare CConfigMenu fed with pad frames, and as the
 * running scene worked by keys on the forged data. The menu takes its rows from the unlocks and
 * its values from the settings word, so both are set before a menu is built. Cases then press
 * buttons and read the entries while the menu lives, and look at the settings word after it is
 * gone. Stored fields and menu values are not always the same number: REST is stored one higher
 * than its value.
 */
#include "frontend/config_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/title_scene.h"
#include "runtime/dik.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/pad_script.h"
#include "tests/support/scene_session.h"

namespace {

using testing_support::PadScript;

// The menu on its own, driven frame by frame; the system data is put back afterwards.
class ConfigMenuTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = vlt::mSystemData; }
    void TearDown() override { vlt::mSystemData = m_saved; }

    // One frame with the buttons held.
    static void Step(CConfigMenu& menu, PadScript& pad, int buttons) {
        // The pad takes the buttons before the menu reads them, and its time moves on afterwards.
        // Update has to return true here, so Step cannot be used once the menu is on its way out.
        pad.Frame(buttons);
        EXPECT_TRUE(menu.Update());
        pad.Tick();
    }
    // A press of the buttons (a frame held, a frame released).
    static void Tap(CConfigMenu& menu, PadScript& pad, int buttons) {
        Step(menu, pad, buttons);
        Step(menu, pad, 0);
    }
    static std::vector<int> Codes(const CConfigMenu& menu, int page) {
        std::vector<int> codes;
        for (int row = 0; row < CONFIG_ROWS; ++row) {
            codes.push_back(menu.Entry(page, row).mCode);
        }
        return codes;
    }
    static std::string Shown(const CConfigMenu& menu, int page, int row) {
        char text[32];
        menu.ValueText(page, row, text, sizeof text);
        return text;
    }
    // Settings with every listed field at a known value: NORMAL, REST 3, MUSIC MIDI, volumes 2 and 4,
    // SOUND ON, and the bits nobody lists (BOMB, SOUND MODE) set.
    static uint32_t Settings() {
        // REST is stored as the number itself, while volumes count from 0, so the volumes 2 and 4
        // set here are shown as 3 and 5.
        uint32_t s = 0;
        s = CFG_DIFFICULTY.Set(s, 1);
        s = CFG_REST.Set(s, 3);
        s = CFG_BOMB.Set(s, 2);
        s = CFG_MUSIC.Set(s, 1);
        s = CFG_MUSIC_VOLUME.Set(s, 2);
        s = CFG_SOUND.Set(s, 1);
        s = CFG_SOUND_VOLUME.Set(s, 4);
        s = CFG_SOUND_MODE.Set(s, 1);
        return s;
    }

    PadScript pad;

private:
    SystemData m_saved{};
};

TEST_F(ConfigMenuTest, TheUnlocksDecideTheRowsOfTheDisplayPage) {
    struct Case {
        const char* name;
        uint32_t unlocks;
        std::vector<int> page2;
    };
    const Case cases[] = {
        {"neither", 0, {CO_DISPLAY_SETTING, CO_STATUS, CO_RATE_GAUGE, CO_FPS_CPU, CO_EMPTY, CO_EMPTY}},
        {"hit draw",
         UNLOCK_HIT_DRAW,
         {CO_DISPLAY_SETTING, CO_STATUS, CO_RATE_GAUGE, CO_FPS_CPU, CO_HIT_DISP, CO_EMPTY}},
        {"language",
         UNLOCK_LANGUAGE,
         {CO_DISPLAY_SETTING, CO_STATUS, CO_RATE_GAUGE, CO_FPS_CPU, CO_LANGUAGE, CO_EMPTY}},
        {"both",
         UNLOCK_HIT_DRAW | UNLOCK_LANGUAGE,
         {CO_DISPLAY_SETTING, CO_STATUS, CO_RATE_GAUGE, CO_FPS_CPU, CO_HIT_DISP, CO_LANGUAGE}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Set before the menu is built, which is when the rows are laid out.
        vlt::mSystemData.mUnlocks = k.unlocks;
        const CConfigMenu menu;
        // Row 0 is the page's heading. A code of -1 ends the pages that have five rows, while page
        // 2 fills the rows of missing unlocks with CO_EMPTY. The options move up: LANGUAGE alone
        // takes row 4, and row 5 when HIT DISP is there as well.
        EXPECT_EQ(Codes(menu, 0), (std::vector<int>{CO_GAME_SETTING, CO_DIFFICULTY, CO_REST, CO_MOVE_ASSIST,
                                                    CO_INST_SKIP, -1}));
        EXPECT_EQ(Codes(menu, 1), (std::vector<int>{CO_SOUND_SETTING, CO_MUSIC, CO_MUSIC_VOLUME, CO_SOUND,
                                                    CO_SOUND_VOLUME, -1}));
        EXPECT_EQ(Codes(menu, 2), k.page2);
    }
}

TEST_F(ConfigMenuTest, ValuesComeFromTheSettingsWordAndShowAsText) {
    vlt::mSystemData.mSettings = Settings();
    vlt::mSystemData.mUnlocks = UNLOCK_REST_LIMIT.Set(0, 5);
    const CConfigMenu menu;
    struct Case {
        int page, row;
        int value, count;
        const char* text;
    };
    // REST 3 has the value 2 of 5 and shows "3", and the volume stored as 2 shows "3" too. A
    // heading or an empty row has a single value and no text.
    const Case cases[] = {
        {0, 1, 1, 3, "NORMAL"}, {0, 2, 2, 5, "3"},  {0, 3, 0, 2, "OFF"}, {1, 1, 1, 3, "MIDI"},
        {1, 2, 2, 5, "3"},      {1, 3, 1, 2, "ON"}, {1, 4, 4, 5, "5"},   {2, 1, 0, 2, "FLOATING"},
        {0, 0, 0, 1, ""},       {2, 5, 0, 1, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "page " << k.page << " row " << k.row);
        EXPECT_EQ(menu.Entry(k.page, k.row).mValue, k.value);
        EXPECT_EQ(menu.Entry(k.page, k.row).mCount, k.count);
        EXPECT_EQ(Shown(menu, k.page, k.row), k.text);
    }
}

TEST_F(ConfigMenuTest, TheCursorWrapsBetweenTheHeadingAndTheLastOptionAndTurnsPages) {
    vlt::mSystemData.mUnlocks = 0;
    CConfigMenu menu;
    struct Move {
        int buttons;
        int page, row; // after the press
    };
    // The moves run one after another on the same menu, so each starts where the one before it
    // ended, and their order matters.
    const Move moves[] = {
        {PAD_UP, 0, 4},                                     // from the heading to the last option
        {PAD_DOWN, 0, 0},                                   // from the last option back to the heading
        {PAD_LEFT, 2, 0},                                   // pages turn cyclically
        {PAD_UP, 2, 3},                                     // page 2 without unlocks ends at row 3
        {PAD_DOWN, 2, 0}, {PAD_RIGHT, 0, 0}, {PAD_A, 1, 0}, // A on a heading turns the page too
        {PAD_DOWN, 1, 1}, {PAD_RIGHT, 1, 1}, // on an option row the value changes, not the page
    };
    for (const Move& m : moves) {
        Tap(menu, pad, m.buttons);
        EXPECT_EQ(menu.Page(), m.page);
        EXPECT_EQ(menu.Row(), m.row);
    }
}

TEST_F(ConfigMenuTest, RestStaysBetweenThreeAndFiveWhateverTheLimit) {
    struct Case {
        const char* name;
        uint32_t rest; // the stock, value + 1
        int buttons;
        int after; // the value
    };
    const Case cases[] = {
        {"A at 5 goes to 3", 5, PAD_A, 2},
        {"A at 3 goes to 4", 3, PAD_A, 3},
        {"A below the range goes up by one", 1, PAD_A, 1},
        {"LEFT at 3 does nothing", 3, PAD_LEFT, 2},
        {"RIGHT at 5 does nothing", 5, PAD_RIGHT, 4},
        {"RIGHT past the limit of 3", 3, PAD_RIGHT, 3},
        {"RIGHT wins over LEFT", 4, PAD_RIGHT | PAD_LEFT, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The field holds the stock: 5 here is value 4 in the menu, and A takes it to value 2,
        // which is REST 3.
        vlt::mSystemData.mSettings = CFG_REST.Set(0, k.rest);
        // The limit is held at 3 in each case, yet RIGHT from 3 still reaches 4: the range of the
        // row does not depend on it.
        vlt::mSystemData.mUnlocks = UNLOCK_REST_LIMIT.Set(0, 3);
        CConfigMenu menu;
        Tap(menu, pad, PAD_DOWN);
        Tap(menu, pad, PAD_DOWN);
        // Makes sure that two presses of DOWN ended on REST, since the buttons that follow would
        // otherwise change some other option.
        ASSERT_EQ(menu.Entry(0, menu.Row()).mCode, CO_REST);
        Tap(menu, pad, k.buttons);
        EXPECT_EQ(menu.Entry(0, 2).mValue, k.after);
    }
}

TEST_F(ConfigMenuTest, OtherOptionsStopAtTheirEndsAndACycles) {
    struct Case {
        const char* name;
        int row; // page 1
        int taps;
        int buttons;
        int after;
    };
    // Page 1 starts at MUSIC MIDI, MUSIC VOLUME 2, SOUND ON, SOUND VOLUME 4.
    const Case cases[] = {
        {"RIGHT stops at WAVE", 1, 3, PAD_RIGHT, 2},  {"LEFT stops at NONE", 1, 3, PAD_LEFT, 0},
        {"A cycles back to NONE", 1, 2, PAD_A, 0},    {"volume up to 5 at most", 4, 2, PAD_RIGHT, 4},
        {"A cycles the volume to 1", 4, 1, PAD_A, 0}, {"SOUND A twice is ON again", 3, 2, PAD_A, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Written afresh for each case, because the menu of the case before put its own values
        // into the settings when it went away.
        vlt::mSystemData.mSettings = Settings();
        CConfigMenu menu;
        // The cursor starts on a heading, where RIGHT turns the page; k.row presses of DOWN then
        // reach the option.
        Tap(menu, pad, PAD_RIGHT);
        for (int i = 0; i < k.row; ++i) {
            Tap(menu, pad, PAD_DOWN);
        }
        // Directions stop at the ends while A goes round: MUSIC at 1 goes to 2 and then to 0 with
        // two presses of A, but three of RIGHT leave it at 2.
        for (int i = 0; i < k.taps; ++i) {
            Tap(menu, pad, k.buttons);
        }
        EXPECT_EQ(menu.Entry(1, k.row).mValue, k.after);
    }
}

TEST_F(ConfigMenuTest, AHeldDirectionRepeatsAfterTwentyFramesThenEveryEleven) {
    // Both unlocks give page 2 its full six rows, so the four moves end on row 4 without wrapping.
    vlt::mSystemData.mUnlocks = UNLOCK_HIT_DRAW | UNLOCK_LANGUAGE;
    CConfigMenu menu;
    Tap(menu, pad, PAD_LEFT); // page 2: six rows to walk through
    std::vector<int> movedAt;
    int row = menu.Row();
    // The press itself moves on frame 0, the first repeat comes at 20, then 20 + 11 = 31 and 42.
    // The next would be at 53, after the loop ends.
    for (int frame = 0; frame < 45; ++frame) {
        Step(menu, pad, PAD_DOWN);
        if (menu.Row() != row) {
            movedAt.push_back(frame);
            row = menu.Row();
        }
    }
    EXPECT_EQ(movedAt, (std::vector<int>{0, 20, 31, 42}));
}

TEST_F(ConfigMenuTest, LeavingWritesTheListedFieldsAndKeepsEveryOtherBit) {
    // HIT DISP is set but not unlocked below, and bit 30 belongs to no option on the pages. Both
    // must come through unchanged.
    vlt::mSystemData.mSettings = Settings() | CFG_HIT_DISP.Set(0, 1) | (1u << 30);
    vlt::mSystemData.mUnlocks = UNLOCK_REST_LIMIT.Set(0, 5) | UNLOCK_LANGUAGE;
    {
        // The inner scope ends the menu's life before the settings are compared, as its leaving is
        // what writes them.
        CConfigMenu menu;
        Tap(menu, pad, PAD_DOWN);
        Tap(menu, pad, PAD_RIGHT); // HARD
        Tap(menu, pad, PAD_DOWN);
        Tap(menu, pad, PAD_A); // REST 4
        // Two presses of UP bring the cursor from row 2 back to the heading, because on an option
        // row RIGHT would change the value and not turn the page.
        Tap(menu, pad, PAD_UP);
        Tap(menu, pad, PAD_UP);
        Tap(menu, pad, PAD_RIGHT); // page 1
        Tap(menu, pad, PAD_DOWN);
        Tap(menu, pad, PAD_DOWN);
        Tap(menu, pad, PAD_LEFT); // MUSIC VOLUME shown 2
        EXPECT_EQ(Shown(menu, 1, 2), "2");
        Tap(menu, pad, PAD_UP);
        Tap(menu, pad, PAD_UP);
        Tap(menu, pad, PAD_RIGHT); // page 2
        Tap(menu, pad, PAD_UP);    // LANGUAGE in row 4
        Tap(menu, pad, PAD_A);     // ENGLISH
        EXPECT_EQ(Shown(menu, 2, 4), "ENGLISH");
    }
    // Built from the same start with just the four changed fields. REST is stored as 4 for its
    // value 3, and the volume as 1 for the "2" shown.
    uint32_t expected = Settings() | CFG_HIT_DISP.Set(0, 1) | (1u << 30);
    expected = CFG_DIFFICULTY.Set(expected, 2);
    expected = CFG_REST.Set(expected, 4);
    expected = CFG_MUSIC_VOLUME.Set(expected, 1);
    expected = CFG_LANGUAGE.Set(expected, 1);
    EXPECT_EQ(vlt::mSystemData.mSettings, expected)
        << "HIT DISP was not listed, so its bit stays; BOMB, SOUND MODE and unknown bits stay";
}

TEST_F(ConfigMenuTest, BFadesOutWithoutReadingMoreInput) {
    CConfigMenu menu;
    Tap(menu, pad, PAD_B);
    int frames = 0;
    // A loop of its own, since Step expects Update to return true and here the false at the end is
    // what it waits for. The two frames of the Tap are not counted, and the limit of 100 keeps a
    // menu that never closes from hanging the test.
    for (;; ++frames) {
        // DOWN is held throughout: if input were still read, the cursor would leave row 0.
        pad.Frame(PAD_DOWN);
        if (!menu.Update()) {
            break;
        }
        pad.Tick();
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(menu.Row(), 0) << "no input during the fade-out";
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 31);
}

// The whole scene on the forged data.
using ConfigSceneTest = testing_support::ForgedDataTest;

TEST_F(ConfigSceneTest, ShowsThePanelAtOnceAndGoesToTheTitleWithTheNewSettings) {
    testing_support::SceneSession s(ConfigScene);
    // Set after the session is built and before its first frame, so the scene starts from EASY and
    // a single RIGHT gives 1.
    vlt::mSystemData.mSettings = CFG_DIFFICULTY.Set(0, 0);
    s.frame->StepFrame();
    s.frame->StepFrame();
    // During a fade-in the shown palette would be darker than the base palette; one entry's red is
    // compared as a sample.
    EXPECT_EQ(vlt::gaPalette[7].peRed, vlt::gaBasePalette[7].peRed) << "full brightness at once";
    EXPECT_NE(s.Shown(300, 200), 166) << "the panel stands in the middle";
    EXPECT_EQ(s.Shown(10, 470), 166) << "the backdrop's fill around it";
    // DOWN goes to DIFFICULTY, RIGHT raises it from 0 to 1, and X is the B button that starts the
    // way out. Each key gets a frame down and a frame up so that it counts as a press.
    for (int key : {DIK_DOWN, DIK_RIGHT, DIK_X}) {
        s.backend.SetKey(key, true);
        s.frame->StepFrame();
        s.backend.SetKey(key, false);
        s.frame->StepFrame();
    }
    // The fade-out takes about 30 frames, so 60 leave room, and the limit ends the loop if the
    // scene never changes.
    for (int i = 0; i < 60 && s.Current() == ConfigScene; ++i) {
        s.frame->StepFrame();
    }
    EXPECT_EQ(s.Current(), TitleScene);
    EXPECT_EQ(CFG_DIFFICULTY.Get(vlt::mSystemData.mSettings), 1u);
}

TEST_F(ConfigSceneTest, QuittingFromTheScreenStillWritesTheSettings) {
    testing_support::SceneSession s(ConfigScene);
    vlt::mSystemData.mSettings = CFG_DIFFICULTY.Set(0, 0);
    s.frame->StepFrame();
    for (int key : {DIK_DOWN, DIK_RIGHT}) {
        s.backend.SetKey(key, true);
        s.frame->StepFrame();
        s.backend.SetKey(key, false);
        s.frame->StepFrame();
    }
    // No B was pressed, so there is no fade-out: the scene is ended from outside with the menu
    // still open, and the changed difficulty must be written all the same.
    s.frame->LeaveAllScenes();
    EXPECT_EQ(CFG_DIFFICULTY.Get(vlt::mSystemData.mSettings), 1u);
}

} // namespace
