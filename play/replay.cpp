#include "play/replay.h"

// Until replays are read, the start values stay as they are.
void RestoreMissionStart() {}
