// The five data archives and their packed entries.
//
// An archive file starts with an 11-byte header nobody reads; entries lie at byte offsets from the start of
// the file: a type byte (PACKED_EXPLICIT, PACKED_PICTURE, PACKED_PALETTE), for PACKED_EXPLICIT the unpacked
// size (u32 big-endian), the packed length P (u32 big-endian, bitwise complemented), then P bytes of packed
// block: 4 leading bytes nobody reads and the LZSS stream (runtime/lzss.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/surface.h"

// Archive indexes.
enum ArchiveIndex : int {
    ARC_GRAPHIC = 0,  // "graphic.vt"
    ARC_PORTRAIT = 1, // "portrait.vt"
    ARC_MUSIC = 2,    // "music.vt"
    ARC_GENERIC = 3,  // "generic.vt"
    ARC_SYSTEM = 4,   // "system.vt"
};
constexpr int ARCHIVE_COUNT = 5;

// One entry the game reads: its archive and its byte offset there. Every module names the entries it reads
// with constants of this type (or keeps them in a table of its own), and the data forge reads the same ones.
struct ArchiveEntry {
    int mArchive;
    uint32_t mOffset;
};

// Entry types and what they unpack to.
enum PackedType : uint8_t {
    PACKED_EXPLICIT = 0xFD, // the unpacked size follows the type byte
    PACKED_PICTURE = 0xFE,  // 640 x 480 bytes: a picture or a field map
    PACKED_PALETTE = 0xFF,  // 256 entries of 4 bytes
};
constexpr uint32_t PACKED_PICTURE_SIZE = 640 * 480;
constexpr uint32_t PACKED_PALETTE_SIZE = 256 * 4;
// The largest explicit unpacked size the reader accepts; a larger one is taken for a damaged entry.
constexpr uint32_t PACKED_EXPLICIT_LIMIT = 16u << 20;
constexpr size_t ARCHIVE_HEADER_SIZE = 11;
constexpr size_t PACKED_LEADING_BYTES = 4;

// The file name of an archive index, or null for an index outside 0..4.
const char* ArchiveFileName(int archive);

// The bytes an output of `size` bytes spans: size itself for rowWidth 0, else rows of rowWidth bytes that
// start pitch bytes apart (the last row only as long as it is). 0 for rowWidth < 0 or pitch < rowWidth.
size_t UnpackedExtent(uint32_t size, int rowWidth, int pitch);

// Unpacks the entry at `offset` of `archive` (the file in the working directory). rowWidth 0 writes the
// bytes contiguously; rowWidth > 0 writes rows of rowWidth bytes, each pitch bytes after the previous one.
// dest null: a new buffer of the output's extent, to be freed with FreePackedData. dest given: the output
// goes to dest, which holds destSize bytes; an output that would not fit is refused before anything is
// written (destSize 0 with a dest given is always refused). unpackedSize (when given) receives the unpacked
// size on success. Null, after a log message, on every failure.
uint8_t* ReadPackedData(uint32_t offset, uint8_t* dest, int rowWidth, int pitch, int archive,
                        size_t destSize = 0, uint32_t* unpackedSize = nullptr);
void FreePackedData(uint8_t* data);

// Unpacks the stream of a packed block of packedSize bytes (its 4 leading bytes skipped) to exactly `size`
// bytes, laid out as ReadPackedData describes, into dest (destSize bytes) or, for dest null, a new buffer.
// Null, after a log message, when the buffer cannot be had, the output does not fit or the stream ends early.
uint8_t* DecodeLzss(const uint8_t* packed, uint8_t* dest, uint32_t size, int rowWidth, int pitch,
                    size_t packedSize, size_t destSize);

// Locks the whole surface, unpacks a picture entry into it (rows of 640 at its pitch), unlocks it. The lock's
// error when the lock fails (nothing unpacked), DDERR_GENERIC when the entry could not be unpacked, else the
// unlock's result.
HRESULT ReadPackedToSurface(uint32_t offset, CSurface* surface, int archive);
