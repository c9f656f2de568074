/*
 * Checks an LZSS codec in both directions: packed data must decode to its input, and small streams
 * written by hand must decode to known bytes. Pack gives the encoder a buffer large enough for its
 * worst case, and the generators supply random, replay-like, run-heavy and text-like inputs from
 * fixed seeds. The exact streams pin the packed format, so a change of layout fails even if
 * encoder and decoder still agree with each other. The last tests shrink the output limit by one
 * byte and look for writes past it.
 */
#include "runtime/lzss.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer covers input that packs to nothing but literals: n bytes plus one flag byte per
// eight. For 14700 bytes that is 16538, and the size here is 16537 + 16. A failed Encode is
// reported and gives an empty result, and the calling test goes on.
Bytes Pack(Lzss& codec, const Bytes& input) {
    Bytes out(input.size() * 9 / 8 + 16);
    int n = codec.Encode(out.data(), out.size(), input.data(), input.size());
    EXPECT_GE(n, 0);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The generator's raw output is used, without a distribution, because the standard fixes the
// mt19937 sequence; the same seed gives the same bytes with every library.
Bytes RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b) {
        x = static_cast<uint8_t>(gen());
    }
    return b;
}

// Input bytes of a replay: one byte of key bits per frame, held for a few frames at a time.
Bytes ReplayLikeBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes b;
    while (b.size() < n) {
        uint8_t keys = static_cast<uint8_t>(gen() & 0x3F);
        size_t hold = 1 + gen() % 40;
        // A hold lasts 1 to 40 frames. The second condition cuts the last one short, so the result
        // has exactly n bytes.
        for (size_t i = 0; i < hold && b.size() < n; ++i) {
            b.push_back(keys);
        }
    }
    return b;
}

// Runs of 7, 14 and so on up to 413 bytes, 12390 in total. Every third run is zeros, which can
// also match the prefilled ring, and the longer ones need several references of at most 18 bytes.
Bytes Runs() {
    Bytes b;
    for (int run = 1; run < 60; ++run) {
        b.insert(b.end(), static_cast<size_t>(run * 7), static_cast<uint8_t>(run % 3 == 0 ? 0 : run));
    }
    return b;
}

struct RoundTrip {
    std::string name;
    Bytes input;
};

std::vector<RoundTrip> RoundTrips() {
    std::vector<RoundTrip> cases = {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"one zero", {0x00}},
        {"runs", Runs()},
        {"replay-like 14700", ReplayLikeBytes(14700, 7)},
        {"random 14700", RandomBytes(14700, 11)},
    };
    // Lengths around the group size, the initial look-ahead, the ring's first wrap and the mirror.
    for (size_t n : {2, 3, 8, 9, 17, 18, 19, 4077, 4078, 4095, 4096, 4097, 4113, 4114, 8192}) {
        cases.push_back({"random " + std::to_string(n), RandomBytes(n, static_cast<uint32_t>(n))});
        Bytes text;
        for (size_t i = 0; i < n; ++i) {
            // The phrase repeats every 13 bytes, and every 997 bytes its letters shift by 0, 1 or
            // 2, so earlier matches stop fitting and the encoder has to find new ones.
            text.push_back(static_cast<uint8_t>("tessera rush "[i % 13] + (i / 997) % 3));
        }
        cases.push_back({"text " + std::to_string(n), text});
    }
    return cases;
}

TEST(LzssTest, EncodeThenDecodeGivesTheInputBack) {
    // One codec serves every case while a fresh one packs the same input beside it. Ring or search
    // state left by an earlier call would make the two streams differ.
    auto reused = std::make_unique<Lzss>();
    for (const auto& c : RoundTrips()) {
        Bytes packed = Pack(*reused, c.input);
        auto fresh = std::make_unique<Lzss>();
        EXPECT_EQ(Pack(*fresh, c.input), packed) << c.name << ": output depends on an earlier use";
        if (c.input.empty()) {
            EXPECT_TRUE(packed.empty());
        }
        Bytes out(c.input.size());
        // A start value that matches no input size shows whether Decode sets the count, which a
        // start of 0 would hide in the empty case.
        size_t produced = 12345;
        EXPECT_EQ(reused->Decode(out.data(), out.size(), packed.data(), packed.size(), &produced), 0)
            << c.name;
        EXPECT_EQ(produced, c.input.size()) << c.name;
        EXPECT_EQ(out, c.input) << c.name;
    }
}

TEST(LzssTest, RepetitiveInputPacksSmall) {
    Lzss codec;
    Bytes replay = ReplayLikeBytes(14700, 3);
    EXPECT_LT(Pack(codec, replay).size(), replay.size() / 4);
    // 307200 zeros need 17067 references of two bytes and 2134 flag bytes, 36268 in all, so the
    // limit leaves a margin of two bytes.
    Bytes zeros(307200, 0);
    // The packing floor: one flag byte per eight references of 18 bytes.
    EXPECT_LE(Pack(codec, zeros).size(), 36270u);
}

