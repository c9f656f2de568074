// Bit 8: the parts gather in the middle and spread into three spinning, drifting rings whose triangles
// speed the marker up, enlarge its hit box and change the speed of the boss's bullets. Bit 16: the minions
// are held in growing auras that bend the paths of invisible emitters leaving trails of standing shots.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "bosses/unit_motion.h"
#include "bosses/vt130_attacks.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/trig.h"

namespace vt130 {

namespace {

constexpr int32_t kMiddleX = 320 << 16, kMiddleY = 240 << 16;
constexpr int32_t kThird = 0x555; // a third of a turn
// A part's chain cells: the first six are drawn over the parts, the others under them.
constexpr int kChainCells = 12, kOverCells = 6;

// In C++ the remainder of a negative number is not positive, so -1 would index before the cells.
// Here it becomes (-1 + 6) % 6 = 5.
int32_t Mod6(int32_t v) {
    return ((v % 6) + 6) % 6;
}

// (v - from) * k / 32 + from, the linear slide of the gathering.
int32_t Slide(int32_t from, int32_t to, int32_t k) {
    // A k of 32 gives exactly the end value. From 100 to 320 pixels, k = 8 gives 100 + 220 * 8 /
    // 32 = 155.
    return from + static_cast<int32_t>((int64_t{to - from} * k) >> 5);
}

} // namespace

void ClearScanBounds() {
    // With the minimum above the maximum no column lies between them, so an untouched row counts
    // as outside in CAttack16Shot::Update.
    std::fill(std::begin(mScanMinX), std::end(mScanMinX), 10000);
    std::fill(std::begin(mScanMaxX), std::end(mScanMaxX), -10000);
}

// Adds the signed turns between the directions from the marker to the corners. From inside they go
// once round, 4096 units either way; from outside they cancel. Directions 0, 1365 and 2730 give
// 1365 + 1365 + 1366 = 4096, while 0, 100 and 50 give 100 - 50 - 50 = 0.
bool MarkerInTriangle(const int32_t (&x)[3], const int32_t (&y)[3]) {
    int32_t a[3];
    for (int m = 0; m < 3; ++m) {
        a[m] = AngleOf((x[m] >> 16) - vlt::mMarkerX, (y[m] >> 16) - vlt::mMarkerY);
    }
    const int32_t sum = ShortTurn(a[0], a[1]) + ShortTurn(a[1], a[2]) + ShortTurn(a[2], a[0]);
    return std::abs(sum) >= 2048;
}

// ---- Bit 8: the rings ----------------------------------------------------------------------------------

CAttack16::CAttack16(CBossFrame& boss, const AttackRow& row) : CPartAttack(boss, row) {
    for (CBodyPart* part : m_parts) {
        part->SetMode(BP_LAUNCHED);
    }
    // -1 matches no direction, so the first pass through Rings has to turn the chain pictures of
    // each part.
    std::fill(std::begin(m_chainDirs), std::end(m_chainDirs), -1);
    ClearScanBounds();
}

void CAttack16::Launch() {
    if (!At(Param(P_A16_LAUNCH))) {
        return;
    }
    // Each stage restarts m_frame, so its parameters count from the stage's own start.
    m_stage = 1;
    m_frame = 0;
    for (int i = 0; i < PART_COUNT; ++i) {
        m_parts[i]->GetPose(&m_partX[i], &m_partY[i], &m_partAngle[i]);
        m_partTarget[i] = AngleOf(320 - (m_partX[i] >> 16), 240 - (m_partY[i] >> 16));
    }
}

void CAttack16::FaceMiddle() {
    bool all = true;
    for (int i = 0; i < PART_COUNT; ++i) {
        // TurnWithin stands before the && so that each part turns on every frame, even when an
        // earlier one isn't done.
        all = TurnWithin(m_partAngle[i], m_partTarget[i], Param(P_A16_TURN)) && all;
        m_parts[i]->SetPosition(m_partX[i], m_partY[i], m_partAngle[i]);
    }
    if (all) {
        m_stage = 2;
        m_frame = 0;
    }
}

// A part flies while its heading equals its target. FaceMiddle has left them equal, and an arrived
// part gets the target -1, which no wrapped heading matches, so it stays put. Arrival is tested
// after the step, so P_A16_ARRIVE must be wide enough that a step of P_A16_SPEED can't jump over
// the box.
void CAttack16::FlyToMiddle() {
    bool moved = false;
    const int32_t speed = Param(P_A16_SPEED), arrive = Param(P_A16_ARRIVE);
    for (int i = 0; i < PART_COUNT; ++i) {
        if (m_partAngle[i] != m_partTarget[i]) {
            continue;
        }
        moved = true;
        m_partX[i] += StepX(m_partAngle[i], speed);
        m_partY[i] += StepY(m_partAngle[i], speed);
        if (std::abs(320 - (m_partX[i] >> 16)) < arrive && std::abs(240 - (m_partY[i] >> 16)) < arrive) {
            m_partTarget[i] = -1;
        }
        m_parts[i]->SetPosition(m_partX[i], m_partY[i], m_partAngle[i]);
    }
    if (!moved) {
        m_stage = 3;
        m_frame = 0;
        for (int j = 0; j < RINGS; ++j) {
            m_ringX[j] = kMiddleX;
            m_ringY[j] = kMiddleY;
            m_radius[j] = 0;
        }
    }
}

// Slides the parts to the exact middle in 32 frames, turning each to face inward from its coming
// corner. The saved poses are the fixed start of the slide, so they are refreshed only at the end.
void CAttack16::Gather() {
    for (int i = 0; i < PART_COUNT; ++i) {
        const int g = i / 3, m = i % 3;
        int32_t t = WrapAngle(m_spoke[g] + 2048 + m * kThird);
        if (t > 2047) {
            t -= 4096;
        }
        const int32_t heading = WrapAngle(((t - m_partAngle[i]) * m_frame >> 5) + m_partAngle[i]);
        m_parts[i]->SetPosition(Slide(m_partX[i], kMiddleX, m_frame), Slide(m_partY[i], kMiddleY, m_frame),
                                heading);
    }
    if (m_frame == 32) {
        m_frame = 0;
        m_stage = 4;
        for (int i = 0; i < PART_COUNT; ++i) {
            m_parts[i]->GetPose(&m_partX[i], &m_partY[i], &m_partAngle[i]);
        }
    }
}

// Ring j holds parts 3j to 3j + 2, a third of a turn apart. Spread passes false, since Gather has
// already turned the parts inward and the spokes stand still; Rings turns the spokes and so needs
// the headings renewed.
void CAttack16::PlaceRing(int j, bool facing) {
    for (int m = 0; m < 3; ++m) {
        const int i = 3 * j + m;
        const int a = WrapAngle(m_spoke[j] + m * kThird);
        m_partX[i] = CosFx(a) * m_radius[j] + m_ringX[j];
        m_partY[i] = SinFx(a) * m_radius[j] + m_ringY[j];
        if (facing) {
            m_partAngle[i] = WrapAngle(a + 2048);
        }
        m_parts[i]->SetPosition(m_partX[i], m_partY[i], m_partAngle[i]);
    }
}

// Grows the triangles from the middle and caps the last step at the full radius. A ring that gets
// there opens its parts and draws its drift direction and signed spin just once, as later calls
// skip it.
void CAttack16::Spread() {
    const int32_t full = Param(P_RING_RADIUS);
    for (int j = 0; j < RINGS; ++j) {
        if (m_radius[j] >= full) {
            continue;
        }
        m_radius[j] += Param(P_RING_GROW);
        if (m_radius[j] >= full) {
            m_radius[j] = full;
            for (int m = 0; m < 3; ++m) {
                m_parts[3 * j + m]->Open();
            }
            m_ringDir[j] = static_cast<int32_t>(Random1(4096));
            const uint32_t sign = Random1(2);
            const int32_t size =
                static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(P_RING_SPIN_RANGE))));
            m_spin[j] = size + Param(P_RING_SPIN);
            if (sign == 0) {
                m_spin[j] = -m_spin[j];
            }
        }
        PlaceRing(j, false);
    }
    // The radii start at 0 and grow by the same step, so ring 0 speaks for the others. The first
    // aim is taken here because AimBoss renews it only once per period.
    if (m_radius[0] >= full && !AnyAnimating()) {
        m_stage = 6;
        m_frame = 0;
        m_aim = AngleOf(vlt::mMarkerX - (vlt::mBossX >> 16), vlt::mMarkerY - (vlt::mBossY >> 16));
        m_aimCount = 0;
    }
}

