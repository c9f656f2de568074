#include "tools/forge/effect_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace forge {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every effect's loudest sample, as a share of full scale: room for several effects and the music at once.
constexpr double kEffectLevel = 0.4;

// One period of a waveform, -1 .. 1.
std::vector<double> Period(const EffectDesign& design, Wave wave, uint32_t length, double colour) {
    std::vector<double> p(length, 0.0);
    const double n = static_cast<double>(length);
    switch (wave) {
    case Wave::Square:
    case Wave::Pulse: {
        const uint32_t high = wave == Wave::Square ? length / 2 : std::max<uint32_t>(1, length / 4);
        for (uint32_t i = 0; i < length; ++i) {
            p[i] = i < high ? 0.8 : -0.8;
        }
        break;
    }
    case Wave::Triangle:
        for (uint32_t i = 0; i < length; ++i) {
            const double t = i / n;
            p[i] = t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
        }
        break;
    case Wave::Saw:
        for (uint32_t i = 0; i < length; ++i) {
            p[i] = 0.85 * (2 * (i / n) - 1);
        }
        break;
    case Wave::Sine:
        for (uint32_t i = 0; i < length; ++i) {
            p[i] = std::sin(2 * kPi * i / n);
        }
        break;
    case Wave::Chord: {
        const double count = static_cast<double>(std::max<size_t>(1, design.chord.size()));
        for (uint32_t i = 0; i < length; ++i) {
            double v = 0;
            for (int h : design.chord) {
                v += std::sin(2 * kPi * h * i / n);
            }
            p[i] = v / count;
        }
        break;
    }
    case Wave::Noise: {
        // White noise from the seed, low-passed around the ring twice so the period joins without a seam.
        uint32_t state = design.noiseSeed * 2654435761u + 12345u;
        std::vector<double> white(length);
        for (double& w : white) {
            state = state * 1664525u + 1013904223u;
            w = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        }
        const double a = 0.03 + 0.97 * std::clamp(colour, 0.0, 1.0);
        double y = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t i = 0; i < length; ++i) {
                y += a * (white[i] - y);
                p[i] = y;
            }
        }
        double peak = 1e-9;
        for (double v : p) {
            peak = std::max(peak, std::fabs(v));
        }
        for (double& v : p) {
            v /= peak;
        }
        break;
    }
    case Wave::Silence:
        break;
    }
    return p;
}

} // namespace

EffectDesign& EffectDesign::Note(Wave wave, double freq, double ms, double amp, int steps, double decay) {
    steps = std::max(1, steps);
    for (int i = 0; i < steps; ++i) {
        segments.push_back({wave, freq, ms / steps, amp});
        amp *= decay;
    }
    return *this;
}

EffectDesign& EffectDesign::Glide(Wave wave, double f0, double f1, double ms, double a0, double a1,
                                  int steps) {
    steps = std::max(1, steps);
    for (int i = 0; i < steps; ++i) {
        const double t = steps == 1 ? 0.0 : static_cast<double>(i) / (steps - 1);
        const double f = wave == Wave::Noise ? f0 + (f1 - f0) * t : f0 * std::pow(f1 / f0, t);
        segments.push_back({wave, f, ms / steps, a0 + (a1 - a0) * t});
    }
    return *this;
}

EffectDesign& EffectDesign::Rest(double ms) {
    segments.push_back({Wave::Silence, 0, ms, 0});
    return *this;
}

