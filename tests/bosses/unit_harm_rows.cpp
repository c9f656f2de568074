/*
 * Tells the harm tests, for each of the sixteen units, which live tasks can hurt the marker and at
 * which pixels. A HarmRow pairs a test that recognises a task with a function that appends the
 * points where that task hurts; the per-unit functions join the rows shared by all bosses with
 * rows for the unit's own attacks. The point functions cast without checking, so they may only be
 * given a task that their row's test accepted. Two further tables give the unit's collision mask
 * sets with their source windows, and its resources. All of them are looked up by the same row
 * number.
 */
#include "tests/bosses/unit_harm_rows.h"

#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "bosses/boss_frame.h"
#include "bosses/minion.h"
#include "bosses/vt010.h"
#include "bosses/vt010_attacks.h"
#include "bosses/vt010_unit.h"
#include "bosses/vt020.h"
#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "bosses/vt030.h"
#include "bosses/vt030_attacks.h"
#include "bosses/vt030_unit.h"
#include "bosses/vt040.h"
#include "bosses/vt040_attacks.h"
#include "bosses/vt040_unit.h"
#include "bosses/vt050.h"
#include "bosses/vt050_attacks.h"
#include "bosses/vt050_unit.h"
#include "bosses/vt060.h"
#include "bosses/vt060_attacks.h"
#include "bosses/vt060_unit.h"
#include "bosses/vt070.h"
#include "bosses/vt070_attacks.h"
#include "bosses/vt070_unit.h"
#include "bosses/vt080.h"
#include "bosses/vt080_attacks.h"
#include "bosses/vt080_unit.h"
#include "bosses/vt090.h"
#include "bosses/vt090_attacks.h"
#include "bosses/vt090_unit.h"
#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_attacks.h"
#include "bosses/vt10b_unit.h"
#include "bosses/vt110.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"
#include "bosses/vt120.h"
#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"
#include "bosses/vt130.h"
#include "bosses/vt130_attacks.h"
#include "bosses/vt130_unit.h"
#include "bosses/vt140.h"
#include "bosses/vt140_attacks.h"
#include "bosses/vt140_unit.h"
#include "bosses/vt150.h"
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"
#include "runtime/trig.h"

