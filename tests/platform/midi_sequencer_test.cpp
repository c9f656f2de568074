/*
 * Feeds small MIDI files built in memory to MidiSequencer and checks which messages reach a
 * recording synth, and at which frame. The path is Load, then Start, then RenderMidi, which
 * advances the synth's clock and sends the events that fall due. The fake synth keeps messages and
 * note releases with their frames, so timing is compared exactly. The last tests call Load on
 * malformed and unusual files and look at the result, the error text and the number of events
 * kept.
 */
#include "platform/midi_sequencer.h"

#include <gtest/gtest.h>

#include "tests/support/fake_synth.h"

namespace {

using testsupport::FakeSynth;
using testsupport::SmfBuilder;
using Message = FakeSynth::Message;

constexpr int kRate = 44100;

// Division 480 at the default tempo: 480 ticks are half a second, 22,050 frames. After the tempo change
// at tick 480 (250,000 us per quarter note), 480 ticks are 11,025 frames.
std::vector<uint8_t> TimelineSong() {
    // Delta times hold seven bits a byte, and a set top bit means that more follows: 0x83 0x60 is
    // 3 * 128 + 96 = 480 ticks, 0x81 0x70 is 128 + 112 = 240. The tempo bytes 0x03 0xD0 0x90 are
    // 250,000.
    return SmfBuilder(1, 480)
        .Track({0x83, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}) // tempo map
        .Track({0x00, 0x90, 0x3C, 0x64,                          // note on at 0
                0x83, 0x60, 0x3E, 0x64,                          // running status at 480
                0x83, 0x60, 0x3C, 0x00})                         // running status at 960
        .Track({0x81, 0x70, 0xC1, 0x05,                          // program change at 240
                0x81, 0x70, 0x06})                               // running status, one data byte, at 480
        .Bytes();
}

// Tick 240 falls on 22,050 / 2 = 11,025 and tick 960 on 22,050 + 11,025 = 33,075. Two events share
// tick 480, and there the earlier track goes first. A program change has one data byte, so its
// second stands as 0.
const std::vector<Message> kTimeline = {
    {0, 0x90, 0x3C, 0x64},  {11025, 0xC1, 0x05, 0},    {22050, 0x90, 0x3E, 0x64},
    {22050, 0xC1, 0x06, 0}, {33075, 0x90, 0x3C, 0x00},
};

class MidiSequencerTest : public ::testing::Test {
protected:
    void Load(const std::vector<uint8_t>& song) {
        std::string error;
        ASSERT_TRUE(sequencer.Load(song.data(), song.size(), error)) << error;
    }
    // Renders in the mixer's chunks.
    void Render(int frames) {
        // One stereo buffer serves all the chunks, because these tests look at the messages the
        // synth recorded and not at the samples.
        std::vector<float> out(256 * 2);
        platform::MidiSequencer* list[] = {&sequencer};
        while (frames > 0) {
            const int n = std::min(frames, 256);
            platform::RenderMidi(synth, list, 1, out.data(), n);
            frames -= n;
        }
    }
    platform::MidiSequencer sequencer{kRate};
    FakeSynth synth;
};

TEST_F(MidiSequencerTest, TracksMergeByTimeWithRunningStatusAndTempoChanges) {
    Load(TimelineSong());
    EXPECT_EQ(sequencer.EndFrame(), 33075u);
    sequencer.SetLoop(false);
    sequencer.Start(&synth);
    // 40,000 frames go past the end at 33,075, so the song has the time to finish and stop by
    // itself.
    Render(40000);
    EXPECT_EQ(synth.SongMessages(), kTimeline);
    EXPECT_FALSE(sequencer.IsPlaying()); // played once
    EXPECT_TRUE(synth.NotesOffFrames().empty());
}

TEST_F(MidiSequencerTest, LoopsAtTheEndWithEveryNoteReleased) {
    Load(TimelineSong());
    EXPECT_TRUE(sequencer.GetLoop()); // looping is the default
    sequencer.Start(&synth);
    // Two whole passes and 100 frames of a third, enough for the third pass to send its first note
    // at 66,150.
    Render(2 * 33075 + 100);
    std::vector<Message> expected = kTimeline;
    for (const Message& m : kTimeline) {
        // The second pass is the first one moved by the song's length. This holds only if the loop
        // also goes back to the default tempo; at the faster tempo, tick 240 would come too early.
        expected.push_back({m.frame + 33075, m.status, m.data1, m.data2});
    }
    expected.push_back({2 * 33075, 0x90, 0x3C, 0x64});
    EXPECT_EQ(synth.SongMessages(), expected);
    EXPECT_EQ(synth.NotesOffFrames(), (std::vector<uint64_t>{33075, 2 * 33075}));
    EXPECT_TRUE(sequencer.IsPlaying());
}

TEST_F(MidiSequencerTest, TheVolumeOffsetMovesEveryChannelVolumeWithinRange) {
    // Channel 0 sets its own volume to 0x64 = 100 at tick 0 and, by running status, to 0x7F = 127
    // at tick 480. The other fifteen channels never set one.
    Load(SmfBuilder(0, 480).Track({0x00, 0xB0, 0x07, 0x64, 0x83, 0x60, 0x07, 0x7F}).Bytes());
    auto volumes = [&](uint64_t from) {
        std::vector<std::pair<int, int>> out; // channel, value
        for (const Message& m : synth.messages) {
            // A status of 0xB0 to 0xBF is a control change with the channel in its low four bits,
            // and controller 7 is the channel volume.
            if (m.frame >= from && (m.status & 0xF0) == 0xB0 && m.data1 == 7) {
                out.push_back({m.status & 0x0F, m.data2});
            }
        }
        return out;
    };
    sequencer.SetVolumeOffset(-20, nullptr); // nothing sent without a synth
    EXPECT_TRUE(synth.messages.empty());
    sequencer.SetLoop(false);
    sequencer.Start(&synth);
    const auto start = volumes(0);
    ASSERT_EQ(start.size(), 16u); // every channel at 100 - 20
    for (int ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(start[static_cast<size_t>(ch)], std::make_pair(ch, 80));
    }
    // Drops the sixteen volumes sent by Start, so that what follows comes from the song alone: 100
    // - 20 = 80 and 127 - 20 = 107.
    synth.messages.clear();
    Render(30000);
    EXPECT_EQ(volumes(0), (std::vector<std::pair<int, int>>{{0, 80}, {0, 107}}));

    struct Case {
        int offset;
        int channel0, others;
    };
    // Offsets count from the song's own volumes, now 127 on channel 0 and 100 elsewhere, and do
    // not add up from call to call. So -40 gives 87 and 60, 30 gives 157 and 130, both held at
    // 127, and -130 gives -3 and -30, both held at 0.
    for (const Case& c : {Case{-40, 87, 60}, Case{30, 127, 127}, Case{-130, 0, 0}}) {
        synth.messages.clear();
        sequencer.SetVolumeOffset(c.offset, &synth);
        const auto sent = volumes(0);
        ASSERT_EQ(sent.size(), 16u);
        EXPECT_EQ(sent[0].second, c.channel0) << c.offset;
        EXPECT_EQ(sent[15].second, c.others) << c.offset;
        EXPECT_EQ(sequencer.VolumeOffset(), c.offset);
    }
}

TEST_F(MidiSequencerTest, StopReleasesTheNotesAndResumeGoesOnFromThere) {
    Load(TimelineSong());
    sequencer.SetLoop(false);
    sequencer.Start(&synth);
    Render(5000);
    sequencer.Stop(&synth);
    EXPECT_EQ(synth.NotesOffFrames(), (std::vector<uint64_t>{5000}));
    Render(10000); // stopped: time does not move for the song
    sequencer.Resume();
    Render(40000);
    // The first note went out before the stop. The later events come 10,000 frames late by the
    // synth's clock, which ran on during the pause.
    std::vector<Message> expected = {kTimeline[0]};
    for (size_t i = 1; i < kTimeline.size(); ++i) {
        expected.push_back(
            {kTimeline[i].frame + 10000, kTimeline[i].status, kTimeline[i].data1, kTimeline[i].data2});
    }
    EXPECT_EQ(synth.SongMessages(), expected);
}

TEST_F(MidiSequencerTest, TwoSequencersShareTheSynthAndKeepTheirOwnTimes) {
    Load(TimelineSong());
    platform::MidiSequencer other(kRate);
    // 0x82 0x70 is 2 * 128 + 112 = 368 ticks, and 368 * 22,050 / 480 = 16,905 frames.
    const auto song = SmfBuilder(0, 480).Track({0x82, 0x70, 0x91, 0x40, 0x50}).Bytes(); // tick 368
    std::string error;
    ASSERT_TRUE(other.Load(song.data(), song.size(), error)) << error;
    sequencer.SetLoop(false);
    other.SetLoop(false);
    sequencer.Start(nullptr);
    other.Start(nullptr);
    std::vector<float> out(2 * 30000);
    platform::MidiSequencer* list[] = {&sequencer, &other};
    platform::RenderMidi(synth, list, 2, out.data(), 30000);
    EXPECT_EQ(synth.clock, 30000u);
    // One call covers both songs, and their events must interleave by frame. The last event of the
    // first song, at 33,075, lies beyond the 30,000 frames rendered.
    const std::vector<Message> expected = {
        kTimeline[0], kTimeline[1], {16905, 0x91, 0x40, 0x50}, kTimeline[2], kTimeline[3]};
    EXPECT_EQ(synth.SongMessages(), expected);
}

TEST(MidiSequencerLoadTest, MalformedFilesAreRefusedAndOddButValidOnesRead) {
    auto track = [](std::initializer_list<uint8_t> events, bool eot = true) {
        return SmfBuilder(0, 96).Track(events, eot).Bytes();
    };
    auto header = [](uint16_t format, uint16_t division) {
        return SmfBuilder(format, division).Track({}).Bytes();
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        size_t events;
    };
    auto overlong = track({0x00, 0x90, 0x3C, 0x64});
    // The header chunk takes 14 bytes and the track's tag four more, so the big-endian length
    // fills bytes 18 to 21, and this is its lowest byte.
    overlong[21] = 0x40; // the track's length now runs past the end
    // The count covers channel messages only; meta and system exclusive events are read past. In
    // the case with the unknown chunk, the second note has no status byte and relies on the 0x90
    // sent before the meta event.
    const Case cases[] = {
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
        {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, false, 0},
        {"empty", {}, false, 0},
        {"format 2", header(2, 96), false, 0},
        {"time code division", header(1, 0xE728), false, 0},
        {"division 0", header(0, 0), false, 0},
        {"track past the end", overlong, false, 0},
        {"data byte before any status", track({0x00, 0x3C, 0x64}), false, 0},
        {"data byte with the top bit", track({0x00, 0x90, 0x3C, 0x80}), false, 0},
        {"variable length of five bytes", track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64}), false, 0},
        {"meta event past the end", track({0x00, 0xFF, 0x01, 0x10, 'a'}, false), false, 0},
        {"event cut off", track({0x00, 0x90, 0x3C}, false), false, 0},
        {"system common status", track({0x00, 0xF2, 0x00, 0x00}), false, 0},
        {"no track at all", SmfBuilder(0, 96).Chunk("XFIH", {1, 2, 3}).Bytes(1), false, 0},
        {"unknown chunk and system exclusive skipped",
         SmfBuilder(1, 96)
             .Chunk("XFIH", {1, 2, 3})
             .Track({0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x03, 0x01, 'x',
                     0x10, 0x3C, 0x00})
             .Bytes(),
         true, 2},
        {"track without an end", track({0x00, 0xC0, 0x01, 0x60, 0x02}, false), true, 2},
        {"fewer tracks than declared", SmfBuilder(1, 96).Track({0x00, 0x90, 0x3C, 0x64}).Bytes(3), true, 1},
        {"events after the end of track ignored",
         SmfBuilder(0, 96).Track({0x00, 0xFF, 0x2F, 0x00, 0x00, 0x90, 0x3C, 0x64}, false).Bytes(), true, 0},
    };
    for (const Case& c : cases) {
        platform::MidiSequencer s(kRate);
        std::string error;
        const bool ok = s.Load(c.bytes.data(), c.bytes.size(), error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error;
        EXPECT_EQ(s.IsLoaded(), c.ok) << c.name;
        EXPECT_EQ(s.Events().size(), c.events) << c.name;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(MidiSequencerLoadTest, ASongThatEndsAtOnceDoesNotLoopForever) {
    const auto song = SmfBuilder(0, 96).Track({0x00, 0x90, 0x3C, 0x64}).Bytes();
    platform::MidiSequencer s(kRate);
    std::string error;
    ASSERT_TRUE(s.Load(song.data(), song.size(), error));
    EXPECT_EQ(s.EndFrame(), 0u);
    FakeSynth synth;
    s.Start(nullptr);
    // Looping is still on, but all the events lie at frame 0, so going back to the start would
    // never use up any frames. Dispatch must stop the song, return all 64 frames and send the note
    // just once.
    EXPECT_EQ(s.Dispatch(synth, 64), 64);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(synth.SongMessages().size(), 1u);
}

} // namespace
