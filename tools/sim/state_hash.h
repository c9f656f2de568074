// A hash of the game state after a frame: what a replay must reproduce. Two runs that agree on every
// frame's hash played alike.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sim {

// 64-bit FNV-1a over the bytes of the values added, little-endian.
class StateHasher {
public:
    template <typename T> void Add(T value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        using U = std::make_unsigned_t<std::conditional_t<std::is_enum_v<T>, int64_t, T>>;
        auto bits = static_cast<uint64_t>(static_cast<U>(value));
        for (size_t i = 0; i < sizeof(T); ++i) {
            AddByte(static_cast<uint8_t>(bits >> (8 * i)));
        }
    }
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            AddByte(p[i]);
        }
    }
    uint64_t Value() const { return m_hash; }

private:
    void AddByte(uint8_t b) {
        m_hash ^= b;
        m_hash *= 0x100000001B3ull;
    }
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

// The hash of the game's state now: the stage and its result, the score, the capture rates, the stock,
// both random streams, the marker's and the boss's positions.
uint64_t HashGameState();

// Puts everything the hash covers back to the values the program starts with, so that two runs in one
// process compare as two runs of the program do.
void ResetHashedState();

} // namespace sim
