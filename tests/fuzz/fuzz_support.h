// What the fuzz targets share: a scratch working directory for the process (the game reads its files
// relative to it), the headless backend, a quiet error log, and writers of the files and archive entries
// the game's readers then take in.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/error_log.h"
#include "platform/headless/headless_backend.h"
#include "runtime/archive.h"
#include "runtime/lzss.h"

namespace fuzz {

// Stops the run with a message: a reader broke a promise of its interface.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

inline platform::HeadlessBackend& Backend() {
    static platform::HeadlessBackend backend;
    return backend;
}

// Where the scratch directory goes: TMPDIR when it is set, else memory (/dev/shm) where the system has it,
// since every file the game saves is flushed, and that is slow on a disk.
inline std::filesystem::path ScratchRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::error_code ec;
    if ((!tmp || !*tmp) && std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

// Once per process: a new empty working directory (removed at a normal exit), the headless backend, no log
// echo.
inline void Setup() {
    static const bool done = [] {
        std::string pattern = (ScratchRoot() / "tr-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
            Fail("no scratch directory");
        }
        static std::string dir = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        platform::SetBackend(&Backend());
        CErrorLog::SetEcho(false);
        return true;
    }();
    (void)done;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Fail("cannot write a file");
    }
    if (size > 0 && std::fwrite(data, 1, size, f) != size) {
        Fail("cannot write a file");
    }
    std::fclose(f);
}

// An explicit entry with these unpacked bytes, packed with the archives' codec, as it lies in an archive.
inline std::vector<uint8_t> PackEntry(const uint8_t* data, size_t size) {
    static const auto codec = std::make_unique<Lzss>();
    constexpr size_t kHead = 9 + PACKED_LEADING_BYTES;
    std::vector<uint8_t> entry(kHead + size + size / 8 + 16);
    const int packed = size > 0 ? codec->Encode(entry.data() + kHead, entry.size() - kHead, data, size) : 0;
    if (packed < 0) {
        Fail("the codec could not pack an entry");
    }
    const uint32_t unpacked = static_cast<uint32_t>(size);
    const uint32_t block = ~static_cast<uint32_t>(PACKED_LEADING_BYTES + static_cast<uint32_t>(packed));
    entry[0] = PACKED_EXPLICIT;
    for (int i = 0; i < 4; ++i) {
        entry[1 + i] = static_cast<uint8_t>(unpacked >> (24 - 8 * i));
        entry[5 + i] = static_cast<uint8_t>(block >> (24 - 8 * i));
    }
    entry.resize(kHead + static_cast<size_t>(packed));
    return entry;
}

struct PlacedEntry {
    uint32_t offset;
    std::vector<uint8_t> unpacked;
};

// Makes the archive file hold these entries at their offsets; everything else reads as zeros (the file
// is sparse there) and the file ends after the last one.
inline void PutArchiveEntries(int archive, const std::vector<PlacedEntry>& entries) {
    std::FILE* f = std::fopen(ArchiveFileName(archive), "wb");
    if (!f) {
        Fail("cannot write an archive");
    }
    const uint8_t header[ARCHIVE_HEADER_SIZE] = {};
    bool written = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    for (const PlacedEntry& e : entries) {
        const std::vector<uint8_t> entry = PackEntry(e.unpacked.data(), e.unpacked.size());
        written = written && std::fseek(f, static_cast<long>(e.offset), SEEK_SET) == 0 &&
                  std::fwrite(entry.data(), 1, entry.size(), f) == entry.size();
    }
    std::fclose(f);
    if (!written) {
        Fail("cannot write an archive");
    }
}

// Little-endian words as bytes.
inline std::vector<uint8_t> LeWords(const std::vector<int32_t>& words) {
    std::vector<uint8_t> out;
    for (int32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
        }
    }
    return out;
}

// Reads every byte, so that the sanitizers see a buffer that is shorter than promised.
inline uint32_t Touch(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        sum = sum * 31 + data[i];
    }
    return sum;
}

} // namespace fuzz
