// Builds RIFF/WAVE images for the tests: well-formed ones and every kind of broken one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// The first four characters of text.
inline void PutText(std::vector<uint8_t>& out, const char* text) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(text[i]));
    }
}

struct ChunkDef {
    std::string id; // four characters
    std::vector<uint8_t> body;
    std::optional<uint32_t> declared{}; // the size field when it lies about the body
    bool pad = true;                    // write the pad byte after an odd body
};

// "RIFF" size form, then the chunks; riffSize overrides the RIFF size field.
inline std::vector<uint8_t> RiffImage(const std::vector<ChunkDef>& chunks, const char* form = "WAVE",
                                      std::optional<uint32_t> riffSize = {}) {
    std::vector<uint8_t> out;
    PutText(out, "RIFF");
    PutLe(out, 0, 4);
    PutText(out, form);
    for (const ChunkDef& c : chunks) {
        PutText(out, c.id.c_str());
        PutLe(out, c.declared.value_or(static_cast<uint32_t>(c.body.size())), 4);
        for (uint8_t b : c.body) {
            out.push_back(b);
        }
        if ((c.body.size() & 1) && c.pad) {
            out.push_back(0);
        }
    }
    const uint32_t size = riffSize.value_or(static_cast<uint32_t>(out.size() - 8));
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return out;
}

// The 16 bytes of a format chunk; blockAlign and the byte rate follow from the rest unless given.
inline std::vector<uint8_t> FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                    std::optional<uint16_t> blockAlign = {}) {
    const uint16_t align = blockAlign.value_or(static_cast<uint16_t>(channels * bits / 8));
    std::vector<uint8_t> out;
    PutLe(out, tag, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * align, 4);
    PutLe(out, align, 2);
    PutLe(out, bits, 2);
    return out;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        PutLe(out, static_cast<uint16_t>(s), 2);
    }
    return out;
}

inline std::vector<uint8_t> PcmWave(uint16_t channels, uint32_t rate, uint16_t bits,
                                    const std::vector<uint8_t>& data) {
    return RiffImage({{"fmt ", FmtBody(1, channels, rate, bits)}, {"data", data}});
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace testsupport
