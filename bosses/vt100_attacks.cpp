// vt100's attacks of bits 0x08, 0x10, 0x20 and 0x40: the turning rings with their streams, the lasers,
// the pods with their beams and the serpents with their segment shots.
#include <algorithm>
#include <cmath>
#include <memory>

#include "bosses/vt100_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"

namespace vt100 {

namespace {

void PlaySound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

// The unit vector of an angle times a length (whole pixels), 16.16.
POINT Along(int angle, int32_t length) {
    return {CosFx(angle) * length, SinFx(angle) * length};
}

// The box the lasers and beams walk through (whole pixels, inclusive).
bool InBeamBox(int32_t x, int32_t y) {
    return x >= -(8 << 16) && x <= (647 << 16) && y >= -(8 << 16) && y <= (487 << 16);
}

// A line of score chips from an erased beam: one at p with a random angle and speed (the speed drawn
// first).
void AddBeamChip(int32_t x, int32_t y) {
    const auto speedDraw = static_cast<int32_t>(Random1(50));
    const auto angle = static_cast<int32_t>(Random1(4096));
    if (vlt::mTaskList) {
        AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, x, y, angle, (speedDraw + 20) << 10);
    }
}

// The part f / frames (0 <= f < frames) of a turn by angle, in 64 bits: a turn of any length turns evenly.
int32_t TurnedBy(int32_t angle, int32_t f, int32_t frames) {
    return static_cast<int32_t>(int64_t{angle} * f / frames);
}

// The part of a way of length d gone after f of frames (0 <= f < frames), in steps of d / frames: 64-bit
// division, and a product no larger than d.
int32_t TravelledBy(int32_t d, int32_t f, int32_t frames) {
    return static_cast<int32_t>(int64_t{d} / frames * f);
}

// No walk along a line takes more points than this (a line that never meets the box ends here).
constexpr int kWalkLimit = 4096;

// The points a walk by step may take: a step of nothing stands on one point, which is all its points.
int WalkLimit(const POINT& step) {
    return step.x == 0 && step.y == 0 ? 1 : kWalkLimit;
}

// A walk from (x, y) by step that can no longer come near the field: it is past the field's surroundings
// (2,048 pixels about it) on a side the step leads away from or along. What it would draw from there on is
// off the screen until its points wrap round the 32-bit plane, which a long step does within the walk's
// limit: the walk ends there, and so takes only the points that can show.
bool WalksAway(int32_t x, int32_t y, const POINT& step) {
    constexpr int32_t kNear = 2048 << 16;
    return (x < -kNear && step.x <= 0) || (x > (640 << 16) + kNear && step.x >= 0) ||
           (y < -kNear && step.y <= 0) || (y > (480 << 16) + kNear && step.y >= 0);
}

} // namespace

// ---- Bit 0x08 ------------------------------------------------------------------------------------------

CAttack8::CAttack8(CBossFrame& boss, const AttackRow& row) : CPhasedAttack(boss, row) {}

void CAttack8::Streams() {
    struct Stream {
        int acc, fan, offset, kind;
    };
    static constexpr Stream kStreams[4] = {
        {0, 0, -384, 0}, {1, 0, 1664, 2}, {2, 1, -384, 1}, {3, 1, 1664, 3}};
    static constexpr int kRates[4] = {P_A8_RATE_K0, P_A8_RATE_K2, P_A8_RATE_K1, P_A8_RATE_K3};
    for (int n = 0; n < 4; ++n) {
        m_streamAcc[n] = Gather(m_streamAcc[n], Param(kRates[n]));
    }
    // Each whole shot gathered is spent, the fraction kept; past the most a frame fires, the rest is
    // refused.
    for (const Stream& s : kStreams) {
        int32_t& acc = m_streamAcc[s.acc];
        if (acc < 0x10000) {
            continue;
        }
        const int32_t whole = acc >> 16;
        acc &= 0xFFFF;
        const int64_t shots = gStreamRateBound.Hold(whole, STREAM_SHOTS);
        for (int64_t k = 0; k < shots; ++k) {
            const auto spread = static_cast<int32_t>(Random1(768));
            AddShot(std::make_unique<CAttack8Shot>(m_x, m_y, WrapAngle(spread + m_fanAngle[s.fan] + s.offset),
                                                   s.kind));
        }
    }
}

