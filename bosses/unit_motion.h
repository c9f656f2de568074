// Small motion rules the boss units share: looping animation accumulators, the direction to the marker and
// a heading turned toward a target by a step.
#pragma once

#include <cstdint>

#include "runtime/trig.h"

// acc + step, less loop once it reaches loop (a 16.16 animation accumulator of loop >> 16 cells). With a loop
// above 0 the result always lies in 0 .. loop - 1, whatever the step: one the single lap does not bring back
// into the loop takes its remainder. A loop of 0 or below (a count of any length) only takes the lap off.
int32_t StepLoop(int32_t acc, int32_t step, int32_t loop);
// The angle from a 16.16 point to the marker.
int MarkerAngleFrom(int32_t x, int32_t y);
// The 16.16 product of two 16.16 values (64-bit, shifted back).
int32_t MulFx(int32_t a, int32_t b);
// d = target - angle, the short way round (-2048 .. 2047).
int AngleDiff(int target, int angle);
// heading turned toward target by at most step (at least 0), the shortest way.
int TurnHeading(int heading, int target, int32_t step);
// The x and y of a 16.16 speed along an angle (64-bit products).
int32_t AlongX(int angle, int32_t speed);
int32_t AlongY(int angle, int32_t speed);
// Counts a shedding interval down a frame: true when timer has just reached 0, and it then starts again from
// period. An interval of 0 or below never sheds: its countdown never meets 0 again (and it stops there, so
// that it never runs out of range).
bool CountInterval(int32_t& timer, int32_t period);
// count mod period (not 0) as C++ takes it, toward zero: a period of -5 comes on the multiples of 5 as one
// of 5 does. -1 divides every count and is taken apart, as the least count divided by -1 traps.
int32_t Remainder(int32_t count, int32_t period);
// A 64-bit sum or product held to the 32-bit range: a speed or a count that stops at its greatest or least
// value.
int32_t Held32(int64_t value);
// value + step held to the 32-bit range: a budget or a speed that stops at its greatest or least value
// rather than wrapping round.
int32_t AddHeld(int32_t value, int32_t step);
// One more on a count of frames that stops at its greatest value: a count that is only compared stays past
// every time it is compared with, however long its holder lives.
void CountHeld(int32_t& count);
