// Test helpers for replays: a header as a real play records it, a pad-like input log, and replay file
// images built from them.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "play/replay_header.h"
#include "runtime/lzss.h"

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// A header of a recorded play: every field inside its range.
inline ReplayHeader RecordedHeader() {
    ReplayHeader h;
    SetReplayMagic(h);
    std::memcpy(h.mFinalScore, "         2500000", 17);
    std::memcpy(h.mStartScore, "          123450", 17);
    std::memcpy(h.mStartExtend, "      1000000000", 17);
    h.mGameKind = 0;
    h.mStageId = 12;
    h.mDifficulty = 1;
    h.mStock = 2;
    h.mSpeedLevel = 3;
    h.mBombs = 1;
    h.mShield = 1;
    h.mMaxChain = 44;
    h.mItemCycle = 13;
    h.mMoveAssist = 1;
    h.mChipLevel = 6;
    h.mSeed = 0x5EED1234;
    h.mStartFrames = 95;
    h.mChipsForLevel = 111;
    h.mChipValue = 10050;
    h.mTargets[0] = 3;
    h.mTargets[1] = 3;
    h.mTargets[2] = 14400;
    return h;
}

// Pad bytes as a player makes them: a few keys held for a while, then others.
inline Bytes PadLikeBytes(size_t n, uint32_t seed) {
    Bytes b;
    uint32_t x = seed;
    while (b.size() < n) {
        x = x * 1103515245u + 12345u;
        const uint8_t keys = static_cast<uint8_t>((x >> 16) & 0xFF);
        const size_t hold = 1 + (x >> 8) % 37;
        for (size_t i = 0; i < hold && b.size() < n; ++i) {
            b.push_back(keys);
        }
    }
    return b;
}

inline Bytes Pack(const Bytes& input) {
    auto codec = std::make_unique<Lzss>();
    Bytes out(input.size() * 9 / 8 + 16);
    const int n = codec->Encode(out.data(), out.size(), input.data(), input.size());
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// A replay file image: the header with the packed size of packed, then packed.
inline Bytes ReplayFileImage(ReplayHeader h, const Bytes& packed) {
    h.mPackedSize = static_cast<uint32_t>(packed.size());
    Bytes file(REPLAY_HEADER_SIZE);
    EncodeReplayHeader(h, file.data());
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

inline void PutLe32(Bytes& b, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

} // namespace testsupport
