// The keyed copy under every sprite blit: h rows of n pixels, each destination pixel taking the source's
// unless that is the colour key. The rows of the source and the destination must not overlap.
#pragma once

#include <cstddef>
#include <cstdint>

// The fastest way this processor has.
void CopyRectKeyed(uint8_t* to, ptrdiff_t toPitch, const uint8_t* from, ptrdiff_t fromPitch, size_t n,
                   size_t h);

// The ways there are, to be compared with one another: eight pixels in a 64-bit word, 16 with SSE2, 32
// with AVX2 (the last two on x86-64 only).
enum class KeyedCopyWay { kWords, kSse2, kAvx2 };
bool HasKeyedCopy(KeyedCopyWay way);
// Copies as CopyRectKeyed does, the given way; a way this processor lacks copies with words.
void CopyRectKeyedBy(KeyedCopyWay way, uint8_t* to, ptrdiff_t toPitch, const uint8_t* from,
                     ptrdiff_t fromPitch, size_t n, size_t h);
