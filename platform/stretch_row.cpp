#include "platform/stretch_row.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TR_STRETCH_SHUFFLE 1
#include <immintrin.h>
#endif

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kHalf = kBlock / 2;

#ifdef TR_STRETCH_SHUFFLE
// Whether the n columns from `first` fall in one window; if so their offsets into it go to `offsets`.
bool InOneWindow(const int32_t* first, size_t n, uint8_t* offsets) {
    if (first[n - 1] - first[0] >= static_cast<int32_t>(kBlock)) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        offsets[i] = static_cast<uint8_t>(first[i] - first[0]);
    }
    return true;
}

bool HasShuffle() {
    __builtin_cpu_init(); // as it may be asked before the constructors have run
    return __builtin_cpu_supports("ssse3");
}

__attribute__((target("ssse3"))) inline __m128i Shuffled(const uint8_t* window, const uint8_t* offsets) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
    return _mm_shuffle_epi8(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets)));
}

__attribute__((target("ssse3"))) void SampleBlocks(uint8_t* to, const uint8_t* from, const int32_t* columns,
                                                   const CStretchRow::Way* ways, size_t blocks,
                                                   const uint8_t* offsets) {
    for (size_t b = 0; b < blocks; ++b, to += kBlock, columns += kBlock, offsets += kBlock) {
        switch (ways[b]) {
        case CStretchRow::Way::kWhole:
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), Shuffled(from + columns[0], offsets));
            break;
        case CStretchRow::Way::kHalves:
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), Shuffled(from + columns[0], offsets));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + kHalf),
                             Shuffled(from + columns[kHalf], offsets + kHalf));
            break;
        case CStretchRow::Way::kPixels:
            for (size_t i = 0; i < kBlock; ++i) {
                to[i] = from[columns[i]];
            }
            break;
        }
    }
}
#endif

} // namespace

void CStretchRow::Prepare(const int32_t* columns, size_t n) {
    m_columns = columns;
    m_n = n;
    m_ways.clear();
    m_offsets.clear();
#ifdef TR_STRETCH_SHUFFLE
    static const bool hasShuffle = HasShuffle();
    if (!hasShuffle) {
        return;
    }
    const size_t blocks = n / kBlock;
    m_ways.resize(blocks);
    // A half's shuffle loads 16 offsets and keeps the first eight pixels it picks: the last block's second
    // half loads eight bytes after the blocks' offsets, which the buffer has for it.
    m_offsets.resize(blocks * kBlock + kHalf);
    for (size_t b = 0; b < blocks; ++b) {
        const int32_t* block = columns + b * kBlock;
        uint8_t* offsets = m_offsets.data() + b * kBlock;
        if (InOneWindow(block, kBlock, offsets)) {
            m_ways[b] = Way::kWhole;
        } else if (InOneWindow(block, kHalf, offsets) && InOneWindow(block + kHalf, kHalf, offsets + kHalf)) {
            m_ways[b] = Way::kHalves;
        } else {
            m_ways[b] = Way::kPixels;
        }
    }
#endif
}

void CStretchRow::Sample(uint8_t* to, const uint8_t* from) const {
    const int32_t* const columns = m_columns;
    const size_t n = m_n;
    size_t i = 0;
#ifdef TR_STRETCH_SHUFFLE
    const size_t blocks = m_ways.size();
    SampleBlocks(to, from, columns, m_ways.data(), blocks, m_offsets.data());
    i = blocks * kBlock;
#endif
    for (; i < n; ++i) {
        to[i] = from[columns[i]];
    }
}
