// Sparks, blasts and popups shared by the whole play.
#pragma once

#include <cstdint>

#include "runtime/task_list.h"

// A velocity or speed argument not given.
inline constexpr int32_t VEL_AUTO = static_cast<int32_t>(0xD8F00000u);

class CBlast16 : public CTask {
public:
    CBlast16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx, int32_t vy);
    bool Update() override;
    void Draw() override;
};

class CBlast32 : public CTask {
public:
    CBlast32(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int32_t vx, int32_t vy);
    bool Update() override;
    void Draw() override;
};
