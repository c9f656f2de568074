// The SDL2 backend of the real program.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {
// The backend on SDL2; null (after a message on standard error) when SDL cannot start at all.
std::unique_ptr<Backend> CreateSdlBackend();
} // namespace platform
