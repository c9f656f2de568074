// Music streamed from a wave file on disk: four seconds of sound in a looping secondary buffer, refilled a
// block (two seconds) at a time while it plays, with the loop points of the file's ".pos" file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound_device.h"

// Reads the format and where the data chunk lies: 0 on success, 1 when the file is missing or not a
// RIFF/WAVE file with a "fmt " chunk of at least 16 bytes and a "data" chunk. formatSize is the size of the
// format record (18 plus its extra bytes); dataSize counts only the data bytes the file really holds. On a
// failure error (when given) says what is wrong with the file, and stays empty when there is no such file.
int ReadWaveHeader(const char* name, platform::WaveFormat* format, uint32_t* formatSize, uint32_t* dataSize,
                   uint32_t* dataOffset, std::string* error = nullptr);

// The three numbers of a loop file read one after the other as "%ld" reads them: the first one that cannot
// be read and every one after it count as 0; values beyond 64 bits are held at the limit.
struct LoopFileNumbers {
    int64_t posStart = 0;
    int64_t loopTarget = 0;
    int64_t loopEnd = 0;
};
LoopFileNumbers ParseLoopFile(const std::string& text);
// The loop file's path: the wave file's with its last three characters replaced by "pos" (empty for a name
// shorter than that).
std::string LoopFilePath(const std::string& waveName);

class WaveStream {
public:
    WaveStream() = default;
    ~WaveStream();
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;

    // Reads the header and the loop file, makes the buffer and fills its first block.
    bool Open(const char* name);
    // Plays the buffer looping at the MUSIC VOLUME setting.
    void Play();
    // Stops the buffer and rewinds it.
    void Stop();
    // Holds a playing buffer where it stands while nothing refills it (the window is inactive), so the
    // four seconds it holds do not play over and over; Resume goes on from there.
    void Pause();
    void Resume();
    bool IsPaused() const { return mPaused; }
    // Decibels, -100 .. 0 (the stored volume stays as it is).
    void SetVolume(int32_t db);
    // The refill step, once per frame: false without a buffer or when the file cannot be read.
    bool Update();

    IDirectSoundBuffer* Buffer() const { return mBuffer.get(); }
    int32_t Volume() const { return mVolume; }
    uint32_t BlockSize() const { return mBlockSize; }
    uint32_t BufferSize() const { return mBufferSize; }
    int32_t PosStart() const { return mPosStart; }
    int32_t LoopTarget() const { return mLoopTarget; }
    int32_t LoopEnd() const { return mLoopEnd; }

private:
    void ReadLoopPoints();
    // The length of the next piece of data, taking the loop jump first when it is due.
    uint32_t NextPieceLength();
    // Copies bytes into the buffer at offset, across its end when they reach it.
    void WriteToBuffer(uint32_t offset, const uint8_t* bytes, uint32_t n);
    uint8_t SilenceByte() const { return mBitsPerSample == 8 ? 0x80 : 0x00; }

    char mFileName[256] = {};
    int32_t mPosStart = 0;
    int32_t mLoopTarget = 0;
    int32_t mLoopEnd = 0; // 0: no loop
    uint32_t mDataOffset = 0;
    uint32_t mReadPos = 0;
    uint32_t mDataSize = 0;
    uint32_t mConsumed = 0;
    uint32_t mLastWrite = 0;
    uint32_t mWritePos = 0;
    uint32_t mBlockSize = 0;
    uint32_t mBufferSize = 0;
    uint32_t mWrapMark = 0xFFFFFFFF;
    uint32_t mLastPlay = 0;
    uint8_t mEndCountdown = 0;
    std::unique_ptr<IDirectSoundBuffer> mBuffer;
    int32_t mVolume = 0;
    uint16_t mBlockAlign = 1;
    uint16_t mBitsPerSample = 16;
    bool mPaused = false;
};