namespace testing_support {

namespace {

// Whole pixels of a 16.16 point.
HarmPoint At(int32_t x, int32_t y, int row) {
    // The shift rounds towards negative infinity, so a point half a pixel left of the field lands
    // on pixel -1 and not on 0.
    return {x >> 16, y >> 16, row};
}

// An object of exactly class T that hurts where it stands (m_x, m_y); one that moves is taken where its
// next step puts it, since most move before their test.
template <class T> HarmRow Object(const char* name, HarmKind kind = HARM_BODY) {
    // The typeid comparison refuses classes derived from T, so a derived attack needs a row of its
    // own. The task pointer must not be null.
    return {name, kind, [](CTask* t) { return typeid(*t) == typeid(T); },
            [](CTask* t, int row, std::vector<HarmPoint>& out) {
                const T& o = static_cast<const T&>(*t);
                // The choice is made at compile time by whether T has m_vx and m_vy that can be
                // added; the other branch is dropped, so a class without them still compiles.
                // Renaming a class's velocity members would quietly move its point back to where
                // it stands.
                if constexpr (requires { o.m_vx + o.m_vy; }) {
                    // Position and velocity are added before the fraction is cut: 100.75 plus 0.5
                    // gives pixel 101, where cutting each first would give 100.
                    out.push_back(At(o.m_x + o.m_vx, o.m_y + o.m_vy, row));
                } else {
                    out.push_back(At(o.m_x, o.m_y, row));
                }
            }};
}

// An object of class T whose hurting points where(o, row, out) gives.
template <class T, class Where> HarmRow ObjectAt(const char* name, Where where, HarmKind kind = HARM_BODY) {
    // The row outlives this call, so its function keeps its own copy of where. The exact class
    // test comes first and is what makes the cast in the second function valid.
    return {
        name, kind, [](CTask* t) { return typeid(*t) == typeid(T); },
        [where](CTask* t, int row, std::vector<HarmPoint>& out) { where(static_cast<T&>(*t), row, out); }};
}

// A flier that flees the marker it meets: put on the marker only once it dives (and no longer looks).
template <class T> HarmRow Diver(const char* name) {
    // In other modes it appends nothing, so the row can match a task and still offer no point. The
    // point is the current position, with no step added.
    return ObjectAt<T>(name, [](const T& o, int row, std::vector<HarmPoint>& out) {
        if (o.m_mode == 2) {
            out.push_back(At(o.m_x, o.m_y, row));
        }
    });
}

// Takes 16.16 coordinates and returns pixels. Fractions are dropped from each coordinate before
// the subtraction, so the limits of 64 and 32 below compare distances between whole pixels.
double Distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    return std::hypot(static_cast<double>((ax >> 16) - (bx >> 16)),
                      static_cast<double>((ay >> 16) - (by >> 16)));
}

// The boss's body at its position (only while no minion stands within 64 pixels) and its field minions
// (each only while it stands 64 pixels from the body and 32 from every other minion).
// With partsHurt other parts of the boss's update (arms, satellites, body parts) hurt the resting marker,
// so the body and the minions are not checked for leaving it alone.
std::vector<HarmRow> BossAndMinions(HarmKind body, HarmKind minions, bool partsHurt = false) {
    // Any class derived from CBossFrame matches here, unlike the exact match used for attacks,
    // because each unit has its own boss class. The body row and the minion row both match that
    // one task.
    auto isBoss = [](CTask* t) { return dynamic_cast<CBossFrame*>(t) != nullptr; };
    HarmRow bodyRow{"body", body, isBoss, [](CTask* t, int row, std::vector<HarmPoint>& out) {
                        const auto& boss = static_cast<const CBossFrame&>(*t);
                        HarmPoint p = At(boss.m_x, boss.m_y, row);
                        for (int i = 0; i < boss.MinionCount(); ++i) {
                            const CMinion* m = boss.Minion(i);
                            // The flag can only fall in this loop, so one near minion settles it
                            // whatever the later ones do. An empty slot changes nothing, and a
                            // minion at exactly 64 pixels does not count as near.
                            p.clean = p.clean && !(m && Distance(m->m_x, m->m_y, boss.m_x, boss.m_y) < 64);
                        }
                        // The point is appended even when it is not clean: a near minion changes
                        // the flag, not whether the body is listed.
                        out.push_back(p);
                    }};
    // The minions are reached through the boss that holds them, so this row matches the boss task
    // and yields up to one point for each slot.
    HarmRow minionRow{"minions", minions, isBoss, [](CTask* t, int row, std::vector<HarmPoint>& out) {
                          const auto& boss = static_cast<const CBossFrame&>(*t);
                          for (int i = 0; i < boss.MinionCount(); ++i) {
                              const CMinion* m = boss.Minion(i);
                              if (!m) {
                                  continue;
                              }
                              HarmPoint p = At(m->m_x, m->m_y, row);
                              // This sets the flag afresh from the distance to the body; the loop
                              // after it can only lower it. A minion 63 pixels from the body is
                              // therefore never clean, however far it stands from the others.
                              p.clean = Distance(m->m_x, m->m_y, boss.m_x, boss.m_y) >= 64;
                              for (int j = 0; j < boss.MinionCount(); ++j) {
                                  const CMinion* o = boss.Minion(j);
                                  // Without j != i each minion would be measured against itself,
                                  // at distance 0, and none would ever be clean.
                                  p.clean = p.clean &&
                                            !(o && j != i && Distance(m->m_x, m->m_y, o->m_x, o->m_y) < 32);
                              }
                              out.push_back(p);
                          }
                      }};
    // Both rows share the setting because the other parts' harm would reach a marker resting at
    // the body or at a minion alike.
    bodyRow.exclusive = minionRow.exclusive = !partsHurt;
    return {bodyRow, minionRow};
}

// Appends the unit's own rows after the shared ones. The first vector is taken by value, so the
// caller's temporary is extended and returned.
std::vector<HarmRow> With(std::vector<HarmRow> rows, std::initializer_list<HarmRow> more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The class name as written, namespace included, becomes the row's name, so the two cannot drift
// apart. __VA_OPT__ adds the comma only when a kind is given, which keeps OBJECT(T) valid.
#define OBJECT(T, ...) Object<T>(#T __VA_OPT__(, ) __VA_ARGS__)
// The preprocessor splits arguments at commas inside a lambda's braces, as in "dx = 0, dy = 0";
// __VA_ARGS__ joins the pieces again with their commas. The class itself must stay free of such
// commas.
#define OBJECT_AT(T, ...) ObjectAt<T>(#T, __VA_ARGS__)

std::vector<HarmRow> Vt010() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt010::CMinionShot), OBJECT(vt010::CFanShot), OBJECT(vt010::CAccelShot),
                 OBJECT(vt010::CHomingShot), OBJECT(vt010::CStreamShot),
                 OBJECT_AT(vt010::CBeam,
                           [](const vt010::CBeam& o, int row, std::vector<HarmPoint>& out) {
                               out.push_back(At(o.m_headX, o.m_headY, row));
                               // The second point is the middle of the beam: a head at 100 and a
                               // tail at 300 give 200. Each end is halved before the sum, which
                               // keeps the sum inside int32_t for any two ends.
                               out.push_back(
                                   At(o.m_tailX / 2 + o.m_headX / 2, o.m_tailY / 2 + o.m_headY / 2, row));
                           }),
                 OBJECT(vt010::CDrumImpact), OBJECT(vt010::CRingBurst)});
}

