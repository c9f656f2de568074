/*
 * Plays a PCM wave file as a stream through a looping buffer of four seconds, in pieces of up to
 * half its size. Open reads the header and loop file and fills the first block, Play starts the
 * buffer, and regular calls of Update refill it behind the play cursor. mConsumed is the position
 * in the data and mReadPos the same point in the file, so both must move together. Stop and Play
 * do not rewind them; only Open does.
 */
#include "runtime/wave_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "platform/error_log.h"
#include "runtime/system_data.h"

namespace {

constexpr uint32_t kNoWrap = 0xFFFFFFFF;
constexpr size_t kLoopFileLimit = 64 * 1024; // more than any loop file holds

// A stdio file closed when it goes out of scope.
struct File {
    explicit File(const char* name, const char* mode) : f(std::fopen(name, mode)) {}
    ~File() {
        if (f) {
            std::fclose(f);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    std::FILE* f;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%ld" conversion at pos: false (pos unchanged) when there is no number.
bool ReadNumber(const std::string& text, size_t& pos, int64_t& value) {
    size_t p = pos;
    while (p < text.size() && IsSpace(text[p])) {
        ++p;
    }
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || text[p] < '0' || text[p] > '9') {
        return false;
    }
    // Accumulated on the negative side, where the range is one larger.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t v = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        const int digit = text[p] - '0';
        // Stops at the smallest value instead of overflowing and stays there for further digits.
        // The text 12 runs 0, -1, -12 and is negated below.
        v = v < (kMin + digit) / 10 ? kMin : v * 10 - digit;
    }
    value = negative ? v : (v == kMin ? std::numeric_limits<int64_t>::max() : -v);
    pos = p;
    return true;
}

// 10 bytes with an align of 4 give 8. An align of 0 or 1 returns bytes unchanged, which also
// avoids dividing by zero.
uint32_t RoundToFrame(uint32_t bytes, uint32_t align) {
    return align > 1 ? bytes - bytes % align : bytes;
}

} // namespace

// Returns 0 on success and 1 on failure. A null name or a missing file gives an empty error, which
// Open reports as not found. The other outputs are written only on success, and each may be null.
int ReadWaveHeader(const char* name, platform::WaveFormat* format, uint32_t* formatSize, uint32_t* dataSize,
                   uint32_t* dataOffset, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error) {
            *error = std::move(why);
        }
        return 1;
    };
    if (!name) {
        return fail({});
    }
    // Only a plain file is read: a folder opens as one of endless size, and a pipe would wait for a writer.
    struct stat info {};
    if (::stat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
        return fail(S_ISDIR(info.st_mode) ? "ファイルではなくフォルダ" : "通常のファイルではない");
    }
    File file(name, "rb");
    if (!file.f) {
        return fail(errno == ENOENT ? std::string() : std::string("開けない (") + std::strerror(errno) + ")");
    }
    platform::FileSource source(file.f);
    platform::WaveLayout layout;
    std::string why;
    if (!platform::ReadWaveLayout(source, layout, why)) {
        return fail(why);
    }
    if (layout.dataOffset > 0xFFFFFFFFu) {
        return fail("dataチャンクが4GBより後ろにある");
    }
    if (formatSize) {
        *formatSize = layout.format.RecordSize();
    }
    if (dataSize) {
        *dataSize = layout.dataSize;
    }
    if (dataOffset) {
        *dataOffset = static_cast<uint32_t>(layout.dataOffset);
    }
    if (format) {
        *format = std::move(layout.format);
    }
    return 0;
}

LoopFileNumbers ParseLoopFile(const std::string& text) {
    LoopFileNumbers n;
    size_t pos = 0;
    // The order is start, loop target, loop end; the text "0 4410" leaves the end 0, so there is
    // no loop.
    for (int64_t* field : {&n.posStart, &n.loopTarget, &n.loopEnd}) {
        if (!ReadNumber(text, pos, *field)) {
            break; // this one and the rest stay 0
        }
    }
    return n;
}