bool CAttack8::Phase() {
    m_ringAngle[0] = WrapAngle(m_ringAngle[0] + Param(P_A8_RING_TURN0));
    m_ringAngle[1] = WrapAngle(m_ringAngle[1] - Param(P_A8_RING_TURN1));
    m_ringAngle[2] = WrapAngle(m_ringAngle[2] + Param(P_A8_RING_TURN2));
    int32_t scale = 0;
    if (m_phase == 0) {
        if (!At(Param(P_A8_WAIT))) {
            return true; // nothing shows yet
        }
        std::fill(std::begin(m_ringAngle), std::end(m_ringAngle), 0);
        PlaySound(SE_RINGS);
        NextPhase();
    }
    if (m_phase == 1) {
        scale = static_cast<int32_t>((static_cast<int64_t>(m_frame) << 16) / Param(P_A8_GROW));
        if (At(Param(P_A8_GROW))) {
            NextPhase();
        }
    }
    if (m_phase == 2) {
        scale = 0x10000;
        if (m_frame >= Param(P_A8_FAN_FROM)) {
            m_fanAngle[0] = WrapAngle(m_fanAngle[0] + Param(P_A8_FAN_TURN0));
            m_fanAngle[1] = WrapAngle(m_fanAngle[1] + Param(P_A8_FAN_TURN1));
        }
        Streams();
        if (At(Param(P_A8_STREAM_END))) {
            NextPhase();
        }
    }
    if (m_phase == 3) {
        const int32_t shrink = Param(P_A8_SHRINK);
        scale = static_cast<int32_t>((static_cast<int64_t>(shrink - m_frame) << 16) / shrink);
        if (At(shrink)) {
            return EndWithTimer();
        }
    }
    DrawRings(scale);
    return true;
}

void CAttack8::DrawRings(int32_t scale) const {
    static constexpr int32_t kRadius[3] = {22, 22, 14};
    for (int r = 0; r < 3; ++r) {
        const SpriteSet* set = mRingSets[r].get();
        if (!set) {
            continue;
        }
        const int64_t d = static_cast<int64_t>(kRadius[r] + Param(P_A8_RADIUS0 + r)) * scale;
        for (int j = 0; j < 16; ++j) {
            const int a = WrapAngle(j * 256 + m_ringAngle[r]);
            set->DrawScaled(AngleToDirection(a, 6), m_x + static_cast<int32_t>((d * CosFx(a)) >> 16),
                            m_y + static_cast<int32_t>((d * SinFx(a)) >> 16), scale);
        }
    }
}

CAttack8Shot::CAttack8Shot(int32_t x, int32_t y, int32_t angle, int kind)
    : CShotBase(x, y, angle, Param(kind == 0 || kind == 2 ? P_A8_SPEED_02 : P_A8_SPEED_13),
                mShot8Sets[std::clamp(kind, 0, 3)].get(), MOVE_FIRST_STYLE),
      m_kind(std::clamp(kind, 0, 3)) {}

// ---- Bit 0x10 ------------------------------------------------------------------------------------------

bool CAttack16::Phase() {
    if (m_phase == 0) {
        if (!At(Param(P_A16_WAIT))) {
            return true;
        }
        NextPhase();
    }
    // Gathered in 64 bits: a rate of any size starts its lasers, rounded up, in the frame it comes.
    int64_t gathered = m_emitAcc;
    if (m_phase == 1) {
        gathered += 0x8000;
        if (At(Param(P_A16_SINGLE))) {
            NextPhase();
        }
    }
    if (m_phase == 2) {
        gathered += Param(P_A16_RATE);
        if (At(Param(P_A16_SECOND))) {
            return EndWithTimer();
        }
    }
    // Whole lasers only, rounded up: a fraction left over is dropped, and past the most a frame starts, the
    // rest is refused.
    if (gathered > 0) {
        const int64_t lasers = gLaserRateBound.Hold((gathered + 0xFFFF) >> 16, LASERS);
        for (int64_t k = 0; k < lasers; ++k) {
            const auto angle = static_cast<int32_t>(Random1(4096));
            if (vlt::mTaskList) {
                AddTask<CAttack16Laser>(vlt::mTaskList, {BLAST_LAYER, 1, 0}, m_x, m_y, angle);
            }
        }
        gathered = 0;
    }
    // Left at 0 or below, where a rate of 0 or below keeps it: held at the least 32-bit value.
    m_emitAcc = static_cast<int32_t>(std::max<int64_t>(gathered, INT32_MIN));
    return true;
}

