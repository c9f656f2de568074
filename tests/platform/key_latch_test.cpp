/*
 * Plays short scripts of key events and keyboard reads through a KeyLatch and checks what each
 * read lets through. A read step builds a 256-byte state from the keys held, has the latch edit it
 * in place with Apply, and collects the keys still down. Every case gets a latch of its own, so
 * state carries over from step to step but not from case to case.
 */
#include "platform/key_latch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint8_t kZ = 44, kReturn = 28, kAlt = 56;

// One step on the latch: a key event, or a read of the keyboard with the keys the device holds down and
// the keys the game must see down.
struct Step {
    enum Kind { Press, Withhold, Release, Clear, Read } kind;
    // Clear and Read steps carry no key, so their code stays 0 and the loop does not look at it.
    uint8_t code = 0;
    std::vector<uint8_t> held{}, seen{};
};
Step Press(uint8_t c) {
    return {Step::Press, c};
}
Step Withhold(uint8_t c) {
    return {Step::Withhold, c};
}
Step Release(uint8_t c) {
    return {Step::Release, c};
}
Step Clear() {
    return {Step::Clear};
}
Step Read(std::vector<uint8_t> held, std::vector<uint8_t> seen) {
    return {Step::Read, 0, std::move(held), std::move(seen)};
}

TEST(KeyLatch, TapsAreSeenOnceAndWithheldKeysNotUntilReleased) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a tap released before the read is down for that read only",
         {Press(kZ), Read({}, {kZ}), Read({}, {})}},
        {"a key still held stays down after its tap", {Press(kZ), Read({kZ}, {kZ}), Read({kZ}, {kZ})}},
        {"a withheld key reads as up while the device holds it",
         {Withhold(kReturn), Read({kReturn, kAlt}, {kAlt}), Read({kReturn}, {}), Release(kReturn),
          Read({kReturn}, {kReturn})}},
        {"a tap of the key that is then withheld is not seen",
         {Press(kReturn), Withhold(kReturn), Read({}, {})}},
        {"after its release the key is pressed and seen as ever",
         {Withhold(kReturn), Release(kReturn), Press(kReturn), Read({}, {kReturn})}},
        {"clearing forgets taps and withheld keys",
         {Press(kZ), Withhold(kReturn), Clear(), Read({kReturn}, {kReturn})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::KeyLatch latch;
        // Counts the reads within a case, so that a failure tells which of them differed.
        int read = 0;
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::Press:
                latch.Press(s.code);
                break;
            case Step::Withhold:
                latch.Withhold(s.code);
                break;
            case Step::Release:
                latch.Release(s.code);
                break;
            case Step::Clear:
                latch.Clear();
                break;
            case Step::Read: {
                uint8_t state[256]{};
                for (const uint8_t k : s.held) {
                    // 0x80 is down and 0 is up. The check after Apply accepts no third value, so
                    // stray bits left in an entry fail the test.
                    state[k] = 0x80;
                }
                latch.Apply(state);
                std::vector<uint8_t> seen;
                for (int i = 0; i < 256; ++i) {
                    if (state[i] == 0x80) {
                        // The scan runs upwards through the codes, so a case that expects several
                        // keys must list them in ascending order.
                        seen.push_back(static_cast<uint8_t>(i));
                    } else {
                        EXPECT_EQ(state[i], 0) << "key " << i;
                    }
                }
                EXPECT_EQ(seen, s.seen) << "read " << read;
                ++read;
                break;
            }
            }
        }
    }
}

} // namespace
