// The archive reader: the input is an archive file whose first entry follows the 11-byte header. The
// entry is unpacked as the game does it: into a new buffer, into a buffer of its own size and in rows
// narrower than their pitch. Whatever it holds, each read either fails or gives the same bytes.
#include <cstring>
#include <vector>

#include "runtime/archive.h"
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
    FreePackedData(whole);
    return 0;
}
