/*
 * Locates the format record and the sound bytes of a RIFF wave image through a ByteSource, so one
 * walk serves both memory and stdio files. ReadWaveLayout checks the 12-byte header, then steps
 * from chunk to chunk, passing the first "fmt " body to ReadFormat and noting where the first
 * "data" body lies; the sound itself is not read. A failure returns false with a message in error,
 * and the layout may then be partly filled. IsPlayablePcm is a separate test that the walk does
 * not apply.
 */
#include "platform/wav_file.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

uint16_t Le16(const uint8_t* p) {
    // Built byte by byte, so neither the host's byte order nor the alignment of p matters: 0x44
    // 0xAC gives 0xAC44 = 44100.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Chunk {
    char id[4];
    // 64 bits wide, so that body + size + pad cannot wrap even for a declared size of 0xFFFFFFFF.
    uint64_t body = 0; // offset of the body
    uint64_t size = 0; // declared size
};

// Reads the "fmt " chunk's body into the format record.
bool ReadFormat(ByteSource& source, const Chunk& chunk, WaveFormat& format, std::string& error) {
    if (chunk.size < 16) {
        error = "fmtチャンクが16バイトに満たない";
        return false;
    }
    uint8_t pcm[16];
    if (!source.Read(chunk.body, pcm, sizeof pcm)) {
        error = "fmtチャンクが読めない";
        return false;
    }
    format.formatTag = Le16(pcm);
    format.channels = Le16(pcm + 2);
    format.samplesPerSec = Le32(pcm + 4);
    format.avgBytesPerSec = Le32(pcm + 8);
    format.blockAlign = Le16(pcm + 12);
    format.bitsPerSample = Le16(pcm + 14);
    format.extra.clear();
    // Only a non-PCM format carries extra bytes, and only as many as its chunk holds.
    if (format.formatTag != WAVE_FORMAT_PCM && chunk.size >= 18) {
        uint8_t cb[2];
        if (!source.Read(chunk.body + 16, cb, sizeof cb)) {
            error = "fmtチャンクが読めない";
            return false;
        }
        // The size test above keeps the subtraction from wrapping. A 50-byte chunk that claims 40
        // extra bytes yields 32.
        const uint64_t extra = std::min<uint64_t>(Le16(cb), chunk.size - 18);
        format.extra.resize(static_cast<size_t>(extra));
        if (extra > 0 && !source.Read(chunk.body + 18, format.extra.data(), format.extra.size())) {
            error = "fmtチャンクが読めない";
            return false;
        }
    }
    return true;
}

} // namespace

bool IsPlayablePcm(const WaveFormat& f) {
    if (f.formatTag != WAVE_FORMAT_PCM || (f.channels != 1 && f.channels != 2) ||
        (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.samplesPerSec == 0 || f.samplesPerSec > 384000) {
        return false;
    }
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, and at 44,100 Hz a byte rate of 176,400.
    // The rate limit above keeps the product within 32 bits.
    const uint32_t align = f.channels * f.bitsPerSample / 8u;
    return f.blockAlign == align && f.avgBytesPerSec == f.samplesPerSec * align;
}

bool MemorySource::Read(uint64_t offset, void* out, size_t n) {
    // Compared by subtraction because offset + n could wrap; the first test keeps m_size - offset
    // from going below zero.
    if (offset > m_size || n > m_size - offset) {
        return false;
    }
    std::memcpy(out, m_data + offset, n);
    return true;
}

FileSource::FileSource(std::FILE* file) : m_file(file) {
    // When the seek or the tell fails the size stays 0, and ReadWaveLayout then reports an empty
    // file.
    if (m_file && std::fseek(m_file, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_file);
        m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
}

bool FileSource::Read(uint64_t offset, void* out, size_t n) {
    if (!m_file || offset > m_size || n > m_size - offset) {
        return false;
    }
    // Every read seeks first, so reads may come in any order. The offset fits a long because
    // m_size came from one.
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) {
        return false;
    }
    return std::fread(out, 1, n, m_file) == n;
}

bool ReadWaveLayout(ByteSource& source, WaveLayout& layout, std::string& error) {
    uint8_t header[12];
    if (source.Size() == 0) {
        error = "空のファイル";
        return false;
    }
    if (!source.Read(0, header, sizeof header)) {
        error = "RIFFヘッダ(12バイト)に満たない " + std::to_string(source.Size()) + "バイトのファイル";
        return false;
    }
    if (std::memcmp(header, "RIFF", 4) != 0) {
        error = "RIFFファイルではない";
        return false;
    }
    if (std::memcmp(header + 8, "WAVE", 4) != 0) {
        error = "WAVE形式ではない";
        return false;
    }
    // The RIFF chunk ends where it says, or at the end of the image when that comes first.
    const uint64_t end = std::min<uint64_t>(source.Size(), 8 + static_cast<uint64_t>(Le32(header + 4)));
    bool haveFormat = false;
    bool haveData = false;
    uint64_t pos = 12;
    // Stops once both chunks are found, so damage behind them goes unnoticed. Fewer than 8 bytes
    // left over cannot hold a chunk head and are ignored.
    while (pos + 8 <= end && !(haveFormat && haveData)) {
        uint8_t head[8];
        if (!source.Read(pos, head, sizeof head)) {
            break;
        }
        Chunk chunk;
        std::memcpy(chunk.id, head, 4);
        chunk.body = pos + 8;
        chunk.size = Le32(head + 4);
        const bool isData = std::memcmp(chunk.id, "data", 4) == 0;
        // The loop condition guarantees body <= end, so this cannot wrap. With end 1000, a data
        // body at 44 declaring 2000 bytes is cut to 956.
        if (chunk.size > end - chunk.body) {
            if (!isData) {
                error = "チャンクがファイルの外にはみ出している";
                return false;
            }
            chunk.size = end - chunk.body; // a cut-off recording keeps what it holds
        }
        if (std::memcmp(chunk.id, "fmt ", 4) == 0 && !haveFormat) {
            if (!ReadFormat(source, chunk, layout.format, error)) {
                return false;
            }
            haveFormat = true;
        } else if (isData && !haveData) {
            layout.dataOffset = chunk.body;
            layout.dataSize = static_cast<uint32_t>(chunk.size);
            haveData = true;
        }
        // A 5-byte body at 20 puts the next chunk at 26. The position may land one past the end,
        // which the loop condition handles.
        pos = chunk.body + chunk.size + (chunk.size & 1); // the pad byte may be missing at the end
    }
    if (!haveFormat) {
        error = "fmtチャンクがない";
        return false;
    }
    if (!haveData) {
        error = "dataチャンクがない";
        return false;
    }
    return true;
}

} // namespace platform
