// The MIDI reader: the input is a standard MIDI file. A song that loads has its events in time order
// within its length, and plays through the renderer (as the audio callback plays it) from start to end.
#include <string>
#include <vector>

#include "platform/midi_sequencer.h"
#include "platform/mixer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class CountingSynth : public platform::MidiSynth {
public:
    void Send(uint8_t status, uint8_t data1, uint8_t data2) override { sum += status + data1 + data2; }
    void Render(float*, int) override {}
    uint64_t sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    platform::MidiSequencer sequencer(platform::kMixRate);
    std::string error;
    if (!sequencer.Load(data, size, error)) {
        if (sequencer.IsLoaded() || error.empty()) {
            fuzz::Fail("a song was refused without a reason, or kept loaded");
        }
        return 0;
    }
    uint64_t last = 0;
    for (const platform::MidiSequencer::Event& e : sequencer.Events()) {
        if (e.frame < last || e.frame > sequencer.EndFrame()) {
            fuzz::Fail("the events are out of time order or after the song's end");
        }
        last = e.frame;
    }

    CountingSynth synth;
    sequencer.SetLoop(false);
    sequencer.Start(&synth);
    platform::MidiSequencer* const list[] = {&sequencer};
    static std::vector<float> out(2 * 8192);
    // At most about six minutes of song; a longer one plays as far as that.
    for (int block = 0; block < 2000 && sequencer.IsPlaying(); ++block) {
        platform::RenderMidi(synth, list, 1, out.data(), 8192);
    }
    sequencer.Stop(&synth);
    return 0;
}
