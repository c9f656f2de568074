/*
 * Finds palette matches by trying each candidate entry, and turns CP932 strings into UTF-8 through
 * iconv. Plain ASCII is returned as it is; other text goes to the calling thread's own converter
 * or, when iconv can't open that conversion, has its high bytes replaced. Both ways put '?' for
 * what they can't convert and report no error.
 */
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

uint8_t NearestPaletteIndex(const PALETTEENTRY* palette, uint8_t r, uint8_t g, uint8_t b) {
    if (!palette) {
        return 0;
    }
    uint8_t best = 0;
    // No distance is negative, so -1 means nothing measured yet and entry 0 is taken whatever its
    // colour.
    int bestDistance = -1;
    for (int i = 0; i < 255; ++i) {
        const int dr = palette[i].peRed - r;
        const int dg = palette[i].peGreen - g;
        const int db = palette[i].peBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(i);
        }
    }
    return best;
}

namespace {

// One conversion descriptor per thread, opened on first use.
class Cp932Converter {
public:
    Cp932Converter() : m_cd(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Converter() {
        if (Ok()) {
            iconv_close(m_cd);
        }
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::string Convert(std::string_view in) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 4);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t done = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            const int error = done == static_cast<size_t>(-1) ? errno : 0;
            // Kept even when the call failed: what was converted before a bad byte belongs ahead
            // of its '?'. After a full buffer (E2BIG) the loop goes on from where iconv left src.
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (error == EILSEQ || error == EINVAL) {
                // A byte that starts no character, or a lead byte cut off at the end.
                out.push_back('?');
                // Only one byte is skipped, so the byte after a bad lead byte is tried anew: 0x81
                // 0x20 gives '?' and a space.
                ++src;
                --srcLeft;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            } else if (error != 0 && error != E2BIG) {
                break;
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
};

bool IsAscii(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Works byte by byte, so a trail byte below 0x80 stays: 0x83 0x41 becomes "?A".
std::string AsciiOnly(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '?';
        }
    }
    return out;
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    if (IsAscii(cp932)) {
        return std::string(cp932);
    }
    thread_local Cp932Converter converter;
    if (!converter.Ok()) {
        return AsciiOnly(cp932);
    }
    return converter.Convert(cp932);
}

} // namespace platform