CAttack16Laser::CAttack16Laser(int32_t x, int32_t y, int32_t angle) : m_x(x), m_y(y), m_angle(angle) {
    ++mLiving;
}

CAttack16Laser::~CAttack16Laser() {
    --mLiving;
}

int CAttack16Laser::WalkPoints(const POINT& step) {
    return std::min(WalkLimit(step), static_cast<int>(POINTS / std::max(mLiving, 1)));
}

void CAttack16Laser::CountCut(const POINT& step, int walked, int points, bool left) {
    gLaserWalkBound.Reach(walked);
    if (!left && points < WalkLimit(step)) {
        gLaserWalkBound.Refuse();
    }
}

bool CAttack16Laser::Update() {
    const int32_t widths = Param(P_LASER_WIDTHS);
    switch (m_phase) {
    case 0:
        if (m_frame == Param(P_LASER_LINE)) {
            m_phase = 1;
            m_frame = 0;
        }
        break;
    case 1:
        m_width += Param(P_LASER_WIDEN);
        if (m_width >= widths << 16) {
            m_frame = 0;
            m_phase = 2;
            m_width = (widths << 16) - 1;
        }
        break;
    case 2:
        if (m_frame == Param(P_LASER_HOLD)) {
            m_phase = 3;
            m_frame = 0;
        }
        break;
    default:
        m_width -= Param(P_LASER_NARROW);
        if (m_width < 0) {
            return false;
        }
        break;
    }
    if (vlt::mEraseState != 0 && m_erased == 0) {
        m_erased = 1;
    }
    // The beam's segments from the origin out to the screen's edge, the last one just beyond it.
    const SpriteSet* set = mLaserSets[std::clamp(m_width >> 16, 0, 11)].get();
    const int cell = AngleToDirection(m_angle, 6) & 31;
    const POINT step = Along(m_angle, Param(P_LASER_DRAW_STEP));
    int32_t x = m_x, y = m_y;
    bool left = false;
    const int points = WalkPoints(step);
    int walked = 0;
    for (; walked < points && !left; ++walked) {
        x += step.x;
        y += step.y;
        if (m_erased == 1) {
            const uint32_t chance = Random1(100);
            if (static_cast<int32_t>(chance) < Param(P_LASER_CHIPS)) {
                AddBeamChip(x, y);
            }
        }
        if (set) {
            set->Draw(cell, x, y);
        }
        left = !InBeamBox(x, y);
    }
    CountCut(step, walked, points, left);
    if (Hurts() && mLaserSets[11]) {
        const POINT hit = Along(m_angle, Param(P_LASER_HIT_STEP));
        x = m_x;
        y = m_y;
        left = false;
        const int hitPoints = WalkPoints(hit);
        for (walked = 0; walked < hitPoints && !left; ++walked) {
            x += hit.x;
            y += hit.y;
            vlt::mMarkerHit |= mLaserSets[11]->HitMarker(x, y, 0x10000);
            left = !InBeamBox(x, y);
        }
        CountCut(hit, walked, hitPoints, left);
    }
    if (m_erased == 1) {
        m_erased = 2; // the chips fall in one frame only
    }
    ++m_frame;
    return true;
}

