/*
 * Fetches one packed entry from an archive file and unpacks it into the caller's memory, a surface
 * or a new array. ReadPackedData opens the file anew on each call, checks the entry's header
 * against the file size, reads the whole block and hands it to DecodeLzss, which uses
 * UnpackedExtent to prove that the output fits before it writes. Failures on that path are logged
 * and come back as null. Nothing is kept between calls; an array made here belongs to the caller
 * until FreePackedData.
 */
#include "runtime/archive.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/error_log.h"
#include "runtime/lzss.h"

namespace {

const char* const kArchiveNames[ARCHIVE_COUNT] = {"graphic.vt", "portrait.vt", "music.vt", "generic.vt",
                                                  "system.vt"};

constexpr const char* kNotFound = "ファイルが見つからない！";
constexpr const char* kSeekFailed = "ファイルシーク失敗";
constexpr const char* kBadData = "データに異常";
constexpr const char* kNoMemory = "あちゃ＝";
constexpr const char* kNoData = "データがない！";
constexpr const char* kBadArchive = "アーカイブ番号が不正";
constexpr const char* kBadType = "データの種類が不明";
constexpr const char* kTooLarge = "展開サイズが大きすぎる";
constexpr const char* kDestTooSmall = "展開先の大きさが足りない";

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadBytes(std::FILE* f, uint8_t* bytes, size_t n) {
    return std::fread(bytes, 1, n, f) == n;
}

// The bytes 00 00 04 00 give 1024. On a short read value keeps what it held.
bool ReadBigEndian32(std::FILE* f, uint32_t& value) {
    uint8_t b[4];
    if (!ReadBytes(f, b, 4)) {
        return false;
    }
    value = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    return true;
}

// The entry's header: its unpacked size and the length of its packed block.
struct EntryHeader {
    uint32_t size = 0;
    uint32_t packedLength = 0;
    // Bytes in front of the packed block: 5 for the two types of fixed size, 9 when the size is
    // stored as well. ReadPackedData needs it to find where the block ends.
    uint32_t headerLength = 0;
};

// Reads the entry header at the file position; the log text of the failure, or null.
const char* ReadEntryHeader(std::FILE* f, EntryHeader& header) {
    uint8_t type = 0;
    if (!ReadBytes(f, &type, 1)) {
        return kBadData;
    }
    header.headerLength = 1 + 4;
    switch (type) {
    case PACKED_PICTURE:
        header.size = PACKED_PICTURE_SIZE;
        break;
    case PACKED_PALETTE:
        header.size = PACKED_PALETTE_SIZE;
        break;
    case PACKED_EXPLICIT:
        if (!ReadBigEndian32(f, header.size)) {
            return kBadData;
        }
        // Checked before anything is allocated, so a damaged size field cannot ask for a huge
        // buffer.
        if (header.size > PACKED_EXPLICIT_LIMIT) {
            return kTooLarge;
        }
        header.headerLength += 4;
        break;
    default:
        return kBadType;
    }
    if (!ReadBigEndian32(f, header.packedLength)) {
        return kBadData;
    }
    // The length is stored with its bits inverted: FF FF FC 17 in the file means 1000 bytes.
    header.packedLength = ~header.packedLength;
    return nullptr;
}

} // namespace

const char* ArchiveFileName(int archive) {
    return archive >= 0 && archive < ARCHIVE_COUNT ? kArchiveNames[archive] : nullptr;
}

// Distance from the first to the last byte written, counting the gaps between rows but none after
// the last. 1280 bytes in rows of 640 at pitch 1024 give 1024 + 640 = 1664. A row width of 0 means
// contiguous output; a negative width or a pitch below the width gives 0.
size_t UnpackedExtent(uint32_t size, int rowWidth, int pitch) {
    if (rowWidth < 0 || (rowWidth > 0 && pitch < rowWidth)) {
        return 0;
    }
    if (rowWidth == 0 || size == 0) {
        return size;
    }
    size_t last = size - 1;
    size_t width = static_cast<size_t>(rowWidth);
    return last / width * static_cast<size_t>(pitch) + last % width + 1;
}

