// The score attack chooser: one already cleared stage to play alone for score. The stages are listed as
// 21 pairs of a first half and its EX half, with the best name and score of the highlighted stage's table
// and the completion of the whole game.
#pragma once

#include <cstdint>
#include <memory>

#include "frontend/menu_screen.h"

class CFade;

// A first-half stage and its EX half; a stage without an EX half stands in both places.
struct ScoreAttackPair {
    int32_t mFirst;
    int32_t mEx;
};
inline constexpr int SCORE_ATTACK_PAIRS = 21;
inline constexpr int SCORE_ATTACK_MUSIC = 19;
// In display order: two columns of 11 and 10.
extern const ScoreAttackPair gaScoreAttackPair[SCORE_ATTACK_PAIRS];

class ScoreAttackScreen : public MenuScreen {
public:
    ScoreAttackScreen();
    ~ScoreAttackScreen() override;
    ScoreAttackScreen(const ScoreAttackScreen&) = delete;
    ScoreAttackScreen& operator=(const ScoreAttackScreen&) = delete;

    void Run() override;
    // The chosen stage's game after a decision, else the title.
    SceneFunction nextscene() override;

    // The stage of a pair in a column (0 first half, 1 EX).
    static int32_t StageOf(int pair, int column);

    int mRepeat = 0;
    int mCursor = 0; // pair 0..20
    int mColumn = 0; // 0 first half, 1 EX
    char mCompletion[260] = {};
    std::unique_ptr<CFade> mBlink;

private:
    CMenuSoundHold m_refuse{MENU_SOUND_REFUSE};

    void Draw(int blink);
    void Input();
    bool Step(int direction); // +1 down, -1 up: the next pair cleared in the column
};

// Opens the menu on the chooser (the title's SCORE ATTACK item, and the game after a score-attack play).
int ScoreAttackScene(int message);
