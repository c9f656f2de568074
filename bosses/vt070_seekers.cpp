// The seeker bombardment: the attack sends seekers, each seeker calls a bomb where it caught the marker,
// the bomb falls in from the depth of the picture shedding images, and its blast hurts for a few frames.
#include <algorithm>
#include <memory>

#include "bosses/vt070_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt070 {

namespace {

constexpr double kDepth = 16000.0;
constexpr int kBombLayer = SHOT_LAYER;

// 16.16 from pixels, truncated toward zero.
int32_t ToFixed(double pixels) {
    return static_cast<int32_t>(pixels * 65536.0);
}

bool Between(int32_t v, int32_t a, int32_t b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// The size of a point at depth z seen from the viewer: about 1.89 at depth 0, 0.016 at 16,000.
double DepthScale(double t) {
    return 4.0 - t * 0.000234375;
}

// Quadrant start points of a bomb's track: r = Random1(3), then one more draw.
void TrackStart(bool left, bool upper, float* x, float* y) {
    const uint32_t r = Random1(3);
    if (upper) {
        if (r <= 1) {
            *x = static_cast<float>(Random1(640));
            *y = 520.0f;
        } else {
            *x = left ? 640.0f : 0.0f;
            *y = static_cast<float>(Random1(320) + 200);
        }
        return;
    }
    if (r == 0) {
        *x = static_cast<float>(left ? Random1(200) + 440 : Random1(200));
        *y = 520.0f;
    } else {
        *x = left ? 640.0f : 0.0f;
        *y = static_cast<float>(left ? Random1(520) : Random1(480));
    }
}

} // namespace

int32_t BombScreenX(const BombTrack& t) {
    const double zc = std::max(static_cast<double>(t.m_z), 0.0);
    const double a = 1.5 * (static_cast<double>(t.m_x) - t.m_tx);
    return ToFixed(t.m_tx + a - a * zc * 0.0000625);
}

// ---- The attack ----------------------------------------------------------------------------------------

bool CAttack16::Phase() {
    if (At(Param(P_A16_LENGTH))) {
        return EndWithTimer();
    }
    if (m_count == Param(P_A16_SEEKER_PERIOD)) {
        AddUnitTask(std::make_unique<CAttack16Seeker>(), kBombLayer, 0);
        m_count = 0;
    }
    ++m_count;
    return true;
}

// ---- Seeker --------------------------------------------------------------------------------------------

CAttack16Seeker::CAttack16Seeker() : m_x(vlt::mBossX), m_y(vlt::mBossY) {
    m_angle = m_targetAngle = MarkerAngleFrom(m_x, m_y);
}

void CAttack16Seeker::Fly() {
    const int32_t reaim = Param(P_A16_REAIM);
    if (++m_aimCount >= reaim) {
        m_aimCount -= reaim;
        if (m_aimCount == 0) {
            m_targetAngle = MarkerAngleFrom(m_x, m_y);
        }
    }
    m_angle = TurnLimited(m_angle, m_targetAngle, Param(P_A16_SEEKER_TURN));
    const int64_t speed = Param(P_A16_SEEKER_SPEED);
    const auto vx = static_cast<int32_t>((speed * CosFx(m_angle)) >> 16);
    const auto vy = static_cast<int32_t>((speed * SinFx(m_angle)) >> 16);
    // It locks on when the marker's pixel lies on this frame's step, whether or not the sprite touched it.
    const int32_t nx = m_x + vx;
    const int32_t ny = m_y + vy;
    if (Between(vlt::mMarkerX, m_x >> 16, nx >> 16) && Between(vlt::mMarkerY, m_y >> 16, ny >> 16)) {
        m_x = vlt::mMarkerX << 16;
        m_y = vlt::mMarkerY << 16;
        m_phase = 1;
        PlayUnitSound(SE_LOCK_ON);
    } else {
        m_x = nx;
        m_y = ny;
    }
}

bool CAttack16Seeker::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    if (m_phase == 0) {
        Fly();
    } else if (m_phase == 1) {
        m_anim += Param(P_A16_LOCK_ANIM);
        if (m_anim > (SEEKER_CELLS << 16)) {
            m_anim = (SEEKER_CELLS << 16) - 1;
            PlayUnitSound(SE_BOMB_THROWN);
            AddUnitTask(std::make_unique<CAttack16Bomb>(m_x, m_y), kBombLayer, 0);
            m_phase = 2;
        }
    } else if (m_frame == Param(P_A16_SEEKER_LIFE)) {
        return false;
    }
    ++m_frame;
    return true;
}

void CAttack16Seeker::Draw() {
    // An animation value of exactly 8.0 has no cell of its own: it shows the last one.
    if (mSeekerSprites) {
        mSeekerSprites->Draw(std::min(m_anim >> 16, SEEKER_CELLS - 1), m_x, m_y);
    }
}

// ---- Bomb ----------------------------------------------------------------------------------------------