void CAttack16Laser::Draw() {
    if (!Hurts() || !mLaserSets[11]) {
        return;
    }
    const POINT hit = Along(m_angle, Param(P_LASER_HIT_STEP));
    int32_t x = m_x, y = m_y;
    for (int n = 0, points = WalkPoints(hit); n < points; ++n) {
        x += hit.x;
        y += hit.y;
        mLaserSets[11]->DrawHitRect(x, y, 0x10000);
        if (!InBeamBox(x, y)) {
            break;
        }
    }
}

// ---- Bit 0x20 ------------------------------------------------------------------------------------------

CAttack32::CAttack32(CBossFrame& boss, const AttackRow& row, int32_t count)
    : CPhasedAttack(boss, row), m_count(std::clamp(count, 1, MAX_PODS)) {
    for (int k = 0; k < m_count; ++k) {
        m_pods[k] = {m_x, m_y, Home(k)};
    }
}

int32_t CAttack32::Home(int k) const {
    return WrapAngle(static_cast<int32_t>(int64_t{k} * 4096 / m_count) - 1024);
}

// The launch is over: the pods stand on the launch circle and aim for their places about the player.
void CAttack32::Launched() {
    m_targetX = vlt::mMarkerX << 16;
    m_targetY = vlt::mMarkerY << 16;
    const int32_t launch = Param(P_POD_LAUNCH_RADIUS);
    const int32_t radius = Param(P_POD_RADIUS);
    for (int k = 0; k < m_count; ++k) {
        const int32_t h = Home(k);
        const POINT out = Along(h, launch);
        m_pods[k].x = m_x + out.x;
        m_pods[k].y = m_y + out.y;
        m_from[k] = m_pods[k];
        const POINT in = Along(WrapAngle(h + 2048), radius);
        m_to[k].x = m_targetX + in.x;
        m_to[k].y = m_targetY + in.y;
        const int start = m_from[k].angle;
        int end = AngleOf((m_to[k].x - m_from[k].x) >> 16, (m_to[k].y - m_from[k].y) >> 16);
        // The coming turn takes the shorter way.
        const int d = WrapAngle(end - start);
        if (d > 2048 && end > start) {
            end -= 4096;
        } else if (d < 2048 && end < start) {
            end += 4096;
        }
        m_to[k].angle = end;
    }
}

// The pods face their travel: now they travel, all of them in the time of the longest.
void CAttack32::StartTravel() {
    int64_t longest = 0;
    for (int k = 0; k < m_count; ++k) {
        m_pods[k].angle = WrapAngle(m_to[k].angle);
        m_from[k].angle = m_to[k].angle;
        m_to[k].angle = Home(k);
        const int64_t dx = (m_to[k].x - m_from[k].x) >> 16;
        const int64_t dy = (m_to[k].y - m_from[k].y) >> 16;
        longest = std::max(longest, dx * dx + dy * dy);
    }
    const auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(longest)));
    // A speed of 0 goes nowhere, and a negative one never arrives: the pods stand at their end points at
    // once.
    const int32_t speed = Param(P_POD_SPEED);
    m_travelFrames = speed > 0 ? static_cast<int32_t>((root << 16) / speed) : 0;
}

bool CAttack32::Phase() {
    if (!Step()) {
        return false;
    }
    Hits();
    return true;
}

