// The music archive's sound effects and MIDI songs, and the wave folder's streamed tracks.
//
// Every entry unpacks to exactly the size its table gives, since the sound manager allocates that size.
// Several entries have only a few hundred bytes of room before the next one, so each is made as rich as
// its room allows: an effect is shortened and a song thinned until its packed entry fits, and the forge
// stops with the entry's name when even the plainest version does not.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "runtime/lzss.h"
#include "runtime/sound_manager.h"
#include "tools/forge/archive_builder.h"
#include "tools/forge/effect_synth.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/recipes.h"
#include "tools/forge/song_maker.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kEffectRate = 22050;
constexpr PcmFormat kStreamFormat{22050, 1, 16};
constexpr int kEffectTries = 14;
constexpr double kEffectShrink = 0.8;

// Bytes from each entry's offset to the next entry of the archive (both tables share it); the last has no
// limit.
std::map<uint32_t, size_t> Rooms() {
    std::map<uint32_t, size_t> rooms;
    for (const SoundEntry& e : gaSoundTable) {
        rooms[e.mOffset] = 0;
    }
    for (const MusicEntry& e : gaMusicTable) {
        rooms[e.mOffset] = 0;
    }
    for (auto it = rooms.begin(); it != rooms.end(); ++it) {
        auto next = std::next(it);
        it->second = next == rooms.end() ? std::numeric_limits<size_t>::max() : next->first - it->first;
    }
    return rooms;
}

size_t PackedSize(Lzss& codec, uint32_t offset, const std::string& name, const Bytes& bytes) {
    return PackEntry(codec, ArchiveFileName(ARC_MUSIC), offset, name, PACKED_EXPLICIT, bytes).bytes.size();
}

PcmFormat EffectFormat(uint32_t size) {
    // An odd size can only be 8-bit mono sound; the others are 16-bit.
    return PcmFormat{kEffectRate, 1, static_cast<uint16_t>(size % 2 ? 8 : 16)};
}

std::string EffectName(int id) {
    return "sound effect " + std::to_string(id);
}

std::string SongName(int track) {
    return "MIDI song " + std::to_string(track);
}

} // namespace

Bytes MakeEffect(int id, size_t room) {
    const SoundEntry& entry = gaSoundTable[id];
    const PcmFormat format = EffectFormat(entry.mSize);
    const EffectDesign design = DesignEffect(id);
    auto codec = std::make_unique<Lzss>();
    double scale = 1.0;
    for (int attempt = 0; attempt < kEffectTries; ++attempt, scale *= kEffectShrink) {
        const Bytes data = RenderEffect(design, format, scale);
        if (data.size() + kWaveHeaderSize > entry.mSize) {
            continue;
        }
        Bytes image = WaveImage(format, data, entry.mSize);
        if (PackedSize(*codec, entry.mOffset, EffectName(id), image) <= room) {
            return image;
        }
    }
    throw ForgeError(EffectName(id) + " does not fit its " + std::to_string(room) + " bytes in " +
                     ArchiveFileName(ARC_MUSIC) + " even at its shortest");
}

Bytes MakeSong(int track, size_t room) {
    const MusicEntry& entry = gaMusicTable[track];
    auto codec = std::make_unique<Lzss>();
    for (int level = 0; level < kSongLevels; ++level) {
        const Song song = ComposeSong(track, level);
        if (MidiFile(song).size() + kFillChunkHead > entry.mSize) {
            continue;
        }
        Bytes file = MidiFile(song, entry.mSize);
        if (PackedSize(*codec, entry.mOffset, SongName(track), file) <= room) {
            return file;
        }
    }
    throw ForgeError(SongName(track) + " does not fit its " + std::to_string(room) + " bytes in " +
                     ArchiveFileName(ARC_MUSIC) + " even at its plainest");
}

Bytes MakeStreamWave(int track) {
    const RenderedSong r = RenderSong(ComposeSong(track), kStreamFormat);
    return WaveImage(kStreamFormat, r.data);
}

Bytes MakeStreamLoop(int track) {
    const RenderedSong r = SongLoopPoints(ComposeSong(track), kStreamFormat);
    char text[64];
    const int n = std::snprintf(text, sizeof text, "0 %u %u\n", r.loopTarget, r.loopEnd);
    return Bytes(text, text + n);
}

void RegisterSoundRecipes(Forge& forge) {
    const std::map<uint32_t, size_t> rooms = Rooms();
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        const SoundEntry& e = gaSoundTable[id];
        const ArchiveEntry entry{ARC_MUSIC, e.mOffset};
        const size_t room = rooms.at(e.mOffset);
        forge.Require(entry, EffectName(id), Need::Exactly(e.mSize));
        forge.Recipe(entry, EffectName(id), PACKED_EXPLICIT, [id, room] { return MakeEffect(id, room); });
    }
    for (int track = 0; track < MUSIC_TRACK_COUNT; ++track) {
        const MusicEntry& m = gaMusicTable[track];
        const ArchiveEntry entry{ARC_MUSIC, m.mOffset};
        const size_t room = rooms.at(m.mOffset);
        forge.Require(entry, SongName(track), Need::Exactly(m.mSize));
        forge.Recipe(entry, SongName(track), PACKED_EXPLICIT,
                     [track, room] { return MakeSong(track, room); });
        const std::string wave = std::string("wave/") + m.mWaveFile;
        forge.File(wave, [track] { return MakeStreamWave(track); });
        forge.File(wave.substr(0, wave.size() - 3) + "pos", [track] { return MakeStreamLoop(track); });
    }
}

} // namespace forge
