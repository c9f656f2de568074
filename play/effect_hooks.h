// Connects the capture core's effect hooks (sparks, the bomb shock, dropped speed items, score popups) to
// the effect objects, so the marker, the hit tests and the loop closing make the real tasks.
#pragma once

// Fills the effect entries of vlt::mPlayHooks; the other hooks are left as they are.
void InstallEffectHooks();
