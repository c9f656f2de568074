#include "runtime/snapshot.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/replace_file.h"
#include "platform/timer.h"
#include "runtime/surface_lock.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kPixelOffset = 14 + 40 + 1024;
constexpr uint32_t kFileSize = kPixelOffset + kWidth * kHeight; // 308,278
// Automatic names tried, one millisecond apart, before a shot gives up.
constexpr int kAutomaticNameTries = 1000;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::vector<uint8_t> FileHeader() {
    std::vector<uint8_t> h{'B', 'M'};
    Put32(h, kFileSize);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, kPixelOffset);
    return h;
}

std::vector<uint8_t> InfoHeader() {
    std::vector<uint8_t> h;
    Put32(h, 40);
    Put32(h, kWidth);
    Put32(h, kHeight); // positive: rows bottom-up
    Put16(h, 1);       // planes
    Put16(h, 8);       // bits per pixel
    for (int field = 0; field < 6; ++field) {
        Put32(h, 0); // compression, image size, resolutions, colours used, important colours
    }
    return h;
}

std::vector<uint8_t> ColourTable() {
    std::vector<uint8_t> table;
    table.reserve(1024);
    const PALETTEENTRY* palette = m_lpDraw ? m_lpDraw->GetPalette() : nullptr;
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY e = palette ? palette[i] : PALETTEENTRY{};
        table.insert(table.end(), {e.peBlue, e.peGreen, e.peRed, 0});
    }
    return table;
}

// Appends the 480 rows of the surface bottom-up, 640 bytes each (anything beyond a smaller surface as 0).
void AppendPixels(std::vector<uint8_t>& out, const uint8_t* bits, int pitch, const CSurface& surface) {
    const int width = std::min(surface.Width(), kWidth);
    for (int y = kHeight - 1; y >= 0; --y) {
        const size_t row = out.size();
        out.resize(row + kWidth, 0);
        if (y < surface.Height()) {
            std::copy_n(bits + static_cast<ptrdiff_t>(y) * pitch, width,
                        out.begin() + static_cast<ptrdiff_t>(row));
        }
    }
}

} // namespace

int32_t SnapShot(const char* name, int fromCapture) {
    std::error_code ec;
    std::filesystem::create_directory(SNAP_FOLDER, ec);

    std::vector<uint8_t> image = FileHeader();
    image.reserve(kFileSize);
    for (const std::vector<uint8_t>& part : {InfoHeader(), ColourTable()}) {
        image.insert(image.end(), part.begin(), part.end());
    }
    CSurface* surface = nullptr;
    if (m_lpDraw) {
        surface = fromCapture ? m_lpDraw->GetCaptureSurface() : m_lpDraw->GetSecondary();
    }
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (SurfaceLock(surface, &bits, &pitch, nullptr, DDLOCK_READONLY) != 0) {
        CErrorLog::Out("SnapShot サーフェスのロックに失敗");
        return -1;
    }
    AppendPixels(image, bits, pitch, *surface);
    SurfaceUnlock(surface, nullptr);

    // Written whole under a temporary name and renamed into place, as every stored file is. A named file
    // is replaced; an automatic name never replaces a file: one that is taken (a shot in the same
    // millisecond, or an earlier run's) moves on to the next millisecond's name that is free.
    std::string path;
    platform::ReplaceResult result;
    if (name) {
        path = name;
        result = platform::ReplaceFile(path, image.data(), image.size());
    } else {
        const uint32_t now = timeGetTime();
        const auto automatic = [now](int n) {
            char text[64];
            std::snprintf(text, sizeof text, "SNAP/VLT%ld.bmp", static_cast<long>(now) + n);
            return std::string(text);
        };
        path = automatic(0);
        result = platform::WriteNewFile(automatic, kAutomaticNameTries, image.data(), image.size(), nullptr);
    }
    const int error = errno;
    switch (result) {
    case platform::ReplaceResult::Written:
        return 0;
    case platform::ReplaceResult::CannotCreate:
        CErrorLog::Out("ファイルが開けない: " + platform::SaveFailure(path, error));
        return -1;
    case platform::ReplaceResult::WriteFailed:
        break;
    }
    CErrorLog::Out("SnapShot ピクセルデータの書き出しに失敗: " + platform::SaveFailure(path, error));
    return -1;
}