std::vector<HarmRow> Vt020() {
    // The last argument turns off the exclusive check on body and minions, as this unit has other
    // parts that hurt a resting marker.
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING, true),
                {OBJECT(vt020::CMinionShot),
                 OBJECT_AT(vt020::COrbPair,
                           [](const vt020::COrbPair& o, int row, std::vector<HarmPoint>& out) {
                               // The two orbs lie opposite each other about the object's position,
                               // so one offset serves both: 20 pixels to the right of 100 gives
                               // points at 120 and 80.
                               int32_t dx = 0, dy = 0;
                               o.Offset(&dx, &dy);
                               out.push_back(At(o.m_x + dx, o.m_y + dy, row));
                               out.push_back(At(o.m_x - dx, o.m_y - dy, row));
                           }),
                 OBJECT(vt020::CAttack1Trail), OBJECT(vt020::CAttack2Strand), OBJECT(vt020::COrbShot),
                 OBJECT(vt020::CAttack3Ring), OBJECT(vt020::CAttack4Trail), OBJECT(vt020::CAttack5Shot),
                 OBJECT(vt020::CAttack8Shot), OBJECT(vt020::CMissileA), OBJECT(vt020::CMissileB)});
}

std::vector<HarmRow> Vt030() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt030::CMinionShot), OBJECT(vt030::CAttack0Shot), OBJECT(vt030::CAttack1Shot),
                 OBJECT(vt030::CAttack2Shot), OBJECT(vt030::CAttack3Shot), OBJECT(vt030::CAttack4Shot)});
}

