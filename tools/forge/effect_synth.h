// Synthesised sound effects. An effect is a row of segments, each one period of a waveform repeated at one
// pitch and one loudness; pitch glides and fades are steps of segments. Exact repetition is what lets the
// archive's packer fold an effect into the little room the sound table leaves it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/forge/wave_image.h"

namespace forge {

enum class Wave : uint8_t { Square, Pulse, Triangle, Saw, Sine, Noise, Chord, Silence };

struct Segment {
    Wave wave = Wave::Silence;
    double freq = 0; // Hz; for Noise its colour, 0 (dark rumble) .. 1 (bright hiss)
    double ms = 0;
    double amp = 0; // 0 .. 1
};

struct EffectDesign {
    std::vector<Segment> segments;
    std::vector<int> chord;     // Chord: the harmonics of freq that sound together
    uint32_t noiseSeed = 1;     // Noise: its table
    uint32_t noisePeriod = 512; // Noise: samples before it repeats

    // Builders. Each appends segments.
    // A note at freq: loud first, then `steps` - 1 quieter steps, each `decay` times the one before.
    EffectDesign& Note(Wave wave, double freq, double ms, double amp, int steps = 3, double decay = 0.6);
    // A glide from f0 to f1 (even steps of pitch ratio) while the loudness moves from a0 to a1.
    EffectDesign& Glide(Wave wave, double f0, double f1, double ms, double a0, double a1, int steps);
    EffectDesign& Rest(double ms);
};

// The sample bytes of the effect in format, every length times lengthScale (at least one period each).
std::vector<uint8_t> RenderEffect(const EffectDesign& design, const PcmFormat& format,
                                  double lengthScale = 1.0);

// The design of each of the 56 effects of the sound table (id 0 .. 55). The ones a player meets on every
// screen are drawn by hand (claim, bomb, item, hit, chip, minion down, menu cursor, confirm, refuse, the
// opening); the boss attacks come from a handful of families, their parameters chosen from the id.
EffectDesign DesignEffect(int id);

} // namespace forge
