/*
 * Turns compressed blocks into interleaved 16-bit samples. DecodeAdpcm checks the format, hands
 * the data to DecodeMs or DecodeIma and describes the result with Pcm16Format. Each block reloads
 * the channel state from its own header, so nothing carries over from one block to the next. The
 * decoders append to pcm as they go and may fail in a later block; DecodeAdpcm then empties it, so
 * a caller never gets partial sound.
 */
#include "platform/adpcm.h"

#include <algorithm>
#include <array>
#include <limits>

namespace platform {

namespace {

// Also keeps the byte rate in Pcm16Format small: 384000 frames of 4 bytes are 1,536,000 per
// second.
constexpr uint32_t kMaxRate = 384000;

// Reads a little-endian value byte by byte, so p needs no alignment; bytes FF FF give -1.
int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// Takes 64 bits so that the callers' sums are limited here before they can wrap.
int16_t Clamp16(int64_t v) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

WaveFormat Pcm16Format(const WaveFormat& f) {
    WaveFormat pcm;
    pcm.formatTag = WAVE_FORMAT_PCM;
    pcm.channels = f.channels;
    pcm.samplesPerSec = f.samplesPerSec;
    pcm.bitsPerSample = 16;
    pcm.blockAlign = static_cast<uint16_t>(2 * f.channels);
    pcm.avgBytesPerSec = f.samplesPerSec * pcm.blockAlign;
    return pcm;
}

// --- Microsoft ADPCM ---

constexpr std::array<int32_t, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                                   768, 614, 512, 409, 307, 230, 230, 230};
// The step size stays below this, so no product of the decoder leaves 32 bits.
constexpr int32_t kMsMaxDelta = std::numeric_limits<int32_t>::max() / 768;

// One channel's predictor: sample1 is the latest output and sample2 the one before it.
// Coefficients and adaptation factors are in 256ths.
struct MsChannel {
    int32_t coef1 = 0, coef2 = 0;
    int32_t delta = 16;
    int32_t sample1 = 0, sample2 = 0;

    // Predicts from the last two samples, adds the signed nibble times the step, then rescales the
    // step. With samples 100 and 50, coefficients 512 and -256 and step 16, the prediction is 150;
    // nibble 6 gives 150 + 96 = 246 and a new step of 512 * 16 / 256 = 32. The adaptation table is
    // indexed by the raw nibble, not the signed one.
    int16_t Decode(int nibble) {
        const int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
        const int64_t predicted = (int64_t{sample1} * coef1 + int64_t{sample2} * coef2) / 256;
        const int16_t out = Clamp16(predicted + int64_t{signedNibble} * delta);
        sample2 = sample1;
        sample1 = out;
        delta = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{kMsAdaptation[nibble]} * delta / 256, 16, kMsMaxDelta));
        return out;
    }
};

