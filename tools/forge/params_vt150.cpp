// The vt150 parameter table. Each row is one index of the block with its value per column and what it
// does. Frames are at 60 per second; speeds are pixels per frame; angles are steps of 4096 per turn.
//
// NORMAL gives each gun a clear tell: the arm swings out and the gun opens before it fires, arm 1 fires
// half a second after arm 0, and the beams and the lock-on sight show before they hurt. EASY has fewer
// parts, slower shots and longer gaps; HARD the reverse. M23 is driven by its script's attack lists; M12
// (a score run) keeps NORMAL's guns, so that the bullets left to turn into chips stay the same.
#include "tools/forge/params_vt150.h"

#include "bosses/vt150.h"
#include "tools/forge/param_table.h"

namespace forge {

namespace {

using namespace vt150;

using Row = ParamRow<VT150_COLUMNS>; // EASY, NORMAL, HARD, M23, M12

// clang-format off
const Row kTable[] = {
    {P_ARM_MASK_0,           {0, 0, 0, 0, 0}, "arm 0: one gun kind at random"},
    {P_ARM_MASK_1,           {0, 0, 0, 0, 0}, "arm 1: one gun kind at random"},
    {P_OWN_MASK,             {0, 0, 0, 0, 0}, "the boss's own attacks at random"},
    {P_PARTS,                {4, 6, 8, 6, 6}, "parts on the field"},
    {P_BOSS_ANIM,            {Px(0.125), Px(0.125), Px(0.125), Px(0.125), Px(0.125)}, "body animation step"},
    {P_BOSS_CELLS,           {Px(8.0), Px(8.0), Px(8.0), Px(8.0), Px(8.0)}, "eight body cells"},
    {P_IDLE_LIMIT,           {600, 480, 360, 540, 420}, "longest wander between attacks"},
    {P_LEAST_SCALE,          {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "least drawing scale of boss and arms"},
    {P_TOP_HEIGHT,           {56, 56, 56, 56, 56}, "top piece above the boss position"},
    {P_ARM_X,                {60, 60, 60, 60, 60}, "arms beside the boss position"},
    {P_ARM_Y_0,              {-12, -12, -12, -12, -12}, "arm 0 below it"},
    {P_ARM_Y_1,              {28, 28, 28, 28, 28}, "arm 1 below it"},
    {P_ARM_SCALE,            {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "least scale of a resting arm"},
    {P_REACH_STEP,           {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "arm out in 28 frames"},
    {P_REACH,                {Px(7.0), Px(7.0), Px(7.0), Px(7.0), Px(7.0)}, "seven arm cells each way"},
    {P_FIRE_WAIT,            {40, 30, 20, 30, 30}, "arm 0 fires after this, arm 1 after twice this"},
    {P_ATTACK_SPEED,         {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "wander speed while the guns fire"},
    {P_PART_ANIM,            {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "part animation step"},
    {P_TURRET_REST,          {1024, 1024, 1024, 1024, 1024}, "turret at rest points down"},
    {P_TURRET_TURN,          {32, 32, 32, 32, 32}, "turret turn per frame"},
    {P_PART_MUZZLE,          {16, 16, 16, 16, 16}, "muzzle ahead of the turret"},
    {P_PART_FIRE,            {150, 150, 150, 150, 150}, "frames in MS_FIRE; the shot leaves at 90"},
    {P_PART_SHOT_SPEED,      {Px(1.25), Px(1.5), Px(2.0), Px(1.5), Px(1.5)}, "parts' shot speed"},
    {P_PART_SHOT_ANIM,       {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "parts' shot animation"},
    {P_K1_PERIOD,            {16, 12, 8, 12, 12}, "kind 1: frames between shots"},
    {P_K1_END_TIMER,         {60, 60, 60, 60, 60}, "kind 1: end timer"},
    {P_K1_TURN,              {24, 24, 24, 24, 24}, "kind 1: gun turn per frame"},
    {P_K1_OPEN_STEP,         {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 1 and 8: opening step"},
    {P_K1_FIRING,            {120, 120, 120, 120, 120}, "kind 1: frames of firing"},
    {P_K1_MUZZLE,            {24, 24, 24, 24, 24}, "kind 1: muzzle distance"},
    {P_K1_SPEED_A,           {Px(1.0), Px(1.0), Px(1.0), Px(1.0), Px(1.0)}, "kind 1: shot's first speed"},
    {P_K1_TURN_A,            {40, 40, 40, 40, 40}, "kind 1: shot's first turn"},
    {P_K1_SPEED_B,           {Px(2.0), Px(2.5), Px(3.0), Px(2.5), Px(2.5)}, "kind 1: speed once on course"},
    {P_K1_TURN_B,            {0, 0, 0, 0, 0}, "kind 1: straight once on course"},
    {P_K1_SWITCH_AGE,        {45, 45, 45, 45, 45}, "kind 1: on course at this age at the latest"},
    {P_K2_PERIOD,            {12, 8, 6, 8, 8}, "kind 2: frames between shots"},
    {P_K2_END_TIMER,         {60, 60, 60, 60, 60}, "kind 2: end timer"},
    {P_K2_TURN,              {16, 16, 16, 16, 16}, "kind 2: gun turn and sweep step; kind 7's turn home"},
    {P_K2_OPEN_STEP,         {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 2: opening step; kind 7's closing step"},
    {P_K2_FIRING,            {150, 150, 150, 150, 150}, "kind 2 and 7: frames of firing"},
    {P_K2_MUZZLE,            {20, 20, 20, 20, 20}, "kind 2 and 7: muzzle distance"},
    {P_K2_SPEED,             {Px(1.5), Px(2.0), Px(2.5), Px(2.0), Px(2.0)}, "kind 2: shot speed"},
    {P_K2_BOUNCE_AGE,        {180, 180, 180, 180, 180}, "kind 2: shots bounce for three seconds"},
    {P_K3_PERIOD,            {50, 40, 30, 40, 40}, "kind 3: frames between bursts"},
    {P_K3_END_TIMER,         {60, 60, 60, 60, 60}, "kind 3: end timer"},
    {P_K3_OPEN_STEP,         {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "kind 3: opening step"},
    {P_K3_SPIN_STEP,         {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "kind 3: spin step"},
    {P_K3_SPIN_LOOP,         {Px(4.0), Px(4.0), Px(4.0), Px(4.0), Px(4.0)}, "kind 3: spin through the last four cells"},
    {P_K3_FIRING,            {160, 160, 160, 160, 160}, "kind 3: frames of firing"},
    {P_K3_MUZZLE,            {16, 16, 16, 16, 16}, "kind 3: muzzle distance"},
    {P_K3_MOVER_SPEED,       {Px(2.0), Px(2.0), Px(2.0), Px(2.0), Px(2.0)}, "kind 3: mine layer speed"},
    {P_K3_MINE_PERIOD,       {12, 12, 12, 12, 12}, "kind 3: frames between mines"},
    {P_K3_MINE_AGE,          {Px(0.05), Px(0.05), Px(0.05), Px(0.05), Px(0.05)}, "kind 3: a mine lives three seconds"},
    {P_K3_MINE_SAFE,         {Px(6.0), Px(6.0), Px(6.0), Px(6.0), Px(6.0)}, "kind 3: harmless from stage 6"},
    {P_K4_LEAST_AIM,         {30, 30, 30, 30, 30}, "kind 4: least frames of aiming"},
    {P_K4_END_TIMER,         {60, 60, 60, 60, 60}, "kind 4: end timer"},
    {P_K4_OPEN_STEP,         {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "kind 4: first opening step, closing step"},
    {P_K4_OPEN_STEP_2,       {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 4: second opening step"},
    {P_K4_OPEN_RESERVE,      {Px(4.0), Px(4.0), Px(4.0), Px(4.0), Px(4.0)}, "kind 4: the last four cells open while waiting"},
    {P_K4_STOP,              {600, 600, 600, 600, 600}, "kind 4: frames after which it stops"},
    {P_K4_BEAM_START,        {24, 24, 24, 24, 24}, "kind 4: first beam segment from the arm"},
    {P_K4_TURN,              {16, 16, 16, 16, 16}, "kind 4: gun turn per frame"},
    {P_K4_BEAM_DELAY,        {45, 30, 24, 30, 30}, "kind 4: frames before a beam shows"},
    {P_K4_BEAM_HOLD,         {30, 30, 30, 30, 30}, "kind 4: frames at full width"},
    {P_K4_WIDTH_STEP,        {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "kind 4: widening and narrowing"},
    {P_K4_BEAM_STEP,         {12, 12, 12, 12, 12}, "kind 4: pixels between beam segments"},
    {P_K5_PERIOD,            {40, 30, 24, 30, 30}, "kind 5: frames between fans"},
    {P_K5_END_TIMER,         {60, 60, 60, 60, 60}, "kind 5: end timer"},
    {P_K5_TURN,              {24, 24, 24, 24, 24}, "kind 5: gun turn per frame"},
    {P_K5_OPEN_STEP,         {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 5: opening step"},
    {P_K5_FIRING,            {120, 120, 120, 120, 120}, "kind 5: frames of firing"},
    {P_K5_MUZZLE,            {24, 24, 24, 24, 24}, "kind 5: muzzle distance"},
    {P_K5_SPEED,             {Px(1.5), Px(1.75), Px(2.25), Px(1.75), Px(1.75)}, "kind 5: shot speed"},
    {P_K6_END_TIMER,         {60, 60, 60, 60, 60}, "kind 6: end timer"},
    {P_K6_OPEN_STEP,         {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 6: opening step"},
    {P_K6_TURN,              {24, 24, 24, 24, 24}, "kind 6: gun turn per frame"},
    {P_K6_LAUNCH_A,          {10, 10, 10, 10, 10}, "kind 6: first mover of a phase"},
    {P_K6_LAUNCH_B,          {30, 30, 30, 30, 30}, "kind 6: second mover"},
    {P_K6_FIRING,            {60, 60, 60, 60, 60}, "kind 6: frames of a firing phase"},
    {P_K6_MOVER_SPEED,       {Px(2.0), Px(2.0), Px(2.0), Px(2.0), Px(2.0)}, "kind 6: mover speed"},
    {P_K6_REAIM,             {8, 8, 8, 8, 8}, "kind 6: frames of a re-aim cycle"},
    {P_K6_MOVER_TURN,        {24, 24, 24, 24, 24}, "kind 6: mover turn per frame"},
    {P_K6_REAIM_AGE,         {90, 90, 90, 90, 90}, "kind 6: movers home for a second and a half"},
    {P_K6_MINE_SPACING,      {4, 4, 4, 4, 4}, "kind 6: a mine every four frames"},
    {P_K6_MINE_AGE,          {Px(0.05), Px(0.05), Px(0.05), Px(0.05), Px(0.05)}, "kind 6: a mine lives 200 frames"},
    {P_K6_MINE_SAFE,         {Px(7.0), Px(7.0), Px(7.0), Px(7.0), Px(7.0)}, "kind 6: harmless from stage 7"},
    {P_K7_LEAST_GAP,         {20, 20, 20, 20, 20}, "kind 7: least frames between fireballs"},
    {P_K7_GAP_RANGE,         {30, 30, 30, 30, 30}, "kind 7: random extra frames"},
    {P_K7_END_TIMER,         {60, 60, 60, 60, 60}, "kind 7: end timer"},
    {P_K7_TRACK_TURN,        {24, 24, 24, 24, 24}, "kind 7: turn while tracking"},
    {P_K7_SWEEP_STEP,        {8, 8, 8, 8, 8}, "kind 7: sweep step"},
    {P_K7_OPEN_STEP,         {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 7: opening step"},
    {P_K7_SPEED,             {Px(1.5), Px(1.5), Px(1.5), Px(1.5), Px(1.5)}, "kind 7: fireball speed"},
    {P_K7_SIZE_A,            {Px(2.0), Px(2.0), Px(2.0), Px(2.0), Px(2.0)}, "kind 7: end of the first growth"},
    {P_K7_SIZE_B,            {Px(6.0), Px(6.0), Px(6.0), Px(6.0), Px(6.0)}, "kind 7: start of the last growth"},
    {P_K7_GROW_A,            {Px(0.1), Px(0.1), Px(0.1), Px(0.1), Px(0.1)}, "kind 7: first growth per frame"},
    {P_K7_GROW_B,            {Px(0.05), Px(0.05), Px(0.05), Px(0.05), Px(0.05)}, "kind 7: middle growth"},
    {P_K7_GROW_C,            {Px(0.2), Px(0.2), Px(0.2), Px(0.2), Px(0.2)}, "kind 7: last growth"},
    {P_K7_HIT_SCALE,         {Px(0.3), Px(0.3), Px(0.3), Px(0.3), Px(0.3)}, "kind 7: first hit scale"},
    {P_K7_HIT_GROW,          {Px(0.01), Px(0.01), Px(0.01), Px(0.01), Px(0.01)}, "kind 7: hit scale growth"},
    {P_K7_SAFE_SIZE,         {Px(7.0), Px(7.0), Px(7.0), Px(7.0), Px(7.0)}, "kind 7: harmless from size 7"},
    {P_K8_CLOSE_STEP,        {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 8: closing step"},
    {P_K8_TURN,              {24, 24, 24, 24, 24}, "kind 8: gun turn per frame"},
    {P_K8_RELOCK,            {10, 10, 10, 10, 10}, "kind 8: frames between refreshes of the locked point"},
    {P_K8_END_TIMER,         {90, 90, 90, 90, 90}, "kind 8: end timer"},
    {P_K8_MUZZLE,            {24, 24, 24, 24, 24}, "kind 8: muzzle distance"},
    {P_K8_BULLETS,           {6, 8, 10, 8, 8}, "kind 8: bullets per volley"},
    {P_K8_SIGHT_ANIM,        {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 8: sight animation"},
    {P_K8_LAUNCH,            {60, 40, 30, 40, 40}, "kind 8: frames from lock to launch"},
    {P_K8_PAUSE,             {20, 20, 20, 20, 20}, "kind 8: frames from arrival to volley"},
    {P_K8_BULLET_PERIOD,     {6, 6, 6, 6, 6}, "kind 8: frames between bullets"},
    {P_K8_MISSILE_LAYER,     {7, 7, 7, 7, 7}, "kind 8: missile layer"},
    {P_K8_SIGHT_LAYER,       {5, 5, 5, 5, 5}, "kind 8: sight layer"},
    {P_K8_LABEL_X,           {Px(20.0), Px(20.0), Px(20.0), Px(20.0), Px(20.0)}, "kind 8: label right of the sight"},
    {P_K8_LABEL_Y,           {Px(-24.0), Px(-24.0), Px(-24.0), Px(-24.0), Px(-24.0)}, "kind 8: and above it"},
    {P_K8_MISSILE_SPEED,     {Px(3.0), Px(3.0), Px(3.0), Px(3.0), Px(3.0)}, "kind 8: missile speed"},
    {P_K8_SMOKE_PERIOD,      {3, 3, 3, 3, 3}, "kind 8: frames between smoke puffs"},
    {P_K8_SMOKE_BEHIND,      {12, 12, 12, 12, 12}, "kind 8: smoke behind the missile"},
    {P_K8_SMOKE_LAYER,       {6, 6, 6, 6, 6}, "kind 8: smoke layer"},
    {P_K8_SMOKE_ANIM,        {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "kind 8: smoke animation"},
    {P_K8_BULLET_SPEED,      {Px(3.0), Px(3.0), Px(3.0), Px(3.0), Px(3.0)}, "kind 8: bullet speed"},
    {P_K8_BULLET_LAYER,      {7, 7, 7, 7, 7}, "kind 8: bullet layer"},
    {P_K8_BULLET_TURN,       {64, 64, 64, 64, 64}, "kind 8: homing bullet turn"},
    {P_K8_TRAIL_PERIOD,      {4, 4, 4, 4, 4}, "kind 8: frames between trail marks"},
    {P_K8_TRAIL_LAYER,       {6, 6, 6, 6, 6}, "kind 8: trail layer"},
    {P_K8_TRAIL_ANIM,        {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "kind 8: trail fade step"},
    {P_K8_TRAIL_DELAY,       {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "kind 8: phase before a mark shows"},
    {P_K8_BLAST_LAYER,       {5, 5, 5, 5, 5}, "kind 8: blast layer"},
    {P_K8_BLAST_ANIM,        {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "kind 8: blast animation"},
    {P_K8_BLAST_HURT_FIRST,  {4, 4, 4, 4, 4}, "kind 8: first blast frame that hurts"},
    {P_K8_BLAST_HURT_LAST,   {12, 12, 12, 12, 12}, "kind 8: last blast frame that hurts"},
    {P_R_RUN_SPEED,          {Px(2.0), Px(2.0), Px(2.0), Px(2.0), Px(2.0)}, "runner: speed along the edge"},
    {P_R_SPEED,              {Px(1.0), Px(1.0), Px(1.0), Px(1.0), Px(1.0)}, "runner: first speed"},
    {P_R_LEAST_SPEED,        {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "runner: least speed to the corner"},
    {P_R_TOP_SPEED,          {Px(3.0), Px(3.0), Px(3.0), Px(3.0), Px(3.0)}, "runner: top speed to the corner"},
    {P_R_SLOWING,            {Px(0.1), Px(0.1), Px(0.1), Px(0.1), Px(0.1)}, "runner: slowing step"},
    {P_R_SPEEDING,           {Px(0.1), Px(0.1), Px(0.1), Px(0.1), Px(0.1)}, "runner: speeding step"},
    {P_R_TURN,               {32, 32, 32, 32, 32}, "runner: turn toward the corner"},
    {P_R_SCALE,              {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "runner: first scale"},
    {P_R_SCALE_STEP,         {Px(0.02), Px(0.02), Px(0.02), Px(0.02), Px(0.02)}, "runner: scale step"},
    {P_R_FAN_PERIOD,         {80, 60, 45, 60, 60}, "runner: frames between fans"},
    {P_R_OFF_TURN,           {24, 24, 24, 24, 24}, "runner: turn when flying off"},
    {P_R_OFF_SPEED,          {Px(2.5), Px(2.5), Px(2.5), Px(2.5), Px(2.5)}, "runner: speed when flying off"},
    {P_R_OFF_REAIM,          {60, 60, 60, 60, 60}, "runner: frames it still re-aims"},
    {P_F5_SPEED,             {Px(2.0), Px(2.0), Px(2.0), Px(2.0), Px(2.0)}, "flier 512: chasing speed"},
    {P_F5_TURN,              {24, 24, 24, 24, 24}, "flier 512: chasing turn"},
    {P_F5_FLEE_RANGE,        {3600, 3600, 3600, 3600, 3600}, "flier 512: flees within 60 pixels"},
    {P_F5_DIVE_RANGE,        {40000, 40000, 40000, 40000, 40000}, "flier 512: dives within 200 pixels"},
    {P_F5_FLEE,              {60, 60, 60, 60, 60}, "flier 512: frames of fleeing"},
    {P_F5_COUNTDOWN,         {90, 90, 90, 90, 90}, "flier 512: dive countdown"},
    {P_F5_BURST_AT,          {60, 60, 60, 60, 60}, "flier 512: the burst leaves at this count"},
    {P_F5_OFF_TURN,          {8, 8, 8, 8, 8}, "flier 512: turn with spread wings"},
    {P_F5_OFF_SPEED,         {Px(3.0), Px(3.0), Px(3.0), Px(3.0), Px(3.0)}, "flier 512: speed with spread wings"},
    {P_F5_WING_STEP,         {1, 1, 1, 1, 1}, "flier 512: wing spreading step"},
    {P_F5_WING_SPREAD,       {20, 20, 20, 20, 20}, "flier 512: full spread"},
    {P_F5_SCALE,             {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "flier 512: first scale"},
    {P_F5_SCALE_STEP,        {Px(0.02), Px(0.02), Px(0.02), Px(0.02), Px(0.02)}, "flier 512: scale step"},
    {P_F_COOL,               {120, 120, 120, 120, 120}, "fliers: frames before they may dive"},
    {P_F5_SHOT_SPEED,        {Px(1.5), Px(2.0), Px(2.5), Px(2.0), Px(2.0)}, "flier 512: shot speed"},
    {P_F5_SHOT_REAIM,        {8, 8, 8, 8, 8}, "flier 512: frames between the shot's re-aims"},
    {P_F5_SHOT_TURN,         {24, 24, 24, 24, 24}, "flier 512: shot turn"},
    {P_F5_SHOT_REAIM_AGE,    {60, 60, 60, 60, 60}, "flier 512: the shot homes for a second"},
    {P_F5_PUFF_PERIOD,       {4, 4, 4, 4, 4}, "flier 512: frames between puffs"},
    {P_F5_PUFF_ANIM,         {Px(0.5), Px(0.5), Px(0.5), Px(0.5), Px(0.5)}, "flier 512: puff animation"},
    {P_F10_SPEED,            {Px(2.0), Px(2.0), Px(2.0), Px(2.0), Px(2.0)}, "flier 1024: chasing speed"},
    {P_F10_TURN,             {24, 24, 24, 24, 24}, "flier 1024: chasing turn"},
    {P_F10_FLEE_RANGE,       {3600, 3600, 3600, 3600, 3600}, "flier 1024: flees within 60 pixels"},
    {P_F10_DIVE_RANGE,       {40000, 40000, 40000, 40000, 40000}, "flier 1024: dives within 200 pixels"},
    {P_F10_FLEE,             {60, 60, 60, 60, 60}, "flier 1024: frames of fleeing"},
    {P_F10_FIRE_LOW,         {30, 30, 30, 30, 30}, "flier 1024: fires above this count"},
    {P_F10_COUNTDOWN,        {120, 120, 120, 120, 120}, "flier 1024: dive countdown"},
    {P_F10_FIRE_HIGH,        {100, 100, 100, 100, 100}, "flier 1024: and below this one"},
    {P_F10_FIRE_PERIOD,      {14, 10, 8, 10, 10}, "flier 1024: fires at multiples of this"},
    {P_F10_OFF_TURN,         {8, 8, 8, 8, 8}, "flier 1024: turn with spread wings"},
    {P_F10_OFF_SPEED,        {Px(3.0), Px(3.0), Px(3.0), Px(3.0), Px(3.0)}, "flier 1024: speed with spread wings"},
    {P_F10_WING_STEP,        {1, 1, 1, 1, 1}, "flier 1024: wing spreading step"},
    {P_F10_WING_SPREAD,      {20, 20, 20, 20, 20}, "flier 1024: full spread"},
    {P_F10_SCALE,            {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "flier 1024: first scale"},
    {P_F10_SCALE_STEP,       {Px(0.02), Px(0.02), Px(0.02), Px(0.02), Px(0.02)}, "flier 1024: scale step"},
    {P_F10_WING_ANIM,        {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "flier 1024: wing animation"},
    {P_F10_CHIP_SPEED,       {Px(1.0), Px(1.0), Px(1.0), Px(1.0), Px(1.0)}, "flier 1024: chip speed of an erased shot"},
    {P_F10_SHOT_ANIM,        {Px(0.25), Px(0.25), Px(0.25), Px(0.25), Px(0.25)}, "flier 1024: shot animation"},
};
// clang-format on

} // namespace

// The column counts in the order of the row's braces: 0 EASY, 1 NORMAL, 2 HARD, 3 M23, 4 M12. The
// number goes on to the lookup as it stands, with no range check at this level. Fixed-point and
// whole-number fields come back in the same int32_t list, so a caller has to know from the index
// which unit a value is in.
std::vector<int32_t> Vt150Params(int column) {
    // The table is read down one column, so P_K1_PERIOD gives 16 for EASY, 12 for NORMAL and 8 for
    // HARD. The row type is sized by VT150_COLUMNS, so a new column needs a value in every row,
    // placed where its number in the enum puts it.
    return ParamColumn(kTable, P_FIELDS, column);
}

// Turns a game setting into a column number and then reads that column whole, so the result is
// never a mix of two columns. A mission that should differ from NORMAL in one field therefore
// still needs a complete column, as M12 has, which departs from NORMAL only in P_IDLE_LIMIT: 420
// frames instead of 480.
std::vector<int32_t> Vt150ParamValues(int difficulty, int missionIndex) {
    // The first number of each pair is compared as a mission index, not as the number in the
    // mission's name: index 55 selects the M23 column and index 58 the M12 column. If the order of
    // the missions changes, these two numbers must change with it, or another mission would get
    // these guns.
    return Vt150Params(ParamColumnFor(difficulty, missionIndex, {{55, VT150_M23}, {58, VT150_M12}}));
}

// Runs every check on the column without stopping at the first failure, so one call reports all
// broken rules together. The checks read the finished values, after any fixed-point conversion,
// and compare fields with each other where one limits another. An empty list speaks only for the
// fields named in the checks; muzzle distances, for example, are not among them.
std::vector<std::string> Vt150ParamProblems(int column) {
    // The object holds the column's values and gathers the complaints about them. In the checks,
    // p(index) reads one value, so the index is the same P_ constant that starts the table's row.
    ParamProblems p(Vt150Params(column));
    // Shorthand for p.Need. It captures p by reference, so its complaints land in the same object
    // as those of NeedMinions and NeedPositive, and the list returned at the end has them all.
    // Each condition states what must be true, not what is wrong.
    auto need = [&](bool holds, const char* what) { p.Need(holds, what); };
    // The limit is in frames, so 120 is two seconds at 60 per second. The shortest value in the
    // table is HARD's 360, six seconds, and the longest is EASY's 600, ten seconds.
    need(p(P_IDLE_LIMIT) >= 120, "the boss must pause at least two seconds between attacks");
    // The part count is held against PART_LIMIT, so the two have to be changed together when a
    // column asks for more parts. HARD comes nearest to the limit with 8, and EASY has the fewest
    // with 4.
    p.NeedMinions(P_PARTS, PART_LIMIT);
    // Cell counts are fixed-point with 16 fraction bits, so 1 << 16 is one cell and 8 << 16 all
    // eight. The step must be smaller than the loop, or a single frame would carry the animation
    // past its end. With a step of 0.125 and eight cells, one pass takes 8 / 0.125 = 64 frames.
    need(p(P_BOSS_CELLS) >= (1 << 16) && p(P_BOSS_CELLS) <= (8 << 16) && p(P_BOSS_ANIM) < p(P_BOSS_CELLS),
         "boss: the animation must stay inside its eight cells");
    // The reach is also fixed-point, between one and seven cells. The step only has to be at least
    // one raw unit, 1/65536 of a cell, which rules out an arm that stands still or moves backwards
    // but not a very slow one. The table's 7.0 at 0.25 per frame gives the 28 frames noted in its
    // row, so changing either value alters how long the swing warns the player.
    need(p(P_REACH) >= (1 << 16) && p(P_REACH) <= (7 << 16) && p(P_REACH_STEP) >= 1,
         "arms: the reach must fit the seven arm cells and be reached");
    // These are intervals counted in frames, plus the random range of kind 7, and 1 is the
    // smallest that makes sense for each. Flier 1024, for instance, fires at multiples of its
    // period, and zero has no usable multiples. Kind 7's least gap is not listed because it is an
    // offset added to the random part, not an interval by itself. A new repeating timer belongs in
    // this list.
    p.NeedPositive({P_K1_PERIOD, P_K2_PERIOD, P_K3_PERIOD, P_K3_MINE_PERIOD, P_K5_PERIOD, P_K6_REAIM,
                    P_K6_MINE_SPACING, P_K7_GAP_RANGE, P_K8_RELOCK, P_K8_BULLET_PERIOD, P_K8_SMOKE_PERIOD,
                    P_K8_TRAIL_PERIOD, P_R_FAN_PERIOD, P_F5_SHOT_REAIM, P_F5_PUFF_PERIOD, P_F10_FIRE_PERIOD},
                   "a period below 1");
    // Each gun has to open, follow its target and return before its attack is over, and a step of
    // zero would hold it in one of those states. Some steps are shared: kind 8 opens with kind 1's
    // step, kind 7 closes with kind 2's step and turns home with kind 2's turn. Changing a kind 1
    // or kind 2 value therefore also changes another gun. Kind 3 has no turn in the table, so none
    // is listed for it.
    p.NeedPositive({P_K1_OPEN_STEP, P_K2_OPEN_STEP, P_K3_OPEN_STEP, P_K4_OPEN_STEP, P_K5_OPEN_STEP,
                    P_K6_OPEN_STEP, P_K7_OPEN_STEP, P_K8_CLOSE_STEP, P_K1_TURN, P_K2_TURN, P_K4_TURN,
                    P_K5_TURN, P_K6_TURN, P_K7_TRACK_TURN, P_K8_TURN},
                   "a gun that never opens, closes or comes home");
    // All eight gun kinds have an end timer of their own, unlike the opening steps and turns that
    // some of them share. It is 60 frames for kinds 1 to 7 and 90 for kind 8, in every column.
    for (int index : {P_K1_END_TIMER, P_K2_END_TIMER, P_K3_END_TIMER, P_K4_END_TIMER, P_K5_END_TIMER,
                      P_K6_END_TIMER, P_K7_END_TIMER, P_K8_END_TIMER}) {
        // One frame is the least accepted, and zero or a negative count is reported. The text is
        // the same for all eight timers, so the table column has to be looked at to see which one
        // is meant.
        need(p(index) >= 1, "an end timer below 1");
    }
    // The loop length is fixed-point and must stay strictly below 16 cells. The table's 4.0 at a
    // spin step of 0.5 repeats every 8 frames. At least one raw unit is required because a loop of
    // length zero would have no cells to run through.
    need(p(P_K3_SPIN_LOOP) >= 1 && p(P_K3_SPIN_LOOP) < (16 << 16), "kind 3: the spin must stay in its cells");
    // Zero is allowed here, unlike for the steps above, since it just means that no cells are held
    // back for the wait. The upper bound is strict at 13 cells. The table holds back 4.0 cells,
    // which at the second opening step of 0.25 take 16 frames to open.
    need(p(P_K4_OPEN_RESERVE) >= 0 && p(P_K4_OPEN_RESERVE) < (13 << 16), "kind 4: the opening reserve");
    // The two values have different units: the beam step is whole pixels between segments, 12 in
    // the table, while the width step is fixed-point per frame. With a beam step of zero every
    // segment would lie on the same spot. The width step serves both widening and narrowing, so
    // zero would also keep a beam from closing again.
    need(p(P_K4_BEAM_STEP) >= 1 && p(P_K4_WIDTH_STEP) >= 1, "kind 4: a beam that never widens or is laid");
    // The count also sets how long a volley lasts, because bullets leave P_K8_BULLET_PERIOD frames
    // apart. HARD's 10 bullets at 6 frames take 9 * 6 = 54 frames from first to last, EASY's 6
    // take 30. At the limit of 64 it would be 378 frames.
    need(p(P_K8_BULLETS) >= 1 && p(P_K8_BULLETS) <= 64, "kind 8: a volley of 1 to 64 bullets");
    // Both speeds are fixed-point, so the test asks for more than zero, not for a whole pixel per
    // frame; the table's 3.0 is 196608 in raw units. The missile must move because the volley is
    // timed from its arrival, P_K8_PAUSE frames later, and a missile that stands would never get
    // there.
    need(p(P_K8_MISSILE_SPEED) >= 1 && p(P_K8_BULLET_SPEED) >= 1, "kind 8: a missile or bullet that stands");
    // Both ends count as hurting, so equal values still leave one blast frame that hurts, and the
    // table's 4 to 12 makes nine. A first frame after the last would leave none, and a last frame
    // beyond 16 is refused.
    need(p(P_K8_BLAST_HURT_FIRST) <= p(P_K8_BLAST_HURT_LAST) && p(P_K8_BLAST_HURT_LAST) <= 16,
         "kind 8: the blast's hurting frames");
    // These are the drawing layers of everything kind 8 puts on the field. The table keeps the
    // missile and its bullets on 7, the smoke and trail on 6, and the sight and blast on 5, so a
    // change to one should keep its place relative to the others.
    for (int index : {P_K8_MISSILE_LAYER, P_K8_SIGHT_LAYER, P_K8_SMOKE_LAYER, P_K8_BULLET_LAYER,
                      P_K8_TRAIL_LAYER, P_K8_BLAST_LAYER}) {
        // Sixteen layers are accepted, 0 to 15. The lower bound is needed as well because the
        // values are signed, so a negative number would otherwise pass.
        need(p(index) >= 0 && p(index) <= 15, "kind 8: a layer outside the list");
    }
    // The shot leaves only while the count is above the low value and below the high one, and only
    // at multiples of P_F10_FIRE_PERIOD. With 30 and 100, NORMAL's period of 10 gives 40 to 90,
    // six shots; EASY's 14 gives 42 to 98, five; HARD's 8 gives 32 to 96, nine. Moving either edge
    // therefore changes the number of shots too. The high value may equal the countdown but not
    // exceed it, since the count never stands above its start.
    need(p(P_F10_FIRE_LOW) < p(P_F10_FIRE_HIGH) && p(P_F10_FIRE_HIGH) <= p(P_F10_COUNTDOWN),
         "flier 1024: its firing window must lie inside its countdown");
    // The burst is tied to one exact count, so that count must occur after the countdown has
    // begun; the strict comparison keeps it off the starting value. With 90 and 60 the player gets
    // 30 frames, half a second, before the shot leaves.
    need(p(P_F5_BURST_AT) < p(P_F5_COUNTDOWN), "flier 512: its burst must lie inside its countdown");
    // The complaints from all the checks come back together, and a column that keeps every rule
    // gives an empty list.
    return p.List();
}

} // namespace forge