// One frame of the pods' phases; false once they have left.
bool CAttack32::Step() {
    const int32_t f = m_frame;
    const int32_t turn = Param(P_POD_TURN);
    switch (m_phase) {
    case 0:
        if (!At(Param(P_A32_WAIT))) {
            return true;
        }
        NextPhase();
        [[fallthrough]];
    case 1:
        m_radius += Param(P_POD_LAUNCH_STEP);
        if (m_radius < Param(P_POD_LAUNCH_RADIUS) << 16) {
            for (int k = 0; k < m_count; ++k) {
                const POINT out = Along(Home(k), m_radius >> 16);
                m_pods[k].x = m_x + out.x;
                m_pods[k].y = m_y + out.y;
            }
        } else {
            m_frame = 0;
            m_phase = 2;
            Launched();
        }
        return true;
    case 2:
        if (f < turn) {
            for (int k = 0; k < m_count; ++k) {
                m_pods[k].angle =
                    WrapAngle(m_from[k].angle + TurnedBy(m_to[k].angle - m_from[k].angle, f, turn));
            }
            return true;
        }
        NextPhase();
        StartTravel();
        if (m_travelFrames > 0) {
            return true;
        }
        // No way to go: the pods stand at their places at once.
        [[fallthrough]];
    case 3:
        if (m_travelFrames > 0 && f < m_travelFrames) {
            for (int k = 0; k < m_count; ++k) {
                m_pods[k].x = TravelledBy(m_to[k].x - m_from[k].x, f, m_travelFrames) + m_from[k].x;
                m_pods[k].y = TravelledBy(m_to[k].y - m_from[k].y, f, m_travelFrames) + m_from[k].y;
            }
            return true;
        }
        m_phase = 4;
        m_frame = 0;
        for (int k = 0; k < m_count; ++k) {
            m_pods[k].x = m_to[k].x;
            m_pods[k].y = m_to[k].y;
        }
        return true;
    case 4:
        if (f < turn) {
            for (int k = 0; k < m_count; ++k) {
                m_pods[k].angle =
                    WrapAngle(m_from[k].angle + TurnedBy(m_to[k].angle - m_from[k].angle, f, turn));
            }
            return true;
        }
        NextPhase();
        for (int k = 0; k < m_count; ++k) {
            m_pods[k].angle = Home(k);
        }
        return true;
    case 5:
        if (At(Param(P_POD_WAIT))) {
            NextPhase();
        }
        return true;
    case 6:
        if (At(Param(P_POD_WAIT_BEAM))) {
            NextPhase();
            PlaySound(SE_BEAMS);
        }
        return true;
    case 7: {
        const int32_t widen = Param(P_BEAM_WIDEN);
        m_beamWidth = static_cast<int32_t>(static_cast<int64_t>(Param(P_BEAM_WIDTH)) * f / widen);
        if (f == widen) {
            NextPhase();
            m_beamWidth = Param(P_BEAM_WIDTH) - 1;
        }
        return true;
    }
    case 8:
        if (At(Param(P_BEAM_HOLD))) {
            NextPhase();
        }
        return true;
    case 9:
        if (f != Param(P_POD_ORBIT)) {
            m_orbitAngle = WrapAngle(m_orbitAngle + Param(P_POD_ORBIT_TURN));
            const int32_t radius = Param(P_POD_RADIUS);
            for (int k = 0; k < m_count; ++k) {
                const int b =
                    WrapAngle(static_cast<int32_t>(int64_t{k} * 4096 / m_count) + 1024 + m_orbitAngle);
                const POINT at = Along(b, radius);
                m_pods[k] = {m_targetX + at.x, m_targetY + at.y, WrapAngle(b + 2048)};
            }
            return true;
        }
        NextPhase();
        return true;
    case 10: {
        const int32_t narrow = Param(P_BEAM_NARROW);
        m_beamWidth =
            static_cast<int32_t>(static_cast<int64_t>(narrow - f - 1) * Param(P_BEAM_WIDTH) / narrow);
        if (f == narrow) {
            NextPhase();
            m_beamWidth = 0;
            for (int k = 0; k < m_count; ++k) {
                m_from[k].angle = m_pods[k].angle;
            }
        }
        return true;
    }
    case 11:
        if (f < turn) {
            for (int k = 0; k < m_count; ++k) {
                m_pods[k].angle = WrapAngle(TurnedBy(2048, f, turn) + m_from[k].angle);
            }
            return true;
        }
        NextPhase();
        for (int k = 0; k < m_count; ++k) {
            const int a = WrapAngle(m_from[k].angle + 2048);
            const int32_t speed = Param(P_POD_LEAVE_SPEED);
            m_pods[k].angle = a;
            m_from[k].x = static_cast<int32_t>((static_cast<int64_t>(speed) * CosFx(a)) >> 16);
            m_from[k].y = static_cast<int32_t>((static_cast<int64_t>(speed) * SinFx(a)) >> 16);
        }
        return true;
    default: {
        bool onScreen = false;
        for (int k = 0; k < m_count; ++k) {
            m_pods[k].x += m_from[k].x;
            m_pods[k].y += m_from[k].y;
            onScreen = onScreen || (m_pods[k].x >= -(16 << 16) && m_pods[k].x <= (655 << 16) &&
                                    m_pods[k].y >= -(16 << 16) && m_pods[k].y <= (495 << 16));
        }
        if (!onScreen) {
            return EndWithTimer();
        }
        return true;
    }
    }
}

