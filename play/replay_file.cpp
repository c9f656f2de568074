// The replay file: the 168-byte header, then the whole input log packed with the archives' LZSS codec. The
// CRC-16 runs over the header (its CRC field zero) and then the packed bytes; a load checks it and logs a
// mismatch, but plays the file all the same.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/error_log.h"
#include "platform/replace_file.h"
#include "play/crc16.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "runtime/lzss.h"

namespace {

// Room for the packed log; the codec never needs more than 9 bytes per 8.
constexpr size_t PACK_BUFFER_SIZE = 2 * REPLAY_LOG_FRAMES;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

int ReplayData::Save(const char* path) {
    auto codec = std::make_unique<Lzss>();
    std::vector<uint8_t> file(REPLAY_HEADER_SIZE + PACK_BUFFER_SIZE);
    uint8_t* packed = file.data() + REPLAY_HEADER_SIZE;
    const int packedSize = codec->Encode(packed, PACK_BUFFER_SIZE, gaInputLog, sizeof gaInputLog);
    if (packedSize <= 0) {
        CErrorLog::Out("ReplayData::Save 圧縮に失敗");
        return BAD_DATA;
    }
    file.resize(REPLAY_HEADER_SIZE + static_cast<size_t>(packedSize));

    ReplayHeader& h = vlt::mReplayHeader;
    SetReplayMagic(h);
    h.mPackedSize = static_cast<uint32_t>(packedSize);
    h.mCrc = 0;
    EncodeReplayHeader(h, file.data());
    h.mCrc = Crc16(0, file.data(), file.size());
    EncodeReplayHeader(h, file.data());

    const platform::ReplaceResult result = platform::ReplaceFile(path, file.data(), file.size());
    const int error = errno;
    switch (result) {
    case platform::ReplaceResult::Written:
        return OK;
    case platform::ReplaceResult::CannotCreate:
        CErrorLog::Out("ReplayData::Save ファイルが開けない: " + platform::SaveFailure(path, error));
        return WRITE_FAILED;
    case platform::ReplaceResult::WriteFailed:
        break;
    }
    CErrorLog::Out("ReplayData::Save 構造体書き込みに失敗: " + platform::SaveFailure(path, error));
    return WRITE_FAILED;
}

int ReplayData::Load(const char* path) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "rb"));
    if (!f) {
        CErrorLog::Out("ReplayData::Load でファイルが開けない");
        return CANNOT_OPEN;
    }
    uint8_t raw[REPLAY_HEADER_SIZE] = {};
    if (std::fread(raw, 1, sizeof raw, f.get()) != sizeof raw) {
        CErrorLog::Out("ReplayData::Load で構造体の読み込みに失敗");
        return SHORT_READ;
    }
    ReplayHeader header;
    DecodeReplayHeader(raw, header);
    if (GetReplayVersion(header.mMagic) == ReplayVersion::Unknown) {
        CErrorLog::Out("ReplayData::Load リプレイデータのヘッダが異常");
        return BAD_DATA;
    }
    if (header.mPackedSize > REPLAY_MAX_PACKED_SIZE) {
        CErrorLog::OutF("ReplayData::Load 圧縮データサイズが異常 (%u)", header.mPackedSize);
        return BAD_DATA;
    }
    const std::string bad = CheckReplayHeader(header);
    if (!bad.empty()) {
        CErrorLog::Out("ReplayData::Load リプレイデータのヘッダが異常 (" + bad + ")");
        return BAD_DATA;
    }
    std::vector<uint8_t> packed(header.mPackedSize);
    if (std::fread(packed.data(), 1, packed.size(), f.get()) != packed.size()) {
        CErrorLog::Out("ReplayData::Load 圧縮データの読み込みに失敗");
        return SHORT_READ;
    }
    // The log is unpacked into a cleared buffer and must come out whole: a shorter one would leave the
    // frames after it to chance, a longer one does not fit.
    auto log = std::make_unique<uint8_t[]>(REPLAY_LOG_FRAMES);
    auto codec = std::make_unique<Lzss>();
    size_t produced = 0;
    if (codec->Decode(log.get(), REPLAY_LOG_FRAMES, packed.data(), packed.size(), &produced) != 0) {
        CErrorLog::OutF("ReplayData::Load 圧縮データの展開に失敗 (more than %d bytes)", REPLAY_LOG_FRAMES);
        return BAD_DATA;
    }
    if (produced != static_cast<size_t>(REPLAY_LOG_FRAMES)) {
        CErrorLog::OutF("ReplayData::Load 圧縮データの展開に失敗 (%zu of %d bytes)", produced,
                        REPLAY_LOG_FRAMES);
        return BAD_DATA;
    }
    // Stored files are accepted whatever their CRC, but one that does not match is damaged or was made by
    // hand: it may play another game than the one recorded, and the log says so.
    raw[RH_CRC] = raw[RH_CRC + 1] = 0;
    const uint16_t crc = Crc16(Crc16(0, raw, sizeof raw), packed.data(), packed.size());
    if (crc != header.mCrc) {
        CErrorLog::OutF("ReplayData::Load CRCが一致しない (%s: 記録 %04X, 計算 %04X): そのまま読み込む", path,
                        static_cast<unsigned>(header.mCrc), static_cast<unsigned>(crc));
    }
    header.mCrc = 0;
    vlt::mReplayHeader = header;
    std::memcpy(gaInputLog, log.get(), REPLAY_LOG_FRAMES);
    vlt::mStageId = header.mStageId;
    return OK;
}
