// The five data archives and their packed entries.
#pragma once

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

// The file name of an archive index, or null for an index outside 0..4.
const char* ArchiveFileName(int archive);

// Unpacks the entry at `offset` of `archive`. dest null: a new buffer (free with FreePackedData) of the
// unpacked size; rowWidth > 0 writes rows of rowWidth bytes pitch bytes apart. Null on every failure.
// `destSize` bounds the bytes that may be written to dest (0: the caller guarantees the unpacked extent).
uint8_t* ReadPackedData(uint32_t offset, uint8_t* dest, int rowWidth, int pitch, int archive,
                        size_t destSize = 0, uint32_t* unpackedSize = nullptr);
void FreePackedData(uint8_t* data);
// Unpacks a picture entry into the surface (rows of 640 at its pitch); the lock's error when it fails.
HRESULT ReadPackedToSurface(uint32_t offset, CSurface* surface, int archive);
