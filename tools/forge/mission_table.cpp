// The missions as the player meets them. Every value here is a design choice: time limits stay inside the
// replay log (14,700 frames), counter targets are reachable well inside the time, start rectangles and
// target points leave room to win, and the scripts designate only attacks their mission's unit has.
//
// A script opens with a record the reader never acts on, then alternates movement modes with attack
// designations a few seconds apart, so the boss is never left standing for long.
#include "tools/forge/mission_table.h"

namespace forge {

namespace {

constexpr int32_t kSecond = 60;

// ---- Event scripts -------------------------------------------------------------------------------------

// M03 (vt060): ninety seconds of attacks in a rising order, the boss held still for the beams.
const std::vector<ScriptEvent> kScriptM03 = {
    {0, EV_FREE, {}},  {60, EV_MOVE, {}},   {240, 1, {0x01}},  {600, 1, {0x02}},  {960, EV_STOP, {}},
    {1020, 1, {0x04}}, {1380, EV_MOVE, {}}, {1500, 1, {0x08}}, {1920, 1, {0x10}}, {2340, EV_STOP, {}},
    {2400, 1, {0x20}}, {2820, EV_FREE, {}}, {3000, 1, {0x40}}, {3480, 1, {0x03}}, {4020, EV_MOVE, {}},
    {4200, 1, {0x0C}}, {4800, 1, {0x11}},
};

// M09 (vt070): long gaps between attacks so the grazes have to be sought out.
const std::vector<ScriptEvent> kScriptM09 = {
    {0, EV_FREE, {}},  {30, EV_MOVE, {}},   {180, 1, {0x04}},  {720, 1, {0x01}},
    {1320, 1, {0x08}}, {1980, EV_STOP, {}}, {2040, 1, {0x02}}, {2640, EV_FREE, {}},
    {2760, 1, {0x10}}, {3480, 1, {0x20}},   {4200, 1, {0x05}}, {4980, EV_MOVE, {}},
    {5100, 1, {0x0A}}, {6000, 1, {0x30}},   {7200, 1, {0x04}}, {8400, 1, {0x01}},
};

// M10 (vt110): two minutes; the pressure builds to paired attacks in the last half.
const std::vector<ScriptEvent> kScriptM10 = {
    {0, EV_FREE, {}},    {60, EV_MOVE, {}},   {300, 1, {0x01}},    {780, 1, {0x02}},  {1260, 1, {0x04}},
    {1740, EV_STOP, {}}, {1800, 1, {0x08}},   {2280, EV_MOVE, {}}, {2400, 1, {0x10}}, {2940, 1, {0x20}},
    {3480, 1, {0x40}},   {4020, 1, {0x03}},   {4620, EV_FREE, {}}, {4680, 1, {0x18}}, {5340, 1, {0x44}},
    {6000, 1, {0x21}},   {6600, EV_MOVE, {}}, {6660, 1, {0x06}},
};

// M11 (vt030): the serpent's slow attacks, spaced for building one long chain.
const std::vector<ScriptEvent> kScriptM11 = {
    {0, EV_FREE, {}},  {120, EV_MOVE, {}},  {360, 1, {0x02}},  {960, 1, {0x01}},    {1560, 1, {0x04}},
    {2220, 1, {0x08}}, {2880, EV_STOP, {}}, {2940, 1, {0x10}}, {3540, EV_MOVE, {}}, {3660, 1, {0x20}},
    {4380, 1, {0x40}}, {5100, 1, {0x02}},   {5820, 1, {0x12}}, {6600, EV_FREE, {}}, {7200, 1, {0x04}},
};

// M14 (vt080): a hundred seconds of the unit's four attacks in turn, then in pairs.
const std::vector<ScriptEvent> kScriptM14 = {
    {0, EV_FREE, {}},  {60, EV_MOVE, {}},   {240, 1, {0x01}},    {660, 1, {0x02}},    {1080, 1, {0x04}},
    {1500, 1, {0x08}}, {1920, EV_STOP, {}}, {1980, 1, {0x03}},   {2460, EV_MOVE, {}}, {2580, 1, {0x0C}},
    {3120, 1, {0x05}}, {3660, 1, {0x0A}},   {4200, EV_FREE, {}}, {4320, 1, {0x09}},   {4920, 1, {0x06}},
};

// M18 (vt100): two and a half minutes, each attack once, then the drop pool with company.
const std::vector<ScriptEvent> kScriptM18 = {
    {0, EV_FREE, {}},  {60, EV_MOVE, {}},   {300, 1, {0x01}},  {840, 1, {0x02}},    {1380, 1, {0x04}},
    {1920, 1, {0x08}}, {2460, EV_STOP, {}}, {2520, 1, {0x10}}, {3060, EV_MOVE, {}}, {3180, 1, {0x20}},
    {3780, 1, {0x40}}, {4440, 1, {0x09}},   {5100, 1, {0x12}}, {5760, EV_FREE, {}}, {5880, 1, {0x24}},
    {6600, 1, {0x41}}, {7380, 1, {0x0A}},   {8100, 1, {0x30}},
};

// M19 (vt060): attacks that come in dense waves, good for chains.
const std::vector<ScriptEvent> kScriptM19 = {
    {0, EV_FREE, {}},  {60, EV_MOVE, {}},   {180, 1, {0x01}},  {540, 1, {0x01}},    {900, 1, {0x02}},
    {1260, 1, {0x04}}, {1680, EV_STOP, {}}, {1740, 1, {0x08}}, {2160, EV_MOVE, {}}, {2280, 1, {0x10}},
    {2760, 1, {0x20}}, {3240, 1, {0x40}},   {3780, 1, {0x05}}, {4380, 1, {0x0A}},   {4980, EV_FREE, {}},
};

// M21 (vt130): the body parts' attacks, with rests to count the grazes.
const std::vector<ScriptEvent> kScriptM21 = {
    {0, EV_FREE, {}},    {60, EV_MOVE, {}},   {240, 1, {0x01}},  {780, 1, {0x02}},
    {1320, 1, {0x04}},   {1860, EV_STOP, {}}, {1920, 1, {0x08}}, {2460, EV_MOVE, {}},
    {2580, 1, {0x10}},   {3180, 1, {0x03}},   {3840, 1, {0x0C}}, {4500, 1, {0x11}},
    {5160, EV_FREE, {}}, {5280, 1, {0x06}},   {6000, 1, {0x18}}, {6780, 1, {0x01}},
};

// M23 (vt150): attack lists of the two arms' guns and the boss's own attack, each ended by -2.
const std::vector<ScriptEvent> kScriptM23 = {
    {0, EV_FREE, {}},
    {60, EV_MOVE, {}},
    {300, 4, {0x01, 0x02, 0x01, -2}},
    {1200, 4, {0x10, 0x10, 0x02, -2}},
    {2100, EV_STOP, {}},
    {2160, 4, {0x04, 0x08, 0x04, -2}},
    {3060, EV_MOVE, {}},
    {3180, 4, {0x40, 0x20, 0x01, -2}},
    {4200, 4, {0x80, 0x01, 0x02, -2}},
    {5280, EV_FREE, {}},
    {5400, 4, {0x11, 0x22, 0x04, -2}},
    {6600, 4, {0x44, 0x88, 0x08, -2}},
};

// M25 (vt080): attacks spaced so each one's bullets can be bombed into chips.
const std::vector<ScriptEvent> kScriptM25 = {
    {0, EV_FREE, {}},  {60, EV_MOVE, {}},   {300, 1, {0x01}},    {900, 1, {0x02}},    {1500, 1, {0x04}},
    {2100, 1, {0x08}}, {2700, EV_STOP, {}}, {2760, 1, {0x03}},   {3420, EV_MOVE, {}}, {3540, 1, {0x0C}},
    {4260, 1, {0x05}}, {4980, 1, {0x0A}},   {5700, EV_FREE, {}}, {6420, 1, {0x01}},   {7200, 1, {0x02}},
};

// M27 (vt10b): two hundred seconds of the star-shaped boss, every attack twice.
const std::vector<ScriptEvent> kScriptM27 = {
    {0, EV_FREE, {}},    {60, EV_MOVE, {}}, {300, 1, {0x01}},    {900, 1, {0x02}},  {1500, 1, {0x04}},
    {2100, EV_STOP, {}}, {2160, 1, {0x08}}, {2760, EV_MOVE, {}}, {2880, 1, {0x10}}, {3540, 1, {0x20}},
    {4200, 1, {0x01}},   {4860, 1, {0x02}}, {5520, EV_FREE, {}}, {5640, 1, {0x04}}, {6360, 1, {0x08}},
    {7080, 1, {0x10}},   {7800, 1, {0x20}}, {8640, 1, {0x03}},
};

// M28 (vt110): a score run; the attacks that leave the most bullets to turn into chips come often.
const std::vector<ScriptEvent> kScriptM28 = {
    {0, EV_FREE, {}},    {60, EV_MOVE, {}},   {240, 1, {0x02}},    {720, 1, {0x10}},
    {1260, 1, {0x02}},   {1800, 1, {0x40}},   {2340, EV_STOP, {}}, {2400, 1, {0x01}},
    {2940, EV_MOVE, {}}, {3060, 1, {0x12}},   {3720, 1, {0x08}},   {4380, 1, {0x04}},
    {5040, 1, {0x20}},   {5700, EV_FREE, {}}, {5820, 1, {0x50}},   {6600, 1, {0x02}},
};

} // namespace

// Masks of the attacks each unit's choice can name: vt010 8, vt020 10, vt030 7, vt040 7, vt050 6, vt060 7,
// vt070 6, vt080 4, vt090 8, vt100 7, vt110 7, vt120 5, vt130 5, vt140 4, vt150 (lists), vt10b 6.
const uint32_t kUnitAttackMask[BOSS_UNIT_COUNT] = {
    0xFF, 0x3FF, 0x7F, 0x7F, 0x3F, 0x7F, 0x3F, 0x0F, 0xFF, 0x7F, 0x7F, 0x1F, 0x1F, 0x0F, 0xFF, 0x3F,
};

// clang-format off
const AuthoredMission kMissions[MISSION_COUNT] = {
    // code   Japanese caption                         English caption
    //        stock bombs time          spawn target  y    target score  script
    {"M01", "シルエットを@１００％出現させよ~",        "Uncover the whole@silhouette: 100%.~",
            10, 3, 240 * kSecond, 0, 0, 0, 0, nullptr},
    {"M02", "弾を３００回@かすれ！~",                  "Graze 300 bullets.~",
            3, 2, 180 * kSecond, 0, 300, 0, 0, nullptr},
    {"M03", "９０秒間@生きのびろ！~",                  "Survive 90 seconds.@The boss follows orders.~",
            3, 1, 90 * kSecond, 0, 0, 0, 0, &kScriptM03},
    {"M04", "印を取らずに@１００％出現させよ~",        "Uncover it all, but@never claim the mark.~",
            3, 2, 240 * kSecond, 0, 600, 440, 0, nullptr},
    {"M05", "１２回以内の@囲みでクリアせよ~",          "Clear within 12@captures.~",
            3, 2, 180 * kSecond, 1, 12, 0, 0, nullptr},
    {"M06", "フィールド率６０％以下@で１００％にせよ~", "Reach 100% with a field@rate of 60.0% or less.~",
            3, 2, 240 * kSecond, 0, 600, 0, 0, nullptr},
    {"M07", "３０００万点を@かせげ！~",                "Score 30,000,000@points.~",
            3, 2, 180 * kSecond, 0, 0, 0, 30000000, nullptr},
    {"M08", "チップを２００個@集めよ~",                "Take 200 score chips.~",
            3, 3, 180 * kSecond, 0, 200, 0, 0, nullptr},
    {"M09", "弾を５００回@かすれ！~",                  "Graze 500 bullets.@The boss follows orders.~",
            3, 2, 180 * kSecond, 0, 500, 0, 0, &kScriptM09},
    {"M10", "２分間@生きのびろ！~",                    "Survive 2 minutes.~",
            3, 1, 120 * kSecond, 0, 0, 0, 0, &kScriptM10},
    {"M11", "チェイン１００を@達成せよ~",              "Build a chain of 100.~",
            3, 2, 180 * kSecond, 0, 100, 0, 0, &kScriptM11},
    {"M12", "５０００万点を@かせげ！~",                "Score 50,000,000@points.~",
            3, 2, 200 * kSecond, 0, 0, 0, 50000000, nullptr},
    {"M13", "太鼓を閉じこめて@８０％にせよ~",          "Take 80% and shut@the drum inside.~",
            3, 2, 240 * kSecond, 0, 0, 0, 0, nullptr},
    {"M14", "１００秒間@生きのびろ！~",                "Survive 100 seconds.~",
            2, 1, 100 * kSecond, 0, 0, 0, 0, &kScriptM14},
    {"M15", "８回以内の@囲みでクリアせよ~",            "Clear within 8@captures.~",
            3, 2, 180 * kSecond, 1, 8, 0, 0, nullptr},
    {"M16", "チップを４００個@集めよ~",                "Take 400 score chips.~",
            3, 3, 200 * kSecond, 0, 400, 0, 0, nullptr},
    {"M17", "フィールド率４５％以下@で１００％にせよ~", "Reach 100% with a field@rate of 45.0% or less.~",
            3, 2, 240 * kSecond, 0, 450, 0, 0, nullptr},
    {"M18", "１５０秒間@生きのびろ！~",                "Survive 150 seconds.~",
            3, 1, 150 * kSecond, 0, 0, 0, 0, &kScriptM18},
    {"M19", "チェイン２００を@達成せよ~",              "Build a chain of 200.~",
            3, 2, 180 * kSecond, 0, 200, 0, 0, &kScriptM19},
    {"M20", "シルエットを@１００％出現させよ~",        "Uncover the whole@silhouette: 100%.~",
            3, 2, 240 * kSecond, 0, 0, 0, 0, nullptr},
    {"M21", "弾を８００回@かすれ！~",                  "Graze 800 bullets.~",
            3, 2, 180 * kSecond, 0, 800, 0, 0, &kScriptM21},
    {"M22", "１５回以内の囲みで@１００％にせよ~",      "Reach 100% within 15@captures.~",
            3, 2, 240 * kSecond, 1, 15, 0, 0, nullptr},
    {"M23", "３分間@生きのびろ！~",                    "Survive 3 minutes.~",
            3, 1, 180 * kSecond, 0, 0, 0, 0, &kScriptM23},
    {"M24", "印を取らずに@１００％出現させよ~",        "Uncover it all, but@never claim the mark.~",
            3, 2, 240 * kSecond, 0, 40, 440, 0, nullptr},
    {"M25", "チップを６００個@集めよ~",                "Take 600 score chips.~",
            3, 3, 180 * kSecond, 0, 600, 0, 0, &kScriptM25},
    {"M26", "シルエットを@１００％出現させよ~",        "Uncover the whole@silhouette: 100%.~",
            2, 2, 240 * kSecond, 0, 0, 0, 0, nullptr},
    {"M27", "２００秒間@生きのびろ！~",                "Survive 200 seconds.~",
            3, 1, 200 * kSecond, 0, 0, 0, 0, &kScriptM27},
    {"M28", "１億点を@かせげ！~",                      "Score 100,000,000@points.~",
            3, 3, 240 * kSecond, 0, 0, 0, 100000000, &kScriptM28},
};
// clang-format on

std::vector<int32_t> ScriptWords(const std::vector<ScriptEvent>& script) {
    std::vector<int32_t> words;
    for (const ScriptEvent& e : script) {
        words.push_back(e.frame);
        words.push_back(e.code);
        for (int32_t i = 0; i < e.code; ++i) {
            words.push_back(e.ids[i]);
        }
    }
    return words;
}

} // namespace forge
