// Generated music: for each of the 21 tracks a short looping song in its own key, mode, tempo, groove and
// instruments, written as a standard MIDI file (for the MIDI player) and rendered to a wave file with a
// loop point (for the wave stream). Both carry the same tune.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/forge/wave_image.h"

namespace forge {

inline constexpr int kSongLead = 0;   // channel of the melody
inline constexpr int kSongBass = 1;   // of the bass
inline constexpr int kSongChords = 2; // of the held chords
inline constexpr int kSongDrums = 9;  // the General MIDI drum channel

struct SongNote {
    uint32_t tick = 0;
    uint32_t length = 0;
    uint8_t channel = 0;
    uint8_t key = 60;
    uint8_t velocity = 100;
};

struct Song {
    uint16_t ticksPerQuarter = 96;
    uint32_t tempo = 500000; // microseconds per quarter note
    uint32_t barTicks = 384;
    uint32_t lengthTicks = 0;    // the loop: every note ends by here, and the song with it
    uint8_t programs[16] = {};   // General MIDI program of each channel
    std::vector<SongNote> notes; // by start
};

// How much of a track's arrangement is written: 0 is all of it (lead, bass, chords and drums over eight
// bars); each step up leaves out more, down to a single bar of melody. kSongLevels steps in all.
inline constexpr int kSongLevels = 6;
Song ComposeSong(int track, int level = 0);

// The song as a format-1 standard MIDI file: a tempo track and one track per part, running status, every
// track ending at the loop. totalSize 0 leaves it as it is; otherwise a chunk of zeros named "Fill" that
// players skip brings it to exactly totalSize bytes. Throws ForgeError when the song alone is larger.
std::vector<uint8_t> MidiFile(const Song& song, size_t totalSize = 0);

// The song rendered for the wave stream: one bar of intro (the accompaniment of the first bar), the loop,
// then the loop again for at least `tail` seconds more, so a stream that jumps back at its own block
// boundary keeps playing the same music: after the loop's end the data repeats what follows its target
// sample for sample (notes that ring past the loop's end sound over its start, in every pass alike).
// loopTarget and loopEnd are data offsets in bytes, on sample frames.
struct RenderedSong {
    std::vector<uint8_t> data;
    uint32_t loopTarget = 0;
    uint32_t loopEnd = 0;
};
RenderedSong RenderSong(const Song& song, const PcmFormat& format, double tail = 4.5);
// The loop points RenderSong gives, without the data.
RenderedSong SongLoopPoints(const Song& song, const PcmFormat& format, double tail = 4.5);

} // namespace forge
