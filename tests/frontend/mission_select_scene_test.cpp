/*
 * Checks how many missions can be chosen, how the board pages, types its caption and starts a
 * mission, and where the whole scene leads. The board tests build a CMissionBoard themselves and
 * drive it through the fixture's Step, which sets the keys, updates the pad and counts the frame.
 * A recording text raster takes the real one's place and notes each text with that count, so that
 * layout and timing can be compared as plain data. The scene tests run MissionSelectScene in a
 * session and compare the shown pixels with the packed picture and field map. Board and scene read
 * global state such as the stage id and the cleared bits, so that state is set before either is
 * started.
 */
#include "frontend/mission_select_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/title_scene.h"
#include "platform/text.h"
#include "play/field_map.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_start_scene.h"
#include "play/stage_table.h"
#include "runtime/dik.h"
#include "runtime/lzss.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/system_data.h"
#include "tests/support/menu_session.h"
#include "tests/support/scene_session.h"
#include "tools/forge/archive_builder.h"

namespace {

// Gives the session something to run while the tests update the board directly.
int IdleScene(int) {
    return 0;
}

// Records what the board types, instead of rasterising it.
class RecordingRaster : public platform::TextRaster {
public:
    // One text as the board asked for it, with the frame in which it came.
    struct Call {
        int frame, x, y;
        std::string text;
        int height;
    };
    // Both are references into the fixture: the frame is read at the moment of each draw, so it
    // must be counted up before the board is updated.
    RecordingRaster(std::vector<Call>& calls, const int& frame) : m_calls(calls), m_frame(frame) {}
    bool HasFace(platform::FontFace) override { return true; }
    int Draw(uint8_t*, int, int, int, int x, int y, const std::string& utf8, const platform::TextStyle& style,
             uint8_t) override {
        // Each text comes twice, the shadow one pixel down and right first: keep the second.
        if (m_shadow) {
            m_calls.push_back({m_frame, x, y, utf8, style.pixelHeight});
        }
        // Flips with every call, so the pairing holds only while each text is drawn exactly twice;
        // a single draw would swap shadow and text for all that follow.
        m_shadow = !m_shadow;
        // A fixed width, the same as Measure gives, keeps the results independent of the fonts
        // installed.
        return 10;
    }
    int Measure(const std::string&, const platform::TextStyle&) override { return 10; }

private:
    std::vector<Call>& m_calls;
    const int& m_frame;
    bool m_shadow = false;
};

// Wipes only the cleared marks and leaves the rest of the system data as it is.
void ClearAll() {
    std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
}

TEST(MissionSelectTest, TheRangeGrowsOnlyWithMissionsClearedInBoardOrder) {
    // The marks are part of the global system data, so the whole record is copied here and put
    // back at the end.
    const SystemData saved = vlt::mSystemData;
    struct Case {
        const char* name;
        std::vector<int> clearedIndexes; // positions in the board order
        int selectable;
    };
    std::vector<int> all;
    for (int i = 0; i < MISSION_COUNT; ++i) {
        all.push_back(i);
    }
    // The result is the unbroken run of cleared missions from the start plus the next one, up to
    // the number of missions. With 0, 1, 3 and 4 cleared the run is 2 long, so 3 can be chosen.
    const Case cases[] = {
        {"none", {}, 1},
        {"the first five", {0, 1, 2, 3, 4}, 6},
        {"a gap stops the count", {0, 1, 3, 4}, 3},
        {"a later one alone counts nothing", {7}, 1},
        {"all of them", all, MISSION_COUNT},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearAll();
        for (int i : k.clearedIndexes) {
            // The cases give positions on the board, while the marks are kept by stage id; the
            // order table translates.
            MarkStageCleared(gaMissionOrder[i]);
        }
        EXPECT_EQ(CountSelectableMissions(), k.selectable);
    }
    ClearAll();
    MarkStageCleared(10); // stages do not count
    EXPECT_EQ(CountSelectableMissions(), 1);
    vlt::mSystemData = saved;
}

// The board on the forged data, driven frame by frame with the keys of a headless session.
class MissionBoardTest : public testing_support::ForgedDataTest {
protected:
    void SetUp() override {
        ForgedDataTest::SetUp();
        session = std::make_unique<testing_support::SceneSession>(IdleScene);
        session->frame->StepFrame();
        // Installing a raster hands back the previous one, which is kept so that TearDown can
        // restore it.
        m_oldRaster = SetShadowTextRaster(std::make_unique<RecordingRaster>(calls, frame));
        textPlane = LoadPlane(ARC_GRAPHIC, 0);
        // The art only borrows the plane; the fixture owns it and must keep it until the last
        // board is gone.
        art.textPlane = textPlane.get();
        ClearAll();
        // With -1 the board opens for choosing; a mission's id here would make it a briefing of
        // that mission.
        vlt::mStageId = -1;
        vlt::mMissionSelectIndex = -1;
        vlt::mReplayPlayback = 0;
    }
    void TearDown() override {
        // The recorder refers to members of this fixture, so it must be out of the global place
        // before they are destroyed.
        SetShadowTextRaster(std::move(m_oldRaster));
        vlt::mReplayPlayback = 0;
        vlt::mStageId = -1;
        textPlane.reset();
        session.reset();
        ForgedDataTest::TearDown();
    }
    // One frame of the board with the keys held.
    bool Step(CMissionBoard& board, std::initializer_list<int> keys = {}) {
        // Lets go of all four keys first, so a key is down only in the frames whose call names it.
        for (int key : {DIK_LEFT, DIK_RIGHT, DIK_Z, DIK_X}) {
            session->backend.SetKey(key, false);
        }
        for (int key : keys) {
            session->backend.SetKey(key, true);
        }
        // The pad must take in the new key state before the board looks at it, or each press would
        // act a frame late.
        session->pad.Update();
        // Counted before the update: after a reset to 0, the first frame is recorded as 1.
        ++frame;
        const bool on = board.Update();
        // One frame's time at 60 frames a second.
        session->backend.SleepMicros(16667);
        return on;
    }
    // Ink calls with this text.
    std::vector<RecordingRaster::Call> Drawn(const std::string& text) const {
        std::vector<RecordingRaster::Call> found;
        for (const auto& c : calls) {
            if (c.text == text) {
                found.push_back(c);
            }
        }
        return found;
    }

