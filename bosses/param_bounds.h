// The bounds the units' parameter rules give the common kinds of field, and the rules built from them. Every
// field a unit reads carries a rule; unit_params.h says when a rule may bound a field and how far.
#pragma once

#include <cstdint>

#include "bosses/unit_params.h"

// A frame count: a wait, a length, an age or a period. Twenty seconds at most, so that an attack ends well
// before the boss's attack ceiling whatever its fields hold.
inline constexpr int32_t PARAM_FRAMES_MAX = 1200;
// A 16.16 speed or distance step: 16 pixels per frame.
inline constexpr int32_t PARAM_SPEED_MAX = 16 << 16;
// The slowest speed of a thing that has to arrive somewhere: a quarter pixel per frame.
inline constexpr int32_t PARAM_SPEED_LEAST = 1 << 14;
// A 16.16 acceleration: a pixel per frame, each frame.
inline constexpr int32_t PARAM_ACCEL_MAX = 1 << 16;
// An angle or a turn step: one whole turn of 4096.
inline constexpr int32_t PARAM_TURN_MAX = 4096;
// A 16.16 scale or multiplier: 1.0.
inline constexpr int32_t PARAM_UNIT_SCALE = 1 << 16;

// A frame count of least .. PARAM_FRAMES_MAX.
constexpr ParamRule FramesRule(int index, int32_t least = 1) {
    return {index, PARAM_RANGE, least, PARAM_FRAMES_MAX};
}
// A 16.16 speed of least .. PARAM_SPEED_MAX.
constexpr ParamRule SpeedRule(int index, int32_t least = PARAM_SPEED_LEAST) {
    return {index, PARAM_RANGE, least, PARAM_SPEED_MAX};
}
// A 16.16 acceleration of -PARAM_ACCEL_MAX .. PARAM_ACCEL_MAX (or from least).
constexpr ParamRule AccelRule(int index, int32_t least = -PARAM_ACCEL_MAX) {
    return {index, PARAM_RANGE, least, PARAM_ACCEL_MAX};
}
// An angle or turn step of least .. PARAM_TURN_MAX.
constexpr ParamRule TurnRule(int index, int32_t least = 0) {
    return {index, PARAM_RANGE, least, PARAM_TURN_MAX};
}
// Any other range.
constexpr ParamRule RangeRule(int index, int32_t least, int32_t most) {
    return {index, PARAM_RANGE, least, most};
}
// A field whose every value is defined: kept as it is.
constexpr ParamRule AnyRule(int index) {
    return {index, PARAM_ANY};
}
// A value of either sign that must not be 0 (a step that has to move something): 0 loads as 1.
constexpr ParamRule NotZeroRule(int index) {
    return {index, PARAM_NOT_ZERO};
}
// A value of at least least and no upper bound.
constexpr ParamRule AtLeastRule(int index, int32_t least) {
    return {index, PARAM_AT_LEAST, least};
}
// A field the unit does not read: held at 0.
constexpr ParamRule UnreadRule(int index) {
    return {index, PARAM_RANGE, 0, 0};
}
