/*
 * Composes a short looping tune from a track number and turns it into either a MIDI file or PCM
 * audio. ComposeSong picks a style row, seeds a small generator from the track and appends notes
 * bar by bar through the part writers, then sorts them by start. MidiFile splits those notes by
 * channel into delta-timed tracks, while RenderSong synthesises each one and mixes it into a loop
 * buffer. Both outputs read the same Song, whose tick fields must be set before notes are placed.
 * Random draws come from explicit state passed by reference, so the order of calls decides the
 * result.
 */
#include "tools/forge/song_maker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/forge/forge_error.h"

namespace forge {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A streamed song's loudest sample, as a share of full scale: below the effects, which play over it.
constexpr double kStreamLevel = 0.3;

// The values index the rows of kScales, so the two must stay in the same order.
enum Mode : uint8_t { MAJOR, MINOR, DORIAN, MIXOLYDIAN };
// Semitones above the key note for each of the seven scale degrees.
constexpr std::array<std::array<int, 7>, 4> kScales = {{
    {0, 2, 4, 5, 7, 9, 11},
    {0, 2, 3, 5, 7, 8, 10},
    {0, 2, 3, 5, 7, 9, 10},
    {0, 2, 4, 5, 7, 9, 10},
}};
// Chord progressions: the scale degree of each of four bars.
constexpr std::array<std::array<int, 4>, 6> kProgressions = {{
    {0, 4, 5, 3}, // I V vi IV
    {0, 5, 3, 4}, // I vi IV V
    {0, 3, 4, 0}, // I IV V I
    {0, 5, 2, 6}, // i VI III VII
    {0, 6, 5, 4}, // i VII VI v
    {0, 3, 6, 4}, // I IV VII V
}};
// Rhythms of one bar of melody in eighths: 1 where a note starts.
constexpr std::array<std::array<uint8_t, 8>, 6> kRhythms = {{
    {1, 0, 1, 1, 0, 1, 1, 0},
    {1, 1, 0, 1, 1, 0, 1, 0},
    {1, 0, 0, 1, 0, 0, 1, 0},
    {1, 1, 1, 0, 1, 1, 1, 0},
    {1, 0, 1, 0, 1, 0, 1, 1},
    {1, 0, 0, 0, 1, 1, 1, 0},
}};

// Besides choosing the drum pattern, FOUR_ON_FLOOR makes the bass leap by octaves; see BassBar.
enum Groove : uint8_t { NO_DRUMS, ROCK, HALF_TIME, FOUR_ON_FLOOR };

// The bpm divides in ComposeSong, so it can't be zero, and it must be at least 4 for the tempo to
// fit the three bytes MIDI gives it. The progression is an index into kProgressions.
struct TrackStyle {
    int bpm;
    int root; // the key note of the melody's octave
    Mode mode;
    int progression;
    uint8_t lead, bass, chords; // General MIDI programs
    Groove groove;
};

// One row per track; the screens' fixed tracks get their mood (title 15 bright, game over 6 slow and
// minor, staff rolls 5 and 18 gentle, ranking 12 and route 19 lively).
constexpr std::array<TrackStyle, 21> kTracks = {{
    {150, 74, MINOR, 3, 81, 38, 48, ROCK},
    {140, 76, DORIAN, 4, 80, 33, 89, FOUR_ON_FLOOR},
    {160, 72, MAJOR, 0, 80, 38, 48, ROCK},
    {120, 69, MINOR, 3, 73, 33, 48, HALF_TIME},
    {170, 77, MIXOLYDIAN, 5, 81, 38, 50, FOUR_ON_FLOOR},
    {96, 72, MAJOR, 1, 11, 32, 48, HALF_TIME},
    {84, 69, MINOR, 4, 0, 32, 48, NO_DRUMS},
    {150, 71, MINOR, 4, 81, 38, 49, ROCK},
    {144, 74, DORIAN, 3, 29, 34, 48, ROCK},
    {136, 79, MAJOR, 2, 80, 38, 88, FOUR_ON_FLOOR},
    {156, 70, MINOR, 3, 30, 33, 48, ROCK},
    {128, 73, MIXOLYDIAN, 0, 56, 35, 61, HALF_TIME},
    {130, 75, MAJOR, 1, 80, 33, 89, FOUR_ON_FLOOR},
    {164, 76, MINOR, 4, 81, 38, 48, ROCK},
    {148, 72, DORIAN, 3, 62, 39, 50, FOUR_ON_FLOOR},
    {140, 74, MAJOR, 0, 80, 38, 48, ROCK},
    {112, 69, MINOR, 3, 82, 33, 89, HALF_TIME},
    {124, 71, DORIAN, 2, 13, 32, 48, HALF_TIME},
    {100, 77, MAJOR, 1, 73, 32, 48, HALF_TIME},
    {132, 78, MIXOLYDIAN, 5, 80, 38, 62, FOUR_ON_FLOOR},
    {110, 67, MINOR, 4, 71, 33, 48, ROCK},
}};

// A linear congruential step that relies on unsigned wraparound. It advances the caller's state
// and returns bits 16 to 30, a value from 0 to 32767, because the low bits of such a generator
// repeat after short cycles.
uint32_t Next(uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
}

// The key of scale step `step` (0 the key note, 7 an octave up; negative below).
int KeyOf(const TrackStyle& s, int step) {
    // Division rounding down, where plain division would round towards zero and leave a negative
    // degree to index the scale with. Step -1 gives octave -1 and degree 6; step -7 gives octave
    // -1 and degree 0. With root 74 in MINOR, step -1 is therefore 74 - 12 + 10 = 72.
    const int octave = step >= 0 ? step / 7 : -((6 - step) / 7);
    const int degree = step - octave * 7;
    return s.root + 12 * octave + kScales[s.mode][static_cast<size_t>(degree)];
}

// Only the key is clamped. Channel and velocity are merely narrowed to a byte, so callers must
// pass values that MIDI allows.
void Add(Song& song, uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    song.notes.push_back({tick, length, static_cast<uint8_t>(channel),
                          static_cast<uint8_t>(std::clamp(key, 0, 127)), static_cast<uint8_t>(velocity)});
}

// One bar of melody over the chord of `degree`, walking from `step` (updated).
void MelodyBar(Song& song, const TrackStyle& s, uint32_t bar, int degree,
               const std::array<uint8_t, 8>& rhythm, int& step, uint32_t& rng, bool ending) {
    const uint32_t eighth = song.ticksPerQuarter / 2u;
    // Onsets are gathered first so that each note can last until the next one starts, or until the
    // bar ends.
    std::vector<int> onsets;
    for (int i = 0; i < 8; ++i) {
        if (rhythm[static_cast<size_t>(i)]) {
            onsets.push_back(i);
        }
    }
    for (size_t n = 0; n < onsets.size(); ++n) {
        const int at = onsets[n];
        int until = n + 1 < onsets.size() ? onsets[n + 1] : 8;
        if (ending && n + 1 == onsets.size()) {
            step = degree; // the last note of the loop settles on the chord's root
            until = 8;
        } else if (at % 4 == 0) {
            // Strong beats land on a chord tone near the walk.
            const int tones[3] = {degree, degree + 2, degree + 4};
            // Tries the three chord tones in three octaves and keeps the nearest to the walk. A
            // tie goes to the one tried first: for degree 3 and step 4, both 3 and 5 are one step
            // away and 3 wins.
            int best = step;
            int bestDistance = 99;
            for (int t : tones) {
                for (int o = -7; o <= 7; o += 7) {
                    const int d = std::abs(t + o - step);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = t + o;
                    }
                }
            }
            step = best;
        } else {
            // Single steps are twice as likely as double ones, and standing still is not among the
            // moves. This is the one place where the melody draws from the generator, so the
            // rhythm decides how many draws a bar takes.
            const int moves[6] = {-2, -1, -1, 1, 1, 2};
            step += moves[Next(rng) % 6];
        }
        // Bounds the tune's range, and the bounded value is what the next note and the next bar
        // walk on from.
        step = std::clamp(step, -3, 9);
        // A quarter of an eighth is left silent before the next onset, so repeated keys are heard
        // apart. At 96 ticks per quarter, a note of one eighth lasts 48 - 12 = 36 ticks and one of
        // two eighths 84.
        const uint32_t length = static_cast<uint32_t>(until - at) * eighth - eighth / 4;
        Add(song, bar * song.barTicks + static_cast<uint32_t>(at) * eighth, length, kSongLead, KeyOf(s, step),
            100);
    }
}

