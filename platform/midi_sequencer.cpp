/*
 * Load turns the bytes of a song into events stamped with output frames. Each track is read
 * through a Reader into one shared list stamped in ticks, which Load then sorts and converts with
 * the tempo in force. Playback rests on two fields: m_position, the current frame, and m_next, the
 * first event not yet sent. Dispatch sends what is due and says how far the synth may render; the
 * caller renders that much and then calls Advance with the same number. Nothing here locks, so a
 * sequencer must not be loaded, started or stopped while another thread renders it.
 */
#include "platform/midi_sequencer.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kDefaultTempo = 500000; // microseconds per quarter note
// Far beyond any real song, yet low enough that adding rendered frames to a position near it
// cannot overflow 64 bits.
constexpr uint64_t kFrameLimit = 1ull << 62;

// A bounds-checked reader over a part of the file; the first failure sticks.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_pos >= m_size; }
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_size - m_pos; }
    // Gives 0 once a read has failed, so callers may make several reads in a row and test Ok()
    // once before they use the values.
    uint8_t U8() {
        if (!Need(1)) {
            return 0;
        }
        return m_data[m_pos++];
    }
    uint32_t Be(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = (v << 8) | U8();
        }
        return v;
    }
    // A variable-length quantity: at most four bytes.
    uint32_t Vlq() {
        // Seven bits a byte, high bits first, with bit 7 meaning that more follow: 0x81 0x48 gives
        // (1 << 7) | 0x48 = 200. A fourth byte that still has bit 7 set fails the reader.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = U8();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                return v;
            }
        }
        m_ok = false;
        return 0;
    }
    void Skip(size_t n) {
        if (Need(n)) {
            m_pos += n;
        }
    }

private:
    bool Need(size_t n) {
        // m_pos never passes m_size, so the subtraction cannot wrap; testing m_pos + n instead
        // could overflow for a huge n.
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            return false;
        }
        return true;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Only Channel events reach the finished list; Tempo and End are used up by Load while it works
// out the frames.
enum class Kind : uint8_t { Channel, Tempo, End };

struct TimedEvent {
    uint64_t tick = 0;
    Kind kind = Kind::Channel;
    uint8_t status = 0, data1 = 0, data2 = 0;
    uint32_t tempo = 0;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two.
int DataBytes(uint8_t status) {
    const uint8_t type = status & 0xF0;
    return type == 0xC0 || type == 0xD0 ? 1 : 2;
}

// Appends one track's events to out, with ticks counted from the track's start. The reader is a
// copy, so the caller must skip the chunk itself. On failure out may already hold part of the
// track, which does no harm because Load then drops the whole list.
bool ReadTrack(Reader r, std::vector<TimedEvent>& out, std::string& error) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!r.AtEnd()) {
        tick += r.Vlq();
        uint8_t b = r.U8();
        if (!r.Ok()) {
            error = "トラックの途中で切れている";
            return false;
        }
        if (b == 0xFF) {
            const uint8_t type = r.U8();
            const uint32_t length = r.Vlq();
            if (!r.Ok() || length > r.Left()) {
                error = "メタイベントが壊れている";
                return false;
            }
            if (type == 0x2F) {
                break; // end of track
            }
            // The tempo is the first three bytes, for example 07 A1 20 for 500000; bytes beyond
            // them are skipped. A shorter tempo event is passed over like any other meta event.
            if (type == 0x51 && length >= 3) {
                TimedEvent e;
                e.tick = tick;
                e.kind = Kind::Tempo;
                e.tempo = r.Be(3);
                out.push_back(e);
                r.Skip(length - 3);
            } else {
                r.Skip(length);
            }
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            const uint32_t length = r.Vlq();
            if (!r.Ok() || length > r.Left()) {
                error = "システムエクスクルーシブが壊れている";
                return false;
            }
            r.Skip(length);
            continue;
        }
        TimedEvent e;
        e.tick = tick;
        // A byte below 0x80 here is already the first data byte of a message that reuses the last
        // channel status. After 90 3C 40, the bytes 3E 40 with a delta time before them are
        // another note on for channel 0. Meta and system exclusive events in between leave the
        // remembered status alone.
        if (b & 0x80) {
            if (b >= 0xF0) {
                error = "ファイルに置けないステータスがある";
                return false;
            }
            running = b;
            b = r.U8();
        } else if (!running) {
            error = "ステータスのないデータバイトがある";
            return false;
        }
        e.status = running;
        e.data1 = b;
        if (DataBytes(running) == 2) {
            e.data2 = r.U8();
        }
        if (!r.Ok()) {
            error = "トラックの途中で切れている";
            return false;
        }
        if ((e.data1 | e.data2) & 0x80) {
            error = "データバイトの最上位ビットが立っている";
            return false;
        }
        out.push_back(e);
    }
    // Added even when the data stops without an end-of-track event, so silence after the last note
    // still counts towards the song's length.
    TimedEvent end;
    end.tick = tick;
    end.kind = Kind::End;
    out.push_back(end);
    return true;
}

} // namespace