bool DecodeMs(const WaveFormat& f, const uint8_t* data, size_t size, std::vector<int16_t>& pcm,
              std::string& error) {
    const size_t ch = f.channels;
    // Seven bytes per channel: one for the predictor number and two each for the step and the two
    // starting samples.
    const size_t header = 7 * ch;
    if (f.blockAlign < header || f.extra.size() < 4) {
        error = "ADPCMのブロックか係数表が不正";
        return false;
    }
    const uint16_t samplesPerBlock = static_cast<uint16_t>(f.extra[0] | (f.extra[1] << 8));
    const size_t coefCount = static_cast<size_t>(f.extra[2] | (f.extra[3] << 8));
    // Two frames come from the header and each later byte holds two nibbles: a mono block of 256
    // bytes gives 2 + 249 * 2 = 500.
    const size_t fullBlockFrames = 2 + (f.blockAlign - header) * 2 / ch;
    // The extra bytes hold two 16-bit counts and then four bytes per coefficient pair; this check
    // keeps the table reads below inside them.
    if (coefCount == 0 || f.extra.size() < 4 + 4 * coefCount || samplesPerBlock < 2 ||
        samplesPerBlock > fullBlockFrames) {
        error = "ADPCMのブロックか係数表が不正";
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> coefs(coefCount);
    for (size_t i = 0; i < coefCount; ++i) {
        coefs[i] = {S16(&f.extra[4 + 4 * i]), S16(&f.extra[6 + 4 * i])};
    }
    // A tail shorter than a header is ignored. blockAlign is at least the header size here, so the
    // loop always advances.
    for (size_t at = 0; at + header <= size; at += f.blockAlign) {
        const uint8_t* block = data + at;
        const size_t length = std::min<size_t>(f.blockAlign, size - at);
        // A short last block yields only what its bytes hold: 20 mono bytes give 2 + 13 * 2 = 28
        // frames, if the format's count allows that many.
        const size_t frames = std::min<size_t>(samplesPerBlock, 2 + (length - header) * 2 / ch);
        MsChannel state[2];
        for (size_t c = 0; c < ch; ++c) {
            if (block[c] >= coefCount) {
                error = "ADPCMの予測係数の番号が係数表の外";
                return false;
            }
            state[c].coef1 = coefs[block[c]].first;
            state[c].coef2 = coefs[block[c]].second;
            // The header is grouped by field, not by channel: in stereo the two steps are at bytes
            // 2 and 4, after both predictor numbers.
            state[c].delta = S16(block + ch + 2 * c);
            state[c].sample1 = S16(block + 3 * ch + 2 * c);
            state[c].sample2 = S16(block + 5 * ch + 2 * c);
        }
        // The older sample is played first, so sample2 goes out before sample1.
        for (size_t c = 0; c < ch; ++c) {
            pcm.push_back(static_cast<int16_t>(state[c].sample2));
        }
        for (size_t c = 0; c < ch; ++c) {
            pcm.push_back(static_cast<int16_t>(state[c].sample1));
        }
        // The nibbles follow the header high one first, channels taking turns.
        const size_t nibbles = (frames - 2) * ch;
        for (size_t n = 0; n < nibbles; ++n) {
            const uint8_t byte = block[header + n / 2];
            const int nibble = n % 2 == 0 ? byte >> 4 : byte & 0x0F;
            pcm.push_back(state[n % ch].Decode(nibble));
        }
    }
    return true;
}

// --- IMA ADPCM ---

constexpr std::array<int32_t, 89> kImaSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the nibble without its sign bit: small changes move one step size down, large ones up
// to eight up.
constexpr std::array<int32_t, 8> kImaIndexStep = {-1, -1, -1, -1, 2, 4, 6, 8};

struct ImaChannel {
    int32_t sample = 0;
    int32_t index = 0;

    // Builds the difference from shifted parts of the step, each rounded down by itself; one
    // multiplication would round differently. From sample 0 and index 0 the step is 7, and nibble
    // 7 gives 0 + 7 + 3 + 1 = 11 and index 8, whose step is 16.
    int16_t Decode(int nibble) {
        const int32_t step = kImaSteps[static_cast<size_t>(index)];
        int32_t diff = step >> 3;
        if (nibble & 4) {
            diff += step;
        }
        if (nibble & 2) {
            diff += step >> 1;
        }
        if (nibble & 1) {
            diff += step >> 2;
        }
        sample = Clamp16(nibble & 8 ? int64_t{sample} - diff : int64_t{sample} + diff);
        index = std::clamp(index + kImaIndexStep[static_cast<size_t>(nibble & 7)], 0, 88);
        return static_cast<int16_t>(sample);
    }
};

bool DecodeIma(const WaveFormat& f, const uint8_t* data, size_t size, std::vector<int16_t>& pcm,
               std::string& error) {
    const size_t ch = f.channels;
    const size_t header = 4 * ch;
    // After the header each channel's nibbles come in words of four bytes, the channels taking turns.
    if (f.blockAlign < header || (f.blockAlign - header) % header != 0) {
        error = "IMA ADPCMのブロックの大きさが不正";
        return false;
    }
    const size_t fullBlockFrames = 1 + (f.blockAlign - header) * 2 / ch;
    size_t samplesPerBlock = fullBlockFrames;
    // Without a frame count in the extra bytes, blocks are taken as full: 1 + 252 * 2 = 505 frames
    // for 256 mono bytes.
    if (f.extra.size() >= 2) {
        samplesPerBlock = static_cast<size_t>(f.extra[0] | (f.extra[1] << 8));
    }
    if (samplesPerBlock < 1 || samplesPerBlock > fullBlockFrames) {
        error = "IMA ADPCMのブロックの大きさが不正";
        return false;
    }
    // Words hold eight samples of a single channel, so each channel is collected separately and
    // interleaved once the block is done.
    std::vector<int16_t> channelSamples[2];
    for (size_t at = 0; at + header <= size; at += f.blockAlign) {
        const uint8_t* block = data + at;
        const size_t length = std::min<size_t>(f.blockAlign, size - at);
        const size_t words = (length - header) / header; // whole four-byte words of every channel
        // An incomplete round of words at the end is dropped. The limit of 1 + words * 8 is also
        // the number of samples collected per channel, which keeps the copy below in range.
        const size_t frames = std::min(samplesPerBlock, 1 + words * 8);
        ImaChannel state[2];
        for (size_t c = 0; c < ch; ++c) {
            state[c].sample = S16(block + 4 * c);
            state[c].index = block[4 * c + 2];
            // The index comes from a whole byte, but the step table ends at 88.
            if (state[c].index > 88) {
                error = "IMA ADPCMの量子化幅の番号が88を超える";
                return false;
            }
            // Discards the previous block's samples; the header's sample is this block's first
            // frame.
            channelSamples[c].assign(1, static_cast<int16_t>(state[c].sample));
        }
        for (size_t w = 0; w < words; ++w) {
            for (size_t c = 0; c < ch; ++c) {
                const uint8_t* word = block + header + (w * ch + c) * 4;
                for (int b = 0; b < 4; ++b) {
                    // The low nibble comes first here, the reverse of the Microsoft layout.
                    channelSamples[c].push_back(state[c].Decode(word[b] & 0x0F));
                    channelSamples[c].push_back(state[c].Decode(word[b] >> 4));
                }
            }
        }
        for (size_t i = 0; i < frames; ++i) {
            for (size_t c = 0; c < ch; ++c) {
                pcm.push_back(channelSamples[c][i]);
            }
        }
    }
    return true;
}

} // namespace

