// A standard MIDI file player: parses format 0 and 1 files into one time-ordered list of channel events
// (the tracks merged by time, tempo changes folded into the times) and plays it frame by frame at the
// mixer's rate on a MidiSynth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class MidiSequencer {
public:
    static constexpr int kChannels = 16;
    static constexpr int kDefaultChannelVolume = 100;

    // One channel message at its frame (counted from the start of the song at the mixer's rate).
    struct Event {
        uint64_t frame = 0;
        uint8_t status = 0, data1 = 0, data2 = 0;
    };

    explicit MidiSequencer(int rate);

    // Reads a song. On failure nothing is loaded and `error` says why. Unknown chunks are skipped; system
    // exclusive messages and meta events other than tempo and end of track are left out.
    bool Load(const uint8_t* data, size_t size, std::string& error);
    void Clear();
    bool IsLoaded() const { return m_loaded; }
    const std::vector<Event>& Events() const { return m_events; }
    // The frame where the song ends: its last end of track.
    uint64_t EndFrame() const { return m_endFrame; }

    // Start from the beginning: the channel volumes (100 each, moved by the offset) go out first when a synth
    // is given.
    void Start(MidiSynth* synth);
    // Halts where it is; every channel's sustain and notes are released.
    void Stop(MidiSynth* synth);
    // Goes on from where Stop left it.
    void Resume();
    bool IsPlaying() const { return m_playing; }
    uint64_t Position() const { return m_position; }

    // At the end of the song: back to the start when set (the default), else stop.
    void SetLoop(bool loop) { m_loop = loop; }
    bool GetLoop() const { return m_loop; }

    // The volume offset is added to every channel volume (controller 7) the song sends, within 0 .. 127;
    // with a synth, every channel's volume is sent again at once.
    void SetVolumeOffset(int offset, MidiSynth* synth);
    int VolumeOffset() const { return m_volumeOffset; }

    // Inside the callback: sends every event that is due at the current position (looping or stopping at
    // the end) and returns how many frames may be rendered before the next one is due (1 .. limit).
    int Dispatch(MidiSynth& synth, int limit);
    void Advance(int frames);

private:
    void Send(MidiSynth& synth, const Event& e);
    void SendVolumes(MidiSynth& synth);
    static void AllNotesOff(MidiSynth& synth);

    int m_rate;
    bool m_loaded = false;
    std::vector<Event> m_events;
    uint64_t m_endFrame = 0;
    size_t m_next = 0;
    uint64_t m_position = 0;
    bool m_playing = false;
    bool m_loop = true;
    int m_volumeOffset = 0;
    uint8_t m_channelVolume[kChannels]{};
};

// Renders `frames` stereo frames of the synth into out (added), sending each playing sequencer's events
// on their frame.
void RenderMidi(MidiSynth& synth, MidiSequencer* const* sequencers, int count, float* out, int frames);

} // namespace platform
