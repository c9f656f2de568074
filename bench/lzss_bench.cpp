/*
 * Times the Lzss codec on one synthetic picture 640 pixels wide: encoding, plain decoding, and
 * decoding through DecodeLzss into wider rows. PictureLike yields the same pixels on every call,
 * and Packed turns them into the stream the two decoding benchmarks read; both run outside the
 * timed loops. All three count unpacked bytes, so their rates can be compared.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/archive.h"
#include "runtime/lzss.h"

namespace {

// A 640 x 480 picture of flat bands and blocks, the kind of art the archives hold.
std::vector<uint8_t> PictureLike() {
    std::vector<uint8_t> p(PACKED_PICTURE_SIZE);
    for (size_t i = 0; i < p.size(); ++i) {
        size_t x = i % 640, y = i / 640;
        // Bands add 0 to 7, some blocks add 32 and sparse speckles add 1, so values stay within 16
        // to 56. Pixel (1, 1) gives 16 + 0 + 32 + 0 = 48.
        p[i] = static_cast<uint8_t>(16 + (y / 12) % 8 + ((x / 40 + y / 30) % 3 == 0 ? 32 : 0) +
                                    (x * y % 97 == 0));
    }
    return p;
}

std::vector<uint8_t> Packed(Lzss& codec, const std::vector<uint8_t>& input) {
    // Leaves room for a stream larger than its input: 800 bytes get 916.
    std::vector<uint8_t> out(input.size() * 9 / 8 + 16);
    int n = codec.Encode(out.data(), out.size(), input.data(), input.size());
    // A result of zero or below becomes an empty vector; cast directly, a negative one would ask
    // for a huge size.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

void BM_LzssEncodePicture(benchmark::State& state) {
    auto codec = std::make_unique<Lzss>();
    std::vector<uint8_t> picture = PictureLike();
    std::vector<uint8_t> out(picture.size() * 9 / 8 + 16);
    for (auto _ : state) {
        int n = codec->Encode(out.data(), out.size(), picture.data(), picture.size());
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(picture.size()));
    // Packs once more after the timing, only to report the packed size.
    state.counters["packed"] = static_cast<double>(Packed(*codec, picture).size());
}
BENCHMARK(BM_LzssEncodePicture)->Unit(benchmark::kMillisecond);

void BM_LzssDecodePicture(benchmark::State& state) {
    auto codec = std::make_unique<Lzss>();
    std::vector<uint8_t> picture = PictureLike();
    std::vector<uint8_t> packed = Packed(*codec, picture);
    std::vector<uint8_t> out(picture.size());
    for (auto _ : state) {
        int r = codec->Decode(out.data(), out.size(), packed.data(), packed.size());
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(picture.size()));
}
BENCHMARK(BM_LzssDecodePicture)->Unit(benchmark::kMicrosecond);

// The archive reader's unpacker: rows of 640 into the 648-byte rows of a field map.
void BM_DecodeLzssIntoRows(benchmark::State& state) {
    auto codec = std::make_unique<Lzss>();
    std::vector<uint8_t> picture = PictureLike();
    std::vector<uint8_t> block(PACKED_LEADING_BYTES, 0);
    std::vector<uint8_t> stream = Packed(*codec, picture);
    // The stream goes behind the leading bytes, and the size passed to DecodeLzss covers both.
    block.insert(block.end(), stream.begin(), stream.end());
    std::vector<uint8_t> field(648 * 480);
    for (auto _ : state) {
        uint8_t* r =
            DecodeLzss(block.data(), field.data(), PACKED_PICTURE_SIZE, 640, 648, block.size(), field.size());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(picture.size()));
}
BENCHMARK(BM_DecodeLzssIntoRows)->Unit(benchmark::kMicrosecond);

} // namespace
