// The stage parameter blocks of the boss units: per unit and difficulty, or the mission's block.
#pragma once

#include <cstdint>

// Reads the block into a new buffer and stores it in *block (null when it cannot be read); size receives
// its size in bytes when given. Always 0.
int LoadStageParams(int32_t** block, int unit, int difficulty, uint32_t* size = nullptr);
void FreeStageParams(int32_t** block);