CAttack16Bomb::CAttack16Bomb(int32_t tx, int32_t ty) {
    // The side it comes from is chosen on a point jittered within the middle of the field.
    int32_t jx = tx >> 16;
    int32_t jy = ty >> 16;
    if (jx > 160 && jx < 480) {
        jx += static_cast<int32_t>(Random1(320)) - 160;
    }
    if (jy > 120 && jy < 360) {
        jy += static_cast<int32_t>(Random1(320)) - 160;
    }
    TrackStart(jx < 320, jy < 240, &m_t.m_x, &m_t.m_y);
    m_t.m_z = 0;
    m_t.m_tx = static_cast<float>(tx / 65536.0);
    m_t.m_ty = static_cast<float>(ty / 65536.0);
}

bool CAttack16Bomb::Update() {
    m_speed = static_cast<float>(std::min(static_cast<double>(m_speed) + 18.0, 150.0));
    const int32_t turn = Param(P_A16_BOMB_TURN);
    if (m_frame < turn) {
        m_t.m_z = static_cast<float>(static_cast<double>(m_t.m_z) + m_speed);
    } else if (m_frame == turn) {
        const double steps = (kDepth - m_t.m_z) / m_speed;
        m_dx = static_cast<float>((static_cast<double>(m_t.m_tx) - m_t.m_x) / steps);
        m_dy = static_cast<float>((static_cast<double>(m_t.m_ty) - m_t.m_y) / steps);
    } else {
        m_t.m_z = static_cast<float>(static_cast<double>(m_t.m_z) + m_speed);
        m_t.m_x = static_cast<float>(static_cast<double>(m_t.m_x) + m_dx);
        m_t.m_y = static_cast<float>(static_cast<double>(m_t.m_y) + m_dy);
    }
    // The landing comes before the erase test: a bomb landing as a player's bomb goes off still blasts.
    if (m_t.m_z > m_zEnd) {
        AddUnitTask(std::make_unique<CAttack16Blast>(ToFixed(m_t.m_tx), ToFixed(m_t.m_ty)), BLAST_LAYER, 0);
        return false;
    }
    const int32_t period = Param(P_A16_IMAGE_PERIOD);
    if (period != 0 && m_frame % period == 0) {
        AddUnitTask(std::make_unique<CAttack16BombImage>(m_t), kBombLayer, 1);
    }
    ++m_frame;
    const int32_t px = BombScreenX(m_t);
    const int32_t py = ToFixed(m_t.m_y);
    const int32_t scale = ToFixed(DepthScale((kDepth - m_t.m_z) * 0.5 + 1000.0 + m_t.m_z));
    if (vlt::mEraseState != 0) {
        for (int i = 0; i < 10; ++i) {
            SpawnEraseChip(px, py);
        }
        return false;
    }
    if (mBombSprites) {
        mBombSprites->DrawScaled(0, px, py, scale);
    }
    return true;
}

// ---- Bomb image ----------------------------------------------------------------------------------------

CAttack16BombImage::CAttack16BombImage(const BombTrack& track)
    : m_t(track), m_zOffset(static_cast<float>((kDepth - track.m_z) * 0.5)) {}

bool CAttack16BombImage::Update() {
    m_t.m_z = static_cast<float>(static_cast<double>(m_t.m_z) - 160.0);
    m_t.m_x = static_cast<float>((static_cast<double>(m_t.m_x) - m_t.m_tx) * 1.04 + m_t.m_tx);
    if (m_t.m_z <= -100.0f) {
        return false;
    }
    m_anim += Param(P_A16_IMAGE_ANIM);
    if (m_anim >= (BOMB_CELLS << 16)) {
        m_anim = (BOMB_CELLS << 16) - 1;
    }
    return true;
}

void CAttack16BombImage::Draw() {
    const double t = static_cast<double>(m_zOffset) + m_t.m_z;
    const double scale = t <= 0 ? 4.0 : DepthScale(t);
    if (mBombSprites) {
        mBombSprites->DrawScaled(m_anim >> 16, BombScreenX(m_t), ToFixed(m_t.m_y), ToFixed(scale));
    }
}

// ---- Blast ---------------------------------------------------------------------------------------------

CAttack16Blast::CAttack16Blast(int32_t x, int32_t y) : m_x(x), m_y(y) {
    PlayUnitSound(SE_BLAST);
}

const SpriteSet* CAttack16Blast::Frame() const {
    return mBlastSprites[std::clamp(m_anim >> 16, 0, BLAST_FRAMES - 1)].get();
}

bool CAttack16Blast::Hurts() const {
    return vlt::mEraseState == 0 && m_anim <= Param(P_A16_BLAST_HURTS);
}

bool CAttack16Blast::Update() {
    m_anim += Param(P_A16_BLAST_ANIM);
    if (m_anim >= (BLAST_FRAMES << 16)) {
        return false;
    }
    const SpriteSet* frame = Frame();
    if (!frame) {
        return true;
    }
    frame->Draw(0, m_x, m_y);
    if (Hurts()) {
        vlt::mMarkerHit |= frame->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack16Blast::Draw() {
    if (Hurts() && Frame()) {
        Frame()->DrawHitRect(m_x, m_y, 0x10000);
    }
}

} // namespace vt070