void CAttack32::Hits() {
    if (m_phase < 1) {
        return;
    }
    const int32_t start = Param(P_BEAM_START);
    if (vlt::mEraseState == 0) {
        for (int k = 0; k < m_count && mPodSet; ++k) {
            vlt::mMarkerHit |= mPodSet->HitMarkerCutting(m_pods[k].x, m_pods[k].y, 0x10000);
        }
        if (!Beaming() || !mBeamSrcSet) {
            return;
        }
        for (int k = 0; k < m_count; ++k) {
            const POINT s = Along(m_pods[k].angle, start);
            const POINT step = Along(m_pods[k].angle, Param(P_BEAM_HIT_STEP));
            int32_t x = m_pods[k].x + s.x, y = m_pods[k].y + s.y;
            for (int n = 0, points = WalkLimit(step); n < points && InBeamBox(x, y); ++n) {
                vlt::mMarkerHit |= mBeamSrcSet->HitMarker(x, y, 0x10000);
                x += step.x;
                y += step.y;
            }
        }
        return;
    }
    // Erased beams shed lines of chips every fifth frame, from a jittered start.
    if (!Beaming() || m_frame % 5 != 0) {
        return;
    }
    for (int k = 0; k < m_count; ++k) {
        const int a = m_pods[k].angle;
        const auto jx = static_cast<int32_t>(Random1(16));
        int32_t x = m_pods[k].x + CosFx(a) * (jx + start);
        const auto jy = static_cast<int32_t>(Random1(16));
        int32_t y = m_pods[k].y + SinFx(a) * (jy + start);
        const POINT step = Along(a, Param(P_BEAM_CHIP_STEP));
        for (int n = 0, points = WalkLimit(step); n < points && InBeamBox(x, y); ++n) {
            AddBeamChip(x, y);
            x += step.x;
            y += step.y;
        }
    }
}

void CAttack32::Draw() {
    if (m_phase < 1) {
        return;
    }
    if (mPodSet) {
        for (int k = 0; k < m_count; ++k) {
            mPodSet->Draw(AngleToDirection(m_pods[k].angle, 5), m_pods[k].x, m_pods[k].y);
            mPodSet->DrawHitRect(m_pods[k].x, m_pods[k].y, 0x10000);
        }
    }
    if (!mBeamSrcSet || !mBeamSet) {
        return;
    }
    const int32_t start = Param(P_BEAM_START);
    if (m_phase >= 6 && m_phase <= 10) {
        for (int k = 0; k < m_count; ++k) {
            const int a = m_pods[k].angle;
            mBeamSrcSet->RotateCell(std::clamp(m_beamWidth >> 16, 0, 14), *mBeamSet, 0, WrapAngle(a + 1024));
            const POINT s = Along(a, start);
            const POINT step = Along(a, Param(P_BEAM_DRAW_STEP));
            int32_t x = m_pods[k].x + s.x, y = m_pods[k].y + s.y;
            bool entered = false;
            for (int n = 0, points = WalkLimit(step); n < points; ++n) {
                const bool inside = InBeamBox(x, y);
                if (entered && !inside) {
                    break;
                }
                entered = entered || inside;
                mBeamSet->Draw(0, x, y);
                if (!entered && WalksAway(x, y, step)) {
                    break; // a beam that never meets the box
                }
                x += step.x;
                y += step.y;
            }
        }
    }
    // The hit points show while the beams fire, whether bullets are being erased or not.
    if (Beaming() && CFG_HIT_DISP.Get(vlt::mSystemData.mSettings)) {
        for (int k = 0; k < m_count; ++k) {
            const POINT s = Along(m_pods[k].angle, start);
            const POINT step = Along(m_pods[k].angle, Param(P_BEAM_HIT_STEP));
            int32_t x = m_pods[k].x + s.x, y = m_pods[k].y + s.y;
            for (int n = 0, points = WalkLimit(step); n < points && InBeamBox(x, y); ++n) {
                mBeamSrcSet->DrawHitRect(x, y, 0x10000);
                x += step.x;
                y += step.y;
            }
        }
    }
}