// Plays the chord's root on all four beats, two octaves below the melody's register and slightly
// detached: 84 of 96 ticks. With FOUR_ON_FLOOR the second and fourth beats jump up an octave.
void BassBar(Song& song, const TrackStyle& s, uint32_t bar, int degree) {
    const uint32_t q = song.ticksPerQuarter;
    const int key = KeyOf(s, degree) - 24;
    for (uint32_t beat = 0; beat < 4; ++beat) {
        const bool octave = s.groove == FOUR_ON_FLOOR && beat % 2 == 1;
        Add(song, bar * song.barTicks + beat * q, q - q / 8, kSongBass, octave ? key + 12 : key, 96);
    }
}

// Stacks every other scale step from the chord's degree, so the mode decides whether the triad is
// major or minor. In MAJOR, degree 0 gives 0, 4, 7 semitones and degree 5 gives 9, 12, 16. The
// notes stop 12 ticks before the bar line at 96 per quarter, which separates them from the next
// chord.
void ChordBar(Song& song, const TrackStyle& s, uint32_t bar, int degree) {
    for (int t : {0, 2, 4}) {
        Add(song, bar * song.barTicks, song.barTicks - song.ticksPerQuarter / 8, kSongChords,
            KeyOf(s, degree + t) - 12, 64);
    }
}

