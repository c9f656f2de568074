// The SDL2 backend of the real program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/backend.h"

namespace platform {
// The state of the keyboard's keys, one byte per SDL scancode (non-zero: held), as SDL keeps it.
using SdlKeyState = std::function<std::span<const uint8_t>()>;

// The backend on SDL2; null (after a message on standard error) when SDL cannot start at all. It installs
// the pause text drawer of CDirectDraw while it lives. It reads the held keys from keyState when one is
// given (the keys a test holds), else from SDL's keyboard.
std::unique_ptr<Backend> CreateSdlBackend(SdlKeyState keyState = {});
} // namespace platform

namespace platform::sdl {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where a picture goes on an output of the given size: as large as fits with the picture's aspect, centred;
// the rest of the output is the letterbox.
Box LetterboxBox(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// Converts width x height palette indices (rows pitch bytes apart) through the palette into 0xAARRGGBB
// pixels, opaque, rows dstPitch bytes apart.
void ConvertToArgb(const uint8_t* src, int pitch, int width, int height, const Rgb palette[256],
                   uint32_t* dst, int dstPitch);

} // namespace platform::sdl
