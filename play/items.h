// The items destroyed minions drop.
#pragma once

#include <cstdint>

// Adds the next item of the item cycle at (x, y).
void SpawnItem(int32_t x, int32_t y);
