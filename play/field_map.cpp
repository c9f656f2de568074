#include "play/field_map.h"

uint8_t** gaPixelState = nullptr;
