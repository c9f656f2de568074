// Score chips and the chip fountain.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

class CScoreChip : public CTask {
public:
    CScoreChip(int32_t x, int32_t y, int32_t angle, int32_t speed);
    bool Update() override;
    void Draw() override;
};

// Adds itself to vlt::mTaskList; kind 0 throws chips for 20 frames, kind 1 for 60.
class CChipFountain : public CTask {
public:
    CChipFountain(int32_t x, int32_t y, int32_t kind);
    bool Update() override;
    void Draw() override;
};
