// vt100's drop pool: one pass over the drops per frame moves, bursts, merges and hit-tests them, with a grid
// of 64-pixel cells so that a drop meets only the drops already processed near it.
#include <algorithm>
#include <cstdint>

#include "bosses/boss_state.h"
#include "bosses/vt100_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt100 {

namespace {

constexpr int32_t kFieldRight = 639 << 16;
constexpr int32_t kFieldBottom = 479 << 16;

bool OutsideField(int32_t x, int32_t y) {
    return x < 0 || x > kFieldRight || y < 0 || y > kFieldBottom;
}

// The neighbour offsets in the order they are searched: the cell, left, right, above, below, then the
// corners upper left, upper right, lower left, lower right.
constexpr int kNeighbours[9] = {0, -1, 1, -12, 12, -13, -11, 11, 13};

// The sign bit: 0 counts as positive.
bool IsNegative(int32_t v) {
    return v < 0;
}

// The chain of a cell a drop of size lies in: the biggest, the smallest, the rest.
constexpr int CHAIN_BIGGEST = 0;
constexpr int CHAIN_SMALLEST = 1;
constexpr int CHAIN_REST = 2;
int ChainOf(int32_t size) {
    return size == CAttack2Pool::DROP_SIZES - 1 ? CHAIN_BIGGEST : size == 0 ? CHAIN_SMALLEST : CHAIN_REST;
}

} // namespace

CAttack2Pool::CAttack2Pool(int32_t x, int32_t y) : m_x(x), m_y(y) {
    mPool = this;
}

CAttack2Pool::~CAttack2Pool() {
    if (mPool == this) {
        mPool = nullptr;
    }
}

void CAttack2Pool::Rearm(int32_t x, int32_t y) {
    mPool = nullptr;
    m_x = x;
    m_y = y;
    m_active = 1;
    m_frame = 0;
}

int32_t CAttack2Pool::Radius(int32_t size) {
    static constexpr int32_t kRadius[DROP_SIZES] = {3, 4, 5, 6, 6, 7, 7, 8, 8, 9, 9};
    return kRadius[std::clamp(size, 0, DROP_SIZES - 1)];
}

bool CAttack2Pool::AddDrop(int32_t x, int32_t y, int32_t angle, int32_t size) {
    if (!gDropBound.Admit(m_count, MAX_DROPS)) {
        return false;
    }
    const int32_t speed = Param(P_POOL_SPEED);
    Drop& d = m_drops[m_count++];
    d.x = x;
    d.y = y;
    d.vx = static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16);
    d.vy = static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16);
    d.angle = angle;
    d.size = std::clamp(size, 0, DROP_SIZES - 1);
    d.age = 0;
    d.next = 0;
    return true;
}

int CAttack2Pool::CellOf(int32_t x, int32_t y) {
    if (OutsideField(x, y)) {
        return -1;
    }
    return ((x + (64 << 16)) >> 22) + ((y + (64 << 16)) >> 22) * GRID_COLUMNS;
}

void CAttack2Pool::Remove(int i, int current, Heads& heads) {
    const int last = --m_count;
    if (i == last) {
        return;
    }
    m_drops[i] = m_drops[last];
    if (last >= current) {
        return;
    }
    // The moved drop was already linked into the grid (only when the pool is full): its links follow it.
    for (auto& cell : heads) {
        for (int32_t& head : cell) {
            if (head == last) {
                head = i;
            }
        }
    }
    for (int n = 0; n < m_count; ++n) {
        if (m_drops[n].next == last) {
            m_drops[n].next = i;
        }
    }
}

void CAttack2Pool::AimedFan(int32_t x, int32_t y, int count, int32_t spread) {
    const int a = MarkerAngleFrom(x, y) - 512;
    for (int k = 0; k < count; ++k) {
        if (AddDrop(x, y, WrapAngle(k * 1024 / spread + a), 0)) {
            m_drops[m_count - 1].age = -Param(P_POOL_FAN_AGE);
        }
    }
}