std::string LoopFilePath(const std::string& waveName) {
    if (waveName.size() < 3) {
        return {};
    }
    // bgm.wav gives bgm.pos; the dot stays because just three characters are replaced.
    return waveName.substr(0, waveName.size() - 3) + "pos";
}

WaveStream::~WaveStream() {
    SetVolume(-100);
    Stop();
    mBuffer.reset();
}

// Needs mDataSize and mBlockAlign, so Open sets both first. The numbers stay 64-bit until checked,
// as narrowing would change a negative or huge one.
void WaveStream::ReadLoopPoints() {
    mPosStart = mLoopTarget = mLoopEnd = 0;
    const std::string path = LoopFilePath(mFileName);
    std::string text;
    if (!path.empty()) {
        File file(path.c_str(), "rb");
        if (!file.f) {
            return; // no loop file: from the start, no loop
        }
        char chunk[4096];
        size_t n = 0;
        while (text.size() < kLoopFileLimit && (n = std::fread(chunk, 1, sizeof chunk, file.f)) > 0) {
            text.append(chunk, n);
        }
    }
    const LoopFileNumbers n = ParseLoopFile(text);
    // Offsets count whole sample frames inside the data chunk.
    auto inData = [&](int64_t v) { return v >= 0 && v <= static_cast<int64_t>(mDataSize); };
    if (inData(n.posStart) && n.posStart < static_cast<int64_t>(mDataSize)) {
        mPosStart = static_cast<int32_t>(RoundToFrame(static_cast<uint32_t>(n.posStart), mBlockAlign));
    } else if (n.posStart != 0) {
        CErrorLog::OutF("WAVE STREAM:再生開始位置%lldがデータの外なので先頭から再生する (%s)",
                        static_cast<long long>(n.posStart), mFileName);
    }
    if (n.loopEnd == 0) {
        return;
    }
    const uint32_t target =
        inData(n.loopTarget) ? RoundToFrame(static_cast<uint32_t>(n.loopTarget), mBlockAlign) : 0;
    const uint32_t end = inData(n.loopEnd) ? RoundToFrame(static_cast<uint32_t>(n.loopEnd), mBlockAlign) : 0;
    // Tested after rounding: with an align of 4, target 9 and end 11 both become 8 and would make
    // an empty loop.
    if (!inData(n.loopTarget) || !inData(n.loopEnd) || target >= end ||
        end > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        CErrorLog::OutF("WAVE STREAM:ループ位置%lld→%lldが不正なのでループしない (%s)",
                        static_cast<long long>(n.loopEnd), static_cast<long long>(n.loopTarget), mFileName);
        return;
    }
    mLoopTarget = static_cast<int32_t>(target);
    mLoopEnd = static_cast<int32_t>(end);
}

