#include "runtime/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/timer.h"
#include "runtime/surface_lock.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kPixelOffset = 14 + 40 + 1024;
constexpr uint32_t kFileSize = kPixelOffset + kWidth * kHeight; // 308,278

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

// The file under its temporary name; removed again unless it was committed under its real name.
class ShotFile {
public:
    explicit ShotFile(std::string path) : m_path(std::move(path)), m_temp(m_path + ".tmp") {
        m_file = std::fopen(m_temp.c_str(), "wb");
    }
    ~ShotFile() {
        if (m_file) {
            std::fclose(m_file);
        }
        if (!m_committed) {
            std::error_code ec;
            std::filesystem::remove(m_temp, ec);
        }
    }
    ShotFile(const ShotFile&) = delete;
    ShotFile& operator=(const ShotFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    bool Write(const std::vector<uint8_t>& bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
    }
    // Flushes and closes the file; false when data could not be written.
    bool Close() {
        const bool flushed = std::fflush(m_file) == 0;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        return flushed && closed;
    }
    // Renames the written file into place.
    bool Commit() {
        std::error_code ec;
        std::filesystem::rename(m_temp, m_path, ec);
        m_committed = !ec;
        return m_committed;
    }

private:
    std::string m_path;
    std::string m_temp;
    std::FILE* m_file = nullptr;
    bool m_committed = false;
};

// Writes the 480 rows of the surface bottom-up, 640 bytes each (anything beyond a smaller surface as 0).
bool WritePixels(ShotFile& file, const uint8_t* bits, int pitch, const CSurface& surface) {
    std::vector<uint8_t> row(kWidth);
    const int width = std::min(surface.Width(), kWidth);
    for (int y = kHeight - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        if (y < surface.Height()) {
            std::copy_n(bits + static_cast<ptrdiff_t>(y) * pitch, width, row.begin());
        }
        if (!file.Write(row)) {
            return false;
        }
    }
    return true;
}

} // namespace

int32_t SnapShot(const char* name, int fromCapture) {
    std::error_code ec;
    std::filesystem::create_directory("SNAP", ec);
    std::string path;
    if (name) {
        path = name;
    } else {
        char automatic[64];
        std::snprintf(automatic, sizeof automatic, "SNAP/VLT%ld.bmp", static_cast<long>(timeGetTime()));
        path = automatic;
    }

    ShotFile file(path);
    if (!file.IsOpen()) {
        CErrorLog::Out("ファイルが開けない");
        return -1;
    }
    if (!file.Write(FileHeader()) || !file.Write(InfoHeader())) {
        CErrorLog::Out("構造体書き込みに失敗");
        return -1;
    }
    if (!file.Write(ColourTable())) {
        CErrorLog::Out("パレット書き込みに失敗");
        return -1;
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
    const bool written = WritePixels(file, bits, pitch, *surface);
    SurfaceUnlock(surface, nullptr);
    if (!written || !file.Close()) {
        CErrorLog::Out("SnapShot ピクセルデータの書き出しに失敗");
        return -1;
    }
    if (!file.Commit()) {
        CErrorLog::Out("SnapShot ファイルを置き換えられない");
        return -1;
    }
    return 0;
}
