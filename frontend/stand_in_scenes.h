// STAND-INS for the scenes of later work, so the scenes that lead to them can be reached and left.
#pragma once

// The instructions demo: goes straight on to the stage.
int InstScene(int message);
// The staff roll and the endings: back to the title.
int StaffRollScene(int message);
int TrueEndingScene(int message);
int BadEndingScene(int message);
