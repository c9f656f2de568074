// The archive reader: the input is an archive file whose first entry follows the 11-byte header. The
// entry is unpacked as the game does it: into a new buffer, into a buffer of its own size and in rows
// narrower than their pitch. Whatever it holds, each read either fails or gives the same bytes. The
// readers of pictures take the same entry: into a 640x480 surface (a plane's picture) and into one too
// small for it; and, when the header's first byte is odd (the reader never looks at the header), as a
// palette and as a stage's field map and picture.
#include <cstring>
#include <vector>

#include "platform/surface.h"
#include "play/field_map.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    fuzz::WriteFile(ArchiveFileName(ARC_SYSTEM), data, size);

    uint32_t unpacked = 0;
    uint8_t* whole = ReadPackedData(ARCHIVE_HEADER_SIZE, nullptr, 0, 0, ARC_SYSTEM, 0, &unpacked);
    if (whole) {
        fuzz::Touch(whole, unpacked);
    }

    static std::vector<uint8_t> dest(PACKED_PICTURE_SIZE);
    uint32_t intoSize = 0;
    const uint8_t* into =
        ReadPackedData(ARCHIVE_HEADER_SIZE, dest.data(), 640, 640, ARC_SYSTEM, dest.size(), &intoSize);
    if (whole && unpacked <= dest.size()) {
        if (!into || intoSize != unpacked || std::memcmp(dest.data(), whole, unpacked) != 0) {
            fuzz::Fail("an entry read into a buffer differs from the same entry read into a new one");
        }
    }
    if (!whole && into) {
        fuzz::Fail("an entry refused for a new buffer was read into a given one");
    }

    // Rows of 200 bytes, 640 apart: what a cell of a plane reads.
    ReadPackedData(ARCHIVE_HEADER_SIZE, dest.data(), 200, 640, ARC_SYSTEM, dest.size());

    // A plane's picture: rows of 640 at the surface's pitch, the same bytes as the buffer of pitch 640.
    static CSurface screen(640, 480);
    static CSurface narrow(320, 480);
    const bool shown = ReadPackedToSurface(ARCHIVE_HEADER_SIZE, &screen, ARC_SYSTEM) == DD_OK;
    if (shown != (whole && unpacked <= PACKED_PICTURE_SIZE)) {
        fuzz::Fail("a surface took an entry that a buffer of its size did not, or the other way round");
    }
    if (shown) {
        for (uint32_t i = 0; i < unpacked; i += 640) {
            const uint32_t n = unpacked - i < 640 ? unpacked - i : 640;
            if (std::memcmp(screen.Row(static_cast<int>(i / 640)), whole + i, n) != 0) {
                fuzz::Fail("a surface holds other bytes than the entry");
            }
        }
    }
    if (ReadPackedToSurface(ARCHIVE_HEADER_SIZE, &narrow, ARC_SYSTEM) == DD_OK && unpacked > 0) {
        fuzz::Fail("a surface narrower than a picture's rows took an entry");
    }
    FreePackedData(whole);

    if (size > 0 && (data[0] & 1)) {
        PALETTEENTRY palette[256];
        ReadPalette(ArchiveEntry{ARC_SYSTEM, ARCHIVE_HEADER_SIZE}, palette);
        BuildPixelState(ARCHIVE_HEADER_SIZE, ARC_SYSTEM);
        LoadPortBits(ARCHIVE_HEADER_SIZE, ARC_SYSTEM);
        ComposeField();
        FreeField();
    }
    return 0;
}
