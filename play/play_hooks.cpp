#include "play/play_hooks.h"

namespace vlt {
PlayHooks mPlayHooks{};
} // namespace vlt
