// Eight bytes gathered at once with AVX2, for the nearest-pixel copies that sample their source pixel by
// pixel (turned sprites). Callers check the processor first (HasByteGather) and call these from functions
// of the same target.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TR_BYTE_GATHER 1
#include <immintrin.h>

inline bool HasByteGather() {
    __builtin_cpu_init(); // as it may be asked before the constructors have run
    return __builtin_cpu_supports("avx2");
}

// The low byte of each of the eight words, in order.
__attribute__((target("avx2"))) inline __m128i LowBytes8(__m256i words) {
    // The low byte of each word of a half, in that half's first four bytes.
    const __m256i lowBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,
                                              4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i picked = _mm256_shuffle_epi8(words, lowBytes);
    return _mm_unpacklo_epi32(_mm256_castsi256_si128(picked), _mm256_extracti128_si256(picked, 1));
}

// The bytes at base + offset for the eight offsets, in order. Each is read as a 32-bit word, so every offset
// must have three readable bytes after it.
__attribute__((target("avx2"))) inline __m128i GatherBytes8(const uint8_t* base, __m256i offsets) {
    return LowBytes8(_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offsets, 1));
}

// The same for the lanes whose word in `where` is all ones; the others take `otherwise`'s low byte and read
// nothing (their offsets may be anything).
__attribute__((target("avx2"))) inline __m128i GatherBytes8Where(const uint8_t* base, __m256i offsets,
                                                                 __m256i where, __m256i otherwise) {
    return LowBytes8(
        _mm256_mask_i32gather_epi32(otherwise, reinterpret_cast<const int*>(base), offsets, where, 1));
}
#endif