// ---- Bit 0x40 ------------------------------------------------------------------------------------------

CAttack64::CAttack64(CBossFrame& boss, const AttackRow& row, int32_t count)
    : CPhasedAttack(boss, row),
      m_count(static_cast<int32_t>(gSerpentBound.Hold(std::max(count, 1), MAX_SERPENTS))) {
    m_trails.assign(static_cast<size_t>(m_count) * TRAIL_POINTS, TrailPoint{});
    m_ghosts.assign(static_cast<size_t>(m_count), TrailPoint{});
    m_shotAngle.assign(static_cast<size_t>(m_count), 0);
    for (int k = 0; k < m_count; ++k) {
        const auto spaced = static_cast<int32_t>(int64_t{k} * 4096 / m_count);
        Point(k, 0) = {m_x, m_y, WrapAngle(spaced + 1024)};
        m_ghosts[static_cast<size_t>(k)] = {
            m_x, m_y, WrapAngle(spaced + static_cast<int32_t>(2048 / int64_t{m_count}) + 1024)};
    }
    // The squared distance to the farthest screen corner.
    const int64_t x = m_x >> 16, y = m_y >> 16;
    m_reach = std::max({x * x + y * y, (640 - x) * (640 - x) + y * y,
                        (640 - x) * (640 - x) + (480 - y) * (480 - y), x * x + (480 - y) * (480 - y)});
}

bool CAttack64::Swim(int32_t turn, bool moveGhosts) {
    if (m_head + 1 >= TRAIL_POINTS) {
        return false; // the trails are full: the serpents hold still
    }
    const int32_t speed = Param(P_SERPENT_SPEED);
    auto step = [speed, turn](const TrailPoint& p) {
        return TrailPoint{p.x + static_cast<int32_t>((static_cast<int64_t>(speed) * CosFx(p.angle)) >> 16),
                          p.y + static_cast<int32_t>((static_cast<int64_t>(speed) * SinFx(p.angle)) >> 16),
                          WrapAngle(p.angle + turn)};
    };
    for (int k = 0; k < m_count; ++k) {
        Point(k, m_head + 1) = step(Point(k, m_head));
        if (moveGhosts) {
            m_ghosts[static_cast<size_t>(k)] = step(m_ghosts[static_cast<size_t>(k)]);
        }
    }
    ++m_head;
    return true;
}

bool CAttack64::Release() {
    m_fireAcc = Gather(m_fireAcc, Param(P_A64_RELEASE_RATE));
    if (m_fireAcc < 0x10000) {
        return true;
    }
    m_fireAcc -= 0x10000;
    // In 64 bits: a segment distance of any size past the heads ends the release.
    const int64_t first = Param(P_SEGMENT_FIRST);
    const int64_t gap = Param(P_SEGMENT_GAP);
    const int64_t j = m_fired + gap;
    if (j >= m_head) {
        return EndWithTimer();
    }
    m_fired = static_cast<int32_t>(j);
    // The oldest segment still drawn: the smallest t = first + m gap with m_head - t < j.
    int64_t t = first;
    if (m_head - t >= j) {
        t += ((m_head - j - first) / gap + 1) * gap;
    }
    if (t >= m_head) {
        return true;
    }
    for (int k = 0; k < m_count; ++k) {
        const TrailPoint& q = Point(k, static_cast<int>(m_head - t));
        int32_t& angle = m_shotAngle[static_cast<size_t>(k)];
        AddShot(std::make_unique<CAttack64Shot>(q.x, q.y, angle));
        AddShot(std::make_unique<CAttack64Shot>(q.x, q.y, WrapAngle(angle + 2048)));
        angle = WrapAngle(angle - Param(P_SERPENT_SHOT_TURN));
    }
    return true;
}

