/*
 * Packs and unpacks LZSS streams over a ring of 4096 bytes. Decoding hands the shared reader a
 * callback that stores bytes up to the output size. Encoding keeps each ring position's 18-byte
 * string in a binary search tree chosen by its first byte; inserting the string at the current
 * position also finds its longest earlier match, which the main loop then writes as a literal or a
 * reference. Both directions reset and use the same ring, so one object does one job at a time.
 */
#include "runtime/lzss.h"

#include <algorithm>
#include <climits>

namespace {

// Collects one group (flag byte and up to eight items) and writes it out within the limit.
class GroupWriter {
public:
    // The limit is capped at INT_MAX because the count written is returned as an int.
    GroupWriter(uint8_t* dst, size_t limit) : m_dst(dst), m_limit(std::min<size_t>(limit, INT_MAX)) {}

    void Literal(uint8_t c) {
        m_group[0] |= m_mask;
        m_group[m_used++] = c;
        Next();
    }
    void Reference(uint8_t b0, uint8_t b1) {
        m_group[m_used++] = b0;
        m_group[m_used++] = b1;
        Next();
    }
    // Writes a group holding at least one item; false when it does not fit.
    bool Flush() {
        if (m_used > 1) {
            if (m_limit - m_written < m_used) {
                return false;
            }
            std::memcpy(m_dst + m_written, m_group, m_used);
            m_written += m_used;
        }
        m_group[0] = 0;
        m_used = 1;
        m_mask = 1;
        return true;
    }
    bool Overflowed() const { return m_overflow; }
    int Written() const { return static_cast<int>(m_written); }

private:
    void Next() {
        m_mask = static_cast<uint8_t>(m_mask << 1);
        // After the eighth item the mask shifts out of its byte to 0, which marks the group as
        // full.
        if (m_mask == 0 && !Flush()) {
            m_overflow = true;
        }
    }

    uint8_t* m_dst;
    size_t m_limit;
    size_t m_written = 0;
    // One flag byte plus eight references of two bytes each.
    uint8_t m_group[17] = {};
    size_t m_used = 1;
    uint8_t m_mask = 1;
    bool m_overflow = false;
};

} // namespace

int Lzss::Decode(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize, size_t* produced) {
    size_t n = 0;
    bool stopped = Unpack(m_ring, src, srcSize, [&](uint8_t c) {
        if (n == dstSize) {
            return false;
        }
        dst[n++] = c;
        return true;
    });
    if (produced) {
        *produced = n;
    }
    return stopped ? -1 : 0;
}

int Lzss::Encode(uint8_t* dst, size_t dstLimit, const uint8_t* src, size_t srcSize) {
    constexpr int N = RING_SIZE;
    constexpr int F = MAX_MATCH;
    // Only the right links of the roots are cleared: a search starts with cmp = 1, so a root never
    // gets a left child.
    for (int i = N + 1; i <= N + 256; ++i) {
        m_right[i] = NO_NODE;
    }
    for (int i = 0; i < N; ++i) {
        m_parent[i] = NO_NODE;
    }
    // Zeros at 0 .. 4077 as the decoder has them; the look-ahead and the mirror start cleared as well, so
    // the output never depends on an earlier use of this work area.
    std::memset(m_ring, 0, sizeof m_ring);
    int s = 0;
    int r = START_POSITION;
    size_t in = 0;
    int len = 0;
    while (len < F && in < srcSize) {
        m_ring[r + len++] = src[in++];
    }
    if (len == 0) {
        return 0;
    }
    // Enters the 18 strings that begin in the zeros before the text, so leading zeros can already
    // be matched. The string at r goes in last because the match it leaves is the one the loop
    // uses first.
    for (int i = 1; i <= F; ++i) {
        InsertNode(r - i);
    }
    InsertNode(r);

    GroupWriter out(dst, dstLimit);
    while (len > 0) {
        // Near the end of the input a match can run into old ring bytes past the look-ahead; only
        // len bytes are real.
        m_matchLength = std::min(m_matchLength, len);
        if (m_matchLength <= THRESHOLD) {
            m_matchLength = 1;
            out.Literal(m_ring[r]);
        } else {
            // Position 0xFEE with length 5 becomes the bytes 0xEE, 0xF2.
            out.Reference(
                static_cast<uint8_t>(m_matchPosition & 0xFF),
                static_cast<uint8_t>(((m_matchPosition >> 4) & 0xF0) | (m_matchLength - (THRESHOLD + 1))));
        }
        if (out.Overflowed()) {
            return -1;
        }
        // Saved because each InsertNode below overwrites the match length.
        int last = m_matchLength;
        int i = 0;
        for (; i < last && in < srcSize; ++i) {
            uint8_t c = src[in++];
            // The string at s must leave its tree before its first byte changes, or the tree's
            // order would no longer fit its contents.
            DeleteNode(s);
            m_ring[s] = c;
            if (s < F - 1) {
                m_ring[s + N] = c;
            }
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            InsertNode(r);
        }
        // With the input used up, the look-ahead shrinks by one per step until len reaches 0 and
        // ends the outer loop.
        for (; i < last; ++i) {
            DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) {
                InsertNode(r);
            }
        }
    }
    if (!out.Flush()) {
        return -1;
    }
    return out.Written();
}

