// A MidiSynth that records every message with the frame at which it arrived, and a builder of standard MIDI
// files for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace testsupport {

class FakeSynth : public platform::MidiSynth {
public:
    struct Message {
        uint64_t frame;
        uint8_t status, data1, data2;
        bool operator==(const Message&) const = default;
    };

    void Send(uint8_t status, uint8_t data1, uint8_t data2) override {
        messages.push_back({clock, status, data1, data2});
    }
    // Adds a constant level so that the mixer's use of the synth shows in the output.
    void Render(float* out, int frames) override {
        for (int i = 0; i < frames * 2; ++i) {
            out[i] += level;
        }
        clock += static_cast<uint64_t>(frames);
    }

    // The messages other than controllers 7, 64 and 123 (the player's own volume and note releases).
    std::vector<Message> SongMessages() const {
        std::vector<Message> out;
        for (const Message& m : messages) {
            const bool controller = (m.status & 0xF0) == 0xB0;
            if (!controller || (m.data1 != 7 && m.data1 != 64 && m.data1 != 123)) {
                out.push_back(m);
            }
        }
        return out;
    }
    // Frames of every "all notes off" sent on channel 0.
    std::vector<uint64_t> NotesOffFrames() const {
        std::vector<uint64_t> out;
        for (const Message& m : messages) {
            if (m.status == 0xB0 && m.data1 == 123) {
                out.push_back(m.frame);
            }
        }
        return out;
    }

    std::vector<Message> messages;
    uint64_t clock = 0;
    float level = 0.0f;
};

// Standard MIDI file bytes.
class SmfBuilder {
public:
    SmfBuilder(uint16_t format, uint16_t division) : m_format(format), m_division(division) {}

    // A track from raw event bytes (deltas included); an end of track is appended unless asked not to.
    SmfBuilder& Track(std::initializer_list<uint8_t> events, bool endOfTrack = true) {
        std::vector<uint8_t> body(events);
        if (endOfTrack) {
            body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        }
        m_chunks.push_back({"MTrk", body});
        ++m_tracks;
        return *this;
    }
    SmfBuilder& Chunk(const char* id, std::vector<uint8_t> body) {
        m_chunks.push_back({id, std::move(body)});
        return *this;
    }
    std::vector<uint8_t> Bytes(int declaredTracks = -1) const {
        std::vector<uint8_t> out;
        Text(out, "MThd");
        Be(out, 6, 4);
        Be(out, m_format, 2);
        Be(out, declaredTracks < 0 ? m_tracks : static_cast<uint32_t>(declaredTracks), 2);
        Be(out, m_division, 2);
        for (const auto& [id, body] : m_chunks) {
            Text(out, id.c_str());
            Be(out, static_cast<uint32_t>(body.size()), 4);
            for (uint8_t b : body) {
                out.push_back(b);
            }
        }
        return out;
    }

private:
    static void Text(std::vector<uint8_t>& out, const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(t[i]));
        }
    }
    static void Be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    uint16_t m_format, m_division;
    uint32_t m_tracks = 0;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_chunks;
};

} // namespace testsupport