// Walks the bar in eighths, choosing up to three hits for each from the groove.
void DrumBar(Song& song, const TrackStyle& s, uint32_t bar, bool fill) {
    const uint32_t eighth = song.ticksPerQuarter / 2u;
    // The length matters to the MIDI file only, where it places the release; the renderer gives
    // drums a fixed decay by key instead.
    auto hit = [&](int at, int key, int velocity) {
        Add(song, bar * song.barTicks + static_cast<uint32_t>(at) * eighth, eighth / 2, kSongDrums, key,
            velocity);
    };
    for (int i = 0; i < 8; ++i) {
        bool kick = false, snare = false;
        // Holds the key to play, with 0 for no hat on this eighth.
        int hat = 0;
        switch (s.groove) {
        case ROCK:
            kick = i == 0 || i == 4 || i == 5;
            snare = i == 2 || i == 6;
            hat = 42;
            break;
        case HALF_TIME:
            kick = i == 0 || i == 7;
            snare = i == 4;
            hat = i % 2 == 0 ? 42 : 0;
            break;
        case FOUR_ON_FLOOR:
            kick = i % 2 == 0;
            snare = i == 2 || i == 6;
            hat = i % 2 == 1 ? 46 : 0;
            break;
        case NO_DRUMS:
            break;
        }
        // The second half of a fill bar has a snare on every eighth and no hat, while the kick
        // keeps its pattern.
        if (fill && i >= 4) {
            snare = true;
            hat = 0;
        }
        if (kick) {
            hit(i, 36, 110);
        }
        if (snare) {
            hit(i, 38, 100);
        }
        if (hat) {
            hit(i, hat, 70);
        }
    }
}

// ---- The MIDI file ---------------------------------------------------------------------------------------

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    // Highest byte first, as MIDI stores its numbers, whatever the byte order of the machine.
    for (int i = 3; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Writes MIDI's variable-length number: seven bits a byte, highest group first, with the top bit
// set on every byte but the last. 384 is 3 * 128 + 0 and becomes 0x83 0x00. Zero still gives one
// byte, and five bytes are enough for 32 bits.
void PutVlq(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 0) {
        --n;
        out.push_back(static_cast<uint8_t>(bytes[n] | (n > 0 ? 0x80 : 0)));
    }
}

// Reads exactly four characters of the tag. The length written counts the body alone, without the
// eight bytes of tag and length.
void PutChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    out.insert(out.end(), tag, tag + 4);
    PutBe32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// Turns each note of the channel into a start and a release event, sorts them by time and writes
