#include "platform/keyed_copy.h"

#include <cstring>

#include "platform/types.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TR_KEYED_COPY_X86 1
#include <immintrin.h>
#endif

namespace {

// Eight pixels go at a time: a mask word that is 0xFF in exactly the bytes where the source is the key
// selects between the two words, and the result is stored whole.
inline uint64_t KeyedWord(const uint8_t* to, const uint8_t* from) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    uint64_t s, d;
    std::memcpy(&s, from, 8);
    std::memcpy(&d, to, 8);
    // The low seven bits of a byte plus one reach bit 7 only when they are all set; no carry leaves the
    // byte.
    const uint64_t key = ((((s & kLow7) + kOnes) & s & kHigh) >> 7) * 0xFF;
    return (d & key) | (s & ~key);
}

inline void StoreWord(uint8_t* to, uint64_t word) {
    std::memcpy(to, &word, 8);
}

// A keyed copy may go over the same pixels twice: where the source is the key the destination stays as it
// is, elsewhere it takes the source again. So a row's last part is copied as one whole block that ends at
// the row's end and overlaps the block before it, and no row has a tail of single pixels unless it is
// shorter than a word. The last block is read and merged before the blocks before it are written (its
// result is the same from the row's first pixels): read after them, it would wait for the part of them it
// overlaps to be written, which took most of a crowded frame.
void CopyRowKeyedWords(uint8_t* to, const uint8_t* from, size_t n) {
    if (n < 8) {
        for (size_t i = 0; i < n; ++i) {
            if (from[i] != COLOR_KEY) {
                to[i] = from[i];
            }
        }
        return;
    }
    const uint64_t last = KeyedWord(to + n - 8, from + n - 8);
    for (size_t i = 0; i + 8 < n; i += 8) {
        StoreWord(to + i, KeyedWord(to + i, from + i));
    }
    StoreWord(to + n - 8, last);
}

void CopyRectKeyedWords(uint8_t* to, ptrdiff_t toPitch, const uint8_t* from, ptrdiff_t fromPitch, size_t n,
                        size_t h) {
    for (size_t j = 0; j < h; ++j, to += toPitch, from += fromPitch) {
        CopyRowKeyedWords(to, from, n);
    }
}

#if TR_KEYED_COPY_X86
// Blocks of 16 or 32 pixels: the bytes that equal the key make a mask that keeps the destination's bytes.
// Sprites are drawn thousands of times a frame and this copy is most of a crowded frame's time, so the way
// is chosen once per rectangle, not per row.
inline __m128i Keyed16(const uint8_t* to, const uint8_t* from, __m128i key) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i keep = _mm_cmpeq_epi8(s, key);
    return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
}

inline void Store16(uint8_t* to, __m128i block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
}

__attribute__((target("avx2"))) inline __m256i Keyed32(const uint8_t* to, const uint8_t* from, __m256i key) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi8(s, key));
}

__attribute__((target("avx2"))) inline void Store32(uint8_t* to, __m256i block) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), block);
}

// A row of 16 pixels or more in blocks of 16, the last one read first.
inline void CopyRowKeyed16s(uint8_t* to, const uint8_t* from, size_t n, __m128i key) {
    const __m128i last = Keyed16(to + n - 16, from + n - 16, key);
    for (size_t i = 0; i + 16 < n; i += 16) {
        Store16(to + i, Keyed16(to + i, from + i, key));
    }
    Store16(to + n - 16, last);
}

void CopyRectKeyedSse2(uint8_t* to, ptrdiff_t toPitch, const uint8_t* from, ptrdiff_t fromPitch, size_t n,
                       size_t h) {
    const __m128i key = _mm_set1_epi8(static_cast<char>(COLOR_KEY));
    for (size_t j = 0; j < h; ++j, to += toPitch, from += fromPitch) {
        if (n >= 16) {
            CopyRowKeyed16s(to, from, n, key);
        } else {
            CopyRowKeyedWords(to, from, n);
        }
    }
}

__attribute__((target("avx2"))) void CopyRectKeyedAvx2(uint8_t* to, ptrdiff_t toPitch, const uint8_t* from,
                                                       ptrdiff_t fromPitch, size_t n, size_t h) {
    const __m256i key = _mm256_set1_epi8(static_cast<char>(COLOR_KEY));
    const __m128i key16 = _mm_set1_epi8(static_cast<char>(COLOR_KEY));
    for (size_t j = 0; j < h; ++j, to += toPitch, from += fromPitch) {
        if (n >= 32) {
            const __m256i last = Keyed32(to + n - 32, from + n - 32, key);
            for (size_t i = 0; i + 32 < n; i += 32) {
                Store32(to + i, Keyed32(to + i, from + i, key));
            }
            Store32(to + n - 32, last);
        } else if (n >= 16) {
            CopyRowKeyed16s(to, from, n, key16);
        } else {
            CopyRowKeyedWords(to, from, n);
        }
    }
}
#endif

using KeyedRectCopy = void (*)(uint8_t*, ptrdiff_t, const uint8_t*, ptrdiff_t, size_t, size_t);

KeyedRectCopy CopyOf(KeyedCopyWay way) {
    if (!HasKeyedCopy(way)) {
        return CopyRectKeyedWords;
    }
    switch (way) {
#if TR_KEYED_COPY_X86
    case KeyedCopyWay::kSse2:
        return CopyRectKeyedSse2;
    case KeyedCopyWay::kAvx2:
        return CopyRectKeyedAvx2;
#endif
    default:
        return CopyRectKeyedWords;
    }
}

} // namespace

bool HasKeyedCopy(KeyedCopyWay way) {
    switch (way) {
    case KeyedCopyWay::kWords:
        return true;
#if TR_KEYED_COPY_X86
    case KeyedCopyWay::kSse2:
        return true;
    case KeyedCopyWay::kAvx2:
        __builtin_cpu_init(); // as it may be asked before the constructors have run
        return __builtin_cpu_supports("avx2");
#endif
    default:
        return false;
    }
}

void CopyRectKeyed(uint8_t* to, ptrdiff_t toPitch, const uint8_t* from, ptrdiff_t fromPitch, size_t n,
                   size_t h) {
    static const KeyedRectCopy best =
        CopyOf(HasKeyedCopy(KeyedCopyWay::kAvx2) ? KeyedCopyWay::kAvx2 : KeyedCopyWay::kSse2);
    best(to, toPitch, from, fromPitch, n, h);
}

void CopyRectKeyedBy(KeyedCopyWay way, uint8_t* to, ptrdiff_t toPitch, const uint8_t* from,
                     ptrdiff_t fromPitch, size_t n, size_t h) {
    CopyOf(way)(to, toPitch, from, fromPitch, n, h);
}
