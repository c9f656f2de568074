// Wave files: the RIFF chunk walker and the format record, read from memory or from a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// The wave format record (the fields of WAVEFORMATEX; `extra` holds the cbSize bytes that follow it).
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra;

    // Bytes of the record as WAVEFORMATEX stores it: 18 plus the extra bytes.
    uint32_t RecordSize() const { return 18u + static_cast<uint32_t>(extra.size()); }
};

// Whether the mixer plays this format: PCM, 8 or 16 bits, mono or stereo, a rate of 1 to 384,000 Hz, with
// the block alignment and byte rate that follow from them.
bool IsPlayablePcm(const WaveFormat& format);

// Random access to the bytes of a RIFF image.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly n bytes at offset; false when they are not all there.
    virtual bool Read(uint64_t offset, void* out, size_t n) = 0;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint64_t Size() const override { return m_size; }
    bool Read(uint64_t offset, void* out, size_t n) override;

private:
    const uint8_t* m_data;
    size_t m_size;
};

// An open stdio file (not owned); its size is taken once, when the source is made.
class FileSource : public ByteSource {
public:
    explicit FileSource(std::FILE* file);
    uint64_t Size() const override { return m_size; }
    bool Read(uint64_t offset, void* out, size_t n) override;

private:
    std::FILE* m_file;
    uint64_t m_size = 0;
};

// Where a wave file keeps its sound.
struct WaveLayout {
    WaveFormat format;
    uint64_t dataOffset = 0; // offset of the first byte of the data chunk's body
    uint32_t dataSize = 0;   // bytes of the data chunk that are really there
};

// Walks the chunks of a RIFF "WAVE" image: unknown chunks are skipped, odd-sized chunks are followed by their
// pad byte (a missing pad at the very end is accepted), a data chunk that runs past the end of the image is
// cut to what is there; any other chunk that runs past the end, a "fmt " chunk shorter than 16 bytes or a
// missing "fmt " or "data" chunk is an error. The format is read as it stands (any tag); callers check it.
bool ReadWaveLayout(ByteSource& source, WaveLayout& layout, std::string& error);

} // namespace platform