// the gaps between them.
std::vector<uint8_t> ChannelTrack(const Song& song, int channel) {
    struct Event {
        uint32_t tick;
        bool on;
        uint8_t key, velocity;
    };
    std::vector<Event> events;
    for (const SongNote& n : song.notes) {
        if (n.channel == channel) {
            events.push_back({n.tick, true, n.key, n.velocity});
            events.push_back({n.tick + n.length, false, n.key, 0});
        }
    }
    // If a key is struck again on the tick where it ends, a release sorted after the new start
    // would silence it. For the same reason a note needs a length above zero, or its release would
    // come before its own start.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on); // releases first
    });
    std::vector<uint8_t> t;
    const auto ch = static_cast<uint8_t>(channel);
    // The drum channel gets no program change, since General MIDI reserves it for percussion.
    if (channel != kSongDrums) {
        t.insert(t.end(), {0x00, static_cast<uint8_t>(0xC0 | ch), song.programs[channel]});
    }
    t.insert(t.end(), {0x00, static_cast<uint8_t>(0xB0 | ch), 7, 100});
    uint32_t last = 0;
    // The status byte is written once and then left out. This works because starts and releases
    // share the same status, so nothing between them changes it.
    bool running = false;
    for (const Event& e : events) {
        PutVlq(t, e.tick - last);
        last = e.tick;
        if (!running) {
            t.push_back(static_cast<uint8_t>(0x90 | ch)); // note-offs go as note-ons of velocity 0
            running = true;
        }
        t.push_back(e.key);
        t.push_back(e.velocity);
    }
    // The wait before the end marker brings each track to the song's full length, so the parts
    // loop together. No event may lie past lengthTicks, or this unsigned difference would wrap.
    PutVlq(t, song.lengthTicks - last);
    t.insert(t.end(), {0xFF, 0x2F, 0x00});
    return t;
}

// ---- Rendering -------------------------------------------------------------------------------------------

struct Voice {
    double attack, release; // seconds
    double gain;
};

// Rises linearly over the attack, holds, then falls linearly to zero after the note's length. With
// a length of 0.5 and a release of 0.04, the level at 0.52 seconds is half. The clamp keeps it
// from going negative past the release.
double Envelope(double t, double length, const Voice& v) {
    if (t < 0) {
        return 0;
    }
    double level = t < v.attack ? t / v.attack : 1.0;
    if (t > length) {
        level *= std::max(0.0, 1.0 - (t - length) / v.release);
    }
    return level;
}

// sin(2 pi p) for p in 0 .. 1, from a table.
double SinTurn(double p) {
    // Built on the first call and reused afterwards, which avoids a sine computation for each
    // sample. The mask below wraps p = 1 to the first entry, but p must not be negative, so
    // callers reduce their phase first.
    static const std::vector<double> table = [] {
        std::vector<double> t(4096);
        for (size_t i = 0; i < t.size(); ++i) {
            t[i] = std::sin(2 * kPi * static_cast<double>(i) / 4096.0);
        }
        return t;
    }();
    return table[static_cast<size_t>(p * 4096.0) & 4095];
}

// Frames a note sounds for, its release or decay included.
size_t NoteFrames(const SongNote& n, double seconds, int rate) {
    // Drums ignore the written length and run for four decay times, by which point the level is
    // down to about 2 percent. RenderNote uses the same decays, and the two must change together.
    if (n.channel == kSongDrums) {
        const double decay = n.key == 36 ? 0.15 : n.key == 38 ? 0.12 : n.key == 46 ? 0.12 : 0.03;
        return static_cast<size_t>(decay * 4 * rate);
    }
    // These match the release times of the voices in RenderNote. A smaller value here would size
    // the buffer too short and cut the note's end off.
    const double release = n.channel == kSongBass ? 0.02 : n.channel == kSongChords ? 0.08 : 0.04;
    return static_cast<size_t>((seconds + release) * rate) + 1;
}