bool WaveStream::Open(const char* name) {
    std::snprintf(mFileName, sizeof mFileName, "%s", name ? name : "");
    // A failure in the checks below then leaves no buffer, and Play and Update do nothing.
    mBuffer.reset();
    platform::WaveFormat format;
    uint32_t formatSize = 0;
    std::string why;
    if (ReadWaveHeader(mFileName, &format, &formatSize, &mDataSize, &mDataOffset, &why) != 0) {
        // A file that is there but cannot be played says what is wrong with it.
        if (why.empty()) {
            CErrorLog::Out("WAVE STREAM:ファイルが見つからない");
        } else {
            CErrorLog::OutF("WAVE STREAM:%s: %s", mFileName, why.c_str());
        }
        return false;
    }
    // The buffer takes only a format the device plays; no size is worked out from any other.
    if (!platform::IsPlayablePcm(format)) {
        CErrorLog::Out("サウンドバッファが生成できません");
        return false;
    }
    mBlockAlign = format.blockAlign;
    mBitsPerSample = format.bitsPerSample;
    mDataSize = RoundToFrame(mDataSize, mBlockAlign);

    // 44100 Hz in 16-bit stereo is 176400 bytes a second, which gives a buffer of 705600 and
    // blocks of 352800.
    mBufferSize = 4 * format.avgBytesPerSec;
    mBlockSize = mBufferSize / 2;
    mLastWrite = 0;
    mWritePos = mBlockSize;

    ReadLoopPoints();
    mReadPos = mDataOffset + static_cast<uint32_t>(mPosStart);

    // The first block: what the data holds from the start position, silence after it.
    std::vector<uint8_t> block(mBlockSize, SilenceByte());
    const uint32_t first = std::min(mBlockSize, mDataSize - static_cast<uint32_t>(mPosStart));
    {
        File file(mFileName, "rb");
        if (!file.f) {
            return false;
        }
        if (first > 0 && std::fseek(file.f, static_cast<long>(mReadPos), SEEK_SET) == 0) {
            const size_t got = std::fread(block.data(), 1, first, file.f);
            std::fill(block.begin() + static_cast<ptrdiff_t>(got), block.begin() + first, SilenceByte());
        }
    }
    mReadPos += first;
    mConsumed = static_cast<uint32_t>(mPosStart) + first;
    mWrapMark = kNoWrap;
    mLastPlay = 0;
    mEndCountdown = 0;

    platform::Mixer* device = CDirectSound::m_lpDirectSound;
    if (!device) {
        return false;
    }
    const platform::DSBUFFERDESC desc{platform::DSBCAPS_CTRLVOLUME, mBufferSize, &format};
    if (device->CreateSoundBuffer(desc, mBuffer) != platform::DS_OK) {
        CErrorLog::Out("サウンドバッファが生成できません");
        return false;
    }
    WriteToBuffer(0, block.data(), mBlockSize);
    mVolume = 0;
    return true;
}

void WaveStream::Play() {
    if (!mBuffer) {
        return;
    }
    mBuffer->Stop();
    mPaused = false;
    // Settings 0 to 4 become -8 to 0 dB in steps of 2.
    mVolume = static_cast<int32_t>(CFG_MUSIC_VOLUME.Get(vlt::mSystemData.mSettings)) * 2 - 8;
    SetVolume(mVolume);
    mBuffer->Play(platform::DSBPLAY_LOOPING);
}

void WaveStream::Stop() {
    mPaused = false;
    if (mBuffer) {
        mBuffer->Stop();
        mBuffer->SetCurrentPosition(0);
    }
}

// mPaused is set only when a playing buffer was stopped, so Resume cannot start a stream that had
// ended or never played.
void WaveStream::Pause() {
    uint32_t status = 0;
    if (mPaused || !mBuffer || mBuffer->GetStatus(&status) != platform::DS_OK ||
        !(status & platform::DSBSTATUS_PLAYING)) {
        return;
    }
    mBuffer->Stop(); // the play cursor stays where it is
    mPaused = true;
}

void WaveStream::Resume() {
    if (!mPaused) {
        return;
    }
    mPaused = false;
    if (mBuffer) {
        mBuffer->Play(platform::DSBPLAY_LOOPING);
    }
}

void WaveStream::SetVolume(int32_t db) {
    db = std::clamp(db, -100, 0);
    if (mBuffer) {
        // The buffer takes hundredths of a decibel: -8 becomes -800, and the floor is -10000.
        mBuffer->SetVolume(db * 100);
    }
}

// Besides giving the length, this may move the read position back for a loop, so it is called once
// for each piece and before the seek.
uint32_t WaveStream::NextPieceLength() {
    const uint64_t blockEnd = uint64_t{mConsumed} + mBlockSize;
    if (blockEnd > mDataSize) {
        return mDataSize - mConsumed; // the rest
    }
    // The loop end is noticed only at a refill, when data past it is already in the buffer, so the
    // same amount is skipped after the target. With target 100000, end 900000 and 1000000
    // consumed, reading goes on at 200000.
    if (mLoopEnd != 0 && mConsumed > static_cast<uint32_t>(mLoopEnd)) {
        // Back to the loop target plus the overshoot.
        const uint32_t back = static_cast<uint32_t>(mLoopEnd - mLoopTarget);
        mReadPos -= back;
        mConsumed -= back;
    }
    const uint32_t left = mDataSize - mConsumed;
    // left is at least one block here, so the subtraction cannot wrap. With blocks of 1000, an
    // align of 4 and 1012 left, the pieces are 504 and 508 rather than 1000 and 12.
    if (left - mBlockSize < mBlockSize) {
        return RoundToFrame(left / 2, mBlockAlign); // less than two blocks left: two halves
    }
    return mBlockSize;
}