MidiSequencer::MidiSequencer(int rate) : m_rate(rate > 0 ? rate : 44100) {
    std::fill(std::begin(m_channelVolume), std::end(m_channelVolume), kDefaultChannelVolume);
}

// Loop setting, volume offset and channel volumes are kept, so the first two carry over to the
// next song.
void MidiSequencer::Clear() {
    m_loaded = false;
    m_playing = false;
    m_events.clear();
    m_endFrame = 0;
    m_next = 0;
    m_position = 0;
}

bool MidiSequencer::Load(const uint8_t* data, size_t size, std::string& error) {
    Clear();
    // Null data is read as an empty file and fails the signature test.
    Reader file(data, data ? size : 0);
    if (file.Be(4) != 0x4D546864u) { // "MThd"
        error = "標準MIDIファイルではない";
        return false;
    }
    const uint32_t headerLength = file.Be(4);
    const uint32_t format = file.Be(2);
    const uint32_t tracks = file.Be(2);
    const uint32_t division = file.Be(2);
    if (!file.Ok() || headerLength < 6 || headerLength - 6 > file.Left()) {
        error = "ヘッダが壊れている";
        return false;
    }
    if (format > 1) {
        error = "形式0と1以外には対応していない";
        return false;
    }
    // Zero would become a zero divisor in the tick conversion below; the top bit marks time code
    // units instead of ticks per quarter note.
    if (division == 0 || (division & 0x8000)) {
        error = "この時間単位には対応していない";
        return false;
    }
    file.Skip(headerLength - 6);

    std::vector<TimedEvent> timed;
    uint32_t tracksRead = 0;
    // Chunks with other ids do not count as tracks. A file holding fewer tracks than its header
    // promises is accepted as long as one was read.
    while (tracksRead < tracks && file.Left() >= 8) {
        const uint32_t id = file.Be(4);
        const uint32_t length = file.Be(4);
        if (length > file.Left()) {
            error = "チャンクがファイルの外にはみ出している";
            return false;
        }
        if (id == 0x4D54726Bu) { // "MTrk"
            if (!ReadTrack(Reader(data + file.Pos(), length), timed, error)) {
                return false;
            }
            ++tracksRead;
        }
        file.Skip(length);
    }
    if (tracksRead == 0) {
        error = "トラックがない";
        return false;
    }

    // Merge by time (a stable sort keeps each track's order and the track order at equal times), then turn
    // ticks into frames through the tempo map.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
    unsigned __int128 elapsed = 0; // ticks × microseconds per quarter note
    // The sum stays undivided, so rounding does not build up over tempo changes. With 480 ticks to
    // the quarter and the default tempo, tick 960 gives 960 * 500000 = 480000000; times 44100,
    // over 480 * 1000000, that is frame 44100, one second.
    const unsigned __int128 perFrame = static_cast<unsigned __int128>(division) * 1000000u;
    uint32_t tempo = kDefaultTempo;
    uint64_t lastTick = 0;
    for (const TimedEvent& t : timed) {
        // The ticks up to this event still run at the old tempo; a tempo event changes only what
        // comes after it.
        elapsed += static_cast<unsigned __int128>(t.tick - lastTick) * tempo;
        lastTick = t.tick;
        const unsigned __int128 frame128 = elapsed * static_cast<unsigned>(m_rate) / perFrame;
        const uint64_t frame = frame128 > kFrameLimit ? kFrameLimit : static_cast<uint64_t>(frame128);
        switch (t.kind) {
        case Kind::Tempo:
            tempo = t.tempo;
            break;
        case Kind::End:
            m_endFrame = std::max(m_endFrame, frame);
            break;
        case Kind::Channel:
            m_events.push_back(Event{frame, t.status, t.data1, t.data2});
            m_endFrame = std::max(m_endFrame, frame);
            break;
        }
    }
    m_loaded = true;
    return true;
}