std::vector<uint8_t> RenderEffect(const EffectDesign& design, const PcmFormat& format, double lengthScale) {
    std::map<std::tuple<Wave, uint32_t, double>, std::vector<double>> periods;
    std::vector<uint8_t> out;
    for (const Segment& s : design.segments) {
        const double samples = std::max(1.0, s.ms * lengthScale * format.rate / 1000.0);
        uint32_t length;
        double colour = 0;
        if (s.wave == Wave::Noise) {
            length = design.noisePeriod;
            colour = s.freq;
        } else if (s.wave == Wave::Silence) {
            length = 1;
        } else {
            length = static_cast<uint32_t>(std::max(2L, std::lround(format.rate / std::max(1.0, s.freq))));
        }
        auto key = std::make_tuple(s.wave, length, colour);
        auto it = periods.find(key);
        if (it == periods.end()) {
            it = periods.emplace(key, Period(design, s.wave, length, colour)).first;
        }
        // One period in the format's coding, then repeated whole.
        std::vector<uint8_t> one;
        for (double v : it->second) {
            for (uint16_t c = 0; c < format.channels; ++c) {
                AppendSample(one, format, v * s.amp * kEffectLevel);
            }
        }
        const long repeats = std::max(1L, std::lround(samples / length));
        for (long r = 0; r < repeats; ++r) {
            out.insert(out.end(), one.begin(), one.end());
        }
    }
    // A short tail of silence, so the voice ends at rest.
    for (int i = 0; i < 32; ++i) {
        for (uint16_t c = 0; c < format.channels; ++c) {
            AppendSample(out, format, 0.0);
        }
    }
    return out;
}

namespace {

// A small deterministic hash for the parameters of the attack families.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

double Pick(uint32_t& h, double lo, double hi) {
    h = Mix(h + 0x9e3779b9u);
    return lo + (hi - lo) * (h % 10000) / 9999.0;
}

// Boss attack sounds: eight families, their pitch, length and colour taken from the id.
EffectDesign AttackEffect(int id) {
    EffectDesign d;
    d.noiseSeed = static_cast<uint32_t>(id) * 7919u + 17u;
    d.noisePeriod = 384;
    uint32_t h = static_cast<uint32_t>(id) * 2246822519u;
    const double len = Pick(h, 0.7, 1.4);
    switch (id % 8) {
    case 0: { // laser: a falling square
        // Each draw in a local of its own: the order of a call's arguments is open, and with it the sound.
        // The end pitch comes first, as the sounds have always been forged.
        const double to = Pick(h, 200, 400);
        const double from = Pick(h, 1400, 2600);
        d.Glide(Wave::Square, from, to, 320 * len, 0.8, 0.25, 12);
        break;
    }
    case 1: // shot: a blip over a tick of noise
        d.Glide(Wave::Noise, 0.9, 0.6, 30, 0.7, 0.4, 2);
        d.Note(Wave::Pulse, Pick(h, 500, 1100), 110 * len, 0.8, 4, 0.6);
        break;
    case 2: // blast: dark noise dying away over a falling hum
        d.Glide(Wave::Noise, Pick(h, 0.15, 0.4), 0.08, 700 * len, 0.95, 0.1, 10);
        break;
    case 3: { // charge: a rising saw, louder as it climbs
        const double to = Pick(h, 700, 1100);
        const double from = Pick(h, 90, 160);
        d.Glide(Wave::Saw, from, to, 700 * len, 0.3, 0.85, 16);
        d.Note(Wave::Saw, 1100, 80, 0.6, 2, 0.4);
        break;
    }
    case 4: { // warble: two tones in turn
        const double f = Pick(h, 300, 700);
        for (int i = 0; i < 6; ++i) {
            d.Note(Wave::Triangle, i % 2 ? f * 1.5 : f, 55 * len, 0.85 - 0.1 * i, 1);
        }
        break;
    }
    case 5: { // beam: a buzzing saw with a slow wobble
        const double f = Pick(h, 90, 200);
        for (int i = 0; i < 10; ++i) {
            d.Note(Wave::Saw, i % 2 ? f * 1.04 : f, 110 * len, i < 8 ? 0.7 : 0.7 - 0.25 * (i - 7), 1);
        }
        break;
    }
    case 6: { // bell: a struck chord ringing out
        d.chord = {4, 5, 6, 8};
        d.Note(Wave::Chord, Pick(h, 110, 220), 900 * len, 0.9, 10, 0.78);
        break;
    }
    default: // zap: a quick falling run of squares
        for (int i = 0; i < 6; ++i) {
            d.Note(Wave::Square, Pick(h, 900, 1300) / (1 + 0.35 * i), 45 * len, 0.8 - 0.1 * i, 1);
        }
        break;
    }
    return d;
}

} // namespace

