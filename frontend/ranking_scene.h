// The rankings: Ranking shows one table of ten places (the main NORMAL GAME table -1 or a stage's table
// 0..36), EnterRanking lets the player type a name for a score that has entered a table, stores it and
// hands over to Ranking. Both are menu screens.
#pragma once

#include <memory>

#include "frontend/key_repeat.h"
#include "frontend/menu_screen.h"
#include "frontend/name_entry.h"
#include "runtime/fade.h"

inline constexpr int RANKING_SHOWN_TABLES = 38; // -1 and the stages 0..36
inline constexpr int RANKING_LAST_STAGE_TABLE = 36;
inline constexpr uint32_t RANKING_ATTRACT_TIME = 10000; // ms the attract demo shows a table
inline constexpr int RANKING_MUSIC = 12;

// The score text as a ranking row draws it: leading blanks and zeros blank (all sixteen for a zero).
void BlankLeadingZeros(const char* score, char* out);

class Ranking : public MenuScreen {
public:
    Ranking();
    void Run() override;
    SceneFunction nextscene() override;

    int Table() const { return m_table; }

private:
    int m_table;
    CKeyRepeat m_repeat;
    std::unique_ptr<CFade> m_attractTimeout;
    bool m_leftByPlayer = false;
};

class EnterRanking : public MenuScreen {
public:
    EnterRanking();
    void Run() override;
    SceneFunction nextscene() override;

    const CNameGrid& Grid() const { return m_grid; }
    int Place() const { return m_place; }
    int Table() const { return m_table; }
    bool IsFresh() const { return m_fresh; }

private:
    void Draw();
    void Decide();
    void Repeat();

    CNameGrid m_grid{'.', false};
    char m_placeText[10] = {};
    char m_scoreText[17] = {};
    int m_place = 0;
    bool m_fresh = true;
    int m_table = -1;
    std::unique_ptr<CFade> m_blink;
    CKeyRepeat m_repeat;
};

// Entry scenes: the rankings, and the name entry after a play (or the rankings when the score did not
// enter its table).
int RankingScene(int message);
int EnterRankingScene(int message);