void CAttack16::DrawChains(int i, bool under) const {
    const int32_t length = Param(P_CHAIN_LENGTH);
    if (length <= 8 || !mChainSprites) {
        return;
    }
    // In an equal-sided triangle a side lies 30 degrees off the line from corner to centre; 0x155
    // is 341 of 4096 units, which is that angle.
    const int u = WrapAngle(m_partAngle[i] + 0x155);
    // The links reaching 8 + 14 n for each n with a reach short of the length.
    const int64_t links = gChainLinksBound.Hold((int64_t{length} - 8 + 13) / 14, CHAIN_LINKS_MOST);
    // For a length of 50 the count is (50 - 8 + 13) / 14 = 3, with links at 8, 22 and 36 pixels.
    for (int n = 0; n < links; ++n) {
        const int32_t reach = 8 + 14 * n;
        const int32_t q = under ? Mod6((m_chainPhase >> 16) - n) : Mod6((m_chainPhase >> 16) + n);
        mChainSprites->Draw(kChainCells * i + (under ? 6 : 0) + q, m_partX[i] + CosFx(u) * reach,
                            m_partY[i] + SinFx(u) * reach);
    }
}

// Works from this frame's corners, so PlaceRing must have run. Parts 0 to 2 bound the speed-up and
// 3 to 5 the large hit box; 6 to 8 are scanned into left and right limits per row, which the ring
// shots read. The bounds are cleared first, or rows the triangle has left would still count.
void CAttack16::Zones() {
    int32_t x[3], y[3];
    auto corners = [&](int first) {
        for (int m = 0; m < 3; ++m) {
            x[m] = m_partX[first + m];
            y[m] = m_partY[first + m];
        }
    };
    corners(0);
    vlt::mSpeedBoost = MarkerInTriangle(x, y) ? 1 : 0;
    corners(3);
    vlt::mMarkerLarge = MarkerInTriangle(x, y) ? 1 : 0;
    ClearScanBounds();
    for (int e = 0; e < 3; ++e) {
        const int from = 6 + e, to = 6 + (e + 1) % 3;
        ScanPolygonEdge(mScanMinX, mScanMaxX, m_partX[from], m_partY[from], m_partX[to], m_partY[to]);
    }
}