EffectDesign DesignEffect(int id) {
    EffectDesign d;
    d.noiseSeed = static_cast<uint32_t>(id) + 1;
    switch (id) {
    case 0: // a claimed area: a bright rising arpeggio
        for (double f : {523.25, 659.25, 783.99}) {
            d.Note(Wave::Square, f, 55, 0.6, 2, 0.7);
        }
        d.Note(Wave::Square, 1046.5, 150, 0.65, 4, 0.65);
        return d;
    case 5: // bomb start: a whoosh rising into a hard edge
        d.noisePeriod = 384;
        d.Glide(Wave::Noise, 0.05, 0.5, 240, 0.3, 0.9, 8);
        d.Glide(Wave::Square, 110, 480, 120, 0.6, 0.8, 6);
        return d;
    case 8: // an item taken: a quick chirp upwards and a sparkle
        d.Glide(Wave::Square, 600, 1800, 150, 0.6, 0.7, 10);
        d.Note(Wave::Triangle, 2400, 150, 0.7, 3, 0.5);
        return d;
    case 9: // the marker hit: a crack of noise and a falling groan
        d.noisePeriod = 512;
        d.Glide(Wave::Noise, 0.7, 0.25, 200, 1.0, 0.5, 5);
        d.Glide(Wave::Saw, 420, 60, 520, 0.8, 0.15, 14);
        return d;
    case 13: // a score chip: a tiny high ting
        d.Note(Wave::Triangle, 2093, 40, 0.7, 1);
        d.Note(Wave::Triangle, 2637, 140, 0.75, 4, 0.55);
        return d;
    case 15: // the bomb's shock: a long dark rumble
        d.noisePeriod = 1024;
        d.Note(Wave::Noise, 0.9, 60, 1.0, 1);
        d.Glide(Wave::Noise, 0.25, 0.04, 1800, 1.0, 0.06, 16);
        return d;
    case 25: // a minion destroyed: a short crunchy pop
        d.noisePeriod = 256;
        d.Glide(Wave::Noise, 0.5, 0.2, 260, 0.95, 0.15, 5);
        d.Glide(Wave::Square, 300, 90, 120, 0.5, 0.2, 4);
        return d;
    case 51: // refused: two low buzzes, the second lower
        d.Note(Wave::Saw, 196, 130, 0.8, 2, 0.8);
        d.Rest(40);
        d.Note(Wave::Saw, 147, 220, 0.8, 3, 0.7);
        return d;
    case 52: // the menu cursor: a short clean blip
        d.Note(Wave::Pulse, 1318.5, 45, 0.55, 2, 0.6);
        return d;
    case 53: // confirmed: a rising major chime with a ringing top
        for (double f : {1046.5, 1318.5, 1568.0}) {
            d.Note(Wave::Triangle, f, 60, 0.75, 2, 0.8);
        }
        d.chord = {4, 5, 6, 8};
        d.Note(Wave::Chord, 523.25 / 2, 700, 0.85, 9, 0.75);
        return d;
    case 55: // the opening logo: a slow swelling chord and a rising shimmer that rings out
        d.chord = {2, 3, 4, 5, 6};
        d.Glide(Wave::Chord, 110, 110, 1200, 0.1, 0.8, 8);
        for (double f : {880.0, 1108.7, 1318.5, 1760.0}) {
            d.Note(Wave::Triangle, f, 150, 0.35, 2, 0.7);
        }
        d.Note(Wave::Chord, 110, 2600, 0.8, 14, 0.82);
        return d;
    case 14: // not played: a soft low knock
    case 19: // not played: a soft double knock
    case 24: // not played: a dull thud
        d.Note(Wave::Sine, 80.0 + 20 * (id % 3), 160, 0.8, 4, 0.5);
        if (id == 19) {
            d.Rest(60).Note(Wave::Sine, 100, 160, 0.7, 4, 0.5);
        }
        return d;
    case 16: // a sweeping siren
        for (int i = 0; i < 3; ++i) {
            d.Glide(Wave::Triangle, 500, 1200, 240, 0.7, 0.7, 8);
        }
        return d;
    default:
        return AttackEffect(id);
    }
}

} // namespace forge
