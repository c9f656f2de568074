#include "platform/sdl/sdl_backend.h"

namespace platform {
// Stand-in until the SDL backend lands.
std::unique_ptr<Backend> CreateSdlBackend() { return nullptr; }
} // namespace platform
