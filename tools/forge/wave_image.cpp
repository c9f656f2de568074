/*
 * Lays sound samples out as a RIFF/WAVE byte image, either as long as its data needs or brought up
 * to a wanted size. AppendSample codes the samples that can serve as the data of WaveImage. How
 * the spare room is used is settled before the first byte is written, because the data chunk's
 * length stands ahead of its bytes; the RIFF length alone is filled in at the end.
 */
#include "tools/forge/wave_image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/forge/forge_error.h"

namespace forge {

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

namespace {

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

} // namespace

// Unsigned 8-bit samples rest at their middle, 128, which is also what AppendSample gives for 0;
// signed ones rest at 0.
uint8_t SilenceByte(const PcmFormat& format) {
    return format.bits == 8 ? 0x80 : 0x00;
}

void AppendSample(std::vector<uint8_t>& out, const PcmFormat& format, double value) {
    value = std::clamp(value, -1.0, 1.0);
    if (format.bits == 8) {
        // Scaling by 127 keeps both ends within a byte: -1 gives 1, 0 gives 128 and 1 gives 255.
        out.push_back(static_cast<uint8_t>(128 + std::lround(value * 127.0)));
    } else {
        PutLe16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767.0))));
    }
}

std::vector<uint8_t> WaveImage(const PcmFormat& format, const std::vector<uint8_t>& data, size_t totalSize) {
    std::vector<uint8_t> body = data;
    size_t fill = 0;
    bool withFill = false;
    if (totalSize != 0) {
        if (totalSize < kWaveHeaderSize + body.size()) {
            throw ForgeError("a wave image of " + std::to_string(totalSize) + " bytes cannot hold " +
                             std::to_string(body.size()) + " bytes of sound");
        }
        // Room after the data chunk and its pad byte.
        const size_t used = kWaveHeaderSize + body.size() + (body.size() & 1);
        // With 101 bytes of data and a size of 160, used is 44 + 101 + 1 = 146, the head fits, and
        // fill is 6.
        if (totalSize >= used + kFillChunkHead) {
            withFill = true;
            fill = totalSize - used - kFillChunkHead;
        } else {
            // Too little for another chunk: the data runs to the end, in whole sample frames of silence.
            const size_t align = format.BlockAlign();
            size_t bytes = totalSize - kWaveHeaderSize;
            if (bytes % align != 0 && bytes > body.size()) {
                bytes -= bytes % align;
            }
            // Rounding down may fall below the data's own length; the max keeps resize from
            // cutting sound off. 100 bytes of 8-bit mono in an image of 149 grow to 105.
            body.resize(std::max(bytes, body.size()), SilenceByte(format));
            if (kWaveHeaderSize + body.size() != totalSize &&
                kWaveHeaderSize + body.size() + 1 != totalSize) {
                throw ForgeError("a wave image of " + std::to_string(totalSize) +
                                 " bytes cannot be laid out");
            }
        }
    }

    std::vector<uint8_t> out;
    out.reserve(totalSize ? totalSize : kWaveHeaderSize + body.size() + 1);
    PutTag(out, "RIFF");
    PutLe32(out, 0); // set below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1); // PCM
    PutLe16(out, format.channels);
    PutLe32(out, format.rate);
    PutLe32(out, format.rate * format.BlockAlign());
    PutLe16(out, format.BlockAlign());
    PutLe16(out, format.bits);
    PutTag(out, "data");
    PutLe32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // A chunk that follows must start at an even offset, so odd data is padded before the fill
    // chunk. Where the data already ends at totalSize, a pad byte would make the image too long.
    if (body.size() & 1 && (withFill || totalSize == 0 || out.size() < totalSize)) {
        out.push_back(0);
    }
    if (withFill) {
        PutTag(out, "fill");
        PutLe32(out, static_cast<uint32_t>(fill));
        out.resize(out.size() + fill, 0);
    }
    // The RIFF length leaves out the eight bytes of its own tag and length field.
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
    }
    return out;
}

} // namespace forge