void MidiSequencer::Start(MidiSynth* synth) {
    m_next = 0;
    m_position = 0;
    m_playing = m_loaded;
    std::fill(std::begin(m_channelVolume), std::end(m_channelVolume), kDefaultChannelVolume);
    if (synth && m_loaded) {
        SendVolumes(*synth);
    }
}

// Position and next event stay put for Resume. Notes cut off here are not struck again then.
void MidiSequencer::Stop(MidiSynth* synth) {
    m_playing = false;
    if (synth && m_loaded) {
        AllNotesOff(*synth);
    }
}

void MidiSequencer::Resume() {
    m_playing = m_loaded;
}

// m_channelVolume holds the song's own values without the offset, so clamping loses nothing: a
// volume of 100 with offset -120 goes out as 0, and returns to 100 when the offset goes back to 0.
void MidiSequencer::SetVolumeOffset(int offset, MidiSynth* synth) {
    m_volumeOffset = offset;
    if (synth && m_loaded) {
        SendVolumes(*synth);
    }
}

int MidiSequencer::Dispatch(MidiSynth& synth, int limit) {
    // At least one frame, so that a render loop built on the result always moves on.
    limit = std::max(limit, 1);
    while (m_playing) {
        while (m_next < m_events.size() && m_events[m_next].frame <= m_position) {
            Send(synth, m_events[m_next++]);
        }
        // After the last event the song still runs to its end frame, which keeps trailing silence
        // before a loop.
        const uint64_t due = m_next < m_events.size() ? m_events[m_next].frame : m_endFrame;
        if (m_position < due) {
            return static_cast<int>(std::min<uint64_t>(due - m_position, static_cast<uint64_t>(limit)));
        }
        // A song of length zero stops even when looping: it would be a modulo by zero, and time
        // would never pass.
        if (!m_loop || m_endFrame == 0) {
            m_playing = false;
            break;
        }
        AllNotesOff(synth);
        // Keeps any overshoot, so position 1005 in a song of 1000 frames goes on at 5. The outer
        // loop then sends the events due there before returning.
        m_position %= m_endFrame;
        m_next = 0;
    }
    return limit;
}

void MidiSequencer::Advance(int frames) {
    if (m_playing && frames > 0) {
        m_position += static_cast<uint64_t>(frames);
    }
}

void MidiSequencer::Send(MidiSynth& synth, const Event& e) {
    // Controller 7 is channel volume: the song's value is remembered and the shifted one sent.
    // Other messages pass unchanged.
    if ((e.status & 0xF0) == 0xB0 && e.data1 == 7) {
        m_channelVolume[e.status & 0x0F] = e.data2;
        synth.Send(e.status, 7, static_cast<uint8_t>(std::clamp(e.data2 + m_volumeOffset, 0, 127)));
        return;
    }
    synth.Send(e.status, e.data1, e.data2);
}

void MidiSequencer::SendVolumes(MidiSynth& synth) {
    for (int ch = 0; ch < kChannels; ++ch) {
        synth.Send(static_cast<uint8_t>(0xB0 | ch), 7,
                   static_cast<uint8_t>(std::clamp(m_channelVolume[ch] + m_volumeOffset, 0, 127)));
    }
}

void MidiSequencer::AllNotesOff(MidiSynth& synth) {
    for (int ch = 0; ch < kChannels; ++ch) {
        // The pedal goes up first, as a held pedal would keep notes sounding after the all notes
        // off message.
        synth.Send(static_cast<uint8_t>(0xB0 | ch), 64, 0);  // sustain off
        synth.Send(static_cast<uint8_t>(0xB0 | ch), 123, 0); // all notes off
    }
}

// Each step is the shortest wait of any playing sequencer. With 100 frames left, if the first may
// run 60 and the second 20, all advance 20, and the first has 40 to go on the next round. Events
// it already sent are not repeated, since its m_next has moved on.
void RenderMidi(MidiSynth& synth, MidiSequencer* const* sequencers, int count, float* out, int frames) {
    int done = 0;
    while (done < frames) {
        int step = frames - done;
        for (int i = 0; i < count; ++i) {
            if (sequencers[i]->IsPlaying()) {
                step = std::min(step, sequencers[i]->Dispatch(synth, step));
            }
        }
        synth.Render(out + static_cast<ptrdiff_t>(done) * 2, step);
        for (int i = 0; i < count; ++i) {
            sequencers[i]->Advance(step);
        }
        done += step;
    }
}

} // namespace platform
