// The state codes every boss unit shares: the boss state word (the BossMotion's m_state) and the states of
// the field minions.
#pragma once

#include <cstdint>

#include "play/boss_wander.h" // BS_WAIT_TURN, which the wander mover sets and clears

// Bits of the boss state word; BS_WINDUP is a whole value of the word.
enum : uint32_t {
    BS_MOVE = 0x01,       // wandering: the scale rule and the mover run
    BS_TURN = 0x02,       // standing and turning toward a new heading
    BS_ATTACK = 0x04,     // an attack runs; the state timer is only a ceiling
    BS_ATTACK_END = 0x08, // the attack is over; the next draw pass zeroes the state timer
    BS_WINDUP = 0x10,     // the word is exactly this: the pause before an attack starts
};

// Groups of the boss state word.
inline constexpr uint32_t BS_TURNING = BS_MOVE | BS_TURN;                   // the heading may turn
inline constexpr uint32_t BS_ATTACKING = BS_ATTACK | BS_ATTACK_END;         // an attack is in progress
inline constexpr uint32_t BS_RUN_OUT = BS_TURN | BS_ATTACK | BS_ATTACK_END; // a turn or an attack ends

// Minion states (values of a minion's m_state).
enum : int32_t {
    MS_WANDER = 1,
    MS_TURN = 2,
    MS_FIRE = 12,
    MS_AIM = 16,
    MS_TRIGGERED = 128,
};