std::vector<HarmRow> Vt040() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING, true),
                {OBJECT(vt040::COption), OBJECT(vt040::CMinionShot), OBJECT(vt040::CRingShot),
                 OBJECT(vt040::CPairShot), OBJECT(vt040::CFanShot), OBJECT(vt040::CBurstShot),
                 OBJECT(vt040::CBurst),
                 OBJECT_AT(vt040::CWheelShot,
                           [](const vt040::CWheelShot& o, int row, std::vector<HarmPoint>& out) {
                               // The object's own position is the hub and is not listed. The
                               // points are the two ends, at plus and minus (m_hx, m_hy), taken
                               // about the place where the next step puts the hub.
                               out.push_back(At(o.m_x + o.m_vx + o.m_hx, o.m_y + o.m_vy + o.m_hy, row));
                               out.push_back(At(o.m_x + o.m_vx - o.m_hx, o.m_y + o.m_vy - o.m_hy, row));
                           }),
                 OBJECT(vt040::CBlob), OBJECT(vt040::CSegmentPuff), OBJECT(vt040::CSerpent),
                 OBJECT(vt040::CWarpShot), OBJECT(vt040::CAttack3), OBJECT(vt040::CAttack4)});
}

std::vector<HarmRow> Vt050() {
    return With(
        BossAndMinions(HARM_CUTTING, HARM_CUTTING),
        {OBJECT(vt050::CMinionShot), OBJECT(vt050::CCannonShot), OBJECT(vt050::CFormationShot),
         OBJECT(vt050::CSprayShot), OBJECT(vt050::CSeekerTrail), OBJECT(vt050::CSeekerBlast),
         OBJECT_AT(vt050::CEyeLaser,
                   [](const vt050::CEyeLaser& o, int row, std::vector<HarmPoint>& out) {
                       // A 16.16 cosine times a whole number of pixels is again 16.16, so it adds
                       // straight to the position. The three distances sample the beam near its
                       // start and farther out along m_angle.
                       for (int d : {24, 96, 160}) {
                           out.push_back(At(o.m_x + CosFx(o.m_angle) * d, o.m_y + SinFx(o.m_angle) * d, row));
                       }
                   }),
         OBJECT_AT(vt050::CCannons, [](const vt050::CCannons& o, int row, std::vector<HarmPoint>& out) {
             out.push_back(At(o.m_x1, o.m_y1, row));
             out.push_back(At(o.m_x2, o.m_y2, row));
         })});
}

std::vector<HarmRow> Vt060() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt060::CMinionShot), OBJECT(vt060::CBounceShot), OBJECT(vt060::CSprayShot),
                 OBJECT(vt060::CBomb), OBJECT(vt060::CCrossBlast), OBJECT(vt060::CBloomShot),
                 OBJECT(vt060::CBloom), OBJECT(vt060::CBloomDart), OBJECT(vt060::CRingShot),
                 OBJECT_AT(vt060::CLaser,
                           [](const vt060::CLaser& o, int row, std::vector<HarmPoint>& out) {
                               // Only the first of the laser's points is listed, moved on by one
                               // step of its velocity as Object does for plain shots.
                               out.push_back(At(o.m_points[0].x + o.m_vx, o.m_points[0].y + o.m_vy, row));
                           }),
                 OBJECT(vt060::CAttack1)});
}

std::vector<HarmRow> Vt070() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING, true),
                {OBJECT(vt070::CMinionShot), OBJECT(vt070::CHomingShot), OBJECT(vt070::CAttack2Shot),
                 OBJECT(vt070::CAttack4Shot), OBJECT(vt070::CAttack16Blast)});
}

std::vector<HarmRow> Vt080() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt080::CAttack1Shot), OBJECT(vt080::CAttack4Shot), OBJECT(vt080::CAttack8Shot),
                 OBJECT(vt080::CAttack2Shell), OBJECT(vt080::CAttack2Shot)});
}

