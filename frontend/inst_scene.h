// The instructions: a small demo field on the left plays a recorded game of its own (the marker, the loop
// closing and the fill on a field of the scene's own, an enemy serpent with its shots, bombs and chips)
// while a panel on the right types the explanation and two presenters stand below it. The demo's input is
// "inst.dat", one pad byte per running frame; without the file a player's input (never the attract demo's)
// is recorded, and written into it once the demo has been cleared.
#pragma once

#include <cstdint>
#include <filesystem>

#include "runtime/archive.h"

// The demo's entries of the graphic archive: its palette, the hit-mask picture of the serpent's head and
// its four picture planes.
inline constexpr ArchiveEntry INST_PALETTE_ENTRY{ARC_GRAPHIC, 4911867};
inline constexpr ArchiveEntry INST_MASK_ENTRY{ARC_GRAPHIC, 4912402};
inline constexpr ArchiveEntry INST_PLANE_ENTRY[4] = {
    {ARC_GRAPHIC, 4948703}, {ARC_GRAPHIC, 4990555}, {ARC_GRAPHIC, 5035917}, {ARC_GRAPHIC, 5076315}};
// The mask picture holds the rows of the head's window only; its rows are 640 pixels apart.
inline constexpr int INST_MASK_ROWS = 96;

inline constexpr int INST_LOG_SIZE = 7200;
inline constexpr const char* INST_LOG_FILE = "inst.dat";
// Frames the scene runs on once the demo is cleared (or its log is spent).
inline constexpr int32_t INST_END_FRAMES = 300;

// The demo field and the panel (whole pixels).
inline constexpr int INST_FIELD_LEFT = 16;
inline constexpr int INST_FIELD_TOP = 16;
inline constexpr int INST_FIELD_RIGHT = 336; // exclusive
inline constexpr int INST_FIELD_BOTTOM = 448;
inline constexpr int INST_PANEL_X = 384;
inline constexpr int INST_PANEL_Y = 48;
inline constexpr int INST_PANEL_SIZE = 240;
// The clear: this many per mille of the demo's silhouette.
inline constexpr int32_t INST_CLEAR_RATE = 300;

namespace vlt {
extern int32_t mInstMode;      // 1: the demo field is frozen; 0 or 2: it runs
extern int32_t mInstRecording; // 1: "inst.dat" was missing and a player's pad is recorded
extern int32_t mInstFrame;     // the current byte of the log, 0..7200
extern uint8_t gaInstLog[INST_LOG_SIZE];
extern int32_t mInstEndCount; // -1; counts up once the demo is over
extern int32_t mInstClaimedSilhouette;
extern int32_t mInstSilhouette;
extern uint32_t* mInstBossState; // the serpent's state word while it lives
} // namespace vlt

// The explanation scripts: Japanese (CP932) first, then English.
extern const char* const gaInstScript[2];

int InstScene(int message);

// The log from the file: true and the whole log when the file could be read (a file of another size
// than 7,200 bytes is logged and what it holds is used, the rest zero); false when there is no file (the
// log is zeroed, and the scene records). A file that exists but cannot be read is logged, played as zeros.
bool ReadInstLog(const std::filesystem::path& path, uint8_t* log);
// Writes the log to the file through a temporary file; false (logged) when it cannot be written.
bool WriteInstLog(const std::filesystem::path& path, const uint8_t* log);

// The demo's counting of a closed loop: the claimed silhouette pixels added, and the clear at 30 %.
void InstCountClaim(int32_t silhouette);
