#include "platform/stretch_row.h"

#include <algorithm>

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
#endif

} // namespace

#ifdef TR_STRETCH_SHUFFLE
__attribute__((target("ssse3"))) void CStretchRow::SampleBlocks(uint8_t* to, const uint8_t* from,
                                                                const int32_t* columns, const Block* blocks,
                                                                size_t count, const uint8_t* offsets) {
    for (const Block* block = blocks; block != blocks + count; ++block, offsets += kBlock) {
        uint8_t* out = to + block->first;
        const int32_t* at = columns + block->first;
        switch (block->way) {
        case Way::kWhole:
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Shuffled(from + at[0], offsets));
            break;
        case Way::kHalves:
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), Shuffled(from + at[0], offsets));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + kHalf),
                             Shuffled(from + at[kHalf], offsets + kHalf));
            break;
        case Way::kPixels:
            for (size_t i = 0; i < kBlock; ++i) {
                out[i] = from[at[i]];
            }
            break;
        }
    }
}
#endif

void CStretchRow::Prepare(const int32_t* columns, size_t n) {
    m_columns = columns;
    m_n = n;
    m_blocks.clear();
    m_offsets.clear();
#ifdef TR_STRETCH_SHUFFLE
    static const bool hasShuffle = HasShuffle();
    if (!hasShuffle || n == 0) {
        return;
    }
    const size_t blocks = (n + kBlock - 1) / kBlock;
    // A half's shuffle loads 16 offsets and keeps the first eight pixels it picks: the last block's second
    // half loads eight bytes after the blocks' offsets, which the buffer has for it. A short row's offsets
    // past its end stay 0.
    m_offsets.assign(blocks * kBlock + kHalf, 0);
    if (n < kBlock) {
        // A short row is one shuffle or is sampled pixel by pixel.
        if (InOneWindow(columns, n, m_offsets.data())) {
            m_blocks.push_back(Block{0, Way::kWhole});
        }
        return;
    }
    m_blocks.resize(blocks);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t first = std::min(b * kBlock, n - kBlock);
        const int32_t* block = columns + first;
        uint8_t* offsets = m_offsets.data() + b * kBlock;
        Way way = Way::kPixels;
        if (InOneWindow(block, kBlock, offsets)) {
            way = Way::kWhole;
        } else if (InOneWindow(block, kHalf, offsets) && InOneWindow(block + kHalf, kHalf, offsets + kHalf)) {
            way = Way::kHalves;
        }
        m_blocks[b] = Block{first, way};
    }
#endif
}

void CStretchRow::Sample(uint8_t* to, const uint8_t* from) const {
#ifdef TR_STRETCH_SHUFFLE
    if (!m_blocks.empty()) {
        SampleBlocks(to, from, m_columns, m_blocks.data(), m_blocks.size(), m_offsets.data());
        return;
    }
#endif
    const int32_t* const columns = m_columns;
    const size_t n = m_n;
    for (size_t i = 0; i < n; ++i) {
        to[i] = from[columns[i]];
    }
}
