// The General MIDI synthesiser on FluidSynth, rendered into the mixer (FluidSynth opens no audio driver of
// its own), with the GM sound font found on the system.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform::sdl {

// The GM sound font: the first of the usual Debian files that exists, then any .sf2 in the system's
// sound-font folder; empty when there is none.
std::string FindSoundFont();

// A synthesiser at the rate with that sound font; null when it cannot be made. Without a sound font the
// log says so once per run.
std::unique_ptr<MidiSynth> CreateFluidMidiSynth(int rate);

} // namespace platform::sdl