bool CAttack2Pool::Update() {
    Heads heads;
    std::fill(&heads[0][0], &heads[0][0] + GRID_CELLS * CHAINS, -1);
    m_linked = 0;
    // The pool emits while the boss attacks; a boss that is gone does not.
    if (!mBossState || (*mBossState & BS_ATTACKING) == 0) {
        m_active = 0;
    }
    if (Remainder(m_frame, Param(P_POOL_PERIOD)) == 0 && m_active == 1) {
        const int a = MarkerAngleFrom(m_x, m_y);
        const auto spread = static_cast<int32_t>(Random1(2048));
        if (AddDrop(m_x, m_y, WrapAngle(spread - 1024 + a), DROP_SIZES - 1)) {
            m_drops[m_count - 1].age = -Param(P_POOL_EMIT_AGE);
        }
    }
    if (m_active == 0 && m_count == 0) {
        // The register is emptied even when it names a newer pool, which the next attack then replaces.
        mPool = nullptr;
        return false;
    }
    int i = 0;
    while (i < m_count) {
        if (Process(i, heads) == KEPT) {
            ++i;
        }
    }
    ++m_frame;
    return true;
}

CAttack2Pool::Outcome CAttack2Pool::Process(int i, Heads& heads) {
    Drop& d = m_drops[i];
    // The age stops at its greatest value: it is only compared, and a drop held still may live for ever.
    CountHeld(d.age);
    if (d.age == 1) {
        return KEPT; // a drop pauses for a frame as its age passes 1
    }
    if (vlt::mEraseState != 0) {
        SpawnShotChip(d.x, d.y, d.angle, Param(P_POOL_SPEED), false);
        Remove(i, i, heads); // gone as if culled
        return REMOVED;
    }
    d.x += d.vx;
    d.y += d.vy;
    if (d.x < -(32 << 16) || d.x > (671 << 16) || d.y < -(32 << 16) || d.y > (511 << 16)) {
        Remove(i, i, heads);
        return REMOVED;
    }
    // Bursts: the new drops are appended first, then the burst drop goes.
    const int32_t x = d.x, y = d.y, size = d.size;
    if (size == DROP_SIZES - 1) {
        if (d.age == Param(P_POOL_RING_AGE)) {
            for (int k = 0; k < 10; ++k) {
                AddDrop(x, y, k * 4096 / 10, 0);
            }
            Remove(i, i, heads);
            return REMOVED;
        }
        if (OutsideField(x, y)) {
            AimedFan(x, y, 10, 9);
            Remove(i, i, heads);
            return REMOVED;
        }
    } else if (size > Param(P_POOL_EDGE_SIZE) && m_frame < Param(P_POOL_EDGE_FRAMES) && OutsideField(x, y)) {
        AimedFan(x, y, size + 1, size);
        Remove(i, i, heads);
        return REMOVED;
    }
    const int c = CellOf(x, y);
    if (c >= 0) {
        if (Meet(i, c, heads)) {
            return REMOVED;
        }
        d.linked = m_linked++;
        Link(i, c, heads);
    }
    if (const SpriteSet* set = mDropSets[size].get()) {
        vlt::mMarkerHit |= set->HitMarker(x, y, 0x10000);
    }
    return KEPT;
}

void CAttack2Pool::Link(int i, int c, Heads& heads) {
    Drop& d = m_drops[i];
    int32_t* link = &heads[c][ChainOf(d.size)];
    while (*link >= 0 && m_drops[*link].linked > d.linked) {
        link = &m_drops[*link].next;
    }
    d.next = *link;
    *link = i;
}

