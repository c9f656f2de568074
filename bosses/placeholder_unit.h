// The placeholder boss unit: it stands in every gaBossUnit row whose own unit is not written yet, so every
// stage of the route can be played to its clear. Its boss runs on the shared frame: it wanders, grows and
// shrinks with the room around it and leaves at the stage clear, but it has no attacks and no minions. It
// is drawn as one plain shape, and it reads a parameter block of its own (per difficulty), never the block
// of the unit whose row it holds.
#pragma once

#include <cstdint>

#include "runtime/archive.h"

class TaskList;

namespace placeholder {

// Its entries: the palette (entries 192..255 used), the hit-mask picture and the plane in the graphic
// archive (the mask and the plane hold only the rows of the cell), and the three parameter blocks.
inline constexpr ArchiveEntry PALETTE_ENTRY{ARC_GRAPHIC, 5400000};
inline constexpr ArchiveEntry MASK_ENTRY{ARC_GRAPHIC, 5401000};
inline constexpr ArchiveEntry PLANE_ENTRY{ARC_GRAPHIC, 5410000};
inline constexpr ArchiveEntry PARAM_ENTRIES[3] = {
    {ARC_SYSTEM, 1000000}, // EASY
    {ARC_SYSTEM, 1000100}, // NORMAL
    {ARC_SYSTEM, 1000200}, // HARD
};

// The boss cell: CELL_SIZE square at the top-left of the plane (and of the mask picture), its hot spot in
// the middle.
inline constexpr int CELL_SIZE = 64;

// The parameter block.
enum : int {
    PARAM_ATTACK_MASK = 0,  // the frame's override; the placeholder has nothing to start
    PARAM_IDLE_LIMIT = 1,   // frames outside an attack before it pauses as if to attack (0: never)
    PARAM_PAUSE_FRAMES = 2, // how long such a pause (or an attack a mission's script names) lasts
    PARAM_FIELDS = 3,
};

void Load();
void Release();
// Adds the boss to the list at layer 8.
void CreateBoss(TaskList* list);

} // namespace placeholder
