// Gun kind 8: three times it locks a sight on the marker, sends a missile there and, after its blast, a
// volley of bullets that converge on that point.
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"

namespace vt150 {

CTask* NewLockOnGun(int /*slot*/, int32_t /*x*/, int32_t /*y*/) {
    return nullptr;
}

} // namespace vt150