void WaveStream::WriteToBuffer(uint32_t offset, const uint8_t* bytes, uint32_t n) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (n == 0 || mBuffer->Lock(offset, n, &p1, &n1, &p2, &n2) != platform::DS_OK) {
        return;
    }
    std::memcpy(p1, bytes, n1);
    // A piece that runs past the buffer's end is locked as two parts: 1000 bytes at 3800 in a
    // buffer of 4000 are 200 and 800.
    if (p2) {
        std::memcpy(p2, bytes + n1, n2);
    }
    mBuffer->Unlock(p1, n1, p2, n2);
}

// False means that there is no buffer or the file could not be opened or positioned; a stopped,
// paused or finished stream gives true and is left alone.
bool WaveStream::Update() {
    if (!mBuffer) {
        return false;
    }
    uint32_t status = 0;
    mBuffer->GetStatus(&status);
    if (mDataSize == 0 || !(status & platform::DSBSTATUS_PLAYING)) {
        return true;
    }
    uint32_t play = 0;
    mBuffer->GetCurrentPosition(&play, nullptr);
    bool refill;
    if (mWrapMark == kNoWrap) {
        // Due once the cursor reaches the piece written last, or has wrapped since the last
        // refill. Right after Open mLastWrite is 0, so the first Update fills the second block at
        // once.
        refill = play >= mLastWrite || play < mLastPlay;
    } else if (mLastWrite < mWrapMark) {
        refill = mLastWrite <= play && play < mWrapMark;
    } else {
        refill = play >= mLastWrite;
    }
    if (!refill) {
        return true;
    }
    mLastPlay = play;

    // After the last piece of a track without a loop: one block of silence, then the stop.
    bool silence = false;
    uint32_t n;
    // The last piece sets this to 2. The next refill comes when that piece starts to play, the one
    // after when the silence behind it does, so the piece is heard in full before the stop.
    if (mEndCountdown > 0) {
        if (--mEndCountdown == 0) {
            Stop();
            return true;
        }
        silence = true;
        n = mBlockSize;
    } else {
        n = NextPieceLength();
    }

    std::vector<uint8_t> piece(n, SilenceByte());
    if (!silence) {
        File file(mFileName, "rb");
        if (!file.f) {
            return false;
        }
        if (std::fseek(file.f, static_cast<long>(mReadPos), SEEK_SET) != 0) {
            CErrorLog::Out("ストリーミング再生失敗");
            return false;
        }
        const size_t got = n > 0 ? std::fread(piece.data(), 1, n, file.f) : 0;
        // A short read is filled up with silence, but the positions still move by n, so a cut file
        // reaches its end as well.
        std::fill(piece.begin() + static_cast<ptrdiff_t>(got), piece.end(), SilenceByte());
        mReadPos += n;
        mConsumed += n;
        if (mConsumed >= mDataSize) {
            mEndCountdown = 2;
        }
    }
    WriteToBuffer(mWritePos, piece.data(), n);

    // With blocks of 1000, the block at 0 is rewritten when the cursor is at, say, 1010. The mark
    // 1010 holds the next refill until the cursor has wrapped below it; without it, every position
    // is past mLastWrite 0 and the block being played would be overwritten.
    mWrapMark = mWritePos < mLastWrite ? play : kNoWrap;
    mLastWrite = mWritePos;
    mWritePos = (mWritePos + n) % mBufferSize;
    return true;
}
