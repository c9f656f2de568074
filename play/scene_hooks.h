// Connects the capture core to the rest of the play: the effects, the overlays, the marker's resets and
// the mission rules. The game scene installs them when a stage is entered.
#pragma once

void InstallPlayHooks();