bool IsAdpcm(const WaveFormat& format) {
    return format.formatTag == WAVE_FORMAT_ADPCM || format.formatTag == WAVE_FORMAT_IMA_ADPCM;
}

bool DecodeAdpcm(const WaveFormat& format, const uint8_t* data, size_t size, std::vector<int16_t>& pcm,
                 WaveFormat& pcmFormat, std::string& error) {
    pcm.clear();
    if (!IsAdpcm(format)) {
        error = "ADPCM形式ではない";
        return false;
    }
    // Two channels is a hard limit, since the decoders keep their state in arrays of two; zero
    // would make them divide by zero.
    if ((format.channels != 1 && format.channels != 2) || format.bitsPerSample != 4 ||
        format.samplesPerSec == 0 || format.samplesPerSec > kMaxRate) {
        error = "ADPCMのチャンネル数、ビット数か周波数が不正";
        return false;
    }
    const bool ok = format.formatTag == WAVE_FORMAT_ADPCM ? DecodeMs(format, data, size, pcm, error)
                                                          : DecodeIma(format, data, size, pcm, error);
    if (!ok) {
        pcm.clear();
        return false;
    }
    // Written only on success; after a failure pcmFormat keeps what the caller had in it.
    pcmFormat = Pcm16Format(format);
    return true;
}

} // namespace platform