std::vector<HarmRow> Vt090() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt090::CAttack1Mine), OBJECT(vt090::CAttack2Mine), OBJECT(vt090::CAttack128Mine),
                 OBJECT(vt090::CAttack4Block), OBJECT(vt090::CAttack8Tail), OBJECT(vt090::CAttack16Flame),
                 OBJECT(vt090::CAttack32Shot), OBJECT(vt090::CAttack64Shot), OBJECT(vt090::CAttack128Blob),
                 OBJECT_AT(vt090::CAttack64,
                           [](const vt090::CAttack64& o, int row, std::vector<HarmPoint>& out) {
                               // The arms are stored as offsets from the centre, in two sets that
                               // share one growth value per index, so each grown index adds two
                               // points. While no arm is fully grown the row yields nothing.
                               for (int i = 0; i < vt090::RING_ARMS; ++i) {
                                   if (o.m_grow[i] == 0x10000) { // only a grown arm hurts
                                       out.push_back(At(o.m_centerX + o.m_armsA[i].x,
                                                        o.m_centerY + o.m_armsA[i].y, row));
                                       out.push_back(At(o.m_centerX + o.m_armsB[i].x,
                                                        o.m_centerY + o.m_armsB[i].y, row));
                                   }
                               }
                           }),
                 OBJECT(vt090::CAttack128Blade), OBJECT(vt090::CAttack128SideBlade)});
}

std::vector<HarmRow> Vt100() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt100::CMinionShot), OBJECT(vt100::CAttack1Shot),
                 OBJECT_AT(vt100::CAttack4Shot,
                           [](const vt100::CAttack4Shot& o, int row, std::vector<HarmPoint>& out) {
                               // The shot carries three balls at its current radius, and each is
                               // moved on by the shot's velocity. The template for plain objects
                               // would give only the shot's own position.
                               for (int k = 0; k < 3; ++k) {
                                   const POINT at = o.Ball(k, o.m_radius);
                                   out.push_back(At(at.x + o.m_vx, at.y + o.m_vy, row));
                               }
                           }),
                 OBJECT(vt100::CAttack2Pool), OBJECT(vt100::CAttack8Shot), OBJECT(vt100::CAttack16Laser),
                 OBJECT(vt100::CAttack32), OBJECT(vt100::CAttack64), OBJECT(vt100::CAttack64Shot)});
}

std::vector<HarmRow> Vt10b() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt10b::CMinionShot), OBJECT(vt10b::CAttack1Charge), OBJECT(vt10b::CAttack1Segment),
                 OBJECT(vt10b::CAttack2Laser), OBJECT(vt10b::CAttack2Shot), OBJECT(vt10b::CAttack4Shot),
                 OBJECT(vt10b::CAttack4Splinter), OBJECT(vt10b::CDart), OBJECT(vt10b::CSeeker),
                 OBJECT(vt10b::CBoltCross), OBJECT(vt10b::CAttack32Shot)});
}

std::vector<HarmRow> Vt110() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt110::CMinionShot), OBJECT(vt110::CAttack1RingShot), OBJECT(vt110::CAttack1FanShot),
                 OBJECT(vt110::CAttack2Shot), OBJECT(vt110::CAttack4Shot), OBJECT(vt110::CAttack8Shot),
                 OBJECT(vt110::CAttack16Shot), OBJECT(vt110::CAttack32FanShot), OBJECT(vt110::CAttack32Shot),
                 OBJECT(vt110::CAttack64Shot), OBJECT(vt110::CVolleyShot)});
}

std::vector<HarmRow> Vt120() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt120::CAttack1Shot), OBJECT(vt120::CAttack1Ring), OBJECT(vt120::CAttack2Shot),
                 OBJECT_AT(vt120::CAttack2Beam,
                           [](const vt120::CAttack2Beam& o, int row, std::vector<HarmPoint>& out) {
                               // One object fires from each muzzle in the table along one shared
                               // heading, so the points start from the muzzles and not from the
                               // object. Each is taken 48 pixels out along the beam.
                               for (const POINT& m : vt120::gaMuzzle) {
                                   out.push_back(
                                       At(m.x + CosFx(o.m_heading) * 48, m.y + SinFx(o.m_heading) * 48, row));
                               }
                           }),
                 OBJECT(vt120::CShell), OBJECT(vt120::CAttack4Pellet), OBJECT(vt120::CAttack8Missile),
                 OBJECT(vt120::CAttack8Blast), OBJECT(vt120::CAttack16ShotA), OBJECT(vt120::CAttack16ShotB)});
}