bool CAttack2Pool::Meet(int i, int c, Heads& heads) {
    Drop& d = m_drops[i];
    const int32_t mergeAge = Param(P_POOL_MERGE_AGE);
    // The chain whose drops drop i cannot meet, whatever their places: two of the biggest size never meet,
    // nor two of the smallest while drop i is too young to merge (-1: none).
    const int apart = d.size == DROP_SIZES - 1          ? CHAIN_BIGGEST
                      : d.size == 0 && d.age < mergeAge ? CHAIN_SMALLEST
                                                        : -1;
    for (int offset : kNeighbours) {
        const int cell = c + offset;
        // Where each chain's link to its next drop lives: the cell's head, or the next of the drop before.
        int32_t* links[CHAINS];
        for (int k = 0; k < CHAINS; ++k) {
            links[k] = k == apart ? nullptr : &heads[cell][k];
        }
        for (;;) {
            // The chains' next drops, newest first.
            int chain = -1;
            for (int k = 0; k < CHAINS; ++k) {
                if (links[k] && *links[k] >= 0 &&
                    (chain < 0 || m_drops[*links[k]].linked > m_drops[*links[chain]].linked)) {
                    chain = k;
                }
            }
            if (chain < 0) {
                break;
            }
            int32_t* link = links[chain];
            const int j = *link;
            Drop& o = m_drops[j];
            int32_t reach = (Radius(o.size) + Radius(d.size)) << 16;
            const int32_t dx = o.x - d.x;
            const int32_t dy = o.y - d.y;
            if (o.size == 0 && d.size == 0 && d.age < mergeAge) {
                reach = 0;
            }
            const bool behind = IsNegative(dx) != IsNegative(d.vx) && IsNegative(dy) != IsNegative(d.vy);
            if (behind || d.size != 0) {
                if (o.size == DROP_SIZES - 1 && d.size == DROP_SIZES - 1) {
                    reach = 0;
                }
            } else if (o.size == 0) {
                reach /= 2;
            }
            if (std::abs(dx) >= reach || std::abs(dy) >= reach) {
                links[chain] = &o.next;
                continue;
            }
            const int32_t wi = d.size + 1;
            const int32_t wj = o.size + 1;
            const int32_t total = wi + wj;
            if (total >= DROP_SIZES) {
                // Too big to hold together: total drops of the smallest size where drop i stands.
                const int32_t x = d.x, y = d.y;
                for (int k = 0; k < total; ++k) {
                    AddDrop(x, y, k * 4096 / total, 0);
                }
                Remove(i, i, heads);
                *link = m_drops[j].next;
                Remove(j, i, heads);
                return true;
            }
            // Drop j becomes the merged drop, flying along the size-weighted sum of both steps.
            const int32_t mx = d.vx * wi + o.vx * wj;
            const int32_t my = o.vy * wj + d.vy * wi;
            const int32_t speed = Param(P_POOL_SPEED);
            o.angle = AngleOf(mx, my);
            o.vx = static_cast<int32_t>((static_cast<int64_t>(CosFx(o.angle)) * speed) >> 16);
            o.vy = static_cast<int32_t>((static_cast<int64_t>(SinFx(o.angle)) * speed) >> 16);
            o.x = static_cast<int32_t>((static_cast<int64_t>(o.x) * wj + static_cast<int64_t>(d.x) * wi) /
                                       total);
            o.y = static_cast<int32_t>((static_cast<int64_t>(o.y) * wj + static_cast<int64_t>(d.y) * wi) /
                                       total);
            const int32_t was = o.size;
            o.size = total - 1;
            if (ChainOf(o.size) != ChainOf(was)) {
                // Grown out of the smallest: it keeps its place in the order in its new chain.
                *link = o.next;
                Link(j, cell, heads);
            }
            Remove(i, i, heads);
            return true;
        }
    }
    return false;
}

void CAttack2Pool::Draw() {
    for (int i = 0; i < m_count; ++i) {
        const Drop& d = m_drops[i];
        if (const SpriteSet* set = mDropSets[d.size].get()) {
            set->Draw(0, d.x, d.y);
            set->DrawHitRect(d.x, d.y, 0x10000);
        }
    }
}

} // namespace vt100
