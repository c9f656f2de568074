// The keys every scene of the game answers: Home (or Alt+F4) quits, F11 saves a screenshot once FREE SHOT
// is unlocked.
#pragma once

class InputPad;

// Handles both on the pad's state of this frame; true when the program is quitting.
bool HandleSystemKeys(const InputPad& pad);