// Adds one note to the mix from a given frame, stopping at the end of the buffer. Noise drums draw
// from the generator once per frame, so the order in which notes are rendered affects their noise.
void RenderNote(std::vector<double>& mix, size_t start, const SongNote& n, double seconds, int rate,
                uint32_t& rng) {
    // Equal temperament around key 69 at 440 Hz; 12 keys up doubles the frequency, so key 81 is
    // 880 Hz.
    const double f = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
    const double vel = n.velocity / 127.0;
    size_t count = 0;
    Voice v{0.005, 0.04, 0.2};
    switch (n.channel) {
    case kSongBass:
        v = {0.003, 0.02, 0.3};
        break;
    case kSongChords:
        v = {0.06, 0.08, 0.08};
        break;
    case kSongDrums:
        v = {0.001, 0.001, 0.0};
        break;
    default:
        break;
    }
    if (n.channel == kSongDrums) {
        const double decay = n.key == 36 ? 0.15 : n.key == 38 ? 0.12 : n.key == 46 ? 0.12 : 0.03;
        count = static_cast<size_t>(decay * 4 * rate);
        // A factor applied per frame in place of an exponential for each: after decay * rate
        // frames the envelope has dropped to 1/e.
        const double fall = std::exp(-1.0 / (decay * rate));
        const double sweepFall = std::exp(-1.0 / (0.04 * rate));
        double env = 1, sweep = 1, phase = 0, prev = 0;
        for (size_t i = 0; i < count && start + i < mix.size(); ++i, env *= fall, sweep *= sweepFall) {
            double s;
            if (n.key == 36) {
                // The pitch glides from about 120 Hz down towards 45 Hz. Adding up the phase frame
                // by frame keeps the wave continuous while its frequency changes.
                phase += (45 + 75 * sweep) / rate;
                phase -= std::floor(phase);
                s = 0.55 * SinTurn(phase);
            } else {
                // Maps the draw of 0 to 32767 onto -1 up to just below 1.
                const double white = static_cast<double>(Next(rng)) / 16384.0 - 1.0;
                // The snare uses the noise directly. The hats take the difference between
                // neighbouring samples, which weakens the low frequencies and sounds thinner and
                // brighter.
                s = n.key == 38 ? 0.3 * white : 0.12 * (white - prev);
                prev = white;
            }
            mix[start + i] += vel * env * s;
        }
        return;
    }
    count = static_cast<size_t>((seconds + v.release) * rate) + 1;
    const double step = f / rate;
    const double pluck = std::exp(-1.0 / (0.08 * rate));
    double p = 0, bright = 1;
    for (size_t i = 0; i < count && start + i < mix.size(); ++i, bright *= pluck) {
        const double t = static_cast<double>(i) / rate;
        double s;
        if (n.channel == kSongBass) {
            // A triangle wave: -1 at p = 0, up to 1 at 0.5 and back down.
            s = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        } else if (n.channel == kSongChords) {
            // A sine with a quieter octave above it; the doubled phase is wrapped back below 1 for
            // the table.
            s = SinTurn(p) + 0.3 * SinTurn(2 * p - std::floor(2 * p));
        } else {
            const double square = p < 0.5 ? 1.0 : -1.0;
            const double tri = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
            // The lead starts at full strength and settles to three quarters as bright decays,
            // which gives each note a plucked start.
            s = (0.5 * square + 0.5 * tri) * (0.75 + 0.25 * bright);
        }
        mix[start + i] += v.gain * vel * Envelope(t, seconds, v) * s;
        p += step;
        // Keeps the phase in 0 to 1, the range that the wave formulas and SinTurn rely on.
        p -= std::floor(p);
    }
}

} // namespace

