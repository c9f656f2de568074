/*
 * Gathers the entry points and the live global state of each boss unit into one table, so that a
 * test can run them all in a loop by row number. It stores only addresses: building the table
 * calls none of the units' functions, and a test reaches a unit's own globals through its row, not
 * a copy.
 */
#include "tests/support/unit_roster.h"

#include "bosses/vt010.h"
#include "bosses/vt010_unit.h"
#include "bosses/vt020.h"
#include "bosses/vt020_unit.h"
#include "bosses/vt030.h"
#include "bosses/vt030_unit.h"
#include "bosses/vt040.h"
#include "bosses/vt040_unit.h"
#include "bosses/vt050.h"
#include "bosses/vt050_unit.h"
#include "bosses/vt060.h"
#include "bosses/vt060_unit.h"
#include "bosses/vt070.h"
#include "bosses/vt070_unit.h"
#include "bosses/vt080.h"
#include "bosses/vt080_unit.h"
#include "bosses/vt090.h"
#include "bosses/vt090_unit.h"
#include "bosses/vt100.h"
#include "bosses/vt100_unit.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_unit.h"
#include "bosses/vt110.h"
#include "bosses/vt110_unit.h"
#include "bosses/vt120.h"
#include "bosses/vt120_unit.h"
#include "bosses/vt130.h"
#include "bosses/vt130_unit.h"
#include "bosses/vt140.h"
#include "bosses/vt140_unit.h"
#include "bosses/vt150.h"
#include "bosses/vt150_unit.h"

namespace testing_support {

// A row's position is its meaning, so a new unit can't simply be slotted in by name: vt10b stands
// last, at index 15, not after vt100, and vt150 must stay at index 14, where kRowVt150 makes
// WriteForcedAttacks fill three fields instead of one. Load and Release have the same type, so
// swapping them would still compile. A missing row would compile too, leaving null pointers at the
// end.
const RosterUnit kRoster[BOSS_UNIT_COUNT] = {
    {"vt010", vt010::Load, vt010::Release, vt010::CreateBoss, vt010::Params, &vt010::mUnit},
    {"vt020", vt020::Load, vt020::Release, vt020::CreateBoss, vt020::Params, &vt020::mUnit},
    {"vt030", vt030::Load, vt030::Release, vt030::CreateBoss, vt030::Params, &vt030::mUnit},
    {"vt040", vt040::Load, vt040::Release, vt040::CreateBoss, vt040::Params, &vt040::mUnit},
    {"vt050", vt050::Load, vt050::Release, vt050::CreateBoss, vt050::Params, &vt050::mUnit},
    {"vt060", vt060::Load, vt060::Release, vt060::CreateBoss, vt060::Params, &vt060::mUnit},
    {"vt070", vt070::Load, vt070::Release, vt070::CreateBoss, vt070::Params, &vt070::mUnit},
    {"vt080", vt080::Load, vt080::Release, vt080::CreateBoss, vt080::Params, &vt080::mUnit},
    {"vt090", vt090::Load, vt090::Release, vt090::CreateBoss, vt090::Params, &vt090::mUnit},
    {"vt100", vt100::Load, vt100::Release, vt100::CreateBoss, vt100::Params, &vt100::mUnit},
    {"vt110", vt110::Load, vt110::Release, vt110::CreateBoss, vt110::Params, &vt110::mUnit},
    {"vt120", vt120::Load, vt120::Release, vt120::CreateBoss, vt120::Params, &vt120::mUnit},
    {"vt130", vt130::Load, vt130::Release, vt130::CreateBoss, vt130::Params, &vt130::mUnit},
    {"vt140", vt140::Load, vt140::Release, vt140::CreateBoss, vt140::Params, &vt140::mUnit},
    {"vt150", vt150::Load, vt150::Release, vt150::CreateBoss, vt150::Params, &vt150::mUnit},
    {"vt10b", vt10b::Load, vt10b::Release, vt10b::CreateBoss, vt10b::Params, &vt10b::mUnit},
};

} // namespace testing_support