// The aim is renewed once per P_A16_AIM calls, but the boss turns toward it on each call, the
// short way round and by at most the limit. With a limit of 20, going from 4090 to 30 needs 36, so
// it turns 20 and wraps to 14.
void CAttack16::AimBoss() {
    if (++m_aimCount >= Param(P_A16_AIM)) {
        m_aimCount = 0;
    }
    if (m_aimCount == 0) {
        m_aim = AngleOf(vlt::mMarkerX - (vlt::mBossX >> 16), vlt::mMarkerY - (vlt::mBossY >> 16));
    }
    if (!mBossAngle) {
        return;
    }
    const int32_t limit = Param(P_A16_BOSS_TURN);
    int32_t d = ShortTurn(*mBossAngle, m_aim);
    if (d <= -limit) {
        d = -limit;
    } else if (d >= limit) {
        d = limit;
    }
    *mBossAngle = WrapAngle(*mBossAngle + d);
}

// Before P_A16_RINGS the zones act, the boss aims and a shot leaves each frame. On that frame the
// parts are sent home, and afterwards the attack waits for their animations to end.
bool CAttack16::Rings() {
    const int32_t margin = Param(P_RING_MARGIN), drift = Param(P_RING_DRIFT);
    for (int j = 0; j < RINGS; ++j) {
        m_spoke[j] = WrapAngle(m_spoke[j] + m_spin[j]);
        int32_t dx = StepX(m_ringDir[j], drift), dy = StepY(m_ringDir[j], drift);
        // A ring about to pass its margin is reflected before it moves, so it turns back in the
        // same frame. Mirroring x takes heading 512 to 2048 - 512 = 1536, and mirroring y takes it
        // to 3584.
        const int64_t nx = static_cast<int64_t>(m_ringX[j]) + dx, ny = static_cast<int64_t>(m_ringY[j]) + dy;
        if (nx < static_cast<int64_t>(margin) * 65536 || nx > static_cast<int64_t>(640 - margin) * 65536) {
            m_ringDir[j] = WrapAngle(2048 - m_ringDir[j]);
            dx = -dx;
        }
        if (ny < static_cast<int64_t>(margin) * 65536 || ny > static_cast<int64_t>(480 - margin) * 65536) {
            m_ringDir[j] = WrapAngle(-m_ringDir[j]);
            dy = -dy;
        }
        m_ringX[j] += dx;
        m_ringY[j] += dy;
        PlaceRing(j, true);
        for (int m = 0; m < 3; ++m) {
            const int i = 3 * j + m;
            // Toward the ring's next member: the chains trace its triangle.
            const int u = WrapAngle(m_partAngle[i] + 0x155);
            const int dir = AngleToDirection(u, 7);
            // The pictures are turned only when the chain enters another direction. The mask 0xFE0
            // cuts the angle to steps of 32 units, 128 to a turn.
            if (dir != m_chainDirs[i] && mChainSourceSprites && mChainSprites) {
                // The under-chains are drawn at once; the over-chains' turn waits for the draw
                // (TurnOverChains).
                for (int k = kOverCells; k < kChainCells; ++k) {
                    mChainSourceSprites->RotateCell(kChainCells * j + k, *mChainSprites, kChainCells * i + k,
                                                    u & 0xFE0);
                }
                mOverChainTurns[i] = ChainTurn{j, u & 0xFE0};
            }
            m_chainDirs[i] = dir;
            DrawChains(i, true);
        }
    }
    const int32_t length = Param(P_A16_RINGS);
    if (m_frame < length) {
        Zones();
        AimBoss();
        const int32_t spread = static_cast<int32_t>(Random1(2731)) - 1735;
        const int32_t heading = WrapAngle(spread + (mBossAngle ? *mBossAngle : 0));
        AddUnitTask(std::make_unique<CAttack16Shot>(vlt::mBossX, vlt::mBossY, heading), SHOT_LAYER, 0);
    }
    // Zones no longer runs from here on, so its last results must be undone, or the marker would
    // stay fast or large. Clearing the bounds puts shots in flight back to their outside speed.
    if (m_frame == length) {
        vlt::mSpeedBoost = 0;
        vlt::mMarkerLarge = 0;
        for (CBodyPart* part : m_parts) {
            part->Close();
            part->ReturnHome();
        }
        ClearScanBounds();
    }
    if (m_frame > length && !AnyAnimating()) {
        return EndWithTimer(Param(P_A16_END_TIMER), EARN_RINGS);
    }
    return true;
}