Song ComposeSong(int track, int level) {
    const TrackStyle& s = kTracks[static_cast<size_t>(std::clamp(track, 0, 20))];
    level = std::clamp(level, 0, kSongLevels - 1);
    Song song;
    // Microseconds per quarter note: 150 bpm gives 400000.
    song.tempo = static_cast<uint32_t>(60000000 / s.bpm);
    song.barTicks = 4u * song.ticksPerQuarter;
    song.programs[kSongLead] = s.lead;
    song.programs[kSongBass] = s.bass;
    song.programs[kSongChords] = s.chords;

    // The melody of eight bars: a phrase of four and its answer, which repeats the first three bars and
    // ends on the key note. Shorter levels keep the first bars and the ending.
    uint32_t rng = static_cast<uint32_t>(track) * 7919u + 3u;
    const auto& prog = kProgressions[static_cast<size_t>(s.progression)];
    // One rhythm for each bar of the phrase, drawn before the level is looked at, so every level
    // of a track has the same rhythms. The answer's bars reuse them through which % 4.
    std::array<int, 4> rhythm{};
    for (int& r : rhythm) {
        r = static_cast<int>(Next(rng) % kRhythms.size());
    }
    std::vector<int> bars; // which bar of the eight each written bar is
    switch (level) {
    case 0:
    case 1:
        bars = {0, 1, 2, 3, 4, 5, 6, 7};
        break;
    case 2:
    case 3:
        bars = {0, 1, 2, 7};
        break;
    case 4:
        bars = {0, 7};
        break;
    default:
        bars = {7};
        break;
    }
    // The parts thin out as the level rises: chords go at 1, drums at 3 and bass at 4, while the
    // bar count falls at 2, 4 and 5.
    const bool chords = level == 0;
    const bool drums = level <= 2 && s.groove != NO_DRUMS;
    const bool bass = level <= 3;
    int step = 4;
    // A copy, so that rng itself stays where the phrase began and can restart the answer.
    uint32_t melodyRng = rng;
    for (size_t b = 0; b < bars.size(); ++b) {
        const int which = bars[b];
        const int degree = prog[static_cast<size_t>(which % 4)];
        const bool ending = which == 7;
        // With the walk and the generator both reset, bars 4 to 6 repeat bars 0 to 2 note for
        // note, and bar 7 departs from bar 3 only in its last note.
        if (which == 4) {
            step = 4;
            melodyRng = rng; // the answer starts as the phrase did
        }
        MelodyBar(song, s, static_cast<uint32_t>(b), degree, kRhythms[static_cast<size_t>(rhythm[which % 4])],
                  step, melodyRng, ending);
        if (bass) {
            BassBar(song, s, static_cast<uint32_t>(b), degree);
        }
        if (chords) {
            ChordBar(song, s, static_cast<uint32_t>(b), degree);
        }
        if (drums) {
            DrumBar(song, s, static_cast<uint32_t>(b), ending && bars.size() > 1);
        }
    }
    song.lengthTicks = static_cast<uint32_t>(bars.size()) * song.barTicks;
    // Notes were added part by part within each bar. The stable sort keeps that part order among
    // notes on the same tick, so the rendering order is fixed too.
    std::stable_sort(song.notes.begin(), song.notes.end(),
                     [](const SongNote& a, const SongNote& b) { return a.tick < b.tick; });
    return song;
}

std::vector<uint8_t> MidiFile(const Song& song, size_t totalSize) {
    std::vector<int> channels;
    // Channels without notes get no track, so a level of melody alone makes a file of two tracks.
    for (int ch = 0; ch < 16; ++ch) {
        if (std::any_of(song.notes.begin(), song.notes.end(),
                        [&](const SongNote& n) { return n.channel == ch; })) {
            channels.push_back(ch);
        }
    }
    std::vector<uint8_t> out;
    std::vector<uint8_t> header;
    header.insert(header.end(), {0x00, 0x01}); // format 1
    // The track count has two bytes, and the high one can stay zero: 16 channels and the tempo
    // track make 17 at most.
    header.push_back(0x00);
    header.push_back(static_cast<uint8_t>(channels.size() + 1));
    header.push_back(static_cast<uint8_t>(song.ticksPerQuarter >> 8));
    header.push_back(static_cast<uint8_t>(song.ticksPerQuarter));
    PutChunk(out, "MThd", header);

    // The tempo event carries three bytes, so the value must stay below 2^24.
    std::vector<uint8_t> tempo = {0x00,
                                  0xFF,
                                  0x51,
                                  0x03,
                                  static_cast<uint8_t>(song.tempo >> 16),
                                  static_cast<uint8_t>(song.tempo >> 8),
                                  static_cast<uint8_t>(song.tempo)};
    PutVlq(tempo, song.lengthTicks);
    tempo.insert(tempo.end(), {0xFF, 0x2F, 0x00});
    PutChunk(out, "MTrk", tempo);
    for (int ch : channels) {
        PutChunk(out, "MTrk", ChannelTrack(song, ch));
    }
    if (totalSize != 0) {
        if (out.size() + 8 > totalSize) {
            throw ForgeError("a song of " + std::to_string(out.size()) + " bytes does not fit in " +
                             std::to_string(totalSize));
        }
        // The filler's own tag and length take eight bytes: a song of 700 bytes in 1000 gets 292
        // zeros. The check above also keeps this subtraction from wrapping.
        PutChunk(out, "Fill", std::vector<uint8_t>(totalSize - out.size() - 8, 0));
    }
    return out;
}