std::vector<HarmRow> Vt130() {
    // The parts are found through the boss, so this row is written out by hand: the templates
    // match a task by its exact class and could not reach them. The boss task thus matches three
    // of this unit's rows: body, minions and parts.
    HarmRow parts{"vt130::CBodyPart", HARM_BODY,
                  [](CTask* t) { return dynamic_cast<vt130::CBoss*>(t) != nullptr; },
                  [](CTask* t, int row, std::vector<HarmPoint>& out) {
                      const auto& boss = static_cast<const vt130::CBoss&>(*t);
                      for (int i = 0; i < vt130::PART_COUNT; ++i) {
                          // Part(i) can give null, and such a part is passed over while the rest
                          // are still listed.
                          if (const vt130::CBodyPart* part = boss.Part(i)) {
                              out.push_back(At(part->m_x, part->m_y, row));
                          }
                      }
                  }};
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING, true),
                {parts, OBJECT(vt130::CMinionShot), OBJECT(vt130::CAttack1Burst), OBJECT(vt130::CAttack2Wave),
                 OBJECT_AT(vt130::CAttack4,
                           [](const vt130::CAttack4& o, int row, std::vector<HarmPoint>& out) {
                               // The steps repeat in fives, one group to a salvo, so points appear
                               // at steps 2, 7, 12 and so on.
                               if (o.m_step % 5 != 2) {
                                   return; // the salvo's beams hurt only while they are held
                               }
                               for (int i = 0; i < vt130::PART_COUNT; ++i) {
                                   // Each part fires along its own angle from its own position, so
                                   // a held salvo gives 3 * PART_COUNT points.
                                   for (int d : {40, 80, 120}) {
                                       out.push_back(At(o.m_partX[i] + CosFx(o.m_partAngle[i]) * d,
                                                        o.m_partY[i] + SinFx(o.m_partAngle[i]) * d, row));
                                   }
                               }
                           }),
                 OBJECT_AT(vt130::CAttack8Beam,
                           [](const vt130::CAttack8Beam& o, int row, std::vector<HarmPoint>& out) {
                               // The same three distances as for the salvo, but for a single beam
                               // that starts at the object's own position and has no step to wait
                               // for.
                               for (int d : {40, 80, 120}) {
                                   out.push_back(
                                       At(o.m_x + CosFx(o.m_angle) * d, o.m_y + SinFx(o.m_angle) * d, row));
                               }
                           }),
                 OBJECT(vt130::CAttack16Shot), OBJECT(vt130::CAttack32Shot)});
}

std::vector<HarmRow> Vt140() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt140::CBounceShot), OBJECT(vt140::CBeam), OBJECT(vt140::CCrawlerShot),
                 OBJECT(vt140::CMissileTrailShot), OBJECT(vt140::CSweepBar)});
}

// The two divers call the template directly, so their names are typed out and must be changed
// along with the classes.
std::vector<HarmRow> Vt150() {
    return With(BossAndMinions(HARM_CUTTING, HARM_CUTTING),
                {OBJECT(vt150::CMinionShot), OBJECT(vt150::CAttack1Shot), OBJECT(vt150::CAttack2Shot),
                 OBJECT(vt150::CAttack4Mine), OBJECT(vt150::CAttack32Mine), OBJECT(vt150::CAttack16Shot),
                 OBJECT(vt150::CAttack64Fireball), OBJECT(vt150::CAttack128Missile),
                 OBJECT(vt150::CAttack128Bullet), OBJECT(vt150::CAttack128Blast), OBJECT(vt150::CAttack8),
                 OBJECT(vt150::CAttack256), OBJECT(vt150::CAttack256Shot), OBJECT(vt150::CAttack512Shot),
                 OBJECT(vt150::CAttack1024Shot), Diver<vt150::CAttack512>("vt150::CAttack512"),
                 Diver<vt150::CAttack1024>("vt150::CAttack1024")});
}