// Flag bits are taken from the lowest up, and a set bit means a literal. A reference holds the low
// 8 bits of the position, then its high 4 bits and the length minus 3. So EE FE is position 0xFEE
// = 4078 with length 14 + 3 = 17, and DC FF is position 0xFDC = 4060 with length 18.
TEST(LzssTest, EighteenIdenticalBytes) {
    struct Case {
        const char* name;
        uint8_t value;
        Bytes expect;
    };
    // A non-zero byte: a literal, then a reference of 17 to it (position 4078). Zeros: one reference of 18
    // to the prefilled ring (the most recent full match of zeros, at 4060).
    const Case cases[] = {
        {"non-zero", 'A', {0x01, 'A', 0xEE, 0xFE}},
        {"zero", 0, {0x00, 0xDC, 0xFF}},
    };
    for (const auto& c : cases) {
        Lzss codec;
        Bytes input(18, c.value);
        EXPECT_EQ(Pack(codec, input), c.expect) << c.name;
    }
}

TEST(LzssTest, HandMadeStreams) {
    struct Case {
        const char* name;
        Bytes stream;
        Bytes expect;
    };
    Bytes wrap = {0xFF};
    Bytes wrapExpect;
    for (int i = 0; i < 24; ++i) {
        // Each group of eight literals needs its own flag byte; the first was placed when the
        // vector was made.
        if (i == 8 || i == 16) {
            wrap.push_back(0xFF);
        }
        wrap.push_back(static_cast<uint8_t>('a' + i));
        wrapExpect.push_back(static_cast<uint8_t>('a' + i));
    }
    // Letters 'a' .. 'x' filled 4078 .. 4095 and 0 .. 5; read back across the end of the ring.
    wrap.insert(wrap.end(), {0x00, 0xFE, 0xF1});
    // FE F1 is position 0xFFE = 4094 with length 4. Since 'a' lies at 4078, position 4094 holds
    // 'q', 4095 'r', and positions 0 and 1 hold 's' and 't'.
    wrapExpect.insert(wrapExpect.end(), {'q', 'r', 's', 't'});
    const Case cases[] = {
        {"reference into the prefilled zeros", {0x00, 0x23, 0x11}, Bytes(4, 0)},
        {"literal then zeros from position 0", {0x01, 'A', 0x00, 0x02}, {'A', 0, 0, 0, 0, 0}},
        {"overlapping reference repeats the last byte", {0x01, 'Q', 0xEE, 0xFF}, Bytes(19, 'Q')},
        {"wrap of the write position and of a reference", wrap, wrapExpect},
        {"reference cut after one byte", {0x01, 'x', 0x05}, {'x'}},
        {"flag byte without its items", {0x03, 'x'}, {'x'}},
        {"nothing", {}, {}},
    };
    Lzss codec;
    for (const auto& c : cases) {
        Bytes out(64, 0xEE);
        size_t produced = 0;
        // A stream that ends inside a group or a reference is not an error: Decode returns 0 and
        // keeps what it produced before the cut.
        EXPECT_EQ(codec.Decode(out.data(), out.size(), c.stream.data(), c.stream.size(), &produced), 0)
            << c.name;
        out.resize(produced);
        EXPECT_EQ(out, c.expect) << c.name;
    }
}

TEST(LzssTest, DecodeStopsAtItsBuffer) {
    Lzss codec;
    Bytes input = ReplayLikeBytes(1000, 5);
    Bytes packed = Pack(codec, input);
    Bytes out(input.size() + 1, 0xEE);
    size_t produced = 0;
    // Running out of room returns -1, but the bytes that fitted are kept and counted. The spare
    // byte at the end of the buffer shows a write past the given size.
    EXPECT_EQ(codec.Decode(out.data(), input.size() - 1, packed.data(), packed.size(), &produced), -1);
    EXPECT_EQ(produced, input.size() - 1);
    EXPECT_TRUE(std::equal(input.begin(), input.end() - 1, out.begin()));
    EXPECT_EQ(out[input.size() - 1], 0xEE) << "written past the buffer";
    // A buffer filled exactly to its end is a success, so the decoder may report failure only when
    // another byte has to be written.
    EXPECT_EQ(codec.Decode(out.data(), input.size(), packed.data(), packed.size(), &produced), 0);
    EXPECT_EQ(produced, input.size());
    EXPECT_EQ(codec.Decode(out.data(), 0, packed.data(), packed.size(), &produced), -1);
    EXPECT_EQ(produced, 0u);
}

TEST(LzssTest, EncodeStopsAtItsLimit) {
    Lzss codec;
    // The 18 equal bytes pack to four, so a limit of three falls inside the reference and must
    // stop its second byte.
    for (const Bytes& input : {RandomBytes(100, 1), ReplayLikeBytes(3000, 2), Bytes(18, 'A')}) {
        Bytes packed = Pack(codec, input);
        Bytes out(packed.size() + 1, 0xEE);
        EXPECT_EQ(codec.Encode(out.data(), packed.size() - 1, input.data(), input.size()), -1);
        EXPECT_EQ(out[packed.size() - 1], 0xEE) << "written past the limit";
        // The same codec runs again right after its failure, so an aborted Encode must leave
        // nothing behind that alters the next stream.
        EXPECT_EQ(codec.Encode(out.data(), packed.size(), input.data(), input.size()),
                  static_cast<int>(packed.size()));
        out.resize(packed.size());
        EXPECT_EQ(out, packed);
    }
}

} // namespace