bool CAttack16::Phase() {
    // The test for parts at home is left out, because this attack ends itself in Rings.
    if (!GoesOn(false)) {
        return false;
    }
    switch (m_stage) {
    case 0:
        Launch();
        break;
    case 1:
        FaceMiddle();
        break;
    case 2:
        FlyToMiddle();
        break;
    case 3:
        Gather();
        break;
    case 4:
        if (At(Param(P_A16_PAUSE))) {
            m_stage = 5;
            m_frame = 0;
        }
        break;
    case 5:
        Spread();
        break;
    default:
        if (!Rings()) {
            return false;
        }
        break;
    }
    m_chainPhase = StepLoop(m_chainPhase, Param(P_CHAIN_ANIM), 6 << 16);
    return true;
}

// Carries out the turns Rings has noted, before Draw uses the over cells. A negative ring means
// nothing is waiting, and a finished entry is reset so that it isn't turned again until the
// direction changes.
void CAttack16::TurnOverChains() {
    if (!mChainSourceSprites || !mChainSprites) {
        return;
    }
    for (int i = 0; i < PART_COUNT; ++i) {
        const ChainTurn turn = mOverChainTurns[i];
        if (turn.m_ring < 0) {
            continue;
        }
        for (int k = 0; k < kOverCells; ++k) {
            mChainSourceSprites->RotateCell(kChainCells * turn.m_ring + k, *mChainSprites,
                                            kChainCells * i + k, turn.m_angle);
        }
        mOverChainTurns[i] = ChainTurn{};
    }
}

void CAttack16::Draw() {
    TurnOverChains();
    // Spread sets stage 6 before Rings has run, so -1 here means the chain pictures have not been
    // turned yet.
    if (m_stage != 6 || m_chainDirs[0] == -1) {
        return;
    }
    for (int i = 0; i < PART_COUNT; ++i) {
        DrawChains(i, false);
    }
}

namespace {
constexpr ShotCullBox kRingShotCull{-16, -16, 655, 495};
const ShotStyle kRingShotStyle{&kRingShotCull};
} // namespace

// Both velocities are worked out once, for the same heading. The outside pair copies m_vx and
// m_vy, which works because C++ initialises the base before the members.
CAttack16Shot::CAttack16Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_RING_SHOT), mRingShotSprites.get(), kRingShotStyle), m_vxOutside(m_vx),
      m_vyOutside(m_vy), m_vxInside(AlongX(angle, Param(P_RING_SHOT_IN))),
      m_vyInside(AlongY(angle, Param(P_RING_SHOT_IN))) {
    m_cell = AngleToDirection(angle, 5) & 15; // opposite headings share a cell
}

