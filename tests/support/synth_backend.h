// A headless backend whose MIDI synthesiser is a FakeSynth the test can watch.
#pragma once

#include <memory>

#include "platform/headless/headless_backend.h"
#include "tests/support/fake_synth.h"

namespace testsupport {

class SynthBackend : public platform::HeadlessBackend {
public:
    std::unique_ptr<platform::MidiSynth> CreateMidiSynth(int rate) override {
        ++created;
        lastRate = rate;
        auto synth = std::make_unique<FakeSynth>();
        synth->level = level;
        this->synth = synth.get();
        return synth;
    }
    FakeSynth* synth = nullptr; // owned by the mixer
    int created = 0;
    int lastRate = 0;
    float level = 0.0f;
};

} // namespace testsupport
