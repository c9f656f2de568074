/*
 * Builds a FluidSynth synthesiser on a sound font from the system folder and wraps it as a
 * MidiSynth. CreateFluidMidiSynth goes in a fixed order: logging off, font found, settings filled,
 * synth made from them, font loaded. A missing font or a failed step gives null, and the deleters
 * free what was made until then. After that, Send passes MIDI messages into the synth and Render
 * adds the sound they produce to the caller's buffer.
 */
#include "platform/sdl/fluid_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/error_log.h"

namespace platform::sdl {
namespace {

constexpr const char* kSoundFontFolder = "/usr/share/sounds/sf2";
constexpr const char* kSoundFonts[] = {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"};
// Sets the size of the scratch buffer: 4096 stereo frames are 8192 floats. Render must not ask the
// synth for more at once.
constexpr int kMaxFramesPerRender = 4096;

// FluidSynth's own messages would go to the console; the game reports what matters itself.
void SilenceFluidSynth() {
    // The log functions belong to the library, not to one synth, so they are set before any object
    // is made. A null function drops the messages of that level.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

class FluidMidiSynth : public MidiSynth {
public:
    FluidMidiSynth(std::unique_ptr<fluid_settings_t, SettingsDeleter> settings,
                   std::unique_ptr<fluid_synth_t, SynthDeleter> synth)
        : m_settings(std::move(settings)), m_synth(std::move(synth)),
          m_scratch(static_cast<size_t>(kMaxFramesPerRender) * 2) {}
    ~FluidMidiSynth() override {
        m_synth.reset(); // the synth before the settings it was made from
    }

    // The high four bits of the status choose the message, the low four the channel: 0x93, 60, 100
    // is a note-on on channel 3, key 60, velocity 100. Data bytes are cut to 7 bits, so a stray
    // top bit cannot push a value past 127.
    void Send(uint8_t status, uint8_t data1, uint8_t data2) override {
        const int channel = status & 0x0F;
        const int a = data1 & 0x7F, b = data2 & 0x7F;
        fluid_synth_t* s = m_synth.get();
        switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(s, channel, a);
            break;
        case 0x90:
            fluid_synth_noteon(s, channel, a, b); // velocity 0 is a note-off
            break;
        case 0xA0:
            fluid_synth_key_pressure(s, channel, a, b);
            break;
        case 0xB0:
            fluid_synth_cc(s, channel, a, b);
            break;
        case 0xC0:
            fluid_synth_program_change(s, channel, a);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(s, channel, a);
            break;
        case 0xE0:
            // The bend is a 14-bit value, low 7 bits first: a = 0 and b = 64 give 8192, the
            // centre.
            fluid_synth_pitch_bend(s, channel, a | (b << 7));
            break;
        default:
            break; // system messages carry nothing the synthesiser needs
        }
    }

    // Works in pieces that fit the scratch buffer: 10000 frames become 4096, 4096 and 1808. If the
    // synth fails, the rest of the buffer keeps what it held.
    void Render(float* out, int frames) override {
        while (frames > 0) {
            const int n = std::min(frames, kMaxFramesPerRender);
            float* scratch = m_scratch.data();
            // Both channels go to the same buffer, left from index 0 and right from index 1, each
            // with a step of 2, which gives interleaved stereo.
            if (fluid_synth_write_float(m_synth.get(), n, scratch, 0, 2, scratch, 1, 2) != FLUID_OK) {
                return;
            }
            // Added, not copied: the buffer must already hold valid samples, and they stay in the
            // mix.
            for (int i = 0; i < n * 2; ++i) {
                out[i] += scratch[i];
            }
            out += n * 2;
            frames -= n;
        }
    }

private:
    std::unique_ptr<fluid_settings_t, SettingsDeleter> m_settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> m_synth;
    std::vector<float> m_scratch;
};

} // namespace

std::string FindSoundFont() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = kSoundFontFolder;
    for (const char* name : kSoundFonts) {
        if (fs::is_regular_file(folder / name, ec)) {
            return (folder / name).string();
        }
    }
    std::vector<std::string> others;
    // A folder that is missing or unreadable sets ec and skips the loop. The increment sets ec
    // anew, so a failed check of one entry does not end the search.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".sf2" && fs::is_regular_file(p, ec)) {
            others.push_back(p.string());
        }
    }
    // Directory order is unspecified; sorting makes the choice the same on every run.
    std::sort(others.begin(), others.end());
    return others.empty() ? std::string{} : others.front();
}

std::unique_ptr<MidiSynth> CreateFluidMidiSynth(int rate) {
    SilenceFluidSynth();
    const std::string soundFont = FindSoundFont();
    if (soundFont.empty()) {
        static std::atomic<bool> said{false};
        // The exchange lets just one caller log this, even when several threads arrive together.
        if (!said.exchange(true)) {
            CErrorLog::Out("MIDI: 音色ファイルが見つからない");
        }
        return nullptr;
    }
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        CErrorLog::Out("MIDI: 音源を作れない");
        return nullptr;
    }
    // The synth takes its sample rate from the settings when it is made, so this has to come
    // first.
    fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
    fluid_settings_setint(settings.get(), "synth.verbose", 0);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) {
        CErrorLog::Out("MIDI: 音源を作れない");
        return nullptr;
    }
    // The 1 resets the channels' presets, so that they take their instruments from the new font.
    if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        CErrorLog::OutF("MIDI: 音色ファイルを読めない: %s", soundFont.c_str());
        return nullptr;
    }
    return std::make_unique<FluidMidiSynth>(std::move(settings), std::move(synth));
}

} // namespace platform::sdl