bool CAttack64::Phase() {
    const int32_t curve = Param(P_SERPENT_CURVE);
    switch (m_phase) {
    case 0:
        if (At(Param(P_A64_WAIT))) {
            NextPhase();
        }
        break;
    case 1:
        ++m_length;
        Swim(curve, true);
        if (At(Param(P_SERPENT_SWIM))) {
            PlaySound(SE_SERPENT_TURN);
            NextPhase();
        }
        break;
    case 2:
        if (At(Param(P_SERPENT_PAUSE))) {
            PlaySound(SE_SERPENT_BACK);
            NextPhase();
        }
        break;
    case 3: {
        ++m_length;
        const bool moved = Swim(curve, true);
        if (m_wait == -1) {
            const TrailPoint& head = Point(0, m_head);
            const int64_t dx = (head.x - m_x) >> 16;
            const int64_t dy = (head.y - m_y) >> 16;
            // Out of reach, or out of trail to swim on.
            if (dx * dx + dy * dy >= m_reach || !moved) {
                m_wait = 0;
            }
        } else if (++m_wait == Param(P_SERPENT_OUT)) {
            NextPhase();
            for (int k = 0; k < m_count; ++k) {
                const TrailPoint& g = m_ghosts[static_cast<size_t>(k)];
                Point(k, m_head) = {g.x, g.y, WrapAngle(g.angle + 2048)};
            }
        }
        break;
    }
    case 4:
        --m_length;
        Swim(-curve, false);
        if (m_length > 0) {
            break;
        }
        NextPhase();
        m_fired = Param(P_SEGMENT_FIRST);
        for (int k = 0; k < m_count; ++k) {
            m_shotAngle[static_cast<size_t>(k)] = WrapAngle(Point(k, 0).angle);
        }
        [[fallthrough]];
    case 5:
        if (!At(Param(P_A64_RELEASE_WAIT))) {
            return true;
        }
        NextPhase();
        m_fireAcc = 0;
        [[fallthrough]];
    default:
        return Release();
    }
    // The heads hurt from the first swim to the return.
    if (m_phase >= 1 && m_phase <= 4 && mSerpentHeadSet) {
        for (int k = 0; k < m_count; ++k) {
            const TrailPoint& head = Point(k, m_head);
            vlt::mMarkerHit |= mSerpentHeadSet->HitMarker(head.x, head.y, 0x10000);
        }
    }
    return true;
}

void CAttack64::Draw() {
    if (m_phase < 1) {
        return;
    }
    const int64_t first = Param(P_SEGMENT_FIRST);
    const int64_t gap = std::max(Param(P_SEGMENT_GAP), 1);
    for (int k = 0; k < m_count; ++k) {
        if (mSerpentBodySet) {
            for (int64_t t = first; m_head - t > m_fired; t += gap) {
                const TrailPoint& p = Point(k, static_cast<int>(m_head - t));
                mSerpentBodySet->Draw(AngleToDirection(p.angle, 5), p.x, p.y);
            }
        }
        if (m_phase <= 4 && mSerpentHeadSet) {
            const TrailPoint& head = Point(k, m_head);
            mSerpentHeadSet->Draw(AngleToDirection(head.angle, 5), head.x, head.y);
            mSerpentHeadSet->DrawHitRect(head.x, head.y, 0x10000);
        }
    }
}

CAttack64Shot::CAttack64Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A64_SHOT_SPEED), mShot64Set.get(), MOVE_FIRST_STYLE) {}

bool CAttack64Shot::Update() {
    if (!CShotBase::Update()) {
        return false;
    }
    m_anim = StepLoop(m_anim, Param(P_A64_SHOT_ANIM), 18 << 16);
    return true;
}

void CAttack64Shot::Draw() {
    if (!m_set) {
        return;
    }
    m_set->Draw(m_anim >> 16, m_x, m_y);
    m_set->DrawHitRect(m_x, m_y, 0x10000);
}

} // namespace vt100