void Lzss::InsertNode(int r) {
    const uint8_t* key = &m_ring[r];
    int p = RING_SIZE + 1 + key[0];
    int cmp = 1;
    m_right[r] = m_left[r] = NO_NODE;
    m_matchLength = 0;
    for (;;) {
        if (cmp >= 0) {
            if (m_right[p] == NO_NODE) {
                m_right[p] = r;
                m_parent[r] = p;
                return;
            }
            p = m_right[p];
        } else {
            if (m_left[p] == NO_NODE) {
                m_left[p] = r;
                m_parent[r] = p;
                return;
            }
            p = m_left[p];
        }
        // Comparing starts at 1 because all strings in this tree share their first byte.
        int i = 1;
        for (; i < MAX_MATCH; ++i) {
            cmp = key[i] - m_ring[p + i];
            if (cmp != 0) {
                break;
            }
        }
        if (i > m_matchLength) {
            m_matchPosition = p;
            m_matchLength = i;
            if (i >= MAX_MATCH) {
                break;
            }
        }
    }
    // A full match: r takes p's place, so later searches find the most recent occurrence.
    m_parent[r] = m_parent[p];
    m_left[r] = m_left[p];
    m_right[r] = m_right[p];
    // A missing child is NO_NODE, whose spare slot in m_parent takes the write harmlessly.
    m_parent[m_left[p]] = r;
    m_parent[m_right[p]] = r;
    if (m_right[m_parent[p]] == p) {
        m_right[m_parent[p]] = r;
    } else {
        m_left[m_parent[p]] = r;
    }
    m_parent[p] = NO_NODE;
}

void Lzss::DeleteNode(int p) {
    if (m_parent[p] == NO_NODE) {
        return;
    }
    int q;
    if (m_right[p] == NO_NODE) {
        q = m_left[p];
    } else if (m_left[p] == NO_NODE) {
        q = m_right[p];
    } else {
        // With two children, p is replaced by its in-order predecessor, the rightmost node of its
        // left subtree, which keeps the order intact.
        q = m_left[p];
        if (m_right[q] != NO_NODE) {
            do {
                q = m_right[q];
            } while (m_right[q] != NO_NODE);
            m_right[m_parent[q]] = m_left[q];
            m_parent[m_left[q]] = m_parent[q];
            m_left[q] = m_left[p];
            m_parent[m_left[p]] = q;
        }
        m_right[q] = m_right[p];
        m_parent[m_right[p]] = q;
    }
    m_parent[q] = m_parent[p];
    // The right link is tested first: a parent that is a root has no slot in m_left.
    if (m_right[m_parent[p]] == p) {
        m_right[m_parent[p]] = q;
    } else {
        m_left[m_parent[p]] = q;
    }
    m_parent[p] = NO_NODE;
}
