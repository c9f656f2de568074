// The row sampling of a stretched copy: destination pixel i of a row takes source pixel columns[i] of its
// source row. The columns are the same on every row of one copy, so they are looked at once: where sixteen
// (or eight) destination pixels in a run sample a window of at most sixteen source pixels (a copy that
// grows, or shrinks to no less than half), they are one byte shuffle of the window. A row is sampled in
// blocks of sixteen, the last one ending at the row's end (overlapping the one before it); a row shorter
// than that is one block too, whose pixels past the row's end are of no use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CStretchRow {
public:
    // The bytes that Sample may write past a row's end.
    static constexpr size_t kSpill = 16;

    // The columns of one copy, which never decrease. They are read by every Sample until the next Prepare.
    void Prepare(const int32_t* columns, size_t n);
    // Fills to[0..n) from the source row at `from`, which must have 16 readable bytes from every column
    // (a surface row has them: its pitch is at least 16 bytes wider than the row). A row of fewer than 16
    // pixels may write up to kSpill bytes from `to`.
    void Sample(uint8_t* to, const uint8_t* from) const;

private:
    // How a block of 16 destination pixels is sampled.
    enum class Way : uint8_t { kWhole, kHalves, kPixels };
    const int32_t* m_columns = nullptr;
    size_t m_n = 0;
    // Per block: its first pixel, its way, and its 16 offsets into its window (kWhole) or, for each half,
    // into the half's. A window starts at the block's (or the half's) first column.
    struct Block {
        size_t first;
        Way way;
    };
    std::vector<Block> m_blocks;
    std::vector<uint8_t> m_offsets;

    static void SampleBlocks(uint8_t* to, const uint8_t* from, const int32_t* columns, const Block* blocks,
                             size_t count, const uint8_t* offsets);
};