    std::unique_ptr<testing_support::SceneSession> session;
    std::unique_ptr<CPlane> textPlane;
    MissionBoardArt art;
    std::vector<RecordingRaster::Call> calls;
    int frame = 0;

private:
    std::unique_ptr<platform::TextRaster> m_oldRaster;
};

TEST_F(MissionBoardTest, LeftAndRightPageThroughTheSelectableMissionsOnly) {
    struct Case {
        const char* name;
        int cleared; // missions cleared from the first in board order
        int stageId; // -1 from the title, else a loaded mission
        int key;
        int presses;
        int index;
    };
    // With five cleared, the indexes 0 to 5 can be chosen: LEFT from 0 goes to 5, and six presses
    // of RIGHT run through 1 to 5 and back to 0.
    const Case cases[] = {
        {"nothing cleared: RIGHT stays", 0, -1, DIK_RIGHT, 1, 0},
        {"nothing cleared: LEFT stays", 0, -1, DIK_LEFT, 1, 0},
        {"LEFT from the first wraps to the last selectable", 5, -1, DIK_LEFT, 1, 5},
        {"RIGHT past the last selectable wraps to the first", 5, -1, DIK_RIGHT, 6, 0},
        {"RIGHT three times", 5, -1, DIK_RIGHT, 3, 3},
        {"a briefing ignores the keys", 5, gaMissionOrder[2], DIK_RIGHT, 2, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearAll();
        for (int i = 0; i < k.cleared; ++i) {
            MarkStageCleared(gaMissionOrder[i]);
        }
        vlt::mStageId = k.stageId;
        CMissionBoard board(art);
        EXPECT_EQ(board.mTiled, k.stageId == -1 ? 1 : 0);
        for (int i = 0; i < k.presses; ++i) {
            Step(board, {k.key});
            // A frame without keys makes the next press a new one; otherwise it would count as a
            // held key and wait for the repeat.
            Step(board);
        }
        EXPECT_EQ(board.mIndex, k.index);
    }
}

TEST_F(MissionBoardTest, AHeldKeyRepeatsAfterTwentyFramesThenEveryEleven) {
    // Ten cleared missions make eleven selectable, so the four moves expected below never wrap
    // round.
    for (int i = 0; i < 10; ++i) {
        MarkStageCleared(gaMissionOrder[i]);
    }
    CMissionBoard board(art);
    std::vector<int> movedAt;
    int index = board.mIndex;
    // Ends before the next repeat, which would come at frame 53.
    for (int f = 0; f < 45; ++f) {
        Step(board, {DIK_RIGHT});
        if (board.mIndex != index) {
            movedAt.push_back(f);
            index = board.mIndex;
        }
    }
    EXPECT_EQ(movedAt, (std::vector<int>{0, 20, 31, 42}));
}

TEST_F(MissionBoardTest, APreselectedIndexWinsAndIsForgottenWhenTheBoardGoes) {
    vlt::mStageId = gaMissionOrder[1];
    // Nothing is cleared here, so only the first mission would be selectable by paging; the
    // preselected index is taken all the same, and it also beats the loaded stage id.
    SetMissionSelectIndex(4);
    {
        CMissionBoard board(art);
        EXPECT_EQ(board.mIndex, 4);
        EXPECT_EQ(vlt::mStageId, -1) << "the board chooses again";
        EXPECT_EQ(board.mTiled, 1);
        // The heading counts from 1 and pads the number to two places, so index 4 reads as 5 after
        // two spaces.
        ASSERT_FALSE(Drawn("MISSION  5").empty());
        EXPECT_EQ(Drawn("MISSION  5")[0].x, 140);
        EXPECT_EQ(Drawn("MISSION  5")[0].y, 20);
        EXPECT_EQ(Drawn("MISSION  5")[0].height, 32);
    }
    // The inner block has destroyed the board by now, and that is what resets the index.
    EXPECT_EQ(vlt::mMissionSelectIndex, -1);
}

TEST_F(MissionBoardTest, TheCaptionIsTypedCharacterByCharacterThenTheStockAndBombs) {
    struct Case {
        const char* name;
        const char* caption;
        int stock, bombs;
        std::vector<RecordingRaster::Call> expected; // frame, x, y, text, height
    };
    // A single byte is 17 pixels wide, a double byte 34, and a line is 36 high. The '@' itself
    // takes no time: C follows B after the usual two frames. Stock and bombs come 13 frames after
    // the last character, 6 + 13 = 19 and 8 + 13 = 21. The last caption has no '~', and neither
    // number appears within the 40 frames.
    const Case cases[] = {
        {"single bytes every second frame, '@' starts a line",
         "AB@C~",
         10,
         3,
         {{2, 28, 64, "A", 36},
          {4, 45, 64, "B", 36},
          {6, 28, 100, "C", 36},
          {19, 210, 168, "\xef\xbc\xb8\xe2\x88\x9e", 32},
          {19, 210, 216, "\xef\xbc\xb8\xef\xbc\x93", 32}}},
        {"double bytes every fourth frame and two columns wide",
         "\x82\xa0\x82\xa2~",
         0,
         9,
         {{4, 28, 64, "\xe3\x81\x82", 36},
          {8, 62, 64, "\xe3\x81\x84", 36},
          {21, 210, 168, "\xef\xbc\xb8\xef\xbc\x90", 32},
          {21, 210, 216, "\xef\xbc\xb8\xef\xbc\x99", 32}}},
        {"a lead byte cut off by the end is one byte",
         "A\x82",
         1,
         1,
         {{2, 28, 64, "A", 36}, {6, 45, 64, "?", 36}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CMissionBoard board(art);
        // Replaces the caption the constructor loaded. These bytes are Shift-JIS, while the
        // recorder receives UTF-8, which is why the expected texts look different.
        std::snprintf(board.mCaption, sizeof board.mCaption, "%s", k.caption);
        board.mStock = k.stock;
        board.mBombs = k.bombs;
        // Reset after the board is built, so that its construction neither shifts the frame
        // numbers nor leaves calls in the list.
        frame = 0;
        calls.clear();
        for (int f = 0; f < 40; ++f) {
            Step(board);
        }
        std::vector<RecordingRaster::Call> typed;
        for (const auto& c : calls) {
            // Searching backwards from position 0 can match only at the start, so this drops the
            // heading and keeps the typed texts.
            if (c.text.rfind("MISSION", 0) != 0) {
                typed.push_back(c);
            }
        }
        // Must stop the test on a difference, because the loop indexes the expected list by the
        // typed one's size.
        ASSERT_EQ(typed.size(), k.expected.size());
        for (size_t i = 0; i < typed.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(typed[i].frame, k.expected[i].frame);
            EXPECT_EQ(typed[i].x, k.expected[i].x);
            EXPECT_EQ(typed[i].y, k.expected[i].y);
            EXPECT_EQ(typed[i].text, k.expected[i].text);
            EXPECT_EQ(typed[i].height, k.expected[i].height);
        }
    }
}

TEST_F(MissionBoardTest, ATakesTheMissionsStartValuesAndEndsTheBoardNextFrame) {
    // Makes the second mission selectable; without it RIGHT would stay on the first.
    MarkStageCleared(gaMissionOrder[0]);
    CMissionBoard board(art);
    Step(board, {DIK_RIGHT});
    MissionData data{};
    ASSERT_TRUE(ReadMissionData(1, data));
    EXPECT_EQ(board.mStock, data.startStock);
    // The board still reports itself as running in the frame of the press, although it is already
    // inactive; only the next update returns false.
    EXPECT_TRUE(Step(board, {DIK_Z}));
    EXPECT_EQ(board.mActive, 0);
    EXPECT_EQ(vlt::mStageId, gaMissionOrder[1]);
    EXPECT_EQ(vlt::mStartStock, data.startStock);
    EXPECT_EQ(vlt::mStartBombs, data.startBombs);
    EXPECT_EQ(vlt::mTimeLimit, data.timeLimit);
    EXPECT_FALSE(Step(board));
}

TEST_F(MissionBoardTest, DuringPlaybackTheBriefingStartsByItselfAfter300Frames) {
    vlt::mStageId = gaMissionOrder[3];
    vlt::mReplayPlayback = 1;
    CMissionBoard quiet(art);
    int frames = 0;
    // The limit of 400 ends the loop if the board never starts by itself, and the count of 300
    // then fails.
    while (quiet.mActive && frames < 400) {
        Step(quiet);
        ++frames;
    }
    EXPECT_EQ(frames, 300);
    EXPECT_EQ(vlt::mStageId, gaMissionOrder[3]);
}

// The whole scene.
using MissionSelectSceneTest = testing_support::ForgedDataTest;

TEST_F(MissionSelectSceneTest, TheBoardLeadsToTheStageOrBackToTheTitle) {
    struct Case {
        const char* name;
        int stageId;
        int key;
        SceneFunction next;
        int kind;
    };
    const Case cases[] = {
        {"from the title A loads the mission's stage", -1, DIK_Z, GameScene, GK_MISSION},
        {"from the title B goes back", -1, DIK_X, TitleScene, GK_NORMAL},
        {"a briefing goes straight to the stage start", gaMissionOrder[2], DIK_Z, StageStartScene,
         GK_MISSION},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vlt::mStageId = k.stageId;
        vlt::mGameKind = GK_NORMAL;
        testing_support::SceneSession s(MissionSelectScene);
        s.frame->StepFrame();
        // The choice is to be kept only when the player came from the title, not for a briefing.
        EXPECT_EQ(vlt::mMission.mKeepSelect, k.stageId == -1 ? 1 : 0);
        s.backend.SetKey(k.key, true);
        s.frame->StepFrame();
        s.backend.SetKey(k.key, false);
        // Leaves a few frames for the change, since the board ends one frame after the button.
        for (int i = 0; i < 3 && s.Current() == MissionSelectScene; ++i) {
            s.frame->StepFrame();
        }
        EXPECT_EQ(s.Current(), k.next);
        EXPECT_EQ(vlt::mGameKind, k.kind);
        // Put back after each case, so that no mission stays loaded for a later test.
        vlt::mStageId = -1;
    }
}

TEST_F(MissionSelectSceneTest, ABriefingShowsTheSilhouetteDarkOverTheDimmedPicture) {
    const int id = gaMissionOrder[0];
    const StageRecord* record = GetStageRecord(id);
    ASSERT_NE(record, nullptr);
    // Both buffers belong to the test and are released at its end.
    uint8_t* picture = ReadPackedData(record->mPicture, nullptr, 0, 0, ARC_PORTRAIT);
    uint8_t* map = ReadPackedData(record->mFieldMap, nullptr, 0, 0, ARC_PORTRAIT);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(map, nullptr);
    vlt::mStageId = id;
    {
        testing_support::SceneSession s(MissionSelectScene);
        s.frame->StepFrame();
        s.frame->StepFrame();
        EXPECT_EQ(vlt::gaPalette[175].peBlue, 50);
        int silhouette = 0, outside = 0;
        // The strip between the heading and the board, where no sprite is drawn and the silhouette begins.
        for (int y = 70; y < 96; ++y) {
            for (int x = 0; x < 640; ++x) {
                const size_t i = static_cast<size_t>(y * 640 + x);
                if (map[i] & PS_SILHOUETTE) {
                    EXPECT_EQ(s.Shown(x, y), 175);
                    ++silhouette;
                } else {
                    // Outside the silhouette the picture's colour index gets bit 0x10 set: 0x23
                    // becomes 0x33, and 0x35 stays as it is.
                    EXPECT_EQ(s.Shown(x, y), picture[i] | 0x10);
                    ++outside;
                }
                // One wrong pixel is enough; otherwise up to 26 * 640 = 16,640 failures would be
                // printed. The jump, unlike a return, still reaches the release of both buffers.
                if (HasFailure()) {
                    goto done;
                }
            }
        }
    done:
        // Shows that the strip held pixels of both kinds, without which one of the comparisons
        // would have proved nothing.
        EXPECT_GT(outside, 0);
        EXPECT_GT(silhouette, 0);
    }
    FreePackedData(picture);
    FreePackedData(map);
    vlt::mStageId = -1;
}

// A field map entry shorter than a whole map: the rows it holds mark the silhouette, the rows it does not
// hold are no silhouette (the picture is only dimmed there); nothing is read beyond the entry.
class ShortFieldMapTest : public testing_support::MenuDataTest {};

TEST_F(ShortFieldMapTest, ABriefingReadsOnlyTheRowsTheEntryHolds) {
    namespace fs = std::filesystem;
    // Ten rows of 640 pixels are 6,400 bytes, where a whole map has 480 rows.
    constexpr int kRows = 10;
    const int id = gaMissionOrder[0];
    const StageRecord* record = GetStageRecord(id);
    ASSERT_NE(record, nullptr);
    // The portrait archive of this folder becomes a copy whose field map holds ten silhouette rows.
    const fs::path archive = "portrait.vt";
    // The folder holds only a link to the archive. Its target is read before the link is removed,
    // and the copy takes its place, since writing through the link would change the archive
    // itself.
    const fs::path original = fs::read_symlink(archive);
    fs::remove(archive);
    fs::copy_file(original, archive);
    Lzss codec;
    const forge::PackedEntry entry =
        forge::PackEntry(codec, "portrait.vt", record->mFieldMap, "short field map", PACKED_EXPLICIT,
                         std::vector<uint8_t>(static_cast<size_t>(kRows) * 640, PS_SILHOUETTE));
    {
        // Opened for reading and writing so that the file is not truncated and the other entries,
        // the picture among them, remain.
        std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
        // The short entry goes to the old one's offset, so the stage record still finds it.
        file.seekp(record->mFieldMap);
        file.write(reinterpret_cast<const char*>(entry.bytes.data()),
                   static_cast<std::streamsize>(entry.bytes.size()));
        ASSERT_TRUE(file.good());
    }
    uint8_t* picture = ReadPackedData(record->mPicture, nullptr, 0, 0, ARC_PORTRAIT);
    ASSERT_NE(picture, nullptr);
    vlt::mStageId = id;
    {
        testing_support::SceneSession s(MissionSelectScene);
        s.frame->StepFrame();
        s.frame->StepFrame();
        // The first and the last row that the entry holds.
        for (int y : {0, kRows - 1}) {
            for (int x = 0; x < 640; x += 7) {
                ASSERT_EQ(s.Shown(x, y), 175) << x << ", " << y;
            }
        }
        // The first row past the entry's end and two further down; each must show the dimmed
        // picture. Every seventh pixel is sampled, 92 in a row.
        for (int y : {kRows, 80, 95}) {
            for (int x = 0; x < 640; x += 7) {
                ASSERT_EQ(s.Shown(x, y), picture[y * 640 + x] | 0x10) << x << ", " << y;
            }
        }
        // A short map is accepted without a message in the log.
        EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
    }
    FreePackedData(picture);
    vlt::mStageId = -1;
}

} // namespace
