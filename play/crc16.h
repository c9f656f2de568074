// CRC-16/ARC: reflected polynomial 0xA001, initial value 0, no final XOR. Replay files carry one.
#pragma once

#include <cstddef>
#include <cstdint>

// Builds the byte table; Crc16 builds it itself on first use.
void BuildCrc16Table();
// Continues crc over count bytes (a count of 0 returns crc unchanged).
uint16_t Crc16(uint16_t crc, const uint8_t* bytes, size_t count);
