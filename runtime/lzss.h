// The LZSS codec of the archives and the replay files.
//
// Stream format: groups of one flag byte and up to eight items, flags used from the least significant bit.
// Flag 1: a literal byte. Flag 0: a reference of two bytes b0, b1: ring position b0 | (b1 & 0xF0) << 4,
// length (b1 & 0x0F) + 3. The 4096-byte ring starts as zeros with the write position at 4078; every byte
// produced is also written to the ring, so a reference may overlap the bytes it produces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class Lzss {
public:
    static constexpr int RING_SIZE = 4096;
    static constexpr int MAX_MATCH = 18; // longest reference
    static constexpr int THRESHOLD = 2;  // matches this long or shorter go out as literals
    static constexpr int START_POSITION = RING_SIZE - MAX_MATCH; // 4078
    static constexpr int NO_NODE = RING_SIZE;

    // Unpacks a whole stream: 0 when the input is used up, -1 when the output would exceed dstSize (the bytes
    // up to that point are written). `produced` (when given) receives the number of bytes written either way.
    int Decode(uint8_t* dst, size_t dstSize, const uint8_t* src, size_t srcSize, size_t* produced = nullptr);
    // Packs srcSize bytes into dst: the number of bytes written, 0 for empty input, -1 when the output does
    // not fit in dstLimit.
    int Encode(uint8_t* dst, size_t dstLimit, const uint8_t* src, size_t srcSize);

    // The encoder's search trees: InsertNode(r) adds the string at ring position r and leaves the longest
    // match in the match position and length; DeleteNode(p) takes p out of its tree.
    void InsertNode(int r);
    void DeleteNode(int p);

    // The stream reader shared by every unpacker. ring holds RING_SIZE bytes; it is reset here. emit(byte)
    // receives every byte produced and returns false to stop. True when emit stopped the stream, false when
    // the input ran out (at a group, an item or inside a reference).
    template <typename Emit>
    static bool Unpack(uint8_t* ring, const uint8_t* src, size_t srcSize, Emit&& emit);

private:
    // The ring plus a mirror of its first MAX_MATCH - 1 positions, so an 18-byte string compares unwrapped.
    uint8_t m_ring[RING_SIZE + MAX_MATCH - 1];
    int32_t m_parent[RING_SIZE + 1];
    int32_t m_left[RING_SIZE + 1];
    int32_t m_right[RING_SIZE + 257]; // RING_SIZE + 1 .. RING_SIZE + 256: the roots, one per first byte
    int m_matchPosition = 0;
    int m_matchLength = 0;
};

template <typename Emit> bool Lzss::Unpack(uint8_t* ring, const uint8_t* src, size_t srcSize, Emit&& emit) {
    // The format fixes zeros at 0 .. 4077; the positions after them are cleared too, so a stream that
    // refers to them before writing them reads zeros rather than an old stream's bytes.
    std::memset(ring, 0, RING_SIZE);
    unsigned r = START_POSITION;
    unsigned flags = 0;
    size_t in = 0;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100u) == 0) {
            if (in >= srcSize) {
                return false;
            }
            flags = src[in++] | 0xFF00u;
        }
        if (flags & 1u) {
            if (in >= srcSize) {
                return false;
            }
            uint8_t c = src[in++];
            if (!emit(c)) {
                return true;
            }
            ring[r] = c;
            r = (r + 1) & (RING_SIZE - 1);
        } else {
            if (srcSize - in < 2) {
                return false;
            }
            unsigned position = src[in] | ((src[in + 1] & 0xF0u) << 4);
            unsigned length = (src[in + 1] & 0x0Fu) + THRESHOLD + 1;
            in += 2;
            for (unsigned k = 0; k < length; ++k) {
                uint8_t c = ring[(position + k) & (RING_SIZE - 1)];
                if (!emit(c)) {
                    return true;
                }
                ring[r] = c;
                r = (r + 1) & (RING_SIZE - 1);
            }
        }
    }
}