namespace {

// Lengths are in sample frames; SongLoopPoints turns them into bytes.
struct Layout {
    double samplesPerTick;
    size_t intro, loop, after;
};

// Converts musical time to frames. At 22050 Hz, with 400000 microseconds and 96 ticks per quarter,
// a tick is 91.875 frames and a bar of 384 ticks is 35280.
Layout LayoutOf(const Song& song, const PcmFormat& format, double tail) {
    Layout l;
    l.samplesPerTick = format.rate * (song.tempo / 1e6) / song.ticksPerQuarter;
    l.intro = static_cast<size_t>(std::lround(song.barTicks * l.samplesPerTick));
    // At least one frame, since RenderSong takes positions modulo the loop's length.
    l.loop = std::max<size_t>(1, static_cast<size_t>(std::lround(song.lengthTicks * l.samplesPerTick)));
    l.after = static_cast<size_t>(std::ceil(tail * format.rate));
    return l;
}

} // namespace

// Uses the same LayoutOf as RenderSong, so the offsets agree with the rendered data. The tail adds
// frames after the loop and doesn't move either point.
RenderedSong SongLoopPoints(const Song& song, const PcmFormat& format, double tail) {
    const Layout l = LayoutOf(song, format, tail);
    RenderedSong out;
    out.loopTarget = static_cast<uint32_t>(l.intro * format.BlockAlign());
    out.loopEnd = static_cast<uint32_t>((l.intro + l.loop) * format.BlockAlign());
    return out;
}

RenderedSong RenderSong(const Song& song, const PcmFormat& format, double tail) {
    const int rate = static_cast<int>(format.rate);
    const Layout l = LayoutOf(song, format, tail);
    const size_t total = l.intro + l.loop + l.after;
    // A fixed seed makes the drum noise, and so the whole output, the same on every run.
    uint32_t rng = 0x2545F491u;
    // The loop is rendered once on a ring of its own length, so the notes that ring past its end sound
    // over its start: every pass of the loop is then the same to the sample.
    std::vector<double> note;
    auto render = [&](const SongNote& n, std::vector<double>& into, size_t at, bool ring) {
        const double seconds = n.length * l.samplesPerTick / rate;
        note.assign(NoteFrames(n, seconds, rate), 0.0);
        RenderNote(note, 0, n, seconds, rate, rng);
        // Rounding can put a late note exactly on the ring's end, so its start is wrapped as well.
        // A note longer than the ring simply goes round again.
        size_t pos = ring ? at % into.size() : at;
        for (size_t i = 0; i < note.size(); ++i, ++pos) {
            if (pos >= into.size()) {
                if (!ring) {
                    break;
                }
                pos = 0;
            }
            into[pos] += note[i];
        }
    };
    std::vector<double> loop(l.loop, 0.0);
    for (const SongNote& n : song.notes) {
        render(n, loop, static_cast<size_t>(std::lround(n.tick * l.samplesPerTick)), true);
    }
    // The intro ends within its bar (its last few milliseconds fade out), so from the loop target on the
    // data is the loop alone, as it is after the loop's end.
    std::vector<double> mix(total, 0.0);
    std::vector<double> intro(l.intro, 0.0);
    for (const SongNote& n : song.notes) {
        if (n.channel != kSongLead && n.tick < song.barTicks) {
            render(n, intro, static_cast<size_t>(std::lround(n.tick * l.samplesPerTick)), false);
        }
    }
    // A fiftieth of a second, or the whole intro if that is shorter.
    const size_t fade = std::min<size_t>(l.intro, static_cast<size_t>(rate / 50));
    for (size_t i = 0; i < l.intro; ++i) {
        const size_t left = l.intro - i;
        mix[i] = left < fade ? intro[i] * static_cast<double>(left) / static_cast<double>(fade) : intro[i];
    }
    for (size_t i = l.intro; i < total; ++i) {
        // The modulo carries on into the tail, so the frame k after the loop's end equals the
        // frame k after its start.
        mix[i] = loop[(i - l.intro) % l.loop];
    }
    RenderedSong out = SongLoopPoints(song, format, tail);
    out.data.reserve(total * format.BlockAlign());
    for (double v : mix) {
        // The tanh bends loud peaks smoothly instead of clipping them, and bounds the result to
        // kStreamLevel either way. A mix value of 1 comes out at about 0.24.
        const double shaped = std::tanh(v * 1.1) * kStreamLevel;
        for (uint16_t c = 0; c < format.channels; ++c) {
            AppendSample(out.data, format, shaped);
        }
    }
    return out;
}

} // namespace forge
