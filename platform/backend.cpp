/*
 * Keeps one global pointer, null until SetBackend stores a backend, without owning it.
 */
#include "platform/backend.h"

namespace platform {
namespace {
Backend* gBackend = nullptr;
}

Backend* GetBackend() {
    return gBackend;
}
void SetBackend(Backend* backend) {
    gBackend = backend;
}

} // namespace platform
