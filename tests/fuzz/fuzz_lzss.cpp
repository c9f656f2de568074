// The LZSS codec: any input decoded as a stream (whole, and laid out in rows by the archives' unpacker)
// stays inside its output; and any input packed by the encoder decodes to itself, as a replay's log must.
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/archive.h"
#include "runtime/lzss.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static const auto codec = std::make_unique<Lzss>();

    static std::vector<uint8_t> out(1 << 16);
    size_t produced = 0;
    const int decoded = codec->Decode(out.data(), out.size(), data, size, &produced);
    if (produced > out.size() || (decoded != 0 && decoded != -1)) {
        fuzz::Fail("Decode reported more than its output holds");
    }

    // The unpacker of the archives: the first 5 bytes give the size and the rows, the rest is a block.
    if (size >= 5) {
        const uint32_t unpacked = static_cast<uint32_t>(data[0] | data[1] << 8);
        const int rowWidth = data[2] % 65;
        const int pitch = rowWidth + data[3] % 17;
        const size_t extent = UnpackedExtent(unpacked, rowWidth, pitch);
        std::vector<uint8_t> rows(extent + (data[4] & 1));
        uint8_t* owned = DecodeLzss(data + 5, nullptr, unpacked, rowWidth, pitch, size - 5, 0);
        // An empty output has no buffer to be given: a null dest is the new buffer's case above.
        if (!rows.empty()) {
            const uint8_t* given =
                DecodeLzss(data + 5, rows.data(), unpacked, rowWidth, pitch, size - 5, rows.size());
            if ((given != nullptr) != (owned != nullptr)) {
                fuzz::Fail("DecodeLzss took a stream for one buffer that it refused for the other");
            }
            if (given && extent > 0 && std::memcmp(rows.data(), owned, extent) != 0) {
                fuzz::Fail("DecodeLzss wrote different bytes into a given buffer and a new one");
            }
        }
        FreePackedData(owned);
    }

    // Round trip.
    if (size > 0) {
        std::vector<uint8_t> packed(size + size / 8 + 16);
        const int n = codec->Encode(packed.data(), packed.size(), data, size);
        if (n <= 0) {
            fuzz::Fail("Encode failed in a buffer of 9 bytes per 8");
        }
        std::vector<uint8_t> back(size + Lzss::MAX_MATCH);
        size_t got = 0;
        if (codec->Decode(back.data(), back.size(), packed.data(), static_cast<size_t>(n), &got) != 0 ||
            got != size || std::memcmp(back.data(), data, size) != 0) {
            fuzz::Fail("a packed input does not decode to itself");
        }
    }
    return 0;
}