bool CAttack16Shot::Update() {
    const int32_t row = m_y >> 16, column = m_x >> 16;
    // The row is checked first because it indexes the bounds. A column on the edge itself counts
    // as outside.
    const bool inside = row >= 0 && row < 480 && mScanMinX[row] < column && column < mScanMaxX[row];
    m_vx = inside ? m_vxInside : m_vxOutside;
    m_vy = inside ? m_vyInside : m_vyOutside;
    return CShotBase::Update();
}

// ---- Bit 16: auras and trails --------------------------------------------------------------------------

CAttack32::CAttack32(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_auras(std::make_shared<std::vector<AuraRecord>>(
                                  static_cast<size_t>(std::max(boss.MinionCount(), 0)))),
      m_boss(static_cast<CBoss*>(&boss)) {
    // Counters and cells start shifted by the index, so that the auras don't flicker and animate
    // in step. Emitters share ownership of these records, so the records outlast the attack while
    // an emitter still holds them.
    std::vector<AuraRecord>& auras = *m_auras;
    for (size_t i = 0; i < auras.size(); ++i) {
        AuraRecord& aura = auras[i];
        aura.m_count = static_cast<int32_t>(i);
        aura.m_anim = static_cast<int32_t>(i % 7) << 16;
        if (::CMinion* minion = boss.Minion(static_cast<int>(i))) {
            minion->Trigger();
            POINT at;
            minion->GetPos(&at);
            aura.m_x = at.x;
            aura.m_y = at.y;
        } else {
            aura.m_x = aura.m_y = VEL_AUTO;
        }
    }
}

CMinion* CAttack32::Minion(int i) const {
    // The current boss is compared before m_boss is followed, so a pointer to a boss that has been
    // replaced is not dereferenced.
    return m_boss == mBoss && i < m_boss->MinionCount() ? static_cast<CMinion*>(m_boss->Minion(i)) : nullptr;
}

void CAttack32::ReleaseMinions() const {
    for (size_t i = 0; i < m_auras->size(); ++i) {
        if (CMinion* minion = Minion(static_cast<int>(i))) {
            minion->Release();
        }
    }
}

// The scale is 16.16 and is held between 0 and 2.0. An aura whose minion is gone shrinks in any
// stage. A flicker of 0 stops the drawing and avoids a remainder by 0; 2 draws every other frame,
// with neighbours taking turns.
void CAttack32::StepAuras() {
    const int32_t flicker = Param(P_AURA_FLICKER);
    std::vector<AuraRecord>& auras = *m_auras;
    for (size_t i = 0; i < auras.size(); ++i) {
        AuraRecord& aura = auras[i];
        const bool alive = Minion(static_cast<int>(i)) != nullptr;
        if (!alive || m_stage == 3) {
            aura.m_scale = std::max(aura.m_scale - Param(P_AURA_SHRINK), 0);
        } else if (m_stage == 1 || m_stage == 2) {
            aura.m_scale = std::min(aura.m_scale + Param(P_AURA_GROW), 0x20000);
        }
        aura.m_anim = StepLoop(aura.m_anim, Param(P_AURA_ANIM), 7 << 16);
        ++aura.m_count;
        if (aura.m_scale != 0 && flicker != 0 && Remainder(aura.m_count, flicker) == 0 && mAuraSprites) {
            mAuraSprites->DrawScaled(aura.m_anim >> 16, aura.m_x, aura.m_y, aura.m_scale);
        }
    }
}

// Holds, grows the auras, sends out emitters while they go on growing, then shrinks them. The
// minions are released only when the shrinking time is over.
bool CAttack32::Phase() {
    if (m_boss != mBoss || !m_boss) {
        return false;
    }
    if (m_stage == 0 && At(Param(P_A32_HOLD))) {
        m_stage = 1;
        m_frame = 0;
    }
    if (m_stage == 1 && At(Param(P_A32_GROW))) {
        m_stage = 2;
        m_frame = 0;
    }
    if (m_stage == 2) {
        if (At(Param(P_A32_EMIT))) {
            m_stage = 3;
            m_frame = 0;
        } else if (Every(Param(P_A32_EMIT_PERIOD)) &&
                   gEmittersBound.Admit(CAttack32Emitter::Standing(), EMITTERS_MOST)) {
            const auto heading = static_cast<int32_t>(Random1(4096));
            AddUnitTask(std::make_unique<CAttack32Emitter>(vlt::mBossX, vlt::mBossY, heading, m_auras),
                        SHOT_LAYER, 0);
        }
    } else if (m_stage == 3 && At(Param(P_A32_SHRINK))) {
        ReleaseMinions();
        return EndWithTimer(Param(P_A32_END_TIMER), EARN_AURAS);
    }
    StepAuras();
    return true;
}

CAttack32Emitter::CAttack32Emitter(int32_t x, int32_t y, int32_t angle, AuraRecords auras)
    : m_auras(std::move(auras)), m_x(x), m_y(y), m_angle(angle), m_speed(Param(P_EMITTER_SPEED)) {}

// Bends the heading toward the auras in reach, moves, and leaves one standing shot at the new
// place, so the trail follows the path. An erase ends it without a burst, as the shots make their
// own.
bool CAttack32Emitter::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    int32_t sx = 0, sy = 0;
    const int32_t inner = Param(P_PULL_INNER), radius = Param(P_PULL_RADIUS);
    const std::vector<AuraRecord>& auras = *m_auras;
    // The emitters share one budget of tests: at 600 with 20 standing, each tests at most the
    // first 30 auras. The max keeps the divisor above 0.
    const int64_t share = AURA_PULLS_MOST / std::max(Standing(), 1);
    const auto tested = static_cast<size_t>(gAuraPullsBound.Hold(static_cast<int64_t>(auras.size()), share));
    for (size_t i = 0; i < tested; ++i) {
        const AuraRecord& aura = auras[i];
        if (aura.m_scale <= 0) {
            continue;
        }
        // The reach grows with the aura: 40 pixels at scale 0x20000 (2.0) gives 80. The box test
        // drops far auras before any squares are needed.
        const int64_t r = static_cast<int64_t>(radius) * aura.m_scale;
        const int64_t dx = static_cast<int64_t>(aura.m_x) - m_x, dy = static_cast<int64_t>(aura.m_y) - m_y;
        if (std::llabs(dx) >= r || std::llabs(dy) >= r) {
            continue;
        }
        const double fx = std::llabs(dx) / 65536.0, fy = std::llabs(dy) / 65536.0, fr = r / 65536.0;
        const double d = fx * fx + fy * fy;
        // d is a squared distance, so P_PULL_INNER is in squared pixels: 100 stands for 10 pixels,
        // and a closer aura doesn't pull.
        if (inner <= d && d <= fr * fr) {
            const int a = AngleOf(static_cast<int32_t>(dx >> 16), static_cast<int32_t>(dy >> 16));
            sx += CosFx(a);
            sy += SinFx(a);
        }
    }
    if (sx != 0 || sy != 0) {
        const int a = AngleOf(sx, sy);
        const int32_t weight = Param(P_PULL_WEIGHT);
        // The old heading counts P_PULL_WEIGHT times against one part of pull. With weight 3,
        // heading 0 and a pull at 1024, the sum points along (3, 1), about 210 units. The products
        // are 32-bit, which limits how large the weight may be.
        m_angle = AngleOf(CosFx(m_angle) * weight + CosFx(a), SinFx(m_angle) * weight + SinFx(a));
    }
    m_x += AlongX(m_angle, m_speed);
    m_y += AlongY(m_angle, m_speed);
    if (m_x < (-20 << 16) || m_x > (659 << 16) || m_y < (-20 << 16) || m_y > (499 << 16)) {
        return false;
    }
    AddUnitTask(std::make_unique<CAttack32Shot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    return true;
}

CAttack32Shot::CAttack32Shot(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_cell(AngleToHalfDirection(angle, 6)) {}

bool CAttack32Shot::Update() {
    if (vlt::mEraseState != 0) {
        SpawnEraseBurst(m_x, m_y, 3, ERASE_SPARK_8B);
        return false;
    }
    // Half a cell per update, so a picture lasts two updates. The limit is tested before the
    // lookup below, as the age is the index.
    m_age += 0x8000;
    if (m_age >= (TRAIL_SHOT_AGES << 16)) {
        return false;
    }
    const SpriteSet* set = mTrailShotSprites[m_age >> 16].get();
    // Only the first 10 pictures can hit; later ones are still drawn.
    if (m_age < (10 << 16) && set) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack32Shot::Draw() {
    const SpriteSet* set = mTrailShotSprites[std::clamp(m_age >> 16, 0, TRAIL_SHOT_AGES - 1)].get();
    if (!set) {
        return;
    }
    set->Draw(m_cell, m_x, m_y);
    if (m_age < (10 << 16)) {
        set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

} // namespace vt130
