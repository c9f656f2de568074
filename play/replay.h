// Replays: every stage play records the pad's low byte of each timed frame into the input log, with a header
// that holds the game state at the stage's start and the seed of random stream 1. Playback restores that
// state, reseeds both streams and feeds the recorded bytes back into the pad. One header and one log exist,
// reused by every play; loading a file fills them and a save writes whatever they hold.
#pragma once

#include <cstdint>

#include "play/replay_header.h"

class InputPad;

extern uint8_t gaInputLog[REPLAY_LOG_FRAMES];

namespace vlt {
extern int32_t mInputFrame;        // index of the next byte of the log
extern ReplayHeader mReplayHeader; // the header of the play being recorded or played back
extern int32_t mStartFrames;       // frames the STAGE START chooser ran (the recorded count in playback)
} // namespace vlt

// The stage's start, when no replay is played back: the header takes the state of the play, stream 1 is
// seeded from the clock (the seed is kept), stream 2 with 0, and the log is cleared.
void BeginReplayRecord();
// The stage's start during playback: the state of the play and both streams come from the header.
void BeginReplayPlayback();
// The frames the STAGE START chooser ran before the start rectangle was fixed.
void SetReplayStartFrames(int32_t frames);
// The score when the stage play ended.
void StoreReplayScore();
// The mission's start stock, bombs and time limit from the header (for a played-back stage).
void RestoreMissionStart();
// One timed frame: during playback the pad's low byte becomes the recorded byte, otherwise the pad's low byte
// is recorded; then the frame index moves on. Frames past the log's end are neither recorded nor read (in
// playback the low byte is then 0, so play never depends on the live pad).
void StepReplayInput(InputPad& pad);
// The attract demo's end, tested before the frame's input is applied: A newly pressed on the real pad ends
// it for the title; outside missions the demo also ends after 7200 frames. True when the scene popped.
bool CheckPlaybackEnd();

// Frames of the log the attract demo plays outside missions.
constexpr int32_t ATTRACT_DEMO_FRAMES = 7200;

class ReplayData {
public:
    // Results of Save and Load.
    enum : int {
        OK = 0,
        CANNOT_OPEN = 1,  // Load: the file cannot be opened
        SHORT_READ = 2,   // Load: the header or the packed data cannot be read in full
        BAD_DATA = 3,     // Load: bad header, size or packed data; Save: packing failed
        WRITE_FAILED = 5, // Save: the file cannot be created or written
    };

    // Packs the log and writes the header (version 023, with its packed size and CRC) and the packed log
    // to path, through a temporary file, so a failed save leaves an older file whole.
    static int Save(const char* path);
    // Reads a replay file. The header and the log change only when the whole file is good; then
    // vlt::mStageId := the header's stage id. The stored CRC is not verified.
    static int Load(const char* path);
};