// Cell i's window on a grid of columns windows of w x h from (x0, y0).
std::function<POINT(int)> Grid(int x0, int y0, int columns, int w, int h) {
    return [=](int i) { return POINT{x0 + (i % columns) * w, y0 + (i / columns) * h}; };
}

} // namespace

// The rows are built anew on each call, and a number outside 0 to 15 gives an empty list.
std::vector<HarmRow> HarmRowsOf(int row) {
    using Rows = std::vector<HarmRow> (*)();
    // The position in this table is the unit's row number, and Vt10b sits last, at 15, not beside
    // Vt100 at 9. The order must stay the same as in UnitResourcesOf and agree with the case
    // numbers in MaskRowsOf.
    static const Rows kRows[16] = {Vt010, Vt020, Vt030, Vt040, Vt050, Vt060, Vt070, Vt080,
                                   Vt090, Vt100, Vt110, Vt120, Vt130, Vt140, Vt150, Vt10b};
    return row >= 0 && row < 16 ? kRows[row]() : std::vector<HarmRow>{};
}

// The case numbers are the same row numbers, so case 4 is vt050. Each entry holds the address of
// the unit's sprite set, a name for it, and the function that places its cells. Units without an
// entry, and numbers out of range, give an empty list.
std::vector<MaskRow> MaskRowsOf(int row) {
    switch (row) {
    case 4:
        // With 32 columns of 16 pixels a line is 512 wide, so cell 32 starts the next line at (0,
        // 352).
        return {{"vt050::mMinionShotSet", &vt050::mMinionShotSet, Grid(0, 336, 32, 16, 16)},
                {"vt050::mCannonShotSet", &vt050::mCannonShotSet, Grid(0, 320, 32, 16, 16)}};
    case 5:
        return {{"vt060::mMinionShotSet", &vt060::mMinionShotSet, Grid(0, 256, 16, 32, 32)}};
    case 7:
        return {{"vt080::mEggShotSprites", &vt080::mEggShotSprites, Grid(0, 176, 16, 16, 16)}};
    case 8:
        return {{"vt090::mArmMaskSprites", &vt090::mArmMaskSprites, Grid(160, 256, 8, 64, 64)}};
    case 9:
        return {{"vt100::mBallMaskSet", &vt100::mBallMaskSet, Grid(0, 160, 16, 32, 32)}};
    case 10:
        return {{"vt110::mArrowSetA", &vt110::mArrowSetA, Grid(0, 128, 16, 32, 32)},
                {"vt110::mArrowSetB", &vt110::mArrowSetB, Grid(0, 192, 16, 32, 32)}};
    case 11:
        return {{"vt120::mShotBMasks", &vt120::mShotBMasks, Grid(0, 352, 16, 32, 32)},
                {"vt120::mShotAMasks", &vt120::mShotAMasks, Grid(0, 416, 16, 32, 32)},
                {"vt120::mShellMasks", &vt120::mShellMasks, Grid(0, 224, 16, 32, 32)}};
    default:
        return {};
    }
}

// Returns the unit's own object by reference, not a copy. There is no range check and no empty
// answer as in HarmRowsOf, so row must be 0 to 15.
const UnitResources& UnitResourcesOf(int row) {
    using Table = const UnitResources& (*)();
    static const Table kTables[16] = {vt010::Resources, vt020::Resources, vt030::Resources, vt040::Resources,
                                      vt050::Resources, vt060::Resources, vt070::Resources, vt080::Resources,
                                      vt090::Resources, vt100::Resources, vt110::Resources, vt120::Resources,
                                      vt130::Resources, vt140::Resources, vt150::Resources, vt10b::Resources};
    return kTables[row]();
}

} // namespace testing_support