uint8_t* DecodeLzss(const uint8_t* packed, uint8_t* dest, uint32_t size, int rowWidth, int pitch,
                    size_t packedSize, size_t destSize) {
    size_t extent = UnpackedExtent(size, rowWidth, pitch);
    // An extent of 0 is an error only when there are bytes to write, for then the row layout is
    // invalid. A dest passed with destSize 0 is refused even for an empty entry; without a dest,
    // destSize is ignored.
    if ((size > 0 && extent == 0) || (dest && extent > destSize) || (dest && destSize == 0)) {
        CErrorLog::Out(kDestTooSmall);
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> owned;
    uint8_t* out = dest;
    // At least one byte is allocated, so an empty entry still returns a pointer and null keeps its
    // single meaning of failure.
    if (!out) {
        // Gaps between rows start as zeros rather than as whatever the allocator left there.
        owned.reset(new (std::nothrow) uint8_t[extent > 0 ? extent : 1]());
        if (!owned) {
            CErrorLog::Out(kNoMemory);
            return nullptr;
        }
        out = owned.get();
    }
    if (size > 0) {
        if (packedSize < PACKED_LEADING_BYTES) {
            CErrorLog::Out(kBadData);
            return nullptr;
        }
        uint8_t ring[Lzss::RING_SIZE];
        uint32_t left = size;
        uint8_t* w = out;
        // Bytes to the end of the row; contiguous output has a single row of everything.
        const uint32_t row = rowWidth > 0 ? static_cast<uint32_t>(rowWidth) : size;
        const size_t skip = rowWidth > 0 ? static_cast<size_t>(pitch - rowWidth) : 0;
        uint32_t rowLeft = row;
        bool complete = Lzss::Unpack(ring, packed + PACKED_LEADING_BYTES, packedSize - PACKED_LEADING_BYTES,
                                     [&](uint8_t c) {
                                         *w++ = c;
                                         // The end is tested before the row skip, so after the
                                         // last byte w is not moved on by a further gap. With 1280
                                         // bytes in rows of 640 the skip happens once, after byte
                                         // 640.
                                         if (--left == 0) {
                                             return false;
                                         }
                                         if (--rowLeft == 0) {
                                             w += skip;
                                             rowLeft = row;
                                         }
                                         return true;
                                     });
        // On failure a caller's dest keeps the bytes written so far, while a buffer allocated here
        // is freed by owned.
        if (!complete) {
            CErrorLog::Out(kBadData);
            return nullptr;
        }
    }
    return dest ? dest : owned.release();
}

uint8_t* ReadPackedData(uint32_t offset, uint8_t* dest, int rowWidth, int pitch, int archive, size_t destSize,
                        uint32_t* unpackedSize) {
    const char* name = ArchiveFileName(archive);
    if (!name) {
        CErrorLog::Out(kBadArchive);
        return nullptr;
    }
    EntryHeader header;
    std::vector<uint8_t> block;
    {
        // The inner scope closes the file before the unpacking starts.
        File file(std::fopen(name, "rb"));
        if (!file) {
            CErrorLog::Out(kNotFound);
            return nullptr;
        }
        std::FILE* f = file.get();
        uint8_t fileHeader[ARCHIVE_HEADER_SIZE];
        long fileSize = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) {
            fileSize = std::ftell(f);
        }
        // The offset is compared with the file size before it is cast to long, so the cast cannot
        // overflow where long has 32 bits. The file header only has to be readable; its bytes are
        // not examined.
        if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0 || !ReadBytes(f, fileHeader, sizeof fileHeader) ||
            static_cast<uint64_t>(offset) > static_cast<uint64_t>(fileSize) ||
            std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) {
            CErrorLog::Out(kSeekFailed);
            return nullptr;
        }
        if (const char* failure = ReadEntryHeader(f, header)) {
            CErrorLog::Out(failure);
            return nullptr;
        }
        // Summed in 64 bits, since a damaged length near 4 GB would wrap a 32-bit sum and pass the
        // test. Offset 1000 with a 9-byte header and 500 packed bytes needs a file of at least
        // 1509 bytes. The test also guards the resize below.
        uint64_t end = uint64_t{offset} + header.headerLength + header.packedLength;
        if (header.packedLength < PACKED_LEADING_BYTES || end > static_cast<uint64_t>(fileSize)) {
            CErrorLog::Out(kBadData);
            return nullptr;
        }
        block.resize(header.packedLength);
        if (!ReadBytes(f, block.data(), block.size())) {
            CErrorLog::Out(kBadData);
            return nullptr;
        }
    }
    uint8_t* result = DecodeLzss(block.data(), dest, header.size, rowWidth, pitch, block.size(), destSize);
    if (!result) {
        CErrorLog::Out(kNoData);
        return nullptr;
    }
    // Set on success only, and to the number of unpacked bytes, without any row gaps.
    if (unpackedSize) {
        *unpackedSize = header.size;
    }
    return result;
}

// For arrays that ReadPackedData or DecodeLzss allocated. With a dest of the caller's they return
// that same pointer, which must not come here.
void FreePackedData(uint8_t* data) {
    delete[] data;
}

HRESULT ReadPackedToSurface(uint32_t offset, CSurface* surface, int archive) {
    constexpr int kRowWidth = 640;
    if (!surface) {
        return DDERR_INVALIDPARAMS;
    }
    uint8_t* bits = nullptr;
    int pitch = 0;
    HRESULT hr = surface->Lock(nullptr, &bits, &pitch, DDLOCK_WAIT);
    if (hr != DD_OK) {
        return hr;
    }
    // Rows of 640 stay inside the surface's rows only when it is that wide.
    size_t room = 0;
    // The last row counts its width, not its pitch: 640x480 at pitch 1024 gives 479 * 1024 + 640 =
    // 491136. A narrower surface leaves room at 0, which DecodeLzss refuses.
    if (surface->Width() >= kRowWidth && surface->Height() > 0) {
        room = static_cast<size_t>(surface->Height() - 1) * static_cast<size_t>(pitch) +
               static_cast<size_t>(surface->Width());
    }
    bool unpacked = ReadPackedData(offset, bits, kRowWidth, pitch, archive, room) != nullptr;
    // Unlock runs whether or not the unpacking worked, so the surface is not left locked after a
    // failure.
    hr = surface->Unlock();
    return unpacked ? hr : DDERR_GENERIC;
}
